#!/usr/bin/env python3
"""Pictures of the browser build at a phone's shape, held in landscape and upright: the menu's
level cards, level 1, a night level (13) and a relief level (3), for a look at how the world
draws in WebGL 2. The upright pictures are taken without touch, so that the game is drawn
rather than the "turn your phone" page.

    /usr/bin/python3 tools/web/shots.py [BUILD_WEB] [OUT_DIR]
"""
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests/web"))
import web_test as W  # noqa: E402
from web_phone_test import UPRIGHT_VIEW  # noqa: E402
from cdp import Browser  # noqa: E402

LEVELS = {"level1": 1, "night": 13, "relief": 3}


def shoot(b, shape, view, out):
    page = W.open_game(b, "?ad-consent=not-required&controls=touch", view)
    W.wait_scene(page, "Menu", 60)
    time.sleep(3.5)
    W.tap(page, "MenuPlay")
    time.sleep(2.5)
    page.screenshot(os.path.join(out, f"shot-{shape}-cards.png"))
    for name, level in LEVELS.items():
        url = f"{W.ADDRESS}/?level={level}&ad-consent=not-required&controls=touch"
        page.eval("tp.firstFrameMs = null")
        page.navigate(url)
        W.wait_first_frame(page, url)
        W.wait_scene(page, "InGame", 60)
        page.wait("tp.gameTime() > 5", 60, "five seconds of the level")
        page.screenshot(os.path.join(out, f"shot-{shape}-{name}.png"))
    errors = [line for line in page.eval("tp.log") if "rror" in line or "GL" in line]
    return errors


def main():
    W.SITE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/web"))
    out = sys.argv[2] if len(sys.argv) > 2 else "/tmp"
    W.start_server()
    try:
        for shape, view in (("landscape", W.PHONE_VIEW), ("upright", UPRIGHT_VIEW)):
            with Browser(view["width"], view["height"]) as b:
                for line in shoot(b, shape, view, out):
                    print(f"{shape}: {line}")
        print(f"pictures in {out}/shot-*.png")
        return 0
    finally:
        W.SERVER.kill()


if __name__ == "__main__":
    sys.exit(main())
