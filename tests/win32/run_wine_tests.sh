#!/usr/bin/env bash
# Builds the Windows reader with mingw-w64 (preset "mingw", into build-mingw/:
# lumaroc.exe against the WebView2 SDK, and the test programs) and runs under
# Wine, on a 1920 × 1080 Xvfb screen with openbox: the real-window tests of
# the window calls, the reader's resources and its start without a WebView2
# runtime, and the WebView2 backend driven through stand-in WebView2 objects.
# The Wine prefix is kept in build-mingw/ so that only the first run pays for
# creating it. Wine runs only under the tests' X server, and each program gets
# a wineserver of its own: a server still alive from a step without a screen
# (or whose screen is gone) gives the next program Wine's display-less desktop,
# where no window can be created.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

cmake --preset mingw >build-mingw.configure.log 2>&1 || { cat build-mingw.configure.log; exit 1; }
rm -f build-mingw.configure.log
cmake --build --preset mingw -j"$(nproc)" >build-mingw.build.log 2>&1 || { tail -60 build-mingw.build.log; exit 1; }
rm -f build-mingw.build.log
# The package a Windows user runs: the reader, its loader, the licence notes.
cmake --build --preset mingw --target lumaroc_package >/dev/null
zip_list=$(cmake -E tar tf build-mingw/lumaroc-0.9.0-win64.zip)
for entry in lumaroc.exe WebView2Loader.dll licences/brotli.txt licences/WebView2Loader.txt; do
  grep -qx "lumaroc-0.9.0-win64/$entry" <<<"$zip_list" || { echo "package: $entry missing"; exit 1; }
done

export WINEPREFIX="$root/build-mingw/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer on the first start
log=$(mktemp)
trap 'rm -f "$log"; wineserver -k 2>/dev/null || true' EXIT
export LUMAROC_X_SCREEN=1920x1080x24 LUMAROC_X_SCREENS=1920x1080x24
under_x() { "$root/tests/fullscreen/run_under_x.sh" "$@"; }
# The prefix is made (and takes its screen) on the tests' screen, before
# the tests, so that its messages stay out of their output.
[ -d "$WINEPREFIX" ] || { under_x wineboot -i >/dev/null 2>&1; wineserver -w; }
# Drive Z: is the root of the file system in every prefix.
LUMAROC_READER_EXE="Z:${root//\//\\}\\build-mingw\\host\\src\\lumaroc.exe"
export LUMAROC_READER_EXE

status=0
for program in build-mingw/host/win32/wine/*_tests.exe; do
  under_x wine "$program" --gtest_color=no 2>&1 | tr -d '\r' | tee -a "$log" || status=$?
  wineserver -w  # gone with its screen before the next program starts
done
passed=$(grep -c '^\[       OK \]' "$log" || true)
failed=$(grep -cE '^\[  FAILED  \] .* \([0-9]+ ms\)$' "$log" || true)
[ "$passed" -gt 0 ] || status=1
echo "$passed passed, $failed failed"
exit "$status"
