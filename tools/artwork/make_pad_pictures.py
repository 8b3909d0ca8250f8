#!/usr/bin/env python3
"""Draws the pictures of the slide-text pads and the canvas frame, as PNG files beside their
resource sources: the position pad ('PICT' 201, a 3 x 3 grid of text marks placed as the text
would be), the nudge pad ('PICT' 202, four arrows and a centre dot) and the frame pattern
('ppat' 128, a tile of the band around the slide canvas).

The pads are drawn at 50 x 50 with a one-pixel outline, so that each of the nine cells is
16 x 16, as the controls cut their frame. Shapes are drawn with 8 x 8 supersampling so that
their edges are smooth. Run it again after changing a drawing:
    python3 tools/artwork/make_pad_pictures.py
"""

import pathlib

from artwork import rect, write_png

ROOT = pathlib.Path(__file__).resolve().parents[2]
PICTURES = ROOT / "resources" / "pictures"
PATTERNS = ROOT / "resources" / "patterns"
PAD = 50
CELL = 16
SAMPLES = 8

PAPER = (246, 246, 246)
OUTLINE = (88, 88, 88)
GRID = (190, 190, 190)
INK = (40, 40, 40)


# ---- Shapes: functions of a point that say whether it is inside ------------------------------


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    return inside


class Canvas:
    def __init__(self, size, background):
        self.size = size
        self.pixels = [[background] * size for _ in range(size)]

    def fill(self, shape, color, box=None):
        """Paints the shape's coverage of each pixel (within box, when given) in the colour."""
        x0, y0, x1, y1 = box or (0, 0, self.size, self.size)
        for y in range(max(0, y0), min(self.size, y1)):
            for x in range(max(0, x0), min(self.size, x1)):
                hits = sum(shape(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES)
                           for i in range(SAMPLES) for j in range(SAMPLES))
                if hits:
                    a = hits / (SAMPLES * SAMPLES)
                    old = self.pixels[y][x]
                    self.pixels[y][x] = tuple(round(o + (c - o) * a) for o, c in zip(old, color))

    def outline_and_grid(self, grid_cells):
        """The one-pixel outline, and grid lines around the given cells (0-8)."""
        for cell in grid_cells:
            left, top = 1 + (cell % 3) * CELL, 1 + (cell // 3) * CELL
            for x in range(left, left + CELL):
                for y in (top, top + CELL - 1):
                    self.pixels[y][x] = GRID
            for y in range(top, top + CELL):
                for x in (left, left + CELL - 1):
                    self.pixels[y][x] = GRID
        for i in range(self.size):
            for p in ((i, 0), (i, self.size - 1), (0, i), (self.size - 1, i)):
                self.pixels[p[1]][p[0]] = OUTLINE


def cell_origin(cell):
    return 1 + (cell % 3) * CELL, 1 + (cell // 3) * CELL


def position_pad():
    """Each cell holds three short text lines placed where that position puts the text."""
    canvas = Canvas(PAD, PAPER)
    canvas.outline_and_grid(range(9))
    widths = (10, 6, 8)
    for cell in range(9):
        left, top = cell_origin(cell)
        column, row = cell % 3, cell // 3
        block_top = top + (3, 6, 9)[row]
        for n, width in enumerate(widths):
            x0 = (left + 3, left + (CELL - width) // 2, left + CELL - 3 - width)[column]
            y0 = block_top + n * 2
            canvas.fill(rect(x0, y0, x0 + width, y0 + 1), INK, (left, top, left + CELL, top + CELL))
    return canvas


def nudge_pad():
    """Arrows in the middles of the edges, a dot in the centre; the corners stay empty."""
    canvas = Canvas(PAD, PAPER)
    canvas.outline_and_grid((1, 3, 4, 5, 7))
    cx = lambda cell: cell_origin(cell)[0] + CELL / 2
    cy = lambda cell: cell_origin(cell)[1] + CELL / 2
    arrows = {
        1: ((0, -1),),
        3: ((-1, 0),),
        5: ((1, 0),),
        7: ((0, 1),),
    }
    for cell, ((dx, dy),) in arrows.items():
        x, y = cx(cell), cy(cell)
        tip = (x + dx * 5, y + dy * 5)
        # The head: a triangle whose base lies across the arrow's direction.
        base = (x + dx * 0.5, y + dy * 0.5)
        a = (base[0] - dy * 4.5, base[1] + dx * 4.5)
        b = (base[0] + dy * 4.5, base[1] - dx * 4.5)
        box = cell_origin(cell) + (cell_origin(cell)[0] + CELL, cell_origin(cell)[1] + CELL)
        canvas.fill(triangle(tip, a, b), INK, box)
        # The shaft, from the head's base back towards the cell's inner edge.
        sx0, sx1 = sorted((base[0], x - dx * 5))
        sy0, sy1 = sorted((base[1], y - dy * 5))
        shaft = rect(sx0 - 1.1 * abs(dy), sy0 - 1.1 * abs(dx), sx1 + 1.1 * abs(dy), sy1 + 1.1 * abs(dx))
        canvas.fill(shaft, INK, box)
    canvas.fill(disc(cx(4), cy(4), 3.2), INK, cell_origin(4) + (cell_origin(4)[0] + CELL, cell_origin(4)[1] + CELL))
    return canvas


def frame_pattern():
    """An 8 x 8 tile of fine diagonal ribbing in mid greys."""
    tile = []
    for y in range(8):
        row = []
        for x in range(8):
            phase = (x + y) % 4
            level = (150, 162, 156, 144)[phase]
            row.append((level, level, level + 4))
        tile.append(row)
    return tile


def main():
    PICTURES.mkdir(parents=True, exist_ok=True)
    PATTERNS.mkdir(parents=True, exist_ok=True)
    write_png(PICTURES / "201-position-pad.png", PAD, PAD, position_pad().pixels)
    write_png(PICTURES / "202-nudge-pad.png", PAD, PAD, nudge_pad().pixels)
    write_png(PATTERNS / "128-frame-pattern.png", 8, 8, frame_pattern())


if __name__ == "__main__":
    main()
