#pragma once

#include "engine/core/math.h"
#include "engine/input/gamepad.h"
#include "engine/input/input_backend.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace engine {

// Input for headless runs and tests: writes device events into the current engine's input
// state, as a real device would; they are seen from the next frame's input step. A press and its
// release written in the same gap between frames are seen in two frames (down, then up).
// It can also be installed as the backend (Input::SetBackend) to mark a run as scripted.
class ScriptedInput : public InputBackend {
  public:
    void Poll(InputState& /*state*/) override {}

    void PressKey(Key key);
    void ReleaseKey(Key key);
    void TapKey(Key key);  // press and release
    void Back() { TapKey(Key::Escape); }

    // A pointer at a screen point (pixels, origin bottom-left). id kMousePointerId drives the
    // mouse and its button 0; ids from 0 are fingers.
    void PointerDown(Vec2 position, int id = 0);
    void PointerMove(Vec2 position, int id = 0);
    void PointerUp(Vec2 position, int id = 0);
    void Click(Vec2 position, int id = 0);  // down and up at one point
    void MoveMouse(Vec2 position);          // without pressing

    void SetAcceleration(const Vec3& acceleration);
    void SetGamepadAxis(GamepadAxis axis, float value);
    void PressGamepadButton(GamepadButton button);
    void ReleaseGamepadButton(GamepadButton button);
};

}  // namespace engine
