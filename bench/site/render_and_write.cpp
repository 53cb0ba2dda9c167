// The baseline of bench/site_generation.sh: the work every generator of this
// site has to do at the least, done plainly. It renders every Markdown body
// below CONTENT (the text after its +++ head) with md4c, and writes the
// bytes of a generated site (REFERENCE, read first) into OUT, file by file.
//   usage: site-render-and-write CONTENT REFERENCE OUT
#include <md4c-html.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The body: what follows the closing "+++" line of the head.
std::string_view body_of(std::string_view text) {
  if (text.substr(0, 3) != "+++") return text;
  const auto end = text.find("\n+++", 3);
  if (end == std::string_view::npos) return text;
  const auto next = text.find('\n', end + 4);
  return next == std::string_view::npos ? std::string_view{} : text.substr(next + 1);
}

void append(const MD_CHAR* text, MD_SIZE size, void* out) { static_cast<std::string*>(out)->append(text, size); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s CONTENT REFERENCE OUT\n", argv[0]);
    return 2;
  }
  const fs::path content = argv[1], reference = argv[2], out = argv[3];
  std::vector<std::pair<fs::path, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(reference))
    if (entry.is_regular_file()) files.emplace_back(fs::relative(entry.path(), reference), read_file(entry.path()));

  std::size_t bodies = 0, html_bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(content)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".md") continue;
    const std::string text = read_file(entry.path());
    const std::string_view body = body_of(text);
    std::string html;
    if (md_html(body.data(), static_cast<MD_SIZE>(body.size()), append, &html, MD_DIALECT_COMMONMARK, 0) != 0) {
      std::fprintf(stderr, "md4c failed on %s\n", entry.path().c_str());
      return 1;
    }
    ++bodies;
    html_bytes += html.size();
  }

  std::size_t written = 0;
  for (const auto& [relative, bytes] : files) {
    const fs::path target = out / relative;
    fs::create_directories(target.parent_path());
    std::ofstream file(target, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::fprintf(stderr, "cannot write %s\n", target.c_str());
      return 1;
    }
    written += bytes.size();
  }
  std::printf("%zu bodies rendered (%zu bytes of HTML), %zu files written (%zu bytes)\n", bodies, html_bytes,
              files.size(), written);
  return bodies == 0 || files.empty();
}
