#!/usr/bin/env bash
# The reader at the size of the whole pharmacopoeia: synthetic collections
# of the real monographs at 1×, 10× and 200× (bench/scale/make_site.py), each
# built with the real pipeline in a scratch tree (generator, math and search
# stages, packer, the compile of the bundle source, the link of the reader)
# on two cores, then the reader's start to first paint, a cold and a warm
# lookup and the search box, the three sizes interleaved in each round.
#   ROUNDS=N SCALE_COPIES="1 10 200" SCALE_DIR=build/scale bench/scale.sh
# (SCALE_BUILD_ONLY=1: stop after the builds; SCALE_MEASURE_ONLY=1: measure
# the sizes an earlier run built.)
# Prints per size the figures, then each per-monograph cost at the largest
# size over the same at the smallest, against the goals.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
rounds=${ROUNDS:-9}
# The smoke run (BENCH_SMOKE) builds the two small sizes only.
default_sizes="1 10 200"
[ -n "${BENCH_SMOKE:-}" ] && default_sizes="1 10"
read -r -a sizes <<<"${SCALE_COPIES:-$default_sizes}"
scratch=$(realpath -m "${SCALE_DIR:-build/scale}")
cores=${SCALE_CORES:-0,1}
gen=$repo/build/site/generator/lumaroc-site
pack=$repo/build/packer/lumaroc-pack
hostdir=$repo/build/host/src
for f in "$gen" "$pack" "$hostdir/CMakeFiles/lumaroc.dir/link.txt" build/compile_commands.json; do
  [ -e "$f" ] || { echo "scale: $f is missing: build first (./scripts/build.sh)"; exit 1; }
done
command -v /usr/bin/time >/dev/null || { echo "scale: /usr/bin/time is missing (apt-get install time)"; exit 1; }
mkdir -p "$scratch"
toc=()
[ -f build/generated/toc-shortcut.min.js ] && toc=(--toc-script "$repo/build/generated/toc-shortcut.min.js")

# The bundle source's compile command and the reader's link command, as the
# build runs them, with the scratch tree's files put in.
compile_cmd=$(python3 - <<'EOF'
import json
for e in json.load(open("build/compile_commands.json")):
    if e["file"].endswith("/generated/bundle_data.cpp"):
        print(e["command"].split(" -o ")[0])
EOF
)
link_cmd=$(sed -e "s| ../../liblumaroc_bundle_data.a | BUNDLE_LIB |; s| -o lumaroc | -o READER |" "$hostdir/CMakeFiles/lumaroc.dir/link.txt")
serve_cmd=$(sed -e "s| ../../liblumaroc_bundle_data.a | BUNDLE_LIB |; s| -o lumaroc-serve | -o READER |" \
  build/tools/serve/CMakeFiles/lumaroc-serve.dir/link.txt)
for c in "$link_cmd" "$serve_cmd"; do
  [[ $c == *" BUNDLE_LIB "*" READER "* || $c == *" READER "*" BUNDLE_LIB "* ]] || { echo "scale: unexpected link command: $c"; exit 1; }
done
# with_bundle COMMAND DIR OUTPUT: a link command with DIR's bundle library.
with_bundle() {
  local c=${1/BUNDLE_LIB/$2/liblumaroc_bundle_data.a}
  echo "${c/READER/$3}"
}

# step NAME DIR COMMAND...: runs a step on the benchmark's cores, appending
# "NAME seconds max-rss-KiB" to DIR/steps.
step() {
  local name=$1 dir=$2
  shift 2
  /usr/bin/time -f "$name %e %M" -a -o "$dir/steps" taskset -c "$cores" "$@" >"$dir/$name.log" 2>&1 || {
    echo "scale: step $name failed, see $dir/$name.log"; tail -20 "$dir/$name.log"; exit 1; }
}

for c in "${sizes[@]}"; do
  d=$scratch/$c
  [ -z "${SCALE_MEASURE_ONLY:-}" ] || break
  rm -rf "$d"
  mkdir -p "$d"
  python3 bench/scale/make_site.py site "$d/site" "$c"
  step generation "$d" "$gen" --site "$d/site" --out "$d/public" "${toc[@]}"
  step math "$d" cmake -DPUBLIC_DIR="$d/public" -DSOURCE_DIR="$repo" -DBINARY_DIR="$repo/build" -P site/math/stage.cmake
  step indexing "$d" cmake -DPUBLIC_DIR="$d/public" -DSOURCE_DIR="$repo" -DBINARY_DIR="$repo/build" -P site/search/stage.cmake
  step packing "$d" "$pack" --input "$d/public" --output "$d/bundle_data.cpp" --function compiled_table
  step compile "$d" bash -c "$compile_cmd -o '$d/bundle_data.o' -c '$d/bundle_data.cpp'"
  step archive "$d" bash -c "rm -f '$d/liblumaroc_bundle_data.a' && ar qc '$d/liblumaroc_bundle_data.a' '$d/bundle_data.o' && ranlib '$d/liblumaroc_bundle_data.a'"
  step link "$d" bash -c "cd '$hostdir' && $(with_bundle "$link_cmd" "$d" "$d/lumaroc")"
  # The lookup tool and the development server, linked with the same bundle
  # (not timed).
  $compile_cmd -o "$d/lumaroc-scale-lookup" bench/scale/lookup.cpp \
    "$d/liblumaroc_bundle_data.a" "$hostdir/server/liblumaroc_server.a" "$hostdir/utf8/liblumaroc_utf8.a" \
    "$hostdir/bundle/liblumaroc_bundle.a" -lbrotlidec
  (cd build/tools/serve && eval "$(with_bundle "$serve_cmd" "$d" "$d/lumaroc-serve")")
  find "$d/site/content" -name '*.md' | wc -l >"$d/monographs"
  echo "scale: ${c}× built ($(cat "$d/monographs") monographs)"
done
[ -z "${SCALE_BUILD_ONLY:-}" ] || exit 0

# Start to first paint of the home page (median of ROUNDS), every size in
# each round.
python3 bench/scale/first_paint.py "$rounds" "$scratch" "${sizes[@]}" >"$scratch/first_paint.txt"

# Lookups: the first answer in a fresh process and the answer repeated, for
# a monograph page of the real collection; a process takes milliseconds, so
# four times the rounds (the first answer's few page faults vary a lot).
address="lumaroc://localhost/zh/cloudhub/2025-dɑhuɑng/"
for c in "${sizes[@]}"; do : >"$scratch/$c/lookups"; done
for _ in $(seq $((4 * rounds))); do
  for c in "${sizes[@]}"; do
    taskset -c "$cores" "$scratch/$c/lumaroc-scale-lookup" "$address" >>"$scratch/$c/lookups"
  done
done

# The search box on the search page of each site, served by the development
# server linked with its bundle.
node bench/scale/search.mjs --repo "$repo" --rounds "$rounds" --scratch "$scratch" \
  --sizes "${sizes[*]}" >"$scratch/search.txt"

python3 bench/scale/report.py "$scratch" "${sizes[@]}"
