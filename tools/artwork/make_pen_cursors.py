#!/usr/bin/env python3
"""Draws the drawing overlay's five pen cursors ('crsr' 2000-2004), each pen in the colour it
draws with, as PNG files beside their resource source. The pen's tip is the hot spot.

Run it again after changing a drawing:  python3 tools/artwork/make_pen_cursors.py
"""

import pathlib

from artwork import write_png

ROOT = pathlib.Path(__file__).resolve().parents[2]
CURSORS = ROOT / "resources" / "cursors"

# The pen, 16 x 16: '#' the pen itself, '.' its outline, ' ' clear.
PEN = [
    "         ..##.. ",
    "        ..####..",
    "       ..######.",
    "      ..######..",
    "     ..######.. ",
    "    ..######..  ",
    "   ..######..   ",
    "  ..######..    ",
    " ..######..     ",
    " .######..      ",
    "..#.###..       ",
    ".#...#..        ",
    ".#..#..         ",
    "####..          ",
    ".....           ",
    "                ",
]
HOT_SPOT = "0,13"  # h,v: the tip

# The overlay's pen colours in their order; a dark pen gets a light outline.
PENS = [
    (2000, "red", (255, 0, 0)),
    (2001, "green", (0, 255, 0)),
    (2002, "blue", (0, 0, 255)),
    (2003, "yellow", (255, 255, 77)),
    (2004, "black", (0, 0, 0)),
]


def pen_rows(colour):
    dark = sum(colour) < 128
    outline = (255, 255, 255) if dark else (0, 0, 0)
    paint = {"#": (*colour, 255), ".": (*outline, 255), " ": (0, 0, 0, 0)}
    return [[paint[c] for c in row] for row in PEN]


def main():
    for resource_id, name, colour in PENS:
        write_png(CURSORS / f"{resource_id}-{name}-pen.png", 16, 16, pen_rows(colour), {"HotSpot": HOT_SPOT})


if __name__ == "__main__":
    main()
