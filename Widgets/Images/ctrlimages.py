#!/usr/bin/env python3
"""Draws the widgets' built-in pictures and packs them into image-list blocks.

  ctrlimages.py OUT.cpp CtrlImgNames.h CtrlsImgNames.h

The names come from the two X-macro headers, in image-number order. Every picture is drawn
here with Pillow; each block is a zlib stream of entries (a 13-byte header: flags and
resolution code, width, height, hot spot, second spot as little-endian 16-bit numbers; then
premultiplied r, g, b, a pixels), written as C++ arrays with the tables that split each list
into blocks.
"""
import re
import struct
import sys
import zlib

from PIL import Image, ImageDraw

# Images per block, as the lists are loaded.
CTRLIMG_BLOCKS = [3, 2, 16, 13, 25, 16, 19, 22, 3]
CTRLSIMG_BLOCKS = [23, 16, 56, 17]

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
TEXT = (32, 32, 32, 255)
SHADOW = (128, 128, 128, 255)
FACE = (220, 220, 220, 255)
LIGHT = (255, 255, 255, 255)
BLUE = (40, 100, 200, 255)
RED = (200, 30, 30, 255)
GREEN = (30, 150, 40, 255)
YELLOW = (250, 200, 20, 255)
CLEAR = (0, 0, 0, 0)


def canvas(w, h, fill=CLEAR):
    img = Image.new('RGBA', (w, h), fill)
    return img, ImageDraw.Draw(img)


class Pic:
    """A picture with its spots (hot spot and second spot)."""

    def __init__(self, img, hot=(0, 0), spot2=(0, 0)):
        self.img, self.hot, self.spot2 = img, hot, spot2


def triangle(direction, w, h, color=BLACK):
    img, d = canvas(w, h)
    pts = {
        'up': [(0, h - 1), (w - 1, h - 1), ((w - 1) / 2, 0)],
        'down': [(0, 0), (w - 1, 0), ((w - 1) / 2, h - 1)],
        'left': [(w - 1, 0), (w - 1, h - 1), (0, (h - 1) / 2)],
        'right': [(0, 0), (0, h - 1), (w - 1, (h - 1) / 2)],
    }[direction]
    d.polygon(pts, fill=color)
    return img


def outlined_triangle(direction, w, h, color, outline):
    img = triangle(direction, w, h, outline)
    inner = triangle(direction, w - 4, h - 4, color)
    img.alpha_composite(inner, (2, 2))
    return img


