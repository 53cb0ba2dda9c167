#!/usr/bin/env bash
# The peer's copy of a generated site: zimwriterfs takes a page with a
# refresh meta for a redirect, and aborts on the alias pages' absolute
# targets, so its copy has that meta renamed in those pages (they become
# plain pages), every other byte the same. It also needs a 48 x 48 PNG
# illustration inside the directory.
#   bench/peer/zim_site.sh SITE DEST
set -euo pipefail
site=$1 dest=$2
rm -rf "$dest"
cp -a "$site" "$dest"
grep -rlZ --include='*.html' 'http-equiv="refresh"' "$dest" |
  xargs -0 -r sed -i 's/http-equiv="refresh"/data-http-equiv="refresh"/'
python3 - "$dest/peer-illustration.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + b"\x2a\x6f\x97" * 48 for _ in range(48))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 48, 48, 8, 2, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
open(sys.argv[1], "wb").write(png)
PY
