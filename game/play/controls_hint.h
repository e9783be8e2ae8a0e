#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

// A short hint of the controls on the player's first level: the keyboard's, the gamepad's or
// the touch panel's, by the controls in use (either turns into the gamepad's once the pad is
// used: it drives whichever controls are chosen). It shows once per save, closes by itself after a
// few seconds or when skipped, and stands aside while the in-level controls are hidden (the pause
// page, an end page, the lucky boxes).
class ControlsHint : public engine::Component {
  public:
    static constexpr std::string_view kShownKey = "tp.hint.controlsShown";
    enum class Kind { Keyboard, Gamepad, Touch };

    engine::Ref<engine::Object> panel;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Object> shownWith;  // it stands aside while this is hidden
    float showSeconds = 8;

    static const char* TextFor(Kind kind);
    Kind Shown() const { return kind_; }

    void Start() override;
    void Update() override;
    // The panel's skip button (and the pad's B).
    void Skip();

  private:
    void SetKind(Kind kind);

    Kind kind_ = Kind::Keyboard;
    float elapsed_ = 0;
    bool done_ = false;
};

}  // namespace game
