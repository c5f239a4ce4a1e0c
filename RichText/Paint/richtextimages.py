#!/usr/bin/env python3
"""Draws the six symbols of the rich-text formatting codes and packs them into one
image-list block (the entry format of Widgets/Images/ctrlimages.py).

  richtextimages.py OUT.cpp

Only the alpha shapes matter: the painter draws them coloured.
"""
import struct
import sys
import zlib

# Rows of '#' (opaque) and '.' (clear), in list order: name and picture.
SYMBOLS = [
    ('Label', [
        '#....',
        '##...',
        '###..',
        '####.',
        '###..',
        '##...',
        '#....',
    ]),
    ('HdrFtr', [
        '######',
        '#.#.#.',
        '......',
        '......',
        '......',
        '......',
        '.#.#.#',
        '######',
    ]),
    ('EndParaChar', [
        '....#',
        '....#',
        '....#',
        '....#',
        '.##.#',
        '#####',
        '.##..',
        '.....',
    ]),
    ('TabChar', [
        '...#..',
        '....#.',
        '######',
        '....#.',
        '...#..',
    ]),
    ('SpaceChar', [
        '..',
        '##',
        '##',
        '..',
        '..',
        '..',
    ]),
    ('HardSpaceChar', [
        '....',
        '####',
        '#..#',
        '#..#',
        '####',
        '....',
        '....',
        '....',
    ]),
]


def entry(rows):
    w, h = len(rows[0]), len(rows)
    out = struct.pack('<BHHHHHH', 0, w, h, 0, 0, 0, 0)
    for row in rows:
        assert len(row) == w
        for c in row:
            out += bytes((0, 0, 0, 255)) if c == '#' else bytes(4)
    return out


def main():
    data = zlib.compress(b''.join(entry(rows) for _, rows in SYMBOLS), 9)
    body = ',\n\t'.join(', '.join('0x%02x' % b for b in data[i:i + 16]) for i in range(0, len(data), 16))
    names = ', '.join('"%s"' % n for n, _ in SYMBOLS)
    with open(sys.argv[1], 'w') as f:
        f.write('// Made by richtextimages.py at build time.\n#include <RichText/RichText.h>\n\n'
                'namespace Qel {\n\n'
                'extern const byte RichTextImgData[%d] = {\n\t%s,\n};\n'
                'extern const int RichTextImgDataLength = %d;\n'
                'extern const char *const RichTextImgNames[%d] = {%s};\n\n'
                '} // namespace Qel\n' % (len(data), body, len(data), len(SYMBOLS), names))


main()
