#!/usr/bin/env python3
"""Draws the window core's drag-and-drop cursors and its standard drag image, and packs them
into two image-list blocks of four images each (the entry format of
Widgets/Images/ctrlimages.py: a 13-byte header, then premultiplied r, g, b, a pixels).

  ctrlcoreimages.py OUT.cpp
"""
import struct
import sys
import zlib

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREY = (128, 128, 128, 255)
RED = (200, 0, 0, 255)
CLEAR = (0, 0, 0, 0)

# The arrow of the system cursor: '#' outline, 'o' fill.
ARROW = [
    '#',
    '##',
    '#o#',
    '#oo#',
    '#ooo#',
    '#oooo#',
    '#ooooo#',
    '#oooooo#',
    '#ooooooo#',
    '#oooooooo#',
    '#ooooo#####',
    '#oo#oo#',
    '#o# #oo#',
    '##  #oo#',
    '#    #oo#',
    '     #oo#',
    '      ##',
]


class Pic:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[CLEAR] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rows(self, x0, y0, rows, colours):
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch in colours:
                    self.put(x0 + x, y0 + y, colours[ch])

    def box(self, x0, y0, x1, y1, outline, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge or fill:
                    self.put(x, y, outline if edge else fill)

    def entry(self, hot=(0, 0)):
        out = struct.pack('<BHHHHHH', 0, self.w, self.h, hot[0], hot[1], 0, 0)
        for row in self.px:
            for r, g, b, a in row:
                out += bytes((r * a // 255, g * a // 255, b * a // 255, a))
        return out


def arrow(w=32, h=32):
    p = Pic(w, h)
    p.rows(0, 0, ARROW, {'#': BLACK, 'o': WHITE})
    return p


def data_box(p, x, y, dotted):
    """The little sheet under the arrow that stands for the dragged data."""
    if dotted:
        for i in range(11):
            for (a, b) in ((x + i, y), (x + i, y + 8), (x, y + min(i, 8)), (x + 10, y + min(i, 8))):
                p.put(a, b, BLACK if (a + b) % 2 == 0 else WHITE)
    else:
        p.box(x, y, x + 10, y + 8, BLACK, WHITE)


def plus(p, x, y):
    p.box(x, y, x + 8, y + 8, BLACK, WHITE)
    for i in range(2, 7):
        p.put(x + i, y + 4, BLACK)
        p.put(x + 4, y + i, BLACK)


def no_sign(p, x, y):
    r = 6
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            d = dx * dx + dy * dy
            if (r - 1.5) ** 2 <= d <= r * r + 1:
                p.put(x + dx, y + dy, RED)
            elif d < (r - 1.5) ** 2:
                p.put(x + dx, y + dy, WHITE)
    for i in range(-4, 5):
        p.put(x + i, y - i, RED)
        p.put(x + i + 1, y - i, RED)


def move(dotted):
    p = arrow()
    data_box(p, 10, 18, dotted)
    return p


def copy(dotted):
    p = move(dotted)
    plus(p, 20, 22)
    return p


def none(classic):
    p = arrow()
    no_sign(p, 20, 22) if not classic else p.box(14, 18, 26, 28, BLACK, WHITE)
    if classic:
        for i in range(2, 9):
            p.put(16 + i, 18 + i, RED)
            p.put(24 - i, 18 + i, RED)
    return p


def drag_data():
    """The standard drag image: a stack of two sheets with the arrow's place left free."""
    p = Pic(32, 32)
    p.box(12, 14, 27, 27, GREY, WHITE)
    p.box(9, 11, 24, 24, BLACK, WHITE)
    for y in range(14, 23, 3):
        for x in range(11, 22):
            p.put(x, y, GREY)
    return p


IMAGES = [
    ('DndMoveX11', move(True)),
    ('DndMove', move(False)),
    ('DndMove98', move(True)),
    ('DndNone', none(False)),
    ('DndNone98', none(True)),
    ('DndCopy', copy(False)),
    ('DndCopy98', copy(True)),
    ('DndData', drag_data()),
]


def main():
    blocks = [zlib.compress(b''.join(p.entry() for _, p in IMAGES[i:i + 4]), 9) for i in (0, 4)]
    out = ['// Made by ctrlcoreimages.py at build time.', '#include <WindowCore/WindowCore.h>', '',
           'namespace Qel {', '']
    for i, data in enumerate(blocks):
        body = ',\n\t'.join(', '.join('0x%02x' % b for b in data[j:j + 16]) for j in range(0, len(data), 16))
        out.append('static const byte sBlock%d[%d] = {\n\t%s,\n};' % (i, len(data), body))
    out.append('extern const CtrlCoreImgBlock CtrlCoreImgBlocks[2] = {{sBlock0, %d, 4}, {sBlock1, %d, 4}};'
               % (len(blocks[0]), len(blocks[1])))
    out += ['', '} // namespace Qel', '']
    with open(sys.argv[1], 'w') as f:
        f.write('\n'.join(out))


main()
