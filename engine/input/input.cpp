/*
 * Answers static input queries from the state that belongs to the current engine. Getters go
 * through View(), which falls back to a shared empty state when there is no engine. Once a frame
 * BeginFrame lets the backend queue its events and then has the state turn them into the view that
 * the getters read until the next frame.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Per-engine input: the state, the backend and the hook that runs BeginFrame at frame step 1.
class InputSystem {
  public:
    InputSystem() {
        hook_ = Engine::Current().AddHook(FramePhase::Input, [] { Input::BeginFrame(); });
    }
    ~InputSystem() { hook_.Disconnect(); }
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    InputState state;
    std::unique_ptr<InputBackend> backend;
    std::deque<Input::RumbleRecord> rumbles;

  private:
    Connection hook_;
};

// Without an engine (a test of a plain function), reads see an empty input.
InputSystem* System() {
    return Engine::HasCurrent() ? &Engine::Current().Service<InputSystem>() : nullptr;
}

const InputState& View() {
    // Static because a reference to it is returned, so it has to outlive the call.
    static const InputState empty;
    InputSystem* s = System();
    return s ? s->state : empty;
}

}  // namespace

bool Input::GetKey(Key key) {
    return View().KeyHeld(key);
}
bool Input::GetKeyDown(Key key) {
    return View().KeyWentDown(key);
}
bool Input::GetKeyUp(Key key) {
    return View().KeyWentUp(key);
}
bool Input::BackPressed() {
    return View().KeyWentDown(Key::Escape) || View().PadWentDown(GamepadButton::B);
}

InputDevice Input::LastDevice() {
    return View().LastDevice();
}

void Input::Rumble(std::string_view reason, float strength, double seconds) {
    InputSystem* s = System();
    if (!s) return;
    // std::clamp would let a NaN through, so non-finite values become 0 first. An infinite
    // strength therefore gives no shake, while 1.5 gives 1, sent on below as 0.8 low and 1 high.
    strength = std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 0.0f;
    seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 2.0) : 0.0;
    s->rumbles.push_back({std::string(reason), strength, seconds, Time::FrameCount()});
    // The 65th record pushes out the oldest one. The log is kept even when no backend is set.
    if (s->rumbles.size() > kKeptRumbles) s->rumbles.pop_front();
    if (s->backend) s->backend->Rumble(strength * 0.8f, strength, seconds);
}

const std::deque<Input::RumbleRecord>& Input::RumbleLog() {
    static const std::deque<RumbleRecord> none;
    InputSystem* s = System();
    return s ? s->rumbles : none;
}

bool Input::GetMouseButton(int button) {
    return View().MouseHeld(button);
}
bool Input::GetMouseButtonDown(int button) {
    return View().MouseWentDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return View().MouseWentUp(button);
}
Vec2 Input::MousePosition() {
    return View().MousePosition();
}

int Input::TouchCount() {
    return static_cast<int>(View().Touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = View().Touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of bounds (" +
                   std::to_string(touches.size()) + " touches)");
        // No finger has id -1, and the Ended phase keeps a caller from treating the result as a
        // live touch.
        return Touch{-1, {0, 0}, {0, 0}, TouchPhase::Ended};
    }
    return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::Pointers() {
    return View().Pointers();
}
Vec3 Input::Acceleration() {
    return View().Acceleration();
}

float Input::GetGamepadAxis(GamepadAxis axis) {
    return View().Axis(axis);
}
bool Input::GetGamepadButton(GamepadButton b) {
    return View().PadHeld(b);
}
bool Input::GetGamepadButtonDown(GamepadButton b) {
    return View().PadWentDown(b);
}
bool Input::GetGamepadButtonUp(GamepadButton b) {
    return View().PadWentUp(b);
}

void Input::BeginFrame() {
    InputSystem* s = System();
    if (!s) return;
    // Polling comes first so that events the backend queues now are applied in this same frame,
    // not one frame later.
    if (s->backend) s->backend->Poll(s->state);
    s->state.BeginFrame();
}

InputState& Input::State() {
    static InputState detached;  // written without an engine: goes nowhere
    InputSystem* s = System();
    return s ? s->state : detached;
}

void Input::SetBackend(std::unique_ptr<InputBackend> backend) {
    // Replacing a backend destroys the old one, so pointers obtained from Backend() must not be
    // kept across this call. Without an engine the new backend is destroyed on return.
    if (InputSystem* s = System()) s->backend = std::move(backend);
}

InputBackend* Input::Backend() {
    InputSystem* s = System();
    return s ? s->backend.get() : nullptr;
}

namespace {
// Kept outside InputSystem, so the value is shared by all engines in the process and can be set
// before one exists.
bool gTouchScreen = false;
}  // namespace

bool Input::TouchScreenPresent() {
    return gTouchScreen;
}

void Input::SetTouchScreenPresent(bool present) {
    gTouchScreen = present;
}

}  // namespace engine
