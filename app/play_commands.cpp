// Scenario commands of level play: the gear lever, the driving inputs, the autopilot that drives
// a level's solution path, and a position check.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/parse.h"
#include "app/play_detail.h"
#include "app/scenario.h"
#include "content/level_data.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "game/play/autopilot.h"
#include "game/play/game_manager.h"
#include "sdk/drive/vehicle_controller.h"

namespace app {
namespace {

using Args = ScenarioRunner::Args;
using Step = ScenarioRunner::Step;

// Finds the vehicle that drive and autopilot act on. A null result comes with a reason in error;
// on success error is left alone.
sdk::drive::VehicleController* PlayerController(std::string& error) {
    game::GameManager* gm = game::GameManager::instance.Get();
    if (!gm) {
        error = "the level is not loaded";
        return nullptr;
    }
    engine::Object* car = gm->player.Get();
    auto* c = car ? car->GetComponent<sdk::drive::VehicleController>() : nullptr;
    if (!c) error = "the level has no player vehicle";
    return c;
}

// The driving controls by their names in the "drive" command.
std::optional<sdk::drive::DriveControl> ControlNamed(const std::string& name) {
    using sdk::drive::DriveControl;
    static const std::pair<const char*, DriveControl> names[] = {
        {"gas", DriveControl::Gas},     {"brake", DriveControl::Brake},
        {"steer", DriveControl::Steer}, {"handbrake", DriveControl::Handbrake},
        {"boost", DriveControl::Boost},
    };
    for (const auto& [n, control] : names) {
        if (name == n) return control;
    }
    return std::nullopt;
}

// Holds scripted driving inputs on the player's vehicle for a while: the scenario's slot of its
// driver input, which overrides the other sources while a control is held. Each control is let
// go when its time is up.
class ScriptedDriving : public engine::Component {
  public:
    std::map<sdk::drive::DriveControl, double> until;  // game time

    void Hold(sdk::drive::DriveControl control, float value, double seconds) {
        until[control] = engine::Time::GameTime() + seconds;
        if (auto* c = GetComponent<sdk::drive::VehicleController>())
            c->driverInput.Set(sdk::drive::InputSource::Scenario, control, value);
    }

    void LateUpdate() override {
        auto* c = GetComponent<sdk::drive::VehicleController>();
        const double now = engine::Time::GameTime();
        for (auto it = until.begin(); it != until.end();) {
            const bool over = now + 1e-9 >= it->second;
            if (over && c) c->driverInput.Clear(sdk::drive::InputSource::Scenario, it->first);
            it = over ? until.erase(it) : std::next(it);
        }
    }
};

Step Gear(const Args& a, ScenarioRunner&) {
    const std::string& pos = a[0];
    if (pos != "P" && pos != "R" && pos != "D") {
        return Step::Fail("gear takes P, R or D, not \"" + pos + "\"");
    }
    const std::string name = "Gear" + pos;
    engine::Object* obj = engine::Game().FindObject(name);
    if (!obj) {
        // The second search also takes inactive objects, to tell a hidden lever from a scene
        // without one.
        return Step::Fail(engine::Game().FindObject(name, true)
                              ? "the gear lever is hidden (" + name + " is not active)"
                              : "no gear lever in this scene");
    }
    auto* button = obj->GetComponent<engine::Button>();
    // Click is called directly and not through the pointer, so whether the button can be pressed
    // is tested here first.
    if (!button || !button->IsInteractable()) return Step::Fail(name + " cannot be pressed");
    button->Click();
    return Step::Frames(1);
}

Step Drive(const Args& a, ScenarioRunner&) {
    const auto control = ControlNamed(a[0]);
    if (!control) {
        return Step::Fail("drive controls are gas, brake, steer, handbrake and boost, not \"" +
                          a[0] + "\"");
    }
    // Full steering either way, up to the strongest boost.
    constexpr NumberRange kInput{-1, 2.5, false, false, "an input"};
    double value = 0, seconds = 0;
    if (auto bad = a.Number(1, kInput, value)) return *bad;
    if (auto bad = a.Number(2, kDuration, seconds)) return *bad;
    std::string error;
    sdk::drive::VehicleController* c = PlayerController(error);
    if (!c) return Step::Fail(error);
    auto* driving = c->GetComponent<ScriptedDriving>();
    if (!driving) driving = &c->GetObject().AddComponent<ScriptedDriving>();
    driving->Hold(*control, static_cast<float>(value), seconds);
    return {};
}

Step AutopilotCmd(const Args&, ScenarioRunner&) {
    std::string error;
    sdk::drive::VehicleController* c = PlayerController(error);
    if (!c) return Step::Fail(error);
    // Not null here, because PlayerController has just found the player through it.
    game::GameManager* gm = game::GameManager::instance.Get();
    const game::LevelData* level = game::LevelLibrary::Get().Level(gm->shownLevel);
    if (!level) return Step::Fail("level " + std::to_string(gm->shownLevel) + " has no content");
    auto& pilot = c->GetObject().AddComponent<game::Autopilot>();
    pilot.FollowSolution(*level);
    engine::Ref<game::Autopilot> ref(&pilot);
    Step step;
    // Until the vehicle stands at the end of the path, or a page (time-up, failure) came up.
    step.waitUntil = [ref] {
        game::Autopilot* p = ref.Get();
        game::GameManager* g = game::GameManager::instance.Get();
        // If the pilot or the manager is gone there is nothing left to wait for, and the step ends
        // without a failure.
        if (!p || !g) return true;
        if (p->Done() || g->isPageThere) {
            // The pilot is removed when the wait ends, so it does not go on steering against later
            // drive commands.
            engine::Game().Destroy(*p);
            return true;
        }
        return false;
    };
    step.waitUntilTimeout = 300;
    return step;
}

// Drives the level's solution path with four keys alone, W and S for the pedals, A and D to
// steer, as a player's fingers do: a key is down on the share of frames that gives the pilot's
// pedal or steering on average (each keeps what it owes from frame to frame).
class KeyFingers {
  public:
    void Drive(float gas, float brake, float steer) {
        Set(engine::Key::W, Owed(owed_[0], gas));
        Set(engine::Key::S, Owed(owed_[1], brake));
        Set(engine::Key::D, Owed(owed_[2], steer));
        Set(engine::Key::A, Owed(owed_[3], -steer));
    }
    void LetGo() { Drive(0, 0, 0); }

