/*
 * Translates SDL events into calls on the engine's InputState. HandleEvent sorts an event by type
 * and passes it to a handler, which converts coordinates, key codes or axis ranges and forwards
 * the result. Poll runs beside it and imitates tilt from the keys that OnKey has noted, but only
 * while neither the device nor a pad has an accelerometer. Pointer positions depend on the size
 * and scale last given to SetViewport, so that has to follow the window. Open pads are kept by SDL
 * instance id, and fingers by the small id they were given at touch-down.
 */
#include "engine/platform/sdl_input.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/input/key_tilt.h"

namespace engine {

SdlInput::SdlInput() {
    // Set before the early return below, so touch is reported even when pads and sensors fail to
    // start.
    Input::SetTouchScreenPresent(SDL_GetNumTouchDevices() > 0);
    // Remembered because SDL counts subsystem starts: the destructor may undo only a start that
    // succeeded.
    ownsSubsystems_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
    if (!ownsSubsystems_) return;
    // Pads already plugged in are opened here. SDL also announces them with an added event, and
    // OpenController drops that second opening.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        OpenController(i);
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            accelerometer_ = SDL_SensorOpen(i);
            break;
        }
    }
}

SdlInput::~SdlInput() {
    // Handles are closed first, while the subsystems they belong to are still running.
    for (auto& [id, c] : controllers_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    if (accelerometer_) SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
    if (ownsSubsystems_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void SdlInput::SetViewport(int drawableWidth, int drawableHeight, float pixelScale) {
    // A minimised window can report zero, so sizes are held at 1 or more, and a scale that is not
    // positive counts as 1.
    width_ = std::max(drawableWidth, 1);
    height_ = std::max(drawableHeight, 1);
    pixelScale_ = pixelScale > 0 ? pixelScale : 1;
}

Vec2 SdlInput::FromWindowPoint(float x, float y) const {
    // Window points have y down and the engine's have y up, in drawable pixels. With height 1080
    // and scale 2, the point (100, 50) becomes (200, 980).
    return {x * pixelScale_, static_cast<float>(height_) - y * pixelScale_};
}

Vec2 SdlInput::FromNormalized(float x, float y) const {
    // SDL gives fingers as fractions of the window, so no pixel scale is needed: (0.25, 0.25) on
    // 1920 by 1080 becomes (480, 810).
    return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
}

// Gives the pointer id of an SDL finger. Without create, an unknown finger yields -1 and nothing
// is added.
int SdlInput::FingerId(std::int64_t finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The smallest id no finger holds, as on a phone.
    int id = 0;
    // Tries ids from 0 upwards and breaks before the increment, so id stays on the free one. With
    // 0 and 2 held, 0 is taken, 1 is free, and 1 is returned.
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(fingers_.begin(), fingers_.end(),
                            [id](const auto& kv) { return kv.second == id; });
        if (!taken) break;
    }
    fingers_[finger] = id;
    return id;
}

// Takes a device index, which SDL may reassign as pads come and go; the map is therefore keyed by
// the instance id, which stays with the pad while it is connected.
void SdlInput::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // Opening an open pad again only raises SDL's reference count, so this close gives back the
    // extra reference and the first handle stays valid.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    controllers_[id] = c;
    // A pad that can feel its tilt stands in for a phone's accelerometer.
    if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL) &&
        SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
        // Counted only when the sensor was really switched on, which is the same condition
        // CloseController tests before counting down.
        ++padAccelerometers_;
    }
}

// Takes an instance id, unlike OpenController: that is what SDL's removal event carries. An id
// that was not opened is ignored.
void SdlInput::CloseController(std::int32_t instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end()) return;
    auto* c = static_cast<SDL_GameController*>(it->second);
    // Asked before the close, since the handle cannot be used afterwards.
    if (SDL_GameControllerIsSensorEnabled(c, SDL_SENSOR_ACCEL)) --padAccelerometers_;
    SDL_GameControllerClose(c);
    controllers_.erase(it);
}

// Queues a made-up finger event that then takes the same path as a real one through HandleEvent.
// Phase 0 is down, 1 is a move, and other values are up; x and y are fractions of the window,
// clamped to 0 to 1.
bool SdlInput::PushFingerEvent(int phase, std::int64_t finger, float x, float y) {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    SDL_Event e{};
    e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = static_cast<SDL_FingerID>(finger);
    e.tfinger.x = std::clamp(x, 0.0f, 1.0f);
    e.tfinger.y = std::clamp(y, 0.0f, 1.0f);
    e.tfinger.pressure = phase == 2 ? 0.0f : 1.0f;
    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // error; only the first counts as success.
    return SDL_PushEvent(&e) == 1;
}

