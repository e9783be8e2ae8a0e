#!/usr/bin/env python3
"""The designs of levels 6 to 22 (but 14 and 19, the ride levels, which are drawn by hand):
each function lays out one level with tools/levelkit.py.

    python3 tools/level_designs.py            # writes every designed level
    python3 tools/level_designs.py 6 7        # writes levels 6 and 7
    python3 tools/level_designs.py --estimate # prints path lengths and rough drive times
"""

import sys

from levelkit import (BARREL, CONE, CRATE, HAYBALE, ROCK, SNOWBANK, Level, rounded)

DESIGNS = {}


def design(number):
    def register(fn):
        DESIGNS[number] = fn
        return fn
    return register


@design(6)
def meadow_long_run():
    # A long run over open meadow: wide sweeping bends, hay bales marking the bends, a bay at
    # the far end between two rows of bales. Stars lie just off the ideal line in the bends.
    L = Level(6, "Meadow Long Run", "meadow", (-90, -20, 90, 320), speed=8)
    line = rounded([(0, 0), (0, 50), (55, 80), (60, 140), (20, 150), (-20, 120), (-60, 130),
                    (-65, 190), (-20, 215), (-60, 250), (-55, 295), (0, 305), (60, 295),
                    (65, 230), (25, 205, 6), (0, 215, 5), (0, 240, 4), (0, 256, 3)], 13)
    L.track(line[:-2], 11)
    L.track([(0, 215), (0, 240, 4), (0, 256, 3)], 8, name="Bay Lane", solution=False)
    L.solution += [[0, 240, 4], [0, 256, 3]]
    L.start_line(10)
    L.edge_markers([(57, 95), (59, 125)], 7, 6, HAYBALE, "Bale")
    L.edge_markers([(-62, 145), (-64, 175)], 7, 6, HAYBALE, "Bale")
    L.edge_markers([(63, 250), (64, 280)], 7, 6, HAYBALE, "Bale")
    L.bay((0, 256), 0)
    L.star(62, 112)
    L.star(-67, 160)
    L.star(-4, 309)
    for a, b in [((0, 10), (0, 45)), ((57, 90), (60, 135)), ((-60, 255), (-56, 290))]:
        L.coins_along(a, b, 4)
    L.direction(0, 8, 0)
    L.direction(0, 232, 4)
    L.save_point(-62, 200, yaw=0, width=11)
    L.decorate(40)
    return L


@design(7)
def pine_forest_trail():
    # A narrower trail through a pine forest: the trees stand close to the track, logs mark
    # the tight bends, and a chicane of barrels asks for a clean line before the bay.
    L = Level(7, "Pine Forest Trail", "forest", (-80, -20, 80, 300), speed=8)
    line = rounded([(0, 0), (0, 40), (-40, 60), (-55, 100), (-20, 120), (30, 110), (60, 140),
                    (55, 185), (10, 195), (-40, 185), (-60, 220), (-45, 260), (-5, 275),
                    (35, 262), (40, 235, 6), (20, 222, 5), (2, 232, 5), (0, 250, 4),
                    (0, 262, 3)], 12)
    L.track(line[:-2], 9)
    L.track([(0, 240), (0, 262)], 7, name="Bay Lane", solution=False)
    L.solution.append([0, 262, 3])
    L.start_line(8)
    log = dict(shape="cylinder", axis="x", size=[0.8, 2.2, 0.8], color="#6D4C2F",
               pattern="wood", patternScale=0.6)
    L.edge_markers([(-50, 75), (-54, 95)], 6.2, 5, log, "Log")
    L.edge_markers([(58, 150), (57, 175)], 6.2, 5, log, "Log")
    L.edge_markers([(-58, 200), (-56, 240)], 6.2, 6, log, "Log")
    L.bay((0, 262), 0, wall_color="#D7CCC8")
    L.star(-59, 100)
    L.star(64, 165)
    L.star(-64, 222)
    for a, b in [((0, 8), (0, 38)), ((-20, 121), (28, 111)), ((8, 196), (-36, 186))]:
        L.coins_along(a, b, 4)
    L.save_point(55, 170, width=9)
    L.direction(0, 6, 0)
    L.direction(-30, 122, 2, width=9)
    L.direction(1, 245, 4, width=7)
    L.decorate(110, margin=4)
    return L


@design(8)
def desert_dunes():
    # Open desert with dunes to climb: three ramps on the way, cacti and barrels along the
    # lanes, and a bay behind a row of crates.
    L = Level(8, "Desert Dunes", "desert", (-80, -20, 80, 280), speed=7)
    line = rounded([(0, 0), (0, 70), (50, 95), (55, 150), (10, 170), (-50, 160), (-60, 210),
                    (-20, 245), (20, 232, 6), (28, 212, 5), (10, 200, 5), (0, 215, 4),
                    (0, 228, 3)], 12)
    L.track(line[:-2], 9)
    L.track([(0, 205), (0, 228)], 7, name="Bay Lane", solution=False)
    L.solution.append([0, 228, 3])
    L.start_line(8)
    L.ramp("Dune 1", (0, 45), 0, 7, 1.2, 8, top=6)
    for near in [(0, 45), (55, 125), (-58, 190)]:
        L.slow_near(near, 16, 5)
    L.ramp_on_path("Dune 2", (55, 125), 7, 1.4, 9, top=4)
    L.ramp_on_path("Dune 3", (-58, 190), 7, 1.2, 8, top=6)
    cactus = dict(shape="capsule", size=[0.7, 2.6, 0.7], color="#3E8E41")
    L.edge_markers([(0, 10), (0, 65)], 5.8, 9, cactus, "Cactus")
    L.edge_markers([(53, 105), (55, 145)], 5.8, 7, BARREL, "Barrel")
    L.edge_markers([(-55, 170), (-60, 205)], 5.8, 7, BARREL, "Barrel")
    L.bay((0, 228), 0, wall_color="#D7B98E")
    L.star(4, 45)
    L.star(51, 125)
    L.star(-20, 170)
    for a, b in [((45, 94), (55, 118)), ((-52, 163), (-58, 184)), ((-22, 243), (15, 234))]:
        L.coins_along(a, b, 3)
    L.save_point(10, 170, yaw=90, width=9)
    L.direction(0, 6, 0)
    L.direction(22, 228, 2, yaw=180, width=9)
    L.direction(0, 212, 4, width=7)
    L.decorate(45)
    return L


