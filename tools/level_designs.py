#!/usr/bin/env python3
"""The designs of levels 2 to 22 (but 14 and 19, the ride levels, tools/ride_levels.py):
each function lays out one level with tools/levelkit.py.

    python3 tools/level_designs.py            # writes every designed level
    python3 tools/level_designs.py 6 7        # writes levels 6 and 7
    python3 tools/level_designs.py --estimate # prints path lengths and rough drive times
"""

import math
import sys

from levelkit import (BARREL, CONE, CRATE, ROCK, SNOWBANK, Level, point_segment_distance, r3,
                      rounded, seg_yaw)

DESIGNS = {}


def design(number):
    def register(fn):
        DESIGNS[number] = fn
        return fn
    return register


def parked_row(L, name, centre, yaw, gaps, count, pitch=3.8, size=(2.0, 1.6, 4.6)):
    """A row of parked vehicles side by side along the row (across yaw), `pitch` apart, with
    the places numbered in `gaps` left free; place 0 is at `centre`."""
    first = -(count // 2)
    for k in range(first, first + count):
        if k in gaps:
            continue
        x, z = L.at_local(centre, yaw, k * pitch, 0)
        L.parked(f"{name} {k - first + 1}", (x, z), yaw, size=size)


@design(2)
def market_square():
    # Out of the farmyard between two barns, down the village lane past market crates and a hay
    # stack, along the square's aisle and forwards into the one free place of a row of parked
    # cars.
    L = Level(2, "Market Square", "village", (-40, -25, 80, 150), speed=7,
              light=dict(preset="day", sunTurn=210))
    L.house("Barn West", (-11, 2), (10, 6, 14), wall="#A1442F", roof="#4E342E")
    L.house("Barn East", (11, -2), (10, 6, 12), wall="#A1442F", roof="#4E342E")
    line = rounded([(0, 0), (0, 70), (20, 92), (45, 92, 5), (60, 92, 4), (60, 114, 3)], 12)
    L.track(line[:-1], 9)
    L.pad("Square", (52, 106), (44, 34), pattern="tiles")
    L.solution.append([60, 114, 3])
    L.start_line(8)
    L.prop("crates", (0, 14), rows=2)
    L.prop("hay", (0, 48), rows=2)
    L.prop("fence", (11, 86), yaw=45, length=8)
    parked_row(L, "Parked Car", (60, 114), 0, gaps={0}, count=7)
    L.bay((60, 114), 0, walls="")
    L.wall("Square Wall N", (30, 123.5), (75, 123.5), height=1.0)
    for k, (x, z) in enumerate([(-12, 35), (12, 40), (-12, 62), (14, 64)]):
        L.house(f"Cottage {k + 1}", (x, z), (8, 5, 9), wall=["#F3E5AB", "#E8DCC8", "#FFE0B2",
                                                           "#D7CCC8"][k])
    L.star(0, 30)
    L.star(38, 92)
    L.coins_along((0, 20), (0, 40), 3)
    L.coins_along((0, 52), (0, 66), 2)
    L.coin(45, 92)
    L.direction(0, 8, 0)
    L.direction(44, 92, 1, yaw=90)
    L.save_point(0, 56)
    L.decorate(10, margin=9)
    return L


@design(3)
def lakeside_boathouse():
    # From the viewpoint on the hill the road falls in a long bend to the lake shore and turns
    # in through the boathouse's narrow door: the bay lies 8 m below the start.
    terrain = dict(seed=23, amplitude=0.8, wavelength=50, octaves=3,
                   hills=[dict(at=[10, 5], radius=70, height=9),
                          dict(at=[75, -20], radius=30, height=4)],
                   flats=[dict(at=[-30, -110], radius=26, blend=10, height=0)],
                   course=dict(width=12, blend=8))
    L = Level(3, "Lakeside Boathouse", "lake", (-70, -130, 85, 25), start_yaw=90, speed=7,
              terrain=terrain, light=dict(preset="day", sunTurn=300))
    line = rounded([(0, 0), (40, 0), (62, -28), (48, -58), (10, -66), (-30, -66, 5),
                    (-30, -84, 4), (-30, -95, 3)], 14)
    L.track(line[:-1], 9)
    L.solution.append([-30, -95, 3])
    L.start_line(8)
    L.pad("Slip", (-30, -84), (10, 16))
    L.bay((-30, -95), 180, walls="")
    L.garage("Boathouse", (-30, -95), 180, door=3.6, color="#8D6E63")
    L.water("Lake", (-30, -118), (90, 22))
    L.piece(dict(shape="box", size=[1.5, 1.2, 1.5], color="#ECEFF1", solid=False), "Lookout",
            (-5, 0.6, 6))
    L.star(58, -40)
    L.star(-12, -66)
    L.coins_along((8, 0), (36, 0), 3)
    L.coins_along((44, -62), (15, -66), 2)
    L.direction(20, 0, 2, yaw=90)
    L.direction(-22, -66, 1, yaw=90)
    L.save_point(52, -52, yaw=30)
    L.decorate(40, margin=6)
    return L


@design(4)
def salt_flat_time_trial():
    # A time trial on the white salt: through cone gates and a line of props, round the far
    # turn, under a boom that lifts while you roll over its plate and on into an angled bay of
    # the pit lot, whose line is the finish.
    L = Level(4, "Salt Flat Time Trial", "saltflat", (-110, -40, 40, 110), start_yaw=-90,
              speed=9, light=dict(preset="day", sunTurn=20))
    line = rounded([(0, 0), (-70, 0), (-90, 30), (-70, 62), (-20, 62, 7), (0, 62, 5),
                    (9, 62, 4)], 20)
    L.track(line, 10)
    corner = (9, 62)
    bay = (corner[0] + 12 * 0.7071, corner[1] + 12 * 0.7071)
    L.solution += [[r3(bay[0]), r3(bay[1]), 3]]
    L.track([corner, bay], 7, name="Pit Lane", solution=False)
    L.pad("Pit Lot", (16, 72), (34, 18), pattern="parking")
    L.start_line(9)
    L.piece(dict(shape="box", size=[14, 1.0, 0.4], color="#D84315", solid=False),
            "Start Gantry", (-3, 5, 0), yaw=90)
    for side in (-1, 1):
        L.piece(dict(shape="cylinder", size=[0.4, 5.5, 0.4], color="#ECEFF1"),
                f"Gantry Post {'L' if side < 0 else 'R'}", (-3, 2.75, side * 7.2))
    for k, x in enumerate([-18, -32, -46]):
        L.gap(f"Cone Gate {k + 1}", (x, 0), 90, 4.6, CONE)
    L.prop("barrels", (-58, 0), yaw=90, rows=3)
    L.prop("hay", (-88, 26), yaw=10, rows=2)
    L.prop("fence", (-50, 62), yaw=90, length=7)
    L.prop("crates", (-36, 62), yaw=90, rows=2)
    L.barrier_gate("Pit Boom", (-12, 62), 90, 6.6, (7, 3, 22))
    L.slow_near((-12, 62), 12, 5)
    for k in (-2, -1, 1, 2):
        x, z = bay[0] + k * 5.1, bay[1]
        L.parked(f"Pit Car {k + 3}", (x, z), 45, size=(2.0, 1.5, 4.6))
    L.bay(bay, 45, walls="", wall_color="#FFFFFF")
    fx, fz = L.at_local(bay, 45, 0, -4.5)  # across the mouth of the bay
    L.finish_line((fx, fz), (2.8, 3, 1.0), yaw=45)
    L.star(-26, 0)
    L.star(-92, 38)
    L.star(-60, 62)
    L.coins_along((-62, 0), (-82, 12), 3)
    L.coins_along((-80, 52), (-62, 62), 3)
    L.coins_along((-30, 62), (-20, 62), 2)
    L.direction(-8, 0, 0, yaw=90)
    L.direction(-28, 62, 2, yaw=90)
    L.direction(4, 62, 4, yaw=90)
    L.save_point(-88, 34, yaw=0)
    L.decorate(24, margin=7)
    return L


@design(5)
def fish_dock():
    # Down the fish pier between crate stacks, along the quay past a forklift that pulls out and
    # under a boom, then past the loading dock, stop and back up to it.
    L = Level(5, "Fish Dock", "fishdock", (-40, -125, 125, 15), start_yaw=180, speed=7,
              light=dict(preset="overcast", sunTurn=120))
    line = rounded([(0, 0), (0, -60), (30, -92), (70, -92, 5), (92, -92, 3)], 14)
    L.track(line, 9)
    L.pad("Quay", (62, -88), (76, 30))
    L.start_line(8)
    dock = (64, -64)  # the bay's centre; the dock stands north of it
    back = rounded([(92, -92, -2.5), (64, -92, -2), (64, -64, -1.5)], 12)
    L.solution += [[r3(p[0]), r3(p[1]), p[2]] for p in back[1:]]
    L.bay(dock, 180, walls="", reversed_in=True)
    L.dock("Dock", dock, 180, width=9)
    for k, x in enumerate([48, 80]):
        L.parked(f"Reefer Truck {k + 1}", (x, -61.5), 180, size=(2.4, 3.0, 8))
    for side in (-1, 1):
        for k in range(3):
            L.obstacle(dict(CRATE, size=[1.6, 1.6, 1.6]), f"Fish Crates {'W' if side < 0 else 'E'}"
                       f" {k + 1}", (side * 7.5, 0.8, -12 - 9 * k))
    L.mover("Forklift", dict(shape="box", size=[1.6, 2.2, 3.2], color="#FBC02D"), (30, -110),
            (30, -50), 4, trigger=(0, -30), trigger_size=(10, 3, 3))
    L.barrier_gate("Quay Boom", (48, -92), 90, 6.6, (7, 3, 20))
    L.slow_near((48, -92), 10, 4)
    L.star(0, -30)
    L.star(22, -84)
    L.star(96, -96)
    L.coins_along((0, -8), (0, -28), 3)
    L.coins_along((0, -36), (0, -54), 2)
    L.coins_along((56, -92), (84, -92), 3)
    L.direction(0, -6, 0)
    L.direction(80, -92, 3, yaw=90)
    L.save_point(6, -70, yaw=40)
    L.water("Pier Water W", (-25, -30), (26, 52))
    L.water("Pier Water E", (23, -28), (20, 40))
    L.decorate(12, margin=10)
    return L


@design(6)
def vineyard_terraces():
    # From the winery on the valley floor the road climbs the vineyard's slope in hairpins,
    # terrace by terrace, to the bay beside the farmhouse on the top terrace, 14 m up.
    terrain = dict(seed=6, amplitude=0.7, wavelength=45, octaves=3,
                   hills=[dict(at=[-120, 175], to=[120, 175], radius=140, height=15)],
                   course=dict(width=12, blend=7))
    L = Level(6, "Vineyard Terraces", "vineyard", (-80, -25, 80, 200), start=(-40, 0),
              start_yaw=90, speed=6, terrain=terrain, light=dict(preset="day", sunTurn=140))
    line = rounded([(-40, 0), (30, 0), (55, 22), (40, 42), (-45, 52), (-60, 72), (-45, 92),
                    (45, 100), (60, 120), (45, 140), (-20, 146, 6), (-46, 160, 5),
                    (-46, 172, 4), (-46, 182, 3)], 13)
    L.track(line[:-1], 8.5)
    L.solution.append([-46, 182, 3])
    L.start_line(8)
    L.house("Winery", (-46, -13), (16, 6, 9), wall="#E6D3A3", roof="#8D3B2B")
    for k in range(4):
        L.obstacle(dict(BARREL, size=[1.1, 1.3, 1.1], color="#6D4C2F", second="#4E342E"),
                   f"Wine Barrel {k + 1}", (-30 + 1.4 * k, 0.65, -7.5))
    L.house("Farmhouse", (-32, 184), (10, 6, 12), wall="#F3E5AB", roof="#A1442F")
    L.bay((-46, 182), 0, walls="back", wall_color="#D7CCC8")
    for k, (a, b) in enumerate([((-30, 50), (25, 44)), ((-25, 96), (30, 99)),
                                ((30, 140), (-10, 145))]):
        L.edge_markers([a, b], 6.2, 8, dict(shape="box", size=[0.8, 1.1, 2.6], color="#5D7A2B",
                                            pattern="grass", patternScale=0.5),
                       f"Vine Post {k + 1}")
    L.star(58, 20)
    L.star(-62, 72)
    L.star(62, 120)
    for a, b in [((-30, 0), (20, 0)), ((30, 45), (-30, 51)), ((-30, 94), (30, 99))]:
        L.coins_along(a, b, 4)
    L.direction(-32, 0, 0, yaw=90)
    L.direction(50, 34, 1, yaw=-45)
    L.direction(-46, 166, 4)
    L.save_point(-56, 80, yaw=-30)
    L.save_point(54, 128, yaw=30)
    L.decorate(60, margin=6)
    return L


@design(7)
def old_town_kerb():
    # Out of an alley between tall houses and inwards round the old town's blocks, a square
    # spiral, to the high street: past the gap in the cars at the kerb, stop beyond it and
    # reverse in alongside the kerb.
    L = Level(7, "Old Town Kerb", "town", (-72, -28, 72, 190), start=(-50, -10), start_yaw=0,
              speed=8, light=dict(preset="day", sunTurn=70))
    xk, lane = 8, 4.4  # the kerb line of the parking lane, and the driving lane beside it
    gap = 110  # the middle of the gap at the kerb
    line = rounded([(-50, -10), (-50, 172), (56, 172), (56, 8), (lane, 8), (lane, 110, 6),
                    (lane, 126, 3)], 11)
    L.track(line, 9)
    L.start_line(8)
    back = [(lane, 126, -2), (lane, 124, -2)]
    for k in range(1, 15):  # a smooth S of 14 m into the gap
        t = k / 14
        back.append((lane + (xk - lane) * (1 - math.cos(math.pi * t)) / 2, 124 - 14 * t,
                     -1.5 if t < 0.8 else -1.2))
    L.solution += [[r3(p[0]), r3(p[1]), p[2]] for p in back[1:]]
    L.pad("Parking Lane", (xk, 110), (3.2, 96), pattern="asphalt")
    L.kerb("Pavement", (11.1, 58), (11.1, 164))
    for k, z in enumerate([70.5, 76, 81.5, 87, 92.5, 97.5, 122.5, 128, 133.5, 139, 144.5]):
        L.parked(f"Kerb Car {k + 1}", (xk, z), 0, size=(2.0, 1.5, 4.4))
    L.bay((xk, gap), 0, walls="")
    # Blocks of tall houses between the streets.
    for k, (cx, cz, w, d) in enumerate([(-24, 90, 34, 140), (32, 90, 30, 140),
                                        (-63, 80, 10, 120), (63, 80, 10, 120)]):
        L.house(f"Block {k + 1}", (cx, cz), (w, 12 + 3 * (k % 2), d),
                wall=["#E8DCC8", "#FFE0B2", "#D7CCC8", "#CFD8DC"][k],
                roof=["#6D4C41", "#455A64", "#8D6E63", "#9C3D2E"][k])
    L.house("Alley West", (-62, -6), (10, 12, 24), wall="#BCAAA4", roof="#5D4037")
    L.house("Alley East", (-38, -6), (10, 10, 24), wall="#E6C9A8", roof="#6D4C41")
    L.star(-50, 60)
    L.star(56, 120)
    L.star(30, 8)
    for a, b in [((-50, 100), (-50, 150)), ((-20, 172), (40, 172)), ((56, 60), (56, 20))]:
        L.coins_along(a, b, 4)
    L.direction(-50, 160, 2)
    L.direction(lane, 122, 3, width=7)
    L.save_point(56, 90, width=8)
    return L


@design(8)
def stadium_deck():
    # Round the stadium on its ring road at dusk, then up the long ramp onto the car park's upper
    # deck, across it and into a bay between the cars parked along its far rail.
    deck_h = 2.6
    L = Level(8, "Stadium Deck", "stadium", (-95, -30, 95, 170), start=(0, -15), start_yaw=90,
              speed=8)
    L.house("Stadium", (0, 85), (90, 16, 70), wall="#B0BEC5", roof="#37474F")
    ring = rounded([(0, -15), (70, -15), (70, 155), (-70, 155), (-70, 14), (-36, 14, 6)], 18)
    L.track(ring, 10)
    L.start_line(9)
    # The ramp runs east up to the deck, whose top is deck_h above the ground.
    L.piece(dict(shape="wedge", size=[7.5, deck_h, 22], color="#8D949B", pattern="stripes",
                 second="#FFD54F", patternScale=1.5), "Deck Ramp", (-21, deck_h / 2, 14),
            yaw=-90)
    deck_c, deck_size = (14, 25), (48, 32)
    L.deck("Upper Deck", deck_c, deck_size, deck_h)
    on_deck = rounded([(-32, 14, 4), (-10, 14, 4), (20, 14, 4), (20, 34, 3)], 12)
    L.solution += [[r3(p[0]), r3(p[1]), p[2]] for p in on_deck]
    # Rails round the deck's edge, open where the ramp comes up.
    x0, z0 = deck_c[0] - deck_size[0] / 2, deck_c[1] - deck_size[1] / 2
    x1, z1 = deck_c[0] + deck_size[0] / 2, deck_c[1] + deck_size[1] / 2
    rail = dict(height=1.0, thick=0.4, color="#FFD54F", pattern="stripes")
    for name, a, b in [("N", (x0, z1), (x1, z1)), ("S", (x0, z0), (x1, z0)),
                       ("E", (x1, z0), (x1, z1)), ("W1", (x0, z0), (x0, 9.6)),
                       ("W2", (x0, 18.4), (x0, z1))]:
        L.wall(f"Deck Rail {name}", a, b, **rail)
    for g in L.obstacles[-5:]:
        g["position"][1] = r3(g["position"][1] + deck_h)
    bay = (20, 34)
    for k, x in enumerate([4.4, 8.3, 12.2, 16.1, 23.9, 27.8, 31.7]):
        L.parked(f"Deck Car {k + 1}", (x, 34), 0, size=(2.0, 1.5, 4.6), base=deck_h)
    L.bay(bay, 0, walls="", base=deck_h)
    L.star(70, 40)
    L.star(0, 155)
    L.star(-70, 90)
    for a, b in [((10, -15), (60, -15)), ((70, 60), (70, 120)), ((-60, 155), (-70, 120))]:
        L.coins_along(a, b, 4)
    L.coin(-4, 14, base=deck_h)
    L.coin(4, 14, base=deck_h)
    L.direction(60, -15, 1, yaw=90)
    L.direction(-45, 14, 0, yaw=90)
    L.save_point(-70, 60)
    L.decorate(26, margin=8)
    return L


def spiral(centre, r0, r1, a0, turns, step=8.0, speed=None):
    """Points of a spiral round centre from radius r0 to r1, starting at angle a0 (degrees,
    0 along +x, counter-clockwise seen from above) and turning counter-clockwise."""
    pts = []
    length = 2 * math.pi * (r0 + r1) / 2 * turns
    n = max(8, int(length / step))
    for k in range(n + 1):
        t = k / n
        a = math.radians(a0 + 360 * turns * t)
        r = r0 + (r1 - r0) * t
        p = (centre[0] + r * math.cos(a), centre[1] + r * math.sin(a))
        pts.append(p if speed is None else p + (speed,))
    return pts


@design(9)
def clay_pit():
    # Round and round the clay pit's muddy rim road, down a turn and a half of the spiral to
    # the bay on its floor, 12 m below the start.
    c = (0, 110)
    terrain = dict(seed=9, amplitude=0.6, wavelength=40, octaves=2,
                   hills=[dict(at=list(c), radius=125, height=-16)],
                   course=dict(width=12, blend=8))
    L = Level(9, "Clay Pit", "claypit", (-120, -25, 120, 240), start=(0, 0), start_yaw=90,
              speed=6, terrain=terrain, light=dict(preset="overcast", sunTurn=250))
    line = [(0, 0)] + spiral(c, 104, 34, -90, 1.45)[1:]
    end = line[-1]
    a_end = math.radians(-90 + 360 * 1.45)
    ahead = (-math.sin(a_end), math.cos(a_end))  # the way round at the spiral's end
    bay = (end[0] + ahead[0] * 24, end[1] + ahead[1] * 24)
    line = [tuple(p) for p in line] + [(end[0] + ahead[0] * 12, end[1] + ahead[1] * 12, 4)]
    L.track(line, 10)
    L.solution.append([r3(bay[0]), r3(bay[1]), 3])
    L.pad("Pit Floor", ((end[0] + bay[0]) / 2, (end[1] + bay[1]) / 2), (16, 30),
          yaw=math.degrees(math.atan2(ahead[0], ahead[1])))
    L.start_line(9)
    yaw = math.degrees(math.atan2(ahead[0], ahead[1]))
    L.bay(bay, yaw, wall_color="#A1887F")
    for k in range(5):
        x, z = c[0] + 20 * math.cos(k * 1.3), c[1] + 20 * math.sin(k * 1.3)
        L.water(f"Puddle {k + 1}", (x, z), (6, 4), yaw=k * 37, color="#6B4A2E")
    L.star(*on_spiral(c, 104, 34, -90, 1.45, 0.2))
    L.star(*on_spiral(c, 104, 34, -90, 1.45, 0.55))
    L.star(*on_spiral(c, 104, 34, -90, 1.45, 0.9))
    for t in (0.1, 0.3, 0.45, 0.65, 0.75, 0.85):
        L.coin(*on_spiral(c, 104, 34, -90, 1.45, t))
    L.direction(8, 0, 0, yaw=90)
    L.direction(bay[0] - ahead[0] * 8, bay[1] - ahead[1] * 8, 4, yaw=yaw)
    L.save_point(*on_spiral(c, 104, 34, -90, 1.45, 0.5), yaw=0, width=11)
    L.decorate(36, margin=8)
    return L


def on_spiral(centre, r0, r1, a0, turns, t):
    a = math.radians(a0 + 360 * turns * t)
    r = r0 + (r1 - r0) * t
    return centre[0] + r * math.cos(a), centre[1] + r * math.sin(a)


def reverse_into(L, past, corner, bay, radius=12, speeds=(-2.5, -2, -1.5)):
    """The path backwards from `past` (where the forward leg stopped) round `corner` into the
    bay's centre."""
    back = rounded([tuple(past) + (speeds[0],), tuple(corner) + (speeds[1],),
                    tuple(bay) + (speeds[2],)], radius)
    L.solution += [[r3(p[0]), r3(p[1]), p[2]] for p in back[1:]]


def aircraft(L, name, nose, yaw=0, length=16, span=18, colour="#ECEFF1"):
    """A parked aircraft: fuselage, wings, tailplane and fin (all obstacles), nose at `nose`."""
    c = L.at_local(nose, yaw, 0, -length / 2)
    L.obstacle(dict(shape="box", size=[2.6, 2.8, length], color=colour), f"{name} Fuselage",
               (c[0], 1.9, c[1]), yaw=yaw)
    w = L.at_local(nose, yaw, 0, -length * 0.45)
    L.obstacle(dict(shape="box", size=[span, 0.35, 3.2], color=colour), f"{name} Wing",
               (w[0], 2.2, w[1]), yaw=yaw)
    t = L.at_local(nose, yaw, 0, -length + 1.2)
    L.obstacle(dict(shape="box", size=[6.5, 0.3, 2.0], color=colour), f"{name} Tailplane",
               (t[0], 3.4, t[1]), yaw=yaw)
    L.piece(dict(shape="box", size=[0.3, 3.0, 2.4], color="#C62828", solid=False),
            f"{name} Fin", (t[0], 4.8, t[1]), yaw=yaw)


@design(10)
def airfield_stands():
    # From the control tower all the way round the airfield's perimeter road, past the runway
    # and the hangars, onto the apron: past the free stand between two parked aircraft, stop,
    # and reverse in under their wing tips.
    L = Level(10, "Airfield Stands", "airfield", (-175, -35, 175, 275), start=(0, 0),
              start_yaw=90, speed=8.5, light=dict(preset="day", sunTurn=330))
    line = rounded([(0, 0), (150, 0), (155, 245), (-150, 250), (-155, 62), (-80, 62),
                    (30, 62, 6), (46, 62, 3)], 26)
    L.track(line, 11)
    L.start_line(10)
    stand = (30, 84)
    reverse_into(L, (46, 62), (30, 62), stand)
    L.pad("Apron", (0, 78), (140, 42), pattern="asphalt")
    L.bay(stand, 180, walls="", reversed_in=True)
    for k, x in enumerate([stand[0] - 22, stand[0] + 22]):
        aircraft(L, f"Aircraft {k + 1}", (x, 80), colour=["#ECEFF1", "#FFF8E1"][k])
    for k, x in enumerate([-40, -90]):
        aircraft(L, f"Aircraft {k + 3}", (x, 80), colour="#E3F2FD")
    L.ground.append(dict(name="Runway", shape="plane", position=[0, L._y(), 160],
                         size=[240, 0.02, 34], color="#4A5058", pattern="stripes",
                         second="#F5F5F5", patternScale=6, solid=False))
    L.centre_lines.append(([(-130, 160), (130, 160)], 40))
    L.house("Control Tower", (34, 14), (7, 18, 7), wall="#CFD8DC", roof="#37474F")
    L.piece(dict(shape="box", size=[9, 3, 9], color="#80DEEA", emissive="#B2EBF230",
                 solid=False), "Tower Glass", (34, 19.5, 14))
    for k, x in enumerate([-60, 0, 60]):
        L.house(f"Hangar {k + 1}", (x, 116), (40, 14, 22), wall="#90A4AE", roof="#546E7A")
    L.mover("Fuel Bowser", dict(shape="box", size=[2.6, 3.0, 8], color="#F57C00"), (125, 120),
            (185, 120), 6, trigger=(155, 60), trigger_size=(12, 3, 3), yaw=90)
    L.star(150, 120)
    L.star(0, 250)
    L.star(-155, 150)
    for a, b in [((20, 0), (120, 0)), ((152, 50), (155, 200)), ((100, 248), (-100, 250)),
                 ((-155, 200), (-155, 100)), ((-120, 62), (-20, 62))]:
        L.coins_along(a, b, 3)
    L.direction(130, 0, 1, yaw=90)
    L.direction(40, 62, 3, yaw=90)
    L.save_point(153, 180, width=12)
    L.save_point(-155, 110, width=12)
    L.decorate(30, margin=12)
    return L


def figure_eight(centre, w, h, n=64):
    """A figure of eight through centre, lobes w across and h up and down from it: from the
    bottom, heading west, round the lower lobe, through the crossing, round the upper one and
    back through the crossing to the bottom."""
    pts = []
    for k in range(n + 1):
        t = -math.pi / 2 + 2 * math.pi * k / n
        pts.append((centre[0] + w * math.sin(2 * t), centre[1] + h * math.sin(t)))
    return pts


@design(11)
def quarry_weighbridge():
    # The quarry's haul roads cross in a figure of eight: round both pits, over the crossing
    # twice, then out under the weighbridge's boom, past the dump truck that pulls out and into
    # the loading bay between two rock walls.
    L = Level(11, "Quarry Weighbridge", "quarry", (-105, -30, 100, 235), start=(70, 25),
              start_yaw=-90, speed=7.5, light=dict(preset="day", sunTurn=100))
    eight = figure_eight((0, 110), 55, 85)
    line = rounded([(70, 25)] + eight[1:] + [(-20, 14), (-40, 8, 6), (-70, 8, 5),
                                             (-82, 20, 4), (-82, 34, 3)], 12)
    L.track(line[:-1], 9)
    L.solution.append([-82, 34, 3])
    L.start_line(8)
    # The crusher and its gravel heap stand on the left of the road out of the start.
    L.obstacle(dict(shape="cone", size=[24, 11, 24], color="#9E9A92", pattern="dirt",
                    patternScale=2), "Gravel Heap", (40, 5.5, -12))
    L.house("Crusher House", (8, -4), (16, 12, 10), wall="#F9A825", roof="#5D4037")
    centre, yaw = L.nearest_on_path((-52, 8))
    L.barrier_gate("Weighbridge Boom", centre, yaw, 6.6, (7, 3, 20))
    L.piece(dict(shape="plane", size=[5, 0.02, 12], color="#5D6D7E", pattern="stripes",
                 second="#2C3E50", patternScale=1, solid=False), "Weighbridge",
            (centre[0] + 6, L._y(), centre[1]), yaw=90)
    L.slow_near(centre, 12, 4)
    L.mover("Dump Truck", dict(shape="box", size=[3, 3, 6.5], color="#F9A825"), (-64, -26),
            (-64, 36), 6, trigger=(-28, 9), trigger_size=(3, 3, 9))
    L.bay((-82, 34), 0, wall_color="#BCAAA4")
    for k, (x, z) in enumerate([(-22, 62), (22, 62), (-22, 158), (22, 158)]):
        L.obstacle(dict(ROCK, size=[6, 4, 6]), f"Pit Spoil {k + 1}", (x, 2, z))
    for k, (a, b) in enumerate([((-56, 85), (-55, 135)), ((56, 85), (55, 135))]):
        L.edge_markers([a, b], 6.5, 9, dict(ROCK, size=[1.6, 1.2, 1.8]), f"Boulder {k + 1}")
    L.star(*eight[16])
    L.star(*eight[40])
    L.star(*eight[56])
    for k in (6, 12, 22, 28, 36, 46, 52, 60):
        L.coin(*eight[k])
    L.direction(62, 25, 0, yaw=90)
    L.direction(-30, 8, 0, yaw=70)
    L.save_point(*eight[32], yaw=45, width=10)
    L.decorate(30, margin=8)
    return L


@design(12)
def high_pass_refuge():
    # Up the pass in one long question mark: a straight climb, a sweep round the shoulder of
    # the mountain and a curl back over it to the refuge, 18 m up, where the bay is cut into
    # the snow bank: drive past it, stop and reverse in.
    terrain = dict(seed=12, amplitude=1.0, wavelength=60, octaves=3,
                   hills=[dict(at=[70, 150], radius=170, height=22)],
                   course=dict(width=11, blend=8))
    L = Level(12, "High Pass Refuge", "snow", (-70, -30, 160, 260), start=(0, 0), start_yaw=0,
              speed=6, terrain=terrain, light=dict(preset="snow", sunTurn=200))
    line = rounded([(0, 0), (0, 90), (15, 170), (60, 225), (120, 225), (140, 170),
                    (115, 120), (75, 115), (60, 140, 5), (60, 165, 3)], 20)
    L.track(line, 8)
    L.start_line(7)
    bay = (34, 150)
    reverse_into(L, (60, 165), (60, 150), bay, radius=11)
    L.track([(60, 150), (28, 150)], 8, name="Bay Cut", solution=False)
    L.bay(bay, 90, wall_color="#CFD8DC", reversed_in=True)
    L.house("Refuge", (34, 136), (12, 6, 8), wall="#8D6E63", roof="#ECEFF1")
    for k, (a, b) in enumerate([((0, 20), (0, 85)), ((20, 180), (55, 222)),
                                ((125, 215), (138, 178))]):
        L.edge_markers([a, b], 6, 9, SNOWBANK, f"Snowbank {k + 1}")
    L.star(-6, 60)
    L.star(90, 228)
    L.star(128, 140)
    for a, b in [((0, 10), (0, 50)), ((60, 225), (110, 225)), ((110, 118), (80, 115))]:
        L.coins_along(a, b, 3)
    L.direction(0, 100, 2)
    L.direction(60, 158, 3, width=7)
    L.save_point(30, 195, yaw=-40)
    L.save_point(135, 160, yaw=10)
    L.decorate(70, margin=6)
    return L


@design(13)
def lamp_lit_depot():
    # Out of the depot gate at night, down the lamp-lit access road, round the roundabout at its
    # end and back up the other carriageway into the yard: past the gap between two vans, stop
    # and reverse in between them.
    L = Level(13, "Lamp-lit Depot", "night", (-60, -260, 60, 60), start=(-6, 0),
              start_yaw=180, speed=7)
    ring = [(30 * math.cos(math.radians(a)), -225 + 30 * math.sin(math.radians(a)))
            for a in range(100, 440, 20)]
    line = rounded([(-6, 0), (-6, -180)] + ring + [(6, -180), (6, 20), (6, 38, 5),
                                                    (20, 40, 3)], 12)
    L.track(line, 9)
    L.start_line(8)
    L.obstacle(dict(shape="cylinder", size=[30, 1.0, 30], color="#2E7D32", pattern="grass"),
               "Roundabout Island", (0, 0.5, -225))
    for k in range(16):  # the central reservation between the carriageways
        L.obstacle(dict(shape="box", size=[1.2, 0.6, 6], color="#FFD54F", pattern="stripes",
                        second="#212121", patternScale=0.6), f"Reservation {k + 1}",
                   (0, 0.3, -10 - 11 * k))
    # The depot's gate over both carriageways, just ahead of the start.
    L.piece(dict(shape="box", size=[27, 1.4, 0.8], color="#FFD54F", pattern="stripes",
                 second="#212121", patternScale=1, emissive="#FFD54F50", solid=False),
            "Depot Gate Beam", (0, 6.2, -16))
    for k, x in enumerate([-13, 13]):
        L.obstacle(dict(shape="box", size=[0.8, 6.9, 0.8], color="#37474F"),
                   f"Depot Gate Post {k + 1}", (x, 3.45, -16))
    L.lamps_along([(-12, -5), (-12, -185)], 0.01, 30)
    L.lamps_along([(12, -5), (12, -185)], 0.01, 30)
    bay = (-8, 44)
    reverse_into(L, (20, 40), (-8 + 12, 40), (-8, 44 - 0.0), radius=8)
    L.solution[-1] = [-8, 44, -1.2]
    L.pad("Yard", (0, 40), (50, 26))
    L.bay(bay, 90, walls="", reversed_in=True)
    for k, z in enumerate([44 - 4.2, 44 + 4.2]):
        L.parked(f"Yard Van {k + 1}", (-8, z), 90, size=(2.2, 2.2, 5.0))
    L.wall("Yard Fence", (-26, 32), (-26, 54), height=2)
    for k, x in enumerate([-18, -6]):
        L.house(f"Warehouse {k + 1}", (x * 2.5, 57), (22, 8, 6), wall="#546E7A",
                roof="#263238")
    L.star(-6, -100)
    L.star(30, -225)
    L.star(6, -60)
    for a, b in [((-6, -20), (-6, -80)), ((-6, -120), (-6, -170)), ((6, -160), (6, -90))]:
        L.coins_along(a, b, 3)
    L.direction(-6, -170, 1, width=8)
    L.direction(14, 40, 3, yaw=90, width=8)
    L.save_point(6, -150, width=8)
    return L


def on_path(L, near):
    return L.nearest_on_path(near)[0]


def before_on_path(L, near, metres):
    """The point of the solution path `metres` before the point nearest to `near`."""
    pts = [(p[0], p[1]) for p in L.solution]
    best, at = None, 0
    for i in range(len(pts) - 1):
        d = point_segment_distance(near, pts[i], pts[i + 1])
        if best is None or d < best:
            best, at = d, i
    left = metres
    i = at
    x, z = L.nearest_on_path(near)[0]
    while i >= 0:
        seg = math.hypot(x - pts[i][0], z - pts[i][1])
        if seg >= left:
            t = left / seg if seg else 0
            return (x + (pts[i][0] - x) * t, z + (pts[i][1] - z) * t)
        left -= seg
        x, z = pts[i]
        i -= 1
    return pts[0]


@design(15)
def creek_hollow():
    # Along the ridge, back down across the whole slope in one long diagonal and round a hairpin
    # into the wooded hollow, a Z, then along the creek to the logging road's dead end: turn
    # round in the clearing (forwards in, back into the pocket, forwards out) and park facing the
    # way you came, 9 m below the start.
    terrain = dict(seed=15, amplitude=0.8, wavelength=50, octaves=3,
                   hills=[dict(at=[-150, 40], to=[150, 40], radius=170, height=11)],
                   flats=[dict(at=[-50, -205], radius=40, blend=12, height=0)],
                   course=dict(width=12, blend=8))
    L = Level(15, "Creek Hollow", "autumn", (-100, -240, 95, 25), start=(70, 0),
              start_yaw=-90, speed=6, terrain=terrain)
    x0, z = -72, -200  # the dead end
    line = rounded([(70, 0), (-62, 0), (58, -160), (40, z), (x0 + 40, z, 5), (x0 + 10, z, 3),
                    (x0, z, 2.5)], 16)
    L.track(line, 8.5)
    L.start_line(8)
    # The turn: back into the pocket north of the lane, then forwards out and into the bay.
    back = rounded([(x0, z, -2), (x0 + 13, z, -2), (x0 + 13, z + 14, -1.5)], 9)
    L.solution += [[r3(p[0]), r3(p[1]), p[2]] for p in back[1:]]
    bay = (x0 + 37, z)
    out = rounded([(x0 + 13, z + 14, 3), (x0 + 13, z, 3), (bay[0], z, 3)], 10)
    L.solution += [[r3(p[0]), r3(p[1]), p[2]] for p in out[1:]]
    L.pad("Clearing", (x0 + 12, z + 6), (30, 30), pattern="dirt")
    L.bay(bay, 90, walls="")
    for k in range(4):
        L.obstacle(dict(shape="cylinder", axis="z", size=[0.9, 8, 0.9], color="#6D4C2F",
                       pattern="wood", patternScale=0.6), f"Log Stack {k + 1}",
                   (x0 - 9, 0.45 + 0.85 * (k // 2), z - 2.2 + 4.4 * (k % 2)))
    for k, (x, dz) in enumerate([(x0 + 2, 20), (x0 + 24, 20), (x0 + 30, -7)]):
        L.obstacle(dict(shape="cylinder", size=[1.2, 9, 1.2], color="#5D4037"),
                   f"Old Oak {k + 1}", (x, 4.5, z + dz))
    L.water("Creek", (-20, -228), (150, 10))
    L.star(20, 0)
    L.star(22, -112)
    L.star(x0 + 14, z + 10)
    for a, b in [((60, 0), (30, 0)), ((-44, -24), (-8, -72)), ((30, z), (0, z))]:
        L.coins_along(a, b, 3)
    L.direction(-40, 0, 1, yaw=90)
    L.direction(20, z, 0, yaw=90)
    L.direction(x0 + 10, z, 3, yaw=90, width=8)
    L.save_point(-2, -80, yaw=143)
    L.save_point(10, z, yaw=90)
    L.decorate(90, margin=5)
    return L


@design(16)
def convoy_crossing():
    # A wide horseshoe over the savanna crossed three times by the haul road, where trucks
    # pass both ways in pairs: go through the gap they leave, then on to the lodge's bay.
    L = Level(16, "Convoy Crossing", "savanna", (-150, -30, 150, 250), start=(-110, 0),
              start_yaw=90, speed=8, light=dict(preset="day", sunTurn=230))
    line = rounded([(-110, 0), (60, 0), (125, 50), (130, 140), (80, 215), (-20, 225),
                    (-95, 190), (-110, 120), (-95, 62), (-45, 55, 6), (-30, 72, 4),
                    (-30, 106, 3)], 30)
    L.track(line[:-1], 10)
    L.solution.append([-30, 106, 3])
    L.start_line(9)
    # A windpump and its trough stand by the road out of the start.
    L.obstacle(dict(shape="cylinder", size=[0.7, 11, 0.7], color="#78909C"), "Windpump Tower",
               (-82, 5.5, 14))
    L.piece(dict(shape="cylinder", axis="x", size=[5, 0.4, 5], color="#B0BEC5",
                 pattern="stripes", second="#546E7A", patternScale=0.5, solid=False),
            "Windpump Wheel", (-82.6, 11, 14))
    L.obstacle(dict(shape="box", size=[6, 0.9, 1.6], color="#6D4C41", pattern="wood"),
               "Water Trough", (-76, 0.45, 11))
    L.bay((-30, 106), 0, wall_color="#D7B98E")
    L.house("Lodge", (-30, 124), (16, 5, 8), wall="#A1887F", roof="#5D4037")
    truck = dict(shape="box", size=[2.6, 3.0, 9], color="#B71C1C", pattern="stripes",
                 second="#F5F5F5", patternScale=1)
    colours = ["#B71C1C", "#0D47A1", "#E65100", "#1B5E20", "#4A148C", "#37474F"]
    # Each pair of trucks crosses the horseshoe at one place, both ways on two lanes, and is
    # through before a vehicle that set off their trigger comes by.
    crossings = [((10, 0), False, 50, 50), ((128, 100), True, 43, 17), ((10, 222), False, 40, 25)]
    for k, (c, along_x, back, ahead) in enumerate(crossings):
        trigger = before_on_path(L, c, 70)
        for j, side in enumerate((-1, 1)):
            reach = (back, ahead) if side > 0 else (ahead, back)
            if along_x:
                start = (c[0] - side * reach[0], c[1] + 6 * side)
                dest = (c[0] + side * reach[1], c[1] + 6 * side)
            else:
                start = (c[0] + 6 * side, c[1] - side * reach[0])
                dest = (c[0] + 6 * side, c[1] + side * reach[1])
            L.mover(f"Convoy Truck {2 * k + j + 1}", dict(truck, color=colours[2 * k + j]),
                    start, dest, 11, trigger=trigger, trigger_size=(12, 3, 3),
                    trigger_yaw=L.nearest_on_path(trigger)[1] + 90, yaw=90 if along_x else 0)
    L.ground.append(dict(name="Haul Road", shape="plane", position=[10, L._y(), 110],
                         size=[16, 0.02, 280], color="#8A5A2B", pattern="dirt", patternScale=3,
                         solid=False))
    L.star(125, 60)
    L.star(-20, 228)
    L.star(-108, 140)
    for a, b in [((-80, 0), (-20, 0)), ((128, 120), (120, 180)), ((60, 220), (-10, 224))]:
        L.coins_along(a, b, 4)
    L.direction(-70, 0, 0, yaw=90)
    L.direction(-95, 110, 2, width=9)
    L.save_point(90, 20, yaw=50, width=11)
    L.save_point(-60, 220, yaw=90, width=11)
    L.decorate(45, margin=10)
    return L


@design(17)
def lighthouse_pier():
    # By night along the shore road of the bay, through the harbour master's boom and out along
    # the long narrow pier between its rails to the bay beside the lighthouse at its end.
    L = Level(17, "Lighthouse Pier", "pier", (-120, -45, 120, 330), start=(100, 100),
              start_yaw=180, speed=6.5, light=dict(preset="night", sunTurn=60))
    line = rounded([(100, 100), (100, 10), (60, -25), (-60, -25), (-95, 20), (-88, 105),
                    (-30, 130), (0, 150, 6), (0, 200, 5), (0, 290, 5), (0, 305, 3)], 24)
    shore = [p for p in line if p[1] < 131 or p[0] < -29]
    L.track(shore, 9)
    L.track([(-30, 130), (0, 150)], 9, name="Pier Approach", solution=False)
    L.track([(0, 150), (0, 310)], 7, name="Pier Deck", solution=False)
    L.solution = [row for row in L.solution]
    L.solution += [[r3(p[0]), r3(p[1])] + list(p[2:]) for p in line[len(shore):]]
    L.start_line(8)
    for side in (-1, 1):
        for k in range(8):
            z0 = 160 + 20 * k
            L.obstacle(dict(shape="box", size=[0.3, 1.0, 19.4], color="#FFE082",
                            pattern="stripes", second="#3E2723", patternScale=1),
                       f"Pier Rail {'W' if side < 0 else 'E'} {k + 1}", (side * 4.4, 0.5, z0 + 10))
    L.water("Bay Water W", (-60, 240), (110, 170))
    L.water("Bay Water E", (60, 240), (110, 170))
    L.bay((0, 305), 0, walls="back", wall_color="#ECEFF1")
    L.obstacle(dict(shape="cylinder", size=[5, 18, 5], color="#ECEFF1", pattern="stripes",
                    second="#C62828", patternScale=3), "Lighthouse", (0, 9, 316))
    L.piece(dict(shape="sphere", size=[3, 3, 3], color="#FFF3C4", emissive="#FFF3C4F0",
                 solid=False, lamp=dict(reach=36, strength=1.5)), "Lighthouse Lamp", (0, 19, 316))
    L.barrier_gate("Harbour Master's Boom", (0, 165), 0, 6.0, (6.5, 3, 22))
    L.slow_near((0, 165), 12, 4)
    L.lamps_along([(107, 95), (107, 10)], 0.01, 28)
    L.lamps_along([(60, -32), (-60, -32)], 0.01, 28)
    L.lamps_along([(-103, 25), (-96, 100)], 0.01, 28)
    for k, z in enumerate(range(175, 300, 25)):
        L.lamp(f"Pier Lamp {k + 1}", -5.5 if k % 2 else 5.5, z)
    L.house("Harbour Office", (-60, 150), (14, 6, 10), wall="#455A64", roof="#263238")
    L.star(-92, 60)
    L.star(0, 190)
    L.star(0, 270)
    for a, b in [((100, 80), (100, 30)), ((40, -25), (-40, -25)), ((0, 210), (0, 260))]:
        L.coins_along(a, b, 4)
    L.direction(-50, -25, 2, yaw=90)
    L.direction(-5, 142, 0, yaw=45)
    L.save_point(-91, 80, width=9)
    L.save_point(0, 230, width=6)
    L.decorate(30, margin=8)
    return L


@design(18)
def hoodoo_ledge():
    # Down the badlands in a long traverse of the canyon's wall, between hoodoos and fallen
    # rock, to a ledge 12 m below the rim where the bay is squeezed between two boulders.
    terrain = dict(seed=18, amplitude=1.2, wavelength=45, octaves=3,
                   hills=[dict(at=[-160, 0], to=[160, 0], radius=200, height=13)],
                   flats=[dict(at=[-60, 225], radius=22, blend=10, height=-1)],
                   course=dict(width=11, blend=8))
    L = Level(18, "Hoodoo Ledge", "badlands", (-120, -25, 120, 260), start=(-90, 0),
              start_yaw=90, speed=7, terrain=terrain, light=dict(preset="dusk", sunTurn=280))
    line = rounded([(-90, 0), (60, 10), (95, 45), (70, 85), (-70, 110), (-100, 150),
                    (-60, 185), (40, 190), (60, 215), (20, 235), (-40, 228, 5), (-52, 226, 3)],
                   24)
    L.track(line[:-1], 8.5)
    L.solution.append([-60, 225, 3])
    L.start_line(8)
    L.bay((-60, 225), -90, walls="back", wall_color="#A1887F")
    for k, dz in enumerate((-4.3, 4.3)):
        L.obstacle(dict(ROCK, size=[4, 3.5, 4], color="#8D4A2B"), f"Ledge Boulder {k + 1}",
                   (-61, 1.75, 225 + dz))
    for k, near in enumerate([(80, 60), (-80, 125), (50, 200)]):
        L.gap_on_path(f"Rock Fall {k + 1}", near, 4.4, dict(ROCK, size=[2.2, 1.6, 2.2]))
        L.slow_near(on_path(L, near), 10, 4.5)
    L.star(95, 40)
    L.star(-100, 150)
    L.star(60, 212)
    for a, b in [((-70, 2), (40, 8)), ((40, 95), (-50, 108)), ((-40, 188), (30, 190))]:
        L.coins_along(a, b, 4)
    L.direction(-80, 0, 0, yaw=90)
    L.direction(0, 232, 2, yaw=-90)
    L.save_point(-60, 106, yaw=-80)
    L.save_point(45, 192, yaw=90)
    L.decorate(35, margin=9)
    return L


def alpha_loop(start, cross, centre, radius, end, step=8):
    """A road that runs from `start` through `cross`, loops round `centre` (clockwise seen from
    above) and comes back through `cross` on its way to `end`, like the letter alpha."""
    def heading(a, b):
        return math.atan2(b[1] - a[1], b[0] - a[0])
    a_in = heading(cross, centre) + math.radians(40)  # out of the crossing, to the loop's left
    a_out = heading(cross, centre) - math.radians(40)  # back into it, from the loop's right
    ang0 = heading(centre, (cross[0] + math.cos(a_in) * 60, cross[1] + math.sin(a_in) * 60))
    ang1 = heading(centre, (cross[0] + math.cos(a_out) * 60, cross[1] + math.sin(a_out) * 60))
    # Clockwise from ang0 round to ang1, the long way.
    sweep = (ang0 - ang1) % (2 * math.pi)
    n = max(8, int(radius * sweep / step))
    loop = [(centre[0] + radius * math.cos(ang0 - sweep * k / n),
             centre[1] + radius * math.sin(ang0 - sweep * k / n)) for k in range(n + 1)]
    return [start, cross] + loop + [cross, end]


@design(20)
def glacier_lodge():
    # Up the glacier in one loop of the road round an ice knoll, crossing its own way in and
    # out like the letter alpha, to the ski lodge 17 m up, whose bay lies on the slope itself:
    # stop on it and hold the vehicle there.
    terrain = dict(seed=20, amplitude=0.9, wavelength=55, octaves=3,
                   hills=[dict(at=[-118, -40], to=[-118, 260], radius=200, height=18),
                          dict(at=[0, 165], radius=34, height=5)],
                   bay=dict(tilt=True, radius=8, blend=6),
                   course=dict(width=11, blend=8))
    L = Level(20, "Glacier Lodge", "glacier", (-110, -25, 110, 250), start=(85, 10),
              start_yaw=-50, speed=5, terrain=terrain, light=dict(preset="dusk", sunTurn=230))
    pts = alpha_loop((85, 10), (0, 80), (0, 165), 64, (-80, 12))
    line = rounded(pts[:-1] + [(-60, 30, 5), (-80, 12, 4), (-88, 0, 3)], 16)
    L.track(line[:-1], 8)
    L.solution.append([-88, 0, 3])
    L.start_line(7)
    bay_yaw = seg_yaw((-80, 12), (-88, 0))
    L.bay((-88, 0), bay_yaw, walls="sides", wall_color="#B3E5FC")
    lx, lz = L.at_local((-88, 0), bay_yaw, 0, 13)
    L.house("Ski Lodge", (lx, lz), (14, 7, 10), yaw=bay_yaw, wall="#6D4C41", roof="#ECEFF1")
    ice = dict(shape="box", size=[3, 3.2, 7], color="#B3E5FC", pattern="tiles",
               patternScale=1.5)
    L.edge_markers([(60, 30), (25, 60)], 7, 12, ice, "Ice Wall 1")
    L.edge_markers([(-30, 55), (-55, 30)], 7, 12, ice, "Ice Wall 2")
    L.obstacle(dict(shape="cone", size=[30, 14, 30], color="#E1F5FE", pattern="tiles",
                    patternScale=3), "Ice Knoll", (0, 7, 165))
    L.star(*pts[4])
    L.star(*pts[len(pts) // 2])
    L.star(*pts[-5])
    for k in range(6, len(pts) - 6, 3):
        L.coin(*pts[k])
    L.direction(70, 22, 0, yaw=-50)
    L.direction(-20, 60, 1, yaw=50)
    L.save_point(*pts[len(pts) // 2 - 4], yaw=0)
    L.save_point(-50, 38, yaw=50)
    L.decorate(70, margin=6)
    return L


@design(21)
def marsh_boardwalk():
    # Along the marsh's winding boardwalk between reeds and open water, under a boom, past a
    # log that rolls off the bank across it, to the boathouse jetty: past its angled bay, stop
    # and reverse in at a slant between the moored boats.
    L = Level(21, "Marsh Boardwalk", "marsh", (-130, -30, 130, 300), start=(-110, 0),
              start_yaw=45, speed=5.2, light=dict(preset="overcast", sunTurn=10))
    line = rounded([(-110, 0), (-70, 40), (-100, 90), (-60, 130), (0, 110), (40, 60),
                    (100, 70), (110, 130), (60, 170), (70, 230), (20, 250), (-40, 250, 5),
                    (-84, 250, 3)], 22)
    L.track(line, 7.5)
    L.start_line(7)
    # Backwards from where the vehicle stopped, its tail turning up into the slanted bay.
    corner = (-62, 250)
    bay = (corner[0] + 12 * 0.7071, corner[1] + 12 * 0.7071)
    reverse_into(L, (-84, 250), corner, bay, radius=9)
    L.pad("Jetty", (-58, 257), (56, 26), pattern="wood")
    L.bay(bay, -135, walls="", reversed_in=True)
    for k in (-1, 1):
        x, z = bay[0] + k * 5.1, bay[1]
        L.parked(f"Moored Boat {k + 2}", (x, z), -135, size=(2.2, 1.2, 6), color="#ECEFF1")
    L.house("Boathouse", (-48, 282), (26, 6, 8), wall="#5D4037", roof="#3E2723")
    for k, (c, size) in enumerate([((-30, 60), (50, 60)), ((60, 120), (60, 50)),
                                   ((10, 210), (60, 60)), ((-95, 200), (40, 90))]):
        L.water(f"Open Water {k + 1}", c, size, color="#4E7A6A")
    centre, yaw = L.nearest_on_path((40, 60))
    L.barrier_gate("Sluice Boom", centre, yaw, 6.0, (6.5, 3, 20))
    L.slow_near(centre, 12, 4)
    L.mover("Rolling Log", dict(shape="cylinder", axis="x", size=[1.4, 6, 1.4], color="#6D4C2F",
                                pattern="wood", patternScale=0.6), (130, 100), (40, 100), 8,
            trigger=before_on_path(L, (105, 100), 70), trigger_size=(10, 3, 3))
    post = dict(shape="cylinder", size=[0.5, 1.4, 0.5], color="#4E342E")
    for k, (a, b) in enumerate([((-70, 40), (-100, 88)), ((100, 72), (110, 128)),
                                ((62, 175), (70, 225))]):
        L.edge_markers([a, b], 5.2, 6, post, f"Boardwalk Post {k + 1}")
    L.star(-98, 70)
    L.star(106, 100)
    L.star(66, 200)
    for a, b in [((-60, 130), (-10, 114)), ((40, 62), (90, 68)), ((50, 250), (0, 258))]:
        L.coins_along(a, b, 4)
    L.direction(-90, 110, 2, yaw=45)
    L.direction(-76, 250, 3, yaw=90, width=8)
    L.save_point(-20, 122, yaw=-70)
    L.save_point(80, 150, yaw=40)
    L.save_point(40, 255, yaw=90)
    L.decorate(60, margin=5)
    return L


@design(22)
def midnight_boulevard():
    # Across the city at midnight in a staircase of avenues and streets: traffic crosses at two
    # junctions, two car park barriers lift on their plates, and at the end the vehicle backs
    # into a lock-up garage through its narrow door.
    L = Level(22, "Midnight Boulevard", "boulevard", (-140, -30, 140, 360), start=(-120, 0),
              start_yaw=90, speed=5, light=dict(preset="night", sunTurn=300))
    steps = [(-120, 0), (-40, 0), (-40, 70), (40, 70), (40, 140), (125, 140), (125, 210),
             (40, 210), (40, 270), (-40, 270), (-40, 330), (-54, 330, 5), (-90, 330, 3)]
    line = rounded(steps, 14)
    L.track(line, 10)
    L.start_line(9)
    garage = (-72, 310)  # the lock-up south of the last street, its door to the north
    reverse_into(L, (-90, 330), (-72, 330), garage, radius=11)
    L.bay(garage, 0, walls="", reversed_in=True)
    L.garage("Lock-up", garage, 0, door=3.6, color="#455A64", reversed_in=True)
    for k, x in enumerate([-88, -56]):
        L.house(f"Lock-up Row {k + 1}", (x, 310), (10, 4.5, 12), wall="#37474F", roof="#263238")
    L.lamps_along(line[:-1], 6.8, 30)
    # Blocks between the streets.
    # The cross streets the traffic takes (z = 35 and x = 75) stay open.
    L.ground.append(dict(name="Cross Street", shape="plane", position=[-55, L._y(), 35],
                         size=[150, 0.02, 10], color="#5A6068", pattern="asphalt",
                         patternScale=3, solid=False))
    L.ground.append(dict(name="Side Street", shape="plane", position=[75, L._y(), 140],
                         size=[10, 0.02, 100], color="#5A6068", pattern="asphalt",
                         patternScale=3, solid=False))
    for k, (cx, cz, w, d) in enumerate([(-85, 14, 60, 14), (-85, 56, 60, 18), (0, 18, 50, 22),
                                        (0, 52, 50, 14), (0, 110, 50, 50), (95, 105, 20, 50),
                                        (95, 176, 20, 40), (-10, 170, 70, 50),
                                        (-10, 235, 70, 40), (95, 250, 50, 50),
                                        (10, 305, 50, 40), (-110, 285, 30, 30)]):
        h = 14 + 4 * (k % 3)
        L.house(f"Tower {k + 1}", (cx, cz), (w, h, d),
                wall=["#37474F", "#455A64", "#263238", "#4E342E"][k % 4],
                roof=["#212121", "#1B2630"][k % 2])
        # Lit windows: a band round the tower on every floor.
        for f, y in enumerate(range(4, int(h) - 1, 4)):
            L.piece(dict(shape="box", size=[w + 0.2, 0.9, d + 0.2], color="#C9A95E",
                         emissive="#FFD98A70", pattern="checker", second="#1B2630",
                         patternScale=1.5, solid=False), f"Tower {k + 1} Windows {f + 1}",
                    (cx, y, cz))
    truck = dict(shape="box", size=[2.6, 3.0, 8], color="#B71C1C", pattern="stripes",
                 second="#F5F5F5", patternScale=1)
    for k, (c, along_x, reach) in enumerate([((-40, 35), True, 45), ((75, 140), False, 40)]):
        trigger = before_on_path(L, c, 60)
        if along_x:
            start, dest = (c[0] - reach, c[1]), (c[0] + reach, c[1])
        else:
            start, dest = (c[0], c[1] - reach), (c[0], c[1] + reach)
        L.mover(f"Night Traffic {k + 1}", dict(truck, color=["#B71C1C", "#0D47A1"][k]), start,
                dest, 10, trigger=trigger, trigger_size=(12, 3, 3),
                trigger_yaw=L.nearest_on_path(trigger)[1] + 90, yaw=90 if along_x else 0)
    for k, near in enumerate([(40, 105), (125, 175)]):
        centre, yaw = L.nearest_on_path(near)
        L.barrier_gate(f"Car Park Barrier {k + 1}", centre, yaw, 6.6, (7, 3, 20))
        L.slow_near(centre, 12, 4)
    L.star(-40, 50)
    L.star(125, 160)
    L.star(20, 270)
    for a, b in [((-100, 0), (-60, 0)), ((-20, 70), (20, 70)), ((60, 140), (90, 140)),
                 ((90, 210), (60, 210))]:
        L.coins_along(a, b, 3)
    L.direction(-50, 0, 1, yaw=90)
    L.direction(-60, 330, 3, yaw=90, width=8)
    L.save_point(40, 90)
    L.save_point(125, 190)
    L.save_point(10, 270, yaw=90)
    return L


def main(argv):
    if "--estimate" in argv:
        for n, fn in sorted(DESIGNS.items()):
            L = fn()
            print(f"level {n:2d} {L.title:28s} path {L.path_length():6.0f} m  "
                  f"about {L.estimate_seconds():5.0f} s")
        return 0
    wanted = [int(a) for a in argv if a.isdigit()] or sorted(DESIGNS)
    for n in wanted:
        print(DESIGNS[n]().write())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
