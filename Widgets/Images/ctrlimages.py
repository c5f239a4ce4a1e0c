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
FOLDER = (230, 180, 60, 255)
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


def folder(w, h, color=FOLDER):
    img, d = canvas(w, h)
    d.rectangle([0, 2, w // 2, 4], fill=color)
    d.rectangle([0, 4, w - 1, h - 3], fill=color, outline=(150, 110, 20, 255))
    return img


def disk(w, h):
    img, d = canvas(w, h)
    d.rectangle([1, 1, w - 2, h - 2], fill=BLUE)
    d.rectangle([4, 1, w - 5, 6], fill=WHITE)
    d.rectangle([4, 9, w - 5, h - 2], fill=(200, 200, 200, 255))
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


TRIANGLE_WORDS = [('left', 'left'), ('right', 'right'), ('up', 'up'), ('down', 'down'),
                  ('Left', 'left'), ('Right', 'right'), ('Up', 'up'), ('Down', 'down'), ('back', 'left'),
                  ('forward', 'right')]


def ctrl_picture(name):
    """A picture of the shared list."""
    base = name.split('__')[0]
    if name.endswith('__UHD'):
        return doubled(ctrl_picture(base))
    if name.endswith('__DARK'):
        return darker(ctrl_picture(base))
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
        'open': lambda: folder(16, 16),
        'Dir': lambda: folder(16, 16),
        'MkDir': lambda: folder(16, 16, (120, 200, 80, 255)),
        'DirUp': lambda: folder(16, 16, (240, 210, 120, 255)),
        'Share': lambda: folder(16, 16, (110, 160, 230, 255)),
        'save': lambda: disk(16, 16),
        'save_as': lambda: disk(16, 16),
        'Diskette': lambda: disk(16, 16),
        'print': lambda: box(16, 16, (200, 200, 200, 255), SHADOW),
        'Computer': lambda: box(16, 16, (90, 150, 220, 255), TEXT),
        'Hd': lambda: box(16, 16, (170, 170, 170, 255), TEXT),
        'Flash': lambda: box(16, 16, (240, 120, 40, 255), TEXT),
        'menu_window': lambda: box(16, 16, WHITE, BLUE),
        'Group': lambda: box(16, 16, FACE, SHADOW),
        'Var': lambda: box(16, 16, FACE, SHADOW),
        'CdRom': lambda: dot(16, 16, 7, (190, 190, 210, 255)),
        'Network': lambda: dot(16, 16, 7, BLUE),
        'Home': lambda: triangle('up', 16, 12, (170, 60, 40, 255)),
        'new_doc': lambda: page(16, 16, False),
        'File': lambda: page(16, 16, False),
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
        'minus': lambda: sign(16, 16, False),
        'plus': lambda: sign(16, 16, True),
        'Minus': lambda: sign(9, 9, False, BLACK, 1, True),
        'Plus': lambda: sign(9, 9, True, BLACK, 1, True),
        'Toggle': lambda: sign(9, 9, True, BLACK, 1, True),
        'treeminus': lambda: sign(9, 9, False, BLACK, 1, True),
        'treeplus': lambda: sign(9, 9, True, BLACK, 1, True),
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


# Look pictures. The four states of a part: normal, hot, pressed, disabled.
STATE_FACE = [(225, 225, 225, 255), (235, 242, 252, 255), (195, 205, 220, 255), (240, 240, 240, 255)]
STATE_EDGE = [(112, 112, 112, 255), (60, 120, 210, 255), (40, 90, 170, 255), (190, 190, 190, 255)]
STATE_INK = [BLACK, BLACK, BLACK, (160, 160, 160, 255)]


def face(w, h, state, edge=1, hot=None, edge_color=None):
    """A nine-patch face: an outline, a uniform face inside; the hot spot at the margin."""
    img, d = canvas(w, h, STATE_FACE[state])
    color = edge_color or STATE_EDGE[state]
    for i in range(edge):
        d.rectangle([i, i, w - 1 - i, h - 1 - i], outline=color)
    m = hot if hot is not None else edge + 1
    return Pic(img, (m, m))


def track(state):
    shade = [(240, 240, 240, 255), (232, 232, 232, 255), (200, 200, 200, 255), (246, 246, 246, 255)][state]
    return Pic(canvas(8, 8, shade)[0])


def check_box(state, mark):
    img, d = canvas(13, 13)
    d.rectangle([0, 0, 12, 12], fill=WHITE if state != 3 else FACE, outline=STATE_EDGE[state])
    ink = STATE_INK[state]
    if mark == 1:
        img.alpha_composite(check_mark(9, 9, ink), (2, 2))
    elif mark == 2:
        d.rectangle([3, 3, 9, 9], fill=ink)
    return Pic(img)


def radio(state, mark):
    img, d = canvas(13, 13)
    d.ellipse([0, 0, 12, 12], fill=WHITE if state != 3 else FACE, outline=STATE_EDGE[state])
    if mark:
        d.ellipse([4, 4, 8, 8], fill=STATE_INK[state])
    return Pic(img)


def tab(state):
    img, d = canvas(10, 10, STATE_FACE[0] if state != 2 else WHITE)
    color = STATE_EDGE[1] if state == 1 else SHADOW
    d.line([(0, 9), (0, 0), (9, 0), (9, 9)], fill=color)
    return Pic(img, (3, 3))


def ctrls_picture(name):
    """A look picture of the widgets' look list."""
    m = re.fullmatch(r'([A-Za-z0-9]*?)([hpds]?)', name)
    part, suffix = m.group(1), m.group(2)
    # Names that end in a state letter only when they belong to a four-state group.
    groups = {'S0', 'S1', 'O0', 'O1', 'O2', 'B', 'EB', 'SB', 'SBHT', 'SBVT', 'OkB', 'SBVU', 'SBVL', 'SBHU',
              'SBHL', 'HTB', 'TAB', 'FTAB', 'LTAB', 'BTAB', 'TB', 'TB1'}
    if part not in groups:
        part, suffix = name, ''
    state = {'': 0, 'h': 1, 'p': 2, 's': 2, 'd': 3}[suffix]
    if part in ('S0', 'S1'):
        return radio(state, part == 'S1')
    if part in ('O0', 'O1', 'O2'):
        return check_box(state, int(part[1]))
    if part in ('B', 'EB', 'SB', 'SBHT', 'SBVT', 'HTB'):
        return face(12, 12, state, 1, 3 if part in ('B', 'EB') else 2)
    if part == 'OkB':
        return face(12, 12, state, 2, 3, STATE_EDGE[2] if state != 3 else None)
    if part in ('SBVU', 'SBVL', 'SBHU', 'SBHL'):
        return track(state)
    if part in ('TAB', 'FTAB', 'LTAB', 'BTAB'):
        return tab(state)
    if part == 'TB':
        return face(8, 8, state, 1, 2) if state in (1, 2) else Pic(canvas(8, 8)[0], (2, 2))
    if part == 'TB1':
        return face(8, 8, 2 if state == 0 else 1, 1, 2)
    single = {
        'OBlack': lambda: Pic(check_mark(13, 13)),
        'SBlack': lambda: Pic(dot(13, 13, 3)),
        'SizeGrip': lambda: Pic(size_grip()),
        'SBVI': lambda: Pic(grip(8, 8, False)),
        'SBHI': lambda: Pic(grip(8, 8, True)),
        'EFE': lambda: field_edge(SHADOW),
        'VE': lambda: field_edge(SHADOW),
        'PI': lambda: face(8, 8, 0, 1, 2),
        'VPI': lambda: face(8, 8, 0, 1, 2),
        'PIC': lambda: Pic(canvas(8, 8, GREEN)[0]),
        'VPIC': lambda: Pic(canvas(8, 8, GREEN)[0]),
        'TABB': lambda: face(10, 10, 0, 1, 2, SHADOW),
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
        return Pic(triangle(direction, w, h))
    raise SystemExit('no picture for ' + name)


def size_grip():
    img, d = canvas(12, 12)
    for i in range(3):
        for j in range(i + 1):
            x, y = 10 - 3 * (i - j), 10 - 3 * j
            d.rectangle([x - 1, y - 1, x, y], fill=SHADOW)
    return img


def field_edge(color):
    img, d = canvas(8, 8, WHITE)
    d.rectangle([0, 0, 7, 7], outline=color)
    return Pic(img, (2, 2))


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


main()
