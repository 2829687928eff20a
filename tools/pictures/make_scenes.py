#!/usr/bin/env python3
"""Draws the road-scene pictures (sc_*) of the safe-driving subject as plain
SVG 1.1 files in data/pictures/.

Most scenes are a driver's view: a road in perspective from the driver's seat
(camera 1.25 m above the road, right-hand traffic, the learner's car in the
right-hand lane), with vehicles, people, signs and lights standing on it and
an optional weather overlay (fog, rain, night, snow, ice, wind, water). A few
are seen from behind and above the learner's car (breakdowns, accidents), or
are close-ups (the instrument cluster, dangerous-goods placards).
Animations are folders sc_*.gif.d/ of numbered frames.

Everything is drawn with bold shapes so it still reads at the 320 x 180 size
of the practice window. Signs reuse the road-sign generator's drawings, and
warning lamps reuse the k1d_* lamp pictures, so the set matches the rest of
the bank. The catalogue of what each picture shows is data/pictures/SCENES.md.

Run from anywhere: python3 tools/pictures/make_scenes.py
"""
import math
import os
import random
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, '..', '..', 'data', 'pictures'))
sys.path.insert(0, HERE)
import make_k1_signs as signgen  # noqa: E402  (sign drawings are shared)

W, H = 640, 360
HY = 140.0        # horizon on screen
FOC = 560.0       # focal length in pixels
CAM = 1.25        # eye height above the road, metres
FONT = 'Noto Sans CJK SC, sans-serif'

SKY_TOP, SKY_LOW = '#8fc3ee', '#d8ecfb'
GRASS = '#86b463'
GRASS_FAR = '#9cc27c'
ASPHALT = '#66696f'
LINE_W = '#f4f4f4'
LINE_Y = '#f0be00'
KERB = '#c9c9c9'
PAVE = '#b9b3a8'
RED = '#d7141a'
AMBER = '#ffa200'
GREEN_LAMP = '#19c25a'
BLUE = '#1f4fa8'
GREENSIGN = '#0b7a3e'
BLACK = '#111111'
WHITE = '#ffffff'
OWN = '#c8202a'    # the learner's car, when it is seen from outside

# ---------------------------------------------------------------- SVG text


def f1(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def fs(v):
    """A scale factor: keeps small factors exact."""
    return '%.5g' % v


def pts(points):
    return ' '.join('%s,%s' % (f1(x), f1(y)) for x, y in points)


def poly(points, fill, op=None, stroke=None, sw=0):
    s = '<polygon points="%s" fill="%s"' % (pts(points), fill)
    if op is not None:
        s += ' fill-opacity="%s"' % f1(op)
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, f1(sw))
    return s + '/>'


def pline(points, c, w, cap='round', op=None):
    s = ('<polyline points="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" '
         'stroke-linejoin="round"' % (pts(points), c, f1(w), cap))
    if op is not None:
        s += ' stroke-opacity="%s"' % f1(op)
    return s + '/>'


def rect(x, y, w, h, fill, rx=0, op=None, stroke=None, sw=0):
    s = '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"' % (f1(x), f1(y), f1(w), f1(h), fill)
    if rx:
        s += ' rx="%s"' % f1(rx)
    if op is not None:
        s += ' fill-opacity="%s"' % f1(op)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, f1(sw))
    return s + '/>'


def circ(cx, cy, r, fill, op=None, stroke=None, sw=0):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"' % (f1(cx), f1(cy), f1(r), fill)
    if op is not None:
        s += ' fill-opacity="%s"' % f1(op)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, f1(sw))
    return s + '/>'


def ell(cx, cy, rx, ry, fill, op=None):
    s = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"' % (f1(cx), f1(cy), f1(rx), f1(ry), fill)
    if op is not None:
        s += ' fill-opacity="%s"' % f1(op)
    return s + '/>'


def fpath(d, fill, op=None):
    s = '<path d="%s" fill="%s"' % (d, fill)
    if op is not None:
        s += ' fill-opacity="%s"' % f1(op)
    return s + '/>'


def spath(d, c, w, op=None):
    s = ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
         'stroke-linejoin="round"' % (d, c, f1(w)))
    if op is not None:
        s += ' stroke-opacity="%s"' % f1(op)
    return s + '/>'


def text(x, y, s, size, fill, anchor='middle', weight='bold'):
    return ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" fill="%s" '
            'text-anchor="%s">%s</text>' % (f1(x), f1(y), FONT, f1(size), weight, fill, anchor, s))


def g(body, tx=0, ty=0, s=1.0, rot=0, sx=None):
    t = 'translate(%s,%s)' % (f1(tx), f1(ty))
    if rot:
        t += ' rotate(%s)' % f1(rot)
    if sx is not None:
        t += ' scale(%s,%s)' % (fs(sx), fs(s))
    elif s != 1.0:
        t += ' scale(%s)' % fs(s)
    return '<g transform="%s">%s</g>' % (t, body)


def document(body, defs=''):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="640" height="360" '
            'viewBox="0 0 640 360">\n%s%s\n</svg>\n'
            % ('<defs>%s</defs>\n' % defs if defs else '', body))


def vgrad(ident, stops):
    s = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f1(o), c, f1(a))
                for o, c, a in stops)
    return '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % (ident, s)


def rgrad(ident, stops):
    s = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f1(o), c, f1(a))
                for o, c, a in stops)
    return '<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">%s</radialGradient>' % (ident, s)


DEFS = (vgrad('sky', [(0, SKY_TOP, 1), (1, SKY_LOW, 1)])
        + vgrad('skydull', [(0, '#9aa3ab', 1), (1, '#c9cdd1', 1)])
        + vgrad('skynight', [(0, '#05070d', 1), (1, '#1b2233', 1)])
        + vgrad('fogband', [(0, '#e9ecee', 0.55), (0.45, '#e9ecee', 1), (1, '#e9ecee', 0.0)])
        + rgrad('glow', [(0, '#ffffff', 1), (0.25, '#fffbe0', 0.9), (1, '#fff2b0', 0)])
        + rgrad('glowred', [(0, '#ffd0d0', 1), (0.3, '#ff2a2a', 0.8), (1, '#ff0000', 0)])
        + rgrad('glowamber', [(0, '#fff0c0', 1), (0.3, '#ffa200', 0.8), (1, '#ff8c00', 0)])
        + rgrad('glowblue', [(0, '#d8e6ff', 1), (0.3, '#2a6bff', 0.8), (1, '#0040ff', 0)])
        + rgrad('glowfog', [(0, '#ffffff', 0.9), (1, '#ffffff', 0)])
        + rgrad('fire', [(0, '#fff3a0', 1), (0.4, '#ff9a00', 0.95), (1, '#e02000', 0)]))

# ---------------------------------------------------------------- the road and the camera


class Road:
    """Road centre line bends by `curve` (lateral metres = curve * z * z) and
    rises by `grade` (metres per metre); `crest` cuts the view at a summit."""

    def __init__(self, curve=0.0, grade=0.0, crest=None, zmax=400.0, dip=None, cam=CAM, hy=HY):
        self.curve, self.grade, self.crest, self.zmax, self.dip = curve, grade, crest, zmax, dip
        self.cam, self.hy = cam, hy

    def off(self, z):
        return self.curve * z * z

    def elev(self, z):
        e = self.grade * z
        if self.dip:           # (start, depth): the road drops away beyond start
            z0, d = self.dip
            if z > z0:
                e -= min(d, (z - z0) * 0.25)
        return e

    def P(self, x, z, h=0.0):
        z = max(z, 0.5)
        return (320 + FOC * (x + self.off(z)) / z, self.hy + FOC * (self.cam - self.elev(z) - h) / z)

    def scale(self, z):
        return FOC / max(z, 0.5)

    def zs(self, z0, z1, n=40):
        """Samples between z0 and z1, denser near the camera."""
        z1 = min(z1, self.zmax if self.crest is None else self.crest)
        if z1 <= z0:
            return []
        a, b = math.log(z0), math.log(z1)
        return [math.exp(a + (b - a) * i / n) for i in range(n + 1)]

    def strip(self, x0, x1, z0, z1, fill, op=None, n=40):
        zz = self.zs(z0, z1, n)
        if not zz:
            return ''
        left = [self.P(x0, z) for z in zz]
        right = [self.P(x1, z) for z in reversed(zz)]
        return poly(left + right, fill, op)


Z0 = 3.0  # nearest distance drawn (just under the bottom edge)


class Scene:
    """Collects drawing items keyed by distance and paints them far to near.
    Light items (lamps, glows) are painted after the weather overlay."""

    def __init__(self, road=None, sky='sky', ground=GRASS):
        self.road = road or Road()
        self.items = []      # (z, order, svg)
        self.lights = []     # (z, order, svg)
        self.top = []        # painted last (dashboard, mirrors)
        self.overlay = []    # weather, painted between items and lights
        self.n = 0
        self.sky = sky
        self.ground = ground
        self.back = []       # background (mountains, buildings on the horizon)

    def add(self, z, body, light=''):
        self.n += 1
        if body:
            self.items.append((z, self.n, body))
        if light:
            self.lights.append((z, self.n, light))

    def sprite(self, x, z, body, light='', h=0.0, flip=False, zkey=None):
        """Places a body drawn in metres (origin on the ground, y up negative)."""
        sx, sy = self.road.P(x, z, h)
        k = self.road.scale(z)
        kx = -k if flip else k
        t = 'translate(%s,%s) scale(%s,%s)' % (f1(sx), f1(sy), fs(kx), fs(k))
        b = '<g transform="%s">%s</g>' % (t, body) if body else ''
        li = '<g transform="%s">%s</g>' % (t, light) if light else ''
        self.add(z if zkey is None else zkey, b, li)

    def render(self, name=None):
        r = self.road
        body = [rect(0, 0, W, H, self.ground)]
        if self.sky:
            body.append(rect(0, 0, W, r.hy + 1, 'url(#%s)' % self.sky))
        body += self.back
        for _, _, s in sorted(self.items, key=lambda t: (-t[0], t[1])):
            body.append(s)
        body += self.overlay
        for _, _, s in sorted(self.lights, key=lambda t: (-t[0], t[1])):
            body.append(s)
        body += self.top
        return document('\n'.join(body), DEFS)

# ---------------------------------------------------------------- road surface


BANDS = (400, 250, 160, 110, 80, 60, 45, 34, 25, 19, 14, 10, 8, 6.5, 5, 4, Z0)


def band_pairs(z0=Z0, z1=400):
    out = []
    for a, b in zip(BANDS[1:], BANDS[:-1]):
        lo, hi = max(a, z0), min(b, z1)
        if hi > lo:
            out.append((lo, hi))
    return out


def surface(sc, x0, x1, fill=ASPHALT, z0=Z0, z1=400, op=None, key=0.01):
    """A strip of road surface between lateral x0 and x1, split into distance
    bands so fog veils and objects layer correctly."""
    if op is None:
        # One whole strip under everything: where two bands meet, anti-aliasing
        # then shows the same surface instead of a seam of ground colour.
        sc.add(1000 + key, sc.road.strip(x0, x1, z0, z1, fill, None, n=40))
    for lo, hi in band_pairs(z0, z1):
        sc.add(hi + key, sc.road.strip(x0, x1, lo, hi, fill, op, n=8))


def solid(sc, x, c=LINE_W, w=0.15, z0=Z0, z1=400):
    surface(sc, x - w / 2, x + w / 2, c, z0, z1)


def dashed(sc, x, c=LINE_W, w=0.15, dash=6.0, gap=9.0, z0=Z0, z1=400, phase=0.0):
    z = z0 - phase
    while z < z1:
        a, b = max(z, z0), min(z + dash, z1)
        if b > a:
            sc.add(b + 0.005, sc.road.strip(x - w / 2, x + w / 2, a, b, c, n=6))
        z += dash + gap


def double_yellow(sc, x, z0=Z0, z1=400):
    solid(sc, x - 0.12, LINE_Y, 0.15, z0, z1)
    solid(sc, x + 0.12, LINE_Y, 0.15, z0, z1)


def cross_bar(sc, z, x0, x1, depth, c=LINE_W):
    """A bar across the road (stop line) at distance z, `depth` metres deep."""
    sc.add(z + depth + 0.02, sc.road.strip(x0, x1, z, z + depth, c, n=2))


def zebra(sc, z, x0, x1, depth=4.0, c=LINE_W):
    """Pedestrian crossing: stripes parallel to the traffic, 0.45 m wide."""
    # Split by distance band like the road surface, and keyed just in front of
    # it: a stripe that crosses a band boundary would otherwise be painted over
    # by the nearer band of asphalt.
    x = x0 + 0.3
    while x + 0.45 <= x1:
        for lo, hi in band_pairs(z, z + depth):
            sc.add(hi + 0.005, sc.road.strip(x, x + 0.45, lo, hi, c, n=2))
        x += 1.0


def side_zebra(sc, x0, x1, z0, z1, c=LINE_W):
    """Crossing over a side road: stripes across our line of sight."""
    z = z0 + 0.3
    while z + 0.45 <= z1:
        sc.add(z + 0.5, poly([sc.road.P(x0, z), sc.road.P(x1, z), sc.road.P(x1, z + 0.45),
                              sc.road.P(x0, z + 0.45)], c))
        z += 1.0


def cross_road(sc, z0, z1, fill=ASPHALT, xl=-60, xr=60):
    """A road crossing ours between distances z0 and z1."""
    sc.add(z1 + 0.02, poly([sc.road.P(xl, z0), sc.road.P(xr, z0), sc.road.P(xr, z1), sc.road.P(xl, z1)], fill))


def kerb_line(sc, x, z0=Z0, z1=400, c=KERB, w=0.25):
    surface(sc, x - w / 2, x + w / 2, c, z0, z1)


def diamond(sc, x, z):
    """Crossing-ahead diamond marking in the lane."""
    p = [sc.road.P(x, z), sc.road.P(x + 0.75, z + 3), sc.road.P(x, z + 6), sc.road.P(x - 0.75, z + 3)]
    inner = [sc.road.P(x, z + 0.5), sc.road.P(x + 0.6, z + 3), sc.road.P(x, z + 5.5), sc.road.P(x - 0.6, z + 3)]
    # In front of every band of road surface it lies on (see zebra()).
    sc.add(min(hi for _, hi in band_pairs(z, z + 6)) + 0.005, poly(p, LINE_W) + poly(inner, ASPHALT))


def lane_arrow(sc, x, z, kind='up'):
    """Guide arrow painted in a lane (6 m long), seen in perspective."""
    P = sc.road.P
    if kind == 'up':
        shape = [(-0.12, 0), (0.12, 0), (0.12, 3.8), (0.35, 3.8), (0, 6), (-0.35, 3.8), (-0.12, 3.8)]
    elif kind == 'left':
        shape = [(0.1, 0), (0.34, 0), (0.34, 3.6), (-0.3, 4.4), (-0.2, 5.2), (-0.9, 4.0), (-0.36, 3.0),
                 (-0.3, 3.6), (0.1, 3.2)]
    else:
        shape = [(-0.1, 0), (-0.34, 0), (-0.34, 3.6), (0.3, 4.4), (0.2, 5.2), (0.9, 4.0), (0.36, 3.0),
                 (0.3, 3.6), (-0.1, 3.2)]
    sc.add(z + 6.2, poly([P(x + a, z + b) for a, b in shape], LINE_W))

# ---------------------------------------------------------------- backgrounds


def hills(sc, c='#7d9a6e', seed=3, amp=26, base=None):
    rnd = random.Random(seed)
    base = HY + 1 if base is None else base
    ptsl = [(0, base)]
    x = 0
    while x <= W:
        ptsl.append((x, base - 6 - rnd.random() * amp))
        x += 40
    ptsl.append((W, base))
    sc.back.append(poly(ptsl, c))


def mountains(sc, c='#6f8a63', c2='#5b7452', seed=5, height=70, base=None):
    rnd = random.Random(seed)
    base = HY + 1 if base is None else base
    for col, hh, step in ((c, height, 90), (c2, height * 0.6, 60)):
        ptsl = [(0, base)]
        x = -20
        while x <= W + 40:
            ptsl.append((x, base - hh * (0.35 + 0.65 * rnd.random())))
            x += step * (0.6 + 0.8 * rnd.random())
        ptsl.append((W, base))
        sc.back.append(poly(ptsl, col))


def city(sc, seed=7, tone='#a9b3bd'):
    rnd = random.Random(seed)
    for side in (-1, 1):
        x = 0 if side < 0 else W
        for i in range(7):
            w = 30 + rnd.random() * 40
            h = 30 + rnd.random() * 60
            xx = (x + i * 40) if side < 0 else (x - i * 40 - w)
            if 250 < xx + w / 2 < 390:
                continue
            sc.back.append(rect(xx, HY - h, w, h + 2, tone, stroke='#8c96a0', sw=1))

# ---------------------------------------------------------------- sprites (metres, origin on the ground)


def wheel(x, w=0.24, h=0.34):
    return rect(x - w / 2, -h, w, h, '#1b1b1b', rx=0.05)


def car_rear(col=OWN, brake=False, left=False, right=False, fog=False, tail=False):
    """A saloon from behind, 1.8 m wide. Returns (body, lights)."""
    b = (wheel(-0.72) + wheel(0.72)
         + poly([(-0.62, -1.02), (0.62, -1.02), (0.5, -1.45), (-0.5, -1.45)], col)
         + poly([(-0.54, -1.06), (0.54, -1.06), (0.45, -1.39), (-0.45, -1.39)], '#3d4a57')
         + rect(-0.9, -1.04, 1.8, 0.74, col, rx=0.14)
         + rect(-0.9, -0.42, 1.8, 0.16, '#2a2a2a', rx=0.05)
         + rect(-0.22, -0.72, 0.44, 0.15, '#1d4fb5', rx=0.02)
         + rect(-0.84, -0.94, 0.34, 0.17, '#7a0d10', rx=0.04) + rect(0.5, -0.94, 0.34, 0.17, '#7a0d10', rx=0.04)
         + rect(-0.84, -0.8, 0.14, 0.08, '#9a6a1c') + rect(0.7, -0.8, 0.14, 0.08, '#9a6a1c'))
    li = ''
    if brake or tail:
        c = '#ff2020' if brake else '#d01010'
        li += rect(-0.84, -0.94, 0.34, 0.17, c, rx=0.04) + rect(0.5, -0.94, 0.34, 0.17, c, rx=0.04)
        if brake:
            li += rect(-0.25, -1.47, 0.5, 0.06, '#ff2020')
            li += ell(-0.67, -0.86, 0.55, 0.35, 'url(#glowred)', 0.8) + ell(0.67, -0.86, 0.55, 0.35, 'url(#glowred)', 0.8)
    for on, x in ((left, -0.77), (right, 0.77)):
        if on:
            li += rect(x - 0.07, -0.8, 0.14, 0.08, AMBER) + circ(x, -0.76, 0.32, 'url(#glowamber)')
    if fog:
        li += rect(-0.7, -0.4, 0.2, 0.09, '#ff3030') + circ(-0.6, -0.36, 0.45, 'url(#glowred)')
    return b, li


def car_front(col='#2d6cc0', lights=None):
    """An oncoming saloon. lights: None, 'low', 'high'. Returns (body, lights)."""
    b = (wheel(-0.72) + wheel(0.72)
         + poly([(-0.66, -1.0), (0.66, -1.0), (0.5, -1.45), (-0.5, -1.45)], col)
         + poly([(-0.58, -1.04), (0.58, -1.04), (0.45, -1.4), (-0.45, -1.4)], '#43566a')
         + rect(-0.9, -1.02, 1.8, 0.72, col, rx=0.14)
         + rect(-0.36, -0.78, 0.72, 0.2, '#2a2a2a', rx=0.04)
         + rect(-0.2, -0.5, 0.4, 0.13, '#1d4fb5', rx=0.02)
         + rect(-0.86, -0.86, 0.36, 0.14, '#dfe6ea', rx=0.05) + rect(0.5, -0.86, 0.36, 0.14, '#dfe6ea', rx=0.05))
    li = ''
    if lights:
        li = rect(-0.86, -0.86, 0.36, 0.14, '#ffffff', rx=0.05) + rect(0.5, -0.86, 0.36, 0.14, '#ffffff', rx=0.05)
        r = 1.4 if lights == 'high' else 0.7
        li += circ(-0.68, -0.79, r, 'url(#glow)') + circ(0.68, -0.79, r, 'url(#glow)')
    return b, li


def bus_rear(col='#2f7f4f', left=False, hazard=False, brake=False):
    b = (wheel(-1.0, 0.3, 0.4) + wheel(1.0, 0.3, 0.4)
         + rect(-1.25, -3.1, 2.5, 2.8, col, rx=0.15)
         + rect(-1.1, -2.95, 2.2, 1.0, '#334353', rx=0.08)
         + rect(-1.25, -0.55, 2.5, 0.22, '#2a2a2a')
         + rect(-0.25, -0.9, 0.5, 0.16, '#d8b400')
         + rect(-1.18, -1.5, 0.22, 0.34, '#7a0d10', rx=0.04) + rect(0.96, -1.5, 0.22, 0.34, '#7a0d10', rx=0.04))
    li = ''
    if brake:
        li += rect(-1.18, -1.5, 0.22, 0.17, '#ff2020') + rect(0.96, -1.5, 0.22, 0.17, '#ff2020')
    for on, x in ((left or hazard, -1.07), (hazard, 1.07)):
        if on:
            li += rect(x - 0.11, -1.3, 0.22, 0.14, AMBER) + circ(x, -1.23, 0.45, 'url(#glowamber)')
    return b, li


