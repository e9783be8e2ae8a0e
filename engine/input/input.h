#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/gamepad.h"
#include "engine/input/input_backend.h"
#include "engine/input/input_state.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace engine {

// The input of the current engine as game code reads it. The view changes only at frame step 1
// (BeginFrame), so every reader in a frame sees the same input. Screen points are in pixels,
// origin bottom-left, y up.
class Input {
  public:
    // Keys.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // The back action: true in the frame Escape (which is also the Android back key) or the
    // gamepad's B goes down.
    static bool BackPressed();
    // The device the player used last (keyboard at start): prompts show its buttons.
    static InputDevice LastDevice();

    // Mouse buttons 0 to 2; button 0 is the primary pointer and is also driven by touches.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition();

    // Touches (fingers), in the order they began. GetTouch out of range logs an error.
    static int TouchCount();
    static Touch GetTouch(int index);
    // Every pointer of the frame: the mouse (id kMousePointerId) while button 0 is in use, then
    // the fingers. The pointer router reads this.
    static const std::vector<Touch>& Pointers();

    // The device's acceleration in g (x to the right of the screen, y up it, z out of it).
    static Vec3 Acceleration();

    // Whether the machine has a touch screen (the window's backend says; headless runs have
    // none).
    static bool TouchScreenPresent();
    static void SetTouchScreenPresent(bool present);

    // Gamepad.
    static float GetGamepadAxis(GamepadAxis axis);
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);

    // A shake of the gamepad for something the player feels (a crash, a pickup): handed to the
    // backend (SDL's rumble, nothing on a pad without motors) and kept in a short log that
    // headless runs dump.
    struct RumbleRecord {
        std::string reason;
        float strength = 0;
        double seconds = 0;
        std::int64_t frame = 0;
    };
    static constexpr std::size_t kKeptRumbles = 64;
    static void Rumble(std::string_view reason, float strength, double seconds);
    static const std::deque<RumbleRecord>& RumbleLog();

    // Frame step 1: polls the backend and builds the frame's view. The engine runs it through a
    // frame hook that exists from the first use of the input on an engine.
    static void BeginFrame();

    // For backends: the state to write into, and the backend polled at every frame.
    static InputState& State();
    static void SetBackend(std::unique_ptr<InputBackend> backend);
    static InputBackend* Backend();
};

}  // namespace engine
