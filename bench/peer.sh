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

bash bench/peer/zim_site.sh "$site" "$work/zim-site"

python3 bench/peer.py --work "$work" --site "$site" --zim-site "$work/zim-site" --rounds "$rounds" \
  --pack "$build/packer/lumaroc-pack" --serve "$build/tools/serve/lumaroc-serve" \
  --read "$build/bench/lumaroc-peer-read" --zim-read "$work/zim_read"
