#!/usr/bin/env bash
# toggle_fullscreen from call to answer against its 80 ms settle floor, on a
# real window under Xvfb with openbox: the controller on a plain window, and
# the page's call through the real reader; ROUNDS round trips (20 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${ROUNDS:-20}
tests/support/run_under_x.sh build/bench/fullscreen-roundtrip "$rounds" 2>/dev/null
python3 bench/fullscreen_reader.py build/host/src/lumaroc "$rounds"
