#!/usr/bin/env python3
"""Pillow's GaussianBlur as the reference of the blur.

  pilblur.py IN W H RADIUS OUT
IN holds W x H premultiplied pixels (bytes b, g, r, a); they are blurred as Pillow's mode
"RGBa" with the deviation RADIUS and written to OUT in the same byte order.
"""
import sys

import numpy as np
from PIL import Image, ImageFilter

src, w, h, radius, out = sys.argv[1:]
w, h = int(w), int(h)
px = np.fromfile(src, dtype=np.uint8).reshape(h, w, 4)
img = Image.frombytes('RGBa', (w, h), px[:, :, [2, 1, 0, 3]].tobytes())
res = img.filter(ImageFilter.GaussianBlur(float(radius)))
q = np.frombuffer(res.tobytes(), dtype=np.uint8).reshape(h, w, 4)
q[:, :, [2, 1, 0, 3]].tofile(out)
