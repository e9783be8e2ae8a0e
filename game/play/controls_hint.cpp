/*
 * Picks the wording of the driving help from the input device in use and the state of play, for a
 * card on the loading page and a one-line reminder during the first level. Both get their control
 * kind from ControlsInUse and look up fixed strings with it. The card decides once, when it is
 * enabled, and leaves a mark in the prefs. The reminder fixes in Start whether it applies, then
 * checks its visibility and words again every frame.
 */
#include "game/play/controls_hint.h"

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "game/vehicle/controller_choice.h"

namespace game {

ControlsKind ControlsInUse() {
    // The last device is tested before the chosen controller, so a pad wins even when the touch
    // panel is selected. Any controller type other than Mobile counts as keyboard.
    if (engine::Input::LastDevice() == engine::InputDevice::Gamepad) return ControlsKind::Gamepad;
    return ControllerChoice::Current() == sdk::drive::ControllerType::Mobile
               ? ControlsKind::Touch
               : ControlsKind::Keyboard;
}

// ---- the loading page's card --------------------------------------------------------------

std::array<const char*, 3> LoadingControls::LinesFor(ControlsKind kind) {
    constexpr const char* kGoal = "Shift to D, stop in the yellow bay, then shift into P";
    switch (kind) {
        case ControlsKind::Gamepad:
            return {"Right trigger: drive   Left trigger: brake   Left stick: steer",
                    "A: handbrake   X: boost   Gear lever: Up drive, Down reverse, Y park", kGoal};
        case ControlsKind::Touch:
            return {"Green pedal: drive   Red pedal: brake   Arrows, wheel or tilt: steer",
                    "Gear lever: tap D to drive, R to reverse, P to park", kGoal};
        // Keyboard leaves the switch for the return below, which also serves as the fallback for
        // any other value.
        case ControlsKind::Keyboard:
            break;
    }
    return {"W / S: drive, brake   A / D: steer   Space: handbrake   Shift: boost",
            "Gear lever: F drive, R reverse, P park", kGoal};
}

// A save without the key reads 0, so a first load into level 3 shows the card. OnEnable then
// stores 1, and the next load into level 3 hides it, while level 1 still shows it.
bool LoadingControls::ShowsFor(int level) {
    return level == 1 || engine::Prefs::GetInt(kShownKey, 0) != 1;
}

void LoadingControls::OnEnable() {
    // Must be asked before the key is written below, or the first load into a level other than 1
    // would find 1 and hide the card.
    const bool show = ShowsFor(GameData::GetLevel());
    if (show) {
        engine::Prefs::SetInt(kShownKey, 1);
        const std::array<const char*, 3> words = LinesFor(ControlsInUse());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (engine::Text* t = lines[i].Get()) t->text = words[i];
        }
    }
    if (card) card->SetActive(show);
}

// ---- the first level's reminder -----------------------------------------------------------

const char* ControlsHint::TextFor(ControlsKind kind, GearStep step) {
    // By step: shift to D, D then P, drive to the bay, shift into P.
    struct Words {
        // The tables below fill these fields by position, so their order must match.
        const char* toDrive;
        const char* driveThenPark;
        const char* toBay;
        const char* toPark;
    };
    static constexpr Words kKeyboard{"Press F to shift to D, then drive to the bay",
                                     "Press F, then P to park",
                                     "Stop in the yellow bay, then press P", "Press P to park"};
    static constexpr Words kGamepad{
        "Press Up to shift to D, then drive to the bay", "Press Up, then Y to park",
        "Stop in the yellow bay, then press Y (P)", "Press Y to shift into P and park"};
    static constexpr Words kTouch{
        "Tap D on the lever, then drive to the bay", "Tap D, then P on the lever to park",
        "Stop in the yellow bay, then tap P", "Tap P on the lever to park"};
    const Words& w = kind == ControlsKind::Gamepad ? kGamepad
                     : kind == ControlsKind::Touch ? kTouch
                                                   : kKeyboard;
    switch (step) {
        case GearStep::ShiftToDrive:
            return w.toDrive;
        case GearStep::DriveThenPark:
            return w.driveThenPark;
        case GearStep::DriveToBay:
            return w.toBay;
        case GearStep::ShiftToPark:
            return w.toPark;
        // Parking needs no key press, so one line serves all kinds.
        case GearStep::Parking:
            break;
    }
    return "Parking... stay in the bay";
}

void ControlsHint::Start() {
    const GameManager* gm = GameManager::instance.Get();
    level1_ = gm ? gm->shownLevel == 1 : GameData::GetLevel() == 1;
    // On other levels Update returns early, so this is what keeps the panel hidden there.
    if (panel) panel->SetActive(false);
}

void ControlsHint::Update() {
    if (!level1_) return;
    const GameManager* gm = GameManager::instance.Get();
    // An unset shownWith counts as shown, and without a game manager only shownWith can hide the
    // line.
    const bool aside =
        (shownWith && !shownWith->ActiveInHierarchy()) ||
        (gm && (gm->isPageThere || (gm->pausePanel && gm->pausePanel->ActiveInHierarchy())));
    if (panel) panel->SetActive(!aside);
    // While aside, kind_ keeps its last value, and Shown() returns that.
    if (aside) return;
    kind_ = ControlsInUse();
    const GearCue* c = cue.Get();
    // Without a cue the line falls back to the drive-to-bay words.
    const char* want = TextFor(kind_, c ? c->Step() : GearStep::DriveToBay);
    if (engine::Text* t = text.Get(); t && t->text != want) t->text = want;
}

}  // namespace game
