#!/usr/bin/env bash
# Builds the Windows parts with mingw-w64 (preset "mingw", into build-mingw/)
# and runs their real-window tests under Wine on a 1920 × 1080 Xvfb screen
# with openbox. The Wine prefix is kept in build-mingw/ so that only the
# first run pays for creating it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

cmake --preset mingw >build-mingw.configure.log 2>&1 || { cat build-mingw.configure.log; exit 1; }
rm -f build-mingw.configure.log
cmake --build --preset mingw -j"$(nproc)" >/dev/null

export WINEPREFIX="$root/build-mingw/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer on the first start
log=$(mktemp)
trap 'rm -f "$log"; wineserver -k 2>/dev/null || true' EXIT

status=0
LUMAROC_X_SCREEN=1920x1080x24 LUMAROC_X_SCREENS=1920x1080x24 "$root/tests/fullscreen/run_under_x.sh" \
  wine build-mingw/host/windows/wine/lumaroc_windows_wine_tests.exe --gtest_color=no 2>&1 | tr -d '\r' | tee "$log" || status=$?
passed=$(grep -c '^\[       OK \]' "$log" || true)
failed=$(grep -cE '^\[  FAILED  \] .* \([0-9]+ ms\)$' "$log" || true)
[ "$passed" -gt 0 ] || status=1
echo "$passed passed, $failed failed"
exit "$status"
