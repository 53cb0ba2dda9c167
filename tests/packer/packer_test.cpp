// The packer: deterministic output, key ordering, its input errors and its
// compression threads.
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "bundle/bundle.h"
#include "compressor.h"
#include "emit.h"
#include "pack.h"
#include "threads.h"

namespace fs = std::filesystem;
using namespace lumaroc::packer;

namespace {

// Exercises the packer from files on disk to emitted source: packing, compression, key order,
// refused names, atomic writes and thread failures. Tests that write files work in a TempDir,
// which empties its directory before use and removes it afterwards, so leftovers of an earlier run
// cannot change a result. Compression is held against Brotli's own one-shot encoder, and the
// atomic write is judged by which files remain in the directory.
class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() / ("lumaroc-packer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  void write(const std::string& rel, const std::string& text) const {
    fs::create_directories((path_ / rel).parent_path());
    std::ofstream(path_ / rel, std::ios::binary) << text;
  }

 private:
  fs::path path_;
};

}  // namespace

TEST(Packer, SameDirectoryGivesIdenticalOutput) {
  const auto a = emit_cpp(pack_directory(LUMAROC_FIXTURE_DIR), "t");
  const auto b = emit_cpp(pack_directory(LUMAROC_FIXTURE_DIR), "t");
  EXPECT_EQ(a, b);
}

TEST(Packer, CompressorGivesTheOneShotStreams) {
  // Text, bytes that do not compress, and the tiny and empty cases, through
  // one compressor each so that its kept memory is reused between files.
  std::vector<std::vector<std::uint8_t>> inputs = {{}, {'a'}};
  std::string text;
  // The number varies the lines, so that the text is more than one line repeated: i = 1 gives 7919
  // % 1000 = 919, i = 2 gives 838.
  for (int i = 0; text.size() < 300000; ++i) text += "<p class=\"m\">monograph " + std::to_string(i * 7919 % 1000) + "</p>\n";
  inputs.emplace_back(text.begin(), text.end());
  std::vector<std::uint8_t> noise(150000);
  std::uint32_t x = 12345;
  // A generator with a fixed start gives the same bytes on every run; the top byte is taken
  // because the low bits repeat after a short cycle.
  for (auto& b : noise) b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
  inputs.push_back(noise);
  inputs.emplace_back(text.begin(), text.begin() + 70000);
  for (const int quality : {1, 5, 9, 10}) {
    Compressor compressor(quality);
    for (const auto& in : inputs) {
      std::vector<std::uint8_t> want(BrotliEncoderMaxCompressedSize(in.size()) + 16);
      std::size_t size = want.size();
      ASSERT_TRUE(BrotliEncoderCompress(quality, 22, BROTLI_MODE_GENERIC, in.size(), in.data(), &size, want.data()));
      want.resize(size);
      EXPECT_EQ(compressor.compress(in), want) << "quality " << quality << ", " << in.size() << " bytes";
    }
  }
}

TEST(Packer, ContentChangesTheHashKey) {
  TempDir d;
  d.write("index.html", "one");
  const auto first = pack_directory(d.path()).hash_key();
  // Both texts are three bytes long, so the key has to change by content rather than by size.
  d.write("index.html", "two");
  EXPECT_NE(first, pack_directory(d.path()).hash_key());
}

TEST(Packer, ManyKeysAllFindTheirSlot) {
  std::vector<SourceFile> files;
  for (int i = 0; i < 600; ++i) files.push_back({"/zh/tags/term" + std::to_string(i) + "/index.html", {}});
  const auto packed = pack(files);
  const lumaroc::bundle::Bundle bundle(packed.table());
  // A fifth as many pairs as keys: 600 / 5 = 120.
  EXPECT_EQ(packed.pairs().size(), 120u);
  for (const auto& f : files) EXPECT_NE(bundle.find(f.key), nullptr) << f.key;
}