def vehicle_side(kind='car', col='#2d6cc0', facing=1, beacon=None):
    """A vehicle seen from its left side, front towards +x*facing.
    kind: car, van (ambulance), fire (fire engine). beacon: None, 'red', 'blue'."""
    if kind == 'car':
        b = (fpath('M-2.2,-0.35 L-2.2,-0.95 Q-2.1,-1.05 -1.4,-1.05 L-0.9,-1.45 L0.8,-1.45 L1.4,-1.0 '
                   'L2.1,-0.9 Q2.25,-0.8 2.25,-0.35 Z', col)
             + poly([(-0.8, -1.38), (0.0, -1.38), (0.0, -1.05), (-1.2, -1.05)], '#3d4a57')
             + poly([(0.1, -1.38), (0.75, -1.38), (1.2, -1.05), (0.1, -1.05)], '#3d4a57'))
        wheels = (-1.4, 1.4)
        top = -1.45
    elif kind == 'van':
        b = (fpath('M-2.6,-0.35 L-2.6,-2.4 L1.2,-2.4 L2.2,-1.2 L2.5,-1.1 L2.5,-0.35 Z', col)
             + poly([(1.25, -2.2), (2.0, -1.25), (1.25, -1.25)], '#3d4a57')
             + rect(-1.6, -1.9, 0.9, 0.9, '#3d4a57', rx=0.05)
             + rect(-0.45, -1.85, 0.16, 0.6, RED) + rect(-0.67, -1.63, 0.6, 0.16, RED)
             + rect(-2.6, -1.05, 5.1, 0.12, RED))
        wheels = (-1.7, 1.6)
        top = -2.4
    else:  # fire engine
        b = (rect(-4.0, -2.9, 5.8, 2.55, col, rx=0.15) + fpath('M1.8,-0.35 L1.8,-2.9 L3.0,-2.9 L3.6,-1.6 L3.6,-0.35 Z', col)
             + poly([(2.0, -2.7), (2.9, -2.7), (3.35, -1.7), (2.0, -1.7)], '#3d4a57')
             + rect(-3.8, -3.2, 5.2, 0.18, '#c0c0c0') + rect(-3.8, -1.8, 5.4, 0.1, '#e8e8e8')
             + ''.join(rect(-3.7 + i * 1.4, -2.6, 1.1, 1.4, '#b41818', rx=0.05) for i in range(4)))
        wheels = (-2.8, 2.5)
        top = -2.9
    for x in wheels:
        b += circ(x, -0.38, 0.38, '#1b1b1b') + circ(x, -0.38, 0.16, '#a0a0a0')
    li = ''
    if beacon:
        c, gl = ('#ff2020', 'glowred') if beacon == 'red' else ('#3070ff', 'glowblue')
        b += rect(-0.5, top - 0.2, 1.0, 0.2, '#222')
        li = rect(-0.45, top - 0.2, 0.45, 0.18, c) + circ(-0.2, top - 0.1, 1.0, 'url(#%s)' % gl)
        li += rect(0.0, top - 0.2, 0.45, 0.18, '#3070ff' if beacon == 'red' else '#ff2020')
    return g(b, sx=facing), g(li, sx=facing)


def bus_side(col='#2f7f4f', facing=1):
    """A bus seen from its left side, 11 m long, front towards +x*facing."""
    b = (rect(-5.5, -3.1, 11, 2.75, col, rx=0.3)
         + ''.join(rect(-5.0 + i * 1.6, -2.85, 1.3, 1.0, '#334353', rx=0.1) for i in range(6))
         + circ(-3.6, -0.4, 0.48, '#1b1b1b') + circ(3.6, -0.4, 0.48, '#1b1b1b')
         + circ(-3.6, -0.4, 0.2, '#9a9a9a') + circ(3.6, -0.4, 0.2, '#9a9a9a'))
    return g(b, s=1.0, sx=facing)


def truck_rear(col='#3b5d9c', box='#d9d9d9', hazard=False, brake=False):
    b = (wheel(-0.95, 0.34, 0.45) + wheel(0.95, 0.34, 0.45)
         + rect(-1.25, -3.5, 2.5, 2.9, box, stroke='#8a8a8a', sw=0.05)
         + rect(-0.02, -3.4, 0.04, 2.7, '#8a8a8a')
         + rect(-1.25, -0.7, 2.5, 0.3, '#303030')
         + rect(-1.2, -0.62, 2.4, 0.12, '#e02020') + rect(-1.2, -0.62, 0.3, 0.12, WHITE)
         + rect(-0.3, -0.62, 0.3, 0.12, WHITE) + rect(0.6, -0.62, 0.3, 0.12, WHITE)
         + rect(-0.3, -1.05, 0.6, 0.3, '#f0c800', rx=0.03)
         + rect(-1.2, -0.98, 0.26, 0.2, '#7a0d10') + rect(0.94, -0.98, 0.26, 0.2, '#7a0d10'))
    li = ''
    if brake:
        li += rect(-1.2, -0.98, 0.26, 0.2, '#ff2020') + rect(0.94, -0.98, 0.26, 0.2, '#ff2020')
    if hazard:
        li += circ(-1.07, -0.88, 0.5, 'url(#glowamber)') + circ(1.07, -0.88, 0.5, 'url(#glowamber)')
    return b, li


def truck_front(col='#3b5d9c', lights=None):
    b = (wheel(-0.95, 0.34, 0.5) + wheel(0.95, 0.34, 0.5)
         + rect(-1.25, -3.0, 2.5, 2.55, col, rx=0.12)
         + rect(-1.1, -2.85, 2.2, 0.95, '#43566a', rx=0.06)
         + rect(-0.7, -1.6, 1.4, 0.6, '#2a2a2a')
         + rect(-1.2, -0.9, 0.42, 0.2, '#dfe6ea') + rect(0.78, -0.9, 0.42, 0.2, '#dfe6ea')
         + rect(-1.25, -0.55, 2.5, 0.2, '#2a2a2a'))
    li = ''
    if lights:
        r = 1.6 if lights == 'high' else 0.8
        li = circ(-1.0, -0.8, r, 'url(#glow)') + circ(1.0, -0.8, r, 'url(#glow)')
    return b, li


def tanker_rear(placard=None):
    """A tank truck from behind with a dangerous-goods placard on the tank."""
    b = (wheel(-0.95, 0.34, 0.45) + wheel(0.95, 0.34, 0.45)
         + ell(0, -2.0, 1.25, 1.15, '#e8e8e8') + ell(0, -2.0, 1.05, 0.95, '#d4d4d4')
         + rect(-1.25, -0.75, 2.5, 0.3, '#303030')
         + rect(-1.2, -0.98, 0.26, 0.2, '#7a0d10') + rect(0.94, -0.98, 0.26, 0.2, '#7a0d10')
         + rect(-0.3, -1.05, 0.6, 0.3, '#f0c800', rx=0.03))
    if placard:
        b += g(placard_svg(placard), 0, -2.0, 0.0062)
    return b, ''


def moto_rear(col='#333', rider='#3a5fa0', brake=False):
    b = (rect(-0.08, -0.6, 0.16, 0.6, '#151515', rx=0.05)
         + rect(-0.3, -0.95, 0.6, 0.35, col, rx=0.08)
         + poly([(-0.25, -0.95), (0.25, -0.95), (0.22, -1.55), (-0.22, -1.55)], rider)
         + circ(0, -1.72, 0.16, '#e8e8e8') + rect(-0.4, -1.2, 0.8, 0.06, '#222')
         + rect(-0.1, -0.9, 0.2, 0.1, '#7a0d10'))
    li = rect(-0.1, -0.9, 0.2, 0.1, '#ff2020') + circ(0, -0.85, 0.3, 'url(#glowred)') if brake else ''
    return b, li


def bicycle_rear(rider='#c0392b'):
    return (rect(-0.03, -0.62, 0.06, 0.62, '#151515')
            + rect(-0.3, -1.05, 0.6, 0.05, '#333')
            + poly([(-0.2, -0.85), (0.2, -0.85), (0.18, -1.4), (-0.18, -1.4)], rider)
            + circ(0, -1.55, 0.14, '#3b2a20')
            + rect(-0.12, -0.85, 0.1, 0.5, '#2b3a55') + rect(0.02, -0.85, 0.1, 0.45, '#2b3a55'))


def bicycle_side(rider='#c0392b', facing=1):
    """Cyclist seen from the side, riding towards +x*facing."""
    b = (circ(-0.55, -0.34, 0.34, 'none', stroke='#151515', sw=0.06)
         + circ(0.55, -0.34, 0.34, 'none', stroke='#151515', sw=0.06)
         + pline([(-0.55, -0.34), (-0.05, -0.34), (-0.2, -0.85), (-0.55, -0.34)], '#555', 0.05)
         + pline([(-0.05, -0.34), (0.42, -0.85), (-0.2, -0.85)], '#555', 0.05)
         + pline([(0.42, -0.85), (0.55, -0.34)], '#555', 0.05)
         + pline([(-0.22, -0.95), (0.0, -1.45)], rider, 0.2)
         + pline([(0.0, -1.4), (0.4, -1.0)], rider, 0.09)
         + circ(0.08, -1.6, 0.13, '#3b2a20')
         + pline([(-0.18, -0.95), (0.05, -0.62), (-0.05, -0.34)], '#2b3a55', 0.1))
    return g(b, sx=facing)


def person(col='#c0392b', legs='#2b3a55', skin='#e0b48f', h=1.7, facing=0, stride=0.3, hair='#2a1e14'):
    """A pedestrian; facing 0 = towards or away from us, +1/-1 = walking right/left."""
    s = h / 1.7
    if facing == 0:
        b = (rect(-0.15, -0.85, 0.13, 0.85, legs) + rect(0.02, -0.85, 0.13, 0.85, legs)
             + rect(-0.24, -1.45, 0.48, 0.65, col, rx=0.08)
             + rect(-0.32, -1.42, 0.09, 0.55, col, rx=0.04) + rect(0.23, -1.42, 0.09, 0.55, col, rx=0.04)
             + circ(0, -1.58, 0.13, skin) + fpath('M-0.13,-1.6 A0.13,0.13 0 0 1 0.13,-1.6 Z', hair))
    else:
        a = stride
        b = (pline([(0, -0.88), (a, -0.02)], legs, 0.14) + pline([(0, -0.88), (-a, -0.02)], legs, 0.14)
             + rect(-0.14, -1.45, 0.28, 0.62, col, rx=0.08)
             + pline([(0, -1.35), (a * 0.8, -0.95)], col, 0.1) + pline([(0, -1.35), (-a * 0.8, -0.95)], col, 0.1)
             + circ(0.02, -1.58, 0.13, skin) + fpath('M-0.11,-1.6 A0.13,0.13 0 0 1 0.15,-1.6 Z', hair))
        b = g(b, sx=facing)
    return g(b, s=s) if s != 1 else b


def child(col='#f0a020', facing=0, stride=0.25):
    return person(col, '#3c5a9a', h=1.15, facing=facing, stride=stride)


def blind_person(facing=1):
    b = person('#6d6d6d', '#2b2b2b', facing=facing, stride=0.2)
    cane = pline([(0.18, -0.95), (0.75, 0.0)], WHITE, 0.04) + pline([(0.62, -0.22), (0.75, 0.0)], RED, 0.05)
    glasses = rect(0.02, -1.62, 0.16, 0.05, '#000')
    return b + g(cane + glasses, sx=facing)


def ball(col='#e23c3c'):
    return circ(0, -0.12, 0.12, col) + pline([(-0.12, -0.12), (0.12, -0.12)], WHITE, 0.03)


def dog(col='#8a5a2b', facing=1):
    b = (rect(-0.35, -0.55, 0.6, 0.25, col, rx=0.1) + pline([(-0.3, -0.32), (-0.32, 0)], col, 0.07)
         + pline([(-0.15, -0.32), (-0.12, 0)], col, 0.07) + pline([(0.1, -0.32), (0.12, 0)], col, 0.07)
         + pline([(0.2, -0.32), (0.24, 0)], col, 0.07) + circ(0.32, -0.66, 0.13, col)
         + pline([(-0.35, -0.5), (-0.5, -0.7)], col, 0.06))
    return g(b, sx=facing)


def cow(col='#3b3b3b', facing=1):
    b = (rect(-0.9, -1.35, 1.6, 0.7, col, rx=0.2)
         + rect(-0.5, -1.25, 0.4, 0.35, WHITE, rx=0.1)
         + ''.join(pline([(x, -0.7), (x, 0)], col, 0.14) for x in (-0.75, -0.55, 0.35, 0.55))
         + poly([(0.6, -1.35), (1.05, -1.2), (1.05, -0.9), (0.75, -0.85)], col)
         + pline([(0.7, -1.38), (0.85, -1.55)], '#d8cfbf', 0.05))
    return g(b, sx=facing)


def sheep(facing=1):
    b = (ell(0, -0.6, 0.5, 0.3, '#efeae0') + circ(0.48, -0.72, 0.13, '#3a3a3a')
         + ''.join(pline([(x, -0.35), (x, 0)], '#3a3a3a', 0.06) for x in (-0.3, -0.12, 0.15, 0.3)))
    return g(b, sx=facing)


def chicken():
    return ell(0, -0.22, 0.16, 0.12, '#f5f0e6') + circ(0.14, -0.34, 0.06, '#f5f0e6') + circ(0.16, -0.4, 0.03, RED)


def tree(h=6.0, crown='#3f7d3a', bend=0.0):
    t = pline([(0, 0), (bend * 0.4, -h * 0.5)], '#6b4a2b', 0.35)
    cx = bend
    return t + ell(cx, -h * 0.68, h * 0.3, h * 0.34, crown) + ell(cx - h * 0.12, -h * 0.6, h * 0.2, h * 0.22, '#356b31')


def snowy_tree(h=6.0):
    return (pline([(0, 0), (0, -h * 0.35)], '#6b4a2b', 0.3)
            + poly([(-h * 0.32, -h * 0.3), (h * 0.32, -h * 0.3), (0, -h)], '#2f5e3a')
            + poly([(-h * 0.22, -h * 0.62), (h * 0.22, -h * 0.62), (0, -h)], WHITE)
            + poly([(-h * 0.32, -h * 0.3), (h * 0.32, -h * 0.3), (h * 0.2, -h * 0.4), (-h * 0.2, -h * 0.4)], WHITE))


def house(w=8.0, h=5.0, wall='#e7dcc6', roof='#8c4a32'):
    return (rect(-w / 2, -h, w, h, wall) + poly([(-w / 2 - 0.4, -h), (w / 2 + 0.4, -h), (0, -h - 2.4)], roof)
            + rect(-w / 2 + 1, -h + 1.2, 1.4, 1.3, '#5b7a99') + rect(w / 2 - 2.4, -h + 1.2, 1.4, 1.3, '#5b7a99')
            + rect(-0.6, -2.2, 1.2, 2.2, '#6b4a2b'))


def cone():
    return (poly([(-0.2, 0), (0.2, 0), (0.06, -0.7), (-0.06, -0.7)], '#ff6a00')
            + poly([(-0.14, -0.24), (0.14, -0.24), (0.1, -0.4), (-0.1, -0.4)], WHITE)
            + rect(-0.25, -0.05, 0.5, 0.05, '#222'))


def triangle_sign():
    """The red reflective warning triangle placed behind a stopped vehicle."""
    return (pline([(-0.22, 0), (0.22, 0)], '#333', 0.04)
            + poly([(-0.25, -0.02), (0.25, -0.02), (0, -0.45)], RED)
            + poly([(-0.15, -0.07), (0.15, -0.07), (0, -0.33)], '#ffd6d6'))


def guardrail(sc, x, z0=Z0, z1=400, c='#c8cdd2'):
    """Roadside W-beam barrier on posts."""
    for lo, hi in band_pairs(z0, z1):
        sel = sc.road.zs(lo, hi, 8)
        if len(sel) >= 2:
            top = [sc.road.P(x, z, 0.8) for z in sel]
            bot = [sc.road.P(x, z, 0.5) for z in reversed(sel)]
            sc.add(hi + 0.015, poly(top + bot, c))
    z = z0 + 1
    while z < min(z1, 120):
        sc.sprite(x, z, rect(-0.06, -0.8, 0.12, 0.8, '#7b8087'))
        z += 4


def wall(sc, x, height, c, z0=Z0, z1=400, face=None):
    """A vertical wall along the road (rock face, tunnel wall, parapet)."""
    for lo, hi in band_pairs(z0, z1):
        sel = sc.road.zs(lo, hi, 8)
        if len(sel) >= 2:
            top = [sc.road.P(x, z, height) for z in sel]
            bot = [sc.road.P(x, z, 0) for z in reversed(sel)]
            sc.add(hi + 0.012, poly(top + bot, c))


def post_sign(name, size=0.9, h=2.4, source='k1'):
    """A sign from the sign generator on a post; origin at the foot of the post."""
    body = sign_body(name)
    s = size / 300.0
    return (rect(-0.05, -h, 0.1, h, '#8a8f96')
            + '<g transform="translate(0,%s) scale(%s) translate(-320,-180)">%s</g>' % (f1(-h), fs(s), body))


_SIGNS = None


def sign_body(name):
    global _SIGNS
    if _SIGNS is None:
        _SIGNS = signgen.signs()
    doc = _SIGNS[name]
    inner = doc.split('\n', 3)[3]  # drop the xml line, the svg line and the background
    return inner.rsplit('</svg>', 1)[0]


def board(lines, w, h, fill=GREENSIGN, fg=WHITE, size=None):
    """A rectangular guide board, centred on (0, 0), in metres."""
    out = rect(-w / 2, -h / 2, w, h, fill, rx=0.12) + rect(-w / 2 + 0.08, -h / 2 + 0.08, w - 0.16, h - 0.16,
                                                             'none', rx=0.08, stroke=fg, sw=0.05)
    n = len(lines)
    size = size or h / (n + 0.8)
    for i, s in enumerate(lines):
        y = -h / 2 + (i + 1) * h / (n + 0.3) + size * 0.05
        out += text(0, y, s, size, fg)
    return out


def gantry_board(lines, w=5.0, h=2.4, fill=GREENSIGN, hgt=6.0, span=(-4.0, 4.0), pos=0.0):
    x0, x1 = span
    return (rect(x0 - 0.15, -hgt - 0.6, 0.3, hgt + 0.6, '#9aa0a6') + rect(x1 - 0.15, -hgt - 0.6, 0.3, hgt + 0.6, '#9aa0a6')
            + rect(x0, -hgt - 0.3, x1 - x0, 0.25, '#9aa0a6')
            + g(board(lines, w, h, fill), pos, -hgt + h / 2 - 0.2))


def signal_head(state='red', arrows=None):
    """Horizontal three-lamp motor-vehicle signal (red, yellow, green left to right), 1.3 m wide."""
    cols = {'red': ('#ff2a1a', '#3a2a10', '#10301c'), 'yellow': ('#3a1010', '#ffc21a', '#10301c'),
            'green': ('#3a1010', '#3a2a10', '#18e070'), 'off': ('#3a1010', '#3a2a10', '#10301c')}[state]
    b = rect(-0.66, -0.26, 1.32, 0.52, '#151515', rx=0.08)
    li = ''
    for i, c in enumerate(cols):
        x = -0.42 + i * 0.42
        b += circ(x, 0, 0.17, c)
        if c in ('#ff2a1a', '#ffc21a', '#18e070'):
            glow = {'#ff2a1a': 'glowred', '#ffc21a': 'glowamber', '#18e070': 'glow'}[c]
            li += circ(x, 0, 0.17, c) + circ(x, 0, 0.42, 'url(#%s)' % glow, 0.7)
    return b, li


def signal_mast(state='red', arm=5.0, hgt=5.5):
    """A signal on a cantilever from the right-hand roadside reaching over the road."""
    head, li = signal_head(state)
    b = (rect(-0.1, -hgt - 0.3, 0.2, hgt + 0.3, '#7b8087')
         + rect(-arm, -hgt - 0.3, arm + 0.1, 0.14, '#7b8087')
         + g(head, -arm + 1.2, -hgt + 0.15))
    return b, g(li, -arm + 1.2, -hgt + 0.15)


def street_lamp(side=1, lit=False):
    b = rect(-0.07, -8, 0.14, 8, '#7b8087') + pline([(0, -8), (-side * 1.4, -8.3)], '#7b8087', 0.12) \
        + rect(-side * 1.4 - 0.35, -8.4, 0.7, 0.18, '#555')
    li = ell(-side * 1.4, -8.2, 1.6, 1.1, 'url(#glow)', 0.9) if lit else ''
    return b, li


