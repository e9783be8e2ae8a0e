/*
 * Each call queues events on the state that Input::State() returns, in call order, and that
 * state's BeginFrame later applies them. Pointer calls turn into mouse or touch events by id.
 */
#include "engine/input/scripted_input.h"

#include "engine/input/input.h"

namespace engine {

void ScriptedInput::PressKey(Key key) {
    Input::State().KeyEvent(key, true);
}
void ScriptedInput::ReleaseKey(Key key) {
    Input::State().KeyEvent(key, false);
}

void ScriptedInput::TapKey(Key key) {
    PressKey(key);
    ReleaseKey(key);
}

void ScriptedInput::PointerDown(Vec2 position, int id) {
    InputState& s = Input::State();
    if (id == kMousePointerId) {
        // The move goes first because a button event has no position: the press starts wherever
        // the mouse is by then.
        s.MouseMove(position);
        s.MouseButtonEvent(0, true);
    } else {
        s.TouchDown(id, position);
    }
}

void ScriptedInput::PointerMove(Vec2 position, int id) {
    InputState& s = Input::State();
    if (id == kMousePointerId) {
        s.MouseMove(position);
    } else {
        s.TouchMove(id, position);
    }
}

void ScriptedInput::PointerUp(Vec2 position, int id) {
    InputState& s = Input::State();
    if (id == kMousePointerId) {
        // Moved while still down; after the release the pointer's record would no longer follow.
        s.MouseMove(position);
        s.MouseButtonEvent(0, false);
    } else {
        s.TouchUp(id, position);
    }
}

// Two clicks with the same id in one gap take four frames to play out.
void ScriptedInput::Click(Vec2 position, int id) {
    PointerDown(position, id);
    PointerUp(position, id);
}

void ScriptedInput::MoveMouse(Vec2 position) {
    // If button 0 is down, this drags its pointer too.
    Input::State().MouseMove(position);
}

void ScriptedInput::SetAcceleration(const Vec3& acceleration) {
    Input::State().SetAcceleration(acceleration);
}

void ScriptedInput::SetGamepadAxis(GamepadAxis axis, float value) {
    Input::State().GamepadAxisEvent(axis, value);
}

void ScriptedInput::PressGamepadButton(GamepadButton button) {
    Input::State().GamepadButtonEvent(button, true);
}

void ScriptedInput::ReleaseGamepadButton(GamepadButton button) {
    Input::State().GamepadButtonEvent(button, false);
}

}  // namespace engine
