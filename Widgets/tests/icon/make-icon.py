#!/usr/bin/python3
# Writes an icon file with a 16x16 and a 32x32 image of 32 bits a pixel: a disc whose alpha
# falls off towards its edge, on transparent corners, so that the alpha a reader recovers can
# be checked pixel by pixel.
import struct, sys

def image(n):
    rows = []
    c = (n - 1) / 2
    for y in range(n - 1, -1, -1):          # bottom-up, as in a DIB
        row = b''
        for x in range(n):
            d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5 / (n / 2)
            a = 0 if d >= 1 else int(255 * min(1, 2 * (1 - d)))
            row += bytes((40 + 6 * x, 200 - 5 * y, 120, a))   # B G R A
        rows.append(row)
    mask_row = ((n + 31) // 32) * 4
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b''.join(rows) + bytes(mask_row * n)

sizes = [16, 32]
images = [image(n) for n in sizes]
out = struct.pack('<HHH', 0, 1, len(sizes))
offset = 6 + 16 * len(sizes)
for n, data in zip(sizes, images):
    out += struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(sys.argv[1], 'wb') as f:
    f.write(out + b''.join(images))
