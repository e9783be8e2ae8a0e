"""The heights of a level's terrain, made as the game makes them (content/terrain.cpp): rolling
ground from a seed, hand-given rows, hills and banks, the ground levelled along the solution path
and round the start, the bay and other flat areas, and the rim brought down to 0.

    python3 tools/level_terrain.py tests/levels/level_01.json X Z [X Z ...]

prints the ground's height at each point (the tools use `grid_of(level)` and `Grid.height_at`).
"""

import json
import math
import sys

MASK = 0xFFFFFFFF


def _mix(h):
    h &= MASK
    h ^= h >> 16
    h = (h * 0x7FEB352D) & MASK
    h ^= h >> 15
    h = (h * 0x846CA68B) & MASK
    h ^= h >> 16
    return h


def _lattice(seed, ix, iz):
    x, z = ix & MASK, iz & MASK
    h = _mix(seed ^ _mix(((x * 0x9E3779B1) & MASK) ^ _mix((z + 0x632BE5AB) & MASK)))
    return h / 4294967295.0 * 2 - 1


def _smooth(t):
    return t * t * (3 - 2 * t)


def _value_noise(seed, x, z):
    fx, fz = math.floor(x), math.floor(z)
    ix, iz = int(fx), int(fz)
    u, v = _smooth(x - fx), _smooth(z - fz)
    a, b = _lattice(seed, ix, iz), _lattice(seed, ix + 1, iz)
    c, d = _lattice(seed, ix, iz + 1), _lattice(seed, ix + 1, iz + 1)
    near, far = a + (b - a) * u, c + (d - c) * u
    return near + (far - near) * v


def rolling_noise(seed, octaves, wavelength, x, z):
    total, weights, amp, freq = 0.0, 0.0, 1.0, 1.0 / wavelength
    for o in range(octaves):
        total += amp * _value_noise((seed + o * 1013904223) & MASK, x * freq, z * freq)
        weights += amp
        amp *= 0.5
        freq *= 2
    return total / weights if weights > 0 else 0.0


def _catmull_rom(p0, p1, p2, p3, t):
    return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                  (3 * p1 - p0 - 3 * p2 + p3) * t * t * t)


def _rows_at(d, x, z):
    rows = d["rows"]
    nc, nr = len(rows[0]), len(rows)
    gx = min(max((x - d["min"][0]) / d["cell"], 0.0), nc - 1.0)
    gz = min(max((z - d["min"][1]) / d["cell"], 0.0), nr - 1.0)
    i, j = min(int(gx), nc - 2), min(int(gz), nr - 2)

    def at(r, c):
        return rows[min(max(r, 0), nr - 1)][min(max(c, 0), nc - 1)]

    across = [_catmull_rom(at(r, i - 1), at(r, i), at(r, i + 1), at(r, i + 2), gx - i)
              for r in range(j - 1, j + 3)]
    return _catmull_rom(*across, gz - j)


def _segment_distance(p, a, b):
    abx, abz = b[0] - a[0], b[1] - a[1]
    l2 = abx * abx + abz * abz
    t = min(max(((p[0] - a[0]) * abx + (p[1] - a[1]) * abz) / l2, 0.0), 1.0) if l2 > 0 else 0.0
    return math.hypot(p[0] - (a[0] + abx * t), p[1] - (a[1] + abz * t)), t * math.sqrt(l2)


def _weight(d, radius, blend):
    if d <= radius:
        return 1.0
    if blend <= 0 or d >= radius + blend:
        return 0.0
    return 1 - _smooth((d - radius) / blend)


class Grid:
    """Heights on nodes `spacing` metres apart from `origin`; two triangles a cell, split along
    the diagonal from node (i + 1, j) to node (i, j + 1), as the game's."""

    def __init__(self, columns, rows, spacing, origin):
        self.columns, self.rows, self.spacing, self.origin = columns, rows, spacing, origin
        self.h = [0.0] * (columns * rows)

    def node(self, i, j):
        i = min(max(i, 0), self.columns - 1)
        j = min(max(j, 0), self.rows - 1)
        return self.h[j * self.columns + i]

    def xz(self, i, j):
        return (self.origin[0] + i * self.spacing, self.origin[1] + j * self.spacing)

    def height_at(self, x, z):
        fx = min(max((x - self.origin[0]) / self.spacing, 0.0), self.columns - 1.0)
        fz = min(max((z - self.origin[1]) / self.spacing, 0.0), self.rows - 1.0)
        i, j = min(int(fx), self.columns - 2), min(int(fz), self.rows - 2)
        u, v = fx - i, fz - j
        if u + v <= 1:
            h00 = self.node(i, j)
            return h00 + u * (self.node(i + 1, j) - h00) + v * (self.node(i, j + 1) - h00)
        h11 = self.node(i + 1, j + 1)
        return h11 + (1 - u) * (self.node(i, j + 1) - h11) + (1 - v) * (self.node(i + 1, j) - h11)

    def slope_at(self, x, z, reach=1.0):
        """The steepest slope about x, z in degrees."""
        gx = (self.height_at(x + reach, z) - self.height_at(x - reach, z)) / (2 * reach)
        gz = (self.height_at(x, z + reach) - self.height_at(x, z - reach)) / (2 * reach)
        return math.degrees(math.atan(math.hypot(gx, gz)))


