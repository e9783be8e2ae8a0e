#!/usr/bin/env python3
"""The kill -9 loop: the save data survives a process killed at any moment.

Each trial starts the headless game on one data directory with a scenario that writes, buys coins
and a vehicle, and completes a level, and kills it with SIGKILL at a random moment (some trials
run to their end). After each trial the save must open in the game without being set aside, pass
SQLite's `PRAGMA integrity_check`, and still hold everything that the last run that finished had
stored: every key, and no unlock, star, best score or purchase lower than it was.

    tools/kill_loop.py [COUNT] [--exe build/release/app/trailpark] [--seed N] [--keep DIR]

COUNT is the number of trials (1000). The exit status is 0 when every trial passed.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Keys whose value only grows once stored: an unlock or a purchase is never taken back, and a
# level's stars and best score are kept when a run scores less.
MONOTONIC = re.compile(r"^(IsLevelUnlock|IsVehicleUnlock|IsPurchased|CurrentLevelStar|LevelBest)")


def scenario(trial, rng):
    """The scenario of one trial: a write, a coin purchase (350,000 coins), a vehicle bought with
    coins on the vehicle page, a level driven to completion, and the trial's end marker."""
    level = rng.randint(1, 3)
    vehicle = rng.randint(2, 10)
    lines = [
        "wait 3.1",
        "expect-scene Menu",
        f"set-pref kill.trial int {trial}",
        f"set-pref kill.note text \"trial {trial} started\"",
        "buy 4",
        "approve-purchase",
        "wait 1.5",
        "click PopUpOk",
        "wait 0.5",
        "click MenuPlay",
        "wait 0.6",
        "click Level1",
        "wait 0.8",
        "click RallyTab",
    ]
    for _ in range(vehicle - 1):
        lines += ["click NextVehicle", "wait 0.4"]
    lines += [
        "click VehicleBuy",
        "wait 0.5",
        f"expect-pref IsVehicleUnlock{vehicle}OfMode1 true",
        f"set-pref Level int {level}",
        "set-pref Vehicle int 1",
        "set-pref CarMode int 1",
        "load-scene InGame",
        "expect-scene InGame",
        "frames 3",
        "autopilot",
        "gear D",
        "wait 0.5",
        "gear P",
        "wait 4.5",
        f"expect-pref IsLevelUnlock{level + 1}OfMode1 true",
        f"set-pref kill.finished int {trial}",
    ]
    return "\n".join(lines) + "\n"


def read_save(path):
    """Every entry of the save file, and the result of its integrity check."""
    db = sqlite3.connect(path)
    try:
        check = [row[0] for row in db.execute("PRAGMA integrity_check")]
        rows = db.execute("SELECT key, form, value FROM prefs").fetchall()
    finally:
        db.close()
    return check, {key: (form, value) for key, form, value in rows}


def lost(before, after):
    """What `after` lost of `before`: missing keys and monotonic values that went down."""
    faults = []
    for key, (form, value) in before.items():
        if key not in after:
            faults.append(f"{key} is gone (was {value!r})")
            continue
        now = after[key][1]
        if MONOTONIC.match(key):
            if form == "int" and isinstance(now, int) and now < value:
                faults.append(f"{key} went down from {value} to {now}")
            if form == "text" and value == "true" and now != "true":
                faults.append(f"{key} went from true to {now!r}")
    return faults


def open_in_game(exe, data):
    """Opens the save in the game for one frame; its dump's prefs, or a fault."""
    run = subprocess.run([exe, "--headless", "--data-dir", data, "--frames", "1", "--dump-state"],
                         cwd=data, capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        return None, f"the game did not open the save (status {run.returncode}): {run.stderr}"
    if run.stderr.strip():
        return None, f"the game reported at opening: {run.stderr.strip()}"
    try:
        return json.loads(run.stdout)["prefs"], None
    except (ValueError, KeyError) as e:
        return None, f"the game's dump cannot be read: {e}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("count", nargs="?", type=int, default=1000, help="trials (1000)")
    parser.add_argument("--exe", default=os.path.join(ROOT, "build/release/app/trailpark"))
    parser.add_argument("--seed", type=int, default=None, help="seed of the kill moments")
    parser.add_argument("--keep", default=None, help="data directory to use and keep")
    args = parser.parse_args()
    if args.count < 1:
        parser.error("COUNT must be at least 1")
    if not os.access(args.exe, os.X_OK):
        parser.error(f"no game at {args.exe} (build it with ./run build)")
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    data = args.keep or tempfile.mkdtemp(prefix="trailpark-kill-")
    os.makedirs(data, exist_ok=True)
    save = os.path.join(data, "prefs.db")
    script = os.path.join(data, "trial.scn")
    print(f"kill loop: {args.count} trials on {data} (seed {seed})", flush=True)

    stored = {}  # the save as the last finished run left it
    last_finished = None
    run_time = None  # seconds a whole run takes, measured on the first trial
    kills = 0
    for trial in range(1, args.count + 1):
        with open(script, "w") as f:
            f.write(scenario(trial, rng))
        started = time.monotonic()
        game = subprocess.Popen([args.exe, "--headless", "--ad-consent", "not-required",
                                 "--data-dir", data, "--script", script], cwd=data,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # The first trial runs to its end, to time a run; the others die at a random moment up
        # to a little after a run's end (so some of them finish).
        deadline = None if run_time is None else rng.uniform(0, run_time * 1.15)
        try:
            game.wait(timeout=deadline if deadline is not None else 120)
        except subprocess.TimeoutExpired:
            if deadline is None:
                game.kill()
                game.wait()
                print(f"trial {trial}: the run did not end in 120 s", file=sys.stderr)
                return 1
            os.kill(game.pid, signal.SIGKILL)
            game.wait()
        killed = game.returncode == -signal.SIGKILL
        err = game.stderr.read().decode(errors="replace").strip()
        game.stderr.close()
        if run_time is None:
            run_time = time.monotonic() - started
        kills += killed
        if not killed and game.returncode != 0:
            print(f"trial {trial}: the run failed (status {game.returncode}): {err}",
                  file=sys.stderr)
            return 1

        faults = []
        broken = [n for n in os.listdir(data) if ".broken-" in n]
        if broken:
            faults.append("the save was set aside as damaged: " + ", ".join(broken))
        dumped, fault = open_in_game(args.exe, data)
        if fault:
            faults.append(fault)
        check, entries = read_save(save)
        if check != ["ok"]:
            faults.append("integrity_check: " + "; ".join(check))
        if dumped is not None:
            for key, (form, value) in entries.items():
                shown = dumped.get(key, {}).get("value")
                if shown != value:
                    faults.append(f"the game read {key} as {shown!r}, the file holds {value!r}")
        faults += lost(stored, entries)
        if last_finished is not None:
            marker = entries.get("kill.finished", (None, None))[1]
            if marker is None or marker < last_finished:
                faults.append(f"kill.finished is {marker!r}, trial {last_finished} had finished")
        if faults:
            print(f"trial {trial} ({'killed' if killed else 'finished'}):", file=sys.stderr)
            for f in faults:
                print("  " + f, file=sys.stderr)
            print(f"the data directory is kept: {data}", file=sys.stderr)
            return 1
        if not killed:
            stored, last_finished = entries, trial
        if trial % 100 == 0:
            print(f"  {trial} trials, {kills} killed, last finished run {last_finished}",
                  flush=True)

    print(f"kill loop: {args.count} trials passed ({kills} killed, "
          f"{args.count - kills} finished)")
    if not args.keep:
        shutil.rmtree(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
