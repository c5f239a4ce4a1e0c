#!/usr/bin/env python3
"""The mean error of Pillow's median-cut palette.

  pilquantize.py IN W H COLORS
IN holds W x H opaque pixels (bytes b, g, r, a). Prints the mean absolute difference per
channel between the image and its remapping to Pillow's median-cut palette of COLORS
entries (no dithering).
"""
import sys

import numpy as np
from PIL import Image

src, w, h, colors = sys.argv[1:]
w, h = int(w), int(h)
px = np.fromfile(src, dtype=np.uint8).reshape(h, w, 4)[:, :, [2, 1, 0]]
img = Image.frombytes('RGB', (w, h), px.tobytes())
q = img.quantize(colors=int(colors), method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
back = np.asarray(q.convert('RGB'), dtype=np.int32)
print(np.abs(back - px.astype(np.int32)).mean())
