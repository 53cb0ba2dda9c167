#!/usr/bin/env bash
# toggle_fullscreen from call to answer against the time the window really
# takes to change (the X server's size change for the controller on a plain
# window, the first frame at the new size for the page's call through the
# real reader) plus the 80 ms the answer waits after it by design, on a real
# window under Xvfb with openbox; ROUNDS round trips (20 by default).
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${ROUNDS:-20}
harness/run_under_x.sh build/bench/fullscreen-roundtrip "$rounds" 2>/dev/null
python3 bench/host/fullscreen_reader.py build/host/src/lumaroc "$rounds"
