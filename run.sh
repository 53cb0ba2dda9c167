#!/usr/bin/env bash
# Installs what is missing, builds everything and opens the reader.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
if [ -x build/host/src/lumaroc ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display to open the reader on (DISPLAY is not set)" >&2
    exit 1
  fi
  exec build/host/src/lumaroc
fi
echo "run.sh: the reader is not built yet; serving the bundle instead"
exec build/tools/serve/lumaroc-serve "$@"
