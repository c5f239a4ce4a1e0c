#!/usr/bin/env python3
"""The peers of the drawing benchmarks: Pillow and numpy, timed here, each figure the best
of RUNS runs in seconds, one per line.

  drawpeer.py png-decode RUNS FILE              Image.open + load
  drawpeer.py png-encode RUNS RAW W H MODE      save as PNG, zlib level 6 (MODE RGBA or P)
  drawpeer.py resize RUNS RAW W H OW OH FILTER  premultiplied RGBa, Image.resize
  drawpeer.py rows RUNS RAW RAW2                premultiply, unmultiply and over in numpy
  drawpeer.py blur RUNS RAW W H RADIUS...       premultiplied RGBa, ImageFilter.GaussianBlur
RAW files hold pixels as bytes blue, green, red, alpha (P: one index byte a pixel, then a
768-byte palette).
"""
import io
import sys
import time

import numpy as np
from PIL import Image, ImageFilter


def best(runs, f):
    t = 1e9
    for _ in range(runs):
        s = time.perf_counter()
        f()
        t = min(t, time.perf_counter() - s)
    return t


def rgba(path, w, h):
    px = np.fromfile(path, dtype=np.uint8).reshape(h, w, 4)
    return px[:, :, [2, 1, 0, 3]].tobytes()


op, runs = sys.argv[1], int(sys.argv[2])
a = sys.argv[3:]
if op == 'png-decode':
    data = open(a[0], 'rb').read()
    print(best(runs, lambda: Image.open(io.BytesIO(data)).load()))
elif op == 'png-encode':
    w, h = int(a[1]), int(a[2])
    if a[3] == 'P':
        raw = open(a[0], 'rb').read()
        im = Image.frombytes('P', (w, h), raw[:w * h])
        im.putpalette(raw[w * h:w * h + 768])
    else:
        im = Image.frombytes('RGBA', (w, h), rgba(a[0], w, h))
    print(best(runs, lambda: im.save(io.BytesIO(), 'PNG', compress_level=6)))
elif op == 'resize':
    w, h, ow, oh = (int(x) for x in a[1:5])
    im = Image.frombytes('RGBa', (w, h), rgba(a[0], w, h))
    f = getattr(Image, a[5])
    print(best(runs, lambda: im.resize((ow, oh), f)))
elif op == 'blur':
    w, h = int(a[1]), int(a[2])
    im = Image.frombytes('RGBa', (w, h), rgba(a[0], w, h))
    for r in a[3:]:
        print(best(runs, lambda: im.filter(ImageFilter.GaussianBlur(float(r)))))
elif op == 'rows':
    t = np.fromfile(a[0], dtype=np.uint8).reshape(-1, 4).astype(np.uint32)
    s = np.fromfile(a[1], dtype=np.uint8).reshape(-1, 4).astype(np.uint32)
    recip = np.array([0] + [65536 // i for i in range(1, 256)], dtype=np.uint32)

    def premultiply():
        a = s[:, 3:4]
        out = s * (a + (a >> 7)) >> 8
        out[:, 3] = s[:, 3]
        return out.astype(np.uint8)

    def unmultiply():
        a = s[:, 3:4]
        out = np.minimum(s * recip[a] >> 8, 255)
        out[:, 3] = s[:, 3]
        return out.astype(np.uint8)

    def over():
        a = s[:, 3:4]
        return (((t * (256 - a - (a >> 7))) >> 8) + s).astype(np.uint8)

    for f in (premultiply, unmultiply, over):
        print(best(runs, f))
