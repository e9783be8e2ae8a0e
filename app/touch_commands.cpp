// Driving by touch in scenarios: holding a control of the driving panel, fingers on the screen,
// the device's tilt, the steering mode, a pilot that drives a level with the panel's controls
// alone, and the "panel" section of the state dump.
// Sections:
//   helpers            the scripted fingers, control names, the live panel
//   panel controls     hold-control, touch-down / touch-move / touch-up, drag, sdl-finger,
//                      expect-panel
//   tilt and modes     tilt, steering-mode
//   the panel pilot    panel-autopilot: the solution path driven through the panel's controls
//   the dump           the "panel" section
//   registration       RegisterTouchSubsystem
#include "app/touch_subsystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/parse.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "content/level_data.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/sdl_input.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "game/play/autopilot.h"
#include "game/play/game_manager.h"
#include "game/vehicle/controller_choice.h"
#include "game/vehicle/mobile_buttons.h"
#include "game/vehicle/rotation_controller.h"
#include "sdk/drive/camera_rig.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/touch_controls.h"
#include "sdk/drive/vehicle_controller.h"

namespace app {
namespace {

using Args = ScenarioRunner::Args;
using Step = ScenarioRunner::Step;
using sdk::drive::SteeringWheel;
using sdk::drive::TouchButton;

// One scripted device for the whole program, made at first use. The touch commands, Drag, tilt and
// the panel pilot all act on it, so a finger put down by one command can be moved or lifted by a
// later one.
engine::ScriptedInput& Fingers() {
    static engine::ScriptedInput fingers;
    return fingers;
}

// The panel's controls by their short names, as the object names of the scene.
const char* ControlObject(const std::string& name) {
    static const std::pair<const char*, const char*> names[] = {
        {"gas", "GasPedal"},        {"brake", "BrakePedal"},       {"left", "LeftBtn"},
        {"right", "RightBtn"},      {"handbrake", "HandbrakeBtn"}, {"boost", "BoostBtn"},
        {"wheel", "SteeringWheel"},
    };
    for (const auto& [shortName, object] : names) {
        // Either spelling is accepted, "gas" or "GasPedal". The result points to a string literal
        // and stays valid; an unknown name gives nullptr.
        if (name == shortName || name == object) return object;
    }
    return nullptr;
}

Step Fail(const std::string& what) {
    return Step::Fail(what);
}

// Sets error only when it returns null, so callers test the pointer and not the text.
game::MobileButtons* Panel(std::string& error) {
    game::MobileButtons* p = game::MobileButtons::agent.Get();
    if (!p) error = "the level has no driving panel";
    return p;
}

// Checks the arguments and finds the control before it holds anything, so a failed command leaves
// nothing pressed. The hold then lasts as long as the step's wait, and the step's then lets go.
Step HoldControl(const Args& a, ScenarioRunner&) {
    const char* objectName = ControlObject(a[0]);
    if (!objectName) {
        return Fail("controls are gas, brake, left, right, handbrake, boost and wheel, not \"" +
                    a[0] + "\"");
    }
    const auto value = ParseNumber(a[1]);
    // Decided from the object name, so "wheel" and "SteeringWheel" both get the range -1 to 1; the
    // other controls take 0 to 1.
    const bool isWheel = std::string(objectName) == "SteeringWheel";
    if (isWheel && (!value || *value < -1 || *value > 1)) {
        return Fail("the wheel takes a value from -1 to 1, not \"" + a[1] + "\"");
    }
    if (!isWheel && (!value || *value < 0 || *value > 1)) {
        return Fail("a button takes a value from 0 to 1, not \"" + a[1] + "\"");
    }
    // Bounded as every other duration: a slip of the exponent would hold until killed.
    double seconds = 0;
    if (auto bad = a.Number(2, kDuration, seconds)) return *bad;
    engine::Object* obj = engine::Game().FindObject(objectName, true);
    if (!obj) return Fail("no control \"" + std::string(objectName) + "\" in this scene");
    // A control that exists but is inactive, by itself or through a parent, gets its own message,
    // apart from one the scene lacks.
    if (!obj->ActiveInHierarchy()) return Fail("\"" + std::string(objectName) + "\" is hidden");
    // A waitSeconds of 0 is what a step without a wait has, while the release belongs to the end
    // of a wait. A microsecond keeps a hold of 0 seconds a real wait.
    Step step = Step::Seconds(seconds > 0 ? seconds : 1e-6);
    if (auto* wheel = obj->GetComponent<SteeringWheel>()) {
        wheel->Hold(static_cast<float>(*value));
        // A Ref and not the bare pointer: the scene may change during the hold, and the release
        // then finds nothing and does nothing.
        engine::Ref<SteeringWheel> ref(wheel);
        step.then = [ref] {
            if (SteeringWheel* w = ref.Get()) w->Release();
        };
        return step;
    }
    auto* button = obj->GetComponent<TouchButton>();
    if (!button) return Fail("\"" + std::string(objectName) + "\" is no control");
    button->Hold(static_cast<float>(*value));
    engine::Ref<TouchButton> ref(button);
    step.then = [ref] {
        if (TouchButton* b = ref.Get()) b->Release();
    };
    return step;
}

// A screen point from two numbers: pixels from the bottom-left corner, within the screen.
bool ToPoint(const std::string& x, const std::string& y, engine::Vec2& out, std::string& error) {
    const auto px = ParseNumber(x), py = ParseNumber(y);
    if (!px || !py) {
        error = "\"" + x + " " + y + "\" is not a point";
        return false;
    }
    const engine::Vec2 size(static_cast<float>(engine::Screen::Width()),
                            static_cast<float>(engine::Screen::Height()));
    // The edges count as on the screen: at 1280 x 720 the point (1280, 720) passes and (1281, 0)
    // fails. out is written only after this check.
    if (*px < 0 || *py < 0 || *px > size.x || *py > size.y) {
        error = "(" + x + ", " + y + ") is off the screen";
        return false;
    }
    out = {static_cast<float>(*px), static_cast<float>(*py)};
    return true;
}

// Ids run from 0 to 9, and id is written only on success. The panel pilot steers the wheel with
// finger 8 and drag uses finger 9 of the same device, so touches meant to run beside them need
// other ids.
bool ToFinger(const std::string& text, int& id, std::string& error) {
    const auto v = ParseInt(text);
    if (!v || *v < 0 || *v > 9) {
        error = "finger ids are 0 to 9, not \"" + text + "\"";
        return false;
    }
    id = *v;
    return true;
}

Step TouchDown(const Args& a, ScenarioRunner&) {
    int id = 0;
    engine::Vec2 p;
    std::string error;
    // The || stops at the first bad argument, so error describes that one, and no finger has moved
    // yet.
    if (!ToFinger(a[0], id, error) || !ToPoint(a[1], a[2], p, error)) return Fail(error);
    Fingers().PointerDown(p, id);
    // Lets a frame pass before the next command, so a down, a move and an up on successive lines
    // fall into different frames instead of collapsing into one.
    return Step::Frames(1);
}

Step TouchMove(const Args& a, ScenarioRunner&) {
    int id = 0;
    engine::Vec2 p;
    std::string error;
    if (!ToFinger(a[0], id, error) || !ToPoint(a[1], a[2], p, error)) return Fail(error);
    Fingers().PointerMove(p, id);
    return Step::Frames(1);
}

// With only an id, the finger lifts where the input last reports it; with X and Y it lifts at that
// point.
Step TouchUp(const Args& a, ScenarioRunner&) {
    int id = 0;
    std::string error;
    if (!ToFinger(a[0], id, error)) return Fail(error);
    // Stays at the corner when no current pointer has this id.
    engine::Vec2 p(0, 0);
    for (const engine::Touch& t : engine::Input::Pointers()) {
        if (t.id == id) p = t.position;
    }
    // Registration allows 1 to 3 arguments, which lets an X without its Y through; that case is
    // caught here.
    if (a.Count() == 2) return Fail("touch-up takes a finger and, if it moves, a point X Y");
    if (a.Count() >= 3 && !ToPoint(a[1], a[2], p, error)) return Fail(error);
    Fingers().PointerUp(p, id);
    return Step::Frames(1);
}

// A finger that goes down, moves by (dx, dy) in even steps, one a frame, over the time and lets go.
class Drag : public engine::Component {
  public:
    engine::Vec2 from{0, 0}, by{0, 0};
    int frames = 1;
    // Kept apart from the pilot's wheel finger, 8, so that a drag can run without taking over the
    // wheel.
    int finger = 9;
    // -1 until the finger is down, then the number of moves made so far.
    int done = -1;
    // One action per update: down, then the moves, then up. With frames = 3 and by = (30, 0) the
    // finger goes down at from, moves to +10, +20 and +30, and lifts at +30 in the fifth update.
    void Update() override {
        if (done < 0) {
            Fingers().PointerDown(from, finger);
        } else if (done < frames) {
            Fingers().PointerMove(from + by * (static_cast<float>(done + 1) / frames), finger);
        } else {
            Fingers().PointerUp(from + by, finger);
            // The object's end is also the signal that DragCmd waits for, so it must come after
            // the finger is lifted.
            engine::Game().Destroy(GetObject());
        }
        ++done;
    }
};

Step DragCmd(const Args& a, ScenarioRunner&) {
    engine::Vec2 from, to;
    std::string error;
    if (!ToPoint(a[0], a[1], from, error)) return Fail(error);
    const auto dx = ParseNumber(a[2]), dy = ParseNumber(a[3]);
    if (!dx || !dy) return Fail("\"" + a[2] + " " + a[3] + "\" is no movement");
    // The end point goes back through text so that ToPoint applies the same screen bounds to it as
    // to the start; a drag that would leave the screen is refused before it begins.
    if (!ToPoint(std::to_string(from.x + *dx), std::to_string(from.y + *dy), to, error)) {
        return Fail("the drag ends off the screen");
    }
    const auto seconds = ParseNumber(a[4]);
    if (!seconds || *seconds <= 0 || *seconds > 600) {
        return Fail("drag takes seconds above 0, not \"" + a[4] + "\"");
    }
    engine::Object& o = engine::Object::Create("ScenarioDrag");
    // Keeps the drag alive when a scene load falls in the middle of it; otherwise the finger would
    // stay down with nothing left to lift it.
    engine::Game().DontDestroyOnLoad(o);
    auto& drag = o.AddComponent<Drag>();
    drag.from = from;
    drag.by = to - from;
    // Steps are counted at 60 a second and rounded: 0.5 seconds gives 30. The minimum of 1 keeps a
    // very short drag from having no move at all, as 0.001 seconds would round to 0.
    drag.frames = std::max(1, static_cast<int>(*seconds * 60 + 0.5));
    engine::Ref<engine::Object> ref(&o);
    Step step;
    // Drag destroys its own object after lifting the finger, so a dead reference means the gesture
    // is complete.
    step.waitUntil = [ref] { return !ref.Alive(); };
    // The steps go by frames and not by the clock, so a run below 60 frames a second takes longer
    // than asked; the extra minute leaves room for that.
    step.waitUntilTimeout = *seconds + 60;
    return step;
}

// A finger of the touch screen through SDL's event queue (a window run), at a screen point.
Step SdlFinger(const Args& a, ScenarioRunner&) {
    const std::string& phase = a[0];
    // Phases are numbered 0 down, 1 move and 2 up for PushFingerEvent; -1 marks an unknown word.
    const int p = phase == "down" ? 0 : phase == "move" ? 1 : phase == "up" ? 2 : -1;
    if (p < 0) return Fail("sdl-finger takes down, move or up, not \"" + phase + "\"");
    int id = 0;
    engine::Vec2 at;
    std::string error;
    if (!ToFinger(a[1], id, error) || !ToPoint(a[2], a[3], at, error)) return Fail(error);
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // SDL gives finger positions as fractions of the window from its top-left corner, while
    // scenario points are pixels from the bottom-left, hence the divisions and the flipped y: y =
    // 180 of 720 becomes 0.75. The ids become 100 to 109, apart from the scripted 0 to 9.
    if (!engine::SdlInput::PushFingerEvent(p, 100 + id, at.x / w, 1 - at.y / h)) {
        return Fail("needs a window (a scenario with the line \"# window\")");
    }
    return Step::Frames(1);
}

// A value the panel read this frame (or the steer the player vehicle drives with), within a
// range.
Step ExpectPanel(const Args& a, ScenarioRunner&) {
    std::string error;
    game::MobileButtons* p = Panel(error);
    if (!p) return Fail(error);
    const std::string& what = a[0];
    float v = 0;
    if (what == "gas") {
        v = p->gasInput;
    } else if (what == "brake") {
        v = p->brakeInput;
    } else if (what == "left") {
        v = p->leftInput;
    } else if (what == "right") {
        v = p->rightInput;
    } else if (what == "wheel") {
        v = p->steeringWheelInput;
    } else if (what == "gyro") {
        v = p->gyroInput;
    } else if (what == "handbrake") {
        v = p->handbrakeInput;
    } else if (what == "boost") {
        v = p->NOSInput;
    } else if (what == "steer") {
        // Steer is read from the player's vehicle and not from the panel, so it shows what arrived
        // at the car whichever control produced it.
        game::GameManager* gm = game::GameManager::instance.Get();
        engine::Object* car = gm ? gm->player.Get() : nullptr;
        auto* c = car ? car->GetComponent<sdk::drive::VehicleController>() : nullptr;
        if (!c) return Fail("the level has no player vehicle");
        v = c->Inputs().steer;
    } else {
        return Fail(
            "expect-panel reads gas, brake, left, right, wheel, gyro, handbrake, boost or "
            "steer, not \"" +
            what + "\"");
    }
    const auto lo = ParseNumber(a[1]), hi = ParseNumber(a[2]);
    if (!lo || !hi || *lo > *hi) return Fail("expect-panel takes a range MIN MAX");
    // Both ends belong to the range, so MIN and MAX may be equal.
    if (v < *lo || v > *hi) {
        return Fail(what + " is " + std::to_string(v) + ", not within " + a[1] + " to " + a[2]);
    }
    return {};
}

// A phone lying face up, tipped about its long side by x g.
void SetTilt(float x) {
    // z makes up the rest of a vector of length 1: x = 0.6 gives z = -0.8, and a level phone gives
    // z = -1. The max keeps a tiny negative from rounding out of the square root.
    Fingers().SetAcceleration({x, 0, -std::sqrt(std::max(0.0f, 1 - x * x))});
}

// The command does not put the device level again afterwards; a scenario does that with tilt 0. A
// running panel pilot sets the tilt too, each time its hands are called.
Step Tilt(const Args& a, ScenarioRunner&) {
    const auto x = ParseNumber(a[0]);
    if (!x || *x < -1 || *x > 1) return Fail("tilt takes g from -1 to 1, not \"" + a[0] + "\"");
    SetTilt(static_cast<float>(*x));
    return Step::Frames(1);
}

Step SteeringMode(const Args& a, ScenarioRunner&) {
    const auto mode = ParseInt(a[0]);
    if (!mode || *mode < 0 || *mode > 2) {
        return Fail("steering modes are 0 buttons, 1 tilt and 2 wheel, not \"" + a[0] + "\"");
    }
    std::string error;
    game::MobileButtons* panel = Panel(error);
    if (!panel) return Fail(error);
    // The same numbers come back from Mode(), by which the panel pilot picks its way of steering:
    // 0 buttons, 1 tilt, 2 wheel.
    panel->ChangeController(*mode);
    return Step::Frames(1);
}

// The player's hands on the panel, for the pilot: the pedals and steering buttons held at the
// pilot's values, the wheel turned by a finger dragged round its rim, or the device tipped.
struct PanelHands {
    // The panel may go away with its scene while the pilot still holds these hands, so each use
    // looks it up again and copes with null.
    engine::Ref<game::MobileButtons> panel;
    // True from Wheel's PointerDown until LetGoOfTheWheel; it keeps downs and ups of the finger in
    // pairs.
    bool fingerDown = false;
    float fingerAngle = 0;  // degrees clockwise from the top of the wheel
    // The most each way of steering gave, as the panel read it.
    float byButtons = 0, byWheel = 0, byTilt = 0;
    static constexpr int kWheelFinger = 8;

