#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

enum class PopUpType { unlockAllJeep = 0, noEnoughCoins = 1, unlockAllLevels = 2 };

// One offer panel as laid out; the code never writes its texts.
struct PopUpData {
    PopUpType popUpType = PopUpType::unlockAllJeep;
    engine::Ref<engine::Object> popUpContent;
    engine::Ref<engine::Text> headerText;
    engine::Ref<engine::Text> descriptionText;
};

// The offer panels of a scene: one shown at a time, grown in by scale, closed by scale.
class PopUpOffers : public engine::Component {
  public:
    static engine::Ref<PopUpOffers> instance;

    std::vector<PopUpData> popUpList;
    int currentPopUP = 0;

    void Start() override;
    void DisableAllPopUp();
    void ShowMessage(PopUpType type, const std::string& text);
    void Close();
    void Buy();
    // Whether a panel is up or on its way (active and not scaled to nothing).
    bool AnyShown() const;

    ENGINE_CALLABLE(PopUpOffers, DisableAllPopUp, Close, Buy)
};

}  // namespace game
