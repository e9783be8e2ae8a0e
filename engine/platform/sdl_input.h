#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "engine/core/math.h"
#include "engine/input/input_backend.h"
#include "engine/input/key.h"

union SDL_Event;

namespace engine {

class InputState;

// The SDL input backend: turns SDL's keyboard, mouse, touch, game controller and accelerometer
// events into the engine's input state. The window pumps the events between frames and hands
// each one to HandleEvent; Poll has nothing left to do.
//
// The mouse is the primary pointer (button 0 left, 1 right, 2 middle); each finger is a pointer
// of its own with a small id from 0; Escape and the Android back key are the back key. Screen
// points are drawable pixels with the origin at the bottom-left.
class SdlInput : public InputBackend {
  public:
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Tips the key tilt on a machine with no accelerometer (see TiltSource).
    void Poll(InputState& state) override;
    // SDL's rumble on every open pad that has motors (others refuse it quietly).
    void Rumble(float low, float high, double seconds) override;

    // The drawable size and drawable pixels per window point, for converting positions.
    void SetViewport(int drawableWidth, int drawableHeight, float pixelScale);
    // Writes the event into the state; false when it was no input event.
    bool HandleEvent(const SDL_Event& event, InputState& state);

    // The engine key for an SDL key code, if the engine has one.
    static std::optional<Key> KeyFromSdl(std::int32_t keycode);
    // A stick value from SDL's range, with a small dead zone; y is flipped by the caller.
    static float StickValue(std::int16_t raw);

#ifdef __EMSCRIPTEN__
    // The browser's standard pad has its triggers among its buttons, which SDL reads only as
    // pressed or not: the window asks the page how far they are pulled once a frame, and SDL's
    // own trigger events are left out.
    void PollBrowserTriggers(InputState& state);
#endif

    int OpenControllers() const {
        return static_cast<int>(controllers_.size());
    }

    // Puts a finger event on SDL's own event queue, as a touch screen would (tests and scenarios):
    // phase 0 down, 1 move, 2 up; x and y from 0 to 1, from the window's top-left. False when
    // SDL's events are not running (no window).
    static bool PushFingerEvent(int phase, std::int64_t finger, float x, float y);

    // Where the tilt reading comes from: the device's accelerometer; else the accelerometer of
    // a game controller that has one; else the keys A / D and Left / Right (KeyTilt).
    enum class TiltSource { Device, Gamepad, Keys };
    TiltSource Tilt() const;

  private:
    Vec2 FromWindowPoint(float x, float y) const;
    Vec2 FromNormalized(float x, float y) const;
    int FingerId(std::int64_t finger, bool create);
    void OpenController(int deviceIndex);
    void CloseController(std::int32_t instanceId);
    void OnKey(const SDL_Event& e, InputState& state);
    void OnMouse(const SDL_Event& e, InputState& state);
    void OnFinger(const SDL_Event& e, InputState& state);
    void OnPadAxis(const SDL_Event& e, InputState& state);
    void OnPadButton(const SDL_Event& e, InputState& state);
    void OnAccelerometer(const SDL_Event& e, InputState& state);
#ifdef __EMSCRIPTEN__
    float browserTriggers_[2] = {0, 0};  // left, right: the travel last handed to the state
#endif

    int width_ = 1;
    int height_ = 1;
    float pixelScale_ = 1;
    std::map<std::int64_t, int> fingers_;        // SDL finger id -> pointer id
    std::map<std::int32_t, void*> controllers_;  // joystick instance id -> controller
    void* accelerometer_ = nullptr;
    int padAccelerometers_ = 0;           // open controllers whose accelerometer is on
    bool tiltLeft_[2] = {false, false};   // A, Left
    bool tiltRight_[2] = {false, false};  // D, Right
    float keyTilt_ = 0;
    std::uint64_t lastPoll_ = 0;  // milliseconds
    bool ownsSubsystems_ = false;
};

}  // namespace engine