void SdlInput::Rumble(float low, float high, double seconds) {
    const auto motor = [](float v) {
        // Scales 0 to 1 onto SDL's 16-bit motor range: 0.5 gives 32767, and anything above 1 gives
        // 65535.
        return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f);
    };
    // The length is capped at two seconds, so a request for 5 s runs for 2000 ms.
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0, 2.0) * 1000.0);
#ifdef __EMSCRIPTEN__
    // SDL has no rumble in the browser: the page plays it on its pads' own actuators.
    if (!controllers_.empty()) {
        EM_ASM(
            {
                if (Module.tpPadRumble) Module.tpPadRumble($0, $1, $2);
            },
            ms, std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f));
    }
    return;
#endif
    for (const auto& [id, c] : controllers_) {
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(c), motor(low), motor(high), ms);
    }
}

SdlInput::TiltSource SdlInput::Tilt() const {
    // The device's own sensor outranks a pad's, and the keys come last. OnAccelerometer keeps to
    // the same order.
    if (accelerometer_) return TiltSource::Device;
    return padAccelerometers_ > 0 ? TiltSource::Gamepad : TiltSource::Keys;
}

#ifdef __EMSCRIPTEN__
// The page answers with the furthest pulled of its pads' triggers.
void SdlInput::PollBrowserTriggers(InputState& state) {
    if (controllers_.empty()) return;
    for (int side = 0; side < 2; ++side) {
        const double travel =
            EM_ASM_DOUBLE({ return Module.tpPadTrigger ? Module.tpPadTrigger($0) : 0; }, side);
        // The finite test comes first because clamping a NaN would leave it a NaN; such an answer
        // counts as a released trigger.
        const float v =
            std::isfinite(travel) ? static_cast<float>(std::clamp(travel, 0.0, 1.0)) : 0.0f;
        // The page is asked on each call, so only a changed value is passed on as an event.
        if (v == browserTriggers_[side]) continue;
        browserTriggers_[side] = v;
        state.GamepadAxisEvent(side == 0 ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger, v);
    }
}
#endif

void SdlInput::Poll(InputState& state) {
    const std::uint64_t now = SDL_GetTicks64();
    // The first poll has no earlier time to measure from and uses 0; a gap of 16 ms gives 0.016.
    const float dt = lastPoll_ ? static_cast<float>(now - lastPoll_) / 1000.0f : 0.0f;
    // Updated before the return below, so that when a pad with a sensor is unplugged the key tilt
    // does not start with one huge time step.
    lastPoll_ = now;
    if (Tilt() != TiltSource::Keys) return;
    // Gives -1, 0 or 1. Two keys for the same side count once, and opposite sides cancel out.
    const int dir = static_cast<int>(tiltRight_[0] || tiltRight_[1]) -
                    static_cast<int>(tiltLeft_[0] || tiltLeft_[1]);
    const float x = KeyTilt::Step(keyTilt_, dir, dt);
    // A tilt that has settled sends nothing further.
    if (x == keyTilt_) return;
    keyTilt_ = x;
    // A phone lying face up, tipped about its long side.
    state.SetAcceleration({x, 0, -std::sqrt(std::max(0.0f, 1 - x * x))});
}

std::optional<Key> SdlInput::KeyFromSdl(std::int32_t k) {
    // SDL's codes for letters, digits and F1 to F12 each run without gaps, so an offset is enough.
    // The enumerators in Key must run in the same order: SDLK_d is 3 past SDLK_a and becomes
    // Key::A + 3.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    }
    switch (k) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
        // Android's back button arrives as this code and acts as Escape.
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return std::nullopt;
    }
}

// Maps a raw stick axis to -1 to 1 with a dead zone in the middle. The range outside the zone is
// stretched, so the value grows from 0 at its edge instead of jumping: 8000 gives 0, 20000 gives
// 12000 / 24767, about 0.48.
float SdlInput::StickValue(std::int16_t raw) {
    constexpr float kDead = 8000.0f;
    const float v = static_cast<float>(raw);
    const float mag = std::abs(v);
    if (mag < kDead) return 0;
    const float scaled = (mag - kDead) / (32767.0f - kDead);
    // The negative end reaches -32768, one step further than the positive end, so the size is
    // capped at 1 before the sign is put back.
    return std::copysign(std::min(scaled, 1.0f), v);
}

// True means the event is of a kind handled here, even if its handler then ignored it, as with a
// key repeat.
bool SdlInput::HandleEvent(const SDL_Event& e, InputState& state) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(e, state);
            return true;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouse(e, state);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            OnFinger(e, state);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            OnPadAxis(e, state);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            OnPadButton(e, state);
            return true;
        case SDL_CONTROLLERSENSORUPDATE:
        case SDL_SENSORUPDATE:
            OnAccelerometer(e, state);
            return true;
        default:
            return false;
    }
}

