#!/usr/bin/env python3
"""Draws the bendable scenery pictures (RGBA PNG) that deformable sprites lay over their grids: a swaying plant,
a hanging banner and a tree, each in the palette of the map page it dresses.

    tools/make_decor_art.py [--out DIR]

By default it writes assets/sprites of this repository. Shapes are flat fills, smoothed by 4x4 supersampling;
the output is the same on every run. The picture's bottom row is its root: bones bend it from there (for the
banner, from the top row, where it hangs).
"""
import argparse
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SUPERSAMPLE = 4


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1

    return inside


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def tapered(x_bottom, x_top, y0, y1, w_bottom, w_top):
    """A stem from (x_bottom, y0) to (x_top, y1), narrowing from w_bottom to w_top."""

    def inside(x, y):
        if not y0 <= y <= y1:
            return False
        t = (y - y0) / (y1 - y0)
        centre = x_bottom + (x_top - x_bottom) * t * t
        return abs(x - centre) <= (w_bottom + (w_top - w_bottom) * t) / 2

    return inside


def plant(colors):
    """A stem with four leaves and a bud; coordinates in units of the picture's height, y up, x from 0 to 0.5."""
    stem, leaf, bud = colors
    layers = [(stem, tapered(0.25, 0.27, 0.0, 0.9, 0.05, 0.025))]
    for y, side in ((0.25, -1), (0.42, 1), (0.58, -1), (0.72, 1)):
        angle = side * 0.7
        layers.append((leaf, ellipse(0.25 + side * 0.1, y, 0.12, 0.045, angle)))
    layers.append((bud, ellipse(0.27, 0.9, 0.06, 0.075)))
    return 0.5, layers


def banner(colors):
    """A cloth hanging from a bar at the top, cut into a swallowtail at the bottom, with a stripe and a disc."""
    bar, cloth, mark = colors
    notch = lambda x, y: y < 0.16 - abs(x - 0.25) * 0.64
    cloth_shape = lambda x, y: 0.05 <= x <= 0.45 and 0.0 <= y <= 0.93 and not notch(x, y)
    return 0.5, [
        (cloth, cloth_shape),
        (mark, lambda x, y: cloth_shape(x, y) and 0.62 <= y <= 0.68),
        (mark, ellipse(0.25, 0.45, 0.09, 0.09)),
        (bar, box(0.0, 0.93, 0.5, 1.0)),
    ]


def tree(colors):
    """A trunk under a crown of three round clumps; x from 0 to 1."""
    trunk, crown, light = colors
    return 1.0, [
        (trunk, tapered(0.5, 0.5, 0.0, 0.62, 0.12, 0.07)),
        (crown, ellipse(0.3, 0.6, 0.2, 0.17)),
        (crown, ellipse(0.7, 0.62, 0.2, 0.16)),
        (crown, ellipse(0.5, 0.78, 0.26, 0.2)),
        (light, ellipse(0.44, 0.84, 0.1, 0.07)),
    ]


def render(picture, colors, height):
    aspect, layers = picture(colors)
    width = int(round(height * aspect))
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    x = (px + (sx + 0.5) / SUPERSAMPLE) / height
                    y = 1 - (py + (sy + 0.5) / SUPERSAMPLE) / height
                    for color, inside in reversed(layers):
                        if inside(x, y):
                            for i in range(3):
                                acc[i] += color[i]
                            acc[3] += 1
                            break
            n = SUPERSAMPLE * SUPERSAMPLE
            covered = acc[3]
            rgb = [acc[i] / covered if covered else 0.0 for i in range(3)]
            row += bytes(int(round(v * 255)) for v in rgb) + bytes([int(round(covered / n * 255))])
        rows.append(bytes(row))
    return width, height, rows


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


# name, picture, colours (muted, near each page's background, so scenery never reads as a hazard), height.
PICTURES = [
    ("decor_plant_mauve", plant, ((0.33, 0.22, 0.3), (0.55, 0.45, 0.52), (0.64, 0.52, 0.6)), 128),
    ("decor_banner_plum", banner, ((0.13, 0.07, 0.16), (0.33, 0.19, 0.38), (0.45, 0.3, 0.5)), 128),
    # Light greys: the depth tint of the plum page's far layers colours the tree.
    ("decor_tree_plum", tree, ((0.75, 0.75, 0.75), (0.9, 0.9, 0.9), (1.0, 1.0, 1.0)), 128),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=ROOT / "assets" / "sprites")
    args = parser.parse_args()
    for name, picture, colors, height in PICTURES:
        path = args.out / (name + ".png")
        path.write_bytes(png(*render(picture, colors, height)))
        print("wrote", path)


if __name__ == "__main__":
    main()