def railway_signal(lit=None):
    """Level-crossing signal: two red lamps side by side that flash alternately."""
    b = (rect(-0.08, -3.6, 0.16, 3.6, '#7b8087') + rect(-0.7, -3.3, 1.4, 0.6, '#151515', rx=0.28)
         + circ(-0.35, -3.0, 0.2, '#3a1010') + circ(0.35, -3.0, 0.2, '#3a1010')
         + poly([(-0.55, -4.3), (0.55, -3.7), (0.55, -3.55), (-0.55, -4.15)], WHITE)
         + poly([(-0.55, -3.7), (0.55, -4.3), (0.55, -4.15), (-0.55, -3.55)], WHITE))
    li = ''
    if lit in ('left', 'right'):
        x = -0.35 if lit == 'left' else 0.35
        li = circ(x, -3.0, 0.2, '#ff2a1a') + circ(x, -3.0, 0.6, 'url(#glowred)')
    return b, li


def barrier_arm(sc, z, x0, x1, down=True):
    """Red-and-white striped barrier arm across the road at distance z, pivot at x1."""
    P = sc.road.P
    if down:
        a, b = P(x0, z, 1.1), P(x1, z, 1.1)
        n = 10
        out = ''
        for i in range(n):
            p0 = (a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n)
            p1 = (a[0] + (b[0] - a[0]) * (i + 1) / n, a[1] + (b[1] - a[1]) * (i + 1) / n)
            w = sc.road.scale(z) * 0.22
            out += pline([p0, p1], RED if i % 2 == 0 else WHITE, w, cap='butt')
    else:
        p0 = P(x1, z, 1.0)
        k = sc.road.scale(z)
        out = ''
        n = 8
        for i in range(n):
            out += pline([(p0[0], p0[1] - k * 5.5 * i / n), (p0[0], p0[1] - k * 5.5 * (i + 1) / n)],
                         RED if i % 2 == 0 else WHITE, k * 0.12, cap='butt')
    post = rect(-0.2, -1.2, 0.4, 1.2, '#d8d8d8')
    sc.add(z, out)
    sc.sprite(x1 + 0.2, z, post)


def rails(sc, z, x0=-40, x1=40):
    P = sc.road.P
    out = poly([P(x0, z - 1.2), P(x1, z - 1.2), P(x1, z + 2.6), P(x0, z + 2.6)], '#7b6d5c')
    for dz in (0, 1.435):
        out += poly([P(x0, z + dz), P(x1, z + dz), P(x1, z + dz + 0.12), P(x0, z + dz + 0.12)], '#d0d3d6')
    sc.add(z + 2.7, out)


def locomotive_side(facing=-1):
    b = (rect(-9, -4.2, 18, 3.6, '#1f5fa8', rx=0.4) + rect(-9, -1.4, 18, 0.5, '#f0c800')
         + ''.join(rect(-7.5 + i * 2.6, -3.6, 1.6, 1.1, '#c7d6e6', rx=0.1) for i in range(6))
         + ''.join(circ(x, -0.45, 0.45, '#1b1b1b') for x in (-6.5, -4.5, 4.5, 6.5))
         + poly([(9, -4.2), (9.9, -3.0), (9.9, -0.6), (9, -0.6)], '#1f5fa8')
         + circ(9.6, -1.9, 0.32, '#fff6b0') + circ(9.6, -1.9, 0.7, '#fff6b0', 0.35))
    return g(b, sx=facing)


def smoke(seed=1, scale_=1.0, col='#555555', drift=0.0):
    """A rising plume; `drift` carries each puff that far sideways per step (wind)."""
    rnd = random.Random(seed)
    out = ''
    for i in range(9):
        out += circ(rnd.uniform(-0.6, 0.6) * (1 + i * 0.15) + drift * i * i * 0.5, -1.2 - i * 0.45 * (1 - min(abs(drift), 0.8) * 0.5),
                    0.5 + i * 0.12, col, 0.55 - i * 0.04)
    return g(out, s=scale_)


def flames(w=1.0):
    return (fpath('M-0.8,0 Q-0.9,-0.8 -0.4,-1.3 Q-0.3,-0.8 0,-1.0 Q0.1,-1.6 0.45,-1.9 Q0.5,-1.1 0.85,-0.9 Q0.95,-0.4 0.8,0 Z',
                  '#ff6a00')
            + fpath('M-0.5,0 Q-0.55,-0.5 -0.2,-0.85 Q0,-0.55 0.15,-0.7 Q0.3,-1.1 0.45,-1.2 Q0.6,-0.6 0.5,0 Z', '#ffd21a'))


def ambulance_front(lights='a'):
    b = (wheel(-0.78) + wheel(0.78)
         + rect(-1.0, -2.5, 2.0, 2.2, WHITE, rx=0.16, stroke='#b0b0b0', sw=0.03)
         + rect(-0.85, -2.0, 1.7, 0.65, '#43566a', rx=0.06)
         + rect(-0.15, -1.2, 0.3, 0.2, '#1d4fb5')
         + rect(-0.7, -2.72, 1.4, 0.22, '#222', rx=0.05)
         + rect(-0.62, -2.7, 0.55, 0.18, '#5a1010') + rect(0.07, -2.7, 0.55, 0.18, '#10205a')
         + rect(-0.95, -0.95, 0.32, 0.14, '#dfe6ea') + rect(0.63, -0.95, 0.32, 0.14, '#dfe6ea')
         + rect(-0.3, -1.32, 0.6, 0.1, RED))
    if lights == 'a':
        li = rect(-0.62, -2.7, 0.55, 0.18, '#ff2020') + circ(-0.35, -2.6, 0.9, 'url(#glowred)')
    else:
        li = rect(0.07, -2.7, 0.55, 0.18, '#3070ff') + circ(0.35, -2.6, 0.9, 'url(#glowblue)')
    return b, li


def fire_engine_front(lights='a'):
    b = (wheel(-0.95, 0.34, 0.5) + wheel(0.95, 0.34, 0.5)
         + rect(-1.25, -3.0, 2.5, 2.6, '#d21c1c', rx=0.14)
         + rect(-1.1, -2.75, 2.2, 0.9, '#43566a', rx=0.06)
         + rect(-0.9, -3.25, 1.8, 0.25, '#222', rx=0.05)
         + rect(-0.7, -1.55, 1.4, 0.5, '#e8e8e8')
         + rect(-1.2, -0.95, 0.4, 0.18, '#dfe6ea') + rect(0.8, -0.95, 0.4, 0.18, '#dfe6ea')
         + rect(-1.25, -0.6, 2.5, 0.2, '#c0c0c0'))
    c = ('#ff2020', 'glowred') if lights == 'a' else ('#3070ff', 'glowblue')
    li = ''
    for x in ((-0.6, 0.3) if lights == 'a' else (-0.3, 0.6)):
        li += rect(x - 0.25, -3.22, 0.5, 0.2, c[0]) + circ(x, -3.12, 0.9, 'url(#%s)' % c[1])
    return b, li


def school_bus_rear(arm=True, flashing=True):
    """A yellow school bus from behind, stopped, stop-arm out on its left."""
    b = (wheel(-0.95, 0.3, 0.4) + wheel(0.95, 0.3, 0.4)
         + rect(-1.2, -3.0, 2.4, 2.7, '#f5b800', rx=0.15)
         + rect(-1.05, -2.85, 2.1, 0.9, '#334353', rx=0.08)
         + rect(-0.55, -1.75, 1.1, 0.42, WHITE, rx=0.05) + text(0, -1.42, '校车', 0.34, RED)
         + rect(-1.2, -0.55, 2.4, 0.2, '#2a2a2a')
         + rect(-0.25, -0.95, 0.5, 0.16, '#d8b400')
         + rect(-1.12, -1.35, 0.22, 0.3, '#7a0d10', rx=0.04) + rect(0.9, -1.35, 0.22, 0.3, '#7a0d10', rx=0.04))
    li = ''
    if arm:
        octo = [(math.cos(math.radians(22.5 + 45 * i)) * 0.34, math.sin(math.radians(22.5 + 45 * i)) * 0.34)
                for i in range(8)]
        b += rect(-1.65, -2.15, 0.45, 0.06, '#555')
        b += g(poly(octo, RED, stroke=WHITE, sw=0.04) + text(0, 0.12, '停', 0.34, WHITE), -1.95, -2.12)
    if flashing:
        for x in (-1.01, 1.01):
            li += rect(x - 0.11, -1.35, 0.22, 0.3, AMBER) + circ(x, -1.2, 0.5, 'url(#glowamber)')
        li += circ(-0.8, -2.95, 0.14, '#ff2020') + circ(0.8, -2.95, 0.14, '#ff2020')
        li += circ(-0.8, -2.95, 0.45, 'url(#glowred)') + circ(0.8, -2.95, 0.45, 'url(#glowred)')
    return b, li


def tunnel_portal(sc, z, x0, x1, height=6.5):
    """A tunnel mouth in a hillside at distance z spanning lateral x0..x1."""
    P = sc.road.P
    k = sc.road.scale(z)
    l, r = P(x0, z), P(x1, z)
    top = P((x0 + x1) / 2, z, height)
    cx = (l[0] + r[0]) / 2
    rx = (r[0] - l[0]) / 2
    ry = (l[1] - top[1]) * 0.45
    wall_ = l[1] - ry - top[1]
    mouth = ('M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s L%s,%s Z'
             % (f1(l[0]), f1(l[1]), f1(l[0]), f1(l[1] - wall_), f1(rx), f1(ry), f1(r[0]), f1(r[1] - wall_),
                f1(r[0]), f1(r[1])))
    face = poly([(l[0] - 20 * k, l[1]), (l[0] - 20 * k, top[1] - 5 * k), (r[0] + 20 * k, top[1] - 5 * k),
                 (r[0] + 20 * k, r[1])], '#b5ada0')
    ring = ('M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s L%s,%s Z'
            % (f1(l[0] - 0.8 * k), f1(l[1]), f1(l[0] - 0.8 * k), f1(l[1] - wall_), f1(rx + 0.8 * k),
               f1(ry + 0.8 * k), f1(r[0] + 0.8 * k), f1(r[1] - wall_), f1(r[0] + 0.8 * k), f1(r[1])))
    hill = poly([(0, HY + 2), (cx - 300, top[1] - 45 * k / 4), (cx, top[1] - 60 * k / 4),
                 (cx + 300, top[1] - 40 * k / 4), (W, HY + 2)], '#6f8a63')
    sc.add(z + 0.3, hill + face + fpath(ring, '#8d8578') + fpath(mouth, '#17191d'))
    return mouth


def placard_svg(kind):
    """Dangerous-goods label (a square on its point, 100 x 100 around 0,0):
    1 explosive (orange, bursting bomb), 2 flammable gas and 3 flammable liquid
    (red, flame), 6 toxic (white, skull and crossbones), 8 corrosive (white
    over black, liquid dripping on a hand and a bar)."""
    d = [(0, -70), (70, 0), (0, 70), (-70, 0)]
    inner = [(0, -63), (63, 0), (0, 63), (-63, 0)]
    out = ''
    if kind == 'explosive':
        out += poly(d, '#f37021') + poly(inner, 'none', stroke=BLACK, sw=3)
        out += circ(0, -18, 10, BLACK)
        for a in range(0, 360, 30):
            ra = math.radians(a)
            out += pline([(12 * math.cos(ra), -18 + 12 * math.sin(ra)),
                          (28 * math.cos(ra), -18 + 28 * math.sin(ra))], BLACK, 4)
        out += text(0, 52, '1', 24, BLACK)
    elif kind in ('flam_gas', 'flam_liquid'):
        out += poly(d, '#e2231a') + poly(inner, 'none', stroke=BLACK, sw=3)
        out += g(flames_icon(BLACK), 0, -8, 1.0)
        out += text(0, 52, '2' if kind == 'flam_gas' else '3', 24, BLACK)
    elif kind == 'toxic':
        out += poly(d, WHITE) + poly(inner, 'none', stroke=BLACK, sw=3)
        out += circ(0, -24, 14, BLACK) + rect(-8, -14, 16, 8, BLACK)
        out += circ(-5, -26, 4, WHITE) + circ(5, -26, 4, WHITE)
        out += pline([(-22, -6), (22, 14)], BLACK, 6) + pline([(22, -6), (-22, 14)], BLACK, 6)
        out += text(0, 52, '6', 24, BLACK)
    elif kind == 'corrosive':
        out += poly(d, WHITE) + poly([(-35, 35), (35, 35), (0, 70), (0, 70)], BLACK)
        out += poly([(-70, 0), (70, 0), (0, 70)], BLACK)
        out += poly(inner, 'none', stroke=BLACK, sw=3)
        # Two vessels pouring drops onto a metal bar (left) and a hand (right).
        out += ('<rect x="-4.5" y="-11" width="9" height="22" rx="4.5" fill="#111111" transform="translate(-12,-34) rotate(45)"/>'
                '<rect x="-4.5" y="-11" width="9" height="22" rx="4.5" fill="#111111" transform="translate(12,-34) rotate(-45)"/>')
        for dx in (-20, 20):
            for dy in (-23, -16):
                out += '<path d="M%d,%d q-2.5,3.5 0,5 q2.5,-1.5 0,-5 Z" fill="#111111"/>' % (dx, dy)
        out += ('<rect x="-42" y="-9" width="32" height="7" fill="#111111"/>'
                '<circle cx="-20" cy="-9" r="3.6" fill="#ffffff"/>'
                '<rect x="10" y="-10" width="17" height="8" rx="3" fill="#111111"/>'
                '<rect x="25" y="-10" width="15" height="1.8" rx="0.9" fill="#111111"/>'
                '<rect x="25" y="-7.6" width="16" height="1.8" rx="0.9" fill="#111111"/>'
                '<rect x="25" y="-5.2" width="15" height="1.8" rx="0.9" fill="#111111"/>'
                '<rect x="25" y="-2.8" width="13" height="1.8" rx="0.9" fill="#111111"/>'
                '<rect x="12" y="-15" width="4" height="6" rx="2" fill="#111111" transform="rotate(-25,14,-10)"/>'
                '<circle cx="20" cy="-10" r="3" fill="#ffffff"/>')
        out += text(0, 52, '8', 24, WHITE)
    return out


def flames_icon(c):
    return fpath('M-16,24 Q-26,6 -14,-12 Q-12,-2 -6,0 Q-8,-20 6,-40 Q6,-20 16,-10 Q18,-18 22,-20 '
                 'Q32,4 16,24 Z', c) + rect(-26, 26, 52, 5, c)

# ---------------------------------------------------------------- driver's cab overlays


def dashboard(turn=None, lamps=(), wheel_=True, hazard=False):
    """The top of the dashboard and the steering wheel rim along the bottom edge.
    turn: 'left' / 'right' lights that indicator arrow; lamps: k1d lamp names lit."""
    out = fpath('M0,360 L0,322 Q320,300 640,322 L640,360 Z', '#22252a')
    out += fpath('M0,322 Q320,300 640,322 L640,326 Q320,305 0,326 Z', '#3a3e45')
    if wheel_:
        out += spath('M190,372 Q320,300 450,372', '#15171a', 22)
        out += fpath('M270,360 L276,336 Q320,326 364,336 L370,360 Z', '#2c3036')
        out += circ(300, 346, 7, '#101214') + circ(340, 346, 7, '#101214')
    arrows = []
    if turn in ('left', 'both') or hazard:
        arrows.append(-1)
    if turn in ('right', 'both') or hazard:
        arrows.append(1)
    for sgn in arrows:
        x = 320 + sgn * 18
        out += poly([(x + sgn * 9, 346), (x - sgn * 3, 338), (x - sgn * 3, 354)], GREEN_LAMP)
    for i, name in enumerate(lamps):
        out += g(lamp_symbol(name), 320 + (i - (len(lamps) - 1) / 2) * 30, 346, 0.09)
    return out


_LAMPS = {}


def lamp_symbol(name):
    """The symbol of a k1d_ warning-lamp picture, centred on (0, 0)."""
    if name not in _LAMPS:
        with open(os.path.join(OUT, 'k1d_%s.svg' % name), encoding='utf-8') as f:
            doc = f.read()
        m = re.search(r'(<g transform="translate\(320,180\).*)</svg>', doc, re.S)
        _LAMPS[name] = '<g transform="translate(-320,-180)">%s</g>' % m.group(1).strip()
    return _LAMPS[name]


def cluster(lamps, speed=60, note=''):
    """Close-up of the instrument cluster: speedometer, rev counter and a row of lit lamps."""
    out = rect(0, 0, W, H, '#2a2e35')
    out += rect(30, 20, 580, 320, '#101318', rx=60)
    for cx, label, val, vmax in ((165, 'km/h', speed, 200), (475, 'x1000r/min', 2.2, 8)):
        out += circ(cx, 150, 112, '#1a1e25', stroke='#5b636e', sw=6)
        for i in range(11):
            a = math.radians(135 + i * 27)
            out += pline([(cx + 92 * math.cos(a), 150 + 92 * math.sin(a)),
                          (cx + 104 * math.cos(a), 150 + 104 * math.sin(a))], '#d8dde3', 4)
        a = math.radians(135 + 270 * val / vmax)
        out += pline([(cx, 150), (cx + 84 * math.cos(a), 150 + 84 * math.sin(a))], '#ff5a28', 7)
        out += circ(cx, 150, 12, '#5b636e')
    n = len(lamps)
    for i, name in enumerate(lamps):
        out += g(lamp_symbol(name), 320 + (i - (n - 1) / 2) * 110, 288, 0.42)
    return out


def rear_mirror(content, x=320, y=44, w=190, h=58):
    """Interior rear-view mirror at the top of the windscreen; content is drawn
    in a local box of 0..w x 0..h (left-right already mirrored by the caller)."""
    return (rect(x - 4, 0, 8, y - h / 2 + 2, '#2a2d33')
            + rect(x - w / 2 - 6, y - h / 2 - 6, w + 12, h + 12, '#202328', rx=14)
            + g(content, x - w / 2, y - h / 2)
            + rect(x - w / 2, y - h / 2, w, h, 'none', rx=9, stroke='#202328', sw=3))


def door_mirror(content, side=-1, w=150, h=96):
    """Left (side -1) or right door mirror in the lower corner; content in 0..w x 0..h."""
    x = 18 if side < 0 else W - 18 - w
    y = 206
    return (poly([(x + (w if side < 0 else 0), y + h / 2 - 10), (x + (w + 30 if side < 0 else -30), y + h / 2 + 20),
                  (x + (w + 30 if side < 0 else -30), y + h / 2 + 40), (x + (w if side < 0 else 0), y + h / 2 + 14)], '#202328')
            + rect(x - 8, y - 8, w + 16, h + 16, '#202328', rx=22)
            + g(content, x, y)
            + rect(x, y, w, h, 'none', rx=16, stroke='#202328', sw=3))


def mirror_view(w, h, vehicle=None, vz=20.0, vx=-3.5, side_view=False, sky=SKY_LOW, road_x=(-5.25, 1.75)):
    """A small road-behind scene for a mirror: road, lane line and one vehicle
    seen from the front, all inside the box 0..w x 0..h."""
    hy = h * 0.42
    f = w * 0.55
    cam = 1.2
    cx = w * (0.66 if side_view else 0.5)

    def P(x, z, hh=0.0):
        return (cx + f * x / z, hy + f * (cam - hh) / z)

    def clipx(p):
        return (min(max(p[0], 0), w), min(max(p[1], 0), h))

    zmin = cam * f / (h - hy)
    out = rect(0, 0, w, hy, sky) + rect(0, hy, w, h - hy, GRASS)
    a, b = road_x
    road = [P(a, zmin), P(a, 300), P(b, 300), P(b, zmin)]
    out += poly([clipx(p) for p in road], ASPHALT)
    z = zmin
    while z < 200:
        p0, p1 = P((a + b) / 2, z), P((a + b) / 2, z + 5)
        out += pline([clipx(p0), clipx(p1)], LINE_W, max(0.8, f * 0.15 / z), cap='butt')
        z += 13
    if vehicle:
        body, li = vehicle
        sx, sy = P(vx, vz)
        k = f / vz
        out += g(body + li, sx, sy, k)
    return out


def wiper_blades(pos=0.0):
    out = ''
    for x0 in (150, 420):
        a = math.radians(-160 + 120 * pos)
        out += pline([(x0, 330), (x0 + 230 * math.cos(a), 330 + 230 * math.sin(a))], '#111', 6)
    return out

# ---------------------------------------------------------------- weather


def fog(sc, vis, col='#e4e7ea'):
    """Fog of the given visibility (metres): things fade with distance, about
    95% gone at `vis`. Veils sit on the distance bands; the ground is redrawn
    in bands so the near verge stays clear."""
    surface(sc, -400, 400, sc.ground, key=0.018)
    prev = Z0
    for b in reversed(BANDS[:-1]):
        a = 1 - math.exp(-3.0 * (b - prev) / vis)
        sc.add(b + 0.03, rect(0, 0, W, H, col, op=min(a, 1.0)))
        prev = b


def rain(sc, seed=11, n=160, dark=0.28, drops=True):
    rnd = random.Random(seed)
    out = rect(0, 0, W, H, '#2b3440', op=dark)
    for _ in range(n):
        x, y = rnd.uniform(-20, W), rnd.uniform(-20, H - 20)
        ln = rnd.uniform(14, 30)
        out += pline([(x, y), (x + ln * 0.25, y + ln)], '#dfe8f0', 1.4, op=0.55)
    if drops:
        for _ in range(40):
            out += circ(rnd.uniform(0, W), rnd.uniform(0, 300), rnd.uniform(2, 5), '#e8f0f6', 0.35)
    sc.overlay.append(out)


