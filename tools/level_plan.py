#!/usr/bin/env python3
"""Draws a level's plan from above as a PNG: ground pieces in their colours, obstacles outlined in
red, the bay in yellow, the solution path in blue, stars, coins, save points and plates. A level
with relief is drawn on its ground shaded by the slopes (lit from the north-west), with a contour
line every metre of height and a bolder one every five.

    python3 tools/level_plan.py content/levels/level_06.json /tmp/plan06.png [pixels-per-metre]
"""

import json
import math
import struct
import sys
import zlib

import level_terrain


def colour(text, default=(200, 200, 200)):
    if not isinstance(text, str) or not text.startswith("#") or len(text) < 7:
        return default
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


# The colours of the ground materials (content/ground_material.cpp), for pieces given by one.
MATERIAL_COLOURS = {"dirt": "#9A7550", "gravel": "#9C968C", "grass": "#5E9A3C", "sand": "#D9BE8A",
                    "snow": "#EEF2F6", "mud": "#5B4632", "tarmac": "#4A4D52"}


def look_of(piece):
    return piece.get("color") or MATERIAL_COLOURS.get(piece.get("material"))


class Canvas:
    def __init__(self, bounds, scale):
        self.x0, self.z0, x1, z1 = bounds
        self.scale = scale
        self.w = int((x1 - self.x0) * scale) + 1
        self.h = int((z1 - self.z0) * scale) + 1
        self.px = bytearray(b"\x30\x30\x30" * (self.w * self.h))

    def to_px(self, x, z):
        # North (+z) up, east (+x) right.
        return (x - self.x0) * self.scale, (self.h - 1) - (z - self.z0) * self.scale

    def put(self, i, j, c):
        if 0 <= i < self.w and 0 <= j < self.h:
            k = 3 * (j * self.w + i)
            self.px[k:k + 3] = bytes(c)

    def quad(self, cx, cz, sx, sz, yaw, c, outline=False):
        """A rectangle sx by sz centred at (cx, cz), turned by yaw degrees."""
        ca, sa = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        hx, hz = sx / 2, sz / 2
        corners = [(cx + ca * dx + sa * dz, cz - sa * dx + ca * dz)
                   for dx, dz in ((-hx, -hz), (hx, -hz), (hx, hz), (-hx, hz))]
        pts = [self.to_px(x, z) for x, z in corners]
        i0 = max(0, int(min(p[0] for p in pts)))
        i1 = min(self.w - 1, int(max(p[0] for p in pts)) + 1)
        j0 = max(0, int(min(p[1] for p in pts)))
        j1 = min(self.h - 1, int(max(p[1] for p in pts)) + 1)
        edge = 1.0 / self.scale
        for j in range(j0, j1 + 1):
            for i in range(i0, i1 + 1):
                x = self.x0 + i / self.scale
                z = self.z0 + (self.h - 1 - j) / self.scale
                dx, dz = x - cx, z - cz
                lx = ca * dx - sa * dz
                lz = sa * dx + ca * dz
                if abs(lx) <= hx + 0.5 * edge and abs(lz) <= hz + 0.5 * edge:
                    if not outline or abs(lx) > hx - edge or abs(lz) > hz - edge:
                        self.put(i, j, c)

    def disc(self, cx, cz, r, c):
        ci, cj = self.to_px(cx, cz)
        rp = max(1.0, r * self.scale)
        for j in range(int(cj - rp), int(cj + rp) + 1):
            for i in range(int(ci - rp), int(ci + rp) + 1):
                if (i - ci) ** 2 + (j - cj) ** 2 <= rp * rp:
                    self.put(i, j, c)

    def line(self, a, b, c, width=1):
        ax, ay = self.to_px(*a)
        bx, by = self.to_px(*b)
        n = int(max(abs(bx - ax), abs(by - ay))) + 1
        for k in range(n + 1):
            t = k / n
            x, y = ax + (bx - ax) * t, ay + (by - ay) * t
            for di in range(-(width // 2), width // 2 + 1):
                for dj in range(-(width // 2), width // 2 + 1):
                    self.put(int(x) + di, int(y) + dj, c)

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[3 * j * self.w:3 * (j + 1) * self.w])
                       for j in range(self.h))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


def yaw_of(piece):
    if "rotation" in piece:
        return piece["rotation"][1]
    return piece.get("yaw", 0)


def footprint(canvas, piece, c, outline=False):
    x, _, z = piece["position"]
    sx, _, sz = piece["size"]
    shape = piece.get("shape", "box")
    if shape in ("cylinder", "cone", "sphere", "capsule") and piece.get("axis", "y") == "y":
        canvas.disc(x, z, max(sx, sz) / 2, c)
    else:
        if piece.get("axis") == "x":
            sx, sz = piece["size"][1], sz
        canvas.quad(x, z, sx, sz, yaw_of(piece), c, outline)


def relief(canvas, level, grid):
    """The terrain's colour on every pixel, shaded by its slope, with contour lines."""
    base = colour(look_of(level["terrain"]), (110, 170, 70))
    light = (-0.5, 0.7, 0.5)  # from the north-west, above
    norm = math.sqrt(sum(v * v for v in light))
    light = tuple(v / norm for v in light)
    step = 1.0 / canvas.scale
    for j in range(canvas.h):
        z = canvas.z0 + (canvas.h - 1 - j) / canvas.scale
        for i in range(canvas.w):
            x = canvas.x0 + i / canvas.scale
            h = grid.height_at(x, z)
            gx = (grid.height_at(x + 1, z) - grid.height_at(x - 1, z)) / 2
            gz = (grid.height_at(x, z + 1) - grid.height_at(x, z - 1)) / 2
            n = (-gx, 1.0, -gz)
            shade = (n[0] * light[0] + n[1] * light[1] + n[2] * light[2]) / math.sqrt(
                gx * gx + 1 + gz * gz)
            f = 0.55 + 0.6 * max(shade, 0.0)
            # A contour where a metre's height is crossed within this pixel.
            reach = math.hypot(gx, gz) * step
            frac = h - math.floor(h)
            if min(frac, 1 - frac) < max(reach, 0.02):
                f *= 0.55 if round(h) % 5 == 0 else 0.8
            canvas.put(i, j, tuple(min(255, int(c * f)) for c in base))


def draw(level, out, scale=3.0):
    xs, zs = [], []
    for g in level["ground"]:
        xs += [g["position"][0] - g["size"][0] / 2, g["position"][0] + g["size"][0] / 2]
        zs += [g["position"][2] - g["size"][2] / 2, g["position"][2] + g["size"][2] / 2]
    b = level.get("boundary")
    bounds = b["min"] + b["max"] if b else [min(xs), min(zs), max(xs), max(zs)]
    bounds = [bounds[0] - 5, bounds[1] - 5, bounds[2] + 5, bounds[3] + 5]
    cv = Canvas(bounds, scale)
    grid = level_terrain.grid_of(level)
    if grid is not None:
        relief(cv, level, grid)
    # Ground from the lowest piece up, so that tracks lie over the field.
    for g in sorted(level["ground"], key=lambda g: g["position"][1] + g["size"][1] / 2):
        footprint(cv, g, colour(look_of(g)))
    for o in level.get("obstacles", []):
        footprint(cv, o, colour(o.get("color")))
        footprint(cv, o, (230, 20, 20), outline=True)
    p = level["parking"]
    cv.quad(p["position"][0], p["position"][2], p["size"][0], p["size"][1], p.get("yaw", 0),
            (255, 210, 0), outline=True)
    for b in level.get("buttons", []):
        pl = b["plate"]
        cv.quad(pl["position"][0], pl["position"][2], pl["size"][0], pl["size"][2],
                pl.get("yaw", 0), (240, 80, 60), outline=True)
    for s in level.get("savePoints", []):
        cv.quad(s["position"][0], s["position"][2], s["size"][0], s["size"][2], s.get("yaw", 0),
                (40, 220, 110))
    for m in level.get("movers", []):
        footprint(cv, m["body"], (255, 160, 0))
        cv.line((m["body"]["position"][0], m["body"]["position"][2]),
                (m["destination"][0], m["destination"][2]), (255, 160, 0))
    pts = level["solution"]["points"]
    for a, b in zip(pts, pts[1:]):
        reverse = len(b) > 2 and b[2] < 0
        cv.line((a[0], a[1]), (b[0], b[1]), (230, 40, 200) if reverse else (30, 90, 255), 2)
    for s in level.get("stars", []):
        cv.disc(s[0], s[2], 1.2, (255, 240, 60))
    for c in level.get("coins", []):
        cv.disc(c[0], c[2], 0.7, (255, 170, 0))
    st = level["start"]["position"]
    cv.disc(st[0], st[2], 1.5, (255, 255, 255))
    cv.png(out)


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip())
        return 2
    with open(sys.argv[1]) as f:
        level = json.load(f)
    draw(level, sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 3.0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
