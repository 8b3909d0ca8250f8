#!/usr/bin/env python3
"""Draws the thumbnail strip's pictures: the 16 x 16 cell icons ('cicn' 300-302, 310-315) and
the insertion marker ('PICT' 200), as PNG files beside their resource sources.

Shapes are drawn with 4 x 4 supersampling so that their edges are smooth. Run it again after
changing a drawing:  python3 tools/artwork/make_strip_icons.py
"""

import math
import pathlib

from artwork import rect, write_png

ROOT = pathlib.Path(__file__).resolve().parents[2]
ICONS = ROOT / "resources" / "icons"
PICTURES = ROOT / "resources" / "pictures"
SIZE = 16
SAMPLES = 4


# ---- Shapes: functions of a point that say whether it is inside ------------------------------


def round_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def line(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def arc(cx, cy, r, width, start, end):
    """Angles in degrees, 0 = right, counter-clockwise on screen (y grows downwards)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > width / 2:
            return False
        a = math.degrees(math.atan2(cy - y, x - cx))
        return start <= a <= end
    return inside


def ring(outer, inner):
    return lambda x, y: outer(x, y) and not inner(x, y)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


# ---- Painting -------------------------------------------------------------------------------

def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


class Canvas:
    def __init__(self, width=SIZE, height=SIZE, background=None):
        self.width, self.height = width, height
        fill = (0.0, 0.0, 0.0, 0.0) if background is None else (*[c / 255 for c in hex_rgb(background)], 1.0)
        self.pixels = [[fill for _ in range(width)] for _ in range(height)]

    def paint(self, shape, color, opacity=1.0):
        rgb = [c / 255 for c in hex_rgb(color)]
        n = SAMPLES * SAMPLES
        for py in range(self.height):
            for px in range(self.width):
                hits = sum(shape(px + (i + 0.5) / SAMPLES, py + (j + 0.5) / SAMPLES)
                           for i in range(SAMPLES) for j in range(SAMPLES))
                if hits == 0:
                    continue
                a = opacity * hits / n
                r0, g0, b0, a0 = self.pixels[py][px]
                out_a = a + a0 * (1 - a)
                mix = [(rgb[k] * a + c0 * a0 * (1 - a)) / out_a for k, c0 in enumerate((r0, g0, b0))]
                self.pixels[py][px] = (*mix, out_a)

    def save(self, path):
        rows = [[tuple(round(c * 255) for c in p) for p in row] for row in self.pixels]
        write_png(path, self.width, self.height, rows)


# ---- The icons ------------------------------------------------------------------------------

OUTLINE = "#2b2f36"


def movie():
    c = Canvas()
    c.paint(round_rect(0.5, 2.5, 15.5, 13.5, 1.5), "#30343b")
    c.paint(rect(3, 5.5, 13, 10.5), "#5aa9e6")
    c.paint(polygon([(6.5, 6.3), (6.5, 9.7), (10, 8)]), "#ffffff")
    for x in (1.5, 4.5, 7.5, 10.5, 13.5):
        c.paint(round_rect(x, 3.3, x + 1.5, 4.7, 0.3), "#e8e8e8")
        c.paint(round_rect(x, 11.3, x + 1.5, 12.7, 0.3), "#e8e8e8")
    return c


def picture():
    c = Canvas()
    c.paint(round_rect(0.5, 1.5, 15.5, 14.5, 1.5), OUTLINE)
    c.paint(rect(1.8, 2.8, 14.2, 13.2), "#8fd0ff")
    c.paint(circle(11, 5.6, 1.7), "#ffd23f")
    c.paint(polygon([(1.8, 13.2), (1.8, 11), (6, 6.5), (10, 11), (12, 9), (14.2, 11.5), (14.2, 13.2)]),
            "#3fa34d")
    c.paint(polygon([(6, 6.5), (7.4, 8), (6, 7.6), (4.7, 8)]), "#ffffff", 0.85)
    return c


def text_slide():
    c = Canvas()
    page = polygon([(2.5, 0.8), (10.5, 0.8), (13.5, 3.8), (13.5, 15.2), (2.5, 15.2)])
    c.paint(page, OUTLINE)
    c.paint(polygon([(3.6, 1.9), (10, 1.9), (12.4, 4.3), (12.4, 14.1), (3.6, 14.1)]), "#ffffff")
    c.paint(polygon([(10, 1.9), (10, 4.3), (12.4, 4.3)]), "#c9ced6")
    for y, right in ((6, 11.2), (8.3, 11.2), (10.6, 11.2), (12.9, 8.5)):
        c.paint(rect(5, y - 0.55, right, y + 0.55), "#4a5563")
    c.paint(rect(5, 3.45, 8.8, 4.55), "#4a5563")
    return c


def transition():
    c = Canvas()
    c.paint(round_rect(0.5, 0.5, 10.5, 10.5, 1.5), "#2f6fd6")
    c.paint(round_rect(5.5, 5.5, 15.5, 15.5, 1.5), "#f08a24", 0.9)
    c.paint(ring(round_rect(5.5, 5.5, 15.5, 15.5, 1.5), round_rect(6.5, 6.5, 14.5, 14.5, 0.8)), "#b85a08")
    c.paint(polygon([(2.5, 5.5), (7, 5.5), (7, 3.5), (10.5, 6.8), (7, 10.1), (7, 8.1), (2.5, 8.1)]), "#ffffff")
    return c


def text_layer():
    c = Canvas()
    c.paint(round_rect(0.5, 0.5, 15.5, 15.5, 3), "#7b4fd0")
    c.paint(rect(3.5, 3, 12.5, 5.3), "#ffffff")
    c.paint(rect(6.8, 3, 9.2, 13.2), "#ffffff")
    c.paint(rect(5.3, 11.8, 10.7, 13.2), "#ffffff")
    return c


def sound():
    c = Canvas()
    c.paint(round_rect(0.5, 0.5, 15.5, 15.5, 3), "#c4cad3")
    c.paint(round_rect(1.3, 1.3, 14.7, 14.7, 2.3), "#f4f6f8")
    c.paint(polygon([(2.2, 6), (4.6, 6), (7.6, 3.2), (7.6, 12.8), (4.6, 10), (2.2, 10)]), "#3a4250")
    c.paint(arc(7.6, 8, 2.8, 1.4, -55, 55), "#2f80ed")
    c.paint(arc(7.6, 8, 5.3, 1.4, -50, 50), "#2f80ed")
    return c


def note():
    """An eighth note a little left of the middle."""
    return union(ellipse(6.2, 11.0, 2.3, 1.7, -0.45), rect(7.7, 3.2, 8.9, 11),
                 polygon([(7.7, 3.2), (12.4, 4.9), (12.4, 7.3), (8.9, 6)]))


def chromatone_on():
    c = Canvas()
    c.paint(circle(8, 8, 7.5), "#23a55a")
    c.paint(ring(circle(8, 8, 7.5), circle(8, 8, 6.6)), "#167a41")
    c.paint(note(), "#ffffff")
    return c


def chromatone_off():
    c = Canvas()
    c.paint(circle(8, 8, 7.5), "#8a9099")
    c.paint(note(), "#ffffff")
    c.paint(ring(circle(8, 8, 7.5), circle(8, 8, 6.1)), "#d83a34")
    c.paint(line(3.2, 3.2, 12.8, 12.8, 1.6), "#d83a34")
    return c


def scored():
    c = Canvas()
    points = []
    for i in range(10):
        r = 7.6 if i % 2 == 0 else 3.3
        a = math.radians(-90 + 36 * i)
        points.append((8 + r * math.cos(a), 8.4 + r * math.sin(a)))
    c.paint(polygon(points), "#b07d00")
    inner = [(8 + (x - 8) * 0.8, 8.4 + (y - 8.4) * 0.8) for x, y in points]
    c.paint(polygon(inner), "#ffc83d")
    return c


def insertion_marker():
    """A bar with arrow heads at both ends, drawn in the port's colour (dark = drawn)."""
    width, height = 9, 99
    c = Canvas(width, height, background="#ffffff")
    c.paint(rect(3, 0, 6, height), "#000000")
    c.paint(polygon([(0, 0), (9, 0), (4.5, 5.5)]), "#000000")
    c.paint(polygon([(0, height), (9, height), (4.5, height - 5.5)]), "#000000")
    return c


ICON_FILES = {
    "300-movie.png": movie,
    "301-picture.png": picture,
    "302-text-slide.png": text_slide,
    "310-transition.png": transition,
    "311-text-layer.png": text_layer,
    "312-sound.png": sound,
    "313-chromatone-on.png": chromatone_on,
    "314-chromatone-off.png": chromatone_off,
    "315-scored.png": scored,
}


def main():
    for name, draw in ICON_FILES.items():
        draw().save(ICONS / name)
    insertion_marker().save(PICTURES / "200-insertion-marker.png")


if __name__ == "__main__":
    main()
