#!/usr/bin/env bash
# Kills the content build (site generator -> search indexer -> packer) with
# SIGKILL at random moments and checks that the kill leaves public/ whole or
# absent and the bundle source whole, and that the next build ends with the
# same public/ and bundle source as an uninterrupted build, with no
# half-written tree or temporary file left beside them.
#
#   scripts/kill-build-test.sh [--count N] [--seed S] [--build DIR]
#
# Works in a build directory of its own (default build-kill/, public/ inside
# it). Slow: every round runs the whole pipeline again, so it is not part of
# test.sh. Prints "N passed, N failed" last and exits 1 if a round failed.
set -euo pipefail
cd "$(dirname "$0")/.."

count=20
seed=$(date +%s)
build=$PWD/build-kill
while (($#)); do
  case "$1" in
    --count) count=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --build) build=$(realpath -m "$2"); shift 2 ;;
    *) echo "usage: $0 [--count N] [--seed S] [--build DIR]" >&2; exit 2 ;;
  esac
done

public=$build/public
bundle=$build/generated/bundle_data.cpp
target=lumaroc_bundle_source
logs=$build/kill-test
# Any content source: touching it (its bytes unchanged) makes the whole
# pipeline run again.
source_file=$(find site/content -type f -name '*.md' | LC_ALL=C sort | head -n 1)
[ -n "$source_file" ] || { echo "kill-build-test: no content source under site/content" >&2; exit 2; }

mkdir -p "$logs"
echo "kill-build-test: seed $seed, $count rounds, build dir $build"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# SHA-256 of every file of public/ and of the bundle source, one line each.
sums() {
  (
    cd "$build"
    if [ -d public ]; then find public -type f -print0 | LC_ALL=C sort -z | xargs -0r sha256sum; fi
    if [ -f generated/bundle_data.cpp ]; then sha256sum generated/bundle_data.cpp; fi
  )
}

