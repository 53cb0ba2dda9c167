#!/usr/bin/env bash
# Times the site generator over the whole site against the packer over the
# same output, in the same run (the ratio is what to compare across runs).
#   bench/site_generation.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}  # generator runs; the packer, much slower, runs once
gen=build/site/generator/lumaroc-site
pack=build/packer/lumaroc-pack
[ -x "$gen" ] && [ -x "$pack" ] || { echo "build first (./scripts/build.sh)"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
toc=()
[ -f build/generated/toc-shortcut.min.js ] && toc=(--toc-script build/generated/toc-shortcut.min.js)

best() {  # best wall time in seconds of $runs runs of a command
  local best=""
  for _ in $(seq "$runs"); do
    local s e t
    s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc -l)
    if [ -z "$best" ] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
  done
  echo "$best"
}

g=$(best "$gen" --site site --out "$tmp/public" "${toc[@]}")
files=$(find "$tmp/public" -type f | wc -l)
p=$(runs=1 best "$pack" --input "$tmp/public" --output "$tmp/bundle.cpp" --function bench_table)
printf 'site generation: %.3f s for %d files (best of %d)\n' "$g" "$files" "$runs"
printf 'packing the same output: %.3f s\n' "$p"
printf 'ratio generator/packer: %.3f\n' "$(echo "$g / $p" | bc -l)"
awk -v g="$g" 'BEGIN { if (g < 1.0) print "goal (< 1 s for the whole site): met"; else print "goal (< 1 s for the whole site): missed" }'
