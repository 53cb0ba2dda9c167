#!/usr/bin/env bash
# Builds and runs the benchmarks. Each reports against a baseline measured
# in the same run, since these machines are noisy.
#
# Every benchmark takes its number of rounds from ROUNDS (each has its own
# default) and prints its results as
#   ratio NAME = X (goal ≤ Y)      against a baseline of the same run
#   figure NAME = X UNIT           a measured quantity
# and this script ends with one table of all of them (bench/table.py). A
# benchmark that exits non-zero or prints no such line is a row "failed";
# the script exits 1 when a goal was missed or a benchmark failed.
#
#   ./bench.sh            every benchmark (bench/*.sh, bench/host/*.sh,
#                         bench/win32/*.sh and the bundle's)
#   ./bench.sh --smoke    every benchmark once on its smallest settings, for
#                         test.sh: one round, no build, only whether each runs
#                         and prints its lines (no goal is judged); the peer's
#                         only where its packages are already installed
# A new benchmark is a bench/NAME.sh, bench/host/NAME.sh or
# bench/win32/NAME.sh that takes ROUNDS and, where one round is still long,
# shortens itself when BENCH_SMOKE is set: it joins both runs.
set -euo pipefail
cd "$(dirname "$0")"
smoke=""
[ "${1:-}" = --smoke ] && smoke=1

if [ -n "$smoke" ]; then
  export ROUNDS=1 WRK_SECONDS=1 BENCH_SMOKE=1
else
  ./scripts/build.sh
fi
mkdir -p build/bench-results
log=build/bench-results/bench${smoke:+-smoke}.log
: >"$log"

# Runs one benchmark with its output on the console and in the log, between
# "== NAME" and "== NAME exit CODE", the lines the table reads it by.
run() {
  local name=$1 code=0
  shift
  echo "== $name" | tee -a "$log"
  if "$@" 2>&1 | tee -a "$log"; then code=0; else code=$?; fi
  echo "== $name exit $code" | tee -a "$log"
}

bundle_bench() {
  local args=(--benchmark_out=build/bench-results/lumaroc-bench-bundle.json --benchmark_out_format=json
              --benchmark_repetitions="${ROUNDS:-3}" --benchmark_report_aggregates_only=true)
  [ -n "$smoke" ] && args+=(--benchmark_min_time=0.01)
  build/bench/lumaroc-bench-bundle "${args[@]}" || return
  python3 bench/ratios.py build/bench-results/lumaroc-bench-bundle.json \
    answer_over_raw_decode=BM_AnswerLargest_median:BM_RawDecodeLargest_median:1.10
}
run bundle bundle_bench

# The peer's packages come from its own script, which installs them; the
# smoke run installs nothing, so there it runs only when they are present.
peer_installed() {
  local p
  for p in zim-tools kiwix-tools libzim-dev wrk; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || return 1
  done
}

# In the order of their names, whichever folder holds them.
mapfile -t benchmarks < <(for s in bench/*.sh bench/host/*.sh bench/win32/*.sh; do
                            echo "$(basename "$s" .sh) $s"
                          done | LC_ALL=C sort | cut -d' ' -f2)
for s in "${benchmarks[@]}"; do
  name=$(basename "$s" .sh)
  # The fuzzers' 10 million executions each take hours: only with FUZZ_RUNS
  # set (test.sh runs the fuzzers itself).
  if [ "$name" = fuzz ] && { [ -n "$smoke" ] || [ -z "${FUZZ_RUNS:-}" ]; }; then
    echo "== fuzz: not run (set FUZZ_RUNS to run it here, or run bench/fuzz.sh)"
    continue
  fi
  if [ "$name" = peer ] && [ -n "$smoke" ] && ! peer_installed; then
    echo "== peer: not run (its packages are not installed; bench/peer.sh installs them)"
    continue
  fi
  run "$name" bash "$s"
done

echo
echo "== every ratio and figure (load average $(cut -d' ' -f1-3 /proc/loadavg))"
python3 bench/table.py ${smoke:+--runs-only} "$log"
