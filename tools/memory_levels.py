#!/usr/bin/env python3
"""Memory over a long headless run: the game completes level after level on the autopilot, and
its resident memory must stay flat (within 2 MB from the 100th completed level to the last).

    tools/memory_levels.py [LEVELS] [--exe build/release/app/trailpark] [--limit-mb 2]

LEVELS is the number of levels to complete (2000), the shipped levels in turn, each loaded
straight after the last. The resident size is read from /proc each time a level completes and
printed every 100 levels. The exit status is 0 when the growth stays within the limit.
"""

import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIRST = 100  # memory is measured from here on: the caches of every level are warm by then


def level_numbers():
    """The shipped levels, with whether each ends at a finish line (else in the parking spot)."""
    levels = []
    for path in sorted(glob.glob(os.path.join(ROOT, "content/levels/level_*.json"))):
        number = int(os.path.basename(path)[len("level_"):-len(".json")])
        with open(path) as f:
            levels.append((number, "finish" in json.load(f)))
    return sorted(levels)


def scenario(count):
    levels = level_numbers()
    lines = ["wait 3.1", "set-pref Vehicle int 1", "set-pref CarMode int 1"]
    for i in range(count):
        number, finish = levels[i % len(levels)]
        lines += [f"set-pref Level int {number}", "load-scene InGame", "frames 3", "autopilot"]
        # A finish line completes the level a second after it is crossed; a parking spot four
        # seconds after the lever is in P.
        lines += ["wait 1.5"] if finish else ["gear D", "wait 0.5", "gear P", "wait 4.5"]
    return "\n".join(lines) + "\n"


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("levels", nargs="?", type=int, default=2000, help="levels (2000)")
    parser.add_argument("--exe", default=os.path.join(ROOT, "build/release/app/trailpark"))
    parser.add_argument("--limit-mb", type=float, default=2.0)
    args = parser.parse_args()
    if args.levels <= FIRST:
        parser.error(f"LEVELS must be more than {FIRST}")
    if not os.access(args.exe, os.X_OK):
        parser.error(f"no game at {args.exe} (build it with ./run build)")
    data = tempfile.mkdtemp(prefix="trailpark-memory-")
    script = os.path.join(data, "levels.scn")
    with open(script, "w") as f:
        f.write(scenario(args.levels))
    game = subprocess.Popen([args.exe, "--headless", "--ad-consent", "not-required",
                             "--data-dir", data, "--script", script, "--verbose"],
                            cwd=data, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    completed = 0
    samples = {}
    failure = []
    for line in game.stderr:
        if line.startswith("Score is"):
            completed += 1
            samples[completed] = resident_kb(game.pid)
            if completed % 100 == 0:
                print(f"  level {completed:5}: {samples[completed] / 1024:7.1f} MB", flush=True)
        else:
            failure = (failure + [line.rstrip()])[-5:]
    game.wait()
    shutil.rmtree(data)
    if game.returncode != 0 or completed < args.levels:
        print(f"the run stopped after {completed} levels (status {game.returncode})",
              file=sys.stderr)
        for line in failure:
            print("  " + line, file=sys.stderr)
        return 1
    growth_mb = (samples[args.levels] - samples[FIRST]) / 1024
    verdict = "flat" if growth_mb <= args.limit_mb else "GROWS"
    print(f"memory: {samples[FIRST] / 1024:.1f} MB at level {FIRST}, "
          f"{samples[args.levels] / 1024:.1f} MB at level {args.levels}: "
          f"{growth_mb:+.2f} MB, {verdict} (limit {args.limit_mb} MB)")
    return 0 if growth_mb <= args.limit_mb else 1


if __name__ == "__main__":
    sys.exit(main())
