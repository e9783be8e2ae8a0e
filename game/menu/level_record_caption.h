#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

// The level's best time on its card, shown once the level has been completed in the current
// mode (its best score and stars are the card's own).
class LevelRecordCaption : public engine::Component {
  public:
    int levelNo = 1;
    engine::Ref<engine::Object> chip;  // shown with a record
    engine::Ref<engine::Text> timeText;

    void Start() override { Refresh(); }
    void OnEnable() override { Refresh(); }
    void Refresh();
};

}  // namespace game
