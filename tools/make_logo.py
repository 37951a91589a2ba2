#!/usr/bin/python3
"""Draws the banner logo panels/logo_zu.bmp: the letters "LT" beside a laser line
with its intensity peak, on the banner's blue. A 24-bit BMP, standard library only.

Usage: /usr/bin/python3 tools/make_logo.py [output.bmp]
"""
import math
import os
import struct
import sys

WIDTH, HEIGHT = 168, 26
SUPERSAMPLE = 4

BANNER = (0x00, 0x80, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF)
LASER = (0xFF, 0x2A, 0x1A)
GLOW = (0xFF, 0x9C, 0x90)

SLANT = 0.22  # letters lean forward a little


def in_letters(x, y):
    """The slanted block letters L and T."""
    x -= (HEIGHT - y) * SLANT
    l_stem = 3 <= x < 8.5 and 3 <= y < 23
    l_foot = 3 <= x < 19 and 17.5 <= y < 23
    t_bar = 21 <= x < 40 and 3 <= y < 8.5
    t_stem = 27.75 <= x < 33.25 and 3 <= y < 23
    return l_stem or l_foot or t_bar or t_stem


def profile(x):
    """The intensity peak over the line: baseline 21.5, peak at x = 114."""
    return 21.5 - 17.0 * math.exp(-((x - 114.0) / 8.5) ** 2) - 2.5 * math.exp(
        -((x - 84.0) / 14.0) ** 2)


def slope(x):
    return (profile(x + 0.01) - profile(x - 0.01)) / 0.02


def colour_at(x, y):
    """Colour of one sub-sample, painted back to front."""
    c = BANNER
    if 48 <= x <= 164:
        f = profile(x)
        if y > f and y < 21.5:
            c = blend(BANNER, GLOW, 0.45)  # the light under the peak
        if 21.0 <= y < 22.5:
            c = blend(c, WHITE, 0.85)
        distance = abs(y - f) / math.sqrt(1.0 + slope(x) ** 2)
        if distance < 1.1:
            c = LASER
    if 96 <= x <= 132 and abs(x - 114.0) < 0.6 and y < 23:
        c = blend(c, WHITE, 0.6)  # the evaluated position, a thin cursor through the peak
    if in_letters(x, y):
        c = WHITE
    return c


def blend(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def render():
    rows = []
    n = SUPERSAMPLE
    for py in range(HEIGHT):
        row = []
        for px in range(WIDTH):
            acc = [0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour_at(px + (sx + 0.5) / n, py + (sy + 0.5) / n)
                    for i in range(3):
                        acc[i] += c[i]
            row.append(tuple(v // (n * n) for v in acc))
        rows.append(row)
    return rows


def write_bmp(path, rows):
    row_bytes = (WIDTH * 3 + 3) & ~3
    image_size = row_bytes * HEIGHT
    header = struct.pack("<2sIHHI", b"BM", 54 + image_size, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, image_size, 2835, 2835, 0, 0)
    data = bytearray()
    for row in reversed(rows):  # BMP rows run bottom-up, pixels in B, G, R order
        for r, g, b in row:
            data += bytes((b, g, r))
        data += bytes(row_bytes - WIDTH * 3)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    default = os.path.join(os.path.dirname(__file__), "..", "panels", "logo_zu.bmp")
    write_bmp(sys.argv[1] if len(sys.argv) > 1 else default, render())


if __name__ == "__main__":
    main()
