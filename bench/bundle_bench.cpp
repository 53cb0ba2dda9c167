// Bundle lookup and answer times over the compiled bundle, with raw Brotli
// decoding of the same stream as the baseline.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <algorithm>
#include <vector>

#include "bundle/bundle.h"
#include "bundle/packed_tables.h"
#include "server/content_server.h"

namespace {

using lumaroc::bundle::Bundle;
using lumaroc::bundle::Entry;

// Built on the first call and shared by every benchmark here, so later calls pay only the check
// that the static is ready.
const Bundle& bundle() {
  static const Bundle b(lumaroc::bundle::compiled_table());
  return b;
}

const Entry& longest_key() {
  const auto e = bundle().entries();
  // The first entry wins a tie. The bundle must hold at least one entry, because the result is
  // dereferenced unchecked.
  return *std::max_element(e.begin(), e.end(), [](auto& a, auto& b) { return a.key.size() < b.key.size(); });
}

const Entry& largest_file() {
  const auto e = bundle().entries();
  return *std::max_element(e.begin(), e.end(), [](auto& a, auto& b) { return a.size < b.size; });
}

void BM_LookupLongestKey(benchmark::State& state) {
  // Picked before the loop, so the scan over the entries is not timed.
  const Entry& e = longest_key();
  for (auto _ : state) benchmark::DoNotOptimize(bundle().find(e.key));
  state.SetLabel(std::to_string(e.key.size()) + "-byte key");
}
BENCHMARK(BM_LookupLongestKey);

void BM_GetEveryKey(benchmark::State& state) {
  // One iteration reads the whole bundle, so the reported time is for all files together, not per
  // file.
  for (auto _ : state)
    for (const Entry& e : bundle().entries()) benchmark::DoNotOptimize(bundle().get(e.key));
  state.SetLabel(std::to_string(bundle().entries().size()) + " files");
}
BENCHMARK(BM_GetEveryKey)->Unit(benchmark::kMillisecond);

void BM_RawDecodeLargest(benchmark::State& state) {
  const Entry& e = largest_file();
  for (auto _ : state) {
    // Allocated inside the loop, so each iteration also pays for a fresh, zeroed buffer.
    std::vector<std::uint8_t> out(e.size);
    // Goes in as the buffer's capacity and comes back as the decoded length, so it is set anew
    // each time.
    std::size_t size = out.size();
    BrotliDecoderDecompress(e.data.size(), e.data.data(), &size, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(std::string(e.key));
}
BENCHMARK(BM_RawDecodeLargest)->Unit(benchmark::kMicrosecond);

void BM_AnswerLargest(benchmark::State& state) {
  const Entry& e = largest_file();
  const std::string address = "lumaroc://localhost" + std::string(e.key);
  for (auto _ : state) benchmark::DoNotOptimize(lumaroc::server::answer(bundle(), address));
  state.SetLabel(std::string(e.key));
}
BENCHMARK(BM_AnswerLargest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
