"""Building blocks for level files: a level is laid out in Python from a centre line and a few
placed pieces, and written as content/levels/level_NN.json (the file the game reads).

A track is a polyline of (x, z) or (x, z, speed) points: the kit lays one plate per segment, a
disc at every joint so that bends have no gaps, a lighter border under both, and appends the
points to the level's solution path (the path the autopilot drives to prove the level).

A level with relief (`terrain=dict(...)`, the fields of the level file's "terrain") stands every
piece on the ground: the heights the kit writes are heights above it, and the game lays the
tracks on the slopes. Its field is the terrain itself and its boundary fence is laid in short
lengths that each stand on the ground; `check_relief()` measures the slopes with the game's own
heights (tools/level_terrain.py).
"""

import json
import math
import os
import random

import level_terrain

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "content", "levels")

# The widest and longest vehicle of the catalogue (the long truck): every gap and bay is sized
# from these, with 0.4 m to spare on each side and end.
WIDEST = 2.4
LONGEST = 8.5
SPARE = 0.4

# Slopes a level with relief keeps to (degrees): under the bay, so that a vehicle stands still in
# it, and along the solution path, which every vehicle must climb.
BAY_SLOPE = 6
PATH_SLOPE = 14
FENCE_LENGTH = 8  # metres of boundary fence a piece on a level with relief

# Ground themes: field, track and border colours and patterns, the boundary's look and what
# stands around the course.
THEMES = {
    "meadow": dict(field="#6DAA45", fieldPattern="grass", track="#D9B57E", trackPattern="dirt",
                   border="#F4EBD0", fence="#8D6239", fencePattern="wood", deco="trees"),
    "forest": dict(field="#3F7A35", fieldPattern="grass", track="#B08A5B", trackPattern="dirt",
                   border="#E2D3B0", fence="#5D4023", fencePattern="wood", deco="pines"),
    "canyon": dict(field="#C98A55", fieldPattern="dirt", track="#6E4B34", trackPattern="dirt",
                   border="#F1DDC0", fence="#8E4A2C", fencePattern="stripes", deco="mesas"),
    "desert": dict(field="#E6C98A", fieldPattern="dirt", track="#8F6E46", trackPattern="dirt",
                   border="#FFF5DC", fence="#A97F4F", fencePattern="wood", deco="cacti"),
    "harbour": dict(field="#A7ADB2", fieldPattern="tiles", track="#3D4349", trackPattern="asphalt",
                    border="#F2F2F2", fence="#2F6FB5", fencePattern="stripes", deco="cranes",
                    water=True),
    "quarry": dict(field="#B3A999", fieldPattern="dirt", track="#5B5149", trackPattern="dirt",
                   border="#F0E4C8", fence="#7A6E62", fencePattern="stripes", deco="rocks"),
    "snow": dict(field="#EEF3F7", fieldPattern="tiles", track="#6F7F8F", trackPattern="asphalt",
                 border="#2B3A4A", fence="#B8C7D6", fencePattern="stripes", deco="snowpines"),
    "night": dict(field="#22303A", fieldPattern="grass", track="#A3A9B1", trackPattern="asphalt",
                  border="#FFE082", fence="#4E5A63", fencePattern="stripes", deco="lamps",
                  light=dict(preset="night")),
}

# Settings of their own for the redesigned levels: each level has its own place, so most of
# these serve one level.
THEMES.update({
    "village": dict(field="#7DB35A", fieldPattern="grass", track="#B9A58C", trackPattern="tiles",
                    border="#EDE3D0", fence="#9E8C72", fencePattern="stripes", deco="cottages"),
    "lake": dict(field="#5E9E4A", fieldPattern="grass", track="#C2A77C", trackPattern="dirt",
                 border="#F2E8D2", fence="#6B4E2E", fencePattern="wood", deco="birches"),
    "saltflat": dict(field="#F1EEE6", fieldPattern="tiles", track="#B7AFA0", trackPattern="dirt",
                     border="#FFFFFF", fence="#D84315", fencePattern="stripes", deco="flags"),
    "fishdock": dict(field="#9AA3A8", fieldPattern="tiles", track="#4A5258",
                     trackPattern="asphalt", border="#F5D76E", fence="#1F5A8C",
                     fencePattern="stripes", deco="cranes", water=True),
    "vineyard": dict(field="#8FA64B", fieldPattern="grass", track="#C9A66B", trackPattern="dirt",
                     border="#F3E6C8", fence="#7A5230", fencePattern="wood", deco="vines"),
    "town": dict(field="#8A8F93", fieldPattern="tiles", track="#3C4147", trackPattern="asphalt",
                 border="#E8E8E8", fence="#6D4C41", fencePattern="stripes", deco="townhouses"),
    "stadium": dict(field="#5C9E48", fieldPattern="grass", track="#474D55",
                    trackPattern="asphalt", border="#FFFFFF", fence="#C62828",
                    fencePattern="stripes", deco="floodlights",
                    light=dict(preset="dusk")),
    "claypit": dict(field="#B07A4F", fieldPattern="dirt", track="#6B4528", trackPattern="dirt",
                    border="#D9B48A", fence="#7A5A3A", fencePattern="wood", deco="rocks"),
    "airfield": dict(field="#7FA85A", fieldPattern="grass", track="#595F66",
                     trackPattern="asphalt", border="#FFD54F", fence="#37474F",
                     fencePattern="stripes", deco="windsocks"),
    "autumn": dict(field="#9C8B3E", fieldPattern="grass", track="#8B6A45", trackPattern="dirt",
                   border="#E9D8B4", fence="#5D4023", fencePattern="wood", deco="autumn",
                   light=dict(preset="overcast")),
    "savanna": dict(field="#D4B86A", fieldPattern="grass", track="#A0683C", trackPattern="dirt",
                    border="#F6E7C1", fence="#8A5A2B", fencePattern="wood", deco="acacias"),
    "pier": dict(field="#24323D", fieldPattern="tiles", track="#8C939B", trackPattern="wood",
                 border="#FFE082", fence="#3E4A52", fencePattern="stripes", deco="lamps",
                 water=True, light=dict(preset="night")),
    "glacier": dict(field="#E4EEF5", fieldPattern="tiles", track="#7D8C99", trackPattern="asphalt",
                    border="#243443", fence="#A9BDCF", fencePattern="stripes", deco="snowpines",
                    light=dict(preset="snow")),
    "boulevard": dict(field="#1E262D", fieldPattern="tiles", track="#9AA0A8",
                      trackPattern="asphalt", border="#FFD54F", fence="#414B53",
                      fencePattern="stripes", deco="lamps", light=dict(preset="night")),
    "badlands": dict(field="#B86B45", fieldPattern="dirt", track="#5E3F2C", trackPattern="dirt",
                     border="#EBC9A5", fence="#7E3B22", fencePattern="stripes", deco="hoodoos"),
    "marsh": dict(field="#5F7A45", fieldPattern="grass", track="#7A6345", trackPattern="wood",
                  border="#D8CDB0", fence="#4E3B24", fencePattern="wood", deco="reeds"),
})

