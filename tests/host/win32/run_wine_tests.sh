#!/usr/bin/env bash
# Builds the Windows reader with mingw-w64 (preset "mingw", into build-mingw/:
# lumaroc.exe against the WebView2 SDK, the test programs, the zip and the
# MSI) and runs under Wine, on a 1920 × 1080 Xvfb screen with openbox: the
# MSI installed, refused, upgraded and removed by msiexec, the real-window
# tests of the window calls, the reader's resources and its start without a
# WebView2 runtime, and the WebView2 backend driven through stand-in WebView2
# objects.
# The Wine prefix is kept in build-mingw/ so that only the first run pays for
# creating it. Wine runs only under the tests' X server, and each program gets
# a wineserver of its own: a server still alive from a step without a screen
# (or whose screen is gone) gives the next program Wine's display-less desktop,
# where no window can be created.
set -euo pipefail
# Wine maps its shared user data at a fixed address in every process it
# starts; with address-space randomisation something else can sit there now
# and then, and that program does not start at all ("failed to map the
# shared user data", exit 1 and no output). The Wine programs here run
# without randomisation, which the personality passes on to every child.
if [ -z "${LUMAROC_WINE_FIXED_LAYOUT:-}" ]; then
  LUMAROC_WINE_FIXED_LAYOUT=1 exec setarch "$(uname -m)" -R "$0" "$@"
fi
root=$(cd "$(dirname "$0")/../../.." && pwd)
cd "$root"

# The build's output goes to logs inside the build tree, shown only when a step fails.
mkdir -p build-mingw
cmake --preset mingw >build-mingw/configure.log 2>&1 || { cat build-mingw/configure.log; exit 1; }
cmake --build --preset mingw -j"$(nproc)" >build-mingw/build.log 2>&1 || { tail -60 build-mingw/build.log; exit 1; }
# The packages a Windows user runs: the reader, its loader, the licence
# notes, as a zip and as an MSI (whose target makes the zip first).
version=$(sed -n 's/^project(lumaroc VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
cmake --build --preset mingw --target lumaroc_msi >/dev/null
zip_list=$(cmake -E tar tf "build-mingw/lumaroc-$version-win64.zip")
for entry in lumaroc.exe WebView2Loader.dll licences/brotli.txt licences/WebView2Loader.txt; do
  grep -qx "lumaroc-$version-win64/$entry" <<<"$zip_list" || { echo "package: $entry missing"; exit 1; }
done
status=0
python3 tests/host/win32/msi_package_test.py tables "build-mingw/lumaroc-$version-x64.msi" \
  "build-mingw/host/win32/package/lumaroc-$version-win64" "$version" || status=$?

export WINEPREFIX="$root/build-mingw/wineprefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer on the first start; no menu entries in the
# user's desktop for the prefix's Start menu.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
log=$(mktemp)
trap 'rm -f "$log"; wineserver -k 2>/dev/null || true' EXIT
export LUMAROC_X_SCREEN=1920x1080x24 LUMAROC_X_SCREENS=1920x1080x24
under_x() { "$root/harness/run_under_x.sh" "$@"; }
# The prefix is made (and takes its screen) on the tests' screen, before
# the tests, so that its messages stay out of their output.
[ -d "$WINEPREFIX" ] || { under_x wineboot -i >/dev/null 2>&1; wineserver -w; }
# Drive Z: is the root of the file system in every prefix.
LUMAROC_READER_EXE="Z:${root//\//\\}\\build-mingw\\host\\src\\lumaroc.exe"
export LUMAROC_READER_EXE

# First, as it leaves the prefix without Lumaroc and without a runtime key
# even after an interrupted run: the MSI under msiexec.
under_x python3 tests/host/win32/msi_install_test.py "$root" "$root/build-mingw" "$version" || status=$?
wineserver -w

for program in build-mingw/host/win32/wine/*_tests.exe; do
  under_x wine "$program" --gtest_color=no 2>&1 | tr -d '\r' | tee -a "$log" || status=$?
  wineserver -w  # gone with its screen before the next program starts
done
passed=$(grep -c '^\[       OK \]' "$log" || true)
failed=$(grep -cE '^\[  FAILED  \] .* \([0-9]+ ms\)$' "$log" || true)
[ "$passed" -gt 0 ] || status=1
echo "$passed passed, $failed failed"
exit "$status"
