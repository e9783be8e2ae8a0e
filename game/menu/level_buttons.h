#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

// One button of the level page: it shows its level's lock state, best score, stars and the
// number of videos that open it, and hands a tap to the menu.
class LevelButtons : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> stars;
    engine::Ref<engine::Object> lockObj;
    engine::Ref<engine::Object> unlockObj;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> levelBest;
    int levelNo = 1;
    engine::Ref<engine::Text> watchText;
    engine::Ref<engine::Button> playBtn;
    engine::Ref<engine::Button> watchbtn;

    void Start() override;
    void SetStar();
    void CheckLock();
    void OnModeChage(int mode);
    void OnLevelClick(int level);

    ENGINE_CALLABLE(LevelButtons, SetStar, CheckLock, OnModeChage, OnLevelClick)
};

}  // namespace game
