#!/usr/bin/env python3
"""Valid BMP files of large images:
  largebmp.py OUT WIDTH HEIGHT rows|rle8
rows: 1 bit a pixel, uncompressed, every pixel black. rle8: 8-bit run-length data in runs
of at most 255 pixels, black and white bands of 100 rows, black first. Prints the size and
the mode that Pillow reads from the file's header.
"""
import struct
import sys

from PIL import Image

out, width, height, kind = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
if kind == 'rows':
    bits, compression, palette = 1, 0, b'\0\0\0\0\xff\xff\xff\0'
    data = bytes((width + 31) // 32 * 4 * height)
else:
    bits, compression, palette = 8, 1, b'\0\0\0\0\xff\xff\xff\0' + bytes(4 * 254)
    rows = []
    for y in range(height):  # the file's rows run from the bottom
        index = (height - 1 - y) // 100 % 2
        runs = bytearray()
        for x in range(0, width, 255):
            runs += bytes((min(255, width - x), index))
        rows.append(bytes(runs) + b'\0\0')
    data = b''.join(rows) + b'\0\1'
info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, len(data),
                   2835, 2835, 0, 0)
offset = 14 + len(info) + len(palette)
with open(out, 'wb') as f:
    f.write(b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset) + info + palette + data)
Image.MAX_IMAGE_PIXELS = None
with Image.open(out) as im:
    print(im.size[0], im.size[1], im.mode)
