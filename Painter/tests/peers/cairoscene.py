#!/usr/bin/env python3
"""cairo as the reference renderer of the painter's tests.

  cairoscene.py SCENE W H OUT
Renders the named scene (the same scenes as PeerTest.cpp paints) into a W x H ARGB32 image
on an opaque white background and writes its pixels to OUT as premultiplied bytes b, g, r, a
(cairo's own order on a little-endian machine).
"""
import math
import sys

import cairo


def star(c):
    c.move_to(50, 5)
    for i in range(1, 5):
        a = -math.pi / 2 + i * 4 * math.pi / 5
        c.line_to(50 + 45 * math.cos(a), 50 + 45 * math.sin(a))
    c.close_path()


def polygon(c):
    star(c)
    c.set_source_rgb(0.8, 0.2, 0.1)
    c.fill()
    c.translate(100, 0)
    star(c)
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    c.set_source_rgb(0.1, 0.3, 0.9)
    c.fill()


def shapes(c):
    c.arc(50, 50, 40.3, 0, 2 * math.pi)
    c.close_path()
    c.set_source_rgba(0, 0.5, 0, 1)
    c.fill()
    c.arc(120, 40, 30, 0, 2 * math.pi)
    c.close_path()
    c.set_source_rgba(0.9, 0.1, 0.1, 0.5)
    c.fill()
    c.rectangle(100.5, 60.25, 80, 30)
    c.set_source_rgba(0, 0, 1, 0.6)
    c.fill()


def strokes(c):
    c.set_source_rgb(0, 0, 0)
    y = 20
    for join, cap in ((cairo.LINE_JOIN_MITER, cairo.LINE_CAP_BUTT),
                      (cairo.LINE_JOIN_ROUND, cairo.LINE_CAP_ROUND),
                      (cairo.LINE_JOIN_BEVEL, cairo.LINE_CAP_SQUARE)):
        c.move_to(15, y)
        c.line_to(60, y + 20)
        c.line_to(100, y)
        c.line_to(180, y + 10)
        c.set_line_join(join)
        c.set_line_cap(cap)
        c.set_line_width(7)
        c.stroke()
        y += 30
    c.set_line_cap(cairo.LINE_CAP_BUTT)
    c.set_dash([12, 5, 3, 5], 4)
    c.set_line_width(3)
    c.move_to(10, 105)
    c.line_to(190, 112)
    c.stroke()


def gradients(c):
    g = cairo.LinearGradient(10, 0, 90, 0)
    g.add_color_stop_rgba(0, 1, 0, 0, 1)
    g.add_color_stop_rgba(0.5, 1, 1, 0, 1)
    g.add_color_stop_rgba(1, 0, 0, 1, 1)
    c.rectangle(0, 0, 100, 60)
    c.set_source(g)
    c.fill()
    r = cairo.RadialGradient(150, 30, 0, 150, 30, 40)
    r.add_color_stop_rgba(0, 1, 1, 1, 1)
    r.add_color_stop_rgba(1, 0, 0.4, 0, 1)
    c.rectangle(100, 0, 100, 60)
    c.set_source(r)
    c.fill()
    g = cairo.LinearGradient(0, 70, 0, 90)
    g.set_extend(cairo.EXTEND_REFLECT)
    g.add_color_stop_rgba(0, 0, 0, 0, 1)
    g.add_color_stop_rgba(1, 0, 0.8, 0.8, 1)
    c.rectangle(0, 60, 200, 60)
    c.set_source(g)
    c.fill()


def clipped(c):
    c.arc(100, 60, 50, 0, 2 * math.pi)
    c.clip()
    c.rectangle(20, 20, 160, 40)
    c.set_source_rgb(0.2, 0.6, 0.2)
    c.fill()


scenes = {'polygon': polygon, 'shapes': shapes, 'strokes': strokes, 'gradients': gradients,
          'clipped': clipped}

name, w, h, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
c = cairo.Context(surface)
c.set_source_rgb(1, 1, 1)
c.paint()
c.set_antialias(cairo.ANTIALIAS_GRAY)
c.set_tolerance(0.3)
scenes[name](c)
surface.flush()
data = surface.get_data()
stride = surface.get_stride()
with open(out, 'wb') as f:
    for y in range(h):
        f.write(bytes(data[y * stride:y * stride + 4 * w]))
