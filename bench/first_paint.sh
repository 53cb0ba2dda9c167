#!/usr/bin/env bash
# The reader's start-up against a plain web view: time to first paint of the
# home page and memory after load (see host/first_paint.py).
set -euo pipefail
cd "$(dirname "$0")/.."
site=public
[ -d "$site/zh" ] || site=tests/fixtures/bundle
python3 bench/host/first_paint.py build/host/src/lumaroc build/bench/lumaroc-webview-baseline "$site" "${ROUNDS:-5}"
