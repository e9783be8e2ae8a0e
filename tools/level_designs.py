#!/usr/bin/env python3
"""The designs of levels 2 to 22 (but 14 and 19, the ride levels, tools/ride_levels.py):
each function lays out one level with tools/levelkit.py.

    python3 tools/level_designs.py            # writes every designed level
    python3 tools/level_designs.py 6 7        # writes levels 6 and 7
    python3 tools/level_designs.py --estimate # prints path lengths and rough drive times
"""

import math
import sys

from levelkit import (BARREL, CONE, CRATE, HAYBALE, ROCK, SNOWBANK, THEMES, Level, r3,
                      rounded)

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


def zigzag(x_left, x_right, z0, dz, rows, start=(0, 0), lead=30):
    """A road that runs up from `start`, then back and forth across the field, `dz` apart."""
    pts = [start, (start[0], start[1] + lead)]
    z = z0
    for k in range(rows):
        a, b = (x_left, x_right) if k % 2 == 0 else (x_right, x_left)
        if k == 0:
            pts.append((start[0], z))
        pts.append((b, z + dz * 0.2))
        z += dz
        pts.append((b, z - dz * 0.2))
    return pts


@design(15)
def forest_creek():
    # A creek winds through the forest: the road crosses it three times on timber bridges,
    # a tractor pulls out of a farm lane, and log piles pinch the road at the crossings.
    L = Level(15, "Forest Creek", "forest", (-90, -20, 90, 340), speed=7.5)
    line = rounded(zigzag(-60, 60, 45, 52, 5) + [(40, 320, 6), (-10, 320, 5), (-40, 320, 4),
                                                  (-52, 320, 3)], 12)
    L.track(line, 8)
    L.start_line(7)
    for k, z in enumerate([70, 174, 226]):
        L.piece(dict(shape="plane", size=[200, 0.02, 7], color="#2F7FB5", pattern="stripes",
                     second="#3B8FC6", patternScale=3, solid=False), f"Creek {k + 1}",
                (0, L._y(), z))
    for k, near in enumerate([(60, 70), (60, 174), (-60, 226)]):
        L.ramp_on_path(f"Bridge {k + 1}", near, 7, 1.0, 7, top=9)
        L.slow_near(near, 16, 5)
    logs = dict(shape="cylinder", axis="z", size=[0.9, 2.6, 0.9], color="#6D4C2F",
                pattern="wood", patternScale=0.6)
    for k, near in enumerate([(0, 97), (0, 201), (0, 253)]):
        L.gap_on_path(f"Log Pile {k + 1}", near, 4.8, logs, depth=2)
        L.slow_near(near, 10, 5)
    L.mover("Tractor", dict(shape="box", size=[2.4, 2.6, 4.2], color="#2E7D32"), (-85, 120),
            (85, 128), 6, trigger=(40, 98), trigger_size=(3, 3, 10), yaw=90)
    L.bay((-52, 320), -90, wall_color="#D7CCC8")
    L.star(-67, 123)
    L.star(67, 279)
    L.star(10, 325)
    for z in (97, 149, 201):
        lane_coins(L, z, (-40, -20, 20, 40))
    L.save_point(-60, 123, width=8)
    L.save_point(60, 279, width=8)
    L.direction(60, 300, 1, width=8)
    L.direction(-30, 320, 4, yaw=90, width=8)
    L.decorate(120, margin=4)
    return L


