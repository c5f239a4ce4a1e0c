#!/usr/bin/env python3
"""cairo (through pycairo) as the peer of the painter benchmark: the same scenes as
PainterBench.cpp, each timed here as the best of RUNS runs in seconds, one per line.

  cairopeer.py RUNS W H
Scenes, in order: polygons, strokes, dashes, circles, gradients, image.
"""
import math
import sys
import time

import cairo


class Lcg:
    def __init__(self):
        self.s = 12345

    def next(self, n):
        self.s = (self.s * 1103515245 + 12345) & 0x7fffffff
        return (self.s >> 8) % n


def polygons(c, w, h):
    r = Lcg()
    for i in range(400):
        c.move_to(r.next(w), r.next(h))
        for k in range(5):
            c.line_to(r.next(w), r.next(h))
        c.close_path()
        c.set_source_rgba(r.next(256) / 255, r.next(256) / 255, r.next(256) / 255, 0.7)
        c.fill()


def strokes(c, w, h):
    r = Lcg()
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_width(6)
    for i in range(200):
        c.move_to(r.next(w), r.next(h))
        for k in range(4):
            c.line_to(r.next(w), r.next(h))
        c.set_source_rgb(r.next(256) / 255, 0, 0)
        c.stroke()


def dashes(c, w, h):
    r = Lcg()
    c.set_line_width(2)
    c.set_dash([8, 4])
    for i in range(300):
        c.move_to(r.next(w), r.next(h))
        c.line_to(r.next(w), r.next(h))
        c.set_source_rgb(0, 0, 0)
        c.stroke()


def circles(c, w, h):
    r = Lcg()
    for i in range(500):
        c.arc(r.next(w), r.next(h), 3 + r.next(40), 0, 2 * math.pi)
        c.close_path()
        c.set_source_rgba(0, r.next(256) / 255, 0, 0.5)
        c.fill()


def gradients(c, w, h):
    for i in range(20):
        g = cairo.LinearGradient(0, 0, w, h)
        g.add_color_stop_rgba(0, 1, 0, 0, 1)
        g.add_color_stop_rgba(1, 0, 0, 1, 1)
        c.rectangle(0, 0, w, h)
        c.set_source(g)
        c.fill()
        g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, h / 2)
        g.add_color_stop_rgba(0, 1, 1, 1, 1)
        g.add_color_stop_rgba(1, 0, 0, 0, 0.5)
        c.rectangle(0, 0, w, h)
        c.set_source(g)
        c.fill()


def image(c, w, h, src):
    for i in range(20):
        c.save()
        c.rectangle(0, 0, w, h)
        c.scale(w / 300 * 0.9, h / 200 * 0.9)
        c.rotate(0.1)
        c.set_source_surface(src, 0, 0)
        c.get_source().set_filter(cairo.FILTER_BILINEAR)
        c.fill()
        c.restore()


runs, w, h = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
src = cairo.ImageSurface(cairo.FORMAT_ARGB32, 300, 200)
sc = cairo.Context(src)
g = cairo.LinearGradient(0, 0, 300, 200)
g.add_color_stop_rgb(0, 0.2, 0.5, 0.9)
g.add_color_stop_rgb(1, 0.9, 0.6, 0.1)
sc.set_source(g)
sc.paint()
for scene in (polygons, strokes, dashes, circles, gradients, image):
    best = 1e9
    for _ in range(runs):
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        c = cairo.Context(surface)
        c.set_tolerance(0.3)
        c.set_source_rgb(1, 1, 1)
        c.paint()
        t = time.perf_counter()
        if scene is image:
            image(c, w, h, src)
        else:
            scene(c, w, h)
        surface.flush()
        best = min(best, time.perf_counter() - t)
    print(best)
