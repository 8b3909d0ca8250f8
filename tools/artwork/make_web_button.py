#!/usr/bin/env python3
"""Draws the option palette's web-page button ('PICT' 203): a globe with its meridians and
parallels on a clear ground, 34 x 28 pixels, as a PNG file beside its resource source.

Shapes are drawn with 8 x 8 supersampling so that their edges are smooth. Run it again after
changing the drawing:
    python3 tools/artwork/make_web_button.py
"""

import math
import pathlib

from artwork import write_png

ROOT = pathlib.Path(__file__).resolve().parents[2]
PICTURES = ROOT / "resources" / "pictures"
WIDTH, HEIGHT = 34, 28
SAMPLES = 8

SEA = (58, 118, 196)
SHADE = (36, 82, 150)
LINE = (232, 240, 252)
RIM = (28, 60, 112)

CX, CY, R = WIDTH / 2, HEIGHT / 2, 11.5


def inside_globe(x, y):
    return (x - CX) ** 2 + (y - CY) ** 2 <= R * R


def on_rim(x, y):
    d = math.hypot(x - CX, y - CY)
    return R - 1.1 <= d <= R


def on_grid(x, y):
    """Three meridians (ellipses through the poles) and two parallels, each about 1 px wide."""
    if not inside_globe(x, y):
        return False
    dy = (y - CY) / R
    for k in (0.0, 0.55):
        half = R * k * math.sqrt(max(0.0, 1 - dy * dy))
        for edge in ({CX} if k == 0 else {CX - half, CX + half}):
            if abs(x - edge) <= 0.55:
                return True
    return any(abs(y - (CY + off)) <= 0.5 for off in (-R * 0.45, 0.0, R * 0.45))


def pixel(x, y):
    cover = sea = grid = rim = 0
    for i in range(SAMPLES):
        for j in range(SAMPLES):
            px, py = x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES
            if not inside_globe(px, py):
                continue
            cover += 1
            if on_rim(px, py):
                rim += 1
            elif on_grid(px, py):
                grid += 1
            else:
                sea += 1
    if cover == 0:
        return (0, 0, 0, 0)
    # Light from the upper left: the sea darkens towards the lower right.
    t = min(1.0, max(0.0, ((x - CX) + (y - CY)) / (2 * R) + 0.5))
    water = tuple(round(a + (b - a) * t) for a, b in zip(SEA, SHADE))
    mix = [0.0, 0.0, 0.0]
    for color, n in ((water, sea), (LINE, grid), (RIM, rim)):
        for c in range(3):
            mix[c] += color[c] * n
    alpha = cover / (SAMPLES * SAMPLES)
    return tuple(round(m / cover) for m in mix) + (round(255 * alpha),)


def main():
    PICTURES.mkdir(parents=True, exist_ok=True)
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    write_png(PICTURES / "203-web-button.png", WIDTH, HEIGHT, rows)


if __name__ == "__main__":
    main()
