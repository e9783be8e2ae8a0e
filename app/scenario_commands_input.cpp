// Scenario commands that act as the player's hands: clicks on widgets, keys, and reading what a
// text widget shows.
#include <cstdlib>

#include "app/parse.h"
#include "app/scenario.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"

namespace app {
namespace {
using Args = ScenarioRunner::Args;
using Step = ScenarioRunner::Step;

// One scripted device shared by click, key and hold. A key pressed by hold is let go long after
// the handler has returned, and the release has to reach the same device.
engine::ScriptedInput& Hands() {
    static engine::ScriptedInput hands;
    return hands;
}

// Accepts a hit on the object itself or on one related to it by IsChildOf in either direction. A
// click on a button may land on its label, and a label named in the script may be covered by the
// button that holds it.
bool Related(const engine::Object* a, const engine::Object* b) {
    return a == b || a->IsChildOf(*b) || b->IsChildOf(*a);
}

// Clicks the middle of the widget's screen rectangle, and only if a pointer there would reach it.
// The second lookup, which includes inactive objects, serves just to tell a hidden object from a
// missing one in the message.
Step Click(const Args& a, ScenarioRunner&) {
    engine::Object* obj = engine::Game().FindObject(a[0]);
    if (!obj) {
        return Step::Fail(engine::Game().FindObject(a[0], true) ? "\"" + a[0] + "\" is not active"
                                                                : "no object \"" + a[0] + "\"");
    }
    if (!engine::ui::RootCanvas(*obj)) return Step::Fail("\"" + a[0] + "\" is not a widget");
    const engine::Vec2 point = engine::ui::ScreenRect(*obj).Center();
    engine::Object* under = engine::ui::HitTest(point);
    // Without this check a widget behind a popup would seem clicked while the popup took the
    // press. The failure names the object that is in the way.
    if (!under || !Related(under, obj)) {
        return Step::Fail("the pointer on \"" + a[0] + "\" lands on " +
                          (under ? "\"" + under->Path() + "\"" : std::string("nothing")));
    }
    Hands().Click(point, engine::kMousePointerId);
    return Step::Frames(2);  // down in one frame, up in the next
}

// Waits two frames, as a click does, so that the press and the release have their frames before
// the next command.
Step KeyTap(const Args& a, ScenarioRunner&) {
    const auto key = engine::KeyFromName(a[0]);
    if (!key) return Step::Fail("unknown key \"" + a[0] + "\"");
    Hands().TapKey(*key);
    return Step::Frames(2);
}

// Both arguments are checked before the key goes down, so a refused command leaves no key held.
Step Hold(const Args& a, ScenarioRunner&) {
    const auto key = engine::KeyFromName(a[0]);
    if (!key) return Step::Fail("unknown key \"" + a[0] + "\"");
    double seconds = 0;
    if (auto bad = a.Number(1, kDuration, seconds)) return *bad;
    Hands().PressKey(*key);
    // waitSeconds of 0 is the default and means no wait. A hold of 0 seconds therefore becomes a
    // tiny wait, so that there is still an end at which the release runs.
    Step step = Step::Seconds(seconds > 0 ? seconds : 1e-6);
    // The key is copied into the closure because the local is gone when the wait ends.
    step.then = [k = *key] { Hands().ReleaseKey(k); };
    return step;
}

// Inactive objects are searched too, so the text of a hidden widget can be checked. A text on the
// object itself wins over one on a child, and the comparison is exact, case and blanks included.
Step ExpectText(const Args& a, ScenarioRunner&) {
    engine::Object* obj = engine::Game().FindObject(a[0], true);
    if (!obj) return Step::Fail("no object \"" + a[0] + "\"");
    auto* text = obj->GetComponent<engine::Text>();
    if (!text) text = obj->GetComponentInChildren<engine::Text>(true);
    if (!text) return Step::Fail("\"" + a[0] + "\" has no text");
    const std::string want = a.Rest(1);
    if (text->text != want) {
        return Step::Fail("expected \"" + want + "\", found \"" + text->text + "\"");
    }
    return {};
}

}  // namespace

void RegisterInputCommands() {
    ScenarioRunner::Register("click", "click NAME", 1, 1, Click);
    ScenarioRunner::Register("key", "key NAME", 1, 1, KeyTap);
    ScenarioRunner::Register("hold", "hold NAME SECONDS", 2, 2, Hold);
    ScenarioRunner::Register("expect-text", "expect-text NAME TEXT", 2, SIZE_MAX, ExpectText);
}

}  // namespace app
