#!/usr/bin/env python3
"""The test levels with relief (tests/levels, not shipped): the game's tests drive them and the
window shows them with `--levels tests/levels`.

    python3 tools/relief_levels.py     # writes tests/levels/level_01.json and level_02.json

1 "Ridge Terrace": rolling meadow with a hill and a dip beside the road, which climbs a bank to
  a bay on a levelled terrace at its top.
2 "Sloping Lot": ground given as a small grid of heights, the road levelled across as it winds
  up, and a bay that lies on the slope (tilted, not levelled).
"""

import os
import sys

from levelkit import ROOT, Level, rounded, seg_yaw

TESTS = os.path.join(ROOT, "tests", "levels")


def ridge_terrace():
    terrain = dict(seed=11, amplitude=1.2, wavelength=55, octaves=3,
                   hills=[dict(at=[-70, 150], to=[70, 150], radius=55, height=6),
                          dict(at=[-32, 62], radius=22, height=7),
                          dict(at=[34, 40], radius=16, height=-2.5)],
                   course=dict(width=12, blend=8))
    L = Level(1, "Ridge Terrace", "meadow", (-55, -20, 55, 175), speed=7, terrain=terrain)
    path = rounded([(0, 0), (0, 35), (12, 70), (4, 105), (0, 128), (0, 150)], 14)
    L.track(path, 10)
    L.start_line(10)
    L.bay((0, 150), 0, walls="sides")
    L.slow_near((0, 150), 24, 4)
    L.star(12, 70)
    L.coins_along((0, 10), (0, 30), 3)
    L.decorate(14)
    return L


def sloping_lot():
    # Heights every 40 m from (-60, -30): the ground rises to the north and a little to the east.
    rows = [[0, 0.5, 1, 1.5],
            [1.5, 2, 3, 3.5],
            [3, 4, 5, 5.5],
            [4.5, 5.5, 6.5, 7],
            [6, 7, 8.5, 9.5],
            [7.5, 8.75, 10.5, 11.5]]
    terrain = dict(heights=dict(min=[-60, -30], cell=40, rows=rows), amplitude=0.6,
                   wavelength=35, seed=5, course=dict(width=11, blend=6),
                   bay=dict(tilt=True, radius=8, blend=6))
    L = Level(2, "Sloping Lot", "forest", (-50, -20, 50, 160), speed=7, terrain=terrain)
    path = rounded([(0, 0), (0, 30), (-25, 60), (-20, 95), (6, 116), (22, 146)], 14)
    L.track(path, 10)
    L.start_line(10)
    L.bay((22, 146), seg_yaw((6, 116), (22, 146)), walls="sides+back")
    L.slow_near((22, 146), 20, 3.5)
    L.star(-25, 60)
    L.decorate(16)
    return L


def main():
    os.makedirs(TESTS, exist_ok=True)
    for level in (ridge_terrace(), sloping_lot()):
        print(level.write(TESTS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