    // Values up to 0.01 count as not pressed. Release is called only on a button that is held, and
    // a missing or inactive button is left alone.
    static void Press(const engine::Ref<TouchButton>& b, float v) {
        TouchButton* button = b.Get();
        if (!button || !button->GetObject().ActiveInHierarchy()) return;
        if (v > 0.01f) {
            button->Hold(v);
        } else if (button->Held()) {
            button->Release();
        }
    }
    // The point lies 0.35 of the wheel's width from its centre: for a wheel 200 pixels wide, 70
    // pixels out. Sine goes to x and cosine to y, so 0 degrees is the top and 90 degrees the right
    // side.
    engine::Vec2 OnRim(const SteeringWheel& wheel, float degrees) const {
        const engine::Rect r = engine::ui::ScreenRect(wheel.GetObject());
        const float a = glm::radians(degrees);
        return r.Center() + r.size.x * 0.35f * engine::Vec2(std::sin(a), std::cos(a));
    }
    // Takes several frames to reach a turn: the first call only puts the finger down, and each
    // later one moves it a step further. A missing or hidden wheel is left alone.
    void Wheel(float steer) {
        game::MobileButtons* p = panel.Get();
        SteeringWheel* wheel = p ? p->steeringWheel.Get() : nullptr;
        if (!wheel || !wheel->GetObject().ActiveInHierarchy()) return;
        // The wanted turn in degrees: with a maxAngle of 200, a steer of 0.5 asks for 100.
        const float want = std::clamp(steer, -1.0f, 1.0f) * wheel->maxAngle;
        if (!fingerDown) {
            if (std::abs(want) < 1) return;  // the wheel springs back to the middle by itself
            // The finger starts from the wheel's present angle, which need not be 0 when the wheel
            // is still springing back.
            fingerAngle = wheel->Angle();
            Fingers().PointerDown(OnRim(*wheel, fingerAngle), kWheelFinger);
            fingerDown = true;
            return;
        }
        // Round the rim towards the wanted turn, at most 30 degrees a frame.
        fingerAngle += std::clamp(want - wheel->Angle(), -30.0f, 30.0f);
        Fingers().PointerMove(OnRim(*wheel, fingerAngle), kWheelFinger);
    }
    void LetGoOfTheWheel() {
        if (!fingerDown) return;
        game::MobileButtons* p = panel.Get();
        SteeringWheel* wheel = p ? p->steeringWheel.Get() : nullptr;
        // The finger must come up even when the wheel is gone, or the scripted device would keep
        // it down; any point will do then.
        Fingers().PointerUp(wheel ? OnRim(*wheel, fingerAngle) : engine::Vec2(0, 0), kWheelFinger);
        fingerDown = false;
    }
    // Called by the pilot with the gas, brake and steer it wants. It first records what the panel
    // has read so far, then works the controls for the current mode, so the peaks show what got
    // through the panel and not what was asked for.
    void operator()(float gas, float brake, float steer) {
        game::MobileButtons* p = panel.Get();
        if (!p) return;
        byButtons = std::max(byButtons, std::abs(p->rightInput - p->leftInput));
        byWheel = std::max(byWheel, std::abs(p->steeringWheelInput));
        byTilt = std::max(byTilt, std::abs(p->gyroInput));
        Press(p->gasButton, gas);
        Press(p->brakeButton, brake);
        const int mode = p->Mode();
        // A negative steer goes to the left button and a positive one to the right, so at most one
        // is pressed. In the other modes both get 0, which releases a button still held from
        // before a change of mode.
        Press(p->leftButton, mode == 0 ? std::max(0.0f, -steer) : 0.0f);
        Press(p->rightButton, mode == 0 ? std::max(0.0f, steer) : 0.0f);
        // All three values at zero mean that the pilot asks for nothing, and the finger leaves the
        // wheel; so does a change to another mode.
        if (mode == 2 && (steer != 0 || gas != 0 || brake != 0)) {
            Wheel(steer);
        } else {
            LetGoOfTheWheel();
        }
        const float sensitivity = sdk::drive::DriveSettings::Instance().accelerometerSensitivity;
        // Dividing by the sensitivity turns the wanted steer into a tilt: 0.5 at a sensitivity of
        // 2 needs 0.25 g. A sensitivity of 0 or below cannot be divided by and leaves the device
        // level, as do the other modes.
        SetTilt(mode == 1 && sensitivity > 0 ? std::clamp(steer / sensitivity, -1.0f, 1.0f) : 0);
    }
};

// Puts an Autopilot on the player's car and gives it PanelHands as its output, so the solution
// path is driven through the panel's controls. Everything that can fail is checked before the
// component is added, so a failed command leaves the car unchanged.
Step PanelAutopilot(const Args&, ScenarioRunner&) {
    std::string error;
    game::MobileButtons* panel = Panel(error);
    if (!panel) return Fail(error);
    if (!panel->Enabled()) return Fail("the driving panel is off (the controls are the keyboard)");
    game::GameManager* gm = game::GameManager::instance.Get();
    engine::Object* car = gm ? gm->player.Get() : nullptr;
    if (!car || !car->GetComponent<sdk::drive::VehicleController>()) {
        return Fail("the level has no player vehicle");
    }
    const game::LevelData* level = game::LevelLibrary::Get().Level(gm->shownLevel);
    if (!level) return Fail("level " + std::to_string(gm->shownLevel) + " has no content");
    auto& pilot = car->AddComponent<game::Autopilot>();
    pilot.FollowSolution(*level);
    // Shared by the pilot's callback and the wait below, so the peaks can still be read for the
    // log once the pilot is being destroyed.
    auto hands = std::make_shared<PanelHands>();
    hands->panel = panel;
    pilot.hands = [hands](float g, float b, float s) { (*hands)(g, b, s); };
    engine::Ref<game::Autopilot> ref(&pilot);
    Step step;
    step.waitUntil = [ref, hands] {
        game::Autopilot* p = ref.Get();
        game::GameManager* g = game::GameManager::instance.Get();
        // The pilot or the manager has gone, as when the scene changes; the wait ends without a
        // log line.
        if (!p || !g) return true;
        // A page on the screen ends the drive too, even if the pilot has not reached the end of
        // its path.
        if (p->Done() || g->isPageThere) {
            // Destroys the pilot component alone; the car stays in the scene.
            engine::Game().Destroy(*p);
            char line[160];
            std::snprintf(line, sizeof line,
                          "panel pilot: steered up to %.2f by the buttons, %.2f by the wheel, "
                          "%.2f by tilt",
                          hands->byButtons, hands->byWheel, hands->byTilt);
            engine::Log::Info(line);
            return true;
        }
        return false;
    };
    step.waitUntilTimeout = 300;
    return step;
}

// The braces make a JSON array of two numbers, [x, y].
nlohmann::json Vec(engine::Vec2 v) {
    return {v.x, v.y};
}

std::optional<nlohmann::json> PanelSection() {
    // Checked before the panel and the settings are touched; without an engine, or without a panel
    // below, the dump has no "panel" section.
    if (!engine::Engine::HasCurrent()) return std::nullopt;
    game::MobileButtons* p = game::MobileButtons::agent.Get();
    if (!p) return std::nullopt;
    const auto& s = sdk::drive::DriveSettings::Instance();
    nlohmann::json j;
    j["controls"] = std::string(game::ControllerChoice::Name(s.controllerType));
    j["live"] = p->Enabled();
    j["steeringWheelControl"] = s.steeringWheelControl;
    j["accelerometerControl"] = s.accelerometerControl;
    j["mode"] = p->Mode();
    j["inputs"] = {{"gas", p->gasInput},
                   {"brake", p->brakeInput},
                   {"left", p->leftInput},
                   {"right", p->rightInput},
                   {"wheel", p->steeringWheelInput},
                   {"gyro", p->gyroInput},
                   {"handbrake", p->handbrakeInput},
                   {"boost", p->NOSInput}};
    j["orgBrakeButtonPos"] = Vec({p->orgBrakeButtonPos.x, p->orgBrakeButtonPos.y});
    // The keys set in this block appear only when the level has a manager, so a reader of the dump
    // must allow for their absence.
    if (game::GameManager* gm = game::GameManager::instance.Get()) {
        const engine::Object* brake = gm->brakeNormal.Get();
        if (const auto* rt = brake ? brake->GetComponent<engine::RectTransform>() : nullptr) {
            j["brake"] = {{"anchor", Vec(rt->anchorMin)}, {"position", Vec(rt->anchoredPosition)}};
        }
        // A button that is gone gives null, which keeps it apart from one that is there but not
        // clickable, false.
        const auto clickable = [](const engine::Ref<engine::Button>& b) {
            return b.Alive() ? nlohmann::json(b->interactable) : nlohmann::json();
        };
        j["clickable"] = {{"arrowBtn", clickable(gm->arrowBtn)},
                          {"accelBtn", clickable(gm->accelBtn)},
                          {"steeringBtn", clickable(gm->steeringBtn)}};
        const engine::AudioSource* engineSound = gm->acceleration.Get();
        j["engineVolume"] = engineSound ? nlohmann::json(engineSound->Volume()) : nlohmann::json();
    }
    if (const auto* rig = engine::Game().FindObjectOfType<sdk::drive::CameraRig>()) {
        static const char* views[] = {"chase", "chaseFar", "top", "orbit", "driver"};
        // The names are indexed by the rig's view, so they must stand in the order of its values.
        // This catches a changed number of views, not a changed order.
        static_assert(std::size(views) == sdk::drive::CameraRig::kViewCount);
        j["camera"] = views[static_cast<int>(rig->view)];
        const engine::Object* pivot = rig->orbitPivot.Get();
        const auto* turn = pivot ? pivot->GetComponent<game::RotationController>() : nullptr;
        // Written only when the rig has an orbit pivot with a RotationController, whatever the
        // current view.
        if (turn) j["orbit"] = {{"yaw", turn->rotationX}, {"pitch", turn->rotationY}};
    }
    return j;
}

}  // namespace

// The counts fit what the handlers index: HoldControl reads up to a[2] and so needs exactly 3,
// while touch-up takes 1 to 3 and sorts out the case of 2 itself.
void RegisterTouchSubsystem() {
    ScenarioRunner::Register("hold-control", "hold-control NAME VALUE SECONDS", 3, 3, HoldControl);
    ScenarioRunner::Register("drag", "drag X Y DX DY SECONDS", 5, 5, DragCmd);
    ScenarioRunner::Register("touch-down", "touch-down ID X Y", 3, 3, TouchDown);
    ScenarioRunner::Register("touch-move", "touch-move ID X Y", 3, 3, TouchMove);
    ScenarioRunner::Register("touch-up", "touch-up ID [X Y]", 1, 3, TouchUp);
    ScenarioRunner::Register("tilt", "tilt X", 1, 1, Tilt);
    ScenarioRunner::Register("steering-mode", "steering-mode 0|1|2", 1, 1, SteeringMode);
    ScenarioRunner::Register("sdl-finger", "sdl-finger down|move|up ID X Y", 4, 4, SdlFinger);
    ScenarioRunner::Register("expect-panel", "expect-panel INPUT MIN MAX", 3, 3, ExpectPanel);
    ScenarioRunner::Register("panel-autopilot", "panel-autopilot", 0, 0, PanelAutopilot);
    StateDump::AddSection("panel", PanelSection);
    RegisterPointerPilot();
}

}  // namespace app
