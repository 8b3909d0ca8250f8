"""What the artwork scripts share: PNG output and the simplest shape."""

import struct
import zlib


def write_png(path, width, height, rows, texts=None):
    """rows: rows of (r, g, b) or (r, g, b, a) tuples, 0..255; without alpha a pixel is opaque.
    texts: text entries (key: value) written into the file."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel if len(pixel) == 4 else (*pixel, 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    for key, value in (texts or {}).items():
        png += chunk(b"tEXt", key.encode("latin-1") + b"\0" + value.encode("latin-1"))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def rect(x0, y0, x1, y1):
    """A shape: a function of a point that says whether it is inside."""
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1