@design(16)
def desert_convoy():
    # A convoy crosses the desert: three trucks set off across the road as you pass their
    # triggers, so the gaps between them have to be timed; the bay is between parked trailers.
    L = Level(16, "Desert Convoy", "desert", (-90, -20, 90, 360), speed=7.5)
    line = rounded([(0, 0), (0, 40), (-60, 60), (-65, 100), (60, 110), (65, 150), (-60, 165),
                    (-65, 205), (60, 215), (65, 255), (-50, 270), (-62, 305), (-20, 328, 6),
                    (26, 328, 5), (26, 310, 4), (26, 295, 3)], 12)
    L.track(line, 8)
    L.start_line(7)
    truck = dict(shape="box", size=[2.6, 3.0, 8], color="#B71C1C", pattern="stripes",
                 second="#F5F5F5", patternScale=1)
    # Each truck runs along x across a lane the road crosses; it starts once you pass its
    # trigger and is through before a careful driver arrives.
    L.mover("Convoy Truck 1", truck, (-85, 85), (85, 85), 9, trigger=(-30, 55),
            trigger_size=(3, 3, 10), yaw=90)
    L.mover("Convoy Truck 2", dict(truck, color="#0D47A1"), (-85, 190), (85, 190), 9,
            trigger=(30, 160), trigger_size=(3, 3, 10), yaw=90)
    L.mover("Convoy Truck 3", dict(truck, color="#E65100"), (-85, 290), (85, 290), 9,
            trigger=(0, 264), trigger_size=(3, 3, 10), yaw=90)
    L.parked("Trailer", (26, 284.5), 0, size=(2.4, 2.8, 8))
    L.bay((26, 295), 180, walls="sides", wall_color="#D7B98E")
    cactus = dict(shape="capsule", size=[0.7, 2.6, 0.7], color="#3E8E41")
    L.edge_markers([(-62, 70), (-64, 95)], 5.3, 7, cactus, "Cactus")
    L.edge_markers([(63, 120), (64, 145)], 5.3, 7, cactus, "Cactus")
    L.edge_markers([(-63, 175), (-64, 200)], 5.3, 7, BARREL, "Barrel")
    L.star(-70, 80)
    L.star(70, 232)
    L.star(-68, 288)
    for a, b in [((40, 112), (-40, 106)), ((40, 217), (-40, 212)), ((-20, 328), (15, 328))]:
        L.coins_along(a, b, 4)
    L.save_point(62, 130, width=8)
    L.save_point(-62, 185, width=8)
    L.save_point(62, 240, width=8)
    L.direction(-30, 58, 0, yaw=-70, width=8)
    L.direction(20, 328, 2, yaw=90, width=8)
    L.decorate(50)
    return L


def on_path(L, near):
    return L.nearest_on_path(near)[0]


def lane_coins(L, z, xs):
    for x in xs:
        L.coin(*on_path(L, (x, z)))


@design(17)
def harbour_night_shift():
    # The night shift on the quay: lamps along the lanes, barrel chicanes between container
    # stacks, a boom at the customs gate and the bay at the end of the quay before a parked
    # truck.
    L = Level(17, "Harbour Night Shift", "harbour", (-90, -20, 90, 350), speed=7.5)
    L.light = dict(preset="night")  # the quay by night
    line = rounded(zigzag(-62, 62, 40, 46, 6) + [(-62, 322), (30, 322, 5), (44, 322, 4),
                                                  (52, 322, 3)], 11)
    L.track(line, 8)
    L.start_line(7)
    L.lamps_along(line, 6, 26)
    for k, near in enumerate([(0, 86), (0, 178), (0, 270)]):
        L.gap_on_path(f"Chicane {k + 1}", near, 4.0, BARREL, depth=2)
        L.slow_near(near, 9, 5)
    centre = on_path(L, (25, 224))
    L.barrier_gate("Customs Boom", centre, L.nearest_on_path(centre)[1], 6.4, (7, 3, 22))
    L.slow_near(centre, 14, 4)
    L.pad("Quay", (40, 322), (60, 12))
    L.parked("Parked Truck 1", (69, 322), 90, size=(2.3, 2.4, 7.5))
    L.parked("Parked Truck 2", (77.2, 322), 90, size=(2.3, 2.4, 7.5))
    L.bay((52, 322), 90, walls="", width=3.6)
    L.star(-70, 109)
    L.star(70, 247)
    L.star(0, 328)
    for z in (132, 224, 270):
        lane_coins(L, z, (-40, -20, 20, 40))
    L.save_point(-62, 201, width=8)
    L.save_point(62, 247, width=8)
    L.direction(-62, 312, 2, width=8)
    L.direction(30, 322, 4, yaw=90, width=8)
    L.decorate(30, margin=6)
    return L


