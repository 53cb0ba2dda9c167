#!/usr/bin/env bash
# Builds and runs the benchmarks. Each reports against a baseline measured
# in the same run, since these machines are noisy.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
mkdir -p build/bench-results
for b in build/bench/lumaroc-bench-*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "== $name"
  "$b" --benchmark_out="build/bench-results/$name.json" --benchmark_out_format=json --benchmark_repetitions=3 \
       --benchmark_report_aggregates_only=true
done
python3 bench/ratios.py build/bench-results/lumaroc-bench-bundle.json \
  BM_AnswerLargest_median:BM_RawDecodeLargest_median
for s in bench/*.sh; do
  [ -f "$s" ] || continue
  # The fuzzers' 10 million executions each take hours: only with FUZZ_RUNS set.
  if [ "$(basename "$s")" = fuzz.sh ] && [ -z "${FUZZ_RUNS:-}" ]; then
    echo "== fuzz.sh: skipped (set FUZZ_RUNS to run it here, or run bench/fuzz.sh)"
    continue
  fi
  echo "== $(basename "$s")"
  bash "$s"
done
