// Menu: the store page, purchase and restore requests, the purchase grants, the offer panels and
// the limited deal.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "content/level_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/menu/level_buttons.h"
#include "game/menu/menu.h"
#include "game/menu/menu_tweens.h"
#include "game/menu/pop_up_offers.h"
#include "game/popup/pop_up_manager.h"
#include "game/progress/game_data.h"
#include "sdk/billing/billing_service.h"

namespace game {
namespace {

// Puts the text in the one-button ok layout; in a scene without a popup manager nothing is shown
// and the grant around it still goes through.
void Message(PopUpManager::TypeOfMessage kind) {
    if (auto* popup = PopUpManager::instance.Get()) popup->SetMessage(PopUpManager::ok, kind);
}

void AddCoins(std::int64_t amount) {
    GameData::AddCoins(amount);
}

void CloseOffers() {
    if (auto* offers = PopUpOffers::instance.Get()) offers->Close();
}

// Opens every level in both level modes (0 to 19 at least, up to the last shipped level) and
// records the bundle.
void GrantAllLevels() {
    const int last = std::max(19, LevelLibrary::Get().LastLevel());
    for (int level = 0; level <= last; ++level) {
        GameData::UnlockLevel(level, 1);
        GameData::UnlockLevel(level, 2);
    }
    GameData::SetPurchasedItem("Levels", "true");
    // The unlocks above only change the stored progress, so buttons that already exist are asked
    // to check their lock again.
    for (LevelButtons* b : engine::Game().FindObjectsOfType<LevelButtons>(true))
        b->CheckLock();
}

}  // namespace

void Menu::OnShop() {
    if (InTransition()) return;
    engine::Log::Info("Shop Click");
    OnClick();
    // Taken before the change of page, while currentPage still names the page the player came
    // from; OnShopClose finds its way back by it.
    lastPage = currentPage;
    // The store comes up in front: an offer panel open over the page leaves first.
    if (auto* offers = PopUpOffers::instance.Get(); offers && offers->AnyShown()) offers->Close();
    const MenuPage* from = PageNamed(currentPage);
    const MenuPage* shop = PageOf(MenuPageId::Shop);
    // With the store already current there is no page to leave: null keeps its own out-tweens from
    // playing against its arrival.
    ChangePage(from != shop ? from : nullptr, shop, 0.6f);
}

// Does not go through ChangePage: the store's out-tweens start here and the page behind arrives
// after its own fromStore delay from the page table.
void Menu::OnShopClose() {
    if (InTransition()) return;
    DeTweenStore();
    const MenuPage* back = PageNamed(lastPage);
    // The main menu, and any page the store cannot return to: never leave an empty screen.
    if (!back || back->fromStore <= 0) back = PageOf(MenuPageId::Menu);
    if (back) Arrive(*back, back->fromStore);
}

void Menu::TweenStore() {
    EnterPage(MenuPageId::Shop);
    if (storePage) {
        // DeTweenStore only moves the page aside and leaves it active, so this matters when the
        // page was still inactive.
        storePage->SetActive(true);
        tweens::Move(*storePage, {0, 0, 0}, 0.25f, 0);
    }
    if (topBar_Store) tweens::Move(*topBar_Store, {0, 0, 0}, 0.25f, 0.25f);
    if (bottomBar_Store) tweens::Move(*bottomBar_Store, {0, 0, 0}, 0.25f, 0.25f);
}

// The reverse of TweenStore: the bars go first and the page follows after 0.25 s, so the whole
// exit takes 0.4 s.
void Menu::DeTweenStore() {
    if (storePage) tweens::Move(*storePage, {2500, 0, 0}, 0.15f, 0.25f);
    if (topBar_Store) tweens::Move(*topBar_Store, {0, 258, 0}, 0.25f, 0);
    if (bottomBar_Store) tweens::Move(*bottomBar_Store, {0, -258, 0}, 0.25f, 0);
}

void Menu::PurchaseItem(int itemNo) {
    isRestorePurchases = false;
    sdk::billing::Service().Purchase(itemNo);
}

void Menu::RestorePurchases() {
    // Set before the request, so that a grant arriving during the call already counts as restored.
    isRestorePurchases = true;
    sdk::billing::Service().Restore();
}

// Grants one item, bought or restored. Paired numbers, such as 2 and 15, give the same; a number
// without a case, such as 10, grants nothing but still gets the restore message during a restore.
void Menu::OnCallBackPurchasedItem(int itemNo) {
    const std::int64_t bonus = GameData::vipBonus();
    auto coins = [&](std::int64_t amount) {
        // The product is formed in 64 bits: 350000 coins with a bonus of 2 add 700000. The coins
        // are stored at once, and only the UpdateCurrency call waits a second.
        AddCoins(amount * bonus);
        Invoke("UpdateCurrency", 1.0f);
        Message(PopUpManager::purchasedCoins);
    };
    switch (itemNo) {
        case 1:
            Message(PopUpManager::noAdsPurchased);
            break;
        case 2:
        case 15:
            GrantAllLevels();
            Message(PopUpManager::unlockAllLevelPurchased);
            CloseOffers();
            break;
        case 3:
        case 16:
            Message(PopUpManager::unlockAllPlayerPurchased);
            // Recorded at once, although the vehicles open 0.35 s later through the named call;
            // CheckForOffer reads this record to stop offering them.
            GameData::SetPurchasedItem("Jeeps", "true");
            Invoke("CallBackUnlockAllVehiclePurchased", 0.35f);
            CloseOffers();
            break;
        case 4:
            coins(350000);
            break;
        case 5:
            coins(200000);
            break;
        case 6:
            coins(100000);
            break;
        case 7:
            coins(40000);
            break;
        case 8:
            coins(15000);
            break;
        case 9:
            GrantAllLevels();
            Message(PopUpManager::unlockEveryThingSucc);
            GameData::SetPurchasedItem("Jeeps", "true");
            Invoke("CallBackUnlockAllVehiclePurchased", 0.35f);
            break;
        case 11:
        case 12:
        case 13:
        case 14:
            Invoke("UpdateCurrency", 1.0f);
            break;
        default:
            break;
    }
    if (isRestorePurchases) Message(PopUpManager::restorePurchasesSucc);
    // The mark lasts for one callback, so a later purchase does not show the restore message.
    isRestorePurchases = false;
}

void Menu::CallBackPurchasedCoins() {
    AddCoins(10500LL * GameData::vipBonus());
    UpdateCurrency();
}

void Menu::CallBackOnYouTubeSubscripe() {
    if (auto* popup = PopUpManager::instance.Get()) {
        popup->SetMessage(PopUpManager::ok, PopUpManager::youtubsubsSucc);
    }
    Invoke("UpdateCurrency", 0.8f);
}

// Shows the deal on every second call, when the count before the call is odd. The count goes up
// even if there is no popup manager to show it.
void Menu::LoadInAppPopup() {
    if (dealShowCount % 2 == 1) {
        if (auto* popup = PopUpManager::instance.Get()) {
            popup->SetMessage(PopUpManager::yesNo, PopUpManager::inAppDealAvailable);
        }
    }
    ++dealShowCount;
}

// The two offers take turns: offer 1 belongs to the level page, 2 to the vehicle page. Both pages
// feed one count, and a panel needs a count of at least 3 on the page whose turn it is. With count
// 2 and offer 1, opening the level page makes the count 3, shows the levels panel, and leaves
// count 0 and offer 2.
void Menu::CheckForOffer() {
    // One offer at a time: while the message popup (the limited deal) is up, the panels wait
    // for a later opening, and this one does not count.
    if (const auto* popup = PopUpManager::instance.Get(); popup && popup->IsShown()) return;
    // References into GameData: the assignments below change the stored values themselves.
    int& count = GameData::offerCount();
    int& offer = GameData::currentOffer();
    ++count;
    engine::Log::Info("Offer Count " + std::to_string(count));
    PopUpOffers* offers = PopUpOffers::instance.Get();
    if (OnPage(MenuPageId::PlayerSelection)) {
        if (count < 3 || offer != 2) return;
        // The turn passes on before the ownership check, and an owned set leaves the count alone.
        // With the vehicles owned and count 3, the next opening of the level page can show its
        // offer straight away.
        offer = 1;
        if (GameData::IsPurchasedItem("Jeeps")) return;
        count = 0;
        engine::Log::Info("Showing Player");
        if (offers) offers->ShowMessage(PopUpType::unlockAllJeep, "");
    } else if (OnPage(MenuPageId::LevelSelection)) {
        if (count < 3 || offer != 1) return;
        offer = 2;
        if (GameData::IsPurchasedItem("Levels")) return;
        engine::Log::Info("Showing Levels");
        count = 0;
        if (offers) offers->ShowMessage(PopUpType::unlockAllLevels, "");
    }
}

}  // namespace game