TEST(Packer, ScriptKeysSortSegmentBySegment) {
  EXPECT_TRUE(segment_less("/assets/js/search.js", "/js/a.js"));
  EXPECT_TRUE(segment_less("/js/z.js", "/pagefind/a.js"));
  // "/" must not sort by its byte value: "a" < "a-b.js" as segments.
  EXPECT_TRUE(segment_less("/js/a/b.js", "/js/a-b.js"));
  // Byte order would say the opposite, since '-' (0x2D) comes before '/' (0x2F).
  EXPECT_FALSE(segment_less("/js/a-b.js", "/js/a/b.js"));
}

TEST(Packer, RejectsNamesNoRequestCanReach) {
  // In a URL, ? starts the query and # the fragment, so neither can be part of a path as written;
  // the byte 0xFF never occurs in UTF-8.
  for (const std::string& name : std::vector<std::string>{"a?b.html", "a#b.html", "a\\b.html", "bad\xff.html"}) {
    // The path depends on the test's name, so every round reuses it; the destructor clears it
    // before the next name is written.
    TempDir d;
    d.write(name, "x");
    try {
      collect(d.path());
      ADD_FAILURE() << "accepted " << name;
    } catch (const PackError& e) {
      EXPECT_NE(std::string(e.what()).find(d.path().string()), std::string::npos) << e.what();
    }
  }
}

TEST(Packer, MissingInputIsAnError) {
  EXPECT_THROW(collect("/nonexistent/lumaroc/public"), PackError);
}

TEST(Packer, FailedWriteLeavesNoFile) {
  TempDir d;
  const fs::path target = d.path() / "missing-dir" / "bundle.cpp";
  EXPECT_THROW(write_atomically(target, "x"), PackError);
  EXPECT_FALSE(fs::exists(target));
}

TEST(Packer, WriteLeavesOnlyItsOutput) {
  TempDir d;
  write_atomically(d.path() / "ok.cpp", "text");
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), 1);
}

TEST(Packer, WriteRemovesTemporariesOfKilledRuns) {
  TempDir d;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit skips the exit handlers and buffered output that the child inherited from the test
  // program.
  if (child == 0) ::_exit(0);
  // Reaping the child frees its process id; until then it would still count as existing, and the
  // dead name below would look live.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  // The parent's id stands for a running process other than this one.
  const std::string dead = std::to_string(child), live = std::to_string(::getppid());
  d.write("ok.cpp.tmp." + dead, "half");
  d.write("ok.cpp.tmp." + live, "another run still writing");
  d.write("other.cpp.tmp." + dead, "not this output's");
  write_atomically(d.path() / "ok.cpp", "text");
  EXPECT_FALSE(fs::exists(d.path() / ("ok.cpp.tmp." + dead)));
  EXPECT_TRUE(fs::exists(d.path() / ("ok.cpp.tmp." + live)));
  EXPECT_TRUE(fs::exists(d.path() / ("other.cpp.tmp." + dead)));
}

// The compression threads: a failure on any of them reaches the caller once
// all have ended, instead of ending the process.
TEST(Threads, AFailureOnAnotherThreadIsThrownOnceAllHaveEnded) {
  const auto caller = std::this_thread::get_id();
  std::atomic<int> ended{0};
  EXPECT_THROW(run_on_threads(4,
                              [&] {
                                const bool other = std::this_thread::get_id() != caller;
                                // Counted before the throw, so a run that fails is included.
                                ++ended;
                                if (other) throw PackError("brotli compression failed");
                              }),
               PackError);
  EXPECT_EQ(ended, 4);
}

TEST(Threads, EveryRunEndsBeforeTheCallReturns) {
  std::atomic<int> runs{0};
  run_on_threads(3, [&] { ++runs; });
  // Read without any further wait: a run still going could leave the count below 3.
  EXPECT_EQ(runs, 3);
  run_on_threads(0, [&] { ++runs; });  // at least the caller's
  EXPECT_EQ(runs, 4);
}
