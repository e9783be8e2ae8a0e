"""A gamepad in the browser build: headless chromium has none, so fake_pad.js gives the page one
of the browser's standard mapping, whose buttons and axes the tests set. The game reads it
through SDL's browser joystick code, as a real pad; a trigger's travel and rumble go through
the page. Run by web_test.py."""
import os
import shutil
import tempfile
import time
import unittest

import web_test as W
from cdp import Browser
from png import read_png

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_pad.js")) as f:
    FAKE_PAD = f.read()
PLUGGED_IN = FAKE_PAD + "\nfakePad.connect(true);\n"

# The standard mapping's button numbers.
A, B, Y, LT, RT = 0, 1, 3, 6, 7
UP, DOWN, LEFT, RIGHT = 12, 13, 14, 15
QUIET = "ad-consent=not-required&ad-fill-rate=0"


def frames(page, n):
    """Waits until the game has run n more frames: the pad is read once a frame, however slowly
    the frames come."""
    page.wait(f"Module._tp_web_frames() >= {page.eval('Module._tp_web_frames()') + n}", 30,
              f"{n} game frames")


def press(page, button):
    """A button pressed and let go, each for a few frames."""
    page.eval(f"fakePad.button({button}, 1)")
    frames(page, 3)
    page.eval(f"fakePad.button({button}, 0)")
    frames(page, 3)


def push_stick(page, x):
    """The left stick pushed sideways to x, through its travel as a thumb moves it (SDL takes
    the first reading of each axis it hears of as where that axis rests)."""
    for v in (x / 3, 2 * x / 3, x):
        page.eval(f"fakePad.axis(0, {v})")
        frames(page, 2)


def focus(page):
    return W.state(page)["pad"]["focus"] or ""


def wait_focus(page, name, seconds=10):
    page.wait(f"(tp.state().pad.focus || '').endsWith('/{name}')", seconds,
              f"the pad's focus on {name}")


class PadInTheBrowser(W.Driving, unittest.TestCase):
    def test_the_pad_moves_the_focus_and_presses_play_on_the_menu(self):
        with Browser() as b:
            # A pad plugged in before the page was opened.
            page = W.open_game(b, f"?{QUIET}", scripts=[PLUGGED_IN])
            W.wait_scene(page, "Menu", 60)
            page.wait("tp.state().pad.reachable.includes('MenuPlay')", 20, "the menu's buttons")
            time.sleep(1)  # the menu's buttons tween in
            self.assertEqual(focus(page), "", "a focus shows before the pad is used")
            # The first move starts from PLAY.
            press(page, LEFT)
            wait_focus(page, "MenuShop")
            self.assert_ring_round(page, "MenuShop")
            press(page, RIGHT)
            wait_focus(page, "MenuPlay")
            press(page, A)
            page.wait("tp.state().pad.reachable.includes('Level1')", 20,
                      "the level selection")
            wait_focus(page, "Level1")
            # B is the back key: the level selection's back button, to the menu.
            page.wait("tp.state().pad.reachable.includes('LevelBack')", 10, "the back button")
            press(page, B)
            wait_focus(page, "MenuPlay")

    def assert_ring_round(self, page, name):
        """The focus frame stands round the widget, and is drawn yellow."""
        ring, widget = W.rect(page, "PadFocus"), W.rect(page, name)
        self.assertIsNotNone(ring, "no focus frame on the screen")
        self.assertTrue(ring[0] < widget[0] and ring[1] < widget[1] and
                        ring[2] > widget[2] and ring[3] > widget[3], f"{ring} round {widget}")
        work = tempfile.mkdtemp(prefix="tp-pad-")
        try:
            shot = os.path.join(work, "focus.png")
            page.screenshot(shot)
            top_bar = read_png(shot).mean(ring[0] + 4, ring[1], ring[2] - 4, widget[1])
        finally:
            shutil.rmtree(work, ignore_errors=True)
        self.assertTrue(top_bar[0] > 200 and top_bar[1] > 160 and top_bar[2] < 100,
                        f"the frame's top edge is {top_bar}, not yellow")

    def test_a_pad_plugged_in_during_level_1_shifts_drives_and_steers(self):
        with Browser() as b:
            page = W.open_game(b, f"?level=1&{QUIET}", scripts=[FAKE_PAD])
            W.wait_scene(page, "InGame", 60)
            page.wait("tp.gameTime() > 1", 30)
            page.eval("fakePad.connect()")
            frames(page, 2)
            press(page, UP)
            page.wait("tp.state().game.currentPoint === 'D'", 5, "the lever in D after d-pad up")
            # A trigger pulled part-way is read part-way, as on the desktop.
            page.eval(f"fakePad.button({RT}, 0.4)")
            page.wait("Math.abs(tp.padAxes()[3] - 0.4) < 0.01", 5, "the right trigger at 0.4")
            # Full gas straight ahead, over the coins and the star on the course's line: each
            # of their rumbles reaches the pad's motors.
            page.eval(f"fakePad.button({RT}, 1)")
            page.wait("tp.state().game.player.z > 40", 60, "the vehicle at the end of the lane")
            rumbles = W.state(page)["pad"]["rumble"]
            effects = page.eval("fakePad.effects")
            self.assertGreaterEqual(len([r for r in rumbles if r["reason"] == "coin"]), 2, rumbles)
            self.assertNotIn("crash", [r["reason"] for r in rumbles])
            self.assertEqual(len(effects), len(rumbles), f"{effects} for {rumbles}")
            coin = {"type": "dual-rumble", "duration": 80, "strongMagnitude": 0.16,
                    "weakMagnitude": 0.2}
            self.assertIn(coin, [{k: round(v, 3) if isinstance(v, float) else v
                                  for k, v in e.items()} for e in effects])
            # The course turns right, its bend lined with cones: the left trigger brakes to a
            # stop before it, then part gas and the stick to the right.
            page.eval(f"fakePad.button({RT}, 0); fakePad.button({LT}, 1)")
            self.wait_standstill(page, 0.3)
            page.eval(f"fakePad.button({LT}, 0); fakePad.button({RT}, 0.4)")
            push_stick(page, 0.6)
            self.assert_moves_and_turns(page, lambda: None)
            # Off the gas, the left trigger brakes to a stop; then d-pad down and Y shift.
            page.eval(f"fakePad.button({RT}, 0); fakePad.axis(0, 0); fakePad.button({LT}, 1)")
            self.wait_standstill(page, 0.3)
            page.eval(f"fakePad.button({LT}, 0)")  # held on, it would start to reverse
            self.wait_standstill(page, 0.02)
            press(page, DOWN)
            self.assertEqual(W.state(page)["game"]["pages"], [], "a page over the level")
            page.wait("tp.state().game.currentPoint === 'R'", 5, "the lever in R after d-pad down")
            press(page, Y)
            page.wait("tp.state().game.currentPoint === 'P'", 5, "the lever in P after Y")

    def wait_standstill(self, page, metres, seconds=30):
        """Waits until the vehicle goes less than the metres in half a second."""
        last = W.player(page)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            time.sleep(0.5)
            now = W.player(page)
            if abs(now[0] - last[0]) + abs(now[1] - last[1]) < metres:
                return
            last = now
        self.fail(f"the vehicle still went {metres} m in half a second after {seconds} s")
