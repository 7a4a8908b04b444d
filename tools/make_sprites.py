#!/usr/bin/env python3
"""Draws the game's UI sprites into assets/sprites/ (standard library only).

Every sprite is built from signed-distance shapes with one pixel of antialiasing, composited in
sRGB, and written as an RGBA PNG. Fully transparent pixels take the colour of the nearest drawn
pixel, so that filtered and mipmapped sampling shows no dark fringes. Sprites meant for nine-slice
stretching carry their border (pixels: left bottom right top) in a PNG text chunk "sprite.border"
and keep their stretched middle narrow.

Sizes are authored for the 1080 x 1920 reference canvas: one sprite pixel is one canvas unit.

    python3 tools/make_sprites.py [output_dir]
"""

import math
import os
import struct
import sys
import zlib

# ---- colours ---------------------------------------------------------------------------------------


def hex_colour(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def mix(c0, c1, t):
    t = max(0.0, min(1.0, t))
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))


def solid(c):
    return lambda x, y: c


def vertical(c0, c1, y0, y1):
    span = float(y1 - y0) or 1.0
    return lambda x, y: mix(c0, c1, (y - y0) / span)


def radial(c0, c1, cx, cy, r):
    return lambda x, y: mix(c0, c1, math.hypot(x - cx, y - cy) / r)


# ---- signed distances (pixels; negative inside) ----------------------------------------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    m = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * m


def rbox(x0, y0, x1, y1, r):
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    r = min(r, hw, hh)

    def d(x, y):
        qx = abs(x - cx) - (hw - r)
        qy = abs(y - cy) - (hh - r)
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    return d


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1.0

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r

    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        sign = 1.0
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            bx, by = wx - ex * t, wy - ey * t
            best = min(best, bx * bx + by * by)
            c1 = y >= yi
            c2 = y < yj
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                sign = -sign
            j = i
        return sign * math.sqrt(best)

    return d


def star_points(cx, cy, outer, inner, rotation=0.0, points=5):
    out = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(rotation) + k * math.pi / points - math.pi / 2
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def egg(cx, cy, rx, ry, taper):
    """An egg standing upright: narrower towards the top by `taper` (0..1)."""

    def d(x, y):
        v = (y - cy) / ry  # -1 at the top, +1 at the bottom
        w = rx * (1.0 - taper * 0.5 * (1.0 - v)) if v < 1 else rx
        return (math.hypot((x - cx) / w, v) - 1.0) * min(w, ry)

    return d


def inflate(sdf, r):
    return lambda x, y: sdf(x, y) - r


def shift(sdf, dx, dy):
    return lambda x, y: sdf(x - dx, y - dy)


def union(*sdfs):
    return lambda x, y: min(s(x, y) for s in sdfs)


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def ring(sdf, width):
    return lambda x, y: abs(sdf(x, y) + width / 2) - width / 2


# ---- the image -------------------------------------------------------------------------------------