# The ground materials (content/ground_material.h) a theme's field, tracks and their borders are
# made of (every level unless it is made with `materials=False`); a theme without them keeps its
# colours.
MATERIALS = {
    "meadow": dict(field="grass", track="dirt", border="gravel"),
    "forest": dict(field="grass", track="dirt", border="gravel"),
    "canyon": dict(field="dirt", track="gravel", border="sand"),
    "desert": dict(field="sand", track="dirt", border="gravel"),
    "quarry": dict(field="gravel", track="dirt", border="sand"),
    "snow": dict(field="snow", track="gravel", border="tarmac"),
    "night": dict(field="grass", track="tarmac", border="gravel"),
    "lake": dict(field="grass", track="dirt", border="gravel"),
    "vineyard": dict(field="grass", track="dirt", border="gravel"),
    "stadium": dict(field="grass", track="tarmac", border="gravel"),
    "claypit": dict(field="dirt", track="dirt", border="gravel"),
    "airfield": dict(field="grass", track="tarmac", border="gravel"),
    "autumn": dict(field="grass", track="dirt", border="gravel"),
    "savanna": dict(field="sand", track="dirt", border="gravel"),
    "glacier": dict(field="snow", track="tarmac", border="gravel"),
    "badlands": dict(field="dirt", track="gravel", border="sand"),
    "marsh": dict(field="grass", track="mud", border="dirt"),
}

CONE = dict(shape="cone", size=[0.7, 0.95, 0.7], color="#FF6A13", pattern="stripes",
            second="#FFFFFF", patternScale=0.4)
BARREL = dict(shape="cylinder", size=[0.9, 1.2, 0.9], color="#C62828", pattern="stripes",
              second="#F5F5F5", patternScale=0.5)
HAYBALE = dict(shape="cylinder", axis="x", size=[1.5, 1.6, 1.5], color="#E3C565",
               pattern="stripes", second="#C9A640", patternScale=0.5)
ROCK = dict(shape="sphere", size=[1.8, 1.4, 2.0], color="#8D8A84")
CRATE = dict(shape="box", size=[1.4, 1.4, 1.4], color="#A1887F", pattern="wood", patternScale=1)
SNOWBANK = dict(shape="sphere", size=[2.2, 1.2, 3.0], color="#FFFFFF")
PARKED_COLOURS = ["#1565C0", "#C62828", "#2E7D32", "#EF6C00", "#6A1B9A", "#00838F", "#455A64"]


def r3(v):
    return round(v, 3)


