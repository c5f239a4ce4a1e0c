#!/usr/bin/env python3
"""fontTools beside the font tests.

  strip IN OUT FAMILY      writes IN without Latin Extended-A (U+0100..U+017F) and the white
                           square (U+25A1) in its character maps, renamed to FAMILY (ASCII,
                           with \\uXXXX escapes)
  outline TTF PPEM CODE... writes outline.txt: per character a line "C code", then the glyph's
                           contours as lines "M x y", "L x y", "Q cx cy x y", "Z", in pixels
                           at PPEM pixels per em, y upward from the baseline; implied on-curve
                           points are the midpoints of two off-curve points
"""
import sys

from fontTools.ttLib import TTFont


def strip(src, dst, family):
    font = TTFont(src)
    drop = set(range(0x100, 0x180)) | {0x25A1}
    for table in font['cmap'].tables:
        table.cmap = {c: g for c, g in table.cmap.items() if c not in drop}
    # Windows names in full, Macintosh ones (Mac Roman) in ASCII letters.
    ascii = family.encode('ascii', 'ignore').decode()
    for rec in font['name'].names:
        name = family if rec.platformID == 3 else ascii
        if rec.nameID in (1, 4, 16):
            rec.string = name
        elif rec.nameID == 6:
            rec.string = ascii.replace(' ', '')
        elif rec.nameID == 3:
            rec.string = ascii + ' test'
    font.save(dst)


def contours(font, glyph_name):
    glyf = font['glyf']
    glyph = glyf[glyph_name]
    coords, ends, flags = glyph.getCoordinates(glyf)
    start = 0
    for end in ends:
        pts = [(coords[i][0], coords[i][1], flags[i] & 1) for i in range(start, end + 1)]
        start = end + 1
        yield pts


def segments(pts):
    """The contour as M/L/Q records, starting at its first on-curve point."""
    n = len(pts)
    first = next((i for i, p in enumerate(pts) if p[2]), None)
    if first is None:  # all off-curve: start at the midpoint of the first two
        a, b = pts[0], pts[1 % n]
        pts = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 1)] + pts[1:] + pts[:1]
        first = 0
        n = len(pts)
    pts = pts[first:] + pts[:first]
    out = [('M', pts[0][0], pts[0][1])]
    i = 1
    control = None
    while i <= n:
        p = pts[i % n]
        if p[2]:
            if control is None:
                out.append(('L', p[0], p[1]))
            else:
                out.append(('Q', control[0], control[1], p[0], p[1]))
            control = None
        else:
            if control is not None:
                mid = ((control[0] + p[0]) / 2, (control[1] + p[1]) / 2)
                out.append(('Q', control[0], control[1], mid[0], mid[1]))
            control = p
        i += 1
    out.append(('Z',))
    return out


def outline(path, ppem, codes):
    font = TTFont(path)
    scale = ppem / font['head'].unitsPerEm
    cmap = font.getBestCmap()
    with open('outline.txt', 'w') as out:
        for code in codes:
            out.write('C %d\n' % code)
            for pts in contours(font, cmap[code]):
                for rec in segments(pts):
                    out.write(' '.join([rec[0]] + ['%.6f' % (v * scale) for v in rec[1:]]) + '\n')


if __name__ == '__main__':
    if sys.argv[1] == 'strip':
        strip(sys.argv[2], sys.argv[3], sys.argv[4].encode().decode('unicode_escape'))
    elif sys.argv[1] == 'outline':
        outline(sys.argv[2], int(sys.argv[3]), [int(c) for c in sys.argv[4:]])
