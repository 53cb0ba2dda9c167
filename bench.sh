#!/usr/bin/env bash
# Builds and runs the benchmarks. Each reports against a baseline measured
# in the same run, since these machines are noisy.
#
# Every benchmark takes its number of rounds from ROUNDS (each has its own
# default) and prints its results as
#   ratio NAME = X (goal ≤ Y)      against a baseline of the same run
#   figure NAME = X UNIT           a measured quantity
# and this script ends with one table of all of them.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
mkdir -p build/bench-results
log=build/bench-results/bench.log
: >"$log"
run() {  # runs a benchmark, its output also kept for the table
  "$@" 2>&1 | tee -a "$log"
}

for b in build/bench/lumaroc-bench-*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "== $name"
  "$b" --benchmark_out="build/bench-results/$name.json" --benchmark_out_format=json \
       --benchmark_repetitions="${ROUNDS:-3}" --benchmark_report_aggregates_only=true
done
run python3 bench/ratios.py build/bench-results/lumaroc-bench-bundle.json \
  answer_over_raw_decode=BM_AnswerLargest_median:BM_RawDecodeLargest_median

status=0
for s in bench/*.sh; do
  # The fuzzers' 10 million executions each take hours: only with FUZZ_RUNS set.
  if [ "$(basename "$s")" = fuzz.sh ] && [ -z "${FUZZ_RUNS:-}" ]; then
    echo "== fuzz.sh: skipped (set FUZZ_RUNS to run it here, or run bench/fuzz.sh)"
    continue
  fi
  echo "== $(basename "$s")"
  run bash "$s" || { echo "== $(basename "$s") failed"; status=1; }
done

echo
echo "== every ratio and figure (load average $(cut -d' ' -f1-3 /proc/loadavg))"
python3 bench/table.py "$log"
exit "$status"