@design(18)
def quarry_heights():
    # Up the quarry's terraces: four ramps to climb and drop, boulders pinching the haul road
    # and a dump truck crossing the top level.
    L = Level(18, "Quarry Heights", "quarry", (-90, -20, 90, 360), speed=7)
    line = rounded(zigzag(-60, 60, 40, 50, 6) + [(-60, 344), (30, 344, 5), (42, 344, 4),
                                                  (50, 344, 3)], 11)
    L.track(line, 7.5)
    L.start_line(7)
    rock = dict(ROCK, size=[1.6, 1.2, 1.8])
    for k, near in enumerate([(-25, 90), (25, 140), (-25, 190), (25, 240)]):
        L.ramp_on_path(f"Terrace {k + 1}", near, 6.5, 1.4, 9, top=6)
        L.slow_near(on_path(L, near), 15, 4.5)
    for k, near in enumerate([(30, 90), (-30, 190), (30, 290)]):
        L.gap_on_path(f"Narrows {k + 1}", near, 3.8, rock)
        L.slow_near(on_path(L, near), 9, 4.5)
    L.mover("Dump Truck", dict(shape="box", size=[3, 3, 6.5], color="#F9A825"), (-84, 316),
            (84, 316), 8, trigger=on_path(L, (-20, 290)), trigger_size=(3, 3, 9), yaw=90)
    L.bay((50, 344), 90, wall_color="#BCAAA4")
    L.star(-67, 115)
    L.star(67, 265)
    L.star(0, 350)
    for z in (140, 240, 290):
        lane_coins(L, z, (-45, -10, 10, 45))
    L.save_point(60, 165, width=8)
    L.save_point(-60, 215, width=8)
    L.direction(30, 344, 4, yaw=90, width=8)
    L.decorate(45, margin=8)
    return L


@design(20)
def blizzard_run():
    # A blizzard on the high road: the narrowest road yet, gaps in the snowbanks on every lane,
    # a snowplough crossing ahead, and the bay at the end of a long straight.
    L = Level(20, "Blizzard Run", "snow", (-90, -20, 90, 360), speed=6.5)
    line = rounded(zigzag(-58, 58, 40, 48, 6) + [(-58, 334), (30, 334, 4), (42, 334, 3.5),
                                                  (50, 334, 3)], 10)
    L.track(line, 7)
    L.start_line(6)
    for k, near in enumerate([(20, 88), (-20, 136), (20, 184), (-20, 232), (20, 280)]):
        L.gap_on_path(f"Bank Gap {k + 1}", near, 3.8, SNOWBANK)
        L.slow_near(on_path(L, near), 10, 4)
    L.mover("Snowplough", dict(shape="box", size=[2.8, 2.6, 5.5], color="#FF8F00"),
            (-84, 208), (84, 208), 8, trigger=on_path(L, (30, 184)), trigger_size=(3, 3, 9),
            yaw=90)
    L.bay((50, 334), 90, wall_color="#CFD8DC")
    L.star(-64, 112)
    L.star(64, 160)
    L.star(-64, 304)
    for z in (88, 184, 280):
        lane_coins(L, z, (-40, -10, 40))
    L.save_point(58, 160, width=7)
    L.save_point(58, 256, width=7)
    L.save_point(-58, 304, width=7)
    L.direction(30, 334, 4, yaw=90, width=7)
    L.decorate(70, margin=5)
    return L


