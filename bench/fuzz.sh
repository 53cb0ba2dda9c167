#!/usr/bin/env bash
# Runs each fuzzer for a fixed number of executions, starting from the seed
# corpus in the tree, and reports executions, executions per second, coverage
# (libFuzzer's "cov:", instrumented edges reached) and findings (crash, leak,
# timeout and out-of-memory inputs). Not part of CI, which runs the fuzzers
# for short times in test.sh.
#   FUZZ_RUNS=N bench/fuzz.sh [TARGET...]     (N: 10 million by default)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${FUZZ_RUNS:-10000000}
targets=("$@")
((${#targets[@]})) || targets=(answer_fuzz table_fuzz bridge_fuzz path_fuzz color_fuzz load_fuzz address_map_fuzz serve_target_fuzz)

if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DLUMAROC_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}" >/dev/null

out=build-fuzz/bench-fuzz
total_findings=0
for t in "${targets[@]}"; do
  dir="$out/$t"
  rm -rf "$dir"
  mkdir -p "$dir/corpus"
  extra=()
  [ -f "tests/fuzz/$t.dict" ] && extra+=(-dict="tests/fuzz/$t.dict")
  [ -d "tests/fuzz/corpus/$t" ] && extra+=("tests/fuzz/corpus/$t")
  echo "== $t: $runs executions"
  # A finding stops the run; its input is left in $dir.
  start=$(date +%s.%N)
  "build-fuzz/tests/fuzz/$t" -runs="$runs" -print_final_stats=1 -timeout=10 -artifact_prefix="$dir/" \
    "$dir/corpus" "${extra[@]}" 2>"$dir/log" || true
  end=$(date +%s.%N)
  executed=$(awk '/^stat::number_of_executed_units:/ { print $2 }' "$dir/log")
  # libFuzzer's own figure counts whole seconds (0 for a run under one).
  per_second=$(awk -v n="${executed:-0}" -v s="$start" -v e="$end" 'BEGIN { printf "%.0f", n / (e - s) }')
  coverage=$(grep -o 'cov: [0-9]*' "$dir/log" | tail -1 | awk '{ print $2 }')
  findings=$(find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
             -o -name 'oom-*' \) | wc -l)
  total_findings=$((total_findings + findings))
  echo "figure fuzz.$t.executions = ${executed:-0} runs"
  echo "figure fuzz.$t.exec_per_second = ${per_second:-0} exec/s"
  echo "figure fuzz.$t.coverage = ${coverage:-0} edges"
  echo "figure fuzz.$t.findings = $findings inputs"
  if ((findings)); then
    find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) \
      -printf '  finding: %p\n'
    grep -m1 -E 'ERROR|runtime error|deadly signal' "$dir/log" | sed 's/^/  /' || true
  fi
done
echo "figure fuzz.findings = $total_findings inputs"
((total_findings == 0))
