#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the suite,
# every benchmark once on its smallest settings (whether it runs and prints
# its result lines, no time judged), the suite again under ASan+UBSan, the
# reader's leak check at exit, the threaded host code under TSan, and the
# fuzzers for a short time.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
jobs=$(nproc)

echo "== test suite"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

echo "== benchmarks, once each on their smallest settings"
# The peer's benchmark joins only where its packages are installed already
# (bench/peer.sh installs them; the tests install nothing beyond set-up).
./bench.sh --smoke

echo "== unit tests under ASan+UBSan"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLUMAROC_SANITIZE=ON -DLUMAROC_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs" --target lumaroc_unit
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -L unit --output-on-failure -j"$jobs"

echo "== the reader under ASan+UBSan, leaks checked at exit"
bash scripts/asan-desktop.sh

echo "== threaded host code under TSan"
bash scripts/tsan.sh

echo "== fuzzers"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DLUMAROC_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$jobs"
# Seconds per fuzzer; FUZZ_SECONDS, when set, gives every one the same time.
declare -A fuzz_seconds=([answer_fuzz]=30 [table_fuzz]=30 [bridge_fuzz]=15 [path_fuzz]=10 [color_fuzz]=10
                         [load_fuzz]=15 [address_map_fuzz]=5 [serve_target_fuzz]=5)
for f in answer_fuzz table_fuzz bridge_fuzz path_fuzz color_fuzz load_fuzz address_map_fuzz serve_target_fuzz; do
  mkdir -p "build-fuzz/corpus/$f"
  extra=()
  [ -f "tests/fuzz/$f.dict" ] && extra+=(-dict="tests/fuzz/$f.dict")
  # New inputs go to the first corpus directory; the seeds in the tree stay as they are.
  [ -d "tests/fuzz/corpus/$f" ] && extra+=("tests/fuzz/corpus/$f")
  "build-fuzz/tests/fuzz/$f" -max_total_time="${FUZZ_SECONDS:-${fuzz_seconds[$f]}}" -print_final_stats=0 \
    -artifact_prefix="build-fuzz/$f-" "build-fuzz/corpus/$f" "${extra[@]}" 2>build-fuzz/$f.log \
    || { tail -50 build-fuzz/$f.log; exit 1; }
  echo "$f: $(grep -c '' build-fuzz/$f.log) log lines, no crash"
done
echo "test.sh: all passed"
