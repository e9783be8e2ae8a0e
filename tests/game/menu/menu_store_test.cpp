// The store: the purchase grant table, restores, purchases through the billing service, the
// menu's reward handler, the offer panels and the limited deal.
#include <algorithm>
#include <optional>

#include "content/level_data.h"
#include "sdk/billing/billing_service.h"
#include "tests/game/menu/menu_fixture.h"

namespace game {
namespace {

using testing::MenuFixture;

// Checks what purchases, restores and reward videos grant, and when the offers and the limited
// deal appear. A grant reaches the menu either by a direct call of OnCallBackPurchasedItem or
// through the billing service, which holds a pending item until it is approved or cancelled.
// Rewards for videos go through OnCallBackVideo, which acts on the current rewardFor. Balances
// change at once, while the coin counters and the vehicle unlocks follow after a delay, so the
// tests run time before reading those. The offer counters in GameData and the static counters in
// Menu carry over from one page opening to the next.
class MenuStoreTest : public MenuFixture {
  protected:
    // Counts the open levels from 2 to 30 in one mode. Level 1 is left out, so levels open up to
    // 19 give 18.
    int OpenLevels(int mode) {
        int n = 0;
        for (int level = 2; level <= 30; ++level)
            n += GameData::IsLevelUnlock(level, mode) ? 1 : 0;
        return n;
    }
    // Counts vehicles 2 to 19 under both values of the second argument, so everything open gives
    // 18 x 2 = 36.
    int OpenVehicles() {
        int n = 0;
        for (int v = 2; v <= 19; ++v)
            n += (GameData::IsVehicleUnlock(v, 1) ? 1 : 0) +
                 (GameData::IsVehicleUnlock(v, 2) ? 1 : 0);
        return n;
    }
    engine::Object& OfferPanel(const char* name) { return Obj(name); }
};

TEST_F(MenuStoreTest, EveryItemGrantsWhatItsRowSays) {
    struct Case {
        int item;
        int coins;  // added, before the VIP factor
        bool levels, vehicles;
        const char* message;  // middle line, or null for none
    };
    // Items 2 and 15 grant the same, as do 3 and 16. A row with a null message expects no grant
    // and no popup; ids 0 and 17 lie just outside the range of the granting ones.
    const Case cases[] = {
        {1, 0, false, false, "Successfully purchased No Ads"},
        {2, 0, true, false, "You just unlock all Levels"},
        {15, 0, true, false, "You just unlock all Levels"},
        {3, 0, false, true, "You just unlock all Vehicles"},
        {16, 0, false, true, "You just unlock all Vehicles"},
        {4, 350000, false, false, "Successfully get coins"},
        {5, 200000, false, false, "Successfully get coins"},
        {6, 100000, false, false, "Successfully get coins"},
        {7, 40000, false, false, "Successfully get coins"},
        {8, 15000, false, false, "Successfully get coins"},
        {9, 0, true, true, "You just unlock all Levels and Jeeps"},
        {10, 0, false, false, nullptr},
        {11, 0, false, false, nullptr},
        {14, 0, false, false, nullptr},
        {0, 0, false, false, nullptr},
        {17, 0, false, false, nullptr},
    };
    // The factor multiplies the coins granted and not the balance: item 8 takes 1000 to 16000 with
    // factor 1 and to 31000 with factor 2.
    for (int vip : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("item " + std::to_string(c.item) + " vip " + std::to_string(vip));
            SetUp();
            GameData::SetCoins(1000);
            LoadMenu();
            GameData::vipBonus() = vip;
            M().OnCallBackPurchasedItem(c.item);
            EXPECT_EQ(GameData::GetCoins(), 1000 + c.coins * vip);
            EXPECT_EQ(PopUp().IsShown(), c.message != nullptr);
            if (c.message) {
                EXPECT_EQ(PopUp().destMTxt->text, c.message);
                EXPECT_EQ(PopUp().Layout(), PopUpManager::ok);
            }
            // Every level from 2 to the last (19 at least).
            const int last = std::max(19, LevelLibrary::Get().LastLevel());
            // Levels 2 to last make last - 1, for example 18 when the last is 19. The comparison
            // holds while the last level is at most 30, where OpenLevels stops counting.
            EXPECT_EQ(OpenLevels(1), c.levels ? last - 1 : 0);
            EXPECT_EQ(OpenLevels(2), c.levels ? last - 1 : 0);
            // The grant must stop at the last level and not open the one past it.
            EXPECT_FALSE(GameData::IsLevelUnlock(last + 1, 1));
            EXPECT_EQ(GameData::IsPurchasedItem("Levels"), c.levels);
            EXPECT_EQ(GameData::IsPurchasedItem("Jeeps"), c.vehicles);
            EXPECT_EQ(LevelButton(5).lockObj->ActiveSelf(), !c.levels);  // buttons refreshed
            EXPECT_EQ(OpenVehicles(), 0);  // vehicles open 0.35 s later
            Run(0.4);
            EXPECT_EQ(OpenVehicles(), c.vehicles ? 36 : 0);
            EXPECT_EQ(TextOf("MenuCoins"), "1000");  // the counters follow after 1 s
            // The clock now stands at 1.1 s after the grant, just past the counters' delay.
            // GetCoins already had the new balance at 0 s.
            Run(0.7);
            EXPECT_EQ(TextOf("MenuCoins"), std::to_string(1000 + c.coins * vip));
        }
    }
}

TEST_F(MenuStoreTest, BundleGrantsCloseTheOfferPanels) {
    for (int item : {2, 3, 9}) {
        SCOPED_TRACE(item);
        SetUp();
        LoadMenu();
        PopUpOffers::instance->ShowMessage(PopUpType::unlockAllLevels, "");
        Run(0.5);
        engine::Object& panel = OfferPanel("LevelsOffer");
        ASSERT_EQ(panel.LocalScale(), engine::Vec3(1, 1, 1));
        // Emptied so that a "Close" found below can only come from the grant and not from showing
        // the offer.
        engine::Log::Clear();
        M().OnCallBackPurchasedItem(item);
        Run(0.5);
        // The everything bundle leaves the offers as they are.
        EXPECT_EQ(panel.LocalScale(), item == 9 ? engine::Vec3(1, 1, 1) : engine::Vec3(0, 0, 0));
        EXPECT_EQ(engine::Log::Contains("Close"), item != 9);
        // A closed offer panel is scaled to zero but remains active, so its active flag does not
        // tell whether it is on screen.
        EXPECT_TRUE(panel.ActiveSelf());
    }
}

TEST_F(MenuStoreTest, OnlyTheFirstRestoredItemShowsTheRestoreMessage) {
    LoadMenu();
    // Sets a flag that the next purchased item clears. While it is set, that item is granted as
    // usual but shows the restore message in place of its own.
    M().RestorePurchases();
    EXPECT_TRUE(M().isRestorePurchases);
    M().OnCallBackPurchasedItem(2);
    EXPECT_TRUE(GameData::IsPurchasedItem("Levels"));
    EXPECT_EQ(PopUp().destMTxt->text, "In-App Restore Successfully");
    EXPECT_FALSE(M().isRestorePurchases);
    M().OnCallBackPurchasedItem(3);
    EXPECT_EQ(PopUp().destMTxt->text, "You just unlock all Vehicles");

    // An unknown item still ends a restore, with its message.
    M().RestorePurchases();
    M().OnCallBackPurchasedItem(12);
    EXPECT_EQ(PopUp().destMTxt->text, "In-App Restore Successfully");
    M().PurchaseItem(8);  // a purchase request ends the restore state too
    EXPECT_FALSE(M().isRestorePurchases);
}

TEST_F(MenuStoreTest, APurchaseIsGrantedOnceThePlayerConfirmsIt) {
    LoadMenu();
    auto& billing = sdk::billing::Service();
    M().PurchaseItem(2);
    EXPECT_EQ(billing.PendingItem(), std::optional<int>(2));
    ASSERT_NE(billing.Dialog(), nullptr);
    Frame();
    EXPECT_FALSE(GameData::IsPurchasedItem("Levels"));  // nothing before the answer
    // The grant runs inside the click: both checks that follow pass without another frame.
    Click("BillingDialog/Panel/Buy");
    EXPECT_TRUE(GameData::IsPurchasedItem("Levels"));
    EXPECT_EQ(PopUp().destMTxt->text, "You just unlock all Levels");

    M().PurchaseItem(5);
    Click("BillingDialog/Panel/Cancel");
    Run(0.5);
    // Item 5 is worth 200000 coins, so a balance still at 0 half a second later shows that the
    // cancelled purchase granted nothing.
    EXPECT_EQ(GameData::GetCoins(), 0);
    EXPECT_FALSE(billing.PendingItem().has_value());
}

TEST_F(MenuStoreTest, ARestoreAfterARestartGrantsTheOwnedBundles) {
    LoadMenu();
    M().PurchaseItem(3);
    // Approve answers the pending purchase directly, without a click on the dialog.
    sdk::billing::Service().Approve();
    M().PurchaseItem(6);  // coins are consumed, never restored
    sdk::billing::Service().Approve();
    // The vehicles open 0.35 s after the grant; this lets the first run finish before it is torn
    // down.
    Run(0.5);
    // Taken after the coin purchase, so an equal balance at the end proves that the restore did
    // not grant those coins again.
    const int coins = GameData::GetCoins();

    // A new run on the same save: the bundles' flags are gone, the billing record is not.
    engine::Prefs::SetString("IsPurchasedItemJeeps", "false");
    // Destroys the old engine before the new one is built. Assigning make_unique straight away
    // would construct the second engine while the first still exists.
    engine_ = nullptr;
    // Static members outlive the engine, so a simulated restart has to reset them by hand. The
    // same goes for the ad controller references cleared below.
    Menu::ResetStatics();
    engine_ = std::make_unique<engine::Engine>();
    engine_->RegisterScene(kMenuSceneIndex, "Menu", BuildMenuScene);
    facade_ = nullptr;
    AdController::instance.Reset();
    LoadMenu();
    M().RestorePurchases();
    // The restored items are granted by the end of this frame.
    Frame();
    EXPECT_TRUE(GameData::IsPurchasedItem("Jeeps"));
    EXPECT_EQ(GameData::GetCoins(), coins);
    EXPECT_EQ(PopUp().destMTxt->text, "In-App Restore Successfully");
}

TEST_F(MenuStoreTest, TheStoreParksOnTheRightAfterClosing) {
    LoadMenu();
    M().OnShop();
    EXPECT_TRUE(engine::Log::Contains("Shop Click"));
    Run(1.2);
    EXPECT_EQ(M().storePage->LocalPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(M().topBar_Store->LocalPosition(), engine::Vec3(0, 0, 0));
    M().OnShopClose();
    Run(0.5);
    // The store is moved aside and not deactivated: it waits at x = 2500, with its bars drawn back
    // by 258 above and below.
    EXPECT_TRUE(M().storePage->ActiveSelf());
    EXPECT_EQ(M().storePage->LocalPosition(), engine::Vec3(2500, 0, 0));
    EXPECT_EQ(M().topBar_Store->LocalPosition(), engine::Vec3(0, 258, 0));
    EXPECT_EQ(M().bottomBar_Store->LocalPosition(), engine::Vec3(0, -258, 0));
}

// However many "watch again" videos and however large the balance, nothing wraps negative.
TEST_F(MenuStoreTest, CoinRewardsAndTheDoublingChainSaturate) {
    // Only 647 below the largest int, so the first reward of 1000 already exceeds the range.
    GameData::SetCoins(2147483000);
    LoadMenu();
    M().OnWatchForDouble();
    // The shown reward starts at 1000 and doubles with each video. After 21 videos it is
    // 2097152000, the 22nd would overflow, and the rest check that it stays at the limit.
    for (int i = 0; i < 40; ++i)
        M().OnCallBackVideo();
    EXPECT_EQ(GameData::GetCoins(), 2147483647);
    EXPECT_EQ(Menu::currentDoubleCoins, 2147483647);
}

TEST_F(MenuStoreTest, CoinVideosDoubleTheShownRewardUntilAPlainCoinVideo) {
    LoadMenu();
    M().OnWatchForDouble();
    EXPECT_EQ(M().rewardFor, "DCoins");
    // Each of these videos adds 1000 to the balance, while currentDoubleCoins doubles from 1000 to
    // 2000 and then 4000.
    const int expectedDouble[] = {2000, 4000};
    for (int i = 0; i < 2; ++i) {
        M().OnCallBackVideo();
        EXPECT_EQ(GameData::GetCoins(), 1000 * (i + 1));
        EXPECT_EQ(Menu::currentDoubleCoins, expectedDouble[i]);
    }
    EXPECT_EQ(M().rewardFor, "DCoins");  // kept: another video repeats the reward
    EXPECT_EQ(PopUp().Layout(), PopUpManager::yesNo);
    EXPECT_EQ(PopUp().destMTxt->text, "You just reward some Coins");
    EXPECT_EQ(TextOf("MenuCoins"), "0");
    Run(0.85);
    EXPECT_EQ(TextOf("MenuCoins"), "2000");

    // A plain coin video adds 500, taking 2000 to 2500, and sets the doubling chain back to 1000.
    M().OnWatchToGetCoins();
    M().OnCallBackVideo();
    EXPECT_EQ(Menu::currentDoubleCoins, 1000);
    EXPECT_EQ(GameData::GetCoins(), 2500);

    M().rewardFor = "Nothing";
    // Closed first, since the popup of the last reward would otherwise hide whether an unknown
    // rewardFor opens one.
    PopUp().OnClosePopUP();
    M().OnCallBackVideo();
    EXPECT_EQ(GameData::GetCoins(), 2500);
    EXPECT_FALSE(PopUp().IsShown());
}

TEST_F(MenuStoreTest, TheFreeCoinsCardAsksForAVideo) {
    LoadMenu();
    M().OnShop();
    Run(1.2);
    Click("ShopFreeCoins");
    EXPECT_EQ(M().rewardFor, "Coins");
    EXPECT_TRUE(VideoRequested());
}

TEST_F(MenuStoreTest, WatchingAgainFromTheCoinPopupAsksForTheDoubleReward) {
    LoadMenu();
    M().OnWatchToGetCoins();
    M().OnCallBackVideo();
    Run(0.5);
    // The result is dropped on purpose: the call clears the request left by OnWatchToGetCoins, so
    // the check below sees only the one made by the YES button.
    VideoRequested();
    Click("PopUpYes");
    EXPECT_EQ(M().rewardFor, "DCoins");
    EXPECT_TRUE(VideoRequested());
    EXPECT_FALSE(PopUp().IsShown());
}

TEST_F(MenuStoreTest, OffersAlternateAfterThreeCounts) {
    LoadMenu();
    // Sets the page name directly, without a transition, so each check counts exactly once.
    auto check = [&](const char* page) {
        M().currentPage = page;
        M().CheckForOffer();
    };
    // An offer value of 1 stands for the levels offer, shown on the level page, and 2 for the
    // vehicles offer, shown on the vehicle page.
    GameData::offerCount() = 1;
    GameData::currentOffer() = 1;
    check("LevelSelection");
    EXPECT_EQ(GameData::offerCount(), 2);
    EXPECT_FALSE(engine::Log::Contains("Showing Levels"));
    check("PlayerSelection");  // the vehicle offer is not next
    // A page whose offer is not next still counts but leaves the turn alone. The following level
    // page brings the count to 4, shows the offer, resets the count to 0 and passes the turn to
    // the vehicles.
    EXPECT_EQ(GameData::offerCount(), 3);
    EXPECT_EQ(GameData::currentOffer(), 1);
    check("LevelSelection");
    EXPECT_TRUE(engine::Log::Contains("Offer Count 4"));
    EXPECT_TRUE(engine::Log::Contains("Showing Levels"));
    EXPECT_EQ(GameData::offerCount(), 0);
    EXPECT_EQ(GameData::currentOffer(), 2);
    EXPECT_EQ(PopUpOffers::instance->currentPopUP, static_cast<int>(PopUpType::unlockAllLevels));
    Run(0.5);
    EXPECT_EQ(OfferPanel("LevelsOffer").LocalScale(), engine::Vec3(1, 1, 1));
    EXPECT_FALSE(OfferPanel("VehiclesOffer").ActiveSelf());

    for (int i = 0; i < 3; ++i)
        check("Menu");  // counts, shows nothing
    EXPECT_EQ(GameData::offerCount(), 3);
    check("PlayerSelection");
    EXPECT_TRUE(engine::Log::Contains("Showing Player"));
    EXPECT_EQ(GameData::currentOffer(), 1);
    // Showing one offer deactivates the other's panel, so the two never overlap.
    EXPECT_TRUE(OfferPanel("VehiclesOffer").ActiveSelf());
    EXPECT_FALSE(OfferPanel("LevelsOffer").ActiveSelf());
}

TEST_F(MenuStoreTest, APurchasedBundleIsNotOfferedAndTheCountGoesOn) {
    GameData::SetPurchasedItem("Levels", "true");
    LoadMenu();
    GameData::offerCount() = 2;
    GameData::currentOffer() = 1;
    M().currentPage = "LevelSelection";
    M().CheckForOffer();
    EXPECT_FALSE(engine::Log::Contains("Showing Levels"));
    // The count goes from 2 to 3 and is not reset, because nothing was shown. The turn still
    // passes to the vehicles, so an owned bundle cannot block the other offer.
    EXPECT_EQ(GameData::offerCount(), 3);
    EXPECT_EQ(GameData::currentOffer(), 2);
}

TEST_F(MenuStoreTest, TheSecondLevelPageOpeningAfterStartShowsTheLevelsOffer) {
    LoadMenu();
    OpenLevelPage();
    EXPECT_EQ(GameData::offerCount(), 2);
    EXPECT_EQ(OfferPanel("LevelsOffer").LocalScale(), engine::Vec3(0, 0, 0));
    M().OnLevelSeletionClose();
    Run(1);
    OpenLevelPage();
    EXPECT_EQ(OfferPanel("LevelsOffer").LocalScale(), engine::Vec3(1, 1, 1));
    Click("LevelsOfferBuy");
    EXPECT_TRUE(engine::Log::Contains("Buy"));
    EXPECT_EQ(sdk::billing::Service().PendingItem(), std::optional<int>(2));
    sdk::billing::Service().Cancel();
    Frame();  // the dialog goes at the end of the frame
    Click("LevelsOfferClose");
    Run(0.5);
    EXPECT_EQ(OfferPanel("LevelsOffer").LocalScale(), engine::Vec3(0, 0, 0));
}

TEST_F(MenuStoreTest, TheVehicleOfferBuysTheVehicleBundle) {
    LoadMenu();
    // The offer type decides the item bought: this one requests item 3, the levels offer item 2.
    PopUpOffers::instance->ShowMessage(PopUpType::unlockAllJeep, "");
    PopUpOffers::instance->Close();
    PopUpOffers::instance->Buy();  // acts on the offer shown last, even after closing
    EXPECT_EQ(sdk::billing::Service().PendingItem(), std::optional<int>(3));
    sdk::billing::Service().Cancel();
    // A type without a panel still replaces the remembered offer; if it did not, Buy would request
    // the vehicle bundle again.
    PopUpOffers::instance->ShowMessage(PopUpType::noEnoughCoins, "");  // no panel: nothing
    PopUpOffers::instance->Buy();
    EXPECT_FALSE(sdk::billing::Service().PendingItem().has_value());
}

TEST_F(MenuStoreTest, TheLimitedDealComesOnEverySecondVehiclePageOpening) {
    LoadMenu();
    for (int opening = 1; opening <= 4; ++opening) {
        SCOPED_TRACE(opening);
        // Closes the deal of the previous round, so that IsShown reports this opening alone. The
        // deal comes on openings 2 and 4, and the loop ends with it on screen.
        PopUp().OnClosePopUP();
        Run(0.5);
        M().TweenPlayerSelection();
        EXPECT_EQ(Menu::dealShowCount, opening);
        EXPECT_EQ(PopUp().IsShown(), opening % 2 == 0);
    }
    EXPECT_EQ(PopUp().titleTxt->text, "LIMITED DEAL");
    EXPECT_EQ(PopUp().destBTxt->text, "Would you like to check once ?");
    Run(0.5);
    Click("PopUpYes");  // opens the store
    EXPECT_TRUE(engine::Log::Contains("PopUp Store"));
    Run(1);
    EXPECT_EQ(M().currentPage, "Shop");
    // The store remembers the vehicle page under the popup as the page to return to.
    EXPECT_EQ(M().lastPage, "PlayerSelection");
}

// The second vehicle-page opening, when the all-vehicles offer is also due: the limited deal
// comes alone, and its YES brings the store up in front of everything.
TEST_F(MenuStoreTest, TheLimitedDealAndAnOfferNeverShowTogether) {
    LoadMenu();
    // The first opening, which shows no deal because the deal count is odd.
    OpenVehiclePage();
    GameData::offerCount() = 5;
    GameData::currentOffer() = 2;  // the vehicle offer is next: the level page shows none
    M().OnPlayerSelectionClose();
    Run(1);
    M().OnLevelClick(1, &LevelButton(1));  // the second opening
    Run(1);
    ASSERT_TRUE(PopUp().IsShown());
    EXPECT_FALSE(PopUpOffers::instance->AnyShown());
    // The return to the level page took the count from 5 to 6. The vehicle page opening added
    // nothing, since the deal took the place of the offer check.
    EXPECT_EQ(GameData::offerCount(), 6) << "the offer waits for a later opening";
    Click("PopUpYes");
    Run(1);
    EXPECT_EQ(M().currentPage, "Shop");
    Click("ShopItem1");  // reaches the store: nothing lies over it
}

TEST_F(MenuStoreTest, TheStoreOpenedUnderAnOfferClosesTheOfferFirst) {
    LoadMenu();
    OpenLevelPage();
    PopUpOffers::instance->ShowMessage(PopUpType::unlockAllLevels, "");
    Run(0.5);
    M().OnShop();
    Run(1);
    EXPECT_FALSE(PopUpOffers::instance->AnyShown());
    EXPECT_EQ(M().currentPage, "Shop");
    // The click has to reach a card of the store, which an offer still lying on top would prevent.
    Click("ShopFreeCoins");
}

TEST_F(MenuStoreTest, TheSubscriptionMessageShowsTheCurrentReward) {
    LoadMenu();
    Menu::currentDoubleCoins = 4000;
    M().CallBackOnYouTubeSubscripe();
    EXPECT_EQ(PopUp().destMTxt->text,
              "You just rewarded some 4000 coins for subscribing our channel");
    // The counters are not updated at once here but by a queued call.
    EXPECT_TRUE(M().IsInvoking("UpdateCurrency"));
    GameData::SetCoins(77);
    M().CallBackPurchasedCoins();
    // The grant is 10500 coins, 77 + 10500 = 10577, and this callback refreshes the store's
    // counter immediately.
    EXPECT_EQ(GameData::GetCoins(), 10577);
    EXPECT_EQ(TextOf("ShopCoins"), "10577");
}

}  // namespace
}  // namespace game
