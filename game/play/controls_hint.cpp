/*
 * Shows the controls text for the input in use until a timer, a skip or an end page closes it.
 * Start reads the stored flag and either finishes at once or records the showing and picks the
 * first text; Update then switches to the gamepad text, hides or shows the panel and runs the
 * timer. Once done_ is set, Update does nothing more.
 */
#include "game/play/controls_hint.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "game/vehicle/controller_choice.h"

namespace game {
namespace {

// Sticks and triggers count only past 0.3, so slight drift of a resting stick does not change the
// hint. B is not in the list, so pressing it alone leaves the text as it is.
bool PadUsed() {
    using engine::GamepadAxis;
    using engine::GamepadButton;
    using engine::Input;
    for (GamepadAxis a : {GamepadAxis::LeftX, GamepadAxis::LeftY, GamepadAxis::LeftTrigger,
                          GamepadAxis::RightTrigger}) {
        if (std::abs(Input::GetGamepadAxis(a)) > 0.3f) return true;
    }
    for (GamepadButton b :
         {GamepadButton::A, GamepadButton::X, GamepadButton::Y, GamepadButton::DpadUp,
          GamepadButton::DpadDown, GamepadButton::Start, GamepadButton::Back}) {
        if (Input::GetGamepadButtonDown(b)) return true;
    }
    return false;
}

}  // namespace

const char* ControlsHint::TextFor(Kind kind) {
    switch (kind) {
        case Kind::Keyboard:
            return "W / S: drive, brake   A / D: steer\nSpace: handbrake   Shift: boost\n"
                   "Stop in the yellow bay, then press P";
        case Kind::Gamepad:
            return "Right trigger: drive   Left trigger: brake\nLeft stick: steer   A: handbrake   "
                   "X: boost\nStop in the yellow bay, then shift into P";
        case Kind::Touch:
            return "Green pedal: drive   Red pedal: brake\nSteer with the arrows, the wheel or "
                   "tilt\nStop in the bay, then push the lever to P";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

void ControlsHint::Start() {
    if (engine::Prefs::GetInt(kShownKey, 0) == 1) {
        done_ = true;
        if (panel) panel->SetActive(false);
        return;
    }
    engine::Prefs::SetInt(kShownKey, 1);  // once per save, even when the level is left at once
    SetKind(ControllerChoice::Current() == sdk::drive::ControllerType::Mobile ? Kind::Touch
                                                                              : Kind::Keyboard);
    if (panel) panel->SetActive(true);
}

void ControlsHint::Update() {
    if (done_) return;
    // The switch goes one way: later keyboard or touch input does not bring the earlier text back.
    if (kind_ != Kind::Gamepad && PadUsed()) SetKind(Kind::Gamepad);  // it drives with either
    const GameManager* gm = GameManager::instance.Get();
    // Being aside is worked out afresh each frame, so the panel returns when the pause page
    // closes.
    const bool aside =
        (shownWith && !shownWith->ActiveInHierarchy()) ||
        (gm && (gm->isPageThere || (gm->pausePanel && gm->pausePanel->ActiveInHierarchy())));
    if (panel) panel->SetActive(!aside);
    // The time also counts while the panel stands aside, so a hint hidden for part of its
    // showSeconds is seen for less.
    elapsed_ += engine::Time::DeltaTime();
    // Unlike a pause, an end page closes the hint for good. This comes after the SetActive above
    // so that the panel ends the frame hidden.
    if (elapsed_ >= showSeconds || (gm && gm->isPageThere)) Skip();
}

void ControlsHint::Skip() {
    done_ = true;
    if (panel) panel->SetActive(false);
}

// Keeps kind_ and the displayed text in step; change the kind through here.
void ControlsHint::SetKind(Kind kind) {
    kind_ = kind;
    if (text) text->text = TextFor(kind);
}

}  // namespace game
