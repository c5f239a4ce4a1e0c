#!/usr/bin/env python3
"""Packed image strings made and read with Python's zlib.

  packed.py make OUT   writes a 3 x 2 image of four bytes a pixel (red, green, blue, alpha)
                       with hot spot (1, 2), dots (30, 40) and resolution flag 0x80
  packed.py read IN    prints the header fields and the inflated pixel bytes in hex
  packed.py black OUT WIDTH HEIGHT
                       writes an opaque black image of three bytes a pixel
"""
import struct
import sys
import zlib

if sys.argv[1] == 'black':
    width, height = int(sys.argv[3]), int(sys.argv[4])
    z = zlib.compressobj(1)
    row = bytes(3 * width)
    data = b''.join(z.compress(row) for _ in range(height)) + z.flush()
    open(sys.argv[2], 'wb').write(struct.pack('<B6H', 3, width, height, 0, 0, 0, 0) + data)
elif sys.argv[1] == 'make':
    pixels = bytes(range(24))
    head = struct.pack('<B6H', 4 | 0x80, 3, 2, 1, 2, 30, 40)
    open(sys.argv[2], 'wb').write(head + zlib.compress(pixels, 9))
else:
    data = open(sys.argv[2], 'rb').read()
    fields = struct.unpack('<B6H', data[:13])
    print(' '.join(str(f) for f in fields), zlib.decompress(data[13:]).hex())