def _level_course(g, path, width, blend):
    if len(path) < 2 or width <= 0:
        return
    arc = [0.0]
    for a, b in zip(path, path[1:]):
        arc.append(arc[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    samples = int(math.floor(arc[-1])) + 1
    raw = []
    seg = 1
    for s in range(samples):
        while seg + 1 < len(path) and arc[seg] < s:
            seg += 1
        length = arc[seg] - arc[seg - 1]
        t = min(max((s - arc[seg - 1]) / length, 0.0), 1.0) if length > 0 else 0.0
        a, b = path[seg - 1], path[seg]
        raw.append(g.height_at(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    reach = max(4, int(round(width)))
    mean = []
    for s in range(samples):
        window = raw[max(0, s - reach):min(samples - 1, s + reach) + 1]
        mean.append(sum(window) / len(window))
    half = width / 2
    before = list(g.h)
    for j in range(g.rows):
        for i in range(g.columns):
            p = g.xz(i, j)
            best, best_arc = 1e30, 0.0
            for k in range(1, len(path)):
                d, along = _segment_distance(p, path[k - 1], path[k])
                if d < best:
                    best, best_arc = d, arc[k - 1] + along
            w = _weight(best, half, blend)
            if w <= 0:
                continue
            at = min(max(best_arc, 0.0), samples - 1.0)
            s0 = int(math.floor(at))
            s1 = min(s0 + 1, len(mean) - 1)
            target = mean[s0] + (mean[s1] - mean[s0]) * (at - s0)
            h = before[j * g.columns + i]
            g.h[j * g.columns + i] = h + (target - h) * w


def _flatten(g, natural, at, radius, blend, height=None, tilt=False):
    if radius <= 0:
        return
    centre = height if height is not None else g.height_at(*at)
    gx = gz = 0.0
    if tilt:
        n = natural
        r = max(radius * 0.5, g.spacing)
        gx = (n.height_at(at[0] + r, at[1]) - n.height_at(at[0] - r, at[1])) / (2 * r)
        gz = (n.height_at(at[0], at[1] + r) - n.height_at(at[0], at[1] - r)) / (2 * r)
    for j in range(g.rows):
        for i in range(g.columns):
            x, z = g.xz(i, j)
            w = _weight(math.hypot(x - at[0], z - at[1]), radius, blend)
            if w <= 0:
                continue
            target = centre + gx * (x - at[0]) + gz * (z - at[1])
            h = g.h[j * g.columns + i]
            g.h[j * g.columns + i] = h + (target - h) * w


def grid_of(level):
    """The terrain's heights of a level (its JSON as a dict), or None without terrain."""
    t = level.get("terrain")
    if t is None:
        return None
    cell = t.get("cell", 3)
    if "area" in t:
        lo, hi = t["area"]["min"], t["area"]["max"]
    else:
        m = t.get("margin", 10)
        b = level["boundary"]
        lo = [b["min"][0] - m, b["min"][1] - m]
        hi = [b["max"][0] + m, b["max"][1] + m]
    columns = max(2, int(math.ceil((hi[0] - lo[0]) / cell - 1e-4)) + 1)
    rows = max(2, int(math.ceil((hi[1] - lo[1]) / cell - 1e-4)) + 1)
    g = Grid(columns, rows, cell, lo)
    amplitude = t.get("amplitude", 0)
    for j in range(rows):
        for i in range(columns):
            x, z = g.xz(i, j)
            h = 0.0
            if "heights" in t:
                h += _rows_at(t["heights"], x, z)
            if amplitude > 0:
                h += amplitude * rolling_noise(t.get("seed", 1), t.get("octaves", 3),
                                               t.get("wavelength", 60), x, z)
            for hill in t.get("hills", []):
                d, _ = _segment_distance((x, z), hill["at"], hill.get("to", hill["at"]))
                if d < hill["radius"]:
                    h += hill["height"] * 0.5 * (1 + math.cos(math.pi * d / hill["radius"]))
            g.h[j * columns + i] = h
    natural = Grid(columns, rows, cell, lo)
    natural.h = list(g.h)
    course = t.get("course")
    if course:
        path = [(p[0], p[1]) for p in level["solution"]["points"]]
        _level_course(g, path, course["width"], course.get("blend", 8))
    for f in t.get("flats", []):
        _flatten(g, natural, f["at"], f.get("radius", 0), f.get("blend", 8), f.get("height"),
                 f.get("tilt", False))
    s = t.get("start", {})
    st = level["start"]["position"]
    _flatten(g, natural, (st[0], st[2]), s.get("radius", 6), s.get("blend", 8),
             s.get("height"), s.get("tilt", False))
    b = t.get("bay", {})
    p = level["parking"]
    size = p.get("size", [4.5, 10])
    radius = b.get("radius", 0.5 * math.hypot(size[0], size[1]) + 1.5)
    _flatten(g, natural, (p["position"][0], p["position"][2]), radius, b.get("blend", 8),
             b.get("height"), b.get("tilt", False))
    rim = t.get("rim", 12)
    if rim > 0:
        for j in range(rows):
            for i in range(columns):
                x, z = g.xz(i, j)
                edge = min(x - lo[0], hi[0] - x, z - lo[1], hi[1] - z)
                g.h[j * columns + i] *= _smooth(min(max(edge / rim, 0.0), 1.0))
    return g


def main(argv):
    if len(argv) < 4 or len(argv) % 2:
        print(__doc__.strip())
        return 2
    with open(argv[1]) as f:
        g = grid_of(json.load(f))
    if g is None:
        print("no terrain")
        return 1
    vals = [float(v) for v in argv[2:]]
    for x, z in zip(vals[::2], vals[1::2]):
        print(f"{x:g}\t{z:g}\t{g.height_at(x, z):.4f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
