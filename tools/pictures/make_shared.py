#!/usr/bin/env python3
"""Draws the shared question pictures: police hand signals and signal lights.

Writes plain SVG 1.1 files into data/pictures/ (640 x 360 canvas). Hand signals
are animation folders `hs_*.gif.d/` of numbered frames; signal lights are single
pictures `sl_*.svg`, except the flashing ones, which are two-frame folders.

The officer is posed in 3-D (joint directions per frame) and projected with a
mild perspective, so arms pointing at the viewer read as foreshortened and a
palm facing the viewer shows its full width while a palm facing sideways or
down is seen edge-on.

Run from anywhere: python3 tools/pictures/make_shared.py
"""

import math
import os
import sys
import xml.etree.ElementTree as ET

W, H = 640, 360
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "data", "pictures")


# ---------------------------------------------------------------- SVG text

def num(v):
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def attrs(**kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = num(v)
        parts.append('%s="%s"' % (k, v))
    return " ".join(parts)


def pts(points):
    return " ".join("%s,%s" % (num(x), num(y)) for x, y in points)


def polygon(points, **kw):
    return "<polygon %s %s/>" % ('points="%s"' % pts(points), attrs(**kw))


def polyline(points, **kw):
    return "<polyline %s %s/>" % ('points="%s"' % pts(points), attrs(fill="none", **kw))


def line(p, q, **kw):
    return "<line %s/>" % attrs(x1=float(p[0]), y1=float(p[1]), x2=float(q[0]), y2=float(q[1]), **kw)


def circle(cx, cy, r, **kw):
    return "<circle %s/>" % attrs(cx=float(cx), cy=float(cy), r=float(r), **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return "<ellipse %s/>" % attrs(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **kw)


def rect(x, y, w, h, rx=0, **kw):
    return "<rect %s/>" % attrs(x=float(x), y=float(y), width=float(w), height=float(h),
                                rx=float(rx) if rx else None, **kw)


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def group(items, transform=None):
    head = "<g>" if transform is None else '<g transform="%s">' % transform
    return head + "\n" + "\n".join(items) + "\n</g>"


def document(body, defs=()):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
           'width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H)]
    if defs:
        out.append("<defs>")
        out.extend(defs)
        out.append("</defs>")
    out.extend(body)
    out.append("</svg>")
    return "\n".join(out) + "\n"


def vertical_gradient(ident, stops):
    s = "".join('<stop offset="%s" stop-color="%s"/>' % (num(o), c) for o, c in stops)
    return '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % (ident, s)


# ---------------------------------------------------------------- vectors

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    n = math.sqrt(dot(a, a))
    return scale(a, 1.0 / n)


def orthogonal(p, d):
    """The part of p perpendicular to d, as a unit vector."""
    return unit(add(p, scale(d, -dot(p, d))))


# ---------------------------------------------------------------- the officer
# Officer space, in pixels: X towards the officer's left (the viewer's right),
# Y up from the ground, Z forward (towards the viewer).

GROUND_Y = 350          # screen y of the soles
CENTRE_X = 320
CAMERA_Y = 300          # eye height of the viewer: above the shoulders, so arms
                        # reaching towards the viewer slant down on screen
CAMERA_D = 430          # viewer distance: sets the strength of the perspective

SHOULDER = 33           # half the distance between the shoulder joints
SHOULDER_Y = 219
UPPER_ARM, FOREARM, HAND = 50, 44, 26
HAND_WIDTH = 13

NAVY, NAVY_DARK = "#263a66", "#16233f"
VEST, VEST_DARK = "#d6ef2f", "#7d8c12"
SILVER = "#e4e7ea"
SKIN, SKIN_DARK = "#f2c8a0", "#b98a62"
GLOVE, GLOVE_EDGE = "#ffffff", "#5f6670"
INK = "#1b1f27"

# Axis directions in officer space.
UP, DOWN, FWD, BACK = (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)
LEFT, RIGHT = (1, 0, 0), (-1, 0, 0)     # the officer's own left and right


def project(p):
    f = CAMERA_D / (CAMERA_D - p[2])
    return (CENTRE_X + p[0] * f, GROUND_Y - (CAMERA_Y + (p[1] - CAMERA_Y) * f), f)


def flat(x, y):
    """A point of the body plane (Z = 0) on screen."""
    return (CENTRE_X + x, GROUND_Y - y)


class Arm:
    """One arm's pose: directions of upper arm, forearm and hand, and where the palm faces."""

    def __init__(self, upper, fore=None, hand=None, palm=None):
        self.upper = unit(upper)
        self.fore = unit(fore or upper)
        self.hand = unit(hand or self.fore)
        self.palm = orthogonal(palm or FWD, self.hand)


def hanging(side):
    """Arm at rest beside the thigh, palm towards the body."""
    return Arm((0.09 * side, -1, 0), (0.04 * side, -1, 0.12), (0.02 * side, -1, 0.1), (-side, 0, 0))


def angled(toward, degrees):
    """A straight direction `degrees` away from hanging down, towards `toward`."""
    a = math.radians(degrees)
    return unit(add(scale(DOWN, math.cos(a)), scale(unit(toward), math.sin(a))))


class Pose:
    def __init__(self, left=None, right=None, head=0.0):
        self.left = left or hanging(1)
        self.right = right or hanging(-1)
        self.head = head    # degrees the face turns to the officer's left (negative: right)


def tube(joints, colour, edge, outline=2.2):
    """A limb through projected joints (x, y, width): round at every joint, tapering
    with the width, so a part nearer the viewer is drawn thicker. Returns the
    outline layer and the fill layer."""
    def shapes(grow, fill):
        out = []
        for (x0, y0, w0), (x1, y1, w1) in zip(joints, joints[1:]):
            dx, dy = x1 - x0, y1 - y0
            n = math.hypot(dx, dy) or 1.0
            nx, ny = -dy / n, dx / n
            r0, r1 = w0 / 2 + grow, w1 / 2 + grow
            out.append(polygon([(x0 + nx * r0, y0 + ny * r0), (x1 + nx * r1, y1 + ny * r1),
                                (x1 - nx * r1, y1 - ny * r1), (x0 - nx * r0, y0 - ny * r0)], fill=fill))
        for x, y, w in joints:
            out.append(circle(x, y, w / 2 + grow, fill=fill))
        return group(out)
    return shapes(outline, edge), shapes(0, colour)


def draw_arm(arm, side):
    shoulder = (side * SHOULDER, SHOULDER_Y, 0)
    elbow = add(shoulder, scale(arm.upper, UPPER_ARM))
    wrist = add(elbow, scale(arm.fore, FOREARM))
    cuff = add(wrist, scale(arm.fore, -9))
    s, e, w, c = (project(p) for p in (shoulder, elbow, wrist, cuff))
    outline, fill = tube([(s[0], s[1], 19 * s[2]), (e[0], e[1], 17 * e[2]), (w[0], w[1], 15 * w[2])],
                         NAVY, NAVY_DARK)
    glove_o, glove_f = tube([(c[0], c[1], 16 * c[2]), (w[0], w[1], 16 * w[2])], GLOVE, GLOVE_EDGE, 1.8)
    # Thumb side of the hand: towards the body's middle when the palm faces forward.
    thumb = cross(arm.hand, arm.palm) if side < 0 else cross(arm.palm, arm.hand)
    items = [outline, fill, glove_o, glove_f, draw_hand(wrist, arm.hand, thumb)]
    return wrist[2], items


def draw_hand(wrist, along, thumb):
    length, width = HAND, HAND_WIDTH
    outline = [(0, -0.5), (0.62, -0.5), (0.88, -0.42), (1.0, -0.14), (0.98, 0.22),
               (0.86, 0.46), (0.56, 0.5), (0.46, 0.72), (0.3, 0.8), (0.12, 0.64), (0, 0.5)]

    def at(a, b):
        p = add(wrist, add(scale(along, a * length), scale(thumb, b * width)))
        x, y, _ = project(p)
        return (x, y)

    # The hand has some thickness: a rounded bar along the fingers, so that a
    # hand seen edge-on still reads as a hand, under the flat outline of the palm.
    base, tip = at(0.05, 0), at(0.86, 0)
    thick = 7.5 * project(wrist)[2]
    flat_hand = [at(a, b) for a, b in outline]
    items = [polygon(flat_hand, fill=GLOVE_EDGE, stroke=GLOVE_EDGE, stroke_width=3.6, stroke_linejoin="round"),
             line(base, tip, stroke=GLOVE_EDGE, stroke_width=thick + 3.6, stroke_linecap="round"),
             line(base, tip, stroke=GLOVE, stroke_width=thick, stroke_linecap="round"),
             polygon(flat_hand, fill=GLOVE)]
    for b in (-0.2, 0.12):      # the gaps between the closed fingers
        items.append(line(at(0.6, b), at(0.93, b), stroke="#aab1ba", stroke_width=1.2,
                          stroke_linecap="round"))
    return group(items)


def draw_body():
    items = [ellipse(CENTRE_X, GROUND_Y + 1, 62, 7, fill="#c9d2db")]
    # Trousers and shoes.
    for side in (-1, 1):
        leg = [(side * 2, 128), (side * 28, 128), (side * 24, 10), (side * 5, 10)]
        items.append(polygon([flat(x, y) for x, y in leg], fill=NAVY, stroke=NAVY_DARK,
                             stroke_width=2, stroke_linejoin="round"))
        items.append(line(flat(side * 16, 120), flat(side * 15, 14), stroke="#31497c", stroke_width=2))
        sx, sy = flat(side * 16, 5)
        items.append(ellipse(sx + side * 2, sy, 15, 7, fill="#111", stroke="#000", stroke_width=1.5))
    # Jacket.
    torso = [(-9, 232), (-30, 226), (-40, 220), (-42, 206), (-35, 190), (-30, 150), (-31, 118),
             (31, 118), (30, 150), (35, 190), (42, 206), (40, 220), (30, 226), (9, 232)]
    items.append(polygon([flat(x, y) for x, y in torso], fill=NAVY, stroke=NAVY_DARK,
                         stroke_width=2, stroke_linejoin="round"))
    # Shirt, tie and neck.
    items.append(polygon([flat(x, y) for x, y in [(-9, 232), (0, 205), (9, 232)]], fill="#cfe0f4",
                         stroke="#7f95b0", stroke_width=1.2))
    items.append(polygon([flat(x, y) for x, y in [(-2.5, 228), (2.5, 228), (3.5, 212), (0, 206), (-3.5, 212)]],
                         fill=NAVY_DARK))
    nx, ny = flat(-6, 238)
    items.insert(1, rect(nx, ny, 12, 10, fill=SKIN, stroke=SKIN_DARK, stroke_width=1.2))
    # Reflective vest with two silver bands and shoulder straps.
    vest = [(-14, 229), (-27, 224), (-31, 200), (-30, 150), (-31, 112), (31, 112), (30, 150),
            (31, 200), (27, 224), (14, 229), (0, 200)]
    items.append(polygon([flat(x, y) for x, y in vest], fill=VEST, stroke=VEST_DARK, stroke_width=2,
                         stroke_linejoin="round"))
    for y0 in (166, 138):
        band = [(-30.5, y0 + 8), (30.5, y0 + 8), (30.3, y0), (-30.3, y0)]
        items.append(polygon([flat(x, y) for x, y in band], fill=SILVER, stroke="#8d949c", stroke_width=1.2))
    for side in (-1, 1):
        strap = [(side * 15, 228), (side * 22, 226), (side * 12, 174), (side * 5, 174)]
        items.append(polygon([flat(x, y) for x, y in strap], fill=SILVER, stroke="#8d949c", stroke_width=1.2))
    # Belt with buckle.
    bx, by = flat(-31, 118)
    items.append(rect(bx, by, 62, 7, fill="#1a1a1a"))
    cx, cy = flat(-4, 118.5)
    items.append(rect(cx, cy, 8, 6, fill="#c9b037", stroke="#6d5e12", stroke_width=1))
    return items


def draw_head(turn):
    """Head with cap; `turn` in degrees towards the officer's left."""
    yaw = math.radians(turn)
    s, c = math.sin(yaw), math.cos(yaw)
    hx, hy = flat(0, 250)
    rx, ry = 16, 19
    hair = "#2a211c"
    items = []

    def on_face(angle):
        """Screen x of a point on the head at `angle` from the nose, and how much it faces us."""
        return hx + rx * math.sin(yaw + angle), math.cos(yaw + angle)

    # Ears at the edge go under the head outline; an ear turned towards us sits on the head.
    ears_behind, ears_front = [], []
    for side in (-1, 1):
        x, facing = on_face(side * math.pi / 2)
        if facing > -0.35:
            ear = ellipse(x + side * 2.5 * max(0.4 - facing, 0), hy + 1, 3.6, 5.5, fill=SKIN,
                          stroke=SKIN_DARK, stroke_width=1.2)
            (ears_front if facing > 0.3 else ears_behind).append(ear)
    items += ears_behind
    # The head in hair colour, the face over it: the hair shows at the top and,
    # when the head turns, at the back.
    items.append(ellipse(hx, hy, rx, ry, fill=hair, stroke="#17110d", stroke_width=1.5))
    items.append(ellipse(hx + 4.5 * s, hy + 2.5, rx - 1.2 - 2 * abs(s), ry - 2.5, fill=SKIN))
    items.append(ellipse(hx, hy, rx, ry, fill="none", stroke=SKIN_DARK, stroke_width=1.5))
    items += ears_front
    for side in (-1, 1):
        x, facing = on_face(side * 0.42)
        if facing > 0.15:
            items.append(ellipse(x, hy - 1, 2.1 * facing + 0.5, 2.6, fill=INK))
            items.append(line((x - 3.6 * facing, hy - 6.5), (x + 3.6 * facing, hy - 6.5), stroke="#3b2a1f",
                              stroke_width=1.7, stroke_linecap="round"))
    nx, _ = on_face(0)
    items.append(polyline([(nx + 0.5 * s, hy), (nx + 3.2 * s + (0.6 if s >= 0 else -0.6) * (1 - abs(s)) * 3, hy + 6),
                           (nx - 1.5 * s, hy + 7)], stroke="#b07a52", stroke_width=1.6, stroke_linejoin="round",
                          stroke_linecap="round"))
    mx, _ = on_face(0.0)
    mw = 5.5 * c
    items.append(line((mx - mw - 0.5 * s, hy + 12), (mx + mw - 0.5 * s, hy + 12), stroke="#9a4a3a",
                      stroke_width=1.8, stroke_linecap="round"))
    # Cap: flat white crown, navy band, black peak and badge turned with the face.
    cy = hy - 14
    items.append(ellipse(hx, cy - 11, 21.5, 5.5, fill="#ffffff", stroke="#6f7780", stroke_width=1.6))
    items.append(polygon([(hx - 16.5, cy - 3), (hx - 21.5, cy - 11), (hx + 21.5, cy - 11), (hx + 16.5, cy - 3)],
                         fill="#f3f4f5", stroke="#6f7780", stroke_width=1.6, stroke_linejoin="round"))
    items.append(line((hx - 21, cy - 11), (hx + 21, cy - 11), stroke="#f3f4f5", stroke_width=1.5))
    items.append(rect(hx - 17, cy - 3.5, 34, 7.5, fill=NAVY, stroke=NAVY_DARK, stroke_width=1.2))
    px = hx + 10 * s
    pw = 12 + 5 * c
    items.append(path("M %s %s Q %s %s %s %s Z" % (num(px - pw), num(cy + 4), num(px + 3 * s), num(cy + 12),
                                                   num(px + pw), num(cy + 4)), fill="#101317"))
    bx = hx + 14 * s
    items.append(circle(bx, cy - 5, 3.8, fill="#d9b13a", stroke="#8a6b12", stroke_width=1))
    items.append(circle(bx, cy - 5, 1.7, fill="#c8312b"))
    return items


def draw_officer(pose):
    body = draw_body()
    head = draw_head(pose.head)
    arms = sorted([draw_arm(pose.left, 1), draw_arm(pose.right, -1)], key=lambda a: a[0])
    items = [rect(0, 0, W, H, fill="#eef3f7"), rect(0, 300, W, 60, fill="#e3e9ef")]
    items += body + head
    for _, parts in arms:
        items.append(group(parts))
    return document(items)


# The signals. Each is a list of poses, one per frame; an animation loops. A
# repeated swing goes out in steps and comes back in one frame, so the eye
# reads the direction of the stroke.

REST = Pose()
HAND_UP_FRONT = dict(hand=UP, palm=FWD)          # wrist bent back, palm to the front


def stop_signal():
    # 左臂由前向上直伸与身体成135度，掌心向前与身体平行，目光平视前方。
    def raised(deg, palm_front):
        d = angled(FWD, deg)
        return Arm(d, d, UP if palm_front else d, FWD if palm_front else angled(FWD, deg + 90))
    return [REST, Pose(left=raised(50, False)), Pose(left=raised(100, False)),
            Pose(left=raised(135, True)), Pose(left=raised(135, True)), Pose(left=raised(135, True))]


def straight_signal():
    # 左臂向左平伸，掌心向前，头左转；右臂向右平伸，掌心向前，头右转；
    # 右臂水平向左摆动，小臂与前胸平行，头左转。
    left_out = Arm(LEFT, palm=FWD)
    right_out = Arm(RIGHT, palm=FWD)
    half = Arm((-0.55, 0, 0.84), (0.15, 0, 1), palm=LEFT)
    across = Arm(angled(FWD, 68), LEFT, LEFT, BACK)
    return [REST, Pose(left=left_out, head=45), Pose(left=left_out, right=right_out, head=-45),
            Pose(left=left_out, right=half, head=0), Pose(left=left_out, right=across, head=45),
            Pose(left=left_out, right=across, head=45)]


def turn_signal(side):
    """左转弯 (side = 1) or its mirror 右转弯 (side = -1)."""
    # 一臂向前平伸，掌心向前；另一臂平直向对侧前方摆动，与身体成45度，掌心向对侧；头转向前伸臂的另一侧。
    def m(v):
        return (v[0] * side, v[1], v[2])
    front = Arm(FWD, **HAND_UP_FRONT)
    swing_to = m((-1, 0, 1))
    low = angled(m((-1, 0, 1.6)), 18)
    swung = Arm(angled(swing_to, 45), palm=m(RIGHT))
    mid = Arm(angled(swing_to, 28), palm=m(RIGHT))
    start = Arm(low, palm=m(RIGHT))
    still, swinging = ("right", "left") if side == 1 else ("left", "right")

    def pose(arm=None):
        return Pose(head=45 * side, **{still: front, swinging: arm or hanging(side)})
    return [REST, pose(), pose(mid), pose(swung), pose(start), pose(mid), pose(swung)]


def left_wait_signal():
    # 左臂向左下方平伸与身体成30度，掌心向下，头左转；左臂向下方摆动与身体成15度；重复。
    def at(deg):
        d = angled(LEFT, deg)
        return Arm(d, palm=DOWN)
    return [REST] + [Pose(left=at(d), head=45) for d in (30, 22, 15, 30, 22, 15)]


def lane_change_signal():
    # 右臂向前平伸，掌心向左；右臂向左水平摆动与身体成45度；重复；目光平视前方。
    def at(deg):
        a = math.radians(deg)
        d = (math.sin(a), 0, math.cos(a))
        return Arm(d, palm=(math.cos(a), 0, -math.sin(a)))
    return [REST] + [Pose(right=at(d)) for d in (0, 22, 45, 0, 22, 45)]


def slow_signal():
    # 右臂向右前方平伸，掌心向下，头右转；右臂向下方摆动与身体成45度；重复。
    rf = unit((-1, 0, 1))

    def at(deg):
        d = angled(rf, deg)
        return Arm(d, palm=DOWN)
    return [REST] + [Pose(right=at(d), head=-45) for d in (90, 68, 45, 90, 68, 45)]


def pull_over_signal():
    # 左臂向前上方直伸与身体成135度，掌心向前，头左转；右臂前伸与身体成45度，掌心向左；
    # 右臂向左水平摆动，小臂与前胸平行，掌心向左；重复右臂动作。
    d = angled(FWD, 135)
    raised = Arm(d, d, UP, FWD)
    # Forward and a little in front of the body, so that it reads apart from hanging.
    forward_down = Arm(angled((0.35, 0, 1), 45), palm=LEFT)
    half = Arm(angled(FWD, 60), (0.6, -0.35, 0.72), palm=LEFT)
    across = Arm(angled(FWD, 80), LEFT, LEFT, BACK)
    return [REST, Pose(left=raised, head=45), Pose(left=raised, right=forward_down, head=45),
            Pose(left=raised, right=half, head=45), Pose(left=raised, right=across, head=45),
            Pose(left=raised, right=forward_down, head=45), Pose(left=raised, right=half, head=45),
            Pose(left=raised, right=across, head=45)]


HAND_SIGNALS = {
    "hs_stop": (stop_signal, 60),
    "hs_straight": (straight_signal, 70),
    "hs_left": (lambda: turn_signal(1), 60),
    "hs_right": (lambda: turn_signal(-1), 60),
    "hs_left_wait": (left_wait_signal, 50),
    "hs_lane_change": (lane_change_signal, 50),
    "hs_slow": (slow_signal, 50),
    "hs_pull_over": (pull_over_signal, 60),
}


# ---------------------------------------------------------------- signal lights

RED = ("#ff2d1e", "#ffb09a", "#5c1510")
YELLOW = ("#ffc21a", "#fff0a8", "#5a4310")
GREEN = ("#12d77a", "#b6ffd8", "#0d4a2f")
DARK_LENS, DARK_RIM, DARK_SYMBOL = "#3b3e42", "#26282b", "#4d5156"
HOUSING, HOUSING_EDGE = "#15171a", "#000000"


def street_scene(horizon=262, crosswalk=True):
    """Sky, low buildings, a road running away from the driver and, if asked, a pedestrian crossing."""
    defs = [vertical_gradient("sky", [(0, "#8fc3ec"), (1, "#e6f2fb")])]
    items = [rect(0, 0, W, horizon, fill="url(#sky)")]
    # Far buildings, low and pale so they stay behind the light.
    for x, w, h, c in [(0, 70, 46, "#c3cfda"), (60, 90, 30, "#b7c5d2"), (470, 80, 40, "#bfcbd6"),
                       (540, 100, 56, "#c7d2dc")]:
        items.append(rect(x, horizon - h, w, h, fill=c))
    items.append(rect(0, horizon, W, H - horizon, fill="#9aa7a1"))
    items.append(polygon([(250, horizon), (390, horizon), (W + 120, H), (-120, H)], fill="#666b71"))
    for i in range(6):  # dashed lane lines in perspective
        t0, t1 = i / 6 + 0.03, i / 6 + 0.11
        for lane in (-1, 1):
            p = [(320 + lane * (23 + 200 * t), horizon + (H - horizon) * t) for t in (t0, t1)]
            w0, w1 = 1 + 3 * t0, 1 + 3 * t1
            items.append(polygon([(p[0][0] - w0, p[0][1]), (p[0][0] + w0, p[0][1]),
                                  (p[1][0] + w1, p[1][1]), (p[1][0] - w1, p[1][1])], fill="#f4f4f4"))
    if crosswalk:
        y0, y1 = horizon + 16, horizon + 30
        for i in range(-7, 8):
            xa, xb = 320 + i * 22, 320 + i * 28
            items.append(polygon([(xa - 6, y0), (xa + 6, y0), (xb + 8, y1), (xb - 8, y1)], fill="#eeeeee"))
    return defs, items


def lens(cx, cy, r, colour=None, symbol=None):
    """One lamp: `colour` a (bright, highlight, halo) triple when lit, None when dark.

    `symbol` draws an arrow or figure instead of a full disc: a function of
    (cx, cy, r, fill) returning SVG items.
    """
    items = [circle(cx, cy, r + 7, fill="#050607")]
    if colour is None:
        items.append(circle(cx, cy, r, fill=DARK_LENS if symbol is None else "#1f2124",
                            stroke=DARK_RIM, stroke_width=3))
        if symbol is not None:
            items += symbol(cx, cy, r, DARK_SYMBOL)
    elif symbol is None:
        bright, light, halo = colour
        items.append(circle(cx, cy, r + 5, fill=halo))
        items.append(circle(cx, cy, r, fill=bright))
        items.append(circle(cx, cy, r * 0.62, fill=light))
        items.append(circle(cx, cy, r * 0.3, fill="#ffffff"))
    else:
        bright, light, halo = colour
        items.append(circle(cx, cy, r + 5, fill=halo))
        items.append(circle(cx, cy, r, fill="#101112"))
        items += symbol(cx, cy, r, bright)
    # Visor: a dark hood over the top of the lens.
    items.append(path("M %s %s A %s %s 0 0 1 %s %s" % (num(cx - r - 6), num(cy - 2), num(r + 6), num(r + 6),
                                                       num(cx + r + 6), num(cy - 2)),
                      fill="none", stroke="#2e3236", stroke_width=5, stroke_linecap="round"))
    return items


def arrow(direction):
    """An arrow symbol pointing 'left', 'right', 'up' or 'down'."""
    shape = [(-0.78, 0), (-0.08, -0.6), (-0.08, -0.24), (0.7, -0.24), (0.7, 0.24), (-0.08, 0.24),
             (-0.08, 0.6)]
    turn = {"left": (1, 0, 0, 1), "right": (-1, 0, 0, 1), "up": (0, -1, 1, 0), "down": (0, 1, -1, 0)}
    a, b, c, d = turn[direction]

    def draw(cx, cy, r, fill):
        p = [(cx + r * (a * x + b * y), cy + r * (c * x + d * y)) for x, y in shape]
        return [polygon(p, fill=fill, stroke_linejoin="round")]
    return draw


def cross_mark(cx, cy, r, fill):
    k = 0.58 * r
    w = 0.16 * r
    return [line((cx - k, cy - k), (cx + k, cy + k), stroke=fill, stroke_width=2 * w, stroke_linecap="square"),
            line((cx - k, cy + k), (cx + k, cy - k), stroke=fill, stroke_width=2 * w, stroke_linecap="square")]


def standing_person(cx, cy, r, fill):
    k = r / 50.0
    body = [(-9, -20), (9, -20), (11, 12), (8, 12), (7, 46), (1.5, 46), (0, 16), (-1.5, 46), (-7, 46),
            (-8, 12), (-11, 12)]
    items = [circle(cx, cy - 32 * k, 8.5 * k, fill=fill),
             polygon([(cx + x * k, cy + y * k) for x, y in body], fill=fill)]
    for side in (-1, 1):
        items.append(line((cx + side * 12 * k, cy - 17 * k), (cx + side * 15 * k, cy + 12 * k), stroke=fill,
                          stroke_width=6 * k, stroke_linecap="round"))
    return items


def walking_person(cx, cy, r, fill):
    k = r / 50.0

    def p(x, y):
        return (cx + x * k, cy + y * k)
    return [circle(*p(4, -33), 8.5 * k, fill=fill),
            line(p(2, -20), p(-3, 10), stroke=fill, stroke_width=13 * k, stroke_linecap="round"),
            polyline([p(-3, 10), p(-14, 26), p(-24, 44)], stroke=fill, stroke_width=7 * k,
                     stroke_linecap="round", stroke_linejoin="round"),
            polyline([p(-3, 10), p(9, 27), p(16, 45)], stroke=fill, stroke_width=7 * k,
                     stroke_linecap="round", stroke_linejoin="round"),
            polyline([p(2, -16), p(-10, -2), p(-17, 8)], stroke=fill, stroke_width=5.5 * k,
                     stroke_linecap="round", stroke_linejoin="round"),
            polyline([p(3, -16), p(14, -4), p(21, 3)], stroke=fill, stroke_width=5.5 * k,
                     stroke_linecap="round", stroke_linejoin="round")]


def bicycle(cx, cy, r, fill):
    k = r / 50.0

    def p(x, y):
        return (cx + x * k, cy + y * k)
    sw = 5 * k
    ring = dict(fill="none", stroke=fill, stroke_width=sw)
    bar = dict(stroke=fill, stroke_width=sw, stroke_linecap="round", stroke_linejoin="round")
    return [circle(*p(-22, 14), 15 * k, **ring), circle(*p(22, 14), 15 * k, **ring),
            polyline([p(-22, 14), p(-6, -12), p(16, -12), p(0, 14), p(-22, 14)], **bar),
            polyline([p(0, 14), p(-9, -20)], **bar), line(p(-15, -21), p(-3, -21), **bar),
            polyline([p(22, 14), p(13, -24), p(20, -27)], **bar)]


def square_lamp(cx, cy, half, colour, symbol):
    """A square lens with a symbol, lit in `colour` (a triple) or dark (None)."""
    x, y, size = cx - half, cy - half, 2 * half
    items = [rect(x, y, size, size, rx=10, fill="#050607")]
    if colour is None:
        items.append(rect(x + 6, y + 6, size - 12, size - 12, rx=8, fill="#1f2124", stroke=DARK_RIM, stroke_width=3))
        items += symbol(cx, cy, half - 2, DARK_SYMBOL)
    else:
        items.append(rect(x + 3, y + 3, size - 6, size - 6, rx=9, fill=colour[2]))
        items.append(rect(x + 8, y + 8, size - 16, size - 16, rx=7, fill="#101112"))
        items += symbol(cx, cy, half - 2, colour[0])
    return items


def housing(x, y, w, h):
    return [rect(x + 4, y + 5, w, h, rx=14, fill="#39434b"),
            rect(x, y, w, h, rx=14, fill=HOUSING, stroke=HOUSING_EDGE, stroke_width=3)]


def horizontal_head(cx, cy, lamps, r=46, gap=122):
    """A horizontal head of lamps (each (colour or None, symbol or None)) hung from a mast arm."""
    n = len(lamps)
    w = gap * (n - 1) + 2 * r + 46
    h = 2 * r + 46
    x, y = cx - w / 2, cy - h / 2
    items = [rect(cx - w / 2 + 30, y - 40, 10, 42, fill="#4b565e"), rect(cx + w / 2 - 40, y - 40, 10, 42,
                                                                        fill="#4b565e")]
    items += housing(x, y, w, h)
    for i, (colour, symbol) in enumerate(lamps):
        items += lens(cx + (i - (n - 1) / 2) * gap, cy, r, colour, symbol)
    return items


def vertical_head(cx, cy, lamps, r=40, gap=100):
    n = len(lamps)
    w = 2 * r + 40
    h = gap * (n - 1) + 2 * r + 40
    items = housing(cx - w / 2, cy - h / 2, w, h)
    for i, (colour, symbol) in enumerate(lamps):
        items += lens(cx, cy + (i - (n - 1) / 2) * gap, r, colour, symbol)
    return items


def mast_arm(y=42):
    """A pole on the right with an arm reaching over the road."""
    return [rect(566, y - 6, 22, H - y + 6, fill="#56626b", stroke="#3a434a", stroke_width=2),
            rect(40, y - 8, 548, 16, rx=4, fill="#5e6b74", stroke="#3a434a", stroke_width=2)]


def round_lights(lit):
    """Three round lamps, red-yellow-green from left to right; `lit` names the lit one."""
    colours = {"red": RED, "yellow": YELLOW, "green": GREEN}
    defs, items = street_scene()
    items += mast_arm()
    items += horizontal_head(320, 150, [(colours[c] if c == lit else None, None)
                                        for c in ("red", "yellow", "green")])
    return document(items, defs)


def arrow_lights(direction, lit):
    colours = {"red": RED, "yellow": YELLOW, "green": GREEN}
    defs, items = street_scene()
    items += mast_arm()
    items += horizontal_head(320, 150, [(colours[c] if c == lit else None, arrow(direction))
                                        for c in ("red", "yellow", "green")])
    return document(items, defs)


def lane_lights(green):
    """Lane signal over the middle lane of a road: red cross left, green down arrow right."""
    defs = [vertical_gradient("sky", [(0, "#8fc3ec"), (1, "#e6f2fb")])]
    horizon = 250
    items = [rect(0, 0, W, horizon, fill="url(#sky)"), rect(0, horizon, W, H - horizon, fill="#8f9b95"),
             polygon([(200, horizon), (440, horizon), (W + 200, H), (-200, H)], fill="#676c72")]
    for lane in (-1, 1):     # lane lines under the gantry
        items.append(polygon([(320 + lane * 40 - 1.5, horizon), (320 + lane * 40 + 1.5, horizon),
                              (320 + lane * 230 + 5, H), (320 + lane * 230 - 5, H)], fill="#f2f2f2"))
    # Gantry across the road.
    items += [rect(28, 30, 22, H - 30, fill="#56626b", stroke="#3a434a", stroke_width=2),
              rect(590, 30, 22, H - 30, fill="#56626b", stroke="#3a434a", stroke_width=2),
              rect(20, 24, 600, 22, fill="#5e6b74", stroke="#3a434a", stroke_width=2)]
    w, h = 300, 166
    top = 62
    items += [rect(250, 46, 8, 20, fill="#4b565e"), rect(382, 46, 8, 20, fill="#4b565e")]
    items += housing(320 - w / 2, top, w, h)
    cy = top + h / 2
    for x, symbol, colour in ((248, cross_mark, None if green else RED), (392, arrow("down"), GREEN if green else None)):
        items += square_lamp(x, cy, 62, colour, symbol)
    return document(items, defs)


def pedestrian_lights(green):
    """Two-lamp pedestrian head on a pole beside the crossing: red standing figure over green walking one."""
    defs, items = street_scene(horizon=250, crosswalk=False)
    for i in range(9):      # the crossing in front, seen from the kerb
        xa = 40 + i * 70
        items.append(polygon([(xa, 282), (xa + 40, 282), (xa + 46 + (xa - 320) * 0.25, 360),
                              (xa - 6 + (xa - 320) * 0.25, 360)], fill="#eeeeee"))
    items.append(rect(312, 190, 16, H - 190, fill="#56626b", stroke="#3a434a", stroke_width=2))
    w, h = 150, 300
    x, y = 320 - w / 2, 18
    items += housing(x, y, w, h)
    for i, (symbol, colour) in enumerate(((standing_person, None if green else RED),
                                          (walking_person, GREEN if green else None))):
        items += square_lamp(320, y + 80 + i * 140, 62, colour, symbol)
    return document(items, defs)


def nonmotor_red():
    """Three-lamp non-motor vehicle head, bicycle symbols, red lit, on a pole by a cycle lane."""
    defs, items = street_scene(horizon=250, crosswalk=False)
    items.append(polygon([(374, 250), (392, 250), (W + 40, H), (590, H)], fill="#3f7f5c"))   # cycle lane
    items.append(rect(312, 250, 16, 110, fill="#56626b", stroke="#3a434a", stroke_width=2))
    items += vertical_head(320, 168, [(RED, bicycle), (None, bicycle), (None, bicycle)], r=44, gap=104)
    return document(items, defs)


def two_heads():
    """A left-turn arrow head (green arrow lit) beside a round head (red lit)."""
    defs, items = street_scene()
    items += mast_arm(y=30)
    for x in (225, 415):
        items.append(rect(x - 5, 30, 10, 22, fill="#4b565e"))
    items += vertical_head(225, 196, [(None, arrow("left")), (None, arrow("left")), (GREEN, arrow("left"))],
                           r=40, gap=96)
    items += vertical_head(415, 196, [(RED, None), (None, None), (None, None)], r=40, gap=96)
    return document(items, defs)


def flash_yellow(on):
    defs, items = street_scene()
    items += mast_arm()
    items += horizontal_head(320, 150, [(None, None), (YELLOW if on else None, None), (None, None)])
    return document(items, defs)


def railway(left_on):
    """Level-crossing signal: two red lamps side by side on a black board, lit alternately."""
    defs = [vertical_gradient("sky", [(0, "#8fc3ec"), (1, "#e6f2fb")])]
    horizon = 262
    items = [rect(0, 0, W, horizon, fill="url(#sky)"), rect(0, horizon, W, H - horizon, fill="#9aa7a1"),
             polygon([(270, horizon), (370, horizon), (W, H), (0, H)], fill="#666b71")]
    # Rails crossing the road.
    items.append(polygon([(0, 300), (W, 300), (W, 326), (0, 326)], fill="#7c6a58"))
    for y in (303, 320):
        items.append(rect(0, y, W, 4, fill="#c7ccd1", stroke="#5c6369", stroke_width=1))
    items += [rect(311, 196, 18, H - 196, fill="#f2f2f2", stroke="#3a434a", stroke_width=2)]
    for i in range(5):
        items.append(rect(311, 206 + i * 30, 18, 14, fill="#d8262a"))
    board_w, board_h = 400, 170
    bx, by = 320 - board_w / 2, 40
    items += housing(bx, by, board_w, board_h)
    items.append(rect(bx + 12, by + 12, board_w - 24, board_h - 24, rx=10, fill="none", stroke="#f2f2f2",
                      stroke_width=4))
    for i, x in enumerate((210, 430)):
        lit = (i == 0) == left_on
        items += lens(x, by + board_h / 2, 56, RED if lit else None)
    return document(items, defs)


# ---------------------------------------------------------------- output

def frames(name, documents, delay=None):
    folder = os.path.join(OUT, name + ".gif.d")
    os.makedirs(folder, exist_ok=True)
    wanted = set()
    for i, text in enumerate(documents, 1):
        fname = "%02d.svg" % i
        wanted.add(fname)
        write(os.path.join(folder, fname), text)
    for old in os.listdir(folder):
        if old.endswith(".svg") and old not in wanted:
            os.remove(os.path.join(folder, old))
    delay_file = os.path.join(folder, "delay")
    if delay is None or delay == 60:
        if os.path.exists(delay_file):
            os.remove(delay_file)
    else:
        with open(delay_file, "w") as f:
            f.write("%d\n" % delay)


def write(filename, text):
    ET.fromstring(text.encode("utf-8"))   # refuse to write a malformed picture
    with open(filename, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (make, delay) in HAND_SIGNALS.items():
        frames(name, [draw_officer(p) for p in make()], delay)
    singles = {
        "sl_red": round_lights("red"),
        "sl_yellow": round_lights("yellow"),
        "sl_green": round_lights("green"),
        "sl_arrow_left_red": arrow_lights("left", "red"),
        "sl_arrow_left_green": arrow_lights("left", "green"),
        "sl_arrow_straight_green": arrow_lights("up", "green"),
        "sl_arrow_right_red": arrow_lights("right", "red"),
        "sl_lane_green": lane_lights(True),
        "sl_lane_red": lane_lights(False),
        "sl_crosswalk_red": pedestrian_lights(False),
        "sl_crosswalk_green": pedestrian_lights(True),
        "sl_nonmotor_red": nonmotor_red(),
        "sl_green_arrow_red_round": two_heads(),
    }
    for name, text in singles.items():
        write(os.path.join(OUT, name + ".svg"), text)
    frames("sl_flash_yellow", [flash_yellow(True), flash_yellow(False)], 50)
    frames("sl_railway", [railway(True), railway(False)], 50)
    return 0


if __name__ == "__main__":
    sys.exit(main())