class Sprite:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0.0] * (w * h * 4)  # premultiplied RGBA, 0..1
        self.text = {}

    def draw(self, sdf, paint, box=None, soft=1.0, opacity=1.0):
        """Composites `paint` over the image where `sdf` is inside. `soft` widens the edge (pixels)."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        px, w = self.px, self.w
        half = soft / 2.0
        for y in range(y0, y1):
            fy = y + 0.5
            for x in range(x0, x1):
                fx = x + 0.5
                d = sdf(fx, fy)
                if d >= half:
                    continue
                if d <= -half:
                    cov = 1.0
                else:
                    t = (half - d) / soft
                    cov = t * t * (3 - 2 * t) if soft > 1.0 else t
                r, g, b, a = paint(fx, fy)
                a *= cov * opacity
                if a <= 0:
                    continue
                i = (y * w + x) * 4
                k = 1.0 - a
                px[i] = r * a + px[i] * k
                px[i + 1] = g * a + px[i + 1] * k
                px[i + 2] = b * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def shadow(self, sdf, box, dy, blur, alpha, colour="#1b1636"):
        self.draw(shift(sdf, 0, dy), solid(hex_colour(colour, alpha)), box, soft=blur)

    def rgba_bytes(self):
        w, h, px = self.w, self.h, self.px
        out = bytearray(w * h * 4)
        known = bytearray(w * h)
        for i in range(w * h):
            a = px[i * 4 + 3]
            if a > 1e-4:
                ia = 1.0 / a
                out[i * 4] = min(255, int(px[i * 4] * ia * 255 + 0.5))
                out[i * 4 + 1] = min(255, int(px[i * 4 + 1] * ia * 255 + 0.5))
                out[i * 4 + 2] = min(255, int(px[i * 4 + 2] * ia * 255 + 0.5))
                out[i * 4 + 3] = min(255, int(a * 255 + 0.5))
                known[i] = 1
        bleed(out, known, w, h, passes=8)
        return bytes(out)

    def save(self, path):
        write_png(path, self.w, self.h, self.rgba_bytes(), self.text)


def bleed(out, known, w, h, passes):
    """Gives transparent pixels next to drawn ones the average colour of those, `passes` rings deep."""
    frontier = set()
    for i in range(w * h):
        if not known[i]:
            continue
        x, y = i % w, i // w
        for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if 0 <= nx < w and 0 <= ny < h and not known[ny * w + nx]:
                frontier.add(ny * w + nx)
    for _ in range(passes):
        done = []
        for i in frontier:
            x, y = i % w, i // w
            s = [0, 0, 0]
            n = 0
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= nx < w and 0 <= ny < h and known[ny * w + nx]:
                    j = (ny * w + nx) * 4
                    s[0] += out[j]
                    s[1] += out[j + 1]
                    s[2] += out[j + 2]
                    n += 1
            if n:
                done.append((i, s[0] // n, s[1] // n, s[2] // n))
        nxt = set()
        for i, r, g, b in done:
            out[i * 4], out[i * 4 + 1], out[i * 4 + 2] = r, g, b
            known[i] = 1
        for i, _, _, _ in done:
            x, y = i % w, i // w
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= nx < w and 0 <= ny < h and not known[ny * w + nx]:
                    nxt.add(ny * w + nx)
        frontier = nxt


def write_png(path, w, h, rgba, text):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = w * 4
    raw = bytearray()
    prev = bytes(stride)
    for y in range(h):
        row = rgba[y * stride:(y + 1) * stride]
        sub = bytes((row[i] - (row[i - 4] if i >= 4 else 0)) & 0xFF for i in range(stride))
        up = bytes((row[i] - prev[i]) & 0xFF for i in range(stride))
        # The filter with the smallest sum of signed bytes usually compresses best.
        cost = lambda f: sum(v if v < 128 else 256 - v for v in f)
        best = min(((0, row), (1, sub), (2, up)), key=lambda c: cost(c[1]))
        raw.append(best[0])
        raw += best[1]
        prev = row
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    for key, value in text.items():
        png += chunk(b"tEXt", key.encode("latin-1") + b"\0" + value.encode("latin-1"))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def set_border(s, left, bottom, right, top):
    s.text["sprite.border"] = "%d %d %d %d" % (left, bottom, right, top)


# ---- the sprites -----------------------------------------------------------------------------------


def button(top, bottom, lip):
    """A chunky rounded button: face with a vertical gradient and gloss, a darker lip below it.

    Nine-sliced with a narrow middle: a stretched middle stays sharp, while one squeezed into a
    smaller rect would be sampled from a blurred mipmap."""
    w, h = 168, 184
    s = Sprite(w, h)
    face = rbox(10, 6, w - 10, 150, 56)
    box = (0, 0, w, h)
    s.shadow(face, box, dy=24, blur=14, alpha=0.20)
    s.draw(shift(face, 0, 14), solid(hex_colour(lip)), box)
    s.draw(face, vertical(hex_colour(top), hex_colour(bottom), 6, 150), box)
    # Gloss: a soft light band over the upper half, and a thin bright rim along the top edge.
    s.draw(rbox(30, 16, w - 30, 74, 34), vertical(hex_colour("#ffffff", 0.42), hex_colour("#ffffff", 0.06), 16, 74), box)
    s.draw(subtract(face, shift(face, 0, 5)), solid(hex_colour("#ffffff", 0.35)), box)
    set_border(s, 72, 84, 72, 64)
    return s


def icon_next():
    s = Sprite(112, 112)
    tri = inflate(polygon([(36, 22), (86, 56), (36, 90)]), 9)
    s.shadow(tri, None, dy=5, blur=5, alpha=0.28)
    s.draw(tri, solid(hex_colour("#ffffff")))
    return s


def icon_retry():
    s = Sprite(112, 112)
    cx, cy, r = 56, 60, 30
    band = ring(circle(cx, cy, r + 8), 16)

    def at(deg, radius):
        a = math.radians(deg)
        return (cx + radius * math.cos(a), cy + radius * math.sin(a))

    # Open between -80 and -20 degrees (upper right); the arrow sits on the end near the top and
    # points clockwise.
    gap = polygon([(cx, cy), at(-80, 90), at(-50, 90), at(-20, 90)])
    end = at(-80, r)
    t = (-math.sin(math.radians(-80)), math.cos(math.radians(-80)))
    n = (math.cos(math.radians(-80)), math.sin(math.radians(-80)))
    tip = (end[0] + t[0] * 20, end[1] + t[1] * 20)
    base = (end[0] - t[0] * 4, end[1] - t[1] * 4)
    head = inflate(polygon([tip, (base[0] + n[0] * 20, base[1] + n[1] * 20),
                            (base[0] - n[0] * 20, base[1] - n[1] * 20)]), 3)
    shape = union(subtract(band, gap), head)
    s.shadow(shape, None, dy=5, blur=5, alpha=0.28)
    s.draw(shape, solid(hex_colour("#ffffff")))
    return s


def icon_settings():
    s = Sprite(112, 112)
    cx, cy = 56, 56
    teeth = []
    for k in range(8):  # eight rounded teeth around a ring with a hole
        a = math.radians(k * 45)
        teeth.append(capsule(cx + 26 * math.cos(a), cy + 26 * math.sin(a),
                             cx + 38 * math.cos(a), cy + 38 * math.sin(a), 8))
    shape = subtract(union(circle(cx, cy, 30), *teeth), circle(cx, cy, 12))
    s.shadow(shape, None, dy=5, blur=5, alpha=0.28)
    s.draw(shape, solid(hex_colour("#ffffff")))
    return s


def icon_egg():
    s = Sprite(128, 160)
    shape = egg(64, 84, 50, 66, 0.32)
    s.shadow(shape, None, dy=6, blur=8, alpha=0.22)
    s.draw(inflate(shape, 6), solid(hex_colour("#c98c4a")))
    s.draw(shape, radial(hex_colour("#fffaf0"), hex_colour("#f2d3a2"), 50, 60, 90))
    for (x, y, r) in ((82, 60, 6), (62, 106, 5), (90, 100, 7), (44, 80, 4), (70, 40, 4), (96, 76, 3.5)):
        s.draw(circle(x, y, r), solid(hex_colour("#d9a468", 0.7)))
    s.draw(ellipse(44, 56, 12, 20), solid(hex_colour("#ffffff", 0.8)), soft=6)
    return s


def icon_chick():
    s = Sprite(168, 168)
    body = circle(84, 92, 62)
    s.shadow(body, None, dy=7, blur=9, alpha=0.22)
    tuft = union(ellipse(78, 30, 8, 16), ellipse(92, 32, 7, 13))
    s.draw(inflate(tuft, 5), solid(hex_colour("#e39b12")))
    s.draw(tuft, solid(hex_colour("#ffd23a")))
    s.draw(inflate(body, 6), solid(hex_colour("#e39b12")))
    s.draw(body, radial(hex_colour("#fff27a"), hex_colour("#ffc21f"), 66, 70, 90))
    wing = ellipse(136, 114, 15, 22)
    s.draw(inflate(wing, 4), solid(hex_colour("#e39b12")))
    s.draw(wing, solid(hex_colour("#ffc933")))
    for ex in (62, 106):
        s.draw(ellipse(ex, 82, 9, 11), solid(hex_colour("#2b2233")))
        s.draw(circle(ex + 3, 78, 3.4), solid(hex_colour("#ffffff")))
    for cx in (46, 122):
        s.draw(ellipse(cx, 104, 12, 7), solid(hex_colour("#ff8a8a", 0.55)), soft=4)
    beak = inflate(polygon([(72, 96), (96, 96), (84, 114)]), 3)
    s.draw(inflate(beak, 3), solid(hex_colour("#d8661a")))
    s.draw(beak, vertical(hex_colour("#ffab3d"), hex_colour("#ff7f1f"), 94, 116))
    return s


def ribbon(s, face_top, face_bottom, end_colour, fold_colour, y0, y1):
    """A banner across the lower part of a result badge, with notched ends tucked behind it."""
    w = s.w
    box = (0, y0 - 40, w, y1 + 60)
    band = rbox(90, y0, w - 90, y1, 18)
    ends = []
    for side in (-1, 1):
        x_in = w / 2 + side * (w / 2 - 150)
        x_out = w / 2 + side * (w / 2 - 14)
        top, bottom = y0 + 30, y1 + 30
        notch = (x_out - side * 34, (top + bottom) / 2)
        ends.append(inflate(polygon([(x_in, top), (x_out, top), notch, (x_out, bottom), (x_in, bottom)][::side]), 6))
    s.shadow(union(band, *ends), box, dy=10, blur=12, alpha=0.18)
    for e in ends:
        s.draw(e, solid(hex_colour(end_colour)), box)
    for side in (-1, 1):
        x = w / 2 + side * (w / 2 - 96)
        fold = polygon([(x, y1), (x + side * 54, y1), (x + side * 54, y1 + 30)][::side])
        s.draw(fold, solid(hex_colour(fold_colour)), box)
    s.draw(band, vertical(hex_colour(face_top), hex_colour(face_bottom), y0, y1), box)
    s.draw(rbox(104, y0 + 8, w - 104, y0 + 34, 12), solid(hex_colour("#ffffff", 0.22)), box)


def star(s, cx, cy, r, rotation, fill_top, fill_bottom, outline, highlight=True):
    shape = inflate(polygon(star_points(cx, cy, r * 0.9, r * 0.42, rotation)), r * 0.1)
    box = (cx - r - 20, cy - r - 20, cx + r + 20, cy + r + 30)
    s.shadow(shape, box, dy=8, blur=10, alpha=0.2)
    s.draw(inflate(shape, 7), solid(hex_colour(outline)), box)
    s.draw(shape, vertical(hex_colour(fill_top), hex_colour(fill_bottom), cy - r, cy + r), box)
    if highlight:
        glint = intersect(inflate(shape, -r * 0.12), ellipse(cx - r * 0.22, cy - r * 0.3, r * 0.34, r * 0.22))
        s.draw(glint, solid(hex_colour("#ffffff", 0.5)), box, soft=3)


def sparkle(s, cx, cy, r, alpha=0.95):
    shape = inflate(polygon(star_points(cx, cy, r, r * 0.22, 0, points=4)), 1.5)
    s.draw(shape, solid(hex_colour("#ffffff", alpha)), (cx - r - 4, cy - r - 4, cx + r + 4, cy + r + 4))


def result_success():
    s = Sprite(760, 460)
    ribbon(s, "#6ad67a", "#3eb25a", "#35994c", "#23703a", 296, 420)
    star(s, 196, 226, 86, -14, "#ffe680", "#ffb22e", "#e08a00")
    star(s, 564, 226, 86, 14, "#ffe680", "#ffb22e", "#e08a00")
    star(s, 380, 170, 122, 0, "#ffec8c", "#ffb22e", "#e08a00")
    for (x, y, r) in ((84, 130, 16), (676, 112, 20), (300, 40, 12), (492, 52, 14), (640, 300, 10)):
        sparkle(s, x, y, r)
    return s


def result_ribbon():
    """The success ribbon without stars: the result panel lays its earned stars over it."""
    s = Sprite(760, 460)
    ribbon(s, "#6ad67a", "#3eb25a", "#35994c", "#23703a", 296, 420)
    for (x, y, r) in ((84, 130, 16), (676, 112, 20), (640, 300, 10)):
        sparkle(s, x, y, r)
    return s


def star_gold():
    s = Sprite(300, 300)
    star(s, 150, 146, 122, 0, "#ffec8c", "#ffb22e", "#e08a00")
    return s


def star_grey():
    s = Sprite(300, 300)
    star(s, 150, 146, 122, 0, "#e6e9f1", "#bcc2d2", "#9299ab", highlight=False)
    return s


def icon_pause():
    s = Sprite(112, 112)
    bars = union(rbox(28, 22, 48, 90, 7), rbox(64, 22, 84, 90, 7))
    s.shadow(bars, None, dy=5, blur=5, alpha=0.28)
    s.draw(bars, solid(hex_colour("#ffffff")))
    return s


def result_failure():
    s = Sprite(760, 460)
    ribbon(s, "#ff7a7a", "#e04a52", "#c43c44", "#8e2430", 296, 420)
    star(s, 196, 226, 86, -14, "#dfe3ec", "#b9bfcf", "#9299ab", highlight=False)
    star(s, 564, 226, 86, 14, "#dfe3ec", "#b9bfcf", "#9299ab", highlight=False)
    star(s, 380, 170, 122, 0, "#e6e9f1", "#bcc2d2", "#9299ab", highlight=False)
    return s


def joystick_ring():
    s = Sprite(288, 288)
    c = 144
    s.shadow(circle(c, c, 130), None, dy=6, blur=12, alpha=0.16)
    s.draw(circle(c, c, 128), radial(hex_colour("#1e2548", 0.18), hex_colour("#1e2548", 0.34), c, c, 128))
    s.draw(ring(circle(c, c, 132), 10), solid(hex_colour("#ffffff", 0.92)))
    s.draw(ring(circle(c, c, 104), 3), solid(hex_colour("#ffffff", 0.28)))
    for k in range(4):
        a = k * math.pi / 2
        ux, uy = math.cos(a), math.sin(a)
        tip = (c + ux * 116, c + uy * 116)
        base = (c + ux * 98, c + uy * 98)
        px, py = -uy * 12, ux * 12
        arrow = inflate(polygon([tip, (base[0] + px, base[1] + py), (base[0] - px, base[1] - py)]), 2)
        s.draw(arrow, solid(hex_colour("#ffffff", 0.75)))
    return s


def joystick_knob():
    s = Sprite(144, 144)
    c = 72
    s.shadow(circle(c, c, 58), None, dy=8, blur=12, alpha=0.3)
    s.draw(circle(c, c, 60), solid(hex_colour("#cfd6e6")))
    s.draw(circle(c, c, 56), radial(hex_colour("#ffffff"), hex_colour("#e3e8f2"), c - 16, c - 18, 80))
    s.draw(ellipse(c - 14, c - 24, 22, 12), solid(hex_colour("#ffffff", 0.9)), soft=8)
    return s


def hand_pointer():
    s = Sprite(184, 232)
    ink = hex_colour("#2d2a3e")
    skin = vertical(hex_colour("#ffffff"), hex_colour("#e9ecf4"), 20, 220)
    line = 7

    def part(sdf):
        s.draw(inflate(sdf, line), solid(ink))
        s.draw(sdf, skin)

    s.shadow(union(rbox(50, 100, 156, 196, 32), capsule(72, 34, 72, 130, 21)), None, dy=8, blur=12, alpha=0.25)
    part(rbox(52, 108, 154, 194, 32))
    # Three folded fingers beside the pointing one, their tips curled under the palm.
    for (x, y0, y1, r) in ((100, 108, 132, 15), (124, 114, 136, 14), (146, 122, 140, 12)):
        part(capsule(x, y0, x, y1, r))
    part(capsule(72, 34, 72, 134, 19))
    part(capsule(62, 164, 30, 132, 15))
    s.draw(rbox(64, 196, 146, 224, 10), solid(ink))
    s.draw(rbox(71, 200, 139, 217, 6), vertical(hex_colour("#8ec5ff"), hex_colour("#5d9cf2"), 200, 217))
    s.draw(ellipse(66, 52, 6, 14), solid(hex_colour("#ffffff", 0.9)), soft=3)
    return s


def panel_soft():
    s = Sprite(240, 240)
    face = rbox(16, 10, 224, 214, 56)
    s.shadow(face, None, dy=14, blur=18, alpha=0.18)
    s.draw(shift(face, 0, 8), solid(hex_colour("#dfe4f0")))
    s.draw(face, vertical(hex_colour("#ffffff"), hex_colour("#f3f5fb"), 10, 214))
    set_border(s, 80, 88, 80, 72)
    return s


def pill():
    s = Sprite(200, 116)
    face = rbox(12, 8, 188, 100, 46)
    s.shadow(face, None, dy=8, blur=10, alpha=0.16)
    s.draw(face, vertical(hex_colour("#ffffff", 0.96), hex_colour("#f1f3fa", 0.96), 8, 100))
    set_border(s, 60, 62, 60, 54)
    return s


def timer_ring():
    s = Sprite(144, 144)
    s.draw(ring(circle(72, 72, 64), 18), solid(hex_colour("#ffffff")))
    return s


def disc():
    s = Sprite(144, 144)
    s.draw(circle(72, 72, 64), solid(hex_colour("#ffffff")))
    return s


SPRITES = {
    "button_green": lambda: button("#9be36a", "#4fbf45", "#35913a"),
    "button_orange": lambda: button("#ffc866", "#ff8f2e", "#d3641c"),
    "icon_next": icon_next,
    "icon_retry": icon_retry,
    "icon_settings": icon_settings,
    "icon_egg": icon_egg,
    "icon_chick": icon_chick,
    "result_success": result_success,
    "result_failure": result_failure,
    "result_ribbon": result_ribbon,
    "star_gold": star_gold,
    "star_grey": star_grey,
    "icon_pause": icon_pause,
    "joystick_ring": joystick_ring,
    "joystick_knob": joystick_knob,
    "hand_pointer": hand_pointer,
    "panel_soft": panel_soft,
    "pill": pill,
    "timer_ring": timer_ring,
    "disc": disc,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "sprites")
    only = sys.argv[2:]
    os.makedirs(out, exist_ok=True)
    for name, make in SPRITES.items():
        if only and name not in only:
            continue
        make().save(os.path.join(out, name + ".png"))
        print("wrote", os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
