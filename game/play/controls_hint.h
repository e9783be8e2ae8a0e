#pragma once

#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/vehicle/gear_cue.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

// The controls as the player reads them: the keyboard's, the gamepad's (once the pad is the
// device used last, whichever controls are chosen: it drives beside either) or the touch panel's.
enum class ControlsKind { Keyboard, Gamepad, Touch };
ControlsKind ControlsInUse();

// The controls in full on the loading page before a level, where no level time runs: before
// level 1 and before the first level a save plays. Nothing shows on other loads.
class LoadingControls : public engine::Component {
  public:
    static constexpr std::string_view kShownKey = "tp.hint.controlsShown";

    engine::Ref<engine::Object> card;
    // Its three lines: the driving controls, the gear lever, the way to finish.
    std::array<engine::Ref<engine::Text>, 3> lines;

    static std::array<const char*, 3> LinesFor(ControlsKind kind);
    // Shown for a load into this level?
    static bool ShowsFor(int level);

    // The loading page comes up: the card shows, or not, for the level about to load.
    void OnEnable() override;
};

// The first level's reminder of the next step, one line at the bottom of the view: what to do
// with the lever from where it stands (shift to D first while it is in P, then park in the bay),
// in the words of the controls in use. It stands aside while the in-level controls are hidden
// (the pause page, an end page, the lucky boxes).
class ControlsHint : public engine::Component {
  public:
    engine::Ref<engine::Object> panel;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Object> shownWith;  // it stands aside while this is hidden
    engine::Ref<GearCue> cue;               // the lever's next step

    static const char* TextFor(ControlsKind kind, GearStep step);
    ControlsKind Shown() const { return kind_; }

    void Start() override;
    void Update() override;

  private:
    bool level1_ = false;
    ControlsKind kind_ = ControlsKind::Keyboard;
};

}  // namespace game
