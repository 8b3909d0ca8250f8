#!/usr/bin/python3
"""Checks an exported web site with real readers and prints what its pages show.

Every page must parse with html5lib without a parse error; every href and src (links,
pictures, movies, image-map areas) must name a file inside the site that exists; every
usemap must name a map of its page, and every area's coordinates must lie within the picture
that uses the map (its size read from the JPEG's frame header). Prints one line per page:
its path, a tab, and the text of its heading. Exits 1 with the problems on stderr.
"""
import os
import struct
import sys
import urllib.parse

import html5lib


def jpeg_size(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:2] != b'\xff\xd8':
        raise ValueError('no JPEG')
    at = 2
    while at + 4 <= len(data):
        if data[at] != 0xFF:
            raise ValueError('bad marker')
        marker = data[at + 1]
        length = struct.unpack('>H', data[at + 2:at + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack('>HH', data[at + 5:at + 9])
            return width, height
        at += 2 + length
    raise ValueError('no frame header')


def text_of(element):
    return ''.join(element.itertext())


def main(site):
    site = os.path.realpath(site)
    problems = []
    lines = []
    ns = '{http://www.w3.org/1999/xhtml}'
    for folder, _, files in os.walk(site):
        for name in sorted(files):
            if not name.endswith(('.htm', '.html')):
                continue
            page = os.path.join(folder, name)
            relative = os.path.relpath(page, site)
            parser = html5lib.HTMLParser()
            with open(page, 'rb') as f:
                raw = f.read()
            if b'\r' in raw:
                problems.append(f'{relative}: carriage return in the file')
            document = parser.parse(raw, transport_encoding='utf-8')
            for position, error, data in parser.errors:
                problems.append(f'{relative}: parse error {error} at {position} {data}')
            maps = {m.get('name'): m for m in document.iter(ns + 'map')}
            for element in document.iter():
                for attribute in ('href', 'src'):
                    target = element.get(attribute)
                    if target is None:
                        continue
                    if urllib.parse.urlsplit(target).scheme:
                        problems.append(f'{relative}: {attribute} {target} is not relative')
                        continue
                    path = os.path.realpath(os.path.join(folder, urllib.parse.unquote(target)))
                    if not path.startswith(site + os.sep):
                        problems.append(f'{relative}: {target} leaves the site')
                    elif not os.path.isfile(path):
                        problems.append(f'{relative}: {target} names no file')
            for image in document.iter(ns + 'img'):
                usemap = image.get('usemap')
                if usemap is None:
                    continue
                name = usemap[1:] if usemap.startswith('#') else None
                if name not in maps:
                    problems.append(f'{relative}: usemap {usemap} names no map')
                    continue
                width, height = jpeg_size(os.path.join(folder, urllib.parse.unquote(image.get('src'))))
                for area in maps[name].iter(ns + 'area'):
                    numbers = [int(n) for n in area.get('coords').split(',')]
                    if area.get('shape') == 'circle':
                        x, y, r = numbers
                        inside = 0 <= x - r and x + r <= width and 0 <= y - r and y + r <= height
                    else:
                        left, top, right, bottom = numbers
                        inside = 0 <= left < right <= width and 0 <= top < bottom <= height
                    if not inside:
                        problems.append(f'{relative}: area {numbers} outside the {width} x {height} picture')
            fonts = list(document.iter(ns + 'font'))
            heading = text_of(fonts[0]) if fonts else ''
            lines.append(f'{relative}\t{heading}')
    for line in sorted(lines):
        print(line)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
