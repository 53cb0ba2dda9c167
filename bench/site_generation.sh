#!/usr/bin/env bash
# Times the site generator over the whole site against a baseline doing the
# least of its work in the same run: md4c rendering the same Markdown bodies
# and the same bytes of site written out (bench/site/render_and_write.cpp).
# Best of ROUNDS runs each, in turns; the packer over the same output is
# timed once beside them.
#   ROUNDS=N bench/site_generation.sh     (runs of each, 10 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${ROUNDS:-10}
gen=build/site/generator/lumaroc-site
base=build/bench/site-render-and-write
pack=build/packer/lumaroc-pack
for b in "$gen" "$base" "$pack"; do
  [ -x "$b" ] || { echo "site_generation: $b missing: build first (./scripts/build.sh)" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
toc=()
[ -f build/generated/toc-shortcut.min.js ] && toc=(--toc-script build/generated/toc-shortcut.min.js)

seconds() {  # wall time of one run of a command, in seconds
  local s e
  s=$(date +%s%N)
  "$@" >/dev/null
  e=$(date +%s%N)
  echo "($e - $s) / 1000000000" | bc -l
}
lower() { if (($(echo "$1 < $2" | bc -l))); then echo "$1"; else echo "$2"; fi; }

# The generator's output is the baseline's input: the bytes it writes.
"$gen" --site site --out "$tmp/reference" "${toc[@]}" >/dev/null
g="" b=""
for _ in $(seq "$runs"); do
  t=$(seconds "$gen" --site site --out "$tmp/public" "${toc[@]}")
  g=$(lower "$t" "${g:-$t}")
  t=$(seconds "$base" site/content "$tmp/reference" "$tmp/baseline")
  b=$(lower "$t" "${b:-$t}")
done
files=$(find "$tmp/public" -type f | wc -l)
p=$(seconds "$pack" --input "$tmp/public" --output "$tmp/bundle.cpp" --function bench_table)
echo "site generation: best of $runs runs each, in turns; packing once"
printf 'figure site_generation = %.4f s\n' "$g"
printf 'figure site_render_and_write = %.4f s\n' "$b"
printf 'figure site_files = %d files\n' "$files"
printf 'figure site_packing = %.3f s\n' "$p"
printf 'ratio site_generation_over_render_and_write = %.2f (goal ≤ 2.00)\n' "$(echo "$g / $b" | bc -l)"
