#!/usr/bin/env python3
"""Draws the hanging lantern of the plum page (RGBA PNG) and its normal map: the glass bulges like a barrel, the
cap and the base are flat rings. The normal map holds each pixel's surface direction as colour
(x, y, z mapped from [-1, 1] to [0, 255]) under the same coverage as the picture.

    tools/make_lantern_art.py [--out DIR]

By default it writes assets/sprites of this repository; the output is the same on every run.
"""
import argparse
import math
from pathlib import Path

from make_decor_art import ROOT, box, ellipse, png, render

# Muted plum tones, near the page's background, so the lantern never reads as a pickup or a hazard.
FRAME, GLASS, FLAME = (0.3, 0.17, 0.34), (0.4, 0.26, 0.45), (0.6, 0.44, 0.58)
GLASS_X0, GLASS_X1 = 0.1, 0.5


def lantern(colors):
    """A ring at the top, a cap, a glass barrel with a flame and a base; x from 0 to 0.6."""
    frame, glass, flame = colors
    ring_outer, ring_inner = ellipse(0.3, 0.94, 0.07, 0.055), ellipse(0.3, 0.94, 0.035, 0.025)
    return 0.6, [
        (frame, lambda x, y: ring_outer(x, y) and not ring_inner(x, y)),
        (frame, box(0.12, 0.8, 0.48, 0.88)),
        (glass, ellipse(0.3, 0.47, (GLASS_X1 - GLASS_X0) / 2, 0.36)),
        (flame, ellipse(0.3, 0.45, 0.07, 0.13)),
        (frame, box(0.1, 0.02, 0.5, 0.12)),
    ]


def normal_colour(x, y):
    """Within the glass a barrel curving in x and gently in y; elsewhere facing the viewer."""
    u = (x - (GLASS_X0 + GLASS_X1) / 2) / ((GLASS_X1 - GLASS_X0) / 2)
    v = (y - 0.47) / 0.36
    if u * u + v * v > 1:
        return (0.5, 0.5, 1.0)
    nx, ny = 0.8 * u, 0.35 * v
    nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
    return tuple(c * 0.5 + 0.5 for c in (nx, ny, nz))


def render_normals(height):
    width, _, coverage = render(lantern, (FRAME, GLASS, FLAME), height)
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            x, y = (px + 0.5) / height, 1 - (py + 0.5) / height
            alpha = coverage[py][px * 4 + 3]
            row += bytes(int(round(c * 255)) for c in normal_colour(x, y)) + bytes([alpha])
        rows.append(bytes(row))
    return width, height, rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=ROOT / "assets" / "sprites")
    args = parser.parse_args()
    height = 96
    (args.out / "decor_lantern_plum.png").write_bytes(png(*render(lantern, (FRAME, GLASS, FLAME), height)))
    (args.out / "decor_lantern_plum_normal.png").write_bytes(png(*render_normals(height)))
    print("wrote", args.out / "decor_lantern_plum.png", "and its normal map")


if __name__ == "__main__":
    main()
