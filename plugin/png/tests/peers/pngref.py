#!/usr/bin/env python3
"""Reference decodings of PNG files by Pillow and by netpbm's pngtopam.

  pngref.py OUT FILE...
For every FILE writes OUT/NAME.pil and OUT/NAME.pam: the pixels as premultiplied bytes
blue, green, red, alpha, rows from the top (c * (a + (a >> 7)) >> 8, the premultiplication
of the decoder under test). 16-bit samples keep their high byte; gamma is ignored. A tool
that refuses a file writes nothing for it.
"""
import os
import subprocess
import sys

import numpy as np
from PIL import Image


def premultiplied(rgba):
    rgba = rgba.astype(np.int64)
    a = rgba[:, :, 3:4]
    out = rgba.copy()
    out[:, :, :3] = rgba[:, :, :3] * (a + (a >> 7)) >> 8
    return out[:, :, [2, 1, 0, 3]].astype(np.uint8)


def pillow(path):
    im = Image.open(path)
    im.load()
    if im.mode in ('I', 'I;16', 'I;16B'):  # 16-bit grey: the high byte, the key on 16 bits
        raw = np.array(im).astype(np.int64)
        g = raw >> 8
        a = np.full(g.shape, 255)
        if 'transparency' in im.info:
            a[raw == im.info['transparency']] = 0
        return np.dstack([g, g, g, a])
    return np.array(im.convert('RGBA'))


def pngtopam(path):
    data = subprocess.run(['pngtopam', '-alphapam', path], capture_output=True, check=True).stdout
    head, _, body = data.partition(b'ENDHDR\n')
    fields = dict(line.split(b' ', 1) for line in head.split(b'\n')[1:] if b' ' in line)
    w, h, depth, maxval = (int(fields[k]) for k in (b'WIDTH', b'HEIGHT', b'DEPTH', b'MAXVAL'))
    v = np.frombuffer(body, dtype='>u2' if maxval > 255 else np.uint8).astype(np.int64).reshape(h, w, depth)
    v = v >> 8 if maxval > 255 else v * 255 // maxval
    if depth == 2:
        v = np.dstack([v[:, :, 0], v[:, :, 0], v[:, :, 0], v[:, :, 1]])
    return v


out = sys.argv[1]
for path in sys.argv[2:]:
    name = os.path.basename(path)
    for ext, decode in (('pil', pillow), ('pam', pngtopam)):
        try:
            premultiplied(decode(path)).tofile(os.path.join(out, name + '.' + ext))
        except Exception:
            pass