# What a stopped run may leave that a finished build must have cleared.
leftovers() {
  local f
  for f in "$public".* "$bundle".tmp.* "$build"/generated/*.part; do
    [ -e "$f" ] && echo "$f"
  done
  return 0
}

# The step of the pipeline running in process group $1, from its processes
# (the shells that make starts are skipped: with some generators they hold
# every step's command line).
running_steps() {
  local procs
  procs=$(ps -o comm=,args= -g "$1" 2>/dev/null | grep -v '^sh ' || true)
  if grep -q '^lumaroc-site ' <<<"$procs"; then echo "generator"
  elif grep -q 'pagefind' <<<"$procs"; then echo "indexer"
  elif grep -q 'normalise' <<<"$procs"; then echo "index normalising"
  elif grep -q '^cmake .*stage\.cmake' <<<"$procs"; then echo "math files"
  elif grep -q '^cmake .*publish\.cmake' <<<"$procs"; then echo "publishing"
  elif grep -q '^lumaroc-pack ' <<<"$procs"; then echo "packer"
  else echo "make"
  fi
}

echo "kill-build-test: configuring and building the tools"
cmake -S . -B "$build" -DLUMAROC_BENCH=OFF -DLUMAROC_TESTS=OFF -DLUMAROC_PUBLIC_DIR="$public" \
  >"$logs/configure.log" 2>&1 || { cat "$logs/configure.log"; exit 1; }
cmake --build "$build" --target "$target" -j2 >"$logs/first.log" 2>&1 || { tail -n 40 "$logs/first.log"; exit 1; }
sums >"$logs/first.sha256"

# A round's build runs in a process group of its own; never leave one behind.
pgid=""
trap '[ -n "$pgid" ] && kill -KILL -- "-$pgid" 2>/dev/null; true' EXIT
trap 'exit 130' INT TERM

# The reference: one uninterrupted run of the pipeline, watched for when
# each step first runs.
touch "$source_file"
declare -A began=()
start=$(now_ms)
setsid cmake --build "$build" --target "$target" -j2 >"$logs/reference.log" 2>&1 &
pid=$!
pgid=$(ps -o pgid= -p "$pid" | tr -d ' ')
while kill -0 "$pid" 2>/dev/null; do
  step=$(running_steps "$pgid")
  [ -n "${began[$step]:-}" ] || began[$step]=$(($(now_ms) - start))
  sleep 0.1
done
wait "$pid" || { tail -n 40 "$logs/reference.log"; exit 1; }
pgid=""
duration=$(($(now_ms) - start))
# The packer takes most of the time: odd rounds kill between the start of
# the generator and that of the packer (generator, search stage,
# publishing), even rounds from the packer's start to the end.
site_from=${began[generator]:-0}
pack_from=${began[packer]:-}
if [ -z "$pack_from" ] || ((pack_from <= site_from || pack_from >= duration)); then
  echo "kill-build-test: cannot time the steps: $(declare -p began)" >&2
  exit 1
fi
sums >"$logs/reference.sha256"
if [ -n "$(leftovers)" ]; then
  echo "kill-build-test: an uninterrupted build left: $(leftovers | tr '\n' ' ')" >&2
  exit 1
fi
# A round can only be judged if two uninterrupted builds agree.
first=$(diff "$logs/first.sha256" "$logs/reference.sha256" | grep -m1 '^[<>]' || true)
if [ -n "$first" ]; then
  echo "kill-build-test: two uninterrupted builds differ, first at" \
    "$(sed -E 's/^[<>] [0-9a-f]{64}  //' <<<"$first"): the pipeline is not reproducible" >&2
  exit 1
fi
timeline=""
for step in generator indexer "index normalising" publishing packer; do
  [ -n "${began[$step]:-}" ] && timeline+=", $step from ${began[$step]} ms"
done
echo "kill-build-test: reference pipeline ${duration} ms${timeline}, $(wc -l <"$logs/reference.sha256") files"

RANDOM=$seed
passed=0
failed=0
for ((round = 1; round <= count; ++round)); do
  r=$(((RANDOM << 15) | RANDOM))
  if ((round % 2)); then
    delay=$((site_from + r % (pack_from - site_from)))
  else
    delay=$((pack_from + r % (duration - pack_from)))
  fi
  touch "$source_file"
  setsid cmake --build "$build" --target "$target" -j2 >"$logs/round-$round-killed.log" 2>&1 &
  pid=$!
  pgid=$(ps -o pgid= -p "$pid" | tr -d ' ')
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  if kill -0 "$pid" 2>/dev/null; then
    steps=$(running_steps "$pgid")
    kill -KILL -- "-$pgid" 2>/dev/null || true
  else
    steps="build had finished"
  fi
  wait "$pid" 2>/dev/null || true
  # Every process of the group is gone before the next build starts.
  for ((i = 0; i < 100 && $(ps -o pid= -g "$pgid" | wc -l) > 0; ++i)); do sleep 0.1; done
  pgid=""

  # Right after the kill (the sources' bytes never change): public/ is the
  # last whole site or absent, and the bundle source is whole.
  verdict=""
  sums >"$logs/round-$round-killed.sha256"
  if [ -d "$public" ]; then
    cp "$logs/reference.sha256" "$logs/expected.sha256"
  else
    grep -v '^[0-9a-f]*  public/' "$logs/reference.sha256" >"$logs/expected.sha256" || true
  fi
  first=$(diff "$logs/expected.sha256" "$logs/round-$round-killed.sha256" | grep -m1 '^[<>]' || true)
  if [ -n "$first" ]; then
    verdict="right after the kill, $(sed -E 's/^[<>] [0-9a-f]{64}  //' <<<"$first") is partial or stray"
  elif ! cmake --build "$build" --target "$target" -j2 >"$logs/round-$round.log" 2>&1; then
    verdict="the build after the kill failed: $(grep -m1 -iE 'error|fail' "$logs/round-$round.log" || tail -n 1 "$logs/round-$round.log")"
  else
    sums >"$logs/round-$round.sha256"
    first=$(diff "$logs/reference.sha256" "$logs/round-$round.sha256" | grep -m1 '^[<>]' || true)
    if [ -n "$first" ]; then
      file=$(sed -E 's/^[<>] [0-9a-f]{64}  //' <<<"$first")
      [[ $first == '<'* ]] && how="missing or changed" || how="extra or changed"
      verdict="differs from the reference, first at $file ($how)"
    elif [ -n "$(leftovers)" ]; then
      verdict="left behind: $(leftovers | head -n 1)"
    fi
  fi
  if [ -z "$verdict" ]; then
    passed=$((passed + 1))
    echo "round $round: killed after ${delay} ms (${steps}): ok"
  else
    failed=$((failed + 1))
    echo "round $round: killed after ${delay} ms (${steps}): FAILED, $verdict"
  fi
done

echo "$passed passed, $failed failed"
((failed == 0))
