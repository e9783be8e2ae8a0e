/*
 * Shows one offer panel at a time and passes a purchase on to the menu. ShowMessage hides the
 * panels, records the type in currentPopUP and grows the first matching panel; Buy later reads
 * that number to choose the item. Close only shrinks panels and leaves them active, so AnyShown
 * has to test scale as well as activity.
 */
#include "game/menu/pop_up_offers.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "game/menu/menu.h"

namespace game {
namespace {

void ScaleTo(engine::Object& panel, float to) {
    engine::TweenOptions o;
    o.time = 0.45f;
    o.easing = "easeOutSine";
    engine::ScaleTo(panel, {to, to, to}, o);
}

}  // namespace

engine::Ref<PopUpOffers> PopUpOffers::instance;

void PopUpOffers::Start() {
    instance = this;
}

void PopUpOffers::DisableAllPopUp() {
    for (const PopUpData& d : popUpList)
        if (d.popUpContent) d.popUpContent->SetActive(false);
}

void PopUpOffers::ShowMessage(PopUpType type, const std::string& /*text*/) {
    DisableAllPopUp();
    currentPopUP = static_cast<int>(type);
    for (const PopUpData& d : popUpList) {
        if (d.popUpType != type) continue;
        if (d.popUpContent) {
            d.popUpContent->SetActive(true);
            ScaleTo(*d.popUpContent, 1);
        }
        return;
    }
}

void PopUpOffers::Close() {
    engine::Log::Info("Close");
    for (const PopUpData& d : popUpList) {
        // Scaling is uniform, so x stands for all three axes; panels already at zero need no
        // tween.
        if (d.popUpContent && d.popUpContent->LocalScale().x != 0) ScaleTo(*d.popUpContent, 0);
    }
}

bool PopUpOffers::AnyShown() const {
    for (const PopUpData& d : popUpList) {
        if (d.popUpContent && d.popUpContent->ActiveInHierarchy() &&
            d.popUpContent->LocalScale().x != 0)
            return true;
    }
    return false;
}

void PopUpOffers::Buy() {
    engine::Log::Info("Buy");
    Menu* menu = Menu::instance.Get();
    if (!menu) return;
    // noEnoughCoins matches neither branch, so Buy then purchases nothing.
    if (currentPopUP == static_cast<int>(PopUpType::unlockAllLevels)) {
        menu->PurchaseItem(2);
    } else if (currentPopUP == static_cast<int>(PopUpType::unlockAllJeep)) {
        menu->PurchaseItem(3);
    }
}

}  // namespace game
