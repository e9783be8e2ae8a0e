// A gamepad for a headless browser, which has none: put into each new document before its own
// scripts, it answers navigator.getGamepads() with one pad of the browser's standard mapping
// (buttons 0 A, 1 B, 2 X, 3 Y, 4/5 shoulders, 6/7 triggers, 8 back, 9 start, 12-15 d-pad up,
// down, left, right; axes 0/1 left stick, 2/3 right stick) whose state the test sets through
// window.fakePad. Every change gets a new timestamp, as a real pad's would: the game's pad
// reader skips a sample whose timestamp it has seen. The rumble effects the page asks of the pad
// are kept in fakePad.effects.
(() => {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const effects = [];
  const pad = {
    id: "Test pad (STANDARD GAMEPAD)",
    index: 0,
    connected: false,
    mapping: "standard",
    timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons,
    vibrationActuator: {
      type: "dual-rumble",
      playEffect(type, params) {
        effects.push({ type, ...params });
        return Promise.resolve("complete");
      },
      reset() { return Promise.resolve("complete"); },
    },
  };
  const changed = () => { pad.timestamp = performance.now(); };
  const announce = (type) => {
    const e = new Event(type);
    e.gamepad = pad;
    dispatchEvent(e);
  };
  Object.defineProperty(navigator, "getGamepads", {
    configurable: true,
    value: () => [pad.connected ? pad : null, null, null, null],
  });
  window.fakePad = {
    effects,
    // Plugged in: the page hears gamepadconnected; quiet, the pad is simply there, as one
    // plugged in before the page loaded (connect(true) before the page's own scripts run).
    connect(quiet) {
      pad.connected = true;
      changed();
      if (!quiet) announce("gamepadconnected");
    },
    disconnect() {
      pad.connected = false;
      changed();
      announce("gamepaddisconnected");
    },
    // A button pressed (value 1), let go (0) or, for a trigger, pulled part-way.
    button(i, value) {
      buttons[i] = { pressed: value > 0.1, touched: value > 0, value };
      changed();
    },
    axis(i, value) {
      pad.axes[i] = value;
      changed();
    },
  };
})();
