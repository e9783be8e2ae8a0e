// Scenario commands that play with a gamepad alone: its buttons, its stick, an autopilot that
// drives through its triggers and stick, and the focus the pad moves over the pages.
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/pad_subsystem.h"
#include "app/parse.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "content/level_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/slider.h"
#include "game/play/autopilot.h"
#include "game/play/game_manager.h"
#include "game/ride/speed_control.h"
#include "sdk/drive/vehicle_controller.h"

namespace app {
namespace {
using Args = ScenarioRunner::Args;
using Step = ScenarioRunner::Step;

// One pad shared by the commands here. It is a function static, so a button or axis keeps its
// state between steps until something resets it, and the callbacks below can use it without
// capturing it.
engine::ScriptedInput& Pad() {
    static engine::ScriptedInput pad;
    return pad;
}

// Returns the failure step for an unknown name, or nullopt with out set. Callers return that step
// at once, before they press anything.
std::optional<Step> ButtonArg(const Args& a, engine::GamepadButton& out) {
    const auto b = engine::GamepadButtonFromName(a[0]);
    if (!b) {
        return Step::BadArgument("unknown pad button \"" + a[0] +
                                 "\" (A B X Y Start Back Up Down Left Right LB RB)");
    }
    out = *b;
    return std::nullopt;
}

Step PadTap(const Args& a, ScenarioRunner&) {
    engine::GamepadButton b{};
    if (auto bad = ButtonArg(a, b)) return *bad;
    // Both events are queued before a frame runs; the two-frame step gives the game time to see
    // each of them.
    Pad().PressGamepadButton(b);
    Pad().ReleaseGamepadButton(b);
    return Step::Frames(2);  // down in one frame, up in the next
}

Step PadHold(const Args& a, ScenarioRunner&) {
    engine::GamepadButton b{};
    if (auto bad = ButtonArg(a, b)) return *bad;
    double seconds = 0;
    if (auto bad = a.Number(1, kDuration, seconds)) return *bad;
    Pad().PressGamepadButton(b);
    // A duration of 0 is in range, so it becomes a microsecond here and the step still has a
    // length.
    Step step = Step::Seconds(seconds > 0 ? seconds : 1e-6);
    // The button is captured by value because this runs after PadHold has returned.
    step.then = [b] { Pad().ReleaseGamepadButton(b); };
    return step;
}

// The left stick pushed to (x, y) for a time, then let go.
Step PadStick(const Args& a, ScenarioRunner&) {
    constexpr NumberRange kStick{-1, 1, false, false, "a stick position from -1 to 1"};
    double x = 0, y = 0, seconds = 0;
    if (auto bad = a.Number(0, kStick, x)) return *bad;
    if (auto bad = a.Number(1, kStick, y)) return *bad;
    if (auto bad = a.Number(2, kDuration, seconds)) return *bad;
    // The axes move only after all three arguments have parsed, so a refused command leaves the
    // stick where it was. Each axis is checked alone: (1, 1) is accepted, though its length is
    // about 1.41.
    Pad().SetGamepadAxis(engine::GamepadAxis::LeftX, static_cast<float>(x));
    Pad().SetGamepadAxis(engine::GamepadAxis::LeftY, static_cast<float>(y));
    Step step = Step::Seconds(seconds > 0 ? seconds : 1e-6);
    step.then = [] {
        Pad().SetGamepadAxis(engine::GamepadAxis::LeftX, 0);
        Pad().SetGamepadAxis(engine::GamepadAxis::LeftY, 0);
    };
    return step;
}

// The presses that set a ride's slider as a player with the pad does: the left shoulder to the
// first line whatever line was in hand, the right one on to the slider's line, then the d-pad's
// left or right a press a metre a second (to the nearest whole one).
std::deque<engine::GamepadButton> RidePresses(const std::string& slider, float value) {
    std::deque<engine::GamepadButton> out;
    const game::SpeedControl* control = game::SpeedControl::instance.Get();
    if (!control) return out;
    for (std::size_t i = 0; i < control->courses.size(); ++i) {
        const engine::Slider* s = control->courses[i].speedSlider.Get();
        if (!s || s->GetObject().name != slider) continue;
        out.assign(control->courses.size(), engine::GamepadButton::LeftShoulder);
        out.insert(out.end(), i, engine::GamepadButton::RightShoulder);
        const long steps = std::lround(value - s->Value());
        out.insert(out.end(), static_cast<std::size_t>(std::labs(steps)),
                   steps > 0 ? engine::GamepadButton::DpadRight : engine::GamepadButton::DpadLeft);
        break;
    }
    return out;
}

// Drives the level's solution path through the pad: the pilot's gas, brake and steering become
// the right trigger, the left trigger and the left stick, as a player's hands would, whichever
// controls are chosen; a ride's slider is set by the shoulders and the d-pad.
Step PadAutopilot(const Args&, ScenarioRunner&) {
    game::GameManager* gm = game::GameManager::instance.Get();
    engine::Object* car = gm ? gm->player.Get() : nullptr;
    auto* c = car ? car->GetComponent<sdk::drive::VehicleController>() : nullptr;
    if (!c) return Step::Fail("the level has no player vehicle");
    const game::LevelData* level = game::LevelLibrary::Get().Level(gm->shownLevel);
    if (!level) return Step::Fail("level " + std::to_string(gm->shownLevel) + " has no content");
    auto& pilot = car->AddComponent<game::Autopilot>();
    pilot.FollowSolution(*level);
    pilot.hands = [](float gas, float brake, float steer) {
        Pad().SetGamepadAxis(engine::GamepadAxis::RightTrigger, gas);
        Pad().SetGamepadAxis(engine::GamepadAxis::LeftTrigger, brake);
        Pad().SetGamepadAxis(engine::GamepadAxis::LeftX, steer);
    };
    // One press a frame pair: down before one frame, up before the next.
    auto presses = std::make_shared<std::deque<engine::GamepadButton>>();
    auto down = std::make_shared<bool>(false);
    pilot.rideHand = [presses](const std::string& slider, float value) {
        const auto more = RidePresses(slider, value);
        presses->insert(presses->end(), more.begin(), more.end());
    };
    engine::Ref<game::Autopilot> ref(&pilot);
    Step step;
    step.waitUntil = [ref, presses, down] {
        if (*down) {
            Pad().ReleaseGamepadButton(presses->front());
            presses->pop_front();
            *down = false;
        } else if (!presses->empty()) {
            Pad().PressGamepadButton(presses->front());
            *down = true;
        }
        game::Autopilot* p = ref.Get();
        game::GameManager* g = game::GameManager::instance.Get();
        if (p && g && !p->Done() && !g->isPageThere) return false;
        if (p) engine::Game().Destroy(*p);
        if (*down) Pad().ReleaseGamepadButton(presses->front());
        for (auto axis : {engine::GamepadAxis::RightTrigger, engine::GamepadAxis::LeftTrigger,
                          engine::GamepadAxis::LeftX}) {
            Pad().SetGamepadAxis(axis, 0);
        }
        return true;
    };
    step.waitUntilTimeout = 300;
    return step;
}

// Checks the focus at once, without waiting for it to move. The word "none" is reserved for no
// focus, so a widget of that name cannot be asked for alone.
Step ExpectFocus(const Args& a, ScenarioRunner&) {
    const engine::Object* f = engine::FocusNavigator::Get().Focused();
    if (a[0] == "none") {
        if (f) return Step::Fail("the focus is on \"" + f->Path() + "\"");
        return {};
    }
    if (!f) return Step::Fail("no widget has the focus");
    const std::string path = f->Path();
    // Accepts the widget's own name or the tail of its path, cut at a slash. For
    // "Canvas/Shop/Buy", "Shop/Buy" matches because a slash stands before it, while "op/Buy" does
    // not. The strict size test keeps the index of that slash from going below zero.
    const bool match =
        f->name == a[0] || (path.size() > a[0].size() &&
                            path.compare(path.size() - a[0].size(), a[0].size(), a[0]) == 0 &&
                            path[path.size() - a[0].size() - 1] == '/');
    if (!match) return Step::Fail("the focus is on \"" + path + "\", not \"" + a[0] + "\"");
    return {};
}

const char* DeviceName(engine::InputDevice d) {
    switch (d) {
        case engine::InputDevice::Gamepad:
            return "gamepad";
        case engine::InputDevice::Pointer:
            return "pointer";
        case engine::InputDevice::Touch:
            return "touch";
        default:
            return "keyboard";
    }
}

std::optional<nlohmann::json> PadSection() {
    if (!engine::Engine::HasCurrent()) return std::nullopt;
    const engine::Object* f = engine::FocusNavigator::Get().Focused();
    // Made an array explicitly, so an empty log is dumped as [] and not as null.
    nlohmann::json rumble = nlohmann::json::array();
    for (const auto& r : engine::Input::RumbleLog()) {
        rumble.push_back({{"reason", r.reason},
                          {"strength", r.strength},
                          {"seconds", r.seconds},
                          {"frame", r.frame}});
    }
    nlohmann::json reachable = nlohmann::json::array();
    for (const engine::Object* o : engine::FocusNavigator::Get().Reachable())
        reachable.push_back(o->name);
    // Without a focused widget "focus" is null. Both arms are wrapped in json, since a bare
    // nullptr would convert to a std::string.
    return nlohmann::json{{"lastDevice", DeviceName(engine::Input::LastDevice())},
                          {"reachable", reachable},
                          {"focus", f ? nlohmann::json(f->Path()) : nlohmann::json(nullptr)},
                          {"rumble", rumble}};
}

}  // namespace

void RegisterPadSubsystem() {
    ScenarioRunner::Register("pad", "pad BUTTON", 1, 1, PadTap);
    ScenarioRunner::Register("pad-hold", "pad-hold BUTTON SECONDS", 2, 2, PadHold);
    ScenarioRunner::Register("pad-stick", "pad-stick X Y SECONDS", 3, 3, PadStick);
    ScenarioRunner::Register("pad-autopilot", "pad-autopilot", 0, 0, PadAutopilot);
    ScenarioRunner::Register("expect-focus", "expect-focus NAME|none", 1, 1, ExpectFocus);
    StateDump::AddSection("pad", PadSection);
}

}  // namespace app
