// The page round the game: the loading page, the command line from the page's address, the
// save kept in the browser's storage, and a phone's habits (first tap, tilt, landscape, back
// gesture). The game itself is trailpark.js and its .wasm; the tests reach it through `tp`.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const touchDevice = navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches;
  const SAVE_DIR = "/save";

  // ---- the command line ----
  // Each ?name=value of the address is --name value (a bare ?name is --name); ?script=NAME runs
  // the packed scenario NAME.
  function argumentsFromAddress() {
    const args = ["--data-dir", SAVE_DIR];
    const params = new URLSearchParams(location.search);
    let sized = false;
    for (const [name, value] of params) {
      if (!/^[a-z][a-z0-9-]*$/.test(name)) continue;
      if (name === "script") {
        args.push("--script", "/scenarios/" + value.replace(/[^A-Za-z0-9_-]/g, "") + ".scn");
        continue;
      }
      if (name === "window-size") sized = true;
      args.push("--" + name);
      if (value !== "") args.push(value);
    }
    if (!sized) args.push("--window-size", Math.max(320, innerWidth) + "x" + Math.max(180, innerHeight));
    return args;
  }

  // ---- the save ----
  // The save folder lives in IndexedDB. A write counts as stored once the storage transaction
  // that carries it completes; a flush starts after every frame that wrote and when the page
  // is hidden. A second tab of the game reads the save but never stores over it.
  const save = {
    readOnly: false,
    stored: 0,            // flushes completed
    failed: 0,
    latencies: [],        // ms from the frame that wrote to its flush's completion
    lastStoredAt: 0,      // performance.now() of the last completed flush
    inFlight: false,
    again: false,
    seenStamp: 0,         // the newest file time handed to a flush
    storedStamp: 0,       // the newest file time a completed flush carried
    writtenAt: 0,
    // Whether everything written so far is in the browser's storage.
    allStored: () => !save.inFlight && !save.again && save.storedStamp >= newestStamp(SAVE_DIR),
  };

  function newestStamp(dir) {
    let newest = 0;
    for (const name of FS.readdir(dir)) {
      if (name === "." || name === "..") continue;
      const path = dir + "/" + name;
      const st = FS.stat(path);
      if (FS.isDir(st.mode)) newest = Math.max(newest, newestStamp(path));
      else if (!name.endsWith("-shm")) newest = Math.max(newest, st.mtime.getTime());
    }
    return newest;
  }

  function flush() {
    if (save.readOnly || typeof FS === "undefined") return;
    if (save.inFlight) { save.again = true; return; }
    save.inFlight = true;
    const writtenAt = save.writtenAt || performance.now();
    save.writtenAt = 0;
    const stamp = newestStamp(SAVE_DIR);
    save.seenStamp = stamp;
    FS.syncfs(false, (err) => {
      save.inFlight = false;
      if (err) {
        save.failed++;
        console.error("trailpark: the save could not be stored in the browser's storage:", err);
      } else {
        save.stored++;
        save.storedStamp = Math.max(save.storedStamp, stamp);
        save.lastStoredAt = performance.now();
        save.latencies.push(save.lastStoredAt - writtenAt);
      }
      if (save.again) { save.again = false; flush(); }
    });
  }

  // The start of every game frame (for the frame rate and its intervals) and the time spent
  // in each animation frame's callback.
  const frameStarts = [];
  function afterFrame() {
    if (!booted) bootDone();
    frames++;
    const n = Module._tp_web_frames();
    if (n !== gameFrames) {
      gameFrames = n;
      frameStarts.push(performance.now());
      if (frameStarts.length > 20000) frameStarts.shift();
    }
    if (save.readOnly || typeof FS === "undefined") return;
    if (newestStamp(SAVE_DIR) > save.seenStamp) {
      if (!save.writtenAt) save.writtenAt = performance.now();
      flush();
    }
  }

  function mountSave() {
    FS.mkdir(SAVE_DIR);
    FS.mount(IDBFS, {}, SAVE_DIR);
    Module.addRunDependency("save");
    const load = () => FS.syncfs(true, (err) => {
      if (err) console.error("trailpark: the stored save could not be read:", err);
      save.seenStamp = save.storedStamp = newestStamp(SAVE_DIR);
      Module.removeRunDependency("save");
    });
    if (!navigator.locks) { load(); return; }
    // The first tab holds the save for as long as it is open.
    navigator.locks.request("trailpark-save", { ifAvailable: true }, (lock) => {
      if (!lock) {
        save.readOnly = true;
        showNotice("trailpark is open in another tab: what you do here is not kept.");
        load();
        return;
      }
      load();
      return new Promise(() => {});
    });
  }

  // ---- the pads ----
  // SDL reads the browser's pads itself but for two things it has no browser form of: how far a
  // trigger is pulled (the standard pad's triggers, buttons 6 and 7, are only pressed or not to
  // SDL) and rumble. The game asks the page for these.
  const connectedPads = () =>
    Array.from(navigator.getGamepads ? navigator.getGamepads() : []).filter((p) => p && p.connected);

  // How far the left (0) or right (1) trigger is pulled, from 0 to 1: the furthest of all pads.
  function padTrigger(side) {
    let most = 0;
    for (const pad of connectedPads()) {
      const b = pad.buttons[6 + side];
      const v = typeof b === "object" && b ? b.value : Number(b);
      if (v > most) most = Math.min(v, 1);
    }
    return most;
  }

  // A rumble of ms milliseconds, the strong and weak motors from 0 to 1, on every pad that has
  // motors.
  function padRumble(ms, strong, weak) {
    for (const pad of connectedPads()) {
      const motors = pad.vibrationActuator;
      if (!motors || !motors.playEffect) continue;
      try {
        Promise.resolve(motors.playEffect(motors.type || "dual-rumble",
          { duration: ms, strongMagnitude: strong, weakMagnitude: weak })).catch(() => {});
      } catch (e) {
        // a pad that refuses the effect stays still
      }
    }
  }

  // ---- a phone's habits ----
  let wakeLock = null;
  const audioContexts = [];
  const AC = window.AudioContext || window.webkitAudioContext;
  if (AC) {
    // Sound may start only from a tap: the contexts the game makes are resumed on each one.
    const Tracked = function (...a) { const c = new AC(...a); audioContexts.push(c); return c; };
    Tracked.prototype = AC.prototype;
    window.AudioContext = window.webkitAudioContext = Tracked;
  }

  function requestWakeLock() {
    if (!navigator.wakeLock || wakeLock || document.hidden) return;
    navigator.wakeLock.request("screen").then((l) => {
      wakeLock = l;
      l.addEventListener("release", () => { wakeLock = null; });
    }).catch(() => {});
  }

  function listenToMotion() {
    addEventListener("devicemotion", (e) => {
      const a = e.accelerationIncludingGravity;
      if (!a || a.x === null || !Module._tp_web_motion) return;
      const angle = screen.orientation ? screen.orientation.angle : (window.orientation || 0);
      Module._tp_web_motion(a.x, a.y, a.z, ((angle % 360) + 360) % 360);
    });
  }

  let firstTapDone = false;
  function onTap() {
    for (const c of audioContexts) if (c.state === "suspended") c.resume().catch(() => {});
    if (firstTapDone) return;
    firstTapDone = true;
    if (touchDevice) {
      const el = document.documentElement;
      const full = el.requestFullscreen || el.webkitRequestFullscreen;
      if (full && !document.fullscreenElement) {
        Promise.resolve(full.call(el, { navigationUI: "hide" })).then(() => {
          if (screen.orientation && screen.orientation.lock)
            screen.orientation.lock("landscape").catch(() => {});
        }).catch(() => {});
      }
    }
    requestWakeLock();
    // Some browsers ask the player before they hand over the motion sensor.
    if (window.DeviceMotionEvent && DeviceMotionEvent.requestPermission) {
      DeviceMotionEvent.requestPermission().then((s) => { if (s === "granted") listenToMotion(); })
        .catch(() => {});
    } else if (window.DeviceMotionEvent) {
      listenToMotion();
    }
  }
  for (const type of ["pointerdown", "touchend", "keydown"])
    addEventListener(type, onTap, { capture: true });

  // Held upright, a phone shows the "turn your phone" page and the game is paused, unless the
  // player chose to play upright (a phone whose rotation is locked, one hand on a bus): the
  // game lays itself out for any shape, so the choice holds for as long as the page is open.
  const upright = matchMedia("(orientation: portrait) and (pointer: coarse)");
  let playUpright = false;
  function followOrientation() {
    const hold = upright.matches && !playUpright;
    $("turn").style.display = hold ? "flex" : "none";
    if (Module._tp_web_pause && booted) Module._tp_web_pause(hold ? 1 : 0);
  }
  upright.addEventListener("change", followOrientation);
  $("upright").addEventListener("click", () => {
    playUpright = true;
    followOrientation();
  });

  // The back gesture (or the browser's back button) is the game's back key.
  history.pushState({ trailpark: 1 }, "");
  addEventListener("popstate", () => {
    if (Module._tp_web_back) Module._tp_web_back();
    history.pushState({ trailpark: 1 }, "");
  });

  document.addEventListener("visibilitychange", () => {
    if (document.hidden) flush();
    else requestWakeLock();
  });
  addEventListener("pagehide", flush);

  function showNotice(text) {
    const n = $("notice");
    n.textContent = text;
    n.hidden = false;
  }

  // ---- loading ----
  let booted = false;
  let frames = 0;       // animation frames
  let gameFrames = 0;
  function bootDone() {
    booted = true;
    tp.firstFrameMs = performance.now();
    $("loading").style.display = "none";
    followOrientation();
  }

  function setStatus(text) {
    const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
    if (m) $("bar").style.width = Math.round((100 * m[1]) / m[2]) + "%";
    if (text) $("status").textContent = text.replace(/\(.*\)/, "").trim() || "Loading...";
  }

  const tp = {
    save,
    exitStatus: null,
    firstFrameMs: null,
    log: [],
    frames: () => frames,
    frameStarts,
    state: () => JSON.parse(Module.ccall("tp_web_state", "string", [], [])),
    gameTime: () => Module._tp_web_game_time(),
    // The pad's axes as the game reads them: [leftX, leftY, leftTrigger, rightTrigger].
    padAxes: () => Module.ccall("tp_web_pad_axes", "string", [], []).split(" ").map(Number),
    flush,
  };
  window.tp = tp;

  const remember = (line) => { tp.log.push(line); if (tp.log.length > 2000) tp.log.shift(); };
  window.Module = {
    canvas: $("canvas"),
    arguments: argumentsFromAddress(),
    preRun: [mountSave],
    postMainLoop: afterFrame,
    print: (t) => { remember(t); console.log(t); },
    printErr: (t) => { remember(t); console.warn(t); },
    setStatus,
    tpPadTrigger: padTrigger,
    tpPadRumble: padRumble,
    onGameExit: (status) => {
      tp.exitStatus = status;
      flush();
      showNotice("trailpark has ended: reload the page to play again.");
    },
    onAbort: (what) => { setStatus("trailpark stopped: " + what); $("loading").style.display = "flex"; },
  };
  $("canvas").addEventListener("contextmenu", (e) => e.preventDefault());
  $("canvas").addEventListener("webglcontextlost", (e) => {
    e.preventDefault();
    showNotice("The graphics stopped: reload the page to go on.");
  });
})();
