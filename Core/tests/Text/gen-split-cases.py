#!/usr/bin/python3
# Writes texts split by Python's str.split, for the split tests. Run by the build:
# gen-split-cases.py OUTPUT. Each line: the text, the separator (both UTF-8 in hexadecimal),
# the number of parts and the parts in hexadecimal, fields separated by tabs.
import random
import sys

rng = random.Random(2121)
alphabet = ['a', 'b', ',', ';', '\u00e9', '\u20ac', ' ']
separators = [',', ';', ' ', '\u00e9', 'ab', ',;', 'aa', ';;', 'a,b']

with open(sys.argv[1], 'w') as out:
    for i in range(600):
        text = ''.join(rng.choice(alphabet) for _ in range(rng.randrange(12)))
        sep = rng.choice(separators)
        parts = text.split(sep)
        out.write('%s\t%s\t%d\t%s\n' % (text.encode().hex(), sep.encode().hex(), len(parts),
                                        '\t'.join(p.encode().hex() for p in parts)))
