#!/usr/bin/env bash
# Runs the tests of the given ctest labels N times and prints, for each test,
# how often it failed, so that a test that fails once in twenty shows up.
#   scripts/repeat-tests.sh [-n N] [-d BUILD_DIR] [-j JOBS] [-x REGEX] LABEL...
# Labels are ctest labels (desktop, browser, tsan, wine, ...); the log of
# every failed run is kept under BUILD_DIR/repeat-logs/.
set -uo pipefail
cd "$(dirname "$0")/.."

runs=20
dir=build
jobs=1
exclude=()
while getopts "n:d:j:x:" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    d) dir=$OPTARG ;;
    j) jobs=$OPTARG ;;
    x) exclude=(-E "$OPTARG") ;;  # tests to leave out, as ctest -E takes them
    *) echo "usage: $0 [-n N] [-d BUILD_DIR] [-j JOBS] [-x REGEX] LABEL..." >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if (($# == 0)); then
  echo "usage: $0 [-n N] [-d BUILD_DIR] [-j JOBS] [-x REGEX] LABEL..." >&2
  exit 2
fi
label_regex="^($(IFS='|'; echo "$*"))\$"

logs="$dir/repeat-logs"
mkdir -p "$logs"
declare -A failures=() seen=()
for ((i = 1; i <= runs; i++)); do
  log="$logs/run-$i.log"
  ctest --test-dir "$dir" -L "$label_regex" "${exclude[@]}" -j"$jobs" --output-on-failure >"$log" 2>&1
  # ctest's summary lines: "  1/5 Test #3: name ......   Passed    1.2 sec"
  while read -r name status; do
    seen[$name]=1
    [ "$status" = Passed ] || failures[$name]=$((${failures[$name]:-0} + 1))
  done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.*[ *]*([A-Za-z]+).*/\1 \2/p' "$log")
  grep -q 'The following tests FAILED' "$log" || rm -f "$log"
  printf 'run %d/%d: %d test(s) failed so far\n' "$i" "$runs" "${#failures[@]}"
done

if ((${#seen[@]} == 0)); then
  echo "no test carries the label(s) $*" >&2
  exit 1
fi
printf '\n%-40s %s\n' "test" "failed/runs"
for name in $(printf '%s\n' "${!seen[@]}" | sort); do
  printf '%-40s %d/%d\n' "$name" "${failures[$name]:-0}" "$runs"
done
((${#failures[@]} == 0))