def snow_fall(sc, seed=13, n=170):
    rnd = random.Random(seed)
    out = rect(0, 0, W, H, '#e8edf2', op=0.18)
    for _ in range(n):
        out += circ(rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(1.5, 4), WHITE, 0.9)
    sc.overlay.append(out)


def lit(body, op=0.75):
    """A body repeated in the light layer, so it shows through the night overlay."""
    return '<g opacity="%s">%s</g>' % (f1(op), body)


def night(sc, a=0.82):
    sc.overlay.append(rect(0, 0, W, H, '#060a14', op=a))


def own_beams(sc, high=False):
    """Our headlight beams on the road ahead (drawn as light)."""
    r = sc.road
    far = 120 if high else 45
    sc.lights.append((0.5, 0, poly([r.P(-2.0, Z0), r.P(-3.5 if high else -1.6, far), r.P(3.5 if high else 2.6, far),
                                    r.P(2.6, Z0)], '#fff4c8', 0.16)))
    sc.lights.append((0.4, 0, poly([r.P(-1.6, Z0), r.P(-1.0, far * 0.5), r.P(2.0, far * 0.5),
                                    r.P(2.2, Z0)], '#fffbe6', 0.18)))


def dust(sc, a=0.55):
    sc.overlay.append(rect(0, 0, W, H, '#c9a46a', op=a))
    rnd = random.Random(17)
    out = ''
    for _ in range(60):
        y = rnd.uniform(60, 300)
        x = rnd.uniform(-50, W)
        out += pline([(x, y), (x + rnd.uniform(40, 90), y + rnd.uniform(-4, 4))], '#e6cfa0', 2, op=0.6)
    sc.overlay.append(out)

# ---------------------------------------------------------------- common layouts


def two_lane(sc, centre='dashed', edge=True, half=3.5, z1=400):
    """Two-way road: our lane 0..half to the right of the centre line at -half/2.
    Lateral 0 is the middle of our lane."""
    hw = half / 2
    surface(sc, -hw - half - 0.5, hw + 0.5, z1=z1)
    if centre == 'dashed':
        dashed(sc, -hw, LINE_Y, z1=z1)
    elif centre == 'solid':
        solid(sc, -hw, LINE_Y, z1=z1)
    elif centre == 'double':
        double_yellow(sc, -hw, z1=z1)
    if edge:
        solid(sc, hw + 0.25, LINE_W, z1=z1)
        solid(sc, -hw - half - 0.25, LINE_W, z1=z1)
    return (-hw - half - 0.5, hw + 0.5)


def multi_lane(sc, n_own=2, n_opp=2, lane=3.5, median='double', own_index=0, z1=400, edges=True, kerbs=False):
    """Urban road; lanes of our direction numbered from the centre line.
    own_index is the lane we drive in (0 = next to the centre). Returns (left edge, right edge, lane centre x fn)."""
    x_centre = -(own_index + 0.5) * lane
    left = x_centre - n_opp * lane
    right = x_centre + n_own * lane
    surface(sc, left - 0.3, right + 0.3, z1=z1)
    if median == 'double':
        double_yellow(sc, x_centre, z1=z1)
    elif median == 'single':
        solid(sc, x_centre, LINE_Y, z1=z1)
    for i in range(1, n_own):
        dashed(sc, x_centre + i * lane, z1=z1)
    for i in range(1, n_opp):
        dashed(sc, x_centre - i * lane, z1=z1)
    if edges:
        solid(sc, right, z1=z1)
        solid(sc, left, z1=z1)
    if kerbs:
        surface(sc, right + 0.3, right + 4.5, PAVE, z1=z1)
        surface(sc, left - 4.5, left - 0.3, PAVE, z1=z1)
        kerb_line(sc, right + 0.3, z1=z1)
        kerb_line(sc, left - 0.3, z1=z1)

    def lx(i):
        return x_centre + (i + 0.5) * lane
    return left, right, lx, x_centre


def expressway(sc, lanes=3, own=1, lane=3.75, shoulder=3.0, z1=400, median_x=None):
    """One carriageway of an expressway: lanes numbered from the median (0),
    then the emergency lane behind a wide solid edge line. Lateral 0 = our lane."""
    left = -(own + 0.5) * lane
    right = left + lanes * lane
    surface(sc, left - 0.8, right + shoulder, z1=z1)
    solid(sc, left - 0.2, LINE_Y, 0.15, z1=z1)
    for i in range(1, lanes):
        dashed(sc, left + i * lane, LINE_W, 0.15, 6, 9, z1=z1)
    solid(sc, right, LINE_W, 0.2, z1=z1)
    # median barrier
    wall(sc, left - 1.0, 0.9, '#c9ccd0', z1=z1)
    guardrail(sc, right + shoulder + 0.3, z1=z1)

    def lx(i):
        return left + (i + 0.5) * lane
    return left, right, lx


def write(name, doc):
    with open(os.path.join(OUT, name + '.svg'), 'w', encoding='utf-8') as f:
        f.write(doc)


def write_anim(name, frames, delay=None):
    d = os.path.join(OUT, name + '.gif.d')
    if os.path.isdir(d):
        shutil.rmtree(d)
    os.makedirs(d)
    for i, doc in enumerate(frames, 1):
        with open(os.path.join(d, '%02d.svg' % i), 'w', encoding='utf-8') as f:
            f.write(doc)
    if delay:
        with open(os.path.join(d, 'delay'), 'w') as f:
            f.write('%d\n' % delay)

# ---------------------------------------------------------------- the scenes


SCENES = {}
ANIMS = {}


def scene(fn):
    SCENES[fn.__name__[2:]] = fn
    return fn


def anim(delay=None):
    def deco(fn):
        ANIMS[fn.__name__[2:]] = (fn, delay)
        return fn
    return deco


def junction(sc, zc=14.0, width=16.0, n_own=2, n_opp=2, own_index=1, lane=3.5, arrows=('left', 'up'),
             crossings=True, stop=True, pavements=True):
    """A four-way junction ahead: our road up to distance zc, the crossing road
    `width` metres wide, then our road goes on. Returns (left, right, lx, centre x)."""
    left, right, lx, xc = multi_lane(sc, n_own, n_opp, lane, 'double', own_index, z1=zc)
    z2 = zc + width
    cross_road(sc, zc, z2)
    l2, r2, _, _ = multi_lane(Scene(sc.road), n_own, n_opp, lane, 'double', own_index)  # geometry only
    surface(sc, left - 0.3, right + 0.3, z0=z2, z1=400)
    double_yellow(sc, xc, z0=z2 + 5)
    for i in range(1, n_own):
        dashed(sc, xc + i * lane, z0=z2 + 5)
    for i in range(1, n_opp):
        dashed(sc, xc - i * lane, z0=z2 + 5)
    if pavements:
        for z0, z1 in ((Z0, zc), (z2, 400)):
            surface(sc, right + 0.3, right + 60, PAVE, z0=z0, z1=z1)
            surface(sc, left - 60, left - 0.3, PAVE, z0=z0, z1=z1)
            kerb_line(sc, right + 0.3, z0=z0, z1=z1)
            kerb_line(sc, left - 0.3, z0=z0, z1=z1)
    if crossings:
        zebra(sc, zc - 4.5, left, right, 4.0)
        zebra(sc, z2 + 0.6, left, right, 4.0)
    if stop:
        cross_bar(sc, zc - 5.5, xc + 0.2, right, 0.4)
    for i, kind in enumerate(arrows):
        if zc - 12 > Z0 + 1:
            lane_arrow(sc, lx(i), max(Z0 + 0.5, zc - 16), kind)
    # dashed guide line dividing the cross road lanes
    sc.add(z2 - 0.5, '')
    return left, right, lx, xc


def urban_backdrop(sc, seed=7):
    city(sc, seed)


@scene
def s_junction_green(name):
    sc = Scene(Road())
    urban_backdrop(sc)
    left, right, lx, xc = junction(sc, zc=16)
    b, li = signal_mast('green', arm=6.5)
    sc.sprite(right + 1.2, 34, g(b, s=1.0), g(li, s=1.0))
    body, l2 = car_rear('#e8e8e8')
    sc.sprite(lx(1) - 0.2, 40, body, l2)
    sc.sprite(right + 3, 11, person('#3a7bd5', facing=0))
    sc.sprite(left - 3, 40, person('#8e44ad', facing=0))
    return sc.render()


def big_signal(sc, state, x, z, size=2.0, hgt=5.6):
    """A signal head drawn larger than life so its colour reads at small size."""
    head, li = signal_head(state)
    b = rect(-0.12, -hgt, 0.24, hgt, '#7b8087') + g(head, 0, -hgt, size)
    sc.sprite(x, z, b, g(li, 0, -hgt, size))


@scene
def s_junction_red(name):
    sc = Scene(Road())
    urban_backdrop(sc, 8)
    left, right, lx, xc = junction(sc, zc=14)
    big_signal(sc, 'red', right + 1.5, 31)
    big_signal(sc, 'red', xc - 0.6, 31, hgt=5.0)
    sc.sprite(lx(0) - 1.0, 11.8, person('#2e86de', facing=1))
    sc.sprite(lx(1) + 0.6, 12.5, person('#e67e22', facing=-1))
    sc.sprite(lx(1) - 0.3, 11.5, child('#27ae60', facing=-1))
    return sc.render()


@scene
def s_junction_yellow(name):
    sc = Scene(Road())
    urban_backdrop(sc, 9)
    left, right, lx, xc = junction(sc, zc=10.5, arrows=())
    big_signal(sc, 'yellow', right + 1.5, 28)
    big_signal(sc, 'yellow', xc - 0.6, 28, hgt=5.0)
    b, li = vehicle_side('car', '#7f8c8d', facing=-1)
    sc.sprite(right + 6, 18, b, li)
    return sc.render()


@scene
def s_junction_no_signal(name):
    sc = Scene(Road())
    hills(sc)
    two_lane(sc, 'solid', z1=22)
    cross_road(sc, 22, 30)
    surface(sc, -6.0, 2.25, z0=30)
    dashed(sc, -1.75, LINE_Y, z0=30)
    sc.sprite(4.0, 12, post_sign('warn_cross', 1.2, 2.6))
    b, li = vehicle_side('car', '#2d6cc0', facing=-1)
    sc.sprite(12, 26.5, b, li)
    for z in (8, 40, 70):
        sc.sprite(7, z, tree(6))
        sc.sprite(-10, z + 10, tree(7))
    return sc.render()


@scene
def s_crosswalk_pedestrian(name):
    sc = Scene(Road())
    urban_backdrop(sc, 10)
    left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 1, kerbs=True)
    zebra(sc, 20, left, right, 5)
    diamond(sc, lx(1), 5.5)
    diamond(sc, lx(0), 5.5)
    sc.sprite(right + 0.9, 17, post_sign('mand_crosswalk', 1.0, 2.4))
    sc.sprite(lx(0) - 0.6, 22.5, person('#c0392b', facing=1))
    sc.sprite(left - 2, 21, person('#16a085', facing=0))
    return sc.render()


@scene
def s_crosswalk_blind(name):
    sc = Scene(Road())
    urban_backdrop(sc, 12)
    left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 1, kerbs=True)
    zebra(sc, 14, left, right, 5)
    sc.sprite(lx(0) + 0.5, 16.5, blind_person(1))
    b, li = car_front('#95a5a6')
    sc.sprite(xc - 5.2, 32, b, li)
    return sc.render()


@scene
def s_turn_right_pedestrian(name):
    sc = Scene(Road())
    urban_backdrop(sc, 13)
    left, right, lx, xc = junction(sc, zc=9, width=14, arrows=())
    side_zebra(sc, right + 0.8, right + 5, 9.3, 22.5)
    sc.sprite(right + 2.6, 13.5, person('#d35400', facing=0))
    sc.sprite(right + 2.2, 17.5, person('#2c3e50', facing=0))
    big_signal(sc, 'green', right + 1.5, 26)
    sc.top.append(dashboard(turn='right'))
    return sc.render()


@scene
def s_turn_right_cyclist(name):
    sc = Scene(Road())
    urban_backdrop(sc, 14)
    left, right, lx, xc = junction(sc, zc=14, width=14, n_own=2, own_index=1, arrows=())
    # non-motor lane on the right of our lane, split by a solid line
    surface(sc, right + 0.3, right + 2.8, ASPHALT, z1=14)
    sc.sprite(lx(1) + 2.6, 7.5, bicycle_rear('#27ae60'))
    sc.sprite(lx(1) + 2.8, 16, bicycle_rear('#2980b9'))
    big_signal(sc, 'green', right + 3.8, 30)
    sc.top.append(dashboard(turn='right'))
    return sc.render()


@scene
def s_turn_left_oncoming(name):
    sc = Scene(Road())
    urban_backdrop(sc, 15)
    left, right, lx, xc = junction(sc, zc=10, width=18, own_index=0, arrows=())
    b, li = car_front('#2d6cc0', 'low')
    sc.sprite(xc - 1.75, 24, b, li)
    b, li = car_front('#f1c40f')
    sc.sprite(xc - 5.25, 52, b, li)
    big_signal(sc, 'green', right + 1.5, 30)
    sc.top.append(dashboard(turn='left'))
    return sc.render()


@scene
def s_school_zone(name):
    sc = Scene(Road())
    hills(sc, '#9bb38a')
    two_lane(sc, 'solid')
    zebra(sc, 24, -5.75, 2.25, 4)
    sc.sprite(3.6, 14, post_sign('warn_children', 1.2, 2.6))
    sc.sprite(12, 40, house(14, 7, '#f0e2c8', '#b04030'))
    sc.sprite(-0.5, 26, child('#e74c3c', facing=-1))
    sc.sprite(-2.2, 25.5, child('#3498db', facing=-1))
    sc.sprite(1.3, 26.5, child('#f1c40f', facing=-1))
    sc.sprite(4.5, 25, person('#2c3e50', facing=0))
    return sc.render()


@scene
def s_bus_stop_pullout(name):
    sc = Scene(Road())
    urban_backdrop(sc, 16)
    left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 0, kerbs=True)
    b, li = bus_rear('#2f7f4f', left=True)
    sc.sprite(lx(1) + 0.6, 20, b, li)
    sc.sprite(right + 1.6, 26, rect(-0.05, -2.5, 0.1, 2.5, '#888') + rect(-1.6, -2.7, 3.2, 0.2, '#2a6db0')
              + rect(1.3, -2.5, 0.1, 2.5, '#888'))
    sc.sprite(right + 2.4, 24, person('#8e44ad', facing=0))
    return sc.render()


@scene
def s_school_bus_one_lane(name):
    sc = Scene(Road())
    hills(sc)
    two_lane(sc, 'dashed')
    b, li = school_bus_rear()
    sc.sprite(0.3, 18, b, li)
    sc.sprite(2.9, 19, child('#e74c3c', facing=0))
    sc.sprite(3.5, 20.5, child('#3498db', facing=0))
    for z in (10, 30, 60):
        sc.sprite(7, z, tree(6))
    return sc.render()


@scene
def s_school_bus_two_lanes(name):
    sc = Scene(Road())
    urban_backdrop(sc, 17)
    left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 0, kerbs=True)
    b, li = school_bus_rear()
    sc.sprite(lx(1) + 0.3, 20, b, li)
    sc.sprite(right + 1.4, 21, child('#e74c3c', facing=0))
    return sc.render()


@scene
def s_ambulance_mirror(name):
    sc = Scene(Road())
    urban_backdrop(sc, 18)
    left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 0, kerbs=True)
    b, li = car_rear('#7f8c8d')
    sc.sprite(0, 28, b, li)
    amb = ambulance_front('a')
    sc.top.append(rear_mirror(mirror_view(240, 76, amb, vz=7, vx=0.2), y=52, w=240, h=76))
    sc.top.append(dashboard())
    return sc.render()


@scene
def s_fire_engine_junction(name):
    sc = Scene(Road())
    urban_backdrop(sc, 19)
    left, right, lx, xc = junction(sc, zc=14, width=16, arrows=())
    big_signal(sc, 'green', right + 1.5, 32)
    b, li = vehicle_side('fire', '#d21c1c', facing=-1, beacon='red')
    sc.sprite(3.5, 22, b, li)
    return sc.render()


ROCK = '#8d8173'
ROCK2 = '#75695c'


def rock_face(sc, x, height=9.0, z0=Z0, z1=400, c=ROCK):
    wall(sc, x, height, c, z0, z1)


@scene
def s_mountain_bend_left(name):
    sc = Scene(Road(curve=-0.0022), ground='#8fae74')
    mountains(sc, height=80)
    lo, hi = two_lane(sc, 'solid', z1=160)
    rock_face(sc, lo - 0.6, 10, z1=160)
    guardrail(sc, hi + 0.4, z1=160)
    sc.sprite(hi + 1.2, 12, post_sign('warn_sharp_left', 1.3, 2.6))
    return sc.render()


@scene
def s_mountain_bend_right(name):
    sc = Scene(Road(curve=0.0022), ground='#8fae74')
    mountains(sc, seed=8, height=80)
    lo, hi = two_lane(sc, 'solid', z1=160)
    rock_face(sc, hi + 0.6, 10, z1=160)
    guardrail(sc, lo - 0.4, z1=160)
    sc.sprite(hi + 0.3, 12, post_sign('warn_sharp_right', 1.3, 2.6), zkey=9)
    return sc.render()


@scene
def s_blind_summit(name):
    sc = Scene(Road(grade=0.07, crest=55), ground=GRASS)
    sc.road.hy = HY
    lo, hi = two_lane(sc, 'solid')
    sc.sprite(hi + 1.2, 11, post_sign('warn_steep_up', 1.3, 2.6))
    for z in (14, 26, 40):
        sc.sprite(hi + 4, z, tree(5))
        sc.sprite(lo - 4, z + 6, tree(5.5))
    return sc.render()


@scene
def s_steep_downhill(name):
    sc = Scene(Road(grade=-0.085), ground='#7ea35f')
    mountains(sc, seed=9, height=60)
    sc.back.append(rect(0, HY, W, 60, '#a9c48c'))
    lo, hi = two_lane(sc, 'solid', z1=300)
    guardrail(sc, hi + 0.5, z1=300)
    sc.sprite(hi + 1.4, 12, post_sign('warn_steep_down', 1.3, 2.6))
    b, li = truck_rear('#3b5d9c')
    sc.sprite(0, 60, b, li)
    return sc.render()


@scene
def s_escape_ramp(name):
    sc = Scene(Road(grade=-0.07), ground='#7ea35f')
    mountains(sc, seed=10, height=60)
    lo, hi = two_lane(sc, 'solid', z1=300)
    P = sc.road.P
    left_edge = [P(hi + (z - 16) * 0.18, z, (z - 16) * 0.16) for z in range(16, 70, 3)]
    right_edge = [P(hi + 5 + (z - 16) * 0.2, z, (z - 16) * 0.16) for z in range(69, 15, -3)]
    sc.add(16.5, poly(left_edge + right_edge, '#c9a66b'))
    for z in range(18, 66, 4):
        sc.add(z, pline([P(hi + (z - 16) * 0.18 + 0.4, z, (z - 16) * 0.16),
                         P(hi + 4.6 + (z - 16) * 0.2, z, (z - 16) * 0.16)], '#b08a50', 2))
    for i in range(4):
        z = 70
        sc.sprite(hi + 9 + i * 1.2 + (z - 16) * 0.0, z, circ(0, -0.5, 0.5, '#f0c000' if i % 2 else '#222'),
                  h=(z - 16) * 0.16)
    sc.sprite(hi + 1.3, 10, rect(-0.05, -2.4, 0.1, 2.4, '#8a8f96')
              + g(board(['避险车道'], 2.6, 0.9, BLUE), 0, -2.9) + g(poly([(-0.2, 0), (0.4, 0.0), (0.1, -0.3)], WHITE), 0.9, -2.6))
    sc.top.append(dashboard(lamps=('brake_system',)))
    return sc.render()


@scene
def s_narrow_bridge(name):
    sc = Scene(Road(), ground=GRASS)
    hills(sc)
    surface(sc, -5.75, 2.25, z1=24)
    dashed(sc, -1.75, LINE_Y, z1=24)
    surface(sc, -2.6, 1.0, z0=24, z1=70)
    surface(sc, -5.75, 2.25, z0=70)
    sc.add(70, sc.road.strip(-40, 40, 24, 70, '#6f9fcf'))
    for x in (-2.7, 1.1):
        wall(sc, x, 1.1, '#d9d9d9', 24, 70)
    sc.sprite(3.6, 12, post_sign('warn_narrow_bridge', 1.3, 2.6))
    b, li = truck_front('#b5562a', 'low')
    sc.sprite(-0.8, 52, b, li)
    return sc.render()


@scene
def s_mountain_meet(name):
    sc = Scene(Road(curve=0.0012), ground='#8fae74')
    mountains(sc, seed=12, height=90)
    surface(sc, -4.2, 1.6, z1=200)
    rock_face(sc, 1.9, 12, z1=200)
    guardrail(sc, -4.5, z1=200)
    b, li = car_front('#f1c40f', 'low')
    sc.sprite(-2.4, 24, b, li)
    return sc.render()


