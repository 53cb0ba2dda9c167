#!/usr/bin/env bash
# Our stack against the Kiwix stack (zimwriterfs, libzim, kiwix-serve) on the
# same site: archive size, pack time, lookup and reads, and the development
# server against kiwix-serve under wrk, in alternating order over ROUNDS
# rounds (default 5). Prints one "ratio NAME = X (goal ≤ Y)" line per figure,
# ours over theirs, the median of the per-round ratios; where the design makes
# us trail, the goal is what it allows and the line names the choice.
#   bench/peer.sh            (ROUNDS=N, BUILD_DIR=DIR, WRK_SECONDS=N to change)
# The peer's packages are installed here, for this benchmark only.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${ROUNDS:-5}
build=${BUILD_DIR:-build}

peer_packages=(zim-tools kiwix-tools libzim-dev wrk curl pkg-config)
missing=()
for p in "${peer_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "peer: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Our side: the packer, the development server with the compiled site, and
# the reader timings; building them also generates public/.
./scripts/setup.sh
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target lumaroc-pack lumaroc-serve lumaroc-peer-read >/dev/null
site=$(sed -n 's/^LUMAROC_PUBLIC_DIR:PATH=//p' "$build/CMakeCache.txt")
[ -f "$site/index.html" ] || { echo "peer: no site in $site"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++17 -o "$work/zim_read" bench/peer/zim_read.cpp $(pkg-config --cflags --libs libzim)

# zimwriterfs takes a page with a refresh meta for a redirect, and aborts on
# the alias pages' absolute targets: its copy of the site has that meta
# renamed in those pages (they become plain pages), every other byte is the
# same. It also needs a 48 x 48 PNG illustration inside the directory.
cp -a "$site" "$work/zim-site"
grep -rlZ --include='*.html' 'http-equiv="refresh"' "$work/zim-site" |
  xargs -0 -r sed -i 's/http-equiv="refresh"/data-http-equiv="refresh"/'
python3 - "$work/zim-site/peer-illustration.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + b"\x2a\x6f\x97" * 48 for _ in range(48))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 48, 48, 8, 2, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
open(sys.argv[1], "wb").write(png)
PY

python3 bench/peer.py --work "$work" --site "$site" --zim-site "$work/zim-site" --rounds "$rounds" \
  --pack "$build/packer/lumaroc-pack" --serve "$build/tools/serve/lumaroc-serve" \
  --read "$build/bench/lumaroc-peer-read" --zim-read "$work/zim_read"