  private:
    static bool Owed(float& owed, float wanted) {
        owed += std::clamp(wanted, 0.0f, 1.0f);
        if (owed < 1) return false;
        owed -= 1;
        return true;
    }
    void Set(engine::Key key, bool down) {
        bool& was = down_[static_cast<int>(key)];
        if (down == was) return;
        was = down;
        down ? keys_.PressKey(key) : keys_.ReleaseKey(key);
    }
    engine::ScriptedInput keys_;
    float owed_[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    std::map<int, bool> down_;
};

Step KeysAutopilotCmd(const Args&, ScenarioRunner&) {
    std::string error;
    sdk::drive::VehicleController* c = PlayerController(error);
    if (!c) return Step::Fail(error);
    game::GameManager* gm = game::GameManager::instance.Get();
    const game::LevelData* level = game::LevelLibrary::Get().Level(gm->shownLevel);
    if (!level) return Step::Fail("level " + std::to_string(gm->shownLevel) + " has no content");
    auto& pilot = c->GetObject().AddComponent<game::Autopilot>();
    pilot.FollowSolution(*level);
    auto fingers = std::make_shared<KeyFingers>();
    pilot.hands = [fingers](float gas, float brake, float steer) {
        fingers->Drive(gas, brake, steer);
    };
    engine::Ref<game::Autopilot> ref(&pilot);
    Step step;
    step.waitUntil = [ref, fingers] {
        game::Autopilot* p = ref.Get();
        game::GameManager* g = game::GameManager::instance.Get();
        if (p && g && !p->Done() && !g->isPageThere) return false;
        if (p) engine::Game().Destroy(*p);
        fingers->LetGo();
        return true;
    };
    step.waitUntilTimeout = 300;
    return step;
}

// Passes when the object's straight-line distance from the point is at most the tolerance. An
// object at (10.3, 0, 5.4) checked against (10, 0, 5) is about 0.5 away: a tolerance of 1 passes,
// 0.4 fails.
Step ExpectNear(const Args& a, ScenarioRunner&) {
    // Within a thousand kilometres of the origin: far past any level, and a float holds it.
    constexpr NumberRange kCoordinate{-1e6, 1e6, false, false, "a coordinate"};
    constexpr NumberRange kTolerance{0, 1e6, false, false, "a distance"};
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        // Argument 0 is the object's name, so value i comes from argument i + 1: three
        // coordinates, then the tolerance.
        if (auto bad = a.Number(i + 1, i < 3 ? kCoordinate : kTolerance, v[i])) return *bad;
    }
    // Inactive objects are found too, so a hidden object can be checked.
    engine::Object* obj = engine::Game().FindObject(a[0], true);
    if (!obj) return Step::Fail("no object \"" + a[0] + "\"");
    const engine::Vec3 want(static_cast<float>(v[0]), static_cast<float>(v[1]),
                            static_cast<float>(v[2]));
    const engine::Vec3 at = obj->Position();
    const float d = glm::length(at - want);
    if (d > v[3]) {
        char buf[200];
        // snprintf cuts the message at the buffer's size, so a very long object name shortens the
        // text instead of overrunning it.
        std::snprintf(buf, sizeof buf,
                      "\"%s\" is at (%.2f, %.2f, %.2f), %.2f from (%.2f, %.2f, %.2f)", a[0].c_str(),
                      at.x, at.y, at.z, d, want.x, want.y, want.z);
        return Step::Fail(buf);
    }
    return {};
}

}  // namespace

namespace play_detail {

void RegisterPlayCommands() {
    ScenarioRunner::Register("gear", "gear P|R|D", 1, 1, Gear);
    ScenarioRunner::Register("drive", "drive gas|brake|steer|handbrake|boost VALUE SECONDS", 3, 3,
                             Drive);
    ScenarioRunner::Register("autopilot", "autopilot", 0, 0, AutopilotCmd);
    ScenarioRunner::Register("keys-autopilot", "keys-autopilot", 0, 0, KeysAutopilotCmd);
    ScenarioRunner::Register("expect-near", "expect-near OBJECT X Y Z TOLERANCE", 5, 5, ExpectNear);
}

}  // namespace play_detail
}  // namespace app
