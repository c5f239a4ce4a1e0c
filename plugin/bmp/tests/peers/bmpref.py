#!/usr/bin/env python3
"""The reference renderings of bmpsuite (html/*.png, or any image Pillow reads) as
premultiplied bytes blue, green, red, alpha: bmpref.py OUT FILE... writes OUT/NAME.ref
for each FILE that Pillow reads."""
import os
import sys

import numpy as np
from PIL import Image

for path in sys.argv[2:]:
    try:
        v = np.array(Image.open(path).convert('RGBA')).astype(np.int64)
    except Exception:  # a file Pillow refuses has no reference
        continue
    a = v[:, :, 3:4]
    v[:, :, :3] = v[:, :, :3] * (a + (a >> 7)) >> 8
    v[:, :, [2, 1, 0, 3]].astype(np.uint8).tofile(os.path.join(sys.argv[1], os.path.basename(path) + '.ref'))
