#!/usr/bin/env python3
"""Image-list blocks made by Python's zlib, as the lists' data is compiled.

  imlblock.py OUT CUT ENTRY...
ENTRY is flags,res,w,h,hx,hy,sx,sy,seed: a 13-byte header (flags in bits 0-5 and the
resolution code in bits 6-7 of the first byte, then six little-endian 16-bit numbers)
followed by w x h pixels as r, g, b, a with pixel i = ((seed + 3i), (seed + 5i), (seed + 7i),
(11 seed + i)), each modulo 256. CUT bytes are dropped from the end of the entries before
they are compressed; 20 zero bytes follow the zlib stream, as in padded built-in blocks.
"""
import struct
import sys
import zlib

out, cut = sys.argv[1], int(sys.argv[2])
raw = b''
for entry in sys.argv[3:]:
    flags, res, w, h, hx, hy, sx, sy, seed = (int(v) for v in entry.split(','))
    raw += struct.pack('<BHHHHHH', flags | res << 6, w, h, hx, hy, sx, sy)
    raw += bytes(b & 255 for i in range(w * h)
                 for b in (seed + 3 * i, seed + 5 * i, seed + 7 * i, 11 * seed + i))
raw = raw[:len(raw) - cut]
with open(out, 'wb') as f:
    f.write(zlib.compress(raw) + bytes(20))
