#!/usr/bin/env bash
# Renders every icon file in this folder from the application mark (a cream
# leaf with its midrib on a green rounded square): 32x32.png, 128x128.png,
# 128x128@2x.png, icon.ico and icon.icns. mark.svg is the drawing;
# mark-small.svg the same with a heavier midrib, so it survives at 16 and
# 24 pixels. The outputs are committed; run this again after changing the
# drawing. (The build renders the installed hicolor sizes from the same two
# files.)
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

render() {  # size svg out
  rsvg-convert --width "$1" --height "$1" --format png "$2" --output "$3"
}
for size in 16 24; do render $size mark-small.svg "$tmp/$size.png"; done
for size in 32 48 64 128 256 512 1024; do render $size mark.svg "$tmp/$size.png"; done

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