def check_mark(w, h, color=BLACK, width=2):
    img, d = canvas(w, h)
    d.line([(1, h // 2), (w * 2 // 5, h - 2), (w - 2, 1)], fill=color, width=width)
    return img


def cross_mark(w, h, color=BLACK, width=2):
    img, d = canvas(w, h)
    d.line([(1, 1), (w - 2, h - 2)], fill=color, width=width)
    d.line([(1, h - 2), (w - 2, 1)], fill=color, width=width)
    return img


def sign(w, h, plus, color=BLACK, width=2, box=False):
    img, d = canvas(w, h)
    if box:
        d.rectangle([0, 0, w - 1, h - 1], fill=WHITE, outline=SHADOW)
    m = w // 4 if box else 1
    cy, cx = h // 2, w // 2
    d.rectangle([m, cy - width // 2, w - 1 - m, cy - width // 2 + width - 1], fill=color)
    if plus:
        d.rectangle([cx - width // 2, m, cx - width // 2 + width - 1, h - 1 - m], fill=color)
    return img


def dot(w, h, r, color=BLACK):
    img, d = canvas(w, h)
    d.ellipse([w / 2 - r, h / 2 - r, w / 2 + r - 1, h / 2 + r - 1], fill=color)
    return img


def circle_icon(size, color, glyph):
    img, d = canvas(size, size)
    d.ellipse([0, 0, size - 1, size - 1], fill=color, outline=(0, 0, 0, 160))
    s = size / 32
    if glyph == 'i':
        d.ellipse([14 * s, 6 * s, 18 * s, 10 * s], fill=WHITE)
        d.rectangle([14 * s, 13 * s, 18 * s, 25 * s], fill=WHITE)
    elif glyph == '?':
        d.arc([10 * s, 5 * s, 22 * s, 17 * s], 180, 90, fill=WHITE, width=max(1, round(3 * s)))
        d.rectangle([14.5 * s, 16 * s, 17.5 * s, 20 * s], fill=WHITE)
        d.ellipse([14 * s, 22 * s, 18 * s, 26 * s], fill=WHITE)
    elif glyph == 'x':
        d.line([(10 * s, 10 * s), (22 * s, 22 * s)], fill=WHITE, width=max(1, round(4 * s)))
        d.line([(10 * s, 22 * s), (22 * s, 10 * s)], fill=WHITE, width=max(1, round(4 * s)))
    return img


def exclamation(size=32):
    img, d = canvas(size, size)
    d.polygon([(size / 2, 1), (size - 1, size - 2), (0, size - 2)], fill=YELLOW, outline=(120, 90, 0, 255))
    s = size / 32
    d.rectangle([14.5 * s, 10 * s, 17.5 * s, 21 * s], fill=BLACK)
    d.rectangle([14.5 * s, 24 * s, 17.5 * s, 27 * s], fill=BLACK)
    return img


def page(w, h, lines=True):
    img, d = canvas(w, h)
    d.rectangle([2, 0, w - 3, h - 1], fill=WHITE, outline=SHADOW)
    if lines:
        for y in range(3, h - 2, 3):
            d.line([(4, y), (w - 5, y)], fill=(150, 150, 170, 255))
    return img


def box(w, h, fill, outline):
    img, d = canvas(w, h)
    d.rectangle([1, 2, w - 2, h - 3], fill=fill, outline=outline)
    return img


def cursor_arrow(color=BLACK, edge=WHITE):
    img, d = canvas(12, 19)
    pts = [(0, 0), (0, 16), (4, 12), (7, 18), (9, 17), (6, 11), (11, 11)]
    d.polygon(pts, fill=color, outline=edge)
    return img


def ibeam():
    img, d = canvas(9, 16)
    d.line([(4, 1), (4, 14)], fill=BLACK)
    d.line([(1, 0), (7, 0)], fill=BLACK)
    d.line([(1, 15), (7, 15)], fill=BLACK)
    return img


def checkers(w, h, n=4):
    img, d = canvas(w, h, WHITE)
    for y in range(0, h, n):
        for x in range(0, w, n):
            if (x // n + y // n) % 2:
                d.rectangle([x, y, x + n - 1, y + n - 1], fill=(192, 192, 192, 255))
    return img


def darker(img):
    """The dark-mode variant: colours inverted, alpha kept."""
    px = img.load()
    out = img.copy()
    po = out.load()
    for y in range(img.height):
        for x in range(img.width):
            r, g, b, a = px[x, y]
            po[x, y] = (255 - r, 255 - g, 255 - b, a)
    return out


def doubled(img):
    return img.resize((img.width * 2, img.height * 2), Image.NEAREST)


# The file pictures: a manila folder (closed, open, with an up arrow, with a plus, shared), a
# page with a folded corner, and the expander boxes of trees. Painted large and reduced.
FOLDER_BACK = (218, 160, 40, 255)
FOLDER_FRONT = (255, 202, 80, 255)
FOLDER_LIGHT = (255, 226, 146, 255)
FOLDER_SHEET = (250, 250, 246, 255)


def box_at(at, x0, y0, x1, y1):
    """The big canvas box of the edges (x0, y0) - (x1, y1)."""
    return at(x0, y0) + [c - 1 for c in at(x1, y1)]


def folder_body(d, at, opened=False):
    d.rounded_rectangle(box_at(at, 0.5, 1.5, 7, 5), radius=SS, fill=FOLDER_BACK)
    d.rounded_rectangle(box_at(at, 0.5, 2.5, 15.5, 14.5), radius=SS, fill=FOLDER_BACK)
    d.rectangle(box_at(at, 2, 4, 14, 8), fill=FOLDER_SHEET)
    if opened:
        d.polygon([tuple(at(*p)) for p in [(3, 6.5), (15.8, 6.5), (14, 14.5), (0.5, 14.5)]], fill=FOLDER_FRONT)
        d.line([tuple(at(*p)) for p in [(3.2, 7), (15.5, 7)]], fill=FOLDER_LIGHT, width=SS)
    else:
        d.rounded_rectangle(box_at(at, 0.5, 5.5, 15.5, 14.5), radius=SS, fill=FOLDER_FRONT)
        d.rectangle(box_at(at, 1.5, 5.5, 14.5, 6.5), fill=FOLDER_LIGHT)


def haloed(d, at, pts, fill):
    """A polygon with a white rim that parts it from the folder below."""
    big = [tuple(at(*p)) for p in pts]
    d.line(big + [big[0]], fill=WHITE, width=2 * SS, joint='curve')
    d.polygon(big, fill=WHITE)
    d.polygon(big, fill=fill)


def folder_icon(kind=''):
    def paint(d, at):
        folder_body(d, at, kind == 'open')
        if kind == 'up':
            haloed(d, at, [(11.5, 4.5), (15.5, 8.5), (13, 8.5), (13, 14.5), (10, 14.5), (10, 8.5), (7.5, 8.5)],
                   (30, 110, 210, 255))
        elif kind == 'new':
            haloed(d, at, [(11, 7.5), (13, 7.5), (13, 10), (15.5, 10), (15.5, 12), (13, 12), (13, 14.5), (11, 14.5),
                           (11, 12), (8.5, 12), (8.5, 10), (11, 10)], (40, 160, 70, 255))
        elif kind == 'share':
            haloed(d, at, [(6.5, 10.5), (9.5, 10.5), (9.5, 13.5), (13.5, 13.5), (13.5, 15.5), (2.5, 15.5),
                           (2.5, 13.5), (6.5, 13.5)], (30, 110, 210, 255))
    return smooth(16, 16, paint)


def file_icon(lines=False):
    def paint(d, at):
        edge = (128, 128, 128, 255)
        outline = [(2.5, 0.5), (9.8, 0.5), (13.5, 4.2), (13.5, 15.5), (2.5, 15.5)]
        d.polygon([tuple(at(*p)) for p in outline], fill=edge)
        inner = [(3.5, 1.5), (9.4, 1.5), (12.5, 4.6), (12.5, 14.5), (3.5, 14.5)]
        d.polygon([tuple(at(*p)) for p in inner], fill=WHITE)
        d.polygon([tuple(at(*p)) for p in [(9.3, 1), (9.3, 5), (13.2, 5)]], fill=edge)
        d.polygon([tuple(at(*p)) for p in [(10.2, 2.4), (10.2, 4.2), (12, 4.2)]], fill=(226, 226, 226, 255))
        if lines:
            for y in (7, 9, 11):
                d.rectangle(box_at(at, 5, y, 11, y + 1), fill=(150, 160, 185, 255))
    return smooth(16, 16, paint)


def place_icon(kind):
    """The pictures of the file selector's places: computer, drives, network, home."""
    def poly(d, at, pts, fill):
        d.polygon([tuple(at(*p)) for p in pts], fill=fill)

    def paint(d, at):
        if kind == 'computer':
            d.rounded_rectangle(box_at(at, 0.5, 1.5, 15.5, 12), radius=SS, fill=(64, 66, 72, 255))
            d.rectangle(box_at(at, 2, 3, 14, 10.5), fill=(48, 128, 212, 255))
            poly(d, at, [(2, 3), (14, 3), (2, 9)], (84, 156, 226, 255))
            d.rectangle(box_at(at, 6.5, 12, 9.5, 13.5), fill=(120, 120, 126, 255))
            d.rounded_rectangle(box_at(at, 3.5, 13.5, 12.5, 15), radius=SS // 2, fill=(92, 94, 100, 255))
        elif kind == 'hd':
            d.rounded_rectangle(box_at(at, 0.5, 4.5, 15.5, 12.5), radius=SS, fill=(112, 114, 120, 255))
            d.rectangle(box_at(at, 1.5, 5.5, 14.5, 9), fill=(214, 216, 222, 255))
            d.rectangle(box_at(at, 1.5, 9, 14.5, 11.5), fill=(168, 170, 178, 255))
            d.rectangle(box_at(at, 11.5, 9.7, 13.5, 10.8), fill=(60, 200, 80, 255))
        elif kind == 'cd':
            d.ellipse(box_at(at, 0.5, 0.5, 15.5, 15.5), fill=(140, 144, 154, 255))
            d.ellipse(box_at(at, 1.5, 1.5, 14.5, 14.5), fill=(222, 226, 234, 255))
            d.pieslice(box_at(at, 1.5, 1.5, 14.5, 14.5), 200, 250, fill=(246, 248, 252, 255))
            d.pieslice(box_at(at, 1.5, 1.5, 14.5, 14.5), 20, 70, fill=(200, 214, 236, 255))
            d.ellipse(box_at(at, 5.5, 5.5, 10.5, 10.5), fill=(140, 144, 154, 255))
            d.ellipse(box_at(at, 6.5, 6.5, 9.5, 9.5), fill=CLEAR)
        elif kind == 'floppy':
            d.rounded_rectangle(box_at(at, 0.5, 0.5, 15.5, 15.5), radius=SS, fill=(40, 92, 176, 255))
            d.rectangle(box_at(at, 4, 0.5, 12, 6), fill=(204, 208, 216, 255))
            d.rectangle(box_at(at, 9, 1.5, 10.8, 5), fill=(40, 92, 176, 255))
            d.rectangle(box_at(at, 2.5, 8.5, 13.5, 15.5), fill=WHITE)
            for y in (10.5, 12.5):
                d.rectangle(box_at(at, 4, y, 12, y + 0.8), fill=(170, 180, 200, 255))
        elif kind == 'flash':
            d.rectangle(box_at(at, 5, 0.5, 11, 5), fill=(150, 152, 160, 255))
            d.rectangle(box_at(at, 6, 1.5, 10, 5), fill=(214, 216, 222, 255))
            d.rectangle(box_at(at, 6.8, 2.2, 7.8, 3.2), fill=(120, 120, 126, 255))
            d.rectangle(box_at(at, 8.2, 2.2, 9.2, 3.2), fill=(120, 120, 126, 255))
            d.rounded_rectangle(box_at(at, 3.5, 4.5, 12.5, 15.5), radius=1.5 * SS, fill=(52, 54, 62, 255))
            d.rectangle(box_at(at, 5, 7, 11, 12), fill=(240, 130, 40, 255))
        elif kind == 'network':
            d.ellipse(box_at(at, 0.5, 0.5, 15.5, 15.5), fill=(36, 112, 196, 255))
            d.ellipse(box_at(at, 1.5, 1.5, 14.5, 14.5), fill=(64, 148, 222, 255))
            rim = (214, 234, 250, 255)
            d.ellipse(box_at(at, 5, 1.5, 11, 14.5), outline=rim, width=SS)
            d.line([tuple(at(8, 1.5)), tuple(at(8, 14.5))], fill=rim, width=SS)
            d.line([tuple(at(1.5, 8)), tuple(at(14.5, 8))], fill=rim, width=SS)
            d.line([tuple(at(2.8, 4.8)), tuple(at(13.2, 4.8))], fill=rim, width=SS)
            d.line([tuple(at(2.8, 11.2)), tuple(at(13.2, 11.2))], fill=rim, width=SS)
        elif kind == 'home':
            d.rectangle(box_at(at, 2.5, 7, 13.5, 15.5), fill=(130, 130, 136, 255))
            d.rectangle(box_at(at, 3.5, 8, 12.5, 14.5), fill=(246, 244, 236, 255))
            d.rectangle(box_at(at, 6.5, 10, 9.5, 15.5), fill=(150, 96, 52, 255))
            poly(d, at, [(8, 0.5), (16, 8.5), (0, 8.5)], (176, 52, 36, 255))
            poly(d, at, [(8, 2.3), (13.5, 7.5), (2.5, 7.5)], (220, 84, 60, 255))
    return smooth(16, 16, paint)


def sign_glyph(plus):
    """The bare plus or minus of the side spin buttons: painted in the buttons' own colour."""
    img, d = canvas(16, 16)
    d.rectangle([4, 7, 11, 8], fill=TEXT)
    if plus:
        d.rectangle([7, 4, 8, 11], fill=TEXT)
    return img


def expander(plus):
    """A tree's expander: a soft box with a thin sign."""
    img, d = canvas(9, 9)
    for y in range(9):
        v = 255 - 24 * y // 8
        d.line([(0, y), (8, y)], fill=(v, v, v, 255))
    d.rectangle([0, 0, 8, 8], outline=(150, 150, 150, 255))
    for corner in ((0, 0), (8, 0), (0, 8), (8, 8)):
        img.putpixel(corner, (150, 150, 150, 96))
    d.line([(2, 4), (6, 4)], fill=(64, 64, 64, 255))
    if plus:
        d.line([(4, 2), (4, 6)], fill=(64, 64, 64, 255))
    return img


TRIANGLE_WORDS = [('left', 'left'), ('right', 'right'), ('up', 'up'), ('down', 'down'),
                  ('Left', 'left'), ('Right', 'right'), ('Up', 'up'), ('Down', 'down'), ('back', 'left'),
                  ('forward', 'right')]


def ctrl_picture(name):
    """A picture of the shared list."""
    base = name.split('__')[0]
    if name.endswith('__UHD'):
        return doubled(ctrl_picture(base))
    if name.endswith('__DARK'):
        # A folder keeps its colours on a dark face; the rest turn over.
        return ctrl_picture(base) if base == 'open' else darker(ctrl_picture(base))
    fixed = {
        'arrow': lambda: cursor_arrow(),
        'exclamation': lambda: exclamation(),
        'information': lambda: circle_icon(32, BLUE, 'i'),
        'question': lambda: circle_icon(32, BLUE, '?'),
        'error': lambda: circle_icon(32, RED, 'x'),
        'help': lambda: circle_icon(16, BLUE, '?'),
        'smallcheck': lambda: check_mark(7, 7, BLACK, 1),
        'smallup': lambda: triangle('up', 7, 4),
        'smalldown': lambda: triangle('down', 7, 4),
        'smallleft': lambda: triangle('left', 4, 7),
        'smallright': lambda: triangle('right', 4, 7),
        'spinup3': lambda: triangle('up', 7, 4),
        'spinup2': lambda: triangle('up', 5, 3),
        'spinup': lambda: triangle('up', 5, 3),
        'spindown3': lambda: triangle('down', 7, 4),
        'spindown2': lambda: triangle('down', 5, 3),
        'spindown': lambda: triangle('down', 5, 3),
        'reporticon': lambda: page(32, 32),
        'smallreporticon': lambda: page(16, 16),
        'ibeam0': ibeam,
        'HandCursor': lambda: cursor_arrow(WHITE, BLACK),
        'HelpCursor0': lambda: cursor_arrow(),
        'HelpCursor1': lambda: circle_icon(16, BLUE, '?'),
        'open': lambda: folder_icon('open'),
        'Dir': lambda: folder_icon(),
        'MkDir': lambda: folder_icon('new'),
        'DirUp': lambda: folder_icon('up'),
        'Share': lambda: folder_icon('share'),
        'save': lambda: place_icon('floppy'),
        'save_as': lambda: place_icon('floppy'),
        'Diskette': lambda: place_icon('floppy'),
        'print': lambda: box(16, 16, (200, 200, 200, 255), SHADOW),
        'Computer': lambda: place_icon('computer'),
        'Hd': lambda: place_icon('hd'),
        'Flash': lambda: place_icon('flash'),
        'menu_window': lambda: box(16, 16, WHITE, BLUE),
        'Group': lambda: box(16, 16, FACE, SHADOW),
        'Var': lambda: box(16, 16, FACE, SHADOW),
        'CdRom': lambda: place_icon('cd'),
        'Network': lambda: place_icon('network'),
        'Home': lambda: place_icon('home'),
        'new_doc': lambda: page(16, 16, False),
        'File': lambda: file_icon(),
        'write': lambda: page(16, 16),
        'copy': lambda: page(16, 16),
        'paste': lambda: page(16, 16),
        'paste_vert': lambda: page(16, 16),
        'select_all': lambda: checkers(16, 16),
        'selection': lambda: checkers(16, 16),
        'set_transparent': lambda: checkers(16, 16),
        'checkers': lambda: checkers(8, 8, 4),
        'Empty16x16': lambda: canvas(16, 16)[0],
        'Bg': lambda: canvas(16, 16, FACE)[0],
        'cut': lambda: cross_mark(16, 16, TEXT, 1),
        'remove': lambda: cross_mark(16, 16, RED),
        'Remove': lambda: sign(16, 16, False, RED),
        'Add': lambda: sign(16, 16, True, GREEN),
        'cross': lambda: cross_mark(16, 16, BLACK),
        'check': lambda: check_mark(16, 16, BLACK),
        'white_check': lambda: check_mark(16, 16, WHITE),
        'menu_check': lambda: check_mark(12, 12, BLACK),
        'MenuCheck1': lambda: check_mark(12, 12, BLACK),
        'MenuCheck0': lambda: canvas(12, 12)[0],
        'menu_radio': lambda: dot(12, 12, 3),
        'MenuRadio1': lambda: dot(12, 12, 3),
        'MenuRadio0': lambda: canvas(12, 12)[0],
        'minus': lambda: sign_glyph(False),
        'plus': lambda: sign_glyph(True),
        'Minus': lambda: expander(False),
        'Plus': lambda: expander(True),
        'Toggle': lambda: expander(True),
        'treeminus': lambda: expander(False),
        'treeplus': lambda: expander(True),
        'white_right_arrow': lambda: outlined_triangle('right', 9, 13, WHITE, BLACK),
        'white_left_arrow': lambda: outlined_triangle('left', 9, 13, WHITE, BLACK),
        'sort': lambda: triangle('down', 9, 5),
        'SortUp': lambda: triangle('up', 7, 4, SHADOW),
        'SortDown': lambda: triangle('down', 7, 4, SHADOW),
        'focus_h': lambda: dot_pattern(2, 1),
        'focus_v': lambda: dot_pattern(1, 2),
        'SmallDot': lambda: dot(8, 8, 2),
        'SmallDotH': lambda: dot(8, 8, 2, BLUE),
        'BigDot': lambda: dot(12, 12, 4),
        'BigDotH': lambda: dot(12, 12, 4, BLUE),
        'hthumb': lambda: grip(8, 12, True),
        'hthumb1': lambda: grip(8, 12, True),
        'vthumb': lambda: grip(12, 8, False),
        'vthumb1': lambda: grip(12, 8, False),
        'HorzPos': lambda: grip(8, 12, True),
        'HorzSplit': lambda: grip(8, 12, True),
        'color_edit': lambda: checkers(16, 16, 8),
        'font_size': lambda: triangle('up', 12, 14, TEXT),
        'undo': lambda: triangle('left', 10, 12, BLUE),
        'redo': lambda: triangle('right', 10, 12, BLUE),
    }
    if base in fixed:
        return fixed[base]()
    for word, direction in TRIANGLE_WORDS:
        if word in base:
            return triangle(direction, 9 if direction in ('left', 'right') else 13,
                            13 if direction in ('left', 'right') else 9)
    return cursor_arrow() if 'cursor' in base else page(16, 16)


def dot_pattern(w, h):
    """Every other pixel set, starting with the first: the dotted focus line."""
    img, d = canvas(w, h)
    img.putpixel((0, 0), BLACK)
    return img


def grip(w, h, vertical_lines):
    img, d = canvas(w, h)
    for i in range(1, (w if vertical_lines else h) - 1, 3):
        if vertical_lines:
            d.line([(i, 1), (i, h - 2)], fill=SHADOW)
        else:
            d.line([(1, i), (w - 2, i)], fill=SHADOW)
    return img


# Look pictures. They are drawn in the colours the skins' recolouring filter turns into the
# style colours: greys run from the text colour (0) through the shadow (128) and the face (192)
# to the light colour (255), pure blue is the highlight (darker blues lean towards the text
# colour), yellow is the paper. Translucent blue tints whatever lies below with the highlight.
# The four states of a part: normal, hot, pressed, disabled.

def grey(v, a=255):
    return (v, v, v, a)


def accent(a=255):
    return (0, 0, 255, a)


PAPER = (255, 255, 0, 255)
ACCENT = accent()
ACCENT_DOWN = (0, 0, 216, 255)  # about 70 % of the highlight
TRACK = grey(200)

SS = 8  # supersampling of the smooth pictures


def smooth(w, h, paint):
    """Painted SS times larger and reduced, for anti-aliased edges; paint gets the drawing
    and a function that takes picture coordinates to the large canvas."""
    big = Image.new('RGBA', (w * SS, h * SS), CLEAR)
    paint(ImageDraw.Draw(big), lambda *v: [round(c * SS) for c in v])
    return big.resize((w, h), Image.BOX)


def rounded(d, at, x0, y0, x1, y1, r, fill, edge=None, width=1):
    """A rounded rectangle over the pixels from (x0, y0) up to, not including, (x1, y1)."""
    box = at(x0, y0)
    box += [c - 1 for c in at(x1, y1)]
    if edge is None:
        d.rounded_rectangle(box, radius=r * SS, fill=fill)
    else:
        d.rounded_rectangle(box, radius=r * SS, fill=fill, outline=edge, width=round(width * SS))


def flat(w, h, color, hot=0):
    return Pic(canvas(w, h, color)[0], (hot, hot))


# Check boxes and options: square boxes and round options with a one-pixel outline, marked in
# dark grey; the outline takes the accent under the mouse. (Greys blend into greys at the
# anti-aliased edges, so the recolouring keeps the edges right.)
MARK_EDGE = [grey(51), ACCENT, ACCENT_DOWN, grey(170)]
MARK_PAPER = [grey(255), grey(255), grey(208), grey(200)]
MARK_INK = [grey(32), grey(32), grey(24), grey(150)]
TICK = [(2.7, 6.4), (5.2, 9.0), (10.3, 3.6)]


def check_box(state, mark):
    def paint(d, at):
        d.rectangle(at(0, 0) + [c - 1 for c in at(13, 13)], fill=MARK_EDGE[state])
        d.rectangle(at(1, 1) + [c - 1 for c in at(12, 12)], fill=MARK_PAPER[state])
        if mark == 1:
            d.line([tuple(at(*p)) for p in TICK], fill=MARK_INK[state], width=round(1.5 * SS), joint='curve')
        elif mark == 2:
            d.rectangle(at(3, 3) + [c - 1 for c in at(10, 10)], fill=MARK_INK[state])
    return Pic(smooth(13, 13, paint))


def radio(state, mark):
    def paint(d, at):
        d.ellipse(at(0, 0) + [c - 1 for c in at(13, 13)], fill=MARK_PAPER[state], outline=MARK_EDGE[state], width=SS)
        if mark:
            d.ellipse(at(3.5, 3.5) + [c - 1 for c in at(9.5, 9.5)], fill=MARK_INK[state])
    return Pic(smooth(13, 13, paint))


def plain_mark(dot_mark):
    def paint(d, at):
        if dot_mark:
            d.ellipse(at(3, 3) + at(10, 10), fill=BLACK)
        else:
            d.line([tuple(at(*p)) for p in TICK], fill=BLACK, width=round(1.8 * SS), joint='curve')
    return Pic(smooth(13, 13, paint))


# Push buttons: a light face in a soft grey outline with a slightly darker bottom line; the
# outline takes the accent when hot or pressed, two pixels of it on the default button.
BUTTON_FACE = [grey(224), grey(236), grey(186), grey(200)]
BUTTON_EDGE = [grey(139), ACCENT, ACCENT_DOWN, grey(170)]
# Frame buttons (spin and drop buttons inside an edit frame): lighter outline, smaller corners.
EDGE_FACE = [grey(228), grey(240), grey(192), grey(208)]
EDGE_EDGE = [grey(170), ACCENT, ACCENT_DOWN, grey(192)]


def button(state, faces, edges, radius=2.5, width=1, hot=3, base=None):
    def paint(d, at):
        rounded(d, at, 0, 0, 12, 12, radius, faces[state], edges[state], width)
        if base:
            d.rectangle(at(3, 11) + [c - 1 for c in at(9, 12)], fill=base)
    return Pic(smooth(12, 12, paint), (hot, hot))


def push_button(state):
    return button(state, BUTTON_FACE, BUTTON_EDGE, base=grey(112) if state == 0 else None)


def default_button(state):
    if state == 3:
        return push_button(state)
    return button(state, BUTTON_FACE, [ACCENT, ACCENT, ACCENT_DOWN, None], width=2)


# Scroll bars: a flat track, arrow buttons that darken under the mouse, and a thumb inset by
# one pixel of track with slightly rounded corners; a disabled bar shows no thumb.
ARROW_FACE = [TRACK, grey(176), grey(150), TRACK]
TRACK_FACE = [TRACK, TRACK, grey(176), grey(208)]
THUMB_FACE = [grey(164), grey(140), grey(112), TRACK]


def thumb(state):
    def paint(d, at):
        d.rectangle(at(0, 0) + [c - 1 for c in at(12, 12)], fill=TRACK)
        rounded(d, at, 1, 1, 11, 11, 1, THUMB_FACE[state])
    return Pic(smooth(12, 12, paint), (2, 2))


def thumb_grip(horizontal_lines):
    img, d = canvas(8, 8)
    for i in (2, 4, 6):
        if horizontal_lines:
            d.line([(2, i), (5, i)], fill=grey(128))
        else:
            d.line([(i, 2), (i, 5)], fill=grey(128))
    return Pic(img)


# Arrows. The scroll and spin arrows are crisp solid triangles (the skins paint them in their
# own colour); the drop-down and tab-bar arrows are thin anti-aliased chevrons.
ARROW_INK = grey(40)


def solid_arrow(direction, w, h):
    across = w if direction in ('up', 'down') else h
    img, d = canvas(across, (across + 1) // 2)
    for i in range((across + 1) // 2):
        d.line([(i, i), (across - 1 - i, i)], fill=ARROW_INK)
    turn = {'down': None, 'up': Image.FLIP_TOP_BOTTOM, 'right': Image.ROTATE_90, 'left': Image.ROTATE_270}
    return img.transpose(turn[direction]) if turn[direction] is not None else img


def chevron(direction, w, h):
    across, along = (w, h) if direction in ('up', 'down') else (h, w)
    def paint(d, at):
        c = across / 2
        pts = [(c - along + 1.1, 0.9), (c, along - 0.9), (c + along - 1.1, 0.9)]
        d.line([tuple(at(*p)) for p in pts], fill=ARROW_INK, width=round(1.35 * SS), joint='curve')
    img = smooth(across, along, paint)
    turn = {'down': None, 'up': Image.FLIP_TOP_BOTTOM, 'right': Image.ROTATE_90, 'left': Image.ROTATE_270}
    return img.transpose(turn[direction]) if turn[direction] is not None else img


def size_grip():
    img, d = canvas(12, 12)
    for i in range(3):
        for j in range(i + 1):
            x, y = 9 - 3 * (i - j), 9 - 3 * j
            d.rectangle([x, y, x + 1, y + 1], fill=grey(128))
    return img


def field_edge(edge):
    """An edit or view frame: one pixel of soft grey around the paper."""
    img, d = canvas(8, 8, PAPER)
    d.rectangle([0, 0, 7, 7], outline=edge)
    return Pic(img, (2, 2))


# Header items: the paper with a separator on the right and a line below, greyer when hot and
# pressed.
HEADER_FACE = [PAPER, grey(216), grey(192), PAPER]


def header(state):
    img, d = canvas(12, 12, HEADER_FACE[state])
    d.line([(11, 0), (11, 11)], fill=grey(208))
    d.line([(0, 11), (11, 11)], fill=grey(208))
    return Pic(img, (2, 2))


def progress_track():
    img, d = canvas(8, 8, grey(184))
    d.rectangle([0, 0, 7, 7], outline=grey(150))
    return Pic(img, (2, 2))


# Tabs: square tabs outlined in soft grey on three sides; the selected one has the body's face,
# the others are a shade darker, the hot one lighter with the accent outline.
TAB_FACE = [grey(184), grey(208), grey(192), grey(192)]
TAB_EDGE = [grey(173), ACCENT, grey(173), grey(192)]


def tab(state):
    img, d = canvas(10, 10, TAB_FACE[state])
    d.line([(0, 9), (0, 0), (9, 0), (9, 9)], fill=TAB_EDGE[state])
    return Pic(img, (3, 3))


def tab_body():
    img, d = canvas(10, 10, grey(192))
    d.rectangle([0, 0, 9, 9], outline=grey(173))
    return Pic(img, (2, 2))


# Tool buttons: nothing until hot; then a tint of the accent with a stronger outline.
TOOL_TINT = {'TBh': (26, 90), 'TBp': (64, 150), 'TB1': (40, 120), 'TB1h': (64, 150)}


def tool_button(name):
    tint = TOOL_TINT.get(name)
    if tint is None:
        return Pic(canvas(8, 8)[0], (2, 2))
    img, d = canvas(8, 8, accent(tint[0]))
    d.rectangle([0, 0, 7, 7], outline=accent(tint[1]))
    return Pic(img, (2, 2))


GROUPS = {'S0', 'S1', 'O0', 'O1', 'O2', 'B', 'EB', 'SB', 'SBHT', 'SBVT', 'OkB', 'SBVU', 'SBVL', 'SBHU',
          'SBHL', 'HTB', 'TAB', 'FTAB', 'LTAB', 'BTAB', 'TB', 'TB1'}


def ctrls_picture(name):
    """A look picture of the widgets' look list."""
    m = re.fullmatch(r'([A-Za-z0-9]*?)([hpds]?)', name)
    part, suffix = m.group(1), m.group(2)
    # Names end in a state letter only when they belong to a four-state group.
    if part not in GROUPS:
        part, suffix = name, ''
    state = {'': 0, 'h': 1, 'p': 2, 's': 2, 'd': 3}[suffix]
    if part in ('S0', 'S1'):
        return radio(state, part == 'S1')
    if part in ('O0', 'O1', 'O2'):
        return check_box(state, int(part[1]))
    if part == 'B':
        return push_button(state)
    if part == 'OkB':
        return default_button(state)
    if part == 'EB':
        return button(state, EDGE_FACE, EDGE_EDGE, radius=1.5)
    if part == 'SB':
        return flat(12, 12, ARROW_FACE[state], 2)
    if part in ('SBHT', 'SBVT'):
        return thumb(state)
    if part in ('SBVU', 'SBVL', 'SBHU', 'SBHL'):
        return flat(8, 8, TRACK_FACE[state])
    if part == 'HTB':
        return header(state)
    if part in ('TAB', 'FTAB', 'LTAB', 'BTAB'):
        return tab(state)
    if part in ('TB', 'TB1'):
        return tool_button(name)
    single = {
        'OBlack': lambda: plain_mark(False),
        'SBlack': lambda: plain_mark(True),
        'SizeGrip': lambda: Pic(size_grip()),
        'SBVI': lambda: thumb_grip(True),
        'SBHI': lambda: thumb_grip(False),
        'EFE': lambda: field_edge(grey(98)),
        'VE': lambda: field_edge(grey(106)),
        'PI': progress_track,
        'VPI': progress_track,
        'PIC': lambda: flat(8, 8, ACCENT),
        'VPIC': lambda: flat(8, 8, ACCENT),
        'TABB': tab_body,
    }
    if name in single:
        return single[name]()
    arrows = {'D': 'down', 'U': 'up', 'L': 'left', 'R': 'right'}
    a = re.fullmatch(r'k?(Sp)?([DULR])A?', name) or re.fullmatch(r'S([LR])A', name)
    if a:
        direction = arrows[a.groups()[-1]]
        small = name.startswith('k') or 'Sp' in name
        w, h = (7, 4) if small else (9, 5)
        if direction in ('left', 'right'):
            w, h = h, w
        return Pic(solid_arrow(direction, w, h) if small else chevron(direction, w, h))
    raise SystemExit('no picture for ' + name)


def entry(pic):
    if not isinstance(pic, Pic):
        pic = Pic(pic)
    img = pic.img.convert('RGBA')
    w, h = img.size
    out = struct.pack('<BHHHHHH', 0, w, h, *pic.hot, *pic.spot2)
    for r, g, b, a in img.getdata():
        # Premultiplied, as the lists take their data.
        out += bytes((r * a // 255, g * a // 255, b * a // 255, a))
    return out


def names_of(header):
    with open(header) as f:
        return re.findall(r'X\((\w+)\)', f.read())


def blocks(pictures, counts):
    assert sum(counts) == len(pictures), (sum(counts), len(pictures))
    result, at = [], 0
    for n in counts:
        raw = b''.join(entry(p) for p in pictures[at:at + n])
        result.append((zlib.compress(raw, 9), n))
        at += n
    return result


def array(name, data):
    rows = [', '.join('0x%02x' % b for b in data[i:i + 16]) for i in range(0, len(data), 16)]
    return 'const byte %s[%d] = {\n\t%s,\n};\n' % (name, len(data), ',\n\t'.join(rows))


def emit_list(symbol, packed):
    text = ''
    for i, (data, n) in enumerate(packed):
        text += array('%s%d' % (symbol, i), data)
    table = ',\n'.join('\t{%s%d, %d, %d}' % (symbol, i, len(d), n) for i, (d, n) in enumerate(packed))
    text += '\n} // namespace\n\nconst ImageListBlock %sBlocks[%d] = {\n%s,\n};\n\nnamespace {\n\n' % (
        symbol, len(packed), table)
    return text


def main():
    out, ctrl_header, ctrls_header = sys.argv[1:4]
    ctrl = blocks([ctrl_picture(n) for n in names_of(ctrl_header)], CTRLIMG_BLOCKS)
    ctrls = blocks([ctrls_picture(n) for n in names_of(ctrls_header)], CTRLSIMG_BLOCKS)
    with open(out, 'w') as f:
        f.write('// Made by ctrlimages.py at build time.\n#include <Widgets/Widgets.h>\n\n'
                'namespace Qel {\n\nnamespace {\n\n')
        f.write(emit_list('CtrlImg', ctrl))
        f.write(emit_list('CtrlsImg', ctrls))
        f.write('} // namespace\n\n} // namespace Qel\n')


if __name__ == '__main__':
    main()