def seg_yaw(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def point_segment_distance(p, a, b):
    ax, az = a
    bx, bz = b
    dx, dz = bx - ax, bz - az
    l2 = dx * dx + dz * dz
    t = 0 if l2 == 0 else max(0, min(1, ((p[0] - ax) * dx + (p[1] - az) * dz) / l2))
    return math.hypot(p[0] - (ax + t * dx), p[1] - (az + t * dz))


class Level:
    def __init__(self, number, title, theme, bounds, start=(0, 0), start_yaw=0, speed=8,
                 seed=None, terrain=None, light=None, materials=True):
        self.number = number
        self.title = title
        self.theme = THEMES[theme]
        self.theme_name = theme
        self.bounds = bounds  # xmin, zmin, xmax, zmax: the fenced course
        self.start = start
        self.start_yaw = start_yaw
        self.speed = speed
        self.ground = []
        self.obstacles = []
        self.stars = []
        self.coins = []
        self.save_points = []
        self.directions = []
        self.movers = []
        self.buttons = []
        self.solution = []
        self.parking = None
        self.props = []
        self.finish = None
        self.centre_lines = []  # (points, width) of every track, to keep decoration off them
        self.layer = 0
        self.rng = random.Random(seed if seed is not None else number)
        self.terrain = dict(terrain) if terrain is not None else None
        # The level's "light" (content/level_light.h): the theme's unless given; the sky itself
        # is the one the level number picks.
        self.light = dict(light) if light is not None else self.theme.get("light")
        # The field, tracks and borders of natural ground (the theme's MATERIALS), and patches of
        # other materials on a terrain (`patch()`).
        self.materials = MATERIALS.get(theme) if materials else None
        self.patches = []
        self._field()

    # --- ground -------------------------------------------------------------------------------

    def _field(self):
        x0, z0, x1, z1 = self.bounds
        t = self.theme
        fence = dict(shape="box", color=t["fence"], pattern=t["fencePattern"], patternScale=2)
        h = 1.4
        if self.terrain is not None:
            self._fence_on_relief(fence, h)
            return
        look = (dict(material=self.materials["field"]) if self.materials else
                dict(color=t["field"], pattern=t["fieldPattern"], patternScale=6))
        self.ground.append(dict(name="Field", shape="box", position=[r3((x0 + x1) / 2), -0.5,
                                                                     r3((z0 + z1) / 2)],
                                size=[r3(x1 - x0 + 20), 1, r3(z1 - z0 + 20)], **look))
        for name, pos, size in [
            ("Boundary W", [x0, h / 2, (z0 + z1) / 2], [0.6, h, z1 - z0 + 0.6]),
            ("Boundary E", [x1, h / 2, (z0 + z1) / 2], [0.6, h, z1 - z0 + 0.6]),
            ("Boundary S", [(x0 + x1) / 2, h / 2, z0], [x1 - x0 + 0.6, h, 0.6]),
            ("Boundary N", [(x0 + x1) / 2, h / 2, z1], [x1 - x0 + 0.6, h, 0.6]),
        ]:
            self.ground.append(dict(fence, name=name, position=[r3(v) for v in pos],
                                    size=[r3(v) for v in size]))
        if t.get("water"):
            # Harbour water beyond the quay on the north side.
            self.ground.append(dict(name="Water", shape="plane", position=[r3((x0 + x1) / 2),
                                                                           0.03, r3(z1 + 6)],
                                    size=[r3(x1 - x0 + 20), 0.02, 11], color="#1E5F8C",
                                    pattern="stripes", second="#2A77A8", patternScale=3,
                                    solid=False))

    def _fence_on_relief(self, fence, h):
        """The boundary in lengths of about FENCE_LENGTH, each standing on the ground."""
        x0, z0, x1, z1 = self.bounds
        for name, a, b, across in [("W", (x0, z0), (x0, z1), "z"), ("E", (x1, z0), (x1, z1), "z"),
                                   ("S", (x0, z0), (x1, z0), "x"), ("N", (x0, z1), (x1, z1), "x")]:
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            n = max(1, int(math.ceil(length / FENCE_LENGTH)))
            step = length / n
            for k in range(n):
                t = (k + 0.5) / n
                x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                size = [step + 0.6, h, 0.6] if across == "x" else [0.6, h, step + 0.6]
                self.ground.append(dict(fence, name=f"Boundary {name} {k + 1}",
                                        position=[r3(x), h / 2, r3(z)],
                                        size=[r3(v) for v in size]))

    def _y(self):
        self.layer += 1
        return r3(0.01 + 0.0015 * self.layer)

    @staticmethod
    def _joint_extensions(pts, width):
        """How far each plate reaches past its two ends so that the outside of a bend is
        covered: half the width times the tangent of half the turn at that joint."""
        turn = [0.0] * len(pts)
        for i in range(1, len(pts) - 1):
            a = math.atan2(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1])
            b = math.atan2(pts[i + 1][0] - pts[i][0], pts[i + 1][1] - pts[i][1])
            d = abs((b - a + math.pi) % (2 * math.pi) - math.pi)
            turn[i] = min(width, width / 2 * math.tan(min(d, math.radians(150)) / 2))
        return [(turn[i] + 0.1, turn[i + 1] + 0.1) for i in range(len(pts) - 1)]

    def _look(self, color, pattern, scale, material):
        """A surface's look: its material when the level has materials, else its colours."""
        if material and self.materials:
            return dict(material=material)
        return dict(color=color, pattern=pattern, patternScale=scale)

    def plate(self, name, a, b, width, color, pattern, scale=3, ends=(0.1, 0.1), material=None):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        ux, uz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
        # The plate runs from `ends[0]` before a to `ends[1]` past b.
        mx = (a[0] + b[0]) / 2 + ux * (ends[1] - ends[0]) / 2
        mz = (a[1] + b[1]) / 2 + uz * (ends[1] - ends[0]) / 2
        length += ends[0] + ends[1]
        self.ground.append(dict(name=name, shape="plane", position=[r3(mx), self._y(), r3(mz)],
                                size=[r3(width), 0.02, r3(length)],
                                **self._look(color, pattern, scale, material), solid=False,
                                yaw=r3(seg_yaw(a, b))))

    def disc(self, name, p, width, color, pattern, material=None):
        self.ground.append(dict(name=name, shape="cylinder", position=[r3(p[0]), self._y(),
                                                                       r3(p[1])],
                                size=[r3(width), 0.02, r3(width)],
                                **self._look(color, pattern, 3, material), solid=False))

    def track(self, points, width, name="Track", solution=True):
        """Lays a track along points (x, z[, speed]) and adds them to the solution path."""
        t = self.theme
        pts = [(p[0], p[1]) for p in points]
        self.centre_lines.append((pts, width))
        border = width + 0.9
        ext = self._joint_extensions(pts, border)
        m = self.materials or {}
        for i in range(len(pts) - 1):
            self.plate(f"{name} Edge {i + 1}", pts[i], pts[i + 1], border, t["border"], "plain",
                       ends=ext[i], material=m.get("border"))
        ext = self._joint_extensions(pts, width)
        for i in range(len(pts) - 1):
            self.plate(f"{name} {i + 1}", pts[i], pts[i + 1], width, t["track"],
                       t["trackPattern"], ends=ext[i], material=m.get("track"))
        if solution:
            for p in points:
                row = [r3(p[0]), r3(p[1])] + ([r3(p[2])] if len(p) > 2 else [])
                if self.solution and self.solution[-1][:2] == row[:2]:
                    self.solution[-1] = row
                else:
                    self.solution.append(row)

    def pad(self, name, centre, size, yaw=0, color=None, pattern=None):
        """A paved area (a yard or a parking lot) flush with the track."""
        t = self.theme
        m = self.materials or {}
        edge = (dict(material=m["border"]) if m else dict(color=t["border"]))
        self.ground.append(dict(name=name + " Edge", shape="plane",
                                position=[r3(centre[0]), self._y(), r3(centre[1])],
                                size=[r3(size[0] + 0.9), 0.02, r3(size[1] + 0.9)],
                                **edge, solid=False, yaw=yaw))
        # A pad given its own colour keeps it.
        look = (dict(material=m["track"]) if m and color is None and pattern is None else
                dict(color=color or t["track"], pattern=pattern or t["trackPattern"],
                     patternScale=3))
        self.ground.append(dict(name=name, shape="plane",
                                position=[r3(centre[0]), self._y(), r3(centre[1])],
                                size=[r3(size[0]), 0.02, r3(size[1])], **look, solid=False,
                                yaw=yaw))

    def piece(self, shape, name, pos, **kw):
        d = dict(shape)
        d.update(kw)
        d["name"] = name
        d["position"] = [r3(v) for v in pos]
        self.ground.append(d)
        return d

    def ramp_on_path(self, name, near, width, height, run, top=0):
        """A ramp across the solution path at the point nearest to `near`, along the path."""
        centre, yaw = self.nearest_on_path(near)
        self.ramp(name, centre, yaw, width, height, run, top)

    def ramp(self, name, centre, yaw, width, height, run, top=0):
        """A ramp up, an optional flat top of length `top`, and a ramp down, along yaw."""
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

        def at(d):
            return [r3(centre[0] + s * d), r3(height / 2), r3(centre[1] + c * d)]

        look = dict(color="#A1887F", pattern="wood", patternScale=1.5)
        half = top / 2 + run / 2
        self.ground.append(dict(look, name=name + " Up", shape="wedge", position=at(-half),
                                size=[width, height, run], yaw=r3(yaw + 180)))
        if top > 0:
            self.ground.append(dict(look, name=name + " Top", shape="box", position=at(0),
                                    size=[width, height, top], yaw=r3(yaw)))
        self.ground.append(dict(look, name=name + " Down", shape="wedge", position=at(half),
                                size=[width, height, run], yaw=r3(yaw)))

    def start_line(self, width):
        yaw = self.start_yaw
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        self.ground.append(dict(name="Start Line", shape="plane",
                                position=[r3(self.start[0] + s * 2.5), self._y(),
                                          r3(self.start[1] + c * 2.5)],
                                size=[width, 0.02, 1], color="#FFFFFF", pattern="checker",
                                second="#222222", patternScale=0.5, solid=False, yaw=yaw))

    # --- obstacles ----------------------------------------------------------------------------

    def obstacle(self, shape, name, pos, **kw):
        d = dict(shape)
        d.update(kw)
        d["name"] = name
        d["position"] = [r3(v) for v in pos]
        self.obstacles.append(d)
        return d

    def _lift(self, shape):
        # A round shape lying down rests on its diameter.
        if shape.get("axis", "y") != "y":
            return shape["size"][0] / 2
        return shape["size"][1] / 2

    def edge_markers(self, points, offset, spacing, shape=CONE, name="Marker", sides=(-1, 1),
                     skip_ends=4):
        """Obstacles along both sides of a centre line, `offset` metres from it."""
        pts = [(p[0], p[1]) for p in points]
        n = 0
        for i in range(len(pts) - 1):
            a, b = pts[i], pts[i + 1]
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            if length < 2 * skip_ends:
                continue
            ux, uz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
            count = max(1, int((length - 2 * skip_ends) // spacing) + 1)
            step = (length - 2 * skip_ends) / max(1, count - 1) if count > 1 else 0
            for k in range(count):
                d = skip_ends + k * step
                for side in sides:
                    x = a[0] + ux * d + side * uz * offset
                    z = a[1] + uz * d - side * ux * offset
                    # In a bend the chord runs inside the track: keep markers off it.
                    if self.solution and self.path_distance((x, z)) < offset - 0.3:
                        continue
                    n += 1
                    self.obstacle(shape, f"{name} {n}", (x, self._lift(shape), z))

    def nearest_on_path(self, near):
        """The point of the solution path nearest to `near`, and the path's heading there."""
        best = None
        for a, b in zip(self.solution, self.solution[1:]):
            d = point_segment_distance(near, a[:2], b[:2])
            if best is None or d < best[0]:
                best = (d, a, b)
        _, a, b = best
        dx, dz = b[0] - a[0], b[1] - a[1]
        l2 = dx * dx + dz * dz
        t = max(0, min(1, ((near[0] - a[0]) * dx + (near[1] - a[1]) * dz) / l2))
        return (a[0] + t * dx, a[1] + t * dz), seg_yaw(a, b)

    def slow_near(self, near, radius, speed):
        """Solution points within `radius` of `near` are driven at no more than `speed`."""
        for row in self.solution[1:]:
            if math.hypot(row[0] - near[0], row[1] - near[1]) <= radius:
                current = row[2] if len(row) > 2 else self.speed
                row[2:] = [min(current, speed)]

    def path_distance(self, p):
        return min(point_segment_distance(p, a[:2], b[:2])
                   for a, b in zip(self.solution, self.solution[1:]))

    def gap_on_path(self, name, near, clear, shape=BARREL, depth=1):
        """A gap across the solution path at the point nearest to `near`."""
        centre, yaw = self.nearest_on_path(near)
        self.gap(name, centre, yaw, clear, shape, depth)

    def gap(self, name, centre, yaw, clear, shape=BARREL, depth=1):
        """Two rows of obstacles that leave a gap `clear` metres wide across yaw's direction."""
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        w = shape["size"][0]
        for side in (-1, 1):
            for k in range(depth):
                off = clear / 2 + w / 2 + k * (w + 0.1)
                self.obstacle(shape, f"{name} {'L' if side < 0 else 'R'}{k + 1}",
                              (centre[0] + side * c * off, self._lift(shape),
                               centre[1] - side * s * off))

    def parked(self, name, pos, yaw, size=(2.0, 1.6, 4.6), color=None, base=0):
        """A parked vehicle (an obstacle): a body box and a cabin, on ground `base` high."""
        col = color or self.rng.choice(PARKED_COLOURS)
        self.obstacle(dict(shape="box", size=list(size), color=col), name,
                      (pos[0], base + size[1] / 2 + 0.25, pos[1]), yaw=yaw)
        self.piece(dict(shape="box", size=[size[0] * 0.9, 0.7, size[2] * 0.5], color="#263238",
                        solid=False), name + " Cabin", (pos[0], base + size[1] + 0.6, pos[1]),
                   yaw=yaw)

    # --- parking ------------------------------------------------------------------------------

    def bay(self, centre, yaw, width=WIDEST + 2 * SPARE + 0.4, length=10,
            walls="sides+back", wall_color="#E8E8E8", reversed_in=False, base=0):
        """The parking spot, facing yaw, with walls (obstacles) on its sides and back: the
        end ahead of a parked vehicle's nose, or behind its tail when it is reversed in. `base`
        is the height of the ground it lies on (a deck's)."""
        self.parking = dict(position=[r3(centre[0]), r3(base), r3(centre[1])], yaw=r3(yaw),
                            size=[r3(width), r3(length)])
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

        def at(dx, dz):  # bay axes: x across, z along (front)
            return (centre[0] + c * dx + s * dz, centre[1] - s * dx + c * dz)

        look = dict(shape="box", color=wall_color, pattern="stripes", second="#E53935",
                    patternScale=1.0)
        if "sides" in walls:
            for side in (-1, 1):
                x, z = at(side * (width / 2 + 0.3), 0)
                self.obstacle(dict(look, size=[0.5, 1, length + 0.6]),
                              f"Bay Wall {'L' if side < 0 else 'R'}", (x, base + 0.5, z),
                              yaw=r3(yaw))
        if "back" in walls:
            x, z = at(0, (-1 if reversed_in else 1) * (length / 2 + 0.7))
            self.obstacle(dict(look, size=[width + 1.1, 1, 0.5]), "Bay Wall Back",
                          (x, base + 0.5, z), yaw=r3(yaw))

    # --- pickups and helpers ------------------------------------------------------------------

    def star(self, x, z, base=0):
        self.stars.append([r3(x), r3(base + 1.2), r3(z)])

    def coin(self, x, z, base=0):
        self.coins.append([r3(x), r3(base + 1.0), r3(z)])

    def coins_along(self, a, b, count):
        for k in range(count):
            t = (k + 1) / (count + 1)
            self.coin(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)

    def save_point(self, x, z, yaw=0, width=10):
        self.save_points.append(dict(position=[r3(x), 1.5, r3(z)], size=[width, 3, 2], yaw=yaw))

    def direction(self, x, z, index, yaw=0, width=10):
        """Index: 0 ahead, 1 left, 2 right, 3 back, 4 park (the pictures of the level HUD)."""
        self.directions.append(dict(position=[r3(x), 1.5, r3(z)], size=[width, 3, 2], yaw=yaw,
                                    index=index))

    def mover(self, name, body, start, destination, speed, trigger, trigger_size=(12, 3, 3),
              trigger_yaw=0, yaw=0):
        d = dict(body)
        d.update(name=name, position=[r3(start[0]), r3(body["size"][1] / 2), r3(start[1])],
                 yaw=yaw)
        self.movers.append(dict(body=d, destination=[r3(destination[0]), r3(d["position"][1]),
                                                     r3(destination[1])], speed=speed,
                                trigger=dict(position=[r3(trigger[0]), 1.5, r3(trigger[1])],
                                             size=list(trigger_size), yaw=trigger_yaw)))

    def barrier_gate(self, name, centre, yaw, clear, plate_size, plate_centre=None):
        """A boom across a gap `clear` wide, lifted while something stands on the plate."""
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        pc = plate_centre or centre
        post = (centre[0] - c * (clear / 2 + 0.5), centre[1] + s * (clear / 2 + 0.5))
        rest = (centre[0] + c * (clear / 2 + 0.4), centre[1] - s * (clear / 2 + 0.4))
        self.piece(dict(shape="box", size=[0.7, 1.8, 0.7], color="#37474F"), name + " Post",
                   (post[0], 0.9, post[1]), yaw=yaw)
        self.piece(dict(shape="box", size=[0.5, 1.2, 0.5], color="#37474F"), name + " Rest",
                   (rest[0], 0.6, rest[1]), yaw=yaw)
        arm = clear + 0.6
        self.buttons.append(dict(
            plate=dict(position=[r3(pc[0]), 1.5, r3(pc[1])], size=list(plate_size), yaw=yaw),
            gate=dict(name=name, hinge=[r3(post[0]), 1.2, r3(post[1])], yaw=r3(yaw),
                      parts=[dict(name=name + " Arm", shape="box", position=[r3(arm / 2), 0, 0],
                                  size=[r3(arm), 0.35, 0.35], color="#FFEB3B",
                                  pattern="stripes", second="#212121", patternScale=0.8)],
                      closed=[0, 0, 0], open=[0, 0, 85], blend=0.6)))

    # --- props, finish and buildings ----------------------------------------------------------

    def prop(self, kind, pos, yaw=0, rows=None, length=None):
        """A destructible prop ("crates", "barrels", "hay", "fence"): no obstacle, it bursts."""
        d = dict(kind=kind, position=[r3(pos[0]), 0, r3(pos[1])])
        if yaw:
            d["yaw"] = r3(yaw)
        if rows is not None:
            d["rows"] = rows
        if length is not None:
            d["length"] = r3(length)
        self.props.append(d)

    def finish_line(self, pos, size, yaw=0):
        """A finish trigger: driving into it completes the level."""
        self.finish = dict(position=[r3(pos[0]), r3(size[1] / 2), r3(pos[1])],
                           size=[r3(v) for v in size], **({"yaw": r3(yaw)} if yaw else {}))

    def house(self, name, centre, size, yaw=0, wall="#E8DCC8", roof="#9C3D2E", obstacle=True):
        """A building: walls (an obstacle) and a pitched roof over them (drawn only)."""
        w, h, d = size
        look = dict(shape="box", size=[r3(w), r3(h), r3(d)], color=wall, pattern="tiles",
                    patternScale=2)
        (self.obstacle if obstacle else self.piece)(look, name, (centre[0], h / 2, centre[1]),
                                                     yaw=r3(yaw))
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        for side in (-1, 1):  # two wedges, their high edges meeting over the middle
            off = side * w / 4
            self.piece(dict(shape="wedge", size=[r3(d + 0.6), r3(h * 0.45), r3(w / 2 + 0.3)],
                            color=roof, solid=False),
                       f"{name} Roof {'L' if side < 0 else 'R'}",
                       (centre[0] + c * off, h + h * 0.225, centre[1] - s * off),
                       yaw=r3(yaw + (90 if side > 0 else -90)))

    def wall(self, name, a, b, height=1.2, thick=0.5, color="#BDB5A6", pattern="tiles",
             obstacle=True):
        """A straight wall from a to b (an obstacle unless told otherwise)."""
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        look = dict(shape="box", size=[r3(thick), r3(height), r3(length)], color=color,
                    pattern=pattern, patternScale=1.5)
        (self.obstacle if obstacle else self.piece)(
            look, name, ((a[0] + b[0]) / 2, height / 2, (a[1] + b[1]) / 2), yaw=r3(seg_yaw(a, b)))

    def at_local(self, centre, yaw, dx, dz):
        """The point dx across and dz along a frame at centre facing yaw."""
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        return (centre[0] + c * dx + s * dz, centre[1] - s * dx + c * dz)

    def garage(self, name, centre, yaw, inner=(5.2, 11.5), door=3.4, height=4.2,
               color="#C7B299", reversed_in=False):
        """A shed around the bay: side and back walls, a front wall with a door `door` wide and
        a lintel over it (walls are obstacles; the shed has no roof, so the view follows the
        vehicle in). The door is at the end the vehicle comes in by: behind a parked vehicle's
        tail when it drives in forwards, ahead of its nose when it reverses in."""
        w, l = inner
        front = -1 if not reversed_in else 1  # the door's end, in the bay's z
        look = dict(color=color, pattern="wood", height=height)
        for side in (-1, 1):
            a = self.at_local(centre, yaw, side * (w / 2 + 0.25), -l / 2)
            b = self.at_local(centre, yaw, side * (w / 2 + 0.25), l / 2)
            self.wall(f"{name} Side {'L' if side < 0 else 'R'}", a, b, **look)
        a = self.at_local(centre, yaw, -w / 2 - 0.5, -front * (l / 2 + 0.25))
        b = self.at_local(centre, yaw, w / 2 + 0.5, -front * (l / 2 + 0.25))
        self.wall(f"{name} Back", a, b, **look)
        jamb = (w - door) / 2
        for side in (-1, 1):
            x0, x1 = side * (door / 2), side * (w / 2 + 0.5)
            a = self.at_local(centre, yaw, x0, front * (l / 2 + 0.25))
            b = self.at_local(centre, yaw, x1, front * (l / 2 + 0.25))
            if jamb > 0.05:
                self.wall(f"{name} Front {'L' if side < 0 else 'R'}", a, b, **look)
        lx, lz = self.at_local(centre, yaw, 0, front * (l / 2 + 0.25))
        self.piece(dict(shape="box", size=[r3(door + 1), 0.8, 0.5], color="#6D4C41",
                        solid=False), f"{name} Lintel", (lx, height + 0.4, lz), yaw=r3(yaw))
        for k in range(3):  # roof beams, high and drawn only
            bx, bz = self.at_local(centre, yaw, 0, (k - 1) * l / 3)
            self.piece(dict(shape="box", size=[r3(w + 1), 0.3, 0.3], color="#5D4037",
                            solid=False), f"{name} Beam {k + 1}", (bx, height + 0.15, bz),
                       yaw=r3(yaw))

    def dock(self, name, centre, yaw, width=8, depth=6, height=1.3):
        """A loading dock behind the bay's back end (the end a reversed-in vehicle's tail
        meets): a raised platform (an obstacle) with black bumpers and a shed wall behind."""
        px, pz = self.at_local(centre, yaw, 0, -(5 + 0.9 + depth / 2))
        self.obstacle(dict(shape="box", size=[r3(width), height, r3(depth)], color="#9E9E9E",
                           pattern="tiles", patternScale=1.5), f"{name} Platform",
                      (px, height / 2, pz), yaw=r3(yaw))
        for side in (-1, 1):
            bx, bz = self.at_local(centre, yaw, side * 1.6, -(5 + 0.75))
            self.obstacle(dict(shape="box", size=[0.6, 0.6, 0.3], color="#212121"),
                          f"{name} Bumper {'L' if side < 0 else 'R'}", (bx, 0.7, bz),
                          yaw=r3(yaw))
        wx, wz = self.at_local(centre, yaw, 0, -(5 + 0.9 + depth + 0.4))
        self.obstacle(dict(shape="box", size=[r3(width + 10), 6, 0.8], color="#B0BEC5",
                           pattern="stripes", second="#90A4AE", patternScale=2),
                      f"{name} Shed", (wx, 3, wz), yaw=r3(yaw))

    def deck(self, name, centre, size, height, color="#8D949B"):
        """A raised deck (solid ground a vehicle drives on): size (x, z) at `height`."""
        self.piece(dict(shape="box", size=[r3(size[0]), r3(height), r3(size[1])], color=color,
                        pattern="parking", patternScale=3), name,
                   (centre[0], height / 2, centre[1]))

    def kerb(self, name, a, b, width=2.5, height=0.16, color="#CFCFCF"):
        """A pavement along a to b (solid ground a wheel may climb, no obstacle)."""
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        self.piece(dict(shape="box", size=[r3(width), height, r3(length)], color=color,
                        pattern="tiles", patternScale=1), name,
                   ((a[0] + b[0]) / 2, height / 2, (a[1] + b[1]) / 2), yaw=r3(seg_yaw(a, b)))

    def water(self, name, centre, size, yaw=0, color="#2A6F97"):
        """Water drawn on the ground (no collider: rails or walls keep vehicles out of it)."""
        self.ground.append(dict(name=name, shape="plane", position=[r3(centre[0]), self._y(),
                                                                   r3(centre[1])],
                                size=[r3(size[0]), 0.02, r3(size[1])], color=color,
                                pattern="stripes", second="#3C86B0", patternScale=3,
                                solid=False, yaw=r3(yaw)))
        # Nothing is scattered over the water.
        long_x = size[0] >= size[1]
        half = (size[0] if long_x else size[1]) / 2
        a = self.at_local(centre, yaw, -half if long_x else 0, 0 if long_x else -half)
        b = self.at_local(centre, yaw, half if long_x else 0, 0 if long_x else half)
        self.centre_lines.append(([a, b], min(size) + 4))

    # --- decoration ---------------------------------------------------------------------------

    def _clear_of_tracks(self, x, z, margin):
        for pts, width in self.centre_lines:
            for i in range(len(pts) - 1):
                if point_segment_distance((x, z), pts[i], pts[i + 1]) < width / 2 + margin:
                    return False
        if self.parking:
            px, _, pz = self.parking["position"]
            if math.hypot(x - px, z - pz) < 14:
                return False
        return True

    def decorate(self, count, margin=7):
        """Scatters the theme's decoration over the field, clear of every track."""
        x0, z0, x1, z1 = self.bounds
        placed = 0
        tries = 0
        kind = self.theme["deco"]
        while placed < count and tries < count * 60:
            tries += 1
            x = self.rng.uniform(x0 + 4, x1 - 4)
            z = self.rng.uniform(z0 + 4, z1 - 4)
            if not self._clear_of_tracks(x, z, margin):
                continue
            placed += 1
            self._deco(kind, f"{kind.capitalize()} {placed}", x, z)

    def _deco(self, kind, name, x, z):
        h = self.rng.uniform(0.85, 1.25)
        if kind in ("trees", "pines", "snowpines"):
            crown = {"trees": "#2E8B3A", "pines": "#1F5E2A", "snowpines": "#2F5D46"}[kind]
            self.piece(dict(shape="cylinder", size=[0.6, 3 * h, 0.6], color="#7B5230"),
                       name + " Trunk", (x, 1.5 * h, z))
            self.piece(dict(shape="cone", size=[3.4 * h, 4.4 * h, 3.4 * h], color=crown,
                            solid=False), name + " Crown", (x, 3 * h + 2.2 * h, z))
            if kind == "snowpines":
                self.piece(dict(shape="cone", size=[1.6 * h, 1.8 * h, 1.6 * h], color="#FFFFFF",
                                solid=False), name + " Snow", (x, 3 * h + 3.9 * h, z))
        elif kind == "mesas":
            w = self.rng.uniform(8, 16)
            self.piece(dict(shape="box", size=[r3(w), r3(10 * h), r3(w * 1.3)], color="#B5623F",
                            pattern="stripes", second="#9A4E31", patternScale=3),
                       name, (x, 5 * h, z), yaw=r3(self.rng.uniform(0, 90)))
        elif kind == "cacti":
            self.piece(dict(shape="capsule", size=[0.7, 3.2 * h, 0.7], color="#3E8E41"),
                       name, (x, 1.6 * h, z))
            self.piece(dict(shape="capsule", size=[0.45, 1.4 * h, 0.45], color="#3E8E41",
                            solid=False), name + " Arm", (x + 0.55, 2.0 * h, z))
        elif kind == "cranes":
            self.piece(dict(shape="box", size=[2.6, 2.6, 6],
                            color=self.rng.choice(PARKED_COLOURS), pattern="stripes",
                            second="#263238", patternScale=0.4),
                       name, (x, 1.3, z), yaw=r3(self.rng.choice([0, 90])))
        elif kind == "rocks":
            s = self.rng.uniform(2, 5)
            self.piece(dict(shape="sphere", size=[r3(s), r3(s * 0.7), r3(s * 1.2)],
                            color=self.rng.choice(["#8D8A84", "#9E9488", "#7B746C"])),
                       name, (x, s * 0.3, z))
        elif kind == "lamps":
            self.lamp(name, x, z)
        elif kind in ("birches", "autumn", "acacias"):
            self._round_tree(kind, name, x, z, h)
        elif kind in ("cottages", "townhouses"):
            town = kind == "townhouses"
            w, d = self.rng.uniform(6, 10), self.rng.uniform(6, 9)
            wall = self.rng.choice(["#E8DCC8", "#F3E5AB", "#D7CCC8", "#FFE0B2", "#CFD8DC"])
            roof = self.rng.choice(["#9C3D2E", "#6D4C41", "#455A64", "#8D6E63"])
            self.house(name, (x, z), (w, (9 if town else 4.5) * h, d),
                       yaw=self.rng.choice([0, 90]) + self.rng.uniform(-4, 4), wall=wall,
                       roof=roof, obstacle=False)
        elif kind == "flags":
            self.piece(dict(shape="cylinder", size=[0.15, 6, 0.15], color="#ECEFF1"),
                       name + " Pole", (x, 3, z))
            self.piece(dict(shape="box", size=[0.05, 1.0, 1.6], solid=False,
                            color=self.rng.choice(["#D84315", "#1565C0", "#FBC02D"])),
                       name + " Flag", (x, 5.4, z + 0.8))
        elif kind == "vines":
            for k in range(3):  # a short row of vines on a wire
                self.piece(dict(shape="box", size=[0.8, 1.4, 7], color="#4E7A2C",
                                pattern="grass", patternScale=0.5, solid=k == 1),
                           f"{name} Row {k + 1}", (x + (k - 1) * 2.6, 0.7, z))
        elif kind == "floodlights":
            self.piece(dict(shape="cylinder", size=[0.5, 14, 0.5], color="#90A4AE"),
                       name + " Mast", (x, 7, z))
            self.piece(dict(shape="box", size=[3, 1.6, 0.6], color="#FFF8E1",
                            emissive="#FFF3C4C0", solid=False,
                            lamp=dict(reach=34, strength=1.6)), name + " Lamps", (x, 14.5, z))
        elif kind == "windsocks":
            self.piece(dict(shape="cylinder", size=[0.2, 5, 0.2], color="#ECEFF1"),
                       name + " Pole", (x, 2.5, z))
            self.piece(dict(shape="cone", axis="x", size=[0.9, 2.4, 0.9], color="#FF6D00",
                            pattern="stripes", second="#FFFFFF", patternScale=0.6,
                            solid=False), name + " Sock", (x + 1.2, 4.7, z))
        elif kind == "hoodoos":
            w = self.rng.uniform(2, 4)
            self.piece(dict(shape="cylinder", size=[r3(w), r3(7 * h), r3(w)], color="#C0683F",
                            pattern="stripes", second="#A0522D", patternScale=1.5),
                       name, (x, 3.5 * h, z))
            self.piece(dict(shape="sphere", size=[r3(w * 1.5), r3(w * 0.7), r3(w * 1.5)],
                            color="#8D4A2B", solid=False), name + " Cap", (x, 7 * h, z))
        elif kind == "reeds":
            for k in range(4):
                self.piece(dict(shape="cylinder", size=[0.12, 2.2 * h, 0.12], color="#8D8A3C",
                                solid=False), f"{name} Reed {k + 1}",
                           (x + self.rng.uniform(-1, 1), 1.1 * h, z + self.rng.uniform(-1, 1)))

    def _round_tree(self, kind, name, x, z, h):
        trunk = "#ECEFF1" if kind == "birches" else "#6D4C2F"
        crowns = {"birches": ["#7CB342", "#9CCC65"], "autumn": ["#E65100", "#F9A825", "#BF360C"],
                  "acacias": ["#6B8E23", "#7C9A2E"]}[kind]
        tall = 2.2 if kind == "acacias" else 3.0
        self.piece(dict(shape="cylinder", size=[0.5, r3(tall * h), 0.5], color=trunk),
                   name + " Trunk", (x, tall * h / 2, z))
        flat = kind == "acacias"
        size = [r3(5 * h), r3(1.3 * h), r3(5 * h)] if flat else [r3(3.4 * h), r3(3.6 * h),
                                                                  r3(3.4 * h)]
        self.piece(dict(shape="sphere", size=size, color=self.rng.choice(crowns), solid=False),
                   name + " Crown", (x, tall * h + size[1] / 2 - 0.3, z))

    def lamp(self, name, x, z):
        self.piece(dict(shape="cylinder", size=[0.25, 5, 0.25], color="#3A3F44"), name + " Post",
                   (x, 2.5, z))
        self.piece(dict(shape="sphere", size=[0.8, 0.8, 0.8], color="#FFF3C4",
                        emissive="#FFE08AE0", solid=False, lamp=dict(reach=15, strength=1.8)),
                   name + " Light", (x, 5.2, z))
        self.piece(dict(shape="cylinder", size=[6, 0.02, 6], color="#6B6A48",
                        emissive="#FFE08A30", solid=False), name + " Glow", (x, self._y(), z))

    def lamps_along(self, points, offset, spacing):
        pts = [(p[0], p[1]) for p in points]
        n = 0
        for i in range(len(pts) - 1):
            a, b = pts[i], pts[i + 1]
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            ux, uz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
            d = spacing / 2
            while d < length:
                side = 1 if n % 2 else -1
                x, z = a[0] + ux * d + side * uz * offset, a[1] + uz * d - side * ux * offset
                d += spacing
                # Inside a bend the chord's side lies on the road: no post there.
                if self.solution and self.path_distance((x, z)) < offset - 0.3:
                    continue
                n += 1
                self.lamp(f"Lamp {n}", x, z)

    # --- output -------------------------------------------------------------------------------

    def path_length(self):
        return sum(math.hypot(self.solution[i + 1][0] - self.solution[i][0],
                              self.solution[i + 1][1] - self.solution[i][1])
                   for i in range(len(self.solution) - 1))

    def estimate_seconds(self):
        """A rough drive time: each segment at its speed (the autopilot also slows in bends)."""
        total = 0
        for i in range(len(self.solution) - 1):
            a, b = self.solution[i], self.solution[i + 1]
            v = b[2] if len(b) > 2 else self.speed
            total += math.hypot(b[0] - a[0], b[1] - a[1]) / v
        return total * 1.12 + 4

    def patch(self, material, **where):
        """A patch of another material on the terrain: `at` and `radius`, or `cover` and `size`
        (scattered by a noise, with `seed`), or `steeper` (degrees); `blend` metres."""
        self.patches.append(dict(material=material, **where))

    def _terrain_data(self):
        t = self.theme
        if self.materials:
            look = dict(material=self.materials["field"])
            if self.patches:
                look["materials"] = self.patches
        else:
            look = dict(color=t["field"], pattern=t["fieldPattern"], patternScale=6)
        return {**look, **self.terrain}

    def check_relief(self):
        """The slopes under the bay and along the path, with the game's heights: raises when the
        bay tilts more than BAY_SLOPE or the path climbs more than PATH_SLOPE degrees."""
        if self.terrain is None:
            return
        g = level_terrain.grid_of(self.data())
        px, _, pz = self.parking["position"]
        bay = g.slope_at(px, pz, reach=min(self.parking["size"]) / 2)
        if bay > BAY_SLOPE:
            raise ValueError(f"level {self.number}: the bay tilts {bay:.1f} degrees")
        for a, b in zip(self.solution, self.solution[1:]):
            n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1])))
            for k in range(n + 1):
                x = a[0] + (b[0] - a[0]) * k / n
                z = a[1] + (b[1] - a[1]) * k / n
                if g.slope_at(x, z, reach=2) > PATH_SLOPE:
                    raise ValueError(f"level {self.number}: the path climbs "
                                     f"{g.slope_at(x, z, reach=2):.1f} degrees at ({x:.0f}, "
                                     f"{z:.0f})")

    def data(self):
        d = {"title": self.title,
             "start": {"position": [self.start[0], 0, self.start[1]], "yaw": self.start_yaw},
             "boundary": {"min": list(self.bounds[:2]), "max": list(self.bounds[2:])},
             **({"light": self.light} if self.light else {}),
             **({"terrain": self._terrain_data()} if self.terrain is not None else {}),
             "ground": self.ground,
             "obstacles": self.obstacles,
             "parking": self.parking}
        if self.stars:
            d["stars"] = self.stars
        if self.coins:
            d["coins"] = self.coins
        if self.save_points:
            d["savePoints"] = self.save_points
        if self.directions:
            d["directions"] = self.directions
        if self.movers:
            d["movers"] = self.movers
        if self.buttons:
            d["buttons"] = self.buttons
        if self.finish:
            d["finish"] = self.finish
        if self.props:
            d["props"] = self.props
        d["solution"] = {"speed": self.speed, "points": self.solution}
        return d

    def write(self, folder=LEVELS):
        self.check_relief()
        path = os.path.join(folder, f"level_{self.number:02d}.json")
        with open(path, "w") as f:
            f.write(dumps(self.data()))
        return path


