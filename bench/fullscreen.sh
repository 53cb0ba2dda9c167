#!/usr/bin/env bash
# toggle_fullscreen from call to answer against its 80 ms settle floor, on a
# real window under Xvfb with openbox: the controller on a plain window, and
# the page's call through the real reader.
set -euo pipefail
cd "$(dirname "$0")/.."
tests/fullscreen/run_under_x.sh build/bench/fullscreen-roundtrip 2>/dev/null
if [ -x build/host/src/lumaroc ]; then
  python3 bench/fullscreen_reader.py build/host/src/lumaroc
fi
