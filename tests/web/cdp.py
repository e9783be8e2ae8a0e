"""A small DevTools-protocol driver for Debian's chromium: starts it headless on a fresh
profile, opens pages, evaluates script, sends touches and keys, takes screenshots.

    with Browser() as b:
        page = b.open("http://127.0.0.1:8080/")
        page.wait("tp.firstFrameMs !== null", 10)
"""
import base64
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.request

import websocket


def find_chromium():
    for name in (os.environ.get("TRAILPARK_CHROMIUM"), "chromium", "chromium-browser",
                 "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError("no chromium on PATH (install Debian's chromium or set TRAILPARK_CHROMIUM)")


class Page:
    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def send(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self.events.append(msg)

    def eval(self, expression, await_promise=False):
        r = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=await_promise)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def wait(self, expression, seconds, what=None):
        """Waits until the expression is true; returns the seconds it took."""
        start = time.monotonic()
        while time.monotonic() - start < seconds:
            try:
                if self.eval(expression):
                    return time.monotonic() - start
            except RuntimeError:
                pass
            time.sleep(0.05)
        log = self.eval("typeof tp === 'object' ? tp.log.slice(-30).join('\\n') : ''") or ""
        raise TimeoutError(f"{what or expression}: not so after {seconds} s; the game's last "
                           f"lines:\n{log}")

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y, id), ...] in CSS pixels."""
        self.send("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                               for x, y, i in points])

    def key(self, kind, key, code, key_code):
        """kind: keyDown or keyUp."""
        self.send("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                  windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass


class Browser:
    def __init__(self, width=1280, height=720, profile=None):
        self.size = (width, height)
        self.profile = profile  # a folder to keep between starts (a reload after a kill)
        self.proc = None
        self.port = None
        self.own_profile = None

    def start(self):
        profile = self.profile
        if profile is None:
            self.own_profile = tempfile.mkdtemp(prefix="tp-chromium-")
            profile = self.own_profile
        args = [find_chromium(), "--headless", "--disable-gpu", "--disable-quic",
                "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--enable-webgl", "--ignore-gpu-blocklist",
                "--no-default-browser-check", "--disable-extensions", "--mute-audio",
                "--autoplay-policy=no-user-gesture-required",
                f"--window-size={self.size[0]},{self.size[1]}", f"--user-data-dir={profile}",
                "--remote-debugging-port=0", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")  # chromium refuses to start as root without it
        # A profile used before holds the port of its last browser until this one writes its own.
        port_file = os.path.join(profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     start_new_session=True)
        # The port is written to the profile once the browser listens.
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if os.path.exists(port_file):
                with open(port_file) as f:
                    first = f.readline().strip()
                if first.isdigit():
                    self.port = int(first)
                    break
            if self.proc.poll() is not None:
                raise RuntimeError("chromium ended at start: " +
                                   self.proc.stderr.read().decode(errors="replace")[-2000:])
            time.sleep(0.05)
        else:
            raise RuntimeError("chromium did not open its DevTools port within 60 s")
        return self

    def page(self):
        """The first page target."""
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list") as r:
            targets = json.load(r)
        for t in targets:
            if t.get("type") == "page":
                return Page(t["webSocketDebuggerUrl"])
        raise RuntimeError("chromium has no page")

    def new_page(self, url="about:blank"):
        req = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?{url}", method="PUT")
        with urllib.request.urlopen(req) as r:
            return Page(json.load(r)["webSocketDebuggerUrl"])

    def kill(self):
        """Ends the browser at once (SIGKILL to its whole process group), as a crash would."""
        if self.proc and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        if self.proc and self.proc.stderr:
            self.proc.stderr.close()

    def stop(self):
        self.kill()
        if self.own_profile:
            shutil.rmtree(self.own_profile, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
