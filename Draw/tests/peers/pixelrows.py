#!/usr/bin/env python3
"""The pixel-row formulas in numpy, as the reference of the row routines.

rows.bin holds two rows of N pixels (bytes b, g, r, a), the target then the source. For
each routine a file NAME.bin gets the resulting target row. The colour arguments are fixed
here and in the test: colour (red 200, green 30, blue 90), straight colour pixel
(b 10, g 220, r 130, a 170), opacity 100, channel factors 3/2.
"""
import numpy as np

raw = np.fromfile('rows.bin', dtype=np.uint8).astype(np.int64)
n = raw.size // 8
t = raw[:4 * n].reshape(n, 4)
s = raw[4 * n:].reshape(n, 4)
ta, sa = t[:, 3:4], s[:, 3:4]
colour = np.array([90, 30, 200, 0])   # b, g, r of Color(200, 30, 90)
over_colour = np.array([10, 220, 130, 170])

# The straight blend table: weight and alpha for source alpha x and target alpha y.
x = np.arange(256, dtype=np.float64)[:, None] / 255.0   # source
y = np.arange(256, dtype=np.float64)[None, :] / 255.0   # target
e = x + y - x * y
alpha = np.clip((e * 255 + 0.5).astype(np.int64), 0, 255)
with np.errstate(divide='ignore', invalid='ignore'):
    weight = np.where(e > 0.001, (x * 256 / np.where(e > 0, e, 1) + 0.5).astype(np.int64), 0)


def put(name, rows):
    np.asarray(rows & 255, dtype=np.uint8).tofile(name + '.bin')


def with_alpha(rgb, a):
    out = rgb.copy()
    out[:, 3:4] = a
    return out


w = sa + (sa >> 7)
put('premultiply', with_alpha(s * w >> 8, sa))
recip = np.where(sa > 0, 65536 // np.maximum(sa, 1), 0)
put('unmultiply', with_alpha(np.minimum(s * recip >> 8, 255), sa))
w = 256 - sa - (sa >> 7)
over = (t * w >> 8) + s
put('over', over)
put('alphablendopaque', with_alpha(over, 255))
w = sa + (sa >> 7)
mix = t + ((colour - t) * w >> 8)
put('blendcolorover', with_alpha(mix, sa + (ta * (256 - w) >> 8)))
put('alphablendcolor', with_alpha(mix, 255))
put('blendstraightopaque', with_alpha(t + (w * (s - t) >> 8), 255))
w = sa * (100 * 258) >> 16
put('blendstraightopacity', with_alpha(t + (w * (s - t) >> 8), 255))
ew, ea = weight[s[:, 3], t[:, 3]][:, None], alpha[s[:, 3], t[:, 3]][:, None]
put('blendstraight', with_alpha(t + (ew * (s - t) >> 8), ea))
put('blendcolorstraight', with_alpha(t + (ew * (colour - t) >> 8), ea))
ew, ea = weight[t[:, 3], over_colour[3]][:, None], alpha[t[:, 3], over_colour[3]][:, None]
put('blendstraightovercolor', with_alpha(over_colour + ((t - over_colour) * ew >> 8), ea))
table = np.clip(3 * (2 * np.arange(256) + 1) // 4, 0, 255)
put('multiplychannels', table[s])
