#!/usr/bin/env python3
"""Draws the heads-up display's three ability icons (dash, heal, bolt) as 96x96 PNGs in Content/UI.

Plain Python (zlib only): each icon is a rounded tile with a symbol, antialiased by 4x4 supersampling.
Run from the repository root; the PNGs are checked in, so this only runs when an icon changes.
"""
import math
import struct
import zlib

SIZE = 96
INK = (0.035, 0.022, 0.02)


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def srgb(c):
    c = max(0.0, min(1.0, c))
    return round(255 * (12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055))


def rounded_box(x, y, half, radius):
    qx, qy = abs(x) - half + radius, abs(y) - half + radius
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius


def dash(x, y):
    # Three chevrons pointing right.
    d = 1e9
    for off in (-0.32, 0.0, 0.32):
        px, py = x - off, abs(y)
        d = min(d, abs(px + py * 0.9 - 0.1) - 0.07 if py < 0.42 else 1e9)
    return d


def heal(x, y):
    # A heart: the curve (x^2 + y^2 - 1)^3 = x^2 y^3, y up, scaled into the tile.
    x, y = x / 0.55, -y / 0.55 + 0.15
    f = (x * x + y * y - 1) ** 3 - x * x * y ** 3
    return f * 0.25 if f > 0 else max(f * 4, -0.2)


def bolt(x, y):
    # A five-pointed star.
    a = math.atan2(y, x) + math.pi / 2
    r = math.hypot(x, y)
    k = math.cos(math.pi / 5) / math.cos((a % (2 * math.pi / 5)) - math.pi / 5)
    return r - 0.58 * (0.55 + 0.45 * (k - 0.8) / 0.2 if k > 0.8 else 0.55) / 1.0


ICONS = {
    "T_Icon_Dash": (dash, (0.3, 0.8, 1.0)),
    "T_Icon_Heal": (heal, (1.0, 0.3, 0.4)),
    "T_Icon_Projectile": (bolt, (0.8, 0.4, 1.0)),
}

for name, (shape, tile) in ICONS.items():
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(4):
                for si in range(4):
                    x = ((i + (si + 0.5) / 4) / SIZE) * 2 - 1
                    y = ((j + (sj + 0.5) / 4) / SIZE) * 2 - 1
                    box = rounded_box(x, y, 0.96, 0.3)
                    if box > 0:
                        continue
                    s = shape(x, y)
                    if s < -0.05:
                        c = (1.0, 0.97, 0.9)
                    elif s < 0.02:
                        c = INK
                    elif box > -0.08:
                        c = INK
                    else:
                        shade = 0.85 + 0.15 * (-y)
                        c = tuple(min(1.0, t * shade) for t in tile)
                    for k in range(3):
                        acc[k] += c[k]
                    acc[3] += 1
            n = acc[3]
            row += [srgb(acc[0] / n), srgb(acc[1] / n), srgb(acc[2] / n)] if n else [0, 0, 0]
            row.append(round(255 * n / 16))
        rows.append(row)
    png(f"Content/UI/{name}.png", rows)
    print("wrote", name)
