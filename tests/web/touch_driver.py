"""A player's thumbs on the browser build's touch panel: drives a level along the route its file
gives (the autopilot's points), pressing the gas pedal, the brake and the steering buttons by
touches sent through the DevTools protocol, stops in the bay and taps the lever into P. Used by
the browser tests and by tools/web/play_by_touch.py."""
import json
import math
import os
import time

import web_phone_test as P
import web_test as W

VIEWS = {"landscape": W.PHONE_VIEW, "upright": P.UPRIGHT_VIEW}
DEBUG = os.environ.get("TRAILPARK_TOUCH_DEBUG") == "1"


class Route:
    """A level's route: its points (x, z) with the speed each asks for, measured along its
    length."""

    def __init__(self, level):
        with open(os.path.join(W.ROOT, f"content/levels/level_{level:02d}.json")) as f:
            solution = json.load(f)["solution"]
        cruise = solution.get("speed", 8)
        self.points = [(p[0], p[1]) for p in solution["points"]]
        self.speeds = [p[2] if len(p) > 2 else cruise for p in solution["points"]]
        self.along = [0.0]
        for a, b in zip(self.points, self.points[1:]):
            self.along.append(self.along[-1] + math.dist(a, b))
        self.length = self.along[-1]

    def locate(self, pos, near):
        """How far along the route the point nearest pos is, looking only a little behind and
        ahead of `near` (metres along) so that a route passing by itself is not taken short."""
        best, best_d = near, float("inf")
        for i, (a, b) in enumerate(zip(self.points, self.points[1:])):
            if self.along[i + 1] < near - 10 or self.along[i] > near + 25:
                continue
            ab = (b[0] - a[0], b[1] - a[1])
            span = max(self.along[i + 1] - self.along[i], 1e-6)
            t = ((pos[0] - a[0]) * ab[0] + (pos[1] - a[1]) * ab[1]) / (span * span)
            t = min(1.0, max(0.0, t))
            q = (a[0] + ab[0] * t, a[1] + ab[1] * t)
            d = math.dist(pos, q)
            if d < best_d:
                best, best_d = self.along[i] + t * span, d
        return best

    def at(self, s):
        """The point s metres along (past the end, on along the last stretch's line, so that
        the thumbs aim along the bay rather than at its middle), and the speed asked for
        there."""
        s = max(s, 0.0)
        for i in range(len(self.points) - 1):
            if s <= self.along[i + 1] or i == len(self.points) - 2:
                span = max(self.along[i + 1] - self.along[i], 1e-6)
                t = (s - self.along[i]) / span
                a, b = self.points[i], self.points[i + 1]
                return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), self.speeds[i + 1]
        return self.points[-1], self.speeds[-1]


class Hands:
    """The fingers on the screen. The protocol presses the points of a touchStart that were not
    down, but lifts none that are left out: a finger taken away lifts all, then the others go
    down again."""

    def __init__(self, page):
        self.page, self.down = page, []

    def hold(self, fingers):
        if fingers == self.down:
            return
        if not set(self.down) <= set(fingers):
            self.lift()
        if fingers:
            self.page.touch("touchStart", fingers)
        self.down = fingers

    def lift(self):
        if self.down:
            self.page.touch("touchEnd", [])
        self.down = []


def clear_pages(page, reachable):
    """A new player is asked for consent and shown the controls; a hint may stop the drive."""
    for name in ("ConsentAccept", "HintSkip"):
        if name in reachable:
            W.tap(page, name)
            time.sleep(0.3)
            return True
    return False


def open_level(browser, level, shape, view=None):
    """The level on a phone of the shape; upright, the player chooses to play so."""
    view = view or VIEWS[shape]
    page = W.open_game(browser, f"?level={level}&ad-auto-close=yes", view, touch=True)
    if shape == "upright":
        P.play_upright(page)
    page.wait("tp.state().scene === 'InGame' || "
              "tp.state().pad.reachable.includes('ConsentAccept')", 60,
              "the level or the consent form")
    clear_pages(page, W.state(page)["pad"]["reachable"])
    W.wait_scene(page, "InGame", 60)
    page.wait("tp.state().game.timerText !== ''", 20, "the level's timer")
    return page


