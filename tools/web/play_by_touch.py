#!/usr/bin/env python3
"""Plays level 1 of the browser build by touch, as a player on a phone would: a 19.5:9 phone
held in landscape (chromium's device emulation), the gas pedal, the brake and the steering
buttons pressed by touches sent through the DevTools protocol, then the lever tapped into P.
Leaves screenshots of the drive in OUT_DIR and says whether the level was completed.

    /usr/bin/python3 tools/web/play_by_touch.py [BUILD_WEB] [OUT_DIR]
"""
import math
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests/web"))
import web_test as W  # noqa: E402
from cdp import Browser  # noqa: E402

BAY_Z = 175.6  # where level 1's parking spot holds the first vehicle


def press(page, points):
    try:
        page.touch("touchStart" if points else "touchEnd", points)
    except RuntimeError:
        pass  # nothing was down to let go of


def main():
    W.SITE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/web"))
    out = sys.argv[2] if len(sys.argv) > 2 else "/tmp"
    W.start_server()
    try:
        with Browser(W.PHONE_VIEW["width"], W.PHONE_VIEW["height"]) as b:
            page = W.open_game(b, "?level=1&ad-auto-close=yes", W.PHONE_VIEW, touch=True)
            W.wait_scene(page, "InGame", 30)
            page.wait("tp.state().game.timerText !== ''", 10)
            for name in ("ConsentAccept", "HintSkip"):
                if name in W.state(page)["pad"]["reachable"]:
                    W.tap(page, name)
                    time.sleep(0.5)
            W.tap(page, "GearD")
            c = {n: W.centre(W.rect(page, n)) for n in ("GasPedal", "BrakePedal", "LeftBtn",
                                                          "RightBtn")}
            page.screenshot(os.path.join(out, "touch-start.png"))
            last = None
            deadline = time.monotonic() + 150
            while time.monotonic() < deadline:
                p = W.state(page)["game"]["player"]
                now = time.monotonic()
                speed = 0 if last is None else (p["z"] - last[1]) / max(now - last[0], 1e-3)
                last = (now, p["z"])
                fingers = []
                if p["z"] < BAY_Z - 0.3:
                    # Slower the nearer the bay: about the speed the brake stops in what is left.
                    limit = max(1.0, math.sqrt(4 * max(0.0, BAY_Z - p["z"])))
                    if speed > limit:
                        fingers.append((*c["BrakePedal"], 3))
                    elif speed < 0.7 * limit:
                        fingers.append((*c["GasPedal"], 1))
                elif abs(speed) > 0.05:
                    fingers.append((*c["BrakePedal"], 3))
                else:
                    break
                if p["x"] > 0.3:
                    fingers.append((*c["LeftBtn"], 2))
                elif p["x"] < -0.3:
                    fingers.append((*c["RightBtn"], 2))
                press(page, fingers)
                time.sleep(0.05)
            press(page, [])
            page.screenshot(os.path.join(out, "touch-bay.png"))
            W.tap(page, "GearP")
            page.wait("tp.state().game.pages.includes('LevelCompletedPanel')", 15,
                      "the level-complete page")
            time.sleep(3)
            page.screenshot(os.path.join(out, "touch-complete.png"))
            print(f"level 1 completed by touch; screenshots in {out}/touch-*.png")
            return 0
    finally:
        W.SERVER.kill()


if __name__ == "__main__":
    sys.exit(main())
