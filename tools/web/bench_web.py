#!/usr/bin/env python3
"""The browser build's row of ./run bench: level 1 at 1280 x 720 in headless chromium (frames a
second, the p99 of the frame interval, the main thread's processor time a frame), the first
frame after the page is opened, the save's write-to-stored time and the compressed download,
beside the desktop window's figures from the same run.

    /usr/bin/python3 tools/web/bench_web.py BUILD_WEB [DESKTOP_TRAILPARK] [--seconds N]
"""
import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests/web"))
from cdp import Browser  # noqa: E402

VIEW = dict(width=1280, height=720, deviceScaleFactor=1, mobile=False)


def percentile(values, p):
    if not values:
        return 0.0
    v = sorted(values)
    return v[min(len(v) - 1, int(p * (len(v) - 1) + 0.5))]


def group_cpu_seconds(pgid):
    """The processor time of every process of the browser (its process group)."""
    total, tick = 0.0, os.sysconf("SC_CLK_TCK")
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == pgid:  # the fifth field, counted after the name
            total += (int(fields[11]) + int(fields[12])) / tick
    return total


def task_seconds(page):
    metrics = page.send("Performance.getMetrics")["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def open_page(browser, address, query):
    page = browser.page()
    page.send("Page.enable")
    page.send("Performance.enable")
    page.send("Emulation.setDeviceMetricsOverride", **VIEW)
    url = f"{address}/{query}"
    page.navigate(url)
    page.wait(f"location.href === {url!r} && typeof tp === 'object' && tp.firstFrameMs !== null",
              60, "the first frame")
    return page


def browser_figures(address, seconds):
    out = {}
    with Browser(*(VIEW["width"], VIEW["height"])) as b:
        page = open_page(b, address, "?level=1&mute&ad-consent=not-required")
        out["first_frame_ms"] = page.eval("tp.firstFrameMs")
        page.wait("tp.state().scene === 'InGame' && tp.gameTime() > 2", 60, "level 1 running")
        n0 = page.eval("tp.frameStarts.length")
        cpu0, all0, t0 = task_seconds(page), group_cpu_seconds(b.proc.pid), time.monotonic()
        time.sleep(seconds)
        cpu1, all1, t1 = task_seconds(page), group_cpu_seconds(b.proc.pid), time.monotonic()
        starts = page.eval(f"tp.frameStarts.slice({n0})")
        intervals = [b - a for a, b in zip(starts, starts[1:])]
        frames = len(starts)
        out["fps"] = frames / (t1 - t0)
        out["interval_p99_ms"] = percentile(intervals, 0.99)
        out["cpu_ms_per_frame"] = (all1 - all0) * 1000 / max(frames, 1)
        out["page_thread_ms_per_frame"] = (cpu1 - cpu0) * 1000 / max(frames, 1)
    with Browser() as b:
        page = open_page(b, address, "?script=web_one_write&mute")
        page.wait("'tp.test.written' in tp.state().prefs && tp.save.allStored()", 60)
        lat = page.eval("tp.save.latencies")
        out["save_stored_ms_p50"] = percentile(lat, 0.5)
        out["save_stored_ms_max"] = max(lat) if lat else 0
    return out


def desktop_figures(exe, seconds):
    if not exe or not shutil.which("xvfb-run"):
        return None
    data = tempfile.mkdtemp(prefix="tp-bench-")
    try:
        r = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", exe, "--level", "1",
                            "--window-size", "1280x720", "--seconds", str(seconds + 1), "--mute",
                            "--ad-consent", "not-required", "--data-dir", data, "--report-timing"],
                           capture_output=True, text=True, timeout=600)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    m = re.search(r"after the first second: ([\d.]+) frames a second, ([\d.]+) s of processor "
                  r"time a second; frame intervals p50 [\d.]+ ms, p95 [\d.]+ ms, p99 ([\d.]+) ms",
                  r.stdout)
    if not m:
        return None
    fps, cores, p99 = float(m.group(1)), float(m.group(2)), float(m.group(3))
    return {"fps": fps, "interval_p99_ms": p99, "cpu_ms_per_frame": cores * 1000 / fps}


def download_bytes(site):
    total = 0
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if os.path.isfile(path) and not name.endswith(".log"):
            with open(path, "rb") as f:
                total += len(gzip.compress(f.read(), compresslevel=6))
    return total


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("desktop", nargs="?")
    ap.add_argument("--seconds", type=float, default=10)
    a = ap.parse_args()
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "tools/web/serve.py"), "--dir",
                               os.path.abspath(a.site), "--port", "0"], stdout=subprocess.PIPE,
                              text=True)
    try:
        address = re.search(r"(http://127\.0\.0\.1:\d+)/", server.stdout.readline()).group(1)
        web = browser_figures(address, a.seconds)
    finally:
        server.kill()
    desk = desktop_figures(a.desktop, a.seconds)
    row = (f"BM_BrowserLevel1_1280x720  fps={web['fps']:.1f} "
           f"interval_p99_ms={web['interval_p99_ms']:.1f} "
           f"cpu_ms_per_frame={web['cpu_ms_per_frame']:.1f} "
           f"page_thread_ms_per_frame={web['page_thread_ms_per_frame']:.1f}")
    if desk:
        row += (f"  | desktop window: fps={desk['fps']:.1f} "
                f"interval_p99_ms={desk['interval_p99_ms']:.1f} "
                f"cpu_ms_per_frame={desk['cpu_ms_per_frame']:.1f}")
    print(row)
    print(f"BM_BrowserFirstFrame  first_frame_ms={web['first_frame_ms']:.0f}")
    print(f"BM_BrowserSaveStored  write_to_stored_ms_p50={web['save_stored_ms_p50']:.1f} "
          f"max={web['save_stored_ms_max']:.1f}")
    print(f"BM_BrowserDownload  gzip6_bytes={download_bytes(a.site)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
