#!/usr/bin/python3
"""Prints the image maps of an exported web site as lxml's HTML parser reads them.

One line per area of every picture that uses a map: the picture's path from the site's
folder, a tab, the area's shape, a tab, and its coordinates as written.
"""
import os
import sys
import urllib.parse

import lxml.html


def main(site):
    site = os.path.realpath(site)
    for folder, _, files in sorted(os.walk(site)):
        for name in sorted(files):
            if not name.endswith(('.htm', '.html')):
                continue
            document = lxml.html.parse(os.path.join(folder, name)).getroot()
            maps = {m.get('name'): m for m in document.iter('map')}
            for image in document.iter('img'):
                usemap = image.get('usemap') or ''
                if not usemap.startswith('#') or usemap[1:] not in maps:
                    continue
                picture = os.path.join(folder, urllib.parse.unquote(image.get('src')))
                picture = os.path.relpath(os.path.realpath(picture), site)
                for area in maps[usemap[1:]].iter('area'):
                    print(f"{picture}\t{area.get('shape')}\t{area.get('coords')}")
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
