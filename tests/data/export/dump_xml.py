#!/usr/bin/python3
"""Reads an exported XML file with lxml (which refuses anything that is not well-formed) and
prints its comments and elements, one per line: the depth in spaces, then the tag, '=' and the
element's own text; comments as '#' and their text."""
import sys

from lxml import etree


def dump(element, depth):
    if isinstance(element, etree._Comment):
        print(' ' * depth + '#' + element.text)
        return
    text = (element.text or '').strip() if len(element) else (element.text or '')
    print(' ' * depth + element.tag + '=' + text)
    for child in element:
        dump(child, depth + 1)


def main(path):
    with open(path, 'rb') as f:
        raw = f.read()
    if b'\r' in raw:
        print('carriage return in the file', file=sys.stderr)
        return 1
    root = etree.fromstring(raw, etree.XMLParser(remove_blank_text=True))
    dump(root, 0)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
