// Fuzzes the site generator's loading of a monograph source (TOML head,
// pinyin line, Markdown body): the input is written as one monograph file
// into a small site (the site's data files and one short monograph) and the
// whole site is loaded. Invariant: the site loads, or every error has the
// form "file:line: message".
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "load/load.h"

namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// "file:line: message": no ":" in the file part, digits, ": ", some text.
bool names_file_and_line(std::string_view e) {
  const auto colon = e.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  std::size_t i = colon + 1;
  const std::size_t digits = i;
  while (i < e.size() && e[i] >= '0' && e[i] <= '9') ++i;
  return i > digits && e.substr(i, 2) == ": " && e.size() > i + 2;
}

// A short monograph of the 三画 group with the given pinyin line.
std::string monograph(const std::string& pinyin, const std::string& slug, int order) {
  return "+++\ntitle = \"三七\"\nslug = \"2025-" + slug + "\"\ndescription = \"五加科植物三七的干燥根和根茎\"\n"
         "date = 2002-06-18T08:00:00+08:00\norder = " + std::to_string(order) +
         "\nstroke_group = \"03-03\"\ntags = [\"中国药典2025-一部-药材和饮片-三画\", \"五加科植物\"]\n"
         "category = \"中国药典2025-一部-药材和饮片\"\nseries = \"中国药典2025\"\n+++\n\n**" + pinyin +
         "**\n\n**NOTOGINSENG RADIX ET RHIZOMA**\n\n本品为五加科植物三七的干燥根和根茎。\n";
}

// Provenance entries for the neighbour and for an input with the slug
// "2025-fuzz" (as the seed "valid" has), so that a valid input loads whole.
constexpr std::string_view kProvenance = R"([zh."2025-sɑnqi"]
"来源" = "unchecked"

[zh."2025-fuzz"]
"来源" = "unchecked"
)";

struct Fixture {
  fs::path dir = fs::temp_directory_path() / ("lumaroc-load-fuzz-" + std::to_string(::getpid()));
  fs::path input = dir / "content" / "zh" / "2025-fuzz.md";

  Fixture() {
    const fs::path site(LUMAROC_SITE_DIR);
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::create_directories(input.parent_path());
    for (const char* name : {"site.toml", "sections.toml", "zh.toml", "zh-tw.toml"}) {
      fs::copy_file(site / "data" / name, dir / "data" / name);
    }
    // A neighbour, so that duplicate slugs and order numbers can occur.
    write_file(input.parent_path() / "2025-s\xC9\x91nqi.md", monograph("S\xC9\x91nqi", "s\xC9\x91nqi", 12));
    write_file(dir / "content" / "provenance.toml", kProvenance);
    write_file(input, monograph("Fuzz", "fuzz", 99));
    // The fixture itself must load: every error below is the input's.
    const auto clean = lumaroc::site::load_site({dir, std::nullopt});
    if (!clean.errors.empty()) {
      std::fprintf(stderr, "load_fuzz: the fixture does not load: %s\n", clean.errors[0].c_str());
      std::abort();
    }
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Fixture fixture;
  write_file(fixture.input, std::string_view(reinterpret_cast<const char*>(data), size));
  const auto result = lumaroc::site::load_site({fixture.dir, std::nullopt});
  for (const auto& e : result.errors) {
    if (!names_file_and_line(e)) {
      std::fprintf(stderr, "load_fuzz: error without file and line: %s\n", e.c_str());
      __builtin_trap();
    }
  }
  return 0;
}