void SdlInput::OnKey(const SDL_Event& e, InputState& state) {
    // The system repeats a held key as further down events; only real presses and releases pass.
    if (e.key.repeat) return;
    const bool down = e.type == SDL_KEYDOWN;
    const auto sym = e.key.keysym.sym;
    // Each key has its own slot, so letting go of A while the left arrow is still held keeps the
    // tilt to the left.
    if (sym == SDLK_a) tiltLeft_[0] = down;
    if (sym == SDLK_LEFT) tiltLeft_[1] = down;
    if (sym == SDLK_d) tiltRight_[0] = down;
    if (sym == SDLK_RIGHT) tiltRight_[1] = down;
    if (auto key = KeyFromSdl(sym)) state.KeyEvent(*key, down);
}

// The mouse SDL makes up from touches is left out: the fingers come as fingers.
void SdlInput::OnMouse(const SDL_Event& e, InputState& state) {
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        state.MouseMove(
            FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID) return;
    int button = -1;
    if (e.button.button == SDL_BUTTON_LEFT) button = 0;
    if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
    if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
    // Other buttons are dropped here, before they can move the pointer.
    if (button < 0) return;
    // The position goes first, so that the press or release counts at the place where it happened.
    state.MouseMove(
        FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
    state.MouseButtonEvent(button, e.type == SDL_MOUSEBUTTONDOWN);
}

// A finger keeps its pointer id from down to up; moves and ups of an unknown finger are dropped.
void SdlInput::OnFinger(const SDL_Event& e, InputState& state) {
    const auto finger = static_cast<std::int64_t>(e.tfinger.fingerId);
    const Vec2 at = FromNormalized(e.tfinger.x, e.tfinger.y);
    // Only a touch-down may hand out an id; for moves and ups an unknown finger comes back as -1
    // and falls through the branches below.
    const int id = FingerId(finger, e.type == SDL_FINGERDOWN);
    if (e.type == SDL_FINGERDOWN) {
        state.TouchDown(id, at);
    } else if (id >= 0 && e.type == SDL_FINGERMOTION) {
        state.TouchMove(id, at);
    } else if (id >= 0) {
        state.TouchUp(id, at);
        // Released after the up has been reported, which frees the id for the next finger to
        // touch.
        fingers_.erase(finger);
    }
}

void SdlInput::OnPadAxis(const SDL_Event& e, InputState& state) {
    const auto raw = e.caxis.value;
    // Triggers rest at 0 and have no dead zone here, so half travel of about 16384 gives 0.5.
    [[maybe_unused]] const float trigger = std::max(0.0f, static_cast<float>(raw) / 32767.0f);
    switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            state.GamepadAxisEvent(GamepadAxis::LeftX, StickValue(raw));
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y points down
            state.GamepadAxisEvent(GamepadAxis::LeftY, -StickValue(raw));
            break;
#ifndef __EMSCRIPTEN__  // read by PollBrowserTriggers
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            state.GamepadAxisEvent(GamepadAxis::LeftTrigger, trigger);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            state.GamepadAxisEvent(GamepadAxis::RightTrigger, trigger);
            break;
#endif
        default:
            break;
    }
}

void SdlInput::OnPadButton(const SDL_Event& e, InputState& state) {
    struct Pair {
        Uint8 sdl;
        GamepadButton button;
    };
    static constexpr Pair kButtons[] = {
        {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
        {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
        {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
        {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
        {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    };
    // A button that is not in the table falls out of the loop and is ignored.
    for (const Pair& p : kButtons) {
        if (p.sdl == e.cbutton.button) {
            state.GamepadButtonEvent(p.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
    }
}

// SDL reports the push against gravity in metres per second squared; the game reads the pull of
// gravity in g (a phone lying face up reads z = -1). A pad's accelerometer counts only while the
// device has none of its own.
void SdlInput::OnAccelerometer(const SDL_Event& e, InputState& state) {
    // Negative so that one division changes both unit and sign: lying face up, SDL's z of +9.80665
    // becomes -1.
    constexpr float g = -9.80665f;
    if (e.type == SDL_CONTROLLERSENSORUPDATE) {
        // Pads may report other sensors too, such as a gyroscope; those readings are not gravity.
        if (accelerometer_ || e.csensor.sensor != SDL_SENSOR_ACCEL) return;
        state.SetAcceleration(
            {e.csensor.data[0] / g, e.csensor.data[1] / g, e.csensor.data[2] / g});
        return;
    }
    // Only the sensor opened in the constructor counts, matched by instance id because that is
    // what the event carries.
    if (!accelerometer_ ||
        e.sensor.which != SDL_SensorGetInstanceID(static_cast<SDL_Sensor*>(accelerometer_))) {
        return;
    }
    state.SetAcceleration({e.sensor.data[0] / g, e.sensor.data[1] / g, e.sensor.data[2] / g});
}

}  // namespace engine
