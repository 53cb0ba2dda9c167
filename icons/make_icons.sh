#!/usr/bin/env bash
# Draws the application mark (a cream leaf with its midrib on a green
# rounded square) and renders every icon file in this folder from it:
# 32x32.png, 128x128.png, 128x128@2x.png, icon.ico and icon.icns.
# The outputs are committed; run this again after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# rib: stroke width of the midrib in a 256-unit drawing; small renderings
# get a heavier one so it survives at 16 pixels.
mark() {
  local rib=$1
  cat <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <rect x="8" y="8" width="240" height="240" rx="52" ry="52" fill="#24624a"/>
  <path d="M 58 198 C 56 112 108 58 204 52 C 200 148 146 200 58 198 Z" fill="#f4efdf"/>
  <path d="M 44 212 L 172 84" stroke="#24624a" stroke-width="$rib" stroke-linecap="round" fill="none"/>
</svg>
SVG
}
mark 12 >"$tmp/mark.svg"
mark 22 >"$tmp/mark-small.svg"

render() {  # size svg out
  rsvg-convert --width "$1" --height "$1" --format png "$2" --output "$3"
}
for size in 16 24; do render $size "$tmp/mark-small.svg" "$tmp/$size.png"; done
for size in 32 48 64 128 256 512 1024; do render $size "$tmp/mark.svg" "$tmp/$size.png"; done

cp "$tmp/32.png" 32x32.png
cp "$tmp/128.png" 128x128.png
cp "$tmp/256.png" 128x128@2x.png

python3 - "$tmp" <<'PY'
import struct, sys
tmp = sys.argv[1]
def png(size):
    with open(f"{tmp}/{size}.png", "rb") as f:
        return f.read()

# ICO: a directory of PNG images.
sizes = [32, 16, 24, 48, 64, 256]
images = [png(s) for s in sizes]
offset = 6 + 16 * len(sizes)
out = struct.pack("<HHH", 0, 1, len(sizes))
for s, data in zip(sizes, images):
    dim = 0 if s >= 256 else s
    out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open("icon.ico", "wb") as f:
    f.write(out + b"".join(images))

# ICNS: typed chunks holding PNG images.
chunks = [(b"ic11", 32), (b"ic12", 64), (b"ic07", 128), (b"ic13", 256), (b"ic08", 256),
          (b"ic14", 512), (b"ic09", 512), (b"ic10", 1024)]
body = b"".join(t + struct.pack(">I", 8 + len(png(s))) + png(s) for t, s in chunks)
with open("icon.icns", "wb") as f:
    f.write(b"icns" + struct.pack(">I", 8 + len(body)) + body)
PY
echo "icons: written"
