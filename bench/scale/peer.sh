#!/usr/bin/env bash
# The peer comparison of bench/peer.sh (bench/peer.py, as it is) on the
# synthetic sites of an earlier bench/scale.sh run: for each size, the same
# site packed, read and served by our tools (the development server and the
# reader timings linked with that size's bundle) and by the Kiwix stack.
#   ROUNDS=N SCALE_COPIES="1 200" SCALE_DIR=build/scale bench/scale/peer.sh
# Prints, per size, "== COPIES×" and peer.py's lines. The peer's packages
# are those bench/peer.sh installs; run it once first.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${ROUNDS:-3}
read -r -a sizes <<<"${SCALE_COPIES:-1 200}"
scratch=$(realpath -m "${SCALE_DIR:-build/scale}")
for p in zim-tools kiwix-tools libzim-dev wrk; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    { echo "scale peer: $p is missing: run bench/peer.sh once (it installs the peer's packages)"; exit 1; }
done
compile_cmd=$(python3 - <<'EOF'
import json
for e in json.load(open("build/compile_commands.json")):
    if e["file"].endswith("/generated/bundle_data.cpp"):
        print(e["command"].split(" -o ")[0])
EOF
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++17 -o "$work/zim_read" bench/peer/zim_read.cpp $(pkg-config --cflags --libs libzim)
hostdir=build/host/src
for c in "${sizes[@]}"; do
  d=$scratch/$c
  [ -x "$d/lumaroc-serve" ] || { echo "scale peer: no ${c}× build in $d: run bench/scale.sh first"; exit 1; }
  $compile_cmd -Ibench/peer -o "$d/lumaroc-peer-read" bench/peer/bundle_read.cpp "$d/liblumaroc_bundle_data.a" \
    "$hostdir/bundle/liblumaroc_bundle.a" -lbrotlidec
  rm -rf "$work/round"
  mkdir -p "$work/round"
  bash bench/peer/zim_site.sh "$d/public" "$work/zim-site"
  echo "== ${c}×"
  python3 bench/peer.py --work "$work/round" --site "$d/public" --zim-site "$work/zim-site" --rounds "$rounds" \
    --pack build/packer/lumaroc-pack --serve "$d/lumaroc-serve" --read "$d/lumaroc-peer-read" --zim-read "$work/zim_read" |
    sed -E "s/^(ratio|figure) /\1 scale_${c}x_peer_/"
done
