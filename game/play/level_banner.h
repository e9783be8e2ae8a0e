#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine

namespace game {

// The level's number and title, shown when the level starts and faded out a moment later; the
// same words go on the pause page. Both read the level the controller shows.
class LevelBanner : public engine::Component {
  public:
    engine::Ref<engine::Text> title;       // the banner's text
    engine::Ref<engine::Graphic> backing;  // its panel, faded with it
    engine::Ref<engine::Text> pauseTitle;  // the pause page's line
    float showSeconds = 2.5f;              // fully shown
    float fadeSeconds = 1.0f;              // then faded out

    // "LEVEL 6 - Meadow Long Run"; "LEVEL 6" for a level without content.
    static std::string Caption(int level);

    void Start() override;
    void Update() override;

  private:
    void SetAlpha(float a);

    float elapsed_ = 0;
    float textAlpha_ = 1;
    float backAlpha_ = 1;
};

}  // namespace game
