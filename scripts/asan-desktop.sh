#!/usr/bin/env bash
# Builds the reader in build-asan/ (the ASan+UBSan build of the unit tests)
# and runs the desktop tests labelled "asan" with it: they close the window
# as a user does, so the reader exits normally and LeakSanitizer checks what
# the content server, the bridge and the worker pool left behind. A leak fails
# the test (the reader exits with LeakSanitizer's code instead of 0).
# The suppression files name only uninstrumented system libraries and the
# libstdc++ type they share with the reader (tests/support/*.supp).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLUMAROC_SANITIZE=ON -DLUMAROC_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs" --target lumaroc
ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/support/ubsan.supp" \
  ctest --test-dir build-asan -L asan --output-on-failure
