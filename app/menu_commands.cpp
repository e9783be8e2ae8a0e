// Scenario commands and the state-dump section of the front end and the billing service.
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/menu_subsystem.h"
#include "app/parse.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "game/menu/menu.h"
#include "game/menu/pop_up_offers.h"
#include "game/popup/pop_up_manager.h"
#include "game/progress/game_data.h"
#include "sdk/billing/billing_service.h"

namespace app {
namespace {
using Args = ScenarioRunner::Args;
using Step = ScenarioRunner::Step;

// Any other value, a layout added later included, comes out as "none" and raises no error.
const char* LayoutName(int layout) {
    switch (layout) {
        case game::PopUpManager::ok:
            return "ok";
        case game::PopUpManager::yesNo:
            return "yesNo";
        case game::PopUpManager::retry:
            return "retry";
        default:
            return "none";
    }
}

// An unset reference gives "", so the dump shows an unassigned text and an empty one alike.
std::string TextOf(const engine::Ref<engine::Text>& t) {
    return t ? t->text : std::string();
}

// With no popup loaded the value is JSON null, which a reader can tell from a loaded but hidden
// popup: that one gives an object with "shown" false.
nlohmann::json PopUpState() {
    const game::PopUpManager* p = game::PopUpManager::instance.Get();
    if (!p) return nullptr;
    return {{"title", TextOf(p->titleTxt)},      {"top", TextOf(p->destTTxt)},
            {"middle", TextOf(p->destMTxt)},     {"bottom", TextOf(p->destBTxt)},
            {"layout", LayoutName(p->Layout())}, {"shown", p->IsShown()}};
}

// Gives no section unless an engine is running, the active scene is "Menu" and the menu object
// exists. The engine test comes first because the scene lookup goes through the current engine.
std::optional<nlohmann::json> MenuSection() {
    if (!engine::Engine::HasCurrent()) return std::nullopt;
    const game::Menu* m = game::Menu::instance.Get();
    if (engine::Game().ActiveScene().name != "Menu" || !m) return std::nullopt;
    const auto pending = sdk::billing::Service().PendingItem();
    return nlohmann::json{
        {"currentPage", m->currentPage},
        {"lastPage", m->lastPage},
        {"watchCount", m->watchCount},
        {"rewardFor", m->rewardFor},
        {"levelToUnlock", m->levelToUnlock},
        {"vehicleSet", game::GameData::GetCarMode() == 1 ? "rally" : "retro"},
        {"carMode", game::GameData::GetCarMode()},
        {"vehicleIndex", m->GetCurrentPlayerIndex()},
        {"popup", PopUpState()},
        {"pendingPurchase", pending ? nlohmann::json(*pending) : nlohmann::json(nullptr)},
    };
}

// ParseInt takes the whole text, so "+3" buys item 3 while "3x" and "" fail the step before the
// menu or the billing service is touched.
Step Buy(const Args& a, ScenarioRunner&) {
    const auto item = ParseInt(a[0]);
    if (!item) return Step::Fail("buy takes an item number, not \"" + a[0] + "\"");
    // As the store's button does: through the menu while it is loaded, else straight to billing.
    if (game::Menu* m = game::Menu::instance.Get()) {
        m->PurchaseItem(*item);
    } else {
        sdk::billing::Service().Purchase(*item);
    }
    return Step::Frames(1);
}

// Answers the billing service directly even while the menu is loaded, unlike buy and
// restore-purchases.
Step Approve(const Args&, ScenarioRunner&) {
    if (!sdk::billing::Service().Approve()) return Step::Fail("no purchase waits for confirmation");
    return Step::Frames(1);  // the item is reported in the next main-thread step
}

Step CancelPurchase(const Args&, ScenarioRunner&) {
    if (!sdk::billing::Service().Cancel()) return Step::Fail("no purchase waits for confirmation");
    return Step::Frames(1);
}

// Chooses its route as Buy does: through the menu when there is one, else straight to billing.
Step Restore(const Args&, ScenarioRunner&) {
    if (game::Menu* m = game::Menu::instance.Get()) {
        m->RestorePurchases();
    } else {
        sdk::billing::Service().Restore();
    }
    return Step::Frames(1);
}

// Whether the message popup is up, in the menu or the level.
Step ExpectPopUp(const Args& a, ScenarioRunner&) {
    // Tested before the popup is looked at: the comparison below takes any word but "shown" as a
    // wish for hidden, so a typo could otherwise pass.
    if (a[0] != "shown" && a[0] != "hidden") {
        return Step::BadArgument("expect-popup takes shown or hidden, not \"" + a[0] + "\"");
    }
    const game::PopUpManager* p = game::PopUpManager::instance.Get();
    // A popup that is not loaded counts as hidden. The message below reads p only when shown is
    // true, and so only when p is not null.
    const bool shown = p && p->IsShown();
    if (shown != (a[0] == "shown")) {
        return Step::Fail(std::string("expect-popup: the popup is ") +
                          (shown ? "shown: \"" + TextOf(p->destMTxt) + "\"" : "hidden"));
    }
    return {};
}

}  // namespace

void RegisterMenuSubsystem() {
    ScenarioRunner::Register("expect-popup", "expect-popup shown|hidden", 1, 1, ExpectPopUp);
    // Buy reads a[0] without a check of its own, so the argument counts here have to match what
    // the handler uses.
    ScenarioRunner::Register("buy", "buy ITEM", 1, 1, Buy);
    ScenarioRunner::Register("approve-purchase", "approve-purchase", 0, 0, Approve);
    ScenarioRunner::Register("cancel-purchase", "cancel-purchase", 0, 0, CancelPurchase);
    ScenarioRunner::Register("restore-purchases", "restore-purchases", 0, 0, Restore);
    StateDump::AddSection("menu", MenuSection);
    // These statics outlive a single run. Buy, Restore and the dump decide by whether an instance
    // is set, so one left from an earlier run would mislead them.
    GameSession::AddStaticReset([] {
        game::Menu::ResetStatics();
        game::PopUpManager::instance.Reset();
        game::PopUpOffers::instance.Reset();
    });
}

}  // namespace app
