#!/usr/bin/env python3
"""Plays levels of the browser build by touch, as a player on a phone would: a 19.5:9 phone
(chromium's device emulation) held in landscape or upright (where the player chooses to play
upright), the gas pedal, the brake and the steering buttons pressed by touches sent through the
DevTools protocol along the level's route, then the lever tapped into P. Leaves screenshots of
each drive in OUT_DIR (its start, its middle, the bay and the level-complete page) and says
whether each level was completed. --scale is the phone's pixels to a CSS pixel: 3 makes the
landscape pictures 2532 x 1170.

    /usr/bin/python3 tools/web/play_by_touch.py [--level N]... [--shape landscape|upright]...
        [--scale N] [BUILD_WEB] [OUT_DIR]

By default levels 1 and 3 (a relief level: down a slope to a shed's narrow door), each in both
shapes. TRAILPARK_TOUCH_DEBUG=1 prints every step of the thumbs.
"""
import argparse
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests/web"))
import web_test as W  # noqa: E402
import touch_driver as T  # noqa: E402
from cdp import Browser  # noqa: E402


def play(level, shape, scale, out):
    view = {**T.VIEWS[shape], "deviceScaleFactor": scale}
    name = f"touch-{level:02d}-{shape}"
    with Browser(view["width"], view["height"]) as b:
        page = T.open_level(b, level, shape, view)
        page.screenshot(os.path.join(out, f"{name}-start.png"))
        middle = []

        def on_the_way(share):
            if not middle and share > 0.5:
                page.screenshot(os.path.join(out, f"{name}-middle.png"))
                middle.append(share)

        hands, seconds = T.drive(page, level, on_the_way=on_the_way)
        page.screenshot(os.path.join(out, f"{name}-bay.png"))
        T.park(page, hands)
        time.sleep(3)
        page.screenshot(os.path.join(out, f"{name}-complete.png"))
        print(f"level {level} held {shape}: completed by touch in {seconds:.0f} s of game time")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--level", type=int, action="append")
    ap.add_argument("--shape", choices=sorted(T.VIEWS), action="append")
    ap.add_argument("--scale", type=float, default=W.PHONE_VIEW["deviceScaleFactor"])
    ap.add_argument("site", nargs="?", default=os.path.join(ROOT, "build/web"))
    ap.add_argument("out", nargs="?", default="/tmp")
    a = ap.parse_args()
    W.SITE = os.path.abspath(a.site)
    W.start_server()
    try:
        for level in a.level or [1, 3]:
            for shape in a.shape or ["landscape", "upright"]:
                play(level, shape, a.scale, a.out)
        print(f"screenshots in {a.out}/touch-*.png")
        return 0
    finally:
        W.SERVER.kill()


if __name__ == "__main__":
    sys.exit(main())
