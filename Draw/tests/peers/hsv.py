#!/usr/bin/env python3
"""Each line of in.txt holds r g b h s v: writes colorsys's rgb_to_hsv of the first three
and hsv_to_rgb of the last three to out.txt, one line each, as exact reprs."""
import colorsys

with open('out.txt', 'w') as out:
    for line in open('in.txt'):
        v = [float(x) for x in line.split()]
        r = colorsys.rgb_to_hsv(*v[:3]) + colorsys.hsv_to_rgb(*v[3:])
        out.write(' '.join(repr(x) for x in r) + '\n')