@design(21)
def canyon_gauntlet():
    # The gauntlet: a narrow canyon road through five rock gates, two high shelves, a boom to
    # lift and a boulder rolling across the road.
    L = Level(21, "Canyon Gauntlet", "canyon", (-100, -20, 100, 400), speed=7)
    line = rounded(zigzag(-66, 66, 40, 48, 7) + [(66, 382), (-30, 382, 5), (-44, 382, 4),
                                                  (-52, 382, 3)], 11)
    L.track(line, 7.5)
    L.start_line(7)
    for k, near in enumerate([(20, 88), (-20, 136), (20, 184), (-20, 232), (20, 328)]):
        L.gap_on_path(f"Rock Gate {k + 1}", near, 3.6, ROCK)
        L.slow_near(on_path(L, near), 9, 4.5)
    for k, near in enumerate([(-30, 184), (30, 280)]):
        L.ramp_on_path(f"Shelf {k + 1}", near, 6.5, 1.6, 10, top=8)
        L.slow_near(on_path(L, near), 16, 4.5)
    centre = on_path(L, (-30, 328))
    L.barrier_gate("Canyon Boom", centre, L.nearest_on_path(centre)[1], 6.4, (7, 3, 22))
    L.slow_near(centre, 14, 4)
    L.mover("Rolling Boulder", dict(shape="sphere", size=[3, 3, 3], color="#8D6E63"),
            (-95, 208), (95, 208), 9, trigger=on_path(L, (-40, 184)), trigger_size=(3, 3, 9))
    L.bay((-52, 382), -90, wall_color="#C9A27E")
    L.star(72, 64)
    L.star(-72, 304)
    L.star(0, 388)
    for z in (136, 232, 280):
        lane_coins(L, z, (-45, -5, 45))
    L.save_point(-66, 112, width=8)
    L.save_point(66, 256, width=8)
    L.save_point(66, 352, width=8)
    L.direction(-25, 382, 4, yaw=90, width=8)
    L.decorate(30, margin=18)
    return L


@design(22)
def midnight_grand_tour():
    # The grand tour at midnight: lamp-lit roads through everything the game has, two booms,
    # two crossing trucks, two ramps, barrel chicanes, and the last bay at the end of the quay.
    L = Level(22, "Midnight Grand Tour", "night", (-100, -20, 100, 400), speed=7)
    line = rounded(zigzag(-66, 66, 40, 48, 7) + [(66, 382), (-40, 382, 5), (-54, 382, 4),
                                                  (-62, 382, 3)], 11)
    L.track(line, 7.5)
    L.start_line(7)
    L.lamps_along(line, 5.8, 26)
    for k, near in enumerate([(25, 88), (-25, 232)]):
        L.ramp_on_path(f"Ramp {k + 1}", near, 6.5, 1.4, 9, top=6)
        L.slow_near(on_path(L, near), 15, 4.5)
    for k, near in enumerate([(-30, 136), (30, 280)]):
        centre = on_path(L, near)
        L.barrier_gate(f"Boom {k + 1}", centre, L.nearest_on_path(centre)[1], 6.4, (7, 3, 22))
        L.slow_near(centre, 14, 4)
    for k, near in enumerate([(30, 184), (-30, 328), (-30, 88)]):
        L.gap_on_path(f"Chicane {k + 1}", near, 3.8, BARREL, depth=2)
        L.slow_near(on_path(L, near), 9, 4.5)
    truck = dict(shape="box", size=[2.6, 3.0, 8], color="#B71C1C", pattern="stripes",
                 second="#F5F5F5", patternScale=1)
    L.mover("Night Truck 1", truck, (-95, 208), (95, 208), 9, trigger=on_path(L, (-40, 184)),
            trigger_size=(3, 3, 9), yaw=90)
    L.mover("Night Truck 2", dict(truck, color="#0D47A1"), (-95, 304), (95, 304), 9,
            trigger=on_path(L, (40, 280)), trigger_size=(3, 3, 9), yaw=90)
    L.pad("Last Quay", (-50, 382), (56, 12))
    L.parked("Parked Truck 1", (-79, 382), 90, size=(2.3, 2.4, 7.5))
    L.parked("Parked Truck 2", (-87.2, 382), 90, size=(2.3, 2.4, 7.5))
    L.bay((-62, 382), -90, walls="", width=3.6)
    L.star(72, 64)
    L.star(72, 160)
    L.star(-72, 304)
    for z in (136, 232, 328):
        lane_coins(L, z, (-45, -5, 45))
    L.save_point(-66, 112, width=8)
    L.save_point(66, 256, width=8)
    L.save_point(66, 352, width=8)
    L.direction(-20, 382, 4, yaw=90, width=8)
    L.decorate(20, margin=6)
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