@scene
def s_village_children(name):
    sc = Scene(Road(), ground=GRASS)
    hills(sc, '#9bb38a')
    surface(sc, -3.0, 3.0, '#74767a')
    for z, x in ((18, 8), (30, -9), (45, 9), (60, -10)):
        sc.sprite(x, z, house(7, 4, '#ece2cc', '#9a4030'))
    sc.sprite(4.2, 11, post_sign('warn_village', 1.2, 2.4))
    sc.sprite(3.6, 22, child('#e74c3c', facing=-1))
    sc.sprite(2.2, 21.5, ball('#2e86de'))
    sc.sprite(4.6, 24, child('#9b59b6', facing=0))
    sc.sprite(-3.5, 26, chicken())
    sc.sprite(-3.9, 27.5, chicken())
    sc.sprite(-2.8, 33, dog(facing=1))
    return sc.render()


@scene
def s_village_livestock(name):
    sc = Scene(Road(), ground=GRASS)
    hills(sc, '#9bb38a', seed=4)
    surface(sc, -3.2, 3.2, '#74767a')
    sc.sprite(-1.0, 22, cow(facing=1))
    sc.sprite(1.8, 24, cow('#7a4a23', facing=1))
    sc.sprite(4.6, 23, person('#5d6d7e', facing=1, stride=0.2))
    for i in range(4):
        sc.sprite(-4.5 + i * 0.9, 27 + (i % 2), sheep())
    for z in (12, 35, 60):
        sc.sprite(-8, z, tree(6))
        sc.sprite(8, z + 5, tree(6))
    return sc.render()


def work_board_two_lanes():
    """Works board of a two-lane carriageway: the left lane closed, the right one open."""
    doc = signgen.board(signgen.rect(170, 70, 120, 230, BLACK) + signgen.line([(320, 70), (320, 300)], BLACK, 8)
                        + signgen.arrow([(400, 290), (400, 100)], BLACK, 22, 44, 56)
                        + signgen.text(230, 200, '封', 56, signgen.ORANGE) + signgen.text(230, 262, '闭', 56, signgen.ORANGE),
                        signgen.ORANGE, 360, 300)
    return doc.split('\n', 3)[3].rsplit('</svg>', 1)[0]


@scene
def s_road_works(name):
    sc = Scene(Road())
    urban_backdrop(sc, 21)
    left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 0, kerbs=True)
    for i in range(8):
        z = 14 + i * 3
        sc.sprite(lx(0) - 1.1 + min(i, 3) * 0.8, z, cone())
    sc.sprite(lx(0), 36, rect(-1.6, -1.2, 3.2, 1.2, '#f07c00') + rect(-1.5, -1.0, 3.0, 0.3, WHITE)
              + rect(-0.3, -1.2, 0.6, 1.2, '#222'))
    sc.sprite(right + 1.4, 14, rect(-0.05, -2.5, 0.1, 2.5, '#8a8f96')
              + '<g transform="translate(0,-2.9) scale(%s) translate(-320,-180)">%s</g>' % (fs(2.2 / 560), work_board_two_lanes()))
    sc.sprite(lx(0) + 0.4, 40, person('#f07c00', facing=0))
    return sc.render()


@scene
def s_rockfall(name):
    sc = Scene(Road(curve=0.001), ground='#8fae74')
    mountains(sc, seed=14, height=85)
    lo, hi = two_lane(sc, 'solid', z1=200)
    rock_face(sc, hi + 0.6, 12, z1=200)
    guardrail(sc, lo - 0.4, z1=200)
    sc.sprite(hi + 0.2, 10, post_sign('warn_falling_rocks', 1.3, 2.6), zkey=9.5)
    for x, z, r in ((0.6, 17, 0.7), (-0.9, 19, 0.5), (1.5, 21, 0.55), (-2.4, 16, 0.4), (0.1, 23, 0.35)):
        sc.sprite(x, z, poly([(-r, 0), (-r * 0.8, -r * 1.2), (0, -r * 1.6), (r, -r * 1.0), (r * 1.1, 0)], '#b3a48f',
                             stroke='#4a4036', sw=0.06))
    return sc.render()


def water(sc, x0, x1, z0, z1, level=0.0, col='#5a7fa3', op=0.95):
    """Water surface at height `level` above the camera's ground plane, in
    distance bands drawn just after the road beneath them."""
    P = sc.road.P
    for lo, hi in band_pairs(z0, z1):
        zz = [lo + (hi - lo) * i / 6 for i in range(7)]
        left = [P(x0, z, level - sc.road.elev(z)) for z in zz]
        right = [P(x1, z, level - sc.road.elev(z)) for z in reversed(zz)]
        out = poly(left + right, col, op)
        rnd = random.Random(int(lo * 10))
        for i in range(max(1, int((hi - lo) / 3))):
            z = rnd.uniform(lo, hi)
            x = rnd.uniform(x0, x1 - 2)
            out += pline([P(x, z, level - sc.road.elev(z)), P(x + 1.6, z, level - sc.road.elev(z))], '#c8dbe8', 2, op=0.8)
        sc.add(hi + 0.009, out)


@scene
def s_ford(name):
    sc = Scene(Road(), ground=GRASS)
    hills(sc, '#8fae74', seed=6)
    surface(sc, -3.5, 3.5, '#74767a')
    sc.add(60, sc.road.strip(-60, 60, 20, 34, '#6f93b5'))
    water(sc, -60, 60, 20, 34, 0.05, '#7d9cb8', 1.0)
    sc.sprite(4.6, 10, post_sign('warn_ford', 1.2, 2.4))
    for x in (-3.6, 3.6):
        for z in (12, 15, 18, 37, 40):
            sc.sprite(x, z, rect(-0.08, -0.9, 0.16, 0.9, WHITE) + rect(-0.08, -0.6, 0.16, 0.15, RED))
    for z in (45, 70):
        sc.sprite(-9, z, tree(7))
        sc.sprite(9, z + 8, tree(6))
    return sc.render()


@scene
def s_flooded_underpass(name):
    sc = Scene(Road(dip=(9, 1.8)), sky='skydull')
    urban_backdrop(sc, 22)
    left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 0)
    P = sc.road.P
    deck = poly([P(-60, 34, 5.6), P(60, 34, 5.6), P(60, 34, 7.2), P(-60, 34, 7.2)], '#a3a7ab')
    sc.add(34.5, deck)
    for x in (left - 1.0, right + 1.0):
        sc.sprite(x, 34, rect(-0.5, -5.6, 1.0, 5.6, '#8e9296'))
    for x in (left - 0.4, right + 0.4):
        wall(sc, x, 1.8, '#b9b9b9', z0=9, z1=60)
    b, li = car_rear('#e8e8e8', left=True, right=True)
    sc.sprite(lx(1) - 0.4, 22, b, li)
    depth = -0.95 - sc.road.elev(22)
    sc.sprite(lx(1) - 0.4, 21.9, rect(-1.3, -depth, 2.6, depth + 0.05, '#7a6a4a')
              + pline([(-1.2, -depth), (1.2, -depth)], '#c8dbe8', 0.05))
    water(sc, left - 0.4, right + 0.4, 13.5, 60, -0.95, '#7a6a4a', 0.95)
    return sc.render()


def crossing_road(sc, z=24, barrier=None, lit=None, train=False, stop_sign=False, warn=None):
    lo, hi = two_lane(sc, 'solid', z1=z - 1.2)
    surface(sc, lo, hi, z0=z + 2.6)
    dashed(sc, -1.75, LINE_Y, z0=z + 4)
    surface(sc, lo, hi, z0=z - 1.2, z1=z + 2.6, fill='#6e6e6e')
    rails(sc, z)
    cross_bar(sc, z - 14, -1.75, hi, 0.4)
    if barrier is not None:
        barrier_arm(sc, z - 12, -1.6, hi + 0.6, down=barrier)
    if lit is not None:
        b, li = railway_signal(lit)
        sc.sprite(hi + 1.4, z - 12.5, g(b, s=1.3), g(li, s=1.3))
    if train:
        sc.sprite(2, z + 0.7, locomotive_side(-1))
    if stop_sign:
        sc.sprite(hi + 1.0, z - 7, post_sign('proh_stop', 1.0, 2.2))
    if warn:
        sc.sprite(hi + 1.3, 10, post_sign(warn, 1.2, 2.5))
    return lo, hi


@scene
def s_railway_barrier_down(name):
    sc = Scene(Road())
    hills(sc)
    crossing_road(sc, 26, barrier=True, lit='left', train=True)
    return sc.render()


@scene
def s_railway_unguarded(name):
    sc = Scene(Road())
    hills(sc, seed=5)
    crossing_road(sc, 24, stop_sign=True, warn='warn_rail_unguarded')
    for z in (30, 50):
        sc.sprite(-10, z, tree(7))
    return sc.render()


@scene
def s_railway_barrier_up(name):
    sc = Scene(Road())
    hills(sc, seed=7)
    crossing_road(sc, 24, barrier=False, lit='off', warn='warn_rail_guarded')
    return sc.render()


@scene
def s_tunnel_entrance(name):
    sc = Scene(Road(), ground='#8fae74')
    mountains(sc, seed=15, height=40)
    left, right, lx = expressway(sc, lanes=2, own=1, z1=60)
    tunnel_portal(sc, 60, left - 1.2, right + 3.2, 8)
    sc.sprite(right + 3.8, 14, post_sign('warn_tunnel_lights', 1.4, 2.6))
    b, li = car_rear('#e8e8e8', tail=True)
    sc.sprite(0, 45, b, li)
    return sc.render()


def tunnel_inside(sc, z1=400, left=-6.0, right=4.0, hgt=6.5, lamps=True):
    sc.sky = None
    surface(sc, left, right, '#4b4d52', z1=z1)
    wall(sc, left, hgt, '#3a3c41', z1=z1)
    wall(sc, right, hgt, '#44464b', z1=z1)
    wall(sc, left, 1.2, '#d9d9d9', z1=z1)
    wall(sc, right, 1.2, '#d9d9d9', z1=z1)
    P = sc.road.P
    for lo, hi in band_pairs(Z0, z1):
        sc.add(hi + 0.011, poly([P(left, lo, hgt), P(right, lo, hgt), P(right, hi, hgt), P(left, hi, hgt)], '#2b2d31'))
    if lamps:
        z = 6
        while z < min(z1, 200):
            sc.add(z, poly([P(left + 0.5, z, hgt - 0.1), P(left + 0.5, z + 2.5, hgt - 0.1),
                            P(left + 0.5, z + 2.5, hgt - 0.4), P(left + 0.5, z, hgt - 0.4)], '#fff2c0'))
            sc.add(z, poly([P(right - 0.5, z, hgt - 0.1), P(right - 0.5, z + 2.5, hgt - 0.1),
                            P(right - 0.5, z + 2.5, hgt - 0.4), P(right - 0.5, z, hgt - 0.4)], '#fff2c0'))
            z += 8


@scene
def s_tunnel_inside(name):
    sc = Scene(Road(), ground='#1d1f24')
    tunnel_inside(sc, left=-5.6, right=5.6)
    solid(sc, -1.75, LINE_W)
    solid(sc, -5.25, LINE_Y)
    solid(sc, 5.25, LINE_W)
    b, li = car_rear('#7f8c8d', tail=True)
    sc.sprite(0, 30, b, li)
    b, li = car_rear('#c0392b', tail=True)
    sc.sprite(-3.5, 50, b, li)
    return sc.render()


@scene
def s_tunnel_exit(name):
    sc = Scene(Road(), ground='#1d1f24')
    tunnel_inside(sc, z1=70, left=-5.6, right=5.6)
    solid(sc, -1.75, LINE_W, z1=70)
    P = sc.road.P
    l, r = P(-5.6, 70), P(5.6, 70)
    top = P(0, 70, 6.5)
    sc.add(70.5, fpath('M%s,%s L%s,%s Q%s,%s %s,%s Z' % (f1(l[0]), f1(l[1]), f1(l[0]), f1(top[1] + 8),
                                                        f1((l[0] + r[0]) / 2), f1(top[1] - 8), f1(r[0]), f1(top[1] + 8)),
                       '#fbfcf4') + pline([l, r], '#fbfcf4', 1))
    sc.lights.append((70, 0, ell((l[0] + r[0]) / 2, (l[1] + top[1]) / 2, (r[0] - l[0]) * 1.3, (l[1] - top[1]) * 1.4,
                                 'url(#glowfog)', 0.9)))
    b, li = truck_rear('#3b5d9c', brake=False)
    sc.sprite(-3.5, 40, b, li)
    return sc.render()

# ---------------------------------------------------------------- weather scenes


@scene
def s_fog_expressway(name):
    sc = Scene(Road(), sky='skydull', ground='#9aa58f')
    left, right, lx = expressway(sc, lanes=3, own=1)
    b, li = car_rear('#7f8c8d', tail=True, fog=True)
    sc.sprite(0, 34, b, li)
    fog(sc, 150)
    return sc.render()


@scene
def s_fog_dense(name):
    sc = Scene(Road(), sky='skydull', ground='#9aa58f')
    left, right, lx = expressway(sc, lanes=3, own=1)
    b, li = car_rear('#7f8c8d', tail=True, fog=True, left=True, right=True)
    sc.sprite(0, 26, b, li)
    fog(sc, 45)
    return sc.render()


@scene
def s_fog_road(name):
    sc = Scene(Road(), sky='skydull', ground='#9aa58f')
    lo, hi = two_lane(sc, 'dashed')
    b, li = car_front('#2d6cc0', 'low')
    sc.sprite(-3.5, 40, b, li)
    for z in (8, 20, 35, 55, 80):
        sc.sprite(hi + 3, z, tree(6))
        sc.sprite(lo - 3, z + 6, tree(6))
    fog(sc, 90)
    return sc.render()


@scene
def s_rain_heavy(name):
    sc = Scene(Road(), sky='skydull', ground='#6f8a5c')
    left, right, lx = expressway(sc, lanes=3, own=1)
    b, li = truck_rear('#3b5d9c', brake=False)
    sc.sprite(0, 30, b, li)
    sc.sprite(0, 29.5, ell(0, -0.5, 2.2, 1.0, '#dfe6ec', 0.65) + ell(0, -1.0, 1.8, 0.9, '#dfe6ec', 0.45))
    fog(sc, 160, '#c9d1d8')
    rain(sc, dark=0.12, n=110)
    sc.top.append(wiper_blades(0.15))
    sc.top.append(dashboard())
    return sc.render()


def wet_reflection(sc, x, z, col='#fff6d0', w=0.4, length=6):
    P = sc.road.P
    a, b = P(x - w, z), P(x + w, z)
    sc.lights.append((z, 0, poly([a, b, (b[0] + 2, b[1] + length * FOC / z * 0.25), (a[0] - 2, a[1] + length * FOC / z * 0.25)],
                                 col, 0.45)))


@scene
def s_rain_night_glare(name):
    sc = Scene(Road(), sky='skynight', ground='#1a2018')
    lo, hi = two_lane(sc, 'dashed')
    b, li = car_front('#2d6cc0', 'high')
    sc.sprite(-3.5, 28, b, li)
    wet_reflection(sc, -4.2, 28.5)
    wet_reflection(sc, -2.8, 28.5)
    night(sc, 0.8)
    own_beams(sc)
    rain(sc, seed=21, dark=0.1)
    sc.top.append(dashboard())
    return sc.render()


@scene
def s_night_high_beam(name):
    sc = Scene(Road(), sky='skynight', ground='#1a2018')
    lo, hi = two_lane(sc, 'dashed')
    b, li = car_front('#2d6cc0', 'high')
    sc.sprite(-3.5, 60, b, li)
    night(sc, 0.85)
    own_beams(sc, high=True)
    sc.top.append(dashboard(lamps=('high_beam',)))
    return sc.render()


@scene
def s_night_pedestrian(name):
    sc = Scene(Road(), sky='skynight', ground='#1a2018')
    lo, hi = two_lane(sc, 'dashed')
    walker = person('#555c66', '#2b2b2b', facing=1, stride=0.25)
    sc.sprite(2.4, 20, walker, lit(g(walker, 0, 0, 1.0), 0.45))
    for z in (10, 30, 60):
        sc.sprite(hi + 4, z, tree(6))
    night(sc, 0.86)
    own_beams(sc)
    sc.top.append(dashboard(lamps=('low_beam',)))
    return sc.render()


@scene
def s_night_city(name):
    sc = Scene(Road(), sky='skynight', ground='#202428')
    urban_backdrop(sc, 23)
    left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 0, kerbs=True)
    for z in (10, 30, 50, 70, 90):
        b, li = street_lamp(1, lit=True)
        sc.sprite(right + 1.0, z, b, li)
    b, li = car_rear('#7f8c8d', tail=True)
    sc.sprite(0, 26, b, li)
    b, li = car_front('#c0392b', 'low')
    sc.sprite(xc - 1.75, 45, b, li)
    night(sc, 0.72)
    own_beams(sc)
    return sc.render()


SNOW = '#eef2f6'


@scene
def s_snow_road(name):
    sc = Scene(Road(), sky='skydull', ground=SNOW)
    mountains(sc, '#d6dde4', '#c3ccd5', seed=16, height=50)
    surface(sc, -5.5, 2.0, '#dfe5ea')
    for x in (-0.9, 0.9, -4.4, -2.6):
        surface(sc, x - 0.25, x + 0.25, '#8d939a')
    b, li = car_rear('#c0392b', tail=True)
    sc.sprite(0, 32, b, li)
    for z in (10, 22, 40, 65):
        sc.sprite(5, z, snowy_tree(6))
        sc.sprite(-9, z + 5, snowy_tree(7))
    return sc.render()


@scene
def s_snow_falling(name):
    sc = Scene(Road(), sky='skydull', ground=SNOW)
    surface(sc, -5.5, 2.0, '#d5dbe1')
    for x in (-0.9, 0.9):
        surface(sc, x - 0.25, x + 0.25, '#8d939a')
    b, li = car_rear('#2d6cc0', tail=True, fog=True)
    sc.sprite(0, 30, b, li)
    for z in (10, 25, 45):
        sc.sprite(5, z, snowy_tree(6))
    fog(sc, 110, '#eef2f6')
    snow_fall(sc)
    sc.top.append(dashboard())
    return sc.render()


@scene
def s_ice_bridge(name):
    sc = Scene(Road(), sky='skydull', ground='#c9d3cf')
    lo, hi = two_lane(sc, 'solid')
    sc.add(90, sc.road.strip(-40, 40, 26, 90, '#8fa9c0'))
    surface(sc, lo, hi, '#c7dbe9', z0=26, z1=90)
    rnd = random.Random(3)
    for i in range(10):
        z = rnd.uniform(27, 85)
        x = rnd.uniform(lo + 0.5, hi - 2)
        sc.add(z, pline([sc.road.P(x, z), sc.road.P(x + 1.5, z + 1)], WHITE, 2.5, op=0.9))
    for x in (lo - 0.2, hi + 0.2):
        wall(sc, x, 1.1, '#d9d9d9', 26, 90)
    sc.sprite(hi + 1.5, 12, post_sign('warn_slippery', 1.3, 2.6))
    return sc.render()


@scene
def s_crosswind(name):
    sc = Scene(Road(), ground='#9cc27c')
    hills(sc, '#8fae74', seed=9, amp=14)
    left, right, lx = expressway(sc, lanes=2, own=0)
    b, li = truck_rear('#3b5d9c')
    sc.sprite(lx(1) + 0.3, 26, b, li)
    sc.sprite(right + 2.6, 19, post_sign('warn_crosswind', 1.4, 2.6))
    for z in (20, 34, 55):
        sc.sprite(right + 7, z, tree(6, bend=1.6))
    rnd = random.Random(4)
    out = ''
    for _ in range(22):
        x, y = rnd.uniform(0, W), rnd.uniform(30, 250)
        out += pline([(x, y), (x + 60, y + rnd.uniform(-3, 3))], WHITE, 2, op=0.55)
    sc.overlay.append(out)
    sc.sprite(right + 4.6, 40, rect(-0.05, -4, 0.1, 4, '#888')
              + poly([(0, -4), (-2.2, -3.65), (-2.2, -3.35), (0, -3.4)], '#ff6a00')
              + poly([(-0.7, -3.9), (-1.4, -3.8), (-1.4, -3.45), (-0.7, -3.5)], WHITE))
    return sc.render()


@scene
def s_sandstorm(name):
    sc = Scene(Road(), sky='skydull', ground='#c9a46a')
    lo, hi = two_lane(sc, 'dashed')
    b, li = car_rear('#7f8c8d', tail=True, left=True, right=True)
    sc.sprite(0, 30, b, li)
    fog(sc, 90, '#d2b07a')
    dust(sc, 0.12)
    return sc.render()


@scene
def s_mud_road(name):
    sc = Scene(Road(curve=0.0008), ground=GRASS)
    hills(sc, '#8fae74', seed=2)
    surface(sc, -3.2, 3.2, '#8a6a45')
    for x in (-1.0, 1.0):
        surface(sc, x - 0.3, x + 0.3, '#6b4e30')
    for z, x in ((14, -0.4), (24, 1.4), (40, -1.2)):
        sc.add(z, sc.road.strip(x - 0.9, x + 0.9, z, z + 2.5, '#7d98a8', n=4))
    for z in (10, 30, 55):
        sc.sprite(-7, z, tree(6))
        sc.sprite(7, z + 6, tree(6))
    return sc.render()


