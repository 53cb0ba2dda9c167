#!/usr/bin/env bash
# Search latency in headless Chromium (bench/search_bench.mjs) against the
# development server with the compiled site, and the size of the index.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=build/tools/serve/lumaroc-serve
mkdir -p build/bench-results
node bench/search_bench.mjs --repo "$PWD" --serve "$serve" --rounds "${ROUNDS:-7}" \
  --out build/bench-results/search.json
