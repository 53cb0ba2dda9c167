// One cold and many warm answers of the content server over the bundle
// linked in, for the scale benchmark: the first answer for ADDRESS in a
// fresh process, then the median of the same answer repeated. Before its
// clock it takes the reader's start step, reading the lookup tables in (the
// reader does so on a thread of its own at start, and so does this
// program); the stream's pages are still untouched.
//   lumaroc-scale-lookup ADDRESS
// prints "prefault_us P", "prefault_faults F" and "prefault_kib K" (the start
// step), "cold_us X", "cold_faults N" (page faults of the first answer) and
// "warm_us Y".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "bundle/bundle.h"
#include "bundle/packed_tables.h"
#include "bundle/prefault.h"
#include "server/content_server.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lumaroc-scale-lookup ADDRESS\n");
    return 2;
  }
  using clock = std::chrono::steady_clock;
  const auto us = [](clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
  const lumaroc::bundle::Bundle bundle(lumaroc::bundle::compiled_table());
  const auto faults = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
  };
  long faults_before = faults();
  auto t0 = clock::now();
  // On a thread of its own, as in the reader: its allocations then come
  // from another heap arena than the answer's, which they would warm.
  std::size_t prefault_bytes = 0;
  std::thread([&] { prefault_bytes = lumaroc::bundle::prefault_lookup(lumaroc::bundle::compiled_table()); }).join();
  const double prefault = us(clock::now() - t0);
  const long prefault_faults = faults() - faults_before;

  faults_before = faults();
  t0 = clock::now();
  auto first = lumaroc::server::answer(bundle, argv[1]);
  const double cold = us(clock::now() - t0);
  const long cold_faults = faults() - faults_before;
  if (first.status != 200) {
    std::fprintf(stderr, "%s: status %d\n", argv[1], first.status);
    return 1;
  }
  std::vector<double> warm;
  for (int i = 0; i < 201; ++i) {
    t0 = clock::now();
    auto a = lumaroc::server::answer(bundle, argv[1]);
    warm.push_back(us(clock::now() - t0));
    if (a.status != 200) return 1;
  }
  std::nth_element(warm.begin(), warm.begin() + 100, warm.end());
  std::printf("prefault_us %.2f\nprefault_faults %ld\nprefault_kib %zu\n", prefault, prefault_faults,
              prefault_bytes / 1024);
  std::printf("cold_us %.2f\ncold_faults %ld\nwarm_us %.2f\n", cold, cold_faults, warm[100]);
  return 0;
}