@scene
def s_puddle_pedestrian(name):
    sc = Scene(Road(), sky='skydull')
    urban_backdrop(sc, 24)
    left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 1, kerbs=True)
    sc.add(18, sc.road.strip(right - 2.4, right + 0.2, 14, 20, '#7d98a8', n=4))
    sc.sprite(right + 1.2, 17, person('#e67e22', facing=-1, stride=0.15))
    sc.sprite(right + 1.2, 17, rect(-0.02, -1.6, 0.04, 0.9, '#333') + fpath('M-0.7,-1.6 Q0,-2.3 0.7,-1.6 Z', '#2e86de'))
    return sc.render()

# ---------------------------------------------------------------- expressway scenes


@scene
def s_exp_entry_ramp(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=11, amp=12)
    lane = 3.75
    left = -3 * lane - lane / 2
    surface(sc, left - 0.8, lane / 2 + 0.5, z1=400)
    solid(sc, left - 0.2, LINE_Y)
    for i in (1, 2):
        dashed(sc, left + i * lane)
    # the acceleration lane (ours) ends in a taper ahead; its left edge is a wide dashed line
    dashed(sc, -lane / 2, LINE_W, 0.45, 3, 3, z1=90)
    P = sc.road.P
    sc.add(200, poly([P(lane / 2 + 0.5, Z0), P(lane / 2 + 0.5, 90), P(-lane / 2, 140), P(-lane / 2, 400),
                      P(40, 400), P(40, Z0)], GRASS))
    solid(sc, lane / 2, LINE_W, 0.2, z1=90)
    wall(sc, left - 1.0, 0.9, '#c9ccd0')
    b, li = car_rear('#7f8c8d')
    sc.sprite(-lane, 22, b, li)
    b, li = truck_rear('#3b5d9c')
    sc.sprite(-2 * lane, 45, b, li)
    mv = mirror_view(150, 96, car_front('#f1c40f'), vz=6, vx=-3.75, side_view=True)
    sc.top.append(door_mirror(mv, -1))
    sc.top.append(dashboard(turn='left'))
    return sc.render()


@scene
def s_exp_exit(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=12, amp=12)
    left, right, lx = expressway(sc, lanes=3, own=2)
    P = sc.road.P
    # deceleration lane opening to the right, then the exit ramp
    surface(sc, right, right + 3.75, z0=20, z1=140)
    dashed(sc, right, LINE_W, 0.45, 3, 3, z0=20, z1=80)
    sc.sprite(right + 4.5, 22, rect(-0.08, -3.2, 0.16, 3.2, '#8a8f96') + rect(2.6, -3.2, 0.16, 3.2, '#8a8f96')
              + g(board(['出口', 'EXIT'], 3.2, 1.9, GREENSIGN), 1.34, -4.0))
    b, li = car_rear('#7f8c8d', right=True)
    sc.sprite(lx(2) + 1.4, 40, b, li)
    sc.top.append(dashboard(turn='right'))
    return sc.render()


def queue(sc, lx, lanes, z0=16, gap=9, rows=5, hazard_front=False):
    cols = ['#7f8c8d', '#c0392b', '#2d6cc0', '#e8e8e8', '#27ae60', '#8e44ad', '#f1c40f']
    k = 0
    for r in range(rows):
        for i in lanes:
            z = z0 + r * gap + (i % 2) * 3
            if k % 4 == 3:
                b, li = truck_rear('#3b5d9c', brake=True)
            else:
                b, li = car_rear(cols[k % len(cols)], brake=True, left=hazard_front and r == 0, right=hazard_front and r == 0)
            sc.sprite(lx(i), z, b, li)
            k += 1


@scene
def s_exp_congestion(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=13, amp=12)
    left, right, lx = expressway(sc, lanes=3, own=2)
    queue(sc, lx, (0, 1, 2), z0=14)
    return sc.render()


@scene
def s_exp_emergency_lane_misuse(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=14, amp=12)
    left, right, lx = expressway(sc, lanes=3, own=2)
    queue(sc, lx, (0, 1, 2), z0=14)
    b, li = car_rear('#f1c40f')
    sc.sprite(right + 1.6, 20, b, li)
    return sc.render()


@scene
def s_exp_breakdown_ahead(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=15, amp=12)
    left, right, lx = expressway(sc, lanes=3, own=2)
    b, li = car_rear('#e8e8e8', left=True, right=True)
    sc.sprite(right + 1.5, 38, b, li)
    sc.sprite(right + 1.0, 14, triangle_sign())
    sc.sprite(right + 5.0, 40, person('#c0392b', facing=0))
    sc.sprite(right + 5.6, 41, person('#2c3e50', facing=0))
    return sc.render()


@scene
def s_exp_accident(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=16, amp=12)
    left, right, lx = expressway(sc, lanes=3, own=1)
    b, li = car_rear('#2d6cc0', left=True, right=True)
    sc.sprite(lx(1) - 0.5, 24, g(b, rot=-8), g(li, rot=-8))
    b, li = car_front('#e8e8e8')
    sc.sprite(lx(0) + 0.8, 27, g(b, rot=10), g(li, rot=10))
    sc.sprite(lx(1) - 0.5, 23.5, smoke(3, 0.8, '#777777'))
    sc.sprite(lx(1), 14, triangle_sign())
    sc.sprite(lx(0) - 0.2, 29, person('#c0392b', facing=0))
    b, li = car_rear('#27ae60', brake=True, left=True, right=True)
    sc.sprite(lx(2), 18, b, li)
    return sc.render()


@scene
def s_exp_animal(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=17, amp=12)
    left, right, lx = expressway(sc, lanes=3, own=1)
    sc.sprite(lx(1) + 0.6, 11, g(dog('#b07a3b', facing=-1), s=1.4))
    b, li = car_rear('#7f8c8d')
    sc.sprite(lx(0), 40, b, li)
    return sc.render()


def car_top(x, y, c=OWN, rot=0, s=1.0, hazard=False):
    body = (rect(-24, -11, 48, 22, c, rx=5) + rect(-4, -9, 12, 18, '#cfe4f2', rx=2)
            + rect(-18, -9, 8, 18, '#cfe4f2', rx=2))
    if hazard:
        for dx, dy in ((-24, -11), (-24, 11), (24, -11), (24, 11)):
            body += circ(dx, dy, 5, AMBER) + circ(dx, dy, 10, 'url(#glowamber)')
    return g(body, x, y, s, rot)


def plan_expressway(distance_label, tri_x, car_x=560, road='exp'):
    """Plan view of a carriageway, traffic moving left to right (right-hand
    traffic: the verge and the emergency lane are at the bottom)."""
    out = rect(0, 0, W, H, GRASS)
    if road == 'exp':
        out += rect(0, 40, W, 230, ASPHALT) + rect(0, 36, W, 6, LINE_Y)
        for y in (100, 160):
            out += ''.join(rect(x, y - 2, 40, 4, LINE_W) for x in range(0, W, 70))
        out += rect(0, 218, W, 6, LINE_W)
        out += rect(0, 272, W, 6, '#c8cdd2') + ''.join(rect(x, 270, 4, 10, '#7b8087') for x in range(10, W, 40))
        lane_y, car_y, tri_y = 250, 246, 246
        people_y = 300
    else:
        out += rect(0, 90, W, 170, ASPHALT) + ''.join(rect(x, 173, 40, 5, LINE_Y) for x in range(0, W, 70))
        out += rect(0, 252, W, 4, LINE_W)
        car_y, tri_y = 224, 224
        people_y = 290
    out += car_top(car_x, car_y, OWN, 0, 1.3, hazard=True)
    out += g(poly([(-12, 10), (12, 10), (0, -12)], RED) + poly([(-6, 6), (6, 6), (0, -5)], '#ffd6d6'), tri_x, tri_y, 1.2)
    out += g(person('#2c3e50', facing=0), car_x + 10, people_y, 18) + g(person('#c0392b', facing=0), car_x + 34, people_y + 4, 18)
    # dimension line from the triangle to the car
    yb = 20 if road == 'exp' else 60
    out += pline([(tri_x, yb), (car_x - 31, yb)], BLACK, 3) + pline([(tri_x, yb - 10), (tri_x, yb + 10)], BLACK, 3)
    out += pline([(car_x - 31, yb - 10), (car_x - 31, yb + 10)], BLACK, 3)
    out += rect((tri_x + car_x) / 2 - 60, yb - 16, 120, 32, WHITE, rx=6)
    out += text((tri_x + car_x) / 2, yb + 11, distance_label, 28, BLACK)
    for x in (120, 320):
        out += poly([(x + 30, 70), (x, 60), (x, 80)], LINE_W)
    out += rect(0, 0, W, 8, GRASS)
    return document(out, DEFS)


@scene
def s_exp_triangle_150(name):
    return plan_expressway('150米', 80)


@scene
def s_exp_triangle_50(name):
    return plan_expressway('50米', 400)


@scene
def s_road_triangle_50(name):
    return plan_expressway('50米', 330, road='ordinary')

# ---------------------------------------------------------------- emergencies


@scene
def s_accident_injured(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=18)
    lo, hi = two_lane(sc, 'dashed')
    b, li = car_rear('#2d6cc0', left=True, right=True)
    sc.sprite(0.2, 19, g(b, rot=12), g(li, rot=12))
    b, li = car_front('#e8e8e8')
    sc.sprite(-2.6, 22, g(b, rot=-15), g(li, rot=-15))
    sc.sprite(1.2, 16, g(person('#8e44ad', facing=1), rot=-90))
    sc.sprite(2.5, 15.5, person('#16a085', h=1.2))
    sc.sprite(0.4, 9, triangle_sign())
    for z in (12, 40):
        sc.sprite(hi + 5, z, tree(6))
    return sc.render()


def side_stage(ground=GRASS, road_y=(250, 300)):
    out = rect(0, 0, W, H, ground) + rect(0, 0, W, 200, 'url(#sky)')
    hills_ = poly([(0, 200), (0, 170), (120, 150), (260, 175), (420, 140), (640, 170), (640, 200)], '#8fae74')
    out += hills_
    if road_y:
        out += rect(0, road_y[0], W, road_y[1] - road_y[0], ASPHALT)
        out += ''.join(rect(x, (road_y[0] + road_y[1]) / 2 - 2, 40, 4, LINE_Y) for x in range(0, W, 70))
    return out


@scene
def s_car_fire(name):
    out = side_stage(road_y=(230, 300))
    out += rect(0, 226, W, 4, LINE_W)
    car, _ = vehicle_side('car', OWN, facing=1)
    out += g(car, 300, 228, 60)
    out += g(smoke(7, 1.0, '#4a4a4a', drift=0.12), 420, 180, 50)
    out += g(flames(), 410, 200, 40)
    out += rect(38, 120, 4, 110, '#8a8f96')
    out += fpath('M42,122 Q70,116 96,126 Q72,132 42,146 Z', RED)
    out += text(70, 112, '风向', 18, '#222')
    out += g(person('#2c3e50', facing=-1), 110, 330, 60)
    out += g(rect(0.1, -1.2, 0.25, 0.45, RED, rx=0.06) + pline([(0.25, -1.2), (0.6, -1.25)], '#222', 0.05), 110, 330, 60)
    return document(out, DEFS)


@scene
def s_car_in_water(name):
    out = rect(0, 0, W, H, '#4f7595') + rect(0, 0, W, 120, 'url(#sky)')
    out += poly([(0, 120), (0, 90), (200, 80), (380, 100), (640, 85), (640, 120)], '#8fae74')
    out += rect(0, 120, W, 20, '#6e93b2')
    car, _ = vehicle_side('car', '#2d6cc0', facing=1)
    out += g(car, 330, 230, 70, rot=14)
    out += rect(0, 190, W, 170, '#4f7595', op=0.88)
    out += ''.join(pline([(x, y), (x + 50, y)], '#c8dbe8', 3, op=0.8) for x, y in ((60, 210), (200, 250), (480, 220), (540, 300), (120, 320)))
    out += circ(420, 205, 7, '#c8dbe8', 0.9) + circ(440, 198, 5, '#c8dbe8', 0.9)
    return document(out, DEFS)


@scene
def s_tyre_burst(name):
    sc = Scene(Road(cam=3.2, hy=110))
    hills(sc, '#8fae74', seed=19, base=111)
    left, right, lx = expressway(sc, lanes=2, own=1)
    b, li = car_rear(OWN, left=True, right=True)
    flat = rect(-0.95, -0.22, 0.34, 0.22, '#1b1b1b', rx=0.04)
    shreds = ''.join(poly([(x, y), (x + 0.16, y - 0.04), (x + 0.1, y + 0.06)], '#111') for x, y in
                     ((-1.2, -0.3), (-1.4, -0.1), (-1.1, 0.1), (-1.5, -0.4), (-1.3, 0.25)))
    sc.sprite(0.4, 11, g(b + flat + shreds, rot=-5), g(li, rot=-5))
    sc.add(10, pline([sc.road.P(-0.4, 10.5), sc.road.P(-0.1, 4)], '#2a2a2a', 6, op=0.6))
    return sc.render()


@scene
def s_oncoming_in_lane(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=20)
    lo, hi = two_lane(sc, 'solid')
    b, li = car_front('#c0392b', 'low')
    sc.sprite(-0.8, 26, g(b, rot=4), g(li, rot=4))
    for z in (10, 30, 55):
        sc.sprite(hi + 4, z, tree(6))
        sc.sprite(lo - 4, z + 5, tree(6))
    return sc.render()


@scene
def s_overtake_oncoming(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=21)
    lo, hi = two_lane(sc, 'dashed')
    b, li = truck_rear('#6d4c41')
    sc.sprite(0.9, 14, b, li)
    b, li = car_front('#2d6cc0', 'low')
    sc.sprite(-3.6, 42, b, li)
    for z in (20, 45):
        sc.sprite(hi + 4, z, tree(6))
    sc.top.append(dashboard(turn='left'))
    return sc.render()


@scene
def s_stalled_on_rails(name):
    sc = Scene(Road(cam=3.5, hy=105))
    hills(sc, seed=22, base=106)
    lo, hi = two_lane(sc, 'solid', z1=10.8)
    surface(sc, lo, hi, z0=14.6)
    surface(sc, lo, hi, z0=10.8, z1=14.6, fill='#6e6e6e')
    rails(sc, 12)
    b, li = car_rear(OWN, left=True, right=True)
    sc.sprite(0, 12.6, b, li)
    sc.sprite(4.2, 11.2, person('#2c3e50', facing=1))
    sc.sprite(-13.2, 12.7, locomotive_side(1))
    b, li = railway_signal('left')
    sc.sprite(hi + 1.5, 9, b, li)
    return sc.render()


@scene
def s_tunnel_fire(name):
    sc = Scene(Road(), ground='#1d1f24')
    tunnel_inside(sc, left=-5.6, right=5.6)
    solid(sc, -1.75, LINE_W)
    b, li = car_rear('#7f8c8d', left=True, right=True)
    sc.sprite(0, 30, b, li)
    sc.sprite(0, 29.5, g(flames(), 0, -0.6, 1.6) + smoke(2, 1.6, '#3a3a3a'))
    b, li = car_rear('#2d6cc0', brake=True, left=True, right=True)
    sc.sprite(-3.5, 18, b, li)
    sc.sprite(5.5, 18, rect(-0.05, -2.8, 0.1, 0.8, '#888') + g(rect(-0.8, -0.3, 1.6, 0.6, '#0b8a3e', rx=0.05)
                                                          + text(0, 0.14, '紧急出口', 0.36, WHITE), 0, -2.3))
    sc.overlay.append(rect(0, 0, W, 150, '#3a3a3a', op=0.5))
    return sc.render()


@scene
def s_hazmat_leak(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=23)
    lo, hi = two_lane(sc, 'dashed')
    b, li = tanker_rear('flam_liquid')
    sc.sprite(hi + 0.8, 17, b, li)
    _, hl = truck_rear(hazard=True)
    sc.lights.append((17, 0, g(hl, *sc.road.P(hi + 0.8, 17), s=sc.road.scale(17))))
    sc.add(16, sc.road.strip(hi - 1.5, hi + 2.5, 13, 16, '#8a7d9a', 0.8))
    sc.sprite(hi + 6, 24, person('#f07c00', facing=0))
    return sc.render()


@scene
def s_tailgater_mirror(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=24, amp=12)
    left, right, lx = expressway(sc, lanes=2, own=1)
    b, li = car_rear('#7f8c8d')
    sc.sprite(0, 40, b, li)
    sc.top.append(rear_mirror(mirror_view(240, 76, truck_front('#b5562a'), vz=3.2, vx=0.0), y=52, w=240, h=76))
    sc.top.append(dashboard())
    return sc.render()


@scene
def s_skid_ice(name):
    sc = Scene(Road(), sky='skydull', ground=SNOW)
    mountains(sc, '#d6dde4', '#c3ccd5', seed=25, height=40)
    surface(sc, -5.5, 2.0, '#cfdbe6')
    b, li = car_rear('#2d6cc0', brake=True)
    sc.sprite(-0.8, 22, g(b, rot=-22), g(li, rot=-22))
    for z in (10, 30, 55):
        sc.sprite(5, z, snowy_tree(6))
        sc.sprite(-9, z + 4, snowy_tree(6))
    return sc.render()


@scene
def s_overheating(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=26)
    lo, hi = two_lane(sc, 'dashed')
    rnd = random.Random(5)
    steam = ''
    for i in range(14):
        steam += circ(rnd.uniform(180, 460), rnd.uniform(230, 320), rnd.uniform(25, 50), '#f2f4f6', 0.55)
    sc.top.append(steam)
    sc.top.append(dashboard(lamps=('coolant_temp',)))
    return sc.render()


# ---------------------------------------------------------------- instrument cluster close-ups


for _lamp in ('brake_system', 'oil_pressure', 'coolant_temp', 'abs', 'tyre_pressure', 'charging', 'airbag',
              'engine_fault'):
    def _make(name, lamp=_lamp):
        return document(cluster((lamp,)), DEFS)
    SCENES['dash_' + _lamp] = _make


# ---------------------------------------------------------------- dangerous-goods placards


def placard_scene(kind, vehicle='tanker'):
    out = rect(0, 0, W, H, '#dfe6ec') + rect(0, 250, W, 110, ASPHALT)
    if vehicle == 'tanker':
        b, _ = tanker_rear(kind)
    else:
        b, _ = truck_rear('#3b5d9c', box='#d9d9d9')
        b += g(placard_svg(kind), 0, -2.1, 0.0062)
    out += g(b, 170, 320, 80)
    out += rect(150, 40, 2, 4, 'none')
    out += g(placard_svg(kind), 470, 175, 1.9)
    out += pline([(250, 160), (330, 170)], '#555', 3)
    return document(out, DEFS)


@scene
def s_haz_explosive(name):
    return placard_scene('explosive', 'box')


@scene
def s_haz_flam_gas(name):
    return placard_scene('flam_gas')


@scene
def s_haz_flam_liquid(name):
    return placard_scene('flam_liquid')


@scene
def s_haz_toxic(name):
    return placard_scene('toxic', 'box')


@scene
def s_haz_corrosive(name):
    return placard_scene('corrosive')


# ---------------------------------------------------------------- animations


@anim(60)
def a_cut_in(name):
    frames = []
    for x, z, rot in ((-3.5, 16, 0), (-2.6, 14, 6), (-1.3, 12, 8), (-0.2, 10.5, 3)):
        sc = Scene(Road())
        urban_backdrop(sc, 30)
        left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 1, kerbs=True)
        b, li = car_rear('#2d6cc0', right=True)
        sc.sprite(x, z, g(b, rot=rot), g(li, rot=rot))
        b, li = car_rear('#7f8c8d')
        sc.sprite(0, 40, b, li)
        frames.append(sc.render())
    return frames


@anim(60)
def a_bus_pedestrian(name):
    frames = []
    for px in (3.6, 2.6, 1.4, 0.4):
        sc = Scene(Road())
        urban_backdrop(sc, 31)
        left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 0, kerbs=True)
        b, li = bus_rear('#2f7f4f', hazard=False)
        sc.sprite(lx(1) + 0.3, 20, b, li)
        sc.sprite(lx(1) + px - 3.5, 17.5, person('#c0392b', facing=-1), zkey=17.5 if px < 2.4 else 20.5)
        frames.append(sc.render())
    return frames


@anim(50)
def a_ball_child(name):
    frames = []
    for bx, cx in ((None, None), (2.0, None), (1.0, 3.6), (0.0, 2.0)):
        sc = Scene(Road())
        urban_backdrop(sc, 32)
        left, right, lx, xc = multi_lane(sc, 1, 1, 3.5, 'single', 0, kerbs=True)
        for z in (9, 14.5):
            b, li = car_rear('#95a5a6' if z == 9 else '#c0392b')
            sc.sprite(2.8, z, b, li)
        if bx is not None:
            sc.sprite(bx, 12, g(ball('#f1c40f'), s=1.5))
        if cx is not None:
            sc.sprite(cx, 12.2, child('#e74c3c', facing=-1), zkey=12.2 if cx < 3.0 else 14.6)
        frames.append(sc.render())
    return frames


