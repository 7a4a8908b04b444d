#!/usr/bin/env python3
"""Writes assets/textures/HillsHeightmap.png: the heightmap of the hills around a level's arena.

Red is the height (0..1 of the terrain's amplitude); green and blue copy it so the file is easy to
look at. The image is 82 x 98 pixels for a terrain of 40 x 48 tiles over 80 x 96 units centred on
the arena: vertex (j, i) samples pixel (2j, 2i), which lies at x = 2j - 40, z = 2i - 48. Rows are
written bottom-up (row 0 of the texture is the last row of the PNG). The arena's plinth (x within
+-6.8, z within +-10.8) and a margin around it stay at 0, so the hills rise only beyond the plinth.

Deterministic: run it again and the same bytes come out.
"""
import math
import struct
import sys
import zlib

WIDTH, HEIGHT = 82, 98
FLAT_X, FLAT_Z = 7.0, 11.0  # half extents of the flat middle (the plinth is 6.8 x 10.8), world units
RISE = 7.0                  # distance over which the hills reach full height


def height(x, z):
    dx = max(0.0, abs(x) - FLAT_X)
    dz = max(0.0, abs(z) - FLAT_Z)
    d = math.hypot(dx, dz)
    if d <= 0.0:
        return 0.0
    ramp = min(1.0, d / RISE)
    ramp = ramp * ramp * (3.0 - 2.0 * ramp)  # smoothstep: no crease where the hills start
    bumps = 0.65 + 0.2 * math.sin(x * 0.31 + 1.3) * math.cos(z * 0.23) + 0.15 * math.sin(x * 0.11 - z * 0.17)
    return max(0.0, min(1.0, ramp * bumps))


def png(rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main(path):
    rows = []
    for py in range(HEIGHT - 1, -1, -1):  # the PNG's top row is the texture's last
        row = []
        for px in range(WIDTH):
            v = round(height(px - 40.0, py - 48.0) * 255)
            row += [v, v, v]
        rows.append(row)
    with open(path, "wb") as f:
        f.write(png(rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/textures/HillsHeightmap.png")
