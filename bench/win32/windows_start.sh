#!/usr/bin/env bash
# The Windows reader under Wine: the size of lumaroc.exe (mingw-w64 build,
# Release) and its start-to-exit time on a system without the WebView2
# runtime (it exits 101 after trying to create the web view's environment),
# beside a minimal Win32 program that does nothing but exit the same way.
# Both run on one kept-alive wineserver on an Xvfb screen; medians of ROUNDS
# runs (15 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
runs=${ROUNDS:-15}

cmake --preset mingw >/dev/null
cmake --build --preset mingw --target lumaroc -j"$(nproc)" >/dev/null
reader=build-mingw/host/src/lumaroc.exe
baseline=build-mingw/bench-minimal-win32.exe
x86_64-w64-mingw32-gcc -O2 -mwindows -static -s -o "$baseline" bench/win32/minimal_win32.c

export WINEPREFIX="$root/build-mingw/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LUMAROC_X_SCREEN=1920x1080x24
# Without address-space randomisation, as in the Wine tests: now and then a
# randomised mapping sits where Wine maps its shared user data, and a Wine
# program does not start at all.
setarch "$(uname -m)" -R "$root/harness/run_under_x.sh" bash -c '
  runs=$1 reader=$2 baseline=$3
  wineserver -p  # one server for every run, so that its start is counted in none
  trap "wineserver -k" EXIT
  wine "$baseline" 2>/dev/null || true  # warms the prefix
  measure() {
    local exe=$1 times=()
    for _ in $(seq "$runs"); do
      local start end code=0
      start=$(date +%s%N)
      wine "$exe" 2>/dev/null || code=$?
      end=$(date +%s%N)
      [ "$code" -eq 101 ] || { echo "$exe exited $code, not 101" >&2; exit 1; }
      times+=($(( (end - start) / 1000000 )))
    done
    printf "%s\n" "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
  }
  r=$(measure "$reader")
  b=$(measure "$baseline")
  rs=$(stat -c %s "$reader") bs=$(stat -c %s "$baseline")
  awk -v rs="$rs" -v bs="$bs" -v r="$r" -v b="$b" -v n="$runs" "BEGIN {
    printf \"start to exit under Wine, median of %d runs\\n\", n
    printf \"figure windows_exe_size = %d bytes\\n\", rs
    printf \"figure windows_minimal_exe_size = %d bytes\\n\", bs
    printf \"figure windows_exe_size_over_minimal = %.1f ×\\n\", rs / bs
    printf \"figure windows_start_to_exit = %d ms\\n\", r
    printf \"figure windows_minimal_start_to_exit = %d ms\\n\", b
    printf \"figure windows_start_over_minimal = %.2f ×\\n\", r / b
  }"
' _ "$runs" "$reader" "$baseline"
