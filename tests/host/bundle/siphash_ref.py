#!/usr/bin/env python3
"""Independent SipHash reference used to derive the C++ hash test vectors.

Written from the published algorithm description, not from our C++ code.
It checks itself against the vectors published by the SipHash authors
(SipHash-2-4, key 00..0f) and then prints SipHash-1-3/128 vectors.
"""
import struct, sys

M = (1 << 64) - 1


def rotl(x, b):
    return ((x << b) | (x >> (64 - b))) & M


def siphash(c, d, k0, k1, msg, out128):
    v = [k0 ^ 0x736F6D6570736575, k1 ^ 0x646F72616E646F6D,
         k0 ^ 0x6C7967656E657261, k1 ^ 0x7465646279746573]
    if out128:
        v[1] ^= 0xEE

    def sipround():
        v[0] = (v[0] + v[1]) & M; v[1] = rotl(v[1], 13) ^ v[0]; v[0] = rotl(v[0], 32)
        v[2] = (v[2] + v[3]) & M; v[3] = rotl(v[3], 16) ^ v[2]
        v[0] = (v[0] + v[3]) & M; v[3] = rotl(v[3], 21) ^ v[0]
        v[2] = (v[2] + v[1]) & M; v[1] = rotl(v[1], 17) ^ v[2]; v[2] = rotl(v[2], 32)

    padded = msg + b"\0" * (7 - len(msg) % 8) + bytes([len(msg) & 0xFF])
    for (m,) in struct.iter_unpack("<Q", padded):
        v[3] ^= m
        for _ in range(c):
            sipround()
        v[0] ^= m
    v[2] ^= 0xEE if out128 else 0xFF
    for _ in range(d):
        sipround()
    h1 = v[0] ^ v[1] ^ v[2] ^ v[3]
    if not out128:
        return h1, None
    v[1] ^= 0xDD
    for _ in range(d):
        sipround()
    return h1, v[0] ^ v[1] ^ v[2] ^ v[3]


key = bytes(range(16))
k0, k1 = struct.unpack("<QQ", key)
# Published SipHash-2-4 vectors (64-bit, message 00..0e; 128-bit, empty message).
assert struct.pack("<Q", siphash(2, 4, k0, k1, bytes(range(15)), False)[0]).hex() == "e545be4961ca29a1"
h1, h2 = siphash(2, 4, k0, k1, b"", True)
assert struct.pack("<QQ", h1, h2).hex() == "a3817f04ba25a8e66df67214c7550293"

for k, msg in [(0, b""), (0, b"/index.html"), (0x0123456789ABCDEF, b"/index.html"),
               (0x0123456789ABCDEF, "/zh/tags/豆科植物/index.html".encode()),
               (0xFFFFFFFFFFFFFFFF, b"12345678"), (42, bytes(range(31)))]:
    h1, h2 = siphash(1, 3, 0, k, msg, True)
    sys.stdout.write(f"{{0x{k:016x}ULL, {msg!r}, 0x{h1:016x}ULL, 0x{h2:016x}ULL}},\n")
