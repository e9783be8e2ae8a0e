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
