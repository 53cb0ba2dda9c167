#!/usr/bin/env bash
# Times the site generator over the whole site against the packer over the
# same output, in the same run (the ratio is what to compare across runs).
#   ROUNDS=N bench/site_generation.sh     (generator runs, 5 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${ROUNDS:-5}  # generator runs; the packer, much slower, runs once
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
echo "site generation: best of $runs runs, packing once"
printf 'figure site_generation = %.3f s\n' "$g"
printf 'figure site_files = %d files\n' "$files"
printf 'figure site_packing = %.3f s\n' "$p"
printf 'figure generator_over_packer = %.3f ×\n' "$(echo "$g / $p" | bc -l)"
printf 'ratio site_generation_over_1s = %.3f (goal ≤ 1.00)\n' "$g"
