#!/usr/bin/env python3
"""The browser build in Debian's headless chromium, driven through the DevTools protocol: a
level played to its end by a scenario named in the address, the touch panel driven by touches,
the save kept across a reload and a killed browser, the picture beside the desktop's, and a
hidden page holding the game's time. The files beside this one add a gamepad (web_pad_test.py),
a damaged stored save (web_save_test.py) and a phone's shape (web_phone_test.py); they use the
helpers here and run with these tests.

    /usr/bin/python3 tests/web/web_test.py BUILD_WEB [DESKTOP_TRAILPARK [TEST...]]

BUILD_WEB is what tools/web/build.sh built (build/web); DESKTOP_TRAILPARK the desktop game,
whose picture the browser's is compared with (under xvfb-run; skipped without it).
"""
import gzip
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from png import read_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = None
DESKTOP = None
SERVER = None
ADDRESS = None

DESKTOP_VIEW = dict(width=1280, height=720, deviceScaleFactor=1, mobile=False)
# A 19.5:9 phone held in landscape.
PHONE_VIEW = dict(width=844, height=390, deviceScaleFactor=2, mobile=True,
                  screenOrientation={"type": "landscapePrimary", "angle": 90})


def start_server():
    global SERVER, ADDRESS
    SERVER = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools/web/serve.py"),
                               "--dir", SITE, "--port", "0"], stdout=subprocess.PIPE, text=True)
    line = SERVER.stdout.readline()
    m = re.search(r"(http://127\.0\.0\.1:\d+)/", line)
    if not m:
        raise RuntimeError(f"the server did not say where it serves: {line!r}")
    ADDRESS = m.group(1)


def open_game(browser, query="", view=DESKTOP_VIEW, touch=False, scripts=()):
    """The game's page; each of scripts runs in every document the page opens, before its own."""
    page = browser.page()
    page.send("Page.enable")
    page.send("Emulation.setDeviceMetricsOverride", **view)
    if touch:
        page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    for source in scripts:
        page.send("Page.addScriptToEvaluateOnNewDocument", source=source)
    url = f"{ADDRESS}/{query}"
    page.navigate(url)
    wait_first_frame(page, url)
    return page


def wait_first_frame(page, url):
    # The address too: a browser started again on its profile may still show the page before.
    page.wait(f"location.href === {url!r} && typeof tp === 'object' && tp.firstFrameMs !== null",
              60, "the game's first frame")


def state(page):
    return page.eval("tp.state()")


def wait_scene(page, scene, seconds):
    page.wait(f"tp.state().scene === '{scene}'", seconds, f"the scene {scene}")


def rect(page, name):
    """A widget's rectangle in the page's CSS pixels, top left first: (x0, y0, x1, y1)."""
    text = page.eval(f"Module.ccall('tp_web_rect', 'string', ['string'], ['{name}'])")
    if not text:
        return None
    x, y, w, h, sw, sh = (float(v) for v in text.split())
    cw, ch = page.eval("[innerWidth, innerHeight]")
    return (x / sw * cw, (1 - (y + h) / sh) * ch, (x + w) / sw * cw, (1 - y / sh) * ch)


def centre(r):
    return ((r[0] + r[2]) / 2, (r[1] + r[3]) / 2)


def tap(page, name, finger=9):
    r = rect(page, name)
    if r is None:
        raise AssertionError(f"no widget {name} on the screen")
    x, y = centre(r)
    page.touch("touchStart", [(x, y, finger)])
    time.sleep(0.15)
    page.touch("touchEnd", [])
    time.sleep(0.15)


def player(page):
    p = state(page)["game"]["player"]
    return (p["x"], p["z"])


def heading(a, b):
    """The direction of travel from point a to point b (x, z), in radians."""
    return math.atan2(b[0] - a[0], b[1] - a[1])


def turned_degrees(h0, h1):
    return abs(math.degrees(math.atan2(math.sin(h1 - h0), math.cos(h1 - h0))))


class Driving:
    def assert_moves_and_turns(self, page, hold):
        """With the gas and the right steering held, the vehicle goes some metres on a curve."""
        start = player(page)
        track = []
        for _ in range(4):
            time.sleep(0.8)
            track.append(player(page))
            hold()
        moved = ((track[-1][0] - start[0]) ** 2 + (track[-1][1] - start[1]) ** 2) ** 0.5
        self.assertGreater(moved, 2.0, f"the vehicle moved {moved:.2f} m: {track}")
        turned = turned_degrees(heading(track[0], track[1]), heading(track[2], track[3]))
        self.assertGreater(turned, 5.0, f"the heading changed {turned:.1f} degrees: {track}")


