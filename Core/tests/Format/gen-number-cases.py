#!/usr/bin/python3
# Writes number texts as Python gives them, for the number formatting tests. Run by the
# build: gen-number-cases.py OUTPUT. Lines:
#   G bits digits exponent   the 15 significant digits of the double with those bits,
#                            correctly rounded (Python's '%.14e'), and its decimal exponent;
#                            doubles whose expansion ties at the 15th digit are left out
#   R n text                 Roman numeral (python3-roman)
#   A n text                 bijective base 26 (the column letters of a spreadsheet)
import random
import struct
import sys
from fractions import Fraction

import roman

rng = random.Random(1131)
out = []


def tie(x, e):
    # x * 10^(14 - e) has a fraction of exactly one half
    f = Fraction(x) * Fraction(10) ** (14 - e)
    return f.denominator == 2


for i in range(20000):
    if i % 4 == 0:
        bits = rng.getrandbits(64)
    else:  # numbers of everyday size
        bits = struct.unpack('<Q', struct.pack('<d', rng.uniform(-1e6, 1e6) * 10 ** rng.randint(-8, 8)))[0]
    x = struct.unpack('<d', struct.pack('<Q', bits))[0]
    if x != x or x in (float('inf'), float('-inf')) or x == 0:
        continue
    m, e = ('%.14e' % abs(x)).split('e')
    e = int(e)
    if tie(abs(x), e):
        continue
    out.append('G %d %s %d' % (bits, m.replace('.', ''), e))

for n in range(1, 4000):
    out.append('R %d %s' % (n, roman.toRoman(n)))


def letters(n):
    s = ''
    while n > 0:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


for n in list(range(1, 1000)) + [rng.randint(1, 2 ** 31 - 1) for _ in range(1000)]:
    out.append('A %d %s' % (n, letters(n)))

with open(sys.argv[1], 'w') as f:
    f.write('\n'.join(out) + '\n')
