#!/usr/bin/env bash
# Builds the threaded host code with ThreadSanitizer in build-tsan/ and runs
# its tests: every test labelled "tsan", built by the target lumaroc_tsan
# (the command dispatcher with the worker pool, the fullscreen race test).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DLUMAROC_TSAN=ON -DLUMAROC_BENCH=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target lumaroc_tsan
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build-tsan -L tsan --output-on-failure -j1