@design(9)
def harbour_parallel():
    # A harbour quay between container stacks; the bay is a gap in a row of parked trucks
    # along the quay, entered from the lane beside it.
    L = Level(9, "Quay Side Parking", "harbour", (-90, -20, 90, 300), speed=8)
    line = rounded([(0, 0), (0, 50), (60, 70), (70, 120), (20, 140), (-60, 130), (-70, 180),
                    (-30, 200), (40, 190), (70, 215), (65, 260), (30, 276), (-40, 276, 6),
                    (-62, 262, 5), (-60, 240, 5), (-42, 228, 5), (-30, 228, 4)], 12)
    L.track(line, 9)
    L.pad("Quay Lane", (-6, 232.5), (58, 15))
    L.solution += [[-18, 228, 4], [-8, 230, 3], [-1, 233.8, 3], [4, 235, 3]]
    L.start_line(8)
    # The row of parked trucks along the quay's north edge, with the bay's gap between two:
    # twice the length of the long truck, entered forwards from the lane beside the row.
    for k, x in enumerate([-20, -8.75, 16.75, 28]):
        L.parked(f"Parked Truck {k + 1}", (x, 235), 90, size=(2.3, 2.4, 7.5))
    L.bay((4, 235), 90, width=3.6, length=10, walls="")
    L.edge_markers([(62, 80), (69, 112)], 5.8, 6, BARREL, "Bollard")
    L.edge_markers([(-64, 140), (-69, 172)], 5.8, 6, BARREL, "Bollard")
    L.edge_markers([(69, 225), (67, 250)], 5.8, 6, BARREL, "Bollard")
    L.star(75, 100)
    L.star(-75, 155)
    L.star(0, 282)
    for a, b in [((0, 8), (0, 45)), ((15, 140), (-50, 132)), ((-25, 199), (35, 191))]:
        L.coins_along(a, b, 4)
    L.save_point(-68, 165, width=9)
    L.save_point(70, 235, width=9)
    L.direction(0, 6, 0)
    L.direction(-50, 276, 1, yaw=90, width=9)
    L.direction(-30, 226, 4, yaw=90, width=9)
    L.decorate(30, margin=6)
    return L


@design(10)
def canyon_ramps():
    # The long canyon: two high ramps over rock shelves, narrow passes between boulders, two
    # save points on the way and the bay in a dead-end gorge.
    L = Level(10, "Canyon Ramps", "canyon", (-100, -20, 100, 380), speed=7)
    line = rounded([(0, 0), (0, 60), (60, 90), (70, 150), (20, 170), (-40, 160), (-80, 190),
                    (-75, 250), (-20, 265), (40, 250), (80, 280), (70, 340), (20, 360),
                    (-40, 350), (-70, 320, 6), (-50, 300, 5), (-20, 305, 5), (-4, 318, 4),
                    (0, 332, 3), (0, 345, 3)], 13)
    L.track(line[:-2], 9)
    L.track([(0, 322), (0, 345)], 7, name="Gorge Lane", solution=False)
    L.solution.append([0, 345, 3])
    L.start_line(8)
    L.ramp("Shelf 1", (0, 35), 0, 7, 1.6, 10, top=8)
    L.ramp_on_path("Shelf 2", (-78, 220), 7, 1.8, 11, top=10)
    for near in [(0, 35), (-78, 220), (69, 130), (-52, 265), (76, 310)]:
        L.slow_near(near, 15, 5)
    L.gap_on_path("Pass 1", (69, 130), 3.8, ROCK)
    L.gap_on_path("Pass 2", (-52, 265), 3.8, ROCK)
    L.gap_on_path("Pass 3", (76, 310), 3.8, ROCK)
    L.edge_markers([(62, 95), (68, 118)], 5.8, 6, ROCK, "Boulder")
    L.edge_markers([(-78, 195), (-77, 205)], 5.8, 5, ROCK, "Boulder")
    L.bay((0, 345), 0, wall_color="#C9A27E")
    L.star(4, 35)
    L.star(-82, 220)
    L.star(20, 366)
    for a, b in [((60, 92), (70, 125)), ((-20, 266), (35, 252)), ((15, 358), (-35, 351))]:
        L.coins_along(a, b, 4)
    L.save_point(-30, 163, yaw=90, width=9)
    L.save_point(76, 295, width=9)
    L.direction(0, 6, 0)
    L.direction(55, 250, 1, yaw=90, width=9)
    L.direction(-60, 305, 2, yaw=90, width=9)
    L.direction(0, 328, 4, width=7)
    L.decorate(30, margin=18)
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