@anim(50)
def a_brake_ahead(name):
    frames = []
    for z, br in ((26, False), (22, True), (16, True), (11, True)):
        sc = Scene(Road())
        hills(sc, '#8fae74', seed=33, amp=12)
        left, right, lx = expressway(sc, lanes=2, own=1)
        b, li = car_rear('#2d6cc0', brake=br)
        sc.sprite(0, z, b, li)
        frames.append(sc.render())
    return frames


@anim(60)
def a_mirror_overtake(name):
    frames = []
    for mz, vz in ((14, None), (7, None), (3.5, None), (None, 7)):
        sc = Scene(Road())
        hills(sc, '#8fae74', seed=34, amp=12)
        left, right, lx = expressway(sc, lanes=2, own=1)
        b, li = car_rear('#7f8c8d')
        sc.sprite(0, 45, b, li)
        if vz is not None:
            b, li = car_rear('#c0392b')
            sc.sprite(-3.75, vz, b, li)
        mv = mirror_view(150, 96, car_front('#c0392b') if mz else None, vz=mz or 20, vx=-3.75, side_view=True)
        sc.top.append(door_mirror(mv, -1))
        sc.top.append(dashboard(turn='left'))
        frames.append(sc.render())
    return frames


def car_door_open(col, open_=0.0):
    """A parked car from behind with its driver's door (left side) swung out by open_ (0..1)."""
    b, li = car_rear(col)
    if open_ > 0:
        w = 1.0 * open_
        b += poly([(-0.9, -0.3), (-0.9 - w, -0.35), (-0.9 - w, -1.25), (-0.9, -1.35)], col, stroke='#333', sw=0.03)
        b += poly([(-0.92, -0.95), (-0.9 - w * 0.9, -0.98), (-0.9 - w * 0.9, -1.2), (-0.92, -1.3)], '#3d4a57')
    return b, li


@anim(55)
def a_door_open(name):
    frames = []
    for z, op in ((24, 0.0), (20, 0.3), (16, 0.7), (13, 0.95)):
        sc = Scene(Road())
        urban_backdrop(sc, 35)
        left, right, lx, xc = multi_lane(sc, 1, 1, 3.5, 'single', 0, kerbs=True)
        b, li = car_door_open('#e8e8e8', op)
        sc.sprite(2.9, z, b, li)
        if op > 0.5:
            sc.sprite(1.7, z + 0.2, person('#2c3e50', facing=-1), zkey=z - 0.1)
        frames.append(sc.render())
    return frames


@anim(50)
def a_railway_lights(name):
    frames = []
    for lit_ in ('left', 'right'):
        sc = Scene(Road())
        hills(sc)
        crossing_road(sc, 26, barrier=True, lit=lit_)
        frames.append(sc.render())
    return frames


# ---------------------------------------------------------------- motorcycle scenes (sc_moto_*)
# A rider's view has the handlebar, the two mirrors and the instrument pod
# along the bottom edge in place of a car's dashboard. Side views show a
# motorcycle from its left side on a roadside stage, 120 px to the metre.

MOTO_SCALE = 120.0


def handlebar(turn=None, mirrors=True, behind=None, sky=SKY_LOW):
    """The rider's handlebar, grips, levers, mirrors and instrument pod.
    turn: 'left' / 'right' lights that indicator arrow on the pod.
    behind: (vehicle, z, x) drawn in the left mirror, as mirror_view takes it."""
    out = ''
    if mirrors:
        for side in (-1, 1):
            cx = 320 + side * 246
            out += pline([(320 + side * 160, 320), (cx - side * 10, 280)], '#2a2d33', 6)
            content = mirror_view(80, 40, behind[0] if (behind and side < 0) else None,
                                  vz=behind[1] if behind else 20, vx=behind[2] if behind else -3.5,
                                  road_x=(-5.25, 1.75) if side < 0 else (-1.75, 5.25), sky=sky)
            out += rect(cx - 47, 236, 94, 52, '#202328', rx=20)
            out += g(content, cx - 40, 242)
            out += rect(cx - 40, 242, 80, 40, 'none', rx=14, stroke='#202328', sw=4)
    # the bar itself, then grips and levers at both ends
    out += spath('M-20,356 L150,326 Q320,300 490,326 L660,356', '#3a3e45', 11)
    out += pline([(-20, 362), (80, 340)], '#111214', 30)
    out += pline([(660, 362), (560, 340)], '#111214', 30)
    out += pline([(150, 318), (60, 332)], '#9aa0a8', 5)
    out += pline([(490, 318), (580, 332)], '#9aa0a8', 5)
    # instrument pod with speedometer and indicator arrows
    out += fpath('M236,360 L244,318 Q320,296 396,318 L404,360 Z', '#1c1f24')
    out += circ(296, 336, 19, '#101214', stroke='#6b737e', sw=3)
    out += pline([(296, 336), (285, 327)], '#ff5a28', 3)
    out += rect(326, 324, 44, 22, '#24352c', rx=4)
    for sgn, on in ((-1, turn in ('left', 'both')), (1, turn in ('right', 'both'))):
        x = 320 + sgn * 62
        c = GREEN_LAMP if on else '#2b3d31'
        out += poly([(x + sgn * 9, 314), (x - sgn * 3, 307), (x - sgn * 3, 321)], c)
    return out


def truck_rear_turn(col='#3b5d9c', box='#d9d9d9', right=False, left=False, brake=False):
    """truck_rear with one indicator flashing."""
    b, li = truck_rear(col, box, brake=brake)
    for on, x in ((left, -1.07), (right, 1.07)):
        if on:
            li += rect(x - 0.12, -1.0, 0.24, 0.16, AMBER) + circ(x, -0.92, 0.55, 'url(#glowamber)')
    return b, li


def moto_rear_two(col='#333', rider='#3a5fa0', pillion='#c0392b'):
    """A motorcycle from behind carrying a rider and, nearer to us, a passenger."""
    b = (rect(-0.08, -0.6, 0.16, 0.6, '#151515', rx=0.05)
         + rect(-0.3, -0.95, 0.6, 0.35, col, rx=0.08) + rect(-0.4, -1.3, 0.8, 0.06, '#222')
         + poly([(-0.26, -0.95), (0.22, -0.95), (0.2, -1.66), (-0.24, -1.66)], rider)
         + circ(-0.04, -1.84, 0.16, '#e8e8e8'))
    b += (poly([(-0.14, -0.9), (0.34, -0.9), (0.3, -1.42), (-0.1, -1.42)], pillion)
          + rect(-0.2, -1.0, 0.12, 0.5, '#2b3a55', rx=0.04) + rect(0.3, -1.0, 0.12, 0.5, '#2b3a55', rx=0.04)
          + circ(0.12, -1.57, 0.15, '#f1c40f') + rect(-0.1, -0.86, 0.2, 0.1, '#7a0d10'))
    return b, ''


def moto_side(col='#c0392b', jacket='#2c3e50', legs='#34495e', helmet='#f2f2f2', bare=False,
              passenger=None, pass_helmet='#f1c40f', arm=None, bags=False, rack=False, rider=True):
    """A motorcycle from its left side, front towards +x, in metres (ground at y=0).
    passenger: None, 'adult', 'child', 'side' (sitting side-saddle) or 'two' (two adults behind).
    arm: None (near hand on the grip), 'umbrella' or 'phone'. bags: carrier bags on the grip.
    rack: a luggage rack over the rear wheel. rider: False draws the machine alone."""
    skin = '#e0b48f'
    out = ''
    # wheels
    for x in (-0.68, 0.7):
        out += circ(x, -0.3, 0.3, '#1b1b1b') + circ(x, -0.3, 0.17, '#9a9a9a') + circ(x, -0.3, 0.05, '#333')
    # frame, engine, exhaust
    out += pline([(0.7, -0.3), (0.5, -1.0)], '#8a8f96', 0.06)
    out += pline([(-0.68, -0.3), (-0.15, -0.42), (0.35, -0.75)], '#444', 0.07)
    out += rect(-0.22, -0.6, 0.46, 0.32, '#5b5f66', rx=0.05)
    out += pline([(0.1, -0.32), (-0.5, -0.36), (-0.85, -0.44)], '#b8bcc2', 0.07)
    # rear fender and tail, seat, tank, headlight, mudguard
    out += fpath('M-1.0,-0.72 Q-0.9,-0.62 -0.55,-0.62 L-0.5,-0.7 L-1.0,-0.8 Z', col)
    out += fpath('M-0.95,-0.8 L-0.08,-0.84 L-0.06,-0.76 L-0.9,-0.72 Z', '#1e1e1e')
    out += fpath('M-0.08,-0.84 Q0.15,-0.98 0.42,-0.92 L0.46,-0.74 L-0.06,-0.7 Z', col)
    out += circ(0.62, -0.9, 0.08, '#f5f0c8', stroke='#555', sw=0.02)
    out += fpath('M0.48,-0.56 Q0.7,-0.7 0.92,-0.52 L0.88,-0.5 Q0.7,-0.62 0.5,-0.52 Z', col)
    out += rect(-1.04, -0.74, 0.05, 0.1, '#7a0d10')
    if rack:
        out += pline([(-1.0, -0.86), (-0.5, -0.86)], '#555', 0.05) + pline([(-0.95, -0.86), (-0.9, -0.74)], '#555', 0.04)
    # handlebar and grip
    out += pline([(0.5, -1.02), (0.38, -1.1)], '#222', 0.06)
    if bags:
        for dx, c in ((0.0, '#e8e8e8'), (0.09, '#e74c3c')):
            x0 = 0.4 + dx
            out += fpath('M%s,-1.08 L%s,-0.98 Q%s,-0.72 %s,-0.7 Q%s,-0.72 %s,-0.98 Z'
                         % (f1(x0), f1(x0 - 0.12), f1(x0 - 0.16), f1(x0), f1(x0 + 0.16), f1(x0 + 0.12)), c)

    def rider_body(hx, hy, sx, sy, jacket_, legs_, knee, foot, hand, head_c, cover, scale=1.0, lean=0.0):
        """hip (hx, hy), shoulder (sx, sy); cover: helmet colour or None for a bare head."""
        o = pline([(hx, hy), knee, foot], legs_, 0.13 * scale)
        o += rect(foot[0] - 0.02, foot[1] - 0.04, 0.16 * scale, 0.07 * scale, '#222', rx=0.02)
        o += pline([(hx, hy), (sx, sy)], jacket_, 0.3 * scale)
        hd = (sx + 0.05 * scale + lean, sy - 0.18 * scale)
        if cover:
            o += circ(hd[0], hd[1], 0.16 * scale, cover)
            o += fpath('M%s,%s L%s,%s L%s,%s Z' % (f1(hd[0] + 0.02), f1(hd[1] - 0.06 * scale), f1(hd[0] + 0.16 * scale),
                                                   f1(hd[1] - 0.02 * scale), f1(hd[0] + 0.1 * scale),
                                                   f1(hd[1] + 0.07 * scale)), '#2d3640')
        else:
            o += circ(hd[0], hd[1], 0.14 * scale, skin)
            o += fpath('M%s,%s A%s,%s 0 0 1 %s,%s L%s,%s Z' % (f1(hd[0] - 0.15 * scale), f1(hd[1] + 0.02), f1(0.15 * scale),
                                                             f1(0.15 * scale), f1(hd[0] + 0.13 * scale),
                                                             f1(hd[1] - 0.06 * scale), f1(hd[0] - 0.05), f1(hd[1] - 0.02)),
                       '#2a1e14')
            o += circ(hd[0] + 0.07 * scale, hd[1] - 0.01, 0.018, '#222')
        if hand is not None:
            o += pline([(sx, sy + 0.05), (sx + (hand[0] - sx) * 0.5, (sy + hand[1]) * 0.5 + 0.08), hand], jacket_, 0.09 * scale)
        return o, hd

    # passengers are drawn first: the rider sits in front of them
    if passenger in ('adult', 'two'):
        o, _ = rider_body(-0.58, -0.92, -0.5, -1.42, '#8e44ad', '#2b3a55', (-0.3, -0.82), (-0.44, -0.42),
                          (-0.2, -1.08), None, pass_helmet)
        out += o
    if passenger == 'two':
        out += pline([(-0.98, -0.86), (-0.7, -0.86)], '#555', 0.05)
        o, _ = rider_body(-0.9, -0.94, -0.86, -1.44, '#16a085', '#3c5a9a', (-0.66, -0.86), (-0.78, -0.46),
                          (-0.56, -1.12), None, '#e67e22')
        out += o
    if passenger == 'child':
        o, _ = rider_body(-0.56, -0.9, -0.53, -1.2, '#f39c12', '#3c5a9a', (-0.38, -0.84), (-0.44, -0.6),
                          (-0.26, -1.04), None, pass_helmet, scale=0.72)
        out += o
    if passenger == 'side':
        # sitting across the seat, facing us: torso seen from the front, both legs hanging on our side
        x = -0.6
        out += rect(x - 0.22, -1.45, 0.44, 0.6, '#8e44ad', rx=0.08)
        out += rect(x - 0.2, -0.92, 0.17, 0.5, '#2b3a55', rx=0.05) + rect(x + 0.03, -0.92, 0.17, 0.5, '#2b3a55', rx=0.05)
        out += rect(x - 0.21, -0.46, 0.2, 0.07, '#222', rx=0.02) + rect(x + 0.02, -0.46, 0.2, 0.07, '#222', rx=0.02)
        out += circ(x, -1.6, 0.16, pass_helmet)
        out += pline([(x + 0.18, -1.35), (x + 0.42, -1.12)], '#8e44ad', 0.09)
    if not rider:
        return out
    # the rider
    hand = (0.4, -1.08)
    o, hd = rider_body(-0.2, -0.9, -0.06, -1.42, jacket, legs, (0.2, -0.8), (0.02, -0.38),
                       hand if arm is None else None, helmet, None if bare else helmet)
    out += o
    if arm == 'umbrella':
        out += pline([(-0.06, -1.37), (0.1, -1.6), (0.12, -1.95)], jacket, 0.09)
        out += pline([(0.12, -1.95), (0.12, -2.55)], '#333', 0.03)
        out += fpath('M-0.5,-2.35 Q0.12,-2.9 0.74,-2.35 Q0.58,-2.42 0.43,-2.35 Q0.27,-2.42 0.12,-2.35 '
                     'Q-0.03,-2.42 -0.19,-2.35 Q-0.34,-2.42 -0.5,-2.35 Z', '#2e86de')
        out += pline([(-0.02, -1.35), (0.28, -1.18), (0.4, -1.08)], '#1f2d3a', 0.08)
    elif arm == 'phone':
        out += pline([(-0.06, -1.37), (0.16, -1.3), (0.22, -1.48)], jacket, 0.09)
        out += rect(0.17, -1.6, 0.08, 0.14, '#111', rx=0.015) + rect(0.185, -1.585, 0.05, 0.11, '#6fb1ff')
    return out


def moto_stage(road=True):
    """Roadside stage for side views; the road's near edge is at y=318."""
    out = rect(0, 0, W, H, GRASS) + rect(0, 0, W, 210, 'url(#sky)')
    out += poly([(0, 210), (0, 178), (140, 160), (300, 184), (460, 150), (640, 176), (640, 210)], '#8fae74')
    if road:
        out += rect(0, 222, W, 104, ASPHALT) + rect(0, 222, W, 4, LINE_W) + rect(0, 322, W, 4, LINE_W)
        out += ''.join(rect(x, 262, 44, 4, LINE_Y) for x in range(-10, W, 76))
    return out


def place_moto(body, x=330, y=316, s=MOTO_SCALE):
    return g(body, x, y, s)


def dim_label(x0, y0, x1, y1, label, horizontal=True, size=22):
    """A dimension line with end ticks and a white label box at its middle."""
    out = pline([(x0, y0), (x1, y1)], RED, 3)
    if horizontal:
        out += pline([(x0, y0 - 9), (x0, y0 + 9)], RED, 3) + pline([(x1, y1 - 9), (x1, y1 + 9)], RED, 3)
    else:
        out += pline([(x0 - 9, y0), (x0 + 9, y0)], RED, 3) + pline([(x1 - 9, y1), (x1 + 9, y1)], RED, 3)
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    w = size * 0.62 * len(label) + 12
    out += rect(mx - w / 2, my - size * 0.75, w, size * 1.3, WHITE, rx=5, stroke=RED, sw=2)
    out += text(mx, my + size * 0.3, label, size, RED)
    return out


@scene
def s_moto_child_pillion(name):
    out = moto_stage()
    out += place_moto(moto_side(passenger='child'))
    return document(out, DEFS)


@scene
def s_moto_three_up(name):
    out = moto_stage()
    out += place_moto(moto_side('#2d6cc0', passenger='two'))
    return document(out, DEFS)


@scene
def s_moto_no_helmet(name):
    out = moto_stage()
    out += place_moto(moto_side('#27ae60', jacket='#c0392b', bare=True, passenger='adult'))
    return document(out, DEFS)


@scene
def s_moto_sidesaddle(name):
    out = moto_stage()
    out += place_moto(moto_side('#8e5b2b', passenger='side'))
    return document(out, DEFS)


@scene
def s_moto_handlebar_bags(name):
    out = moto_stage()
    out += place_moto(moto_side('#c0392b', jacket='#16a085', bags=True))
    return document(out, DEFS)


@scene
def s_moto_umbrella(name):
    out = moto_stage()
    out += place_moto(moto_side('#2d6cc0', jacket='#7f8c8d', arm='umbrella'), y=320, s=100)
    rnd = random.Random(41)
    out += rect(0, 0, W, H, '#2b3440', op=0.22)
    for _ in range(120):
        x, y = rnd.uniform(-20, W), rnd.uniform(-20, H - 30)
        out += pline([(x, y), (x + 5, y + 22)], '#e6eef5', 1.4, op=0.6)
    return document(out, DEFS)


@scene
def s_moto_phone(name):
    out = moto_stage()
    out += place_moto(moto_side('#34495e', jacket='#d35400', arm='phone'))
    return document(out, DEFS)


@scene
def s_moto_load_high(name):
    out = moto_stage()
    body = moto_side('#c0392b', jacket='#2c3e50', rack=True)
    boxes = ''
    for i, (w, h) in enumerate(((0.56, 0.36), (0.52, 0.32), (0.5, 0.3), (0.46, 0.26))):
        y = -0.88 - sum(hh for _, hh in ((0.56, 0.36), (0.52, 0.32), (0.5, 0.3), (0.46, 0.26))[:i]) - h
        boxes += rect(-1.02 + (0.56 - w) / 2, y, w, h, '#c89b5a', stroke='#7a5a2e', sw=0.02)
    strap = pline([(-0.98, -0.86), (-0.74, -2.12)], '#333', 0.025) + pline([(-0.5, -0.86), (-0.74, -2.12)], '#333', 0.025)
    out += place_moto(boxes + strap + body, x=380, s=110)
    top = 316 - 2.12 * 110
    out += pline([(300, top), (262, top)], RED, 2)
    out += dim_label(250, 316, 250, top, '2.1米', horizontal=False)
    return document(out, DEFS)


@scene
def s_moto_load_long(name):
    out = moto_stage()
    body = moto_side('#2d6cc0', jacket='#7f8c8d', rack=True)
    planks = rect(-1.55, -0.98, 1.6, 0.07, '#b5854b', stroke='#6e4f28', sw=0.015)
    planks += rect(-1.55, -0.91, 1.6, 0.06, '#c49a5f', stroke='#6e4f28', sw=0.015)
    planks += pline([(-0.8, -1.0), (-0.8, -0.8)], '#333', 0.03)
    x0, s = 360, 120.0
    out += place_moto(planks + body, x=x0, s=s)
    rear = x0 - 1.04 * s
    end = x0 - 1.55 * s
    out += pline([(rear, 150), (rear, 330)], RED, 2)
    out += dim_label(end, 150, rear, 150, '0.5米')
    return document(out, DEFS)


@scene
def s_moto_towing(name):
    out = moto_stage()
    out += place_moto(moto_side('#c0392b', jacket='#2c3e50'), x=470, s=90)
    out += place_moto(moto_side('#7f8c8d', jacket='#16a085', helmet='#e67e22'), x=170, s=90)
    out += pline([(470 - 1.0 * 90, 316 - 0.7 * 90), (170 + 0.62 * 90, 316 - 0.72 * 90)], '#d4a017', 6)
    return document(out, DEFS)


def rider_view_road(sc, seed=50):
    urban_backdrop(sc, seed)
    return multi_lane(sc, 2, 2, 3.5, 'double', 1, kerbs=True)


@scene
def s_moto_truck_right_turn(name):
    sc = Scene(Road())
    urban_backdrop(sc, 51)
    left, right, lx, xc = junction(sc, zc=22, arrows=('left', 'up'))
    b, li = truck_rear_turn('#6d4c41', right=True)
    sc.sprite(lx(1) - 0.5, 13, b, li)
    b, li = signal_mast('green', arm=6.5)
    sc.sprite(right + 1.2, 40, b, li)
    sc.sprite(right + 2.5, 30, person('#3a7bd5'))
    sc.top.append(handlebar())
    return sc.render()


