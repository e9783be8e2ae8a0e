"""A phone's shape in the browser build: held upright it shows the "turn your phone" page and
holds the game until it is turned or the player chooses to play upright; in landscape and
played upright the game fills the screen at the phone's own pixels, its HUD the touch panel
with every control on the screen. Run by web_test.py."""
import time
import unittest

import web_test as W
from cdp import Browser

# The same 19.5:9 phone held upright.
UPRIGHT_VIEW = dict(width=W.PHONE_VIEW["height"], height=W.PHONE_VIEW["width"],
                    deviceScaleFactor=W.PHONE_VIEW["deviceScaleFactor"], mobile=True,
                    screenOrientation={"type": "portraitPrimary", "angle": 0})
HUD = ["PauseBtn", "CameraBtn", "TimerPanel", "StarsPanel", "CoinsPanel", "GearLever", "GearP",
       "GearD", "GearR", "GasPedal", "BrakePedal", "LeftBtn", "RightBtn"]
TURN_SHOWN = "getComputedStyle(document.getElementById('turn')).display !== 'none'"


def play_upright(page):
    """Taps the turn page's "Play upright" and waits for the page to go."""
    page.wait(TURN_SHOWN, 20, "the turn-your-phone page")
    x, y = page.eval("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                     "(document.getElementById('upright').getBoundingClientRect())")
    page.touch("touchStart", [(x, y, 9)])
    page.touch("touchEnd", [])
    page.wait(f"!({TURN_SHOWN})", 10, "the turn page gone once the player plays upright")


def game_time_held(page, seconds=1.5):
    before = page.eval("tp.gameTime()")
    time.sleep(seconds)
    return abs(page.eval("tp.gameTime()") - before) < 0.05


class PhoneShape(unittest.TestCase):
    def test_an_upright_phone_shows_the_turn_page_and_holds_the_game_until_turned(self):
        with Browser(UPRIGHT_VIEW["width"], UPRIGHT_VIEW["height"]) as b:
            page = W.open_game(b, "?level=1&ad-consent=not-required", UPRIGHT_VIEW, touch=True)
            page.wait(TURN_SHOWN, 10, "the turn-your-phone page")
            self.assertIn("Turn your phone", page.eval("document.getElementById('turn').innerText"))
            self.assertTrue(game_time_held(page), "the game went on behind the page")
            page.send("Emulation.setDeviceMetricsOverride", **W.PHONE_VIEW)
            page.wait(f"!({TURN_SHOWN})", 10, "the turn page gone once the phone is turned")
            W.wait_scene(page, "InGame", 60)
            # Turning the phone is not leaving the game: no app-open ad greets the player.
            self.assertFalse(game_time_held(page), "the game stood still once turned")
            self.assertFalse(W.state(page)["ads"]["appOpen"]["shown"])

    def test_the_touch_panel_is_all_on_the_screen_in_landscape_and_played_upright(self):
        for shape, view in (("landscape", W.PHONE_VIEW), ("upright", UPRIGHT_VIEW)):
            with self.subTest(shape), Browser(view["width"], view["height"]) as b:
                page = W.open_game(b, "?level=1&ad-consent=not-required", view, touch=True)
                if shape == "upright":
                    play_upright(page)
                W.wait_scene(page, "InGame", 60)
                page.wait("tp.state().panel.controls === 'touch'", 10, "the touch panel")
                page.wait("tp.state().game.timerText !== ''", 10)
                self.assertFalse(game_time_held(page), "the game stood still")
                time.sleep(1)  # the HUD's widgets tween in
                width, height, scale = page.eval("[innerWidth, innerHeight, devicePixelRatio]")
                # Drawn at the phone's own pixels and shape, not a desktop window's scaled.
                screen = page.eval(
                    "Module.ccall('tp_web_rect', 'string', ['string'], ['PauseBtn'])")
                self.assertEqual([float(v) for v in screen.split()[4:]],
                                 [width * scale, height * scale])
                rects = {name: W.rect(page, name) for name in HUD}
                for name, r in rects.items():
                    self.assertIsNotNone(r, f"{name} is not on the screen")
                    inside = (r[0] >= -1 and r[1] >= -1 and r[2] <= width + 1
                              and r[3] <= height + 1)
                    self.assertTrue(inside, f"{name} at {r} is cut by the {width}x{height} screen")
                # No two controls a thumb presses overlap, however narrow the screen.
                thumbs = ["GearP", "GearD", "GearR", "GasPedal", "BrakePedal", "LeftBtn",
                          "RightBtn", "PauseBtn", "CameraBtn"]
                for i, a in enumerate(thumbs):
                    for b_ in thumbs[i + 1:]:
                        ra, rb = rects[a], rects[b_]
                        apart = (ra[2] <= rb[0] + 1 or rb[2] <= ra[0] + 1 or ra[3] <= rb[1] + 1
                                 or rb[3] <= ra[1] + 1)
                        self.assertTrue(apart, f"{a} at {ra} overlaps {b_} at {rb} ({shape})")
