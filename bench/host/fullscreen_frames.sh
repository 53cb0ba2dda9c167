#!/usr/bin/env bash
# What the screen shows during 25 entries into and 25 exits from fullscreen
# per theme, in the real reader under Xvfb with openbox: frames with the
# desktop showing inside the window's rectangles and frames with black
# where the page colour belongs. A benchmark: the figures are sampled, not
# asserted. usage: fullscreen_frames.sh [READER] [SWITCHES]   (SWITCHES: ROUNDS, 25 by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
reader=${1:-build/host/src/lumaroc}
if [ ! -x build/bench/frame-sampler ] || [ ! -x "$reader" ]; then
  echo "fullscreen_frames: build frame-sampler and lumaroc first" >&2
  exit 1
fi
python3 bench/host/fullscreen_frames.py build/bench/frame-sampler "$reader" "${2:-${ROUNDS:-25}}"
