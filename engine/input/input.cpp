#include "engine/input/input.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Per-engine input: the state, the backend and the hook that runs BeginFrame at frame step 1.
class InputSystem {
  public:
    InputSystem() : engine_(&Engine::Current()) {
        hook_ = engine_->AddHook(FramePhase::Input, [] { Input::BeginFrame(); });
    }
    ~InputSystem() { engine_->RemoveHook(hook_); }
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    InputState state;
    std::unique_ptr<InputBackend> backend;

  private:
    Engine* engine_;
    int hook_ = 0;
};

// Without an engine (a test of a plain function), reads see an empty input.
InputSystem* System() {
    return Engine::HasCurrent() ? &Engine::Current().Service<InputSystem>() : nullptr;
}

const InputState& View() {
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
    return View().KeyWentDown(Key::Escape);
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
    if (s->backend) s->backend->Poll(s->state);
    s->state.BeginFrame();
}

InputState& Input::State() {
    static InputState detached;  // written without an engine: goes nowhere
    InputSystem* s = System();
    return s ? s->state : detached;
}

void Input::SetBackend(std::unique_ptr<InputBackend> backend) {
    if (InputSystem* s = System()) s->backend = std::move(backend);
}

InputBackend* Input::Backend() {
    InputSystem* s = System();
    return s ? s->backend.get() : nullptr;
}

namespace {
bool gTouchScreen = false;
}  // namespace

bool Input::TouchScreenPresent() {
    return gTouchScreen;
}

void Input::SetTouchScreenPresent(bool present) {
    gTouchScreen = present;
}

}  // namespace engine