class BrowserGame(Driving, unittest.TestCase):
    def test_a_scenario_in_the_address_plays_level_1_to_its_completion_page(self):
        with Browser() as b:
            page = open_game(b, "?script=play_park_level1")
            page.wait("tp.exitStatus !== null", 240, "the scenario's end")
            self.assertEqual(page.eval("tp.exitStatus"), 0, page.eval("tp.log.join('\\n')"))
            s = state(page)
            self.assertEqual(s["scene"], "InGame")
            self.assertIn("LevelCompletedPanel", s["game"]["pages"])

    def test_touches_press_the_gas_pedal_and_steer(self):
        with Browser(*(PHONE_VIEW["width"], PHONE_VIEW["height"])) as b:
            page = open_game(b, "?level=1", PHONE_VIEW, touch=True)
            # A new player is asked for consent first, over the boot screen (the level waits for
            # the answer), and shown the controls.
            page.wait("tp.state().scene === 'InGame' || "
                      "tp.state().pad.reachable.includes('ConsentAccept')", 30,
                      "the level or the consent form")
            if "ConsentAccept" in state(page)["pad"]["reachable"]:
                tap(page, "ConsentAccept")
            wait_scene(page, "InGame", 30)
            page.wait("tp.state().panel.controls === 'touch'", 10, "the touch panel")
            page.wait("tp.state().game.timerText !== ''", 10)
            for name in ("HintSkip",):
                if name in state(page)["pad"]["reachable"]:
                    tap(page, name)
                    page.wait(f"!tp.state().pad.reachable.includes('{name}')", 5, f"{name} gone")
            tap(page, "GearD")
            page.wait("tp.state().game.currentPoint === 'D'", 5, "the lever in D")
            gas, right = centre(rect(page, "GasPedal")), centre(rect(page, "RightBtn"))
            fingers = [(gas[0], gas[1], 1), (right[0], right[1], 2)]

            def hold():
                page.touch("touchMove", fingers)
                inputs = state(page)["panel"]["inputs"]
                self.assertGreater(inputs["gas"], 0.5, inputs)
                self.assertGreater(inputs["right"], 0.5, inputs)

            # Two fingers at once, each on its own control.
            page.touch("touchStart", fingers[:1])
            page.touch("touchStart", fingers)
            self.assert_moves_and_turns(page, hold)
            page.touch("touchEnd", [])

    def test_keys_shift_drive_and_steer(self):
        with Browser() as b:
            page = open_game(b, "?level=1&ad-consent=not-required")
            wait_scene(page, "InGame", 30)
            page.wait("tp.gameTime() > 1", 30)
            page.key("keyDown", "f", "KeyF", 70)
            page.key("keyUp", "f", "KeyF", 70)
            page.wait("tp.state().game.currentPoint === 'D'", 5, "the lever in D")
            page.key("keyDown", "w", "KeyW", 87)
            page.key("keyDown", "d", "KeyD", 68)
            self.assert_moves_and_turns(page, lambda: None)
            page.key("keyUp", "w", "KeyW", 87)
            page.key("keyUp", "d", "KeyD", 68)

    def test_progress_survives_a_reload_and_a_killed_browser(self):
        profile = tempfile.mkdtemp(prefix="tp-profile-")
        try:
            b = Browser(profile=profile).start()
            try:
                page = open_game(b, "?script=play_park_level1")
                page.wait("tp.exitStatus !== null", 240, "the scenario's end")
                self.assertEqual(page.eval("tp.exitStatus"), 0)
                page.wait("tp.save.allStored()", 10, "the completion in the browser's storage")
                page.eval("tp.firstFrameMs = null")  # set again by the reloaded page
                page.send("Page.reload")
                wait_first_frame(page, f"{ADDRESS}/?script=play_park_level1")
                prefs = state(page)["prefs"]
                self.assertEqual(prefs.get("IsLevelUnlock2OfMode1", {}).get("value"), "true")
                self.assertEqual(prefs.get("CurrentLevelStar1OfMode1", {}).get("value"), 5)
                self.assertEqual(prefs.get("Coins", {}).get("value"), 70)
                # One more write; the browser is killed the moment it is stored.
                page.navigate(f"{ADDRESS}/?script=web_one_write")
                wait_first_frame(page, f"{ADDRESS}/?script=web_one_write")
                page.wait("'tp.test.written' in tp.state().prefs && tp.save.allStored()", 30,
                          "the write in the browser's storage")
            finally:
                b.kill()
            b = Browser(profile=profile).start()
            try:
                page = open_game(b)
                prefs = state(page)["prefs"]
                self.assertEqual(prefs.get("tp.test.written", {}).get("value"), 7, prefs)
                self.assertEqual(prefs.get("Coins", {}).get("value"), 70)
            finally:
                b.stop()
        finally:
            shutil.rmtree(profile, ignore_errors=True)

    def test_a_second_tab_reads_the_save_and_stores_nothing(self):
        with Browser() as b:
            first = open_game(b, "?ad-consent=not-required")
            second = b.new_page()
            second.send("Page.enable")
            second.send("Emulation.setDeviceMetricsOverride", **DESKTOP_VIEW)
            url = f"{ADDRESS}/?ad-consent=not-required"
            second.navigate(url)
            wait_first_frame(second, url)
            self.assertFalse(first.eval("tp.save.readOnly"))
            self.assertTrue(second.eval("tp.save.readOnly"))
            notice = second.eval("document.getElementById('notice').textContent")
            self.assertIn("another tab", notice)
            second.wait("tp.gameTime() > 1", 30)
            self.assertEqual(second.eval("tp.save.stored"), 0)

    @unittest.skipUnless(shutil.which("xvfb-run"), "needs xvfb-run for the desktop picture")
    def test_level_1_has_its_widgets_where_the_desktop_picture_has_them(self):
        if not DESKTOP:
            self.skipTest("no desktop game given")
        work = tempfile.mkdtemp(prefix="tp-pictures-")
        try:
            desktop_png = os.path.join(work, "desktop.png")
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", DESKTOP,
                            "--level", "1", "--controls", "touch", "--window-size", "1280x720",
                            "--ad-consent", "not-required",
                            "--seconds", "4", "--mute", "--data-dir", os.path.join(work, "d"),
                            "--screenshot", desktop_png], check=True, timeout=300,
                           stdout=subprocess.DEVNULL)
            with Browser() as b:
                page = open_game(b, "?level=1&controls=touch&ad-consent=not-required")
                page.wait("tp.gameTime() >= 4", 60, "four seconds of level 1")
                browser_png = os.path.join(work, "browser.png")
                page.screenshot(browser_png)
                names = ["PauseBtn", "CameraBtn", "GearP", "GearD", "GearR", "GasPedal",
                         "BrakePedal", "LeftBtn", "RightBtn", "ArrowBtn", "AccelBtn"]
                rects = {n: rect(page, n) for n in names}
            desktop, browser = read_png(desktop_png), read_png(browser_png)
            self.assertEqual((browser.width, browser.height), (1280, 720))
            self.assertEqual((desktop.width, desktop.height), (1280, 720))
            self.assertGreater(browser.spread(), 20, "the browser's picture is blank")
            for name, r in rects.items():
                self.assertIsNotNone(r, f"{name} is not on the browser's screen")
                a, d = browser.mean(*r), desktop.mean(*r)
                diff = max(abs(x - y) for x, y in zip(a, d))
                self.assertLess(diff, 40, f"{name} at {r}: browser {a}, desktop {d}")
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def test_a_hidden_page_stops_game_time(self):
        with Browser() as b:
            page = open_game(b, "?level=1&ad-consent=not-required")
            wait_scene(page, "InGame", 30)
            page.wait("tp.gameTime() > 1", 30)
            hide = ("Object.defineProperty(document, 'hidden', {value: %s, configurable: true});"
                    "Object.defineProperty(document, 'visibilityState', {value: '%s', "
                    "configurable: true});document.dispatchEvent(new Event('visibilitychange'));")
            page.eval(hide % ("true", "hidden"))
            time.sleep(0.5)
            held = page.eval("tp.gameTime()")
            frames = page.eval("tp.frames()")
            time.sleep(1.5)
            self.assertGreater(page.eval("tp.frames()"), frames, "the page stopped drawing")
            self.assertAlmostEqual(page.eval("tp.gameTime()"), held, delta=0.05)
            page.eval(hide % ("false", "visible"))
            # Back in front the game goes on, unless it shows the app-open ad first, which holds
            # it as a phone's system would (as after a minimised window).
            page.wait(f"tp.gameTime() > {held} + 0.3 || tp.state().ads.appOpen.shown", 10,
                      "the game going on or its app-open ad")

    def test_the_download_fits_in_12_mb(self):
        total = 0
        for name in os.listdir(SITE):
            path = os.path.join(SITE, name)
            if os.path.isfile(path) and not name.endswith(".log"):
                with open(path, "rb") as f:
                    total += len(gzip.compress(f.read(), compresslevel=6))
        self.assertLessEqual(total, 12 * 1000 * 1000, f"{total} bytes compressed")


# The other test files take their helpers from this one, run as a program or imported.
sys.modules.setdefault("web_test", sys.modules[__name__])
from web_pad_test import PadInTheBrowser  # noqa: E402,F401
from web_phone_test import PhoneShape  # noqa: E402,F401
from web_save_test import DamagedSave  # noqa: E402,F401


def main():
    global SITE, DESKTOP
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    SITE = os.path.abspath(sys.argv[1])
    DESKTOP = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    start_server()
    try:
        prog = unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:], exit=False)
        r = prog.result
        bad = len(r.failures) + len(r.errors)
        print(f"browser tests: {r.testsRun - bad - len(r.skipped)} passed, {bad} failed, "
              f"{len(r.skipped)} skipped")
        return 0 if r.wasSuccessful() else 1
    finally:
        SERVER.kill()


if __name__ == "__main__":
    sys.exit(main())