def dumps(d):
    """The level layout of the shipped files: one line per piece, lists of pieces indented."""
    lines = ["{"]
    keys = list(d.keys())
    for i, k in enumerate(keys):
        v = d[k]
        comma = "," if i + 1 < len(keys) else ""
        if isinstance(v, list) and v and isinstance(v[0], dict):
            lines.append(f"  {json.dumps(k)}: [")
            for j, item in enumerate(v):
                c = "," if j + 1 < len(v) else ""
                lines.append("    " + json.dumps(item, separators=(", ", ": ")) + c)
            lines.append("  ]" + comma)
        else:
            lines.append(f"  {json.dumps(k)}: " + json.dumps(v, separators=(", ", ": ")) + comma)
    lines.append("}")
    return "\n".join(lines) + "\n"


def rounded(points, radius, step=6.0):
    """The polyline with each inner corner replaced by an arc of the given radius (points keep
    their speed; arc points take the speed of the corner)."""
    out = [points[0]]
    for i in range(1, len(points) - 1):
        p0, p1, p2 = points[i - 1], points[i], points[i + 1]
        ax, az = p0[0] - p1[0], p0[1] - p1[1]
        bx, bz = p2[0] - p1[0], p2[1] - p1[1]
        la, lb = math.hypot(ax, az), math.hypot(bx, bz)
        ax, az, bx, bz = ax / la, az / la, bx / lb, bz / lb
        cos_t = max(-1.0, min(1.0, ax * bx + az * bz))
        theta = math.acos(cos_t)  # angle between the two legs
        if theta > math.radians(175):
            out.append(p1)
            continue
        cut = min(radius / math.tan(theta / 2), la * 0.48, lb * 0.48)
        r = cut * math.tan(theta / 2)
        s1 = (p1[0] + ax * cut, p1[1] + az * cut)
        s2 = (p1[0] + bx * cut, p1[1] + bz * cut)
        bis = (ax + bx, az + bz)
        bl = math.hypot(*bis)
        centre_d = r / math.sin(theta / 2)
        cx, cz = p1[0] + bis[0] / bl * centre_d, p1[1] + bis[1] / bl * centre_d
        a1 = math.atan2(s1[1] - cz, s1[0] - cx)
        a2 = math.atan2(s2[1] - cz, s2[0] - cx)
        da = a2 - a1
        while da > math.pi:
            da -= 2 * math.pi
        while da < -math.pi:
            da += 2 * math.pi
        n = max(2, int(abs(da) * r / step) + 1)
        extra = list(p1[2:])
        for k in range(n + 1):
            a = a1 + da * k / n
            out.append(tuple([cx + r * math.cos(a), cz + r * math.sin(a)] + extra))
    out.append(points[-1])
    return out
