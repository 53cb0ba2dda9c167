#!/usr/bin/env bash
# Hours of reading compressed: the reader walks the whole site ROUNDS times
# through link clicks and Back, against a plain web view walking the same
# pages from file:// (see host/long_session.py). ROUNDS=2 for a quick run.
set -euo pipefail
cd "$(dirname "$0")/.."
# The smoke run (bench.sh --smoke) walks a few pages only.
[ -n "${BENCH_SMOKE:-}" ] && export LONG_SESSION_STEPS=8
site=public
[ -d "$site/zh" ] || site=tests/fixtures/bundle
python3 bench/host/long_session.py build/host/src/lumaroc build/bench/lumaroc-webview-baseline "$site" "${ROUNDS:-10}"
