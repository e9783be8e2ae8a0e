// The scenario commands tap and expect-active, and the "rewards" state-dump section: what the
// level controller's reward operations hold, the lucky boxes and the live debris.
#include "app/rewards_subsystem.h"

#include <string>

#include <nlohmann/json.hpp>

#include "app/scenario.h"
#include "app/state_dump.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/object_tap.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/screen.h"
#include "game/level/exploder.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"

namespace app {
namespace {

using Args = ScenarioRunner::Args;
using Step = ScenarioRunner::Step;

engine::ScriptedInput& Finger() {
    static engine::ScriptedInput finger;
    return finger;
}

// Holds in both directions: a collider on a piece below the named object counts, and so does one
// on a parent of it. Two siblings do not match, as neither is the other's child.
bool Related(const engine::Object* a, const engine::Object* b) {
    return a == b || a->IsChildOf(*b) || b->IsChildOf(*a);
}

// A press where the object's middle shows through the main camera; it must land on the object
// (or one of its pieces), not on a widget or on something in front of it.
Step Tap(const Args& a, ScenarioRunner&) {
    engine::Object* obj = engine::Game().FindObject(a[0]);
    if (!obj) {
        // This second lookup, passing true, only picks the message: it tells an inactive object
        // from a name nothing has.
        return Step::Fail(engine::Game().FindObject(a[0], true) ? "\"" + a[0] + "\" is not active"
                                                                : "no object \"" + a[0] + "\"");
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return Step::Fail("the scene has no main camera");
    const engine::Vec2 screen{static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height())};
    engine::Vec2 at;
    // The projection comes first because at is read only once it has succeeded. The edges count as
    // on the screen: at 1280 wide, an x of 1280 passes and 1280.5 is refused.
    if (!engine::WorldToScreenPoint(*camera, obj->Position(), screen, at) || at.x < 0 || at.y < 0 ||
        at.x > screen.x || at.y > screen.y) {
        return Step::Fail("\"" + a[0] + "\" is not on the screen");
    }
    // Widgets are asked before colliders, so one covering the point is the reason given even where
    // the object behind it would also have been hit.
    if (const engine::Object* widget = engine::ui::HitTest(at)) {
        return Step::Fail("the pointer on \"" + a[0] + "\" lands on the widget \"" +
                          widget->Path() + "\"");
    }
    const engine::TapHit hit = engine::TapHitAt(at, screen);
    if (!hit.collider) return Step::Fail("the pointer on \"" + a[0] + "\" hits nothing");
    const engine::Object& under = hit.collider->GetObject();
    if (!Related(&under, obj)) {
        return Step::Fail("the pointer on \"" + a[0] + "\" hits \"" + under.Path() + "\" first");
    }
    Finger().Click(at, engine::kMousePointerId);
    // Holds the script for two frames: after a tap at frame 100 the next command runs no earlier
    // than frame 102.
    return Step::Frames(2);
}

Step ExpectActive(const Args& a, ScenarioRunner&) {
    if (a[1] != "yes" && a[1] != "no") {
        return Step::Fail("expect-active takes yes or no, not \"" + a[1] + "\"");
    }
    // Inactive objects must be found too, or the answer no could never be confirmed. A name
    // nothing has fails for both answers, so no does not pass for an object that is gone.
    const engine::Object* obj = engine::Game().FindObject(a[0], true);
    if (!obj) return Step::Fail("no object \"" + a[0] + "\"");
    const bool want = a[1] == "yes";
    if (obj->ActiveInHierarchy() != want) {
        return Step::Fail("\"" + a[0] + "\" is " + (want ? "not active" : "active"));
    }
    return {};
}

nlohmann::json Position(const engine::Vec3& p) {
    return {{"x", p.x}, {"y", p.y}, {"z", p.z}};
}

std::optional<nlohmann::json> RewardsSection() {
    if (!engine::Engine::HasCurrent()) return std::nullopt;
    engine::Engine& e = engine::Game();
    game::GameManager* gm = game::GameManager::instance.Get();
    if (e.ActiveScene().name != "InGame" || !gm) return std::nullopt;
    nlohmann::json j;
    j["rewardFor"] = gm->rewardFor;
    j["luckyNo"] = gm->luckyNo;
    j["canShowLuckyPanel"] = gm->canShowLuckyPanel;
    j["startTime"] = game::GameData::startTime();
    j["boxes"] = nlohmann::json::array();
    // Boxes are numbered from 1, so element 0 of both lists is passed over. A list of three ends
    // at index 2; box 3 then gets a null position or the state gone, and nothing is read past the
    // end.
    for (int n = 1; n <= 3; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const engine::Object* box = i < gm->luckyBoxes.size() ? gm->luckyBoxes[i].Get() : nullptr;
        const engine::Object* body = i < gm->exploder.size() ? gm->exploder[i].Get() : nullptr;
        const auto* prop = body ? body->GetComponent<game::exploder>() : nullptr;
        nlohmann::json b;
        b["number"] = n;
        b["localPosition"] = box ? Position(box->LocalPosition()) : nlohmann::json();
        b["active"] = box && box->ActiveSelf();
        b["state"] = !prop ? "gone" : prop->hit ? "burst" : "intact";
        j["boxes"].push_back(b);
    }
    int pieces = 0;
    for (const game::exploder* prop : e.FindObjectsOfType<game::exploder>(true)) {
        if (!prop->hit) continue;
        for (const auto& piece : prop->debrisList)
            pieces += piece.Alive() ? 1 : 0;
    }
    j["debrisPieces"] = pieces;
    return j;
}

}  // namespace

// Has to run before a scenario is loaded, as LoadText refuses names not yet registered. The two
// numbers are the fewest and most arguments, checked there too, which lets the handlers read a[0]
// and a[1] without asking.
void RegisterRewardsSubsystem() {
    ScenarioRunner::Register("tap", "tap OBJECT", 1, 1, Tap);
    ScenarioRunner::Register("expect-active", "expect-active NAME yes|no", 2, 2, ExpectActive);
    StateDump::AddSection("rewards", RewardsSection);
}

}  // namespace app
