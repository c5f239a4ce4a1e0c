#!/usr/bin/env python3
"""Pillow's resize as the reference of the rescaler.

  pilresize.py IN W H OUTW OUTH FILTER OUT
IN holds W x H premultiplied pixels (bytes b, g, r, a); they are resized as Pillow's
premultiplied mode "RGBa" with the filter (BOX, BILINEAR, ...) and written to OUT in the
same byte order.
"""
import sys

import numpy as np
from PIL import Image

src, w, h, ow, oh, name, out = sys.argv[1:]
w, h, ow, oh = int(w), int(h), int(ow), int(oh)
px = np.fromfile(src, dtype=np.uint8).reshape(h, w, 4)
img = Image.frombytes('RGBa', (w, h), px[:, :, [2, 1, 0, 3]].tobytes())
res = img.resize((ow, oh), getattr(Image, name))
q = np.frombuffer(res.tobytes(), dtype=np.uint8).reshape(oh, ow, 4)
q[:, :, [2, 1, 0, 3]].tofile(out)