@scene
def s_moto_truck_blind(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=52, amp=12)
    left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 1)
    b, li = truck_rear_turn('#3b5d9c', right=True)
    sc.sprite(lx(0) + 0.3, 7.5, b, li)
    b, li = car_rear('#7f8c8d')
    sc.sprite(0, 40, b, li)
    for z in (12, 35, 70):
        sc.sprite(right + 4, z, tree(6))
    sc.top.append(handlebar())
    return sc.render()


@scene
def s_moto_filter_queue(name):
    sc = Scene(Road())
    urban_backdrop(sc, 53)
    left, right, lx, xc = junction(sc, zc=44, arrows=('up', 'up'))
    b, li = signal_mast('red', arm=6.5)
    sc.sprite(right + 1.2, 62, b, li)
    cols = ('#2d6cc0', '#e8e8e8', '#c0392b', '#27ae60', '#7f8c8d', '#f1c40f')
    for i, z in enumerate((10, 16, 22, 28, 34)):
        for lane, dx in ((0, 0.15), (1, -0.15)):
            b, li = car_rear(cols[(i * 2 + lane) % len(cols)], brake=True)
            sc.sprite(lx(lane) + dx, z + lane * 1.5, b, li)
    sc.top.append(handlebar())
    return sc.render()


def manhole(sc, x, z, r=0.35):
    """A round cast-iron manhole cover lying in the lane."""
    P = sc.road.P
    ring = [i * math.pi / 12 for i in range(24)]
    out = poly([P(x + r * math.cos(a), z + r * math.sin(a)) for a in ring], '#2f3338')
    out += poly([P(x + r * 0.82 * math.cos(a), z + r * 0.82 * math.sin(a)) for a in ring], '#80878f')
    for d in (-0.4, 0.0, 0.4):
        out += pline([P(x - r * 0.7, z + d * r), P(x + r * 0.7, z + d * r)], '#2f3338', 2)
        out += pline([P(x + d * r, z - r * 0.7), P(x + d * r, z + r * 0.7)], '#2f3338', 2)
    sc.add(z + r + 0.05, out)


@scene
def s_moto_manhole_rain(name):
    sc = Scene(Road(), sky='skydull')
    city(sc, 54, '#98a2ab')
    left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 1, kerbs=True)
    lane_arrow(sc, lx(1) - 0.3, 11, 'up')
    manhole(sc, lx(1) + 0.9, 5.4, 0.5)
    b, li = car_rear('#7f8c8d', tail=True)
    sc.sprite(lx(1), 45, b, li)
    rain(sc, seed=55, n=140, dark=0.22, drops=False)
    sc.top.append(handlebar(sky='#aab2ba'))
    return sc.render()


@scene
def s_moto_gravel_bend(name):
    sc = Scene(Road(curve=0.0022))
    hills(sc, '#8fae74', seed=56)
    lo, hi = two_lane(sc, 'solid')
    rnd = random.Random(57)
    dots = ''
    for _ in range(520):
        z = rnd.uniform(8, 19)
        x = rnd.uniform(-0.6, 1.9)
        px, py = sc.road.P(x, z)
        k = sc.road.scale(z)
        dots += ell(px, py, k * rnd.uniform(0.05, 0.12), k * 0.035, rnd.choice(('#d9c49a', '#c8ad7f', '#a98f66')))
    sc.add(7.9, sc.road.strip(-0.8, 2.0, 8, 19, '#bfa77e', op=0.75, n=8) + dots)
    sc.sprite(hi + 1.6, 22, post_sign('warn_sharp_right', 1.3))
    for z in (12, 40):
        sc.sprite(lo - 4, z, tree(6))
    sc.top.append(handlebar())
    return sc.render()


@scene
def s_moto_nonmotor_lane(name):
    sc = Scene(Road())
    urban_backdrop(sc, 58)
    # motor lane on our left, the non-motor lane (ours) to the right of a solid line, then the kerb
    surface(sc, -9.0, 1.6)
    double_yellow(sc, -5.7)
    dashed(sc, -2.2)
    solid(sc, -1.2, LINE_W, 0.15)
    surface(sc, 1.6, 7, PAVE)
    kerb_line(sc, 1.6)
    surface(sc, -15, -9.0, PAVE)
    sc.sprite(0.4, 11, bicycle_rear('#c0392b'))
    sc.sprite(-0.2, 20, bicycle_rear('#2980b9'))
    b, li = car_rear('#e8e8e8')
    sc.sprite(-3.7, 16, b, li)
    # bicycle symbol painted in the lane
    P = sc.road.P
    sym = ''
    for cx in (-0.45, 0.45):
        sym += poly([P(cx + 0.3 * math.cos(a), 7.0 + 0.5 * math.sin(a)) for a in [i * math.pi / 8 for i in range(16)]],
                    'none', stroke=LINE_W, sw=3)
    sym += pline([P(-0.45, 7.0), P(0.0, 7.0), P(0.45, 7.0)], LINE_W, 3)
    sc.add(7.6, sym)
    sc.top.append(handlebar())
    return sc.render()


@scene
def s_moto_fallen_rider(name):
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=59)
    lo, hi = two_lane(sc, 'dashed')
    # the machine lying on its side across the lane, squashed to look flat
    lying = '<g transform="scale(1,0.5)">%s</g>' % moto_side('#c0392b', rider=False)
    sc.sprite(0.2, 8.5, g(lying, rot=-8))
    rider = person('#2c3e50', '#34495e', facing=1, stride=0.35) + circ(0.02, -1.6, 0.18, '#f2f2f2')
    sc.sprite(1.7, 7.5, g(rider, rot=-90))
    sc.sprite(2.6, 7.2, person('#16a085', h=1.2))
    sc.sprite(-0.9, 5, triangle_sign())
    for z in (12, 40):
        sc.sprite(hi + 5, z, tree(6))
    return sc.render()


@scene
def s_moto_expressway_pillion(name):
    sc = Scene(Road(cam=2.2, hy=120))
    hills(sc, '#8fae74', seed=60, base=121)
    left, right, lx = expressway(sc, lanes=2, own=1)
    b, li = moto_rear_two('#333', '#3a5fa0', '#c0392b')
    sc.sprite(0.2, 6.5, b, li)
    b, li = car_rear('#2d6cc0')
    sc.sprite(lx(0), 30, b, li)
    return sc.render()


@anim(60)
def a_moto_left_turn_car(name):
    """An oncoming car indicating left turns across the rider's lane into the side road on the right."""
    frames = []
    for kind, x, z in (('front', -3.5, 32), ('front', -3.2, 23), ('side', -2.0, 20), ('side', 1.4, 19.5)):
        sc = Scene(Road())
        hills(sc, '#8fae74', seed=61, amp=14)
        lo, hi = two_lane(sc, 'dashed', z1=16)
        cross_road(sc, 16, 24)
        surface(sc, lo, hi, z0=24)
        dashed(sc, -1.75, LINE_Y, z0=24)
        if kind == 'front':
            b, li = car_front('#2d6cc0', 'low')
            li += rect(0.6, -0.98, 0.26, 0.1, AMBER) + circ(0.73, -0.93, 0.4, 'url(#glowamber)')
            sc.sprite(x, z, b, li)
        else:
            b, li = vehicle_side('car', '#2d6cc0', facing=1)
            sc.sprite(x, z, b, li)
        sc.sprite(hi + 2.5, 12, post_sign('warn_cross', 1.0))
        for zz in (12, 45):
            sc.sprite(lo - 4, zz, tree(6))
        sc.top.append(handlebar())
        frames.append(sc.render())
    return frames


def main(argv):
    os.makedirs(OUT, exist_ok=True)
    only = set(argv[1:])
    n = 0
    for name, fn in SCENES.items():
        if only and name not in only:
            continue
        write('sc_' + name, fn(name))
        n += 1
    for name, (fn, delay) in ANIMS.items():
        if only and name not in only:
            continue
        write_anim('sc_' + name, fn(name), delay)
        n += 1
    print('%d scene pictures written to %s' % (n, OUT))



# ---------------------------------------------------------------- first aid and accident handling (flat pictures)

SKIN = '#e0b48f'
HAIR = '#2a1e14'


def fa_stage(floor='#b9b3a8', top='#e4ecf2', y=250):
    """Plain backdrop for the first-aid pictures: a wall or sky, then the ground from y down."""
    return rect(0, 0, W, H, top) + rect(0, y, W, H - y, floor) + rect(0, y, W, 4, '#9c968b')


def lying_supine(x, y, shirt='#2f6db5', trousers='#3a3a3a', shoes='#1f1f1f', length=1.0):
    """A casualty lying on the back, seen from the side; head at x, feet to the right, ground at y (pixels)."""
    k = length
    out = (circ(x, y - 22, 20, SKIN) + fpath('M%s,%s a20,20 0 0 1 -6,-38 l6,0 z' % (f1(x - 14), f1(y - 8)), HAIR)
           + rect(x + 16, y - 30, 16, 18, SKIN)
           + rect(x + 26, y - 44, 150 * k, 42, shirt, rx=14)
           + rect(x + 168 * k, y - 36, 190 * k, 32, trousers, rx=12)
           + rect(x + 352 * k, y - 50, 18, 48, shoes, rx=6)
           + rect(x + 40, y - 22, 120 * k, 14, shirt, rx=7) + circ(x + 40 + 124 * k, y - 15, 8, SKIN))
    return out


def kneeling_rescuer(hx, hands_y, ground, shirt='#d35400', trousers='#2b3a55', arms='straight'):
    """A rescuer kneeling on the far side of the casualty (knees hidden behind the
    casualty), upper body over the chest, arms straight down to the hands at (hx, hands_y)."""
    sx, sy = hx, hands_y - 108            # shoulders straight above the hands
    hip = (sx + 58, sy + 78)
    knee = (hip[0] + 6, ground - 18)
    out = (pline([hip, knee], trousers, 30) + pline([knee, (knee[0] + 70, knee[1])], trousers, 20)
           + poly([(sx - 20, sy - 4), (sx + 20, sy - 16), (hip[0] + 16, hip[1] - 8), (hip[0] - 14, hip[1] + 14)], shirt)
           + circ(sx - 22, sy - 28, 21, SKIN) + fpath('M%s,%s a21,21 0 0 1 38,-12 z' % (f1(sx - 40), f1(sy - 30)), HAIR))
    if arms == 'straight':
        out += pline([(sx, sy), (hx, hands_y - 12)], shirt, 17) + rect(hx - 13, hands_y - 16, 26, 14, SKIN, rx=6)
    return out


def hands_on_chest(cx, cy):
    """Two stacked hands seen from above (heel of the lower hand on the breastbone)."""
    return (rect(cx - 20, cy - 14, 40, 28, '#eabf98', rx=10, stroke='#8a5a3a', sw=2)
            + rect(cx - 17, cy - 24, 34, 24, '#f3cfac', rx=9, stroke='#8a5a3a', sw=2)
            + ''.join(pline([(cx + dx, cy - 22), (cx + dx, cy - 8)], '#8a5a3a', 1.5) for dx in (-8, 0, 8)))


@scene
def s_fa_cpr(name):
    """Side view of chest compressions, with an inset of the hand position on the chest."""
    out = fa_stage()
    out += kneeling_rescuer(188, 206, 250)
    out += lying_supine(96, 250)
    # inset: the bared chest from above, hands stacked on the lower half of the breastbone
    out += rect(432, 24, 190, 214, WHITE, rx=12, stroke='#7b8087', sw=3)
    out += fpath('M480,236 L476,120 Q478,92 505,86 L548,86 Q575,92 577,120 L573,236 Z', '#2f6db5')
    out += rect(512, 56, 30, 32, SKIN) + circ(527, 46, 18, SKIN) + fpath('M509,44 a18,18 0 0 1 36,0 z', HAIR)
    out += fpath('M494,104 Q527,96 560,104 L562,230 L492,230 Z', SKIN)
    out += circ(507, 150, 4, '#a8694a') + circ(547, 150, 4, '#a8694a')
    out += pline([(527, 104), (527, 196)], '#c99a76', 3)
    out += hands_on_chest(527, 162)
    return document(out, DEFS)


@scene
def s_fa_recovery(name):
    """Plan view of an unconscious casualty in the recovery position on the roadside:
    on the side, the upper hand under the cheek, the upper leg bent at hip and knee."""
    out = rect(0, 0, W, H, '#8aa86e') + rect(0, 0, W, 70, ASPHALT) + rect(0, 66, W, 6, LINE_W)
    shirt, trousers = '#2f6db5', '#3a3a3a'
    # lower arm stretched out at a right angle above the head
    out += pline([(214, 150), (214, 96), (168, 96)], shirt, 24) + circ(156, 96, 12, SKIN)
    # bottom leg straight, top leg bent forward at hip and knee
    out += pline([(350, 160), (540, 160)], trousers, 34) + rect(540, 144, 26, 32, '#1f1f1f', rx=8)
    out += pline([(352, 186), (372, 262), (478, 262)], trousers, 34) + rect(478, 246, 26, 32, '#1f1f1f', rx=8)
    out += rect(196, 142, 170, 58, shirt, rx=22)
    # head resting on the back of the upper hand, face turned down and forward
    out += pline([(232, 196), (204, 244), (168, 214)], shirt, 22) + ell(158, 206, 18, 11, SKIN)
    out += circ(150, 178, 27, SKIN) + fpath('M124,172 a27,27 0 0 1 48,-16 l-8,10 z', HAIR)
    out += circ(140, 188, 3, '#6b3b2a')
    return document(out, DEFS)


def arm_horizontal(y=190, sleeve='#2f6db5'):
    """A bare left arm across the picture: shoulder and sleeve on the left, hand on the right."""
    return (rect(0, y - 52, 90, 104, sleeve, rx=20)
            + fpath('M80,%s L300,%s Q330,%s 360,%s L520,%s Q540,%s 540,%s L540,%s Q540,%s 520,%s L360,%s Q330,%s 300,%s L80,%s Z'
                    % tuple(f1(v) for v in (y - 40, y - 36, y - 34, y - 30, y - 26, y - 26, y - 18, y + 18, y + 26, y + 26, y + 30, y + 36, y + 38, y + 40)),
                    SKIN)
            + ell(568, y, 40, 28, SKIN) + ''.join(rect(590, y - 24 + i * 13, 40, 11, SKIN, rx=5) for i in range(4)))


@scene
def s_fa_tourniquet(name):
    """Close-up: a bleeding forearm wound; a wide tourniquet on the upper arm (the side nearer
    the heart) with a tag giving the time it was applied."""
    out = rect(0, 0, W, H, '#dfe6ec')
    out += arm_horizontal(190)
    out += ell(440, 196, 34, 14, '#9e0b0b') + ell(436, 194, 22, 8, '#d7141a')
    out += ''.join(ell(x, 226 + (x % 3) * 8, 6, 9, '#b30d0d') for x in (418, 446, 470))
    out += rect(188, 138, 46, 106, '#2b2b2b', rx=6) + rect(176, 132, 70, 10, '#555', rx=4)
    out += pline([(211, 128), (211, 98)], '#555', 8)
    out += pline([(230, 244), (248, 282)], '#666', 3)
    out += rect(214, 280, 96, 48, WHITE, rx=6, stroke='#555', sw=3) + text(262, 314, '14:20', 28, BLACK)
    return document(out, DEFS)


@scene
def s_fa_pressure(name):
    """Close-up: a clean pad pressed firmly on a forearm wound with both hands."""
    out = rect(0, 0, W, H, '#dfe6ec')
    out += arm_horizontal(210, '#7d3c98')
    out += ''.join(ell(x, 252, 6, 10, '#b30d0d') for x in (392, 430))
    out += rect(360, 170, 96, 80, '#f7f7f7', rx=6, stroke='#c9c9c9', sw=2) + ell(410, 214, 22, 10, '#e9a0a0')
    # two hands from above, one on the other, pressing on the pad
    out += rect(372, 150, 76, 62, '#eabf98', rx=16, stroke='#8a5a3a', sw=2)
    out += rect(380, 124, 64, 58, '#f3cfac', rx=14, stroke='#8a5a3a', sw=2)
    out += ''.join(pline([(392 + i * 14, 126), (392 + i * 14, 150)], '#8a5a3a', 1.5) for i in range(4))
    out += rect(394, 40, 38, 90, '#c0392b', rx=10) + rect(376, 10, 72, 60, '#c0392b', rx=10)
    return document(out, DEFS)


@scene
def s_fa_neck_hold(name):
    """Side view: a casualty lying on the back after a crash; a helper kneels at the head and
    holds it still with both hands, in line with the body."""
    out = fa_stage(floor=ASPHALT, top='#cfe0ec')
    out += ''.join(rect(x, 300, 40, 5, LINE_Y) for x in range(0, W, 70))
    # helper kneeling beyond the head, facing the casualty
    hip, knee = (60, 180), (52, 236)
    out += pline([hip, knee], '#2b3a55', 30) + pline([knee, (4, 238)], '#2b3a55', 22)
    out += poly([(48, 196), (74, 168), (138, 116), (112, 108)], '#16a085') + poly([(40, 190), (84, 176), (126, 104), (96, 98)], '#16a085')
    out += circ(136, 92, 20, SKIN) + fpath('M118,84 a20,20 0 0 1 34,-10 z', HAIR)
    out += pline([(118, 118), (150, 214)], '#16a085', 15) + rect(140, 206, 22, 26, SKIN, rx=8)
    out += lying_supine(190, 250, shirt='#c0392b', trousers='#34495e')
    out += pline([(126, 122), (178, 206)], '#128a70', 15) + rect(170, 198, 22, 30, '#eec39c', rx=8)
    return document(out, DEFS)


@scene
def s_minor_collision(name):
    """City road: ahead in the learner's lane a light rear-end collision; both cars have their
    hazard lights on, the two drivers stand on the pavement, one photographs the cars."""
    sc = Scene(Road())
    urban_backdrop(sc, 41)
    left, right, lx, xc = multi_lane(sc, 2, 2, 3.5, 'double', 1, kerbs=True)
    b, li = car_rear('#e8e8e8', left=True, right=True)
    sc.sprite(lx(1) + 0.7, 14.2, b, li)
    b, li = car_rear('#2d6cc0', left=True, right=True)
    sc.sprite(lx(1) - 0.5, 11.0, g(b, rot=-3), g(li, rot=-3))
    sc.sprite(right + 1.3, 11.5, person('#8e44ad', facing=-1, stride=0.1))
    sc.sprite(right + 2.3, 13.5, person('#27ae60') + rect(-0.34, -1.5, 0.16, 0.26, '#222', rx=0.03))
    b, li = car_rear('#7f8c8d')
    sc.sprite(lx(0), 30, b, li)
    return sc.render()


@scene
def s_bonnet_up(name):
    """Driver's view: the bonnet has sprung open at speed and lies against the windscreen,
    hiding the road; a little of the road shows through the gap above the dashboard and
    beside the pillars."""
    sc = Scene(Road())
    hills(sc, '#8fae74', seed=43)
    lo, hi = two_lane(sc, 'dashed')
    b, li = car_rear('#7f8c8d')
    sc.sprite(0, 26, b, li)
    panel = fpath('M40,292 L70,34 Q320,12 570,34 L600,292 Q320,276 40,292 Z', '#b3202a')
    ribs = (spath('M110,250 L128,70', '#8e1a22', 10) + spath('M530,250 L512,70', '#8e1a22', 10)
            + spath('M140,150 Q320,128 500,150', '#8e1a22', 10) + spath('M170,230 Q320,214 470,230', '#8e1a22', 8)
            + rect(296, 40, 48, 20, '#444', rx=4))
    sc.top.append(panel + ribs + fpath('M40,292 L70,34 Q320,12 570,34 L600,292 Q320,276 40,292 Z', '#000000', 0.12))
    sc.top.append(rect(0, 0, 26, 330, '#2a2d33') + rect(614, 0, 26, 330, '#2a2d33'))
    sc.top.append(dashboard())
    return sc.render()


@scene
def s_night_breakdown(name):
    """Night, unlit two-lane road: about 60 m ahead a broken-down car stands at the right
    edge with hazard lights, side and tail lamps on; its warning triangle stands on the road
    about 50 m behind it, close in front of the learner."""
    sc = Scene(Road(), sky='skynight', ground='#1a2018')
    lo, hi = two_lane(sc, 'dashed')
    b, li = car_rear('#2d6cc0', left=True, right=True, tail=True)
    glow = (circ(-0.77, -0.8, 1.3, 'url(#glowamber)') + circ(0.77, -0.8, 1.3, 'url(#glowamber)')
            + ell(-0.67, -0.86, 0.9, 0.6, 'url(#glowred)') + ell(0.67, -0.86, 0.9, 0.6, 'url(#glowred)'))
    sc.sprite(hi - 1.1, 60, b, lit(b, 0.5) + li + glow)
    tri = triangle_sign()
    sc.sprite(0.6, 8, tri, lit(tri, 0.85))
    for z in (14, 34, 70):
        sc.sprite(hi + 4, z, tree(6))
    night(sc, 0.84)
    own_beams(sc)
    sc.top.append(dashboard(lamps=('low_beam',)))
    return sc.render()

if __name__ == '__main__':
    sys.exit(main(sys.argv))