def drive(page, level, seconds=600, on_the_way=None):
    """Drives the level's route to its bay and stops there; on_the_way(share) is called as it
    goes (share: 0 to 1 of the route). Returns the hands, the handbrake still held, and the game
    seconds the drive took. Speeds are taken in game time: real time runs ahead of it when
    frames come slowly."""
    route = Route(level)
    clear_pages(page, W.state(page)["pad"]["reachable"])
    W.tap(page, "GearD")
    page.wait("tp.state().game.currentPoint === 'D'", 5, "the lever in D")
    c = {n: W.centre(W.rect(page, n))
         for n in ("GasPedal", "BrakePedal", "LeftBtn", "RightBtn", "HandbrakeBtn")}
    hands, seen, steer = Hands(page), None, 0
    last = None
    speed, s, start = 0.0, 0.0, None
    progress = None  # the furthest along, and the game time it was reached
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        now, p, reachable, pages = page.eval(
            "(s => [tp.gameTime(), s.game.player, s.pad.reachable, s.game.pages])(tp.state())")
        if "SaveMeCrash" in pages or "LevelFailed" in pages:
            raise AssertionError(f"level {level}: {pages} {s:.1f} m along the route at {p}")
        if start is None:
            start, progress = now, (0.0, now)
        if reachable != seen:
            seen = reachable
            hands.lift()
            if clear_pages(page, reachable):
                continue
        pos, heading = (p["x"], p["z"]), math.radians(p["yaw"])
        if last is not None and now - last[0] >= 0.05:
            # Signed: the brake pedal held at a standstill backs the vehicle up.
            dx, dz = pos[0] - last[1][0], pos[1] - last[1][1]
            speed = (dx * math.sin(heading) + dz * math.cos(heading)) / (now - last[0])
        if last is None or now - last[0] >= 0.05:
            last = (now, pos)
        s = route.locate(pos, s)
        if s > progress[0] + 1:
            progress = (s, now)
        elif now - progress[1] > 30:
            st = W.state(page)
            raise AssertionError(f"stuck {s:.1f} m along the route of level {level} at {pos}: "
                                 f"pages {st['game']['pages']}, lever "
                                 f"{st['game']['currentPoint']}, {st['panel']['inputs']}")
        if on_the_way:
            on_the_way(s / route.length)
        left = route.length - s
        fingers = []
        # The route ends at the bay's middle; the vehicle stands a little short of it, where
        # its front and back both are in.
        if left > 0.4:
            # Slower the nearer the bay: a speed the brake stops in what is left, gently, as
            # the thumbs see the vehicle a few frames late on a slow machine; the bay's mouth
            # at a walk, the last metres at a creep.
            _, asked = route.at(s + 2)
            limit = min(asked, max(0.8, math.sqrt(2 * max(0.0, left - 2.5))))
            if left < 25:
                limit = min(limit, 2.5)
            if left < 3:
                limit = 0.8
            if speed > limit:
                fingers.append((*c["BrakePedal"], 3))
            elif speed < 0.7 * limit:
                fingers.append((*c["GasPedal"], 1))
        else:
            # The handbrake stops the vehicle and holds it, where the brake pedal would back
            # it up once it stands.
            fingers.append((*c["HandbrakeBtn"], 4))
            if speed > 0.3:
                fingers.append((*c["BrakePedal"], 3))
            elif abs(speed) < 0.05:
                hands.hold(fingers)
                break
        # Towards the route a few metres ahead, further the faster.
        target, _ = route.at(s + max(4.0, 0.8 * speed))
        want = math.atan2(target[0] - pos[0], target[1] - pos[1])
        error = math.atan2(math.sin(want - heading), math.cos(want - heading))
        # A thumb stays on a steering button until the error is nearly gone.
        if abs(error) > 0.07:
            steer = 1 if error > 0 else -1
        elif abs(error) < 0.02 or steer * error < 0:
            steer = 0
        if steer:
            fingers.append((*c["RightBtn" if steer > 0 else "LeftBtn"], 2))
        hands.hold(fingers)
        if DEBUG:
            print(f"{now:7.2f} s={s:6.1f} pos=({pos[0]:6.2f},{pos[1]:6.2f}) v={speed:4.1f} "
                  f"err={error:+.2f} {[f[2] for f in fingers]}", flush=True)
        time.sleep(0.05)
    else:
        raise AssertionError(f"level {level}: not in the bay after {seconds} s")
    return hands, now - start


def park(page, hands):
    """Taps the lever into P with the handbrake held, and holds the handbrake on until the
    level-complete page shows."""
    handbrake = next(f for f in hands.down if f[2] == 4)
    hands.hold([handbrake, (*W.centre(W.rect(page, "GearP")), 9)])
    time.sleep(0.15)
    hands.hold([handbrake])
    try:
        page.wait("tp.state().game.currentPoint === 'P'", 10, "the lever in P")
        # The page comes some game seconds later, which on a slow machine are many more real
        # ones.
        shifted = page.eval("tp.gameTime()")
        page.wait("tp.state().game.pages.includes('LevelCompletedPanel') || "
                  f"tp.gameTime() > {shifted + 10}", 300, "ten game seconds in P")
    finally:
        hands.lift()
    g = W.state(page)["game"]
    if "LevelCompletedPanel" not in g["pages"]:
        raise AssertionError(f"no level-complete page 10 s after P: {g}")
