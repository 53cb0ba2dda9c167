// One cold and many warm answers of the content server over the bundle
// linked in, for the scale benchmark: the first answer for ADDRESS in a
// fresh process (its table and stream pages not yet touched), then the
// median of the same answer repeated.
//   lumaroc-scale-lookup ADDRESS
// prints "cold_us X", "cold_faults N" (page faults of the first answer) and
// "warm_us Y".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

#include "bundle/bundle.h"
#include "bundle/packed_tables.h"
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
  const long faults_before = faults();
  auto t0 = clock::now();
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
  std::printf("cold_us %.2f\ncold_faults %ld\nwarm_us %.2f\n", cold, cold_faults, warm[100]);
  return 0;
}
