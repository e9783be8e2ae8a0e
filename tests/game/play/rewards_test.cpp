// The post-level rewards in the "InGame" scene: the reward dispatch by purpose, the minutes
// reward and its coin shower, the shuffled lucky boxes that are tapped in the 3D view, the
// purchases the billing service reports in the level, and the store-page links.
#include <array>
#include <set>

#include "engine/core/camera.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/object_tap.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/level/exploder.h"
#include "game/play/coin_shower.h"
#include "game/play/lucky_stage.h"
#include "game/popup/pop_up_manager.h"
#include "game/progress/store_links.h"
#include "sdk/billing/billing_service.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

// Calls the GameManager handlers behind the post-level buttons, video callbacks and purchase
// reports, then reads back coins, panels, boxes and popup text. Each test body starts with level 1
// loaded by SetUp, and tests that need a clean state per table row load or set it up again. Most
// effects are delayed, so the order is always handler or tap first, then Frames or Seconds to let
// game time pass, then the checks. Purpose, coins and VIP bonus are state shared between calls, so
// a test sets them just before the call that reads them.
class RewardsTest : public InGameFixture {
  protected:
    void SetUp() override {
        InGameFixture::SetUp();
        Load(1);
    }
    // Box numbers index gm->exploder directly, so the boxes are 1 to 3. A slot whose object is
    // gone gives null; TapBox uses the result unchecked and so needs a living box.
    exploder* Box(int n) {
        engine::Object* o = gm->exploder[static_cast<std::size_t>(n)].Get();
        return o ? o->GetComponent<exploder>() : nullptr;
    }
    // Brings the lucky panel in, as a completion that opened a level does, and lets it settle.
    void ShowLuckyPanel() {
        // The flag has to be set before the call, which otherwise goes to the menu instead of the
        // boxes.
        gm->canShowLuckyPanel = true;
        gm->CheckForLuckyPanelElseLoadMenu();
        Seconds(1.2);
    }
    // A pointer press where box n shows on the screen, through the main camera.
    void TapBox(int n) {
        const engine::Camera* cam = engine::Camera::Main();
        ASSERT_NE(cam, nullptr);
        engine::Vec2 at;
        // The projection uses the full 1920 by 1080 screen, the space the click is given in. A
        // fatal assertion leaves only this helper, not the calling test, so after a failed
        // projection the test goes on without a tap.
        ASSERT_TRUE(
            engine::WorldToScreenPoint(*cam, Box(n)->GetObject().Position(), {1920, 1080}, at));
        input.Click(at);
        Frames(1);
    }
    // Gives "" both when there is no popup and when its middle line is empty. It reads the text
    // whatever the popup's scale, so it works while the popup is still growing in.
    std::string PopUpLine() {
        PopUpManager* p = PopUpManager::instance.Get();
        return p && p->destMTxt.Alive() ? p->destMTxt->text : "";
    }
    // True only when the list has entries and each one is alive and switched on itself; parents
    // are not looked at. A false result therefore means "not all on", not "all off".
    bool Active(const GameManager::ObjList& list) {
        for (const auto& o : list) {
            if (!o.Alive() || !o->ActiveSelf()) return false;
        }
        return !list.empty();
    }

    engine::ScriptedInput input;
};

TEST_F(RewardsTest, VideoRewardsGrantByPurposeAndClearOnlyTheOneTimePurposes) {
    // One row is `rewards` callbacks in a row under one purpose; `after` is the purpose left when
    // they are done.
    struct Case {
        const char* purpose;
        int vipBonus;
        int rewards;
        int coins;
        const char* after;
    };
    // "Coins" pays 500 per callback whatever the VIP bonus and keeps its purpose, so two callbacks
    // make 1000. "XCoins" pays 1000 times the bonus and clears its purpose, so with bonus 2 the
    // second callback adds nothing to the 2000. The match is case-sensitive: "coins" pays nothing
    // and is left as it was.
    const Case cases[] = {
        {"Coins", 1, 1, 500, "Coins"},
        {"Coins", 2, 1, 500, "Coins"},
        {"Coins", 1, 2, 1000, "Coins"},
        {"XCoins", 1, 1, 1000, ""},
        {"XCoins", 2, 1, 2000, ""},
        {"XCoins", 2, 2, 2000, ""},
        {"", 1, 1, 0, ""},
        {"coins", 1, 1, 0, "coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.purpose) + " x" + std::to_string(c.rewards) + " vip " +
                     std::to_string(c.vipBonus));
        GameData::SetCoins(0);
        GameData::vipBonus() = c.vipBonus;
        gm->rewardFor = c.purpose;
        for (int i = 0; i < c.rewards; ++i)
            gm->OnCallBackVideo();
        EXPECT_EQ(GameData::GetCoins(), c.coins);
        EXPECT_EQ(gm->rewardFor, c.after);
    }
    EXPECT_TRUE(gm->coinsAnimationPack->ActiveSelf()) << "the minutes video rains coins";
}

TEST_F(RewardsTest, VideoRequestsRecordTheirPurposeEvenWithoutTheAdFacade) {
    // The purpose is what OnCallBackVideo pays by later, so each request must store its own and
    // replace the one before.
    gm->OnWatchToGetCoins();
    EXPECT_EQ(gm->rewardFor, "Coins");
    gm->XCoinsClaim();
    EXPECT_EQ(gm->rewardFor, "XCoins");
}

TEST_F(RewardsTest, ClaimingTheMinutesRewardRainsCoinsThenGoesOn) {
    // The claim pays 250 times the bonus: 10 + 250 * 2 = 510.
    GameData::vipBonus() = 2;
    GameData::SetCoins(10);
    gm->minutesRewards->SetLocalScale({1, 1, 1});
    gm->OnClaim10Min();
    EXPECT_EQ(GameData::GetCoins(), 510);
    engine::Object* shower = gm->coinsAnimationPack.Get();
    ASSERT_TRUE(shower->ActiveSelf());
    Frames(30);
    auto* burst = shower->GetComponent<CoinShower>();
    EXPECT_GE(burst->Live(), 40) << "a burst of coins in the air";
    // A set keeps equal heights once, so more than 20 entries means the coins do not move as one
    // block.
    std::set<float> heights;
    for (const auto& coin : burst->coins)
        heights.insert(coin->LocalPosition().y);
    EXPECT_GT(heights.size(), 20u) << "they fly apart";
    // This is 1.5 s after the claim, counting the 30 frames above; the next wait ends at 2.3 s,
    // past the 1.75 s shower, when the panel has shrunk away.
    Seconds(1);
    EXPECT_TRUE(gm->loadingPanel->ActiveSelf()) << "no lucky boxes after a replay: the menu";
    Seconds(0.8);
    EXPECT_FLOAT_EQ(gm->minutesRewards->LocalScale().x, 0);
    EXPECT_TRUE(shower->ActiveSelf()) << "the pack stays on";
}

TEST_F(RewardsTest, TheMinutesRewardPaysOnceHoweverOftenItsButtonsArePressed) {
    // The panel stays up through the coin shower (1.75 s): presses there must not pay again.
    struct Case {
        const char* name;
        const char* presses;  // c: claim, v: video button, r: the video's reward arrives
        int coins;
    };
    // With bonus 1 a claim is worth 250 and the video 1000, and whichever arrives first is the
    // only one paid. Asking for the video pays nothing and does not use the reward up, so "vc"
    // still gets its 250.
    const Case cases[] = {
        {"three claims", "ccc", 250},
        {"claim, then the video", "cvr", 250},
        {"the video's reward, then claims", "vrcc", 1000},
        {"a video that gave nothing, then a claim", "vc", 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A paid reward stays paid within a level, so each row needs a freshly loaded one.
        Load(1);
        GameData::vipBonus() = 1;
        GameData::SetCoins(0);
        gm->minutesRewards->SetLocalScale({1, 1, 1});
        for (const char* p = c.presses; *p; ++p) {
            if (*p == 'c') gm->OnClaim10Min();
            if (*p == 'v') gm->XCoinsClaim();
            if (*p == 'r') gm->OnCallBackVideo();
            // Four presses at this spacing span 0.9 s, so the last one still falls within the
            // shower.
            Seconds(0.3);
        }
        EXPECT_EQ(GameData::GetCoins(), c.coins);
        const auto claim = gm->minutesRewards->GetComponentsInChildren<engine::Button>(true);
        // Without this, a panel with no buttons would pass the loop below unchecked.
        ASSERT_FALSE(claim.empty());
        for (auto* b : claim)
            EXPECT_FALSE(b->interactable) << "a paid reward's buttons no longer take presses";
    }
}

TEST_F(RewardsTest, EachShuffleRowGivesEachBoxTheListedPlace) {
    // Box k takes the place of box kRows[r - 1][k - 1].
    const int kRows[6][3] = {{1, 2, 3}, {2, 1, 3}, {3, 2, 1}, {3, 1, 2}, {1, 3, 2}, {2, 3, 1}};
    // Entry 0 is filler so that the index is the box number. The three real places differ, so any
    // exchange shows.
    const std::array<engine::Vec3, 4> places{engine::Vec3(0), {-1, 0, 0}, {0, 0.5f, 0}, {1, 0, 0}};
    std::set<int> seen;
    // The row is drawn at random, so the test shuffles until all six have come up; 200 rounds is
    // only the limit.
    for (int round = 0; round < 200 && seen.size() < 6; ++round) {
        // The boxes go back to their own places before each shuffle, or the exchanges would add up
        // from round to round.
        for (int k = 1; k <= 3; ++k)
            gm->luckyBoxes[static_cast<std::size_t>(k)]->SetLocalPosition(places[k]);
        gm->SwipeTheLuckyBoxes();
        const int r = gm->lastShuffle;
        // The row is checked before it is used as an index into kRows, which counts from 0 while
        // rows count from 1.
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 6);
        seen.insert(r);
        for (int k = 1; k <= 3; ++k) {
            // For example, row 4 is {3, 1, 2}: box 1 goes to (1, 0, 0), box 2 to (-1, 0, 0) and
            // box 3 to (0, 0.5, 0).
            EXPECT_EQ(gm->luckyBoxes[static_cast<std::size_t>(k)]->LocalPosition(),
                      places[kRows[r - 1][k - 1]])
                << "row " << r << " box " << k;
        }
    }
    EXPECT_EQ(seen.size(), 6u) << "every row is drawn";
}

TEST_F(RewardsTest, TappingTheEmptyBoxBurstsTheOthersInTurnThenOffersToGoOn) {
    ShowLuckyPanel();
    ASSERT_TRUE(gm->exploder[3]->ActiveInHierarchy()) << "the boxes stand in the 3D view";
    TapBox(3);
    const double tapped = engine::Time::GameTime();
    EXPECT_TRUE(Box(3)->hit) << "the tapped box bursts at once";
    EXPECT_EQ(gm->luckyNo, 3);
    EXPECT_TRUE(gm->rewardNo[3]->ActiveSelf());
    // Times count from the tap, not from the previous step, so waits do not add up. The small
    // tolerance keeps rounding in the summed frame times from costing an extra frame.
    const auto at = [&](double seconds) {
        RunUntil([&] { return engine::Time::GameTime() - tapped >= seconds - 1e-6; }, 5);
    };
    // Each wait ends on the first frame after it, so a step may come up to a frame late.
    at(1.05);
    // The checks come in pairs around each event: box 1 bursts between 1.05 and 1.14 s, box 2
    // between 1.14 and 1.72 s, and the buttons appear between 3.15 and 3.3 s.
    EXPECT_FALSE(Box(1)->hit);
    at(1.14);
    EXPECT_TRUE(Box(1)->hit);
    EXPECT_TRUE(gm->rewardNo[1]->ActiveSelf());
    EXPECT_FALSE(Box(2)->hit);
    at(1.72);
    EXPECT_TRUE(Box(2)->hit);
    EXPECT_TRUE(gm->rewardNo[2]->ActiveSelf());
    at(3.15);
    EXPECT_FALSE(Active(gm->unluckyBtns));
    EXPECT_EQ(gm->textForBetterThenNExtTime->text, "");
    at(3.3);
    EXPECT_TRUE(Active(gm->unluckyBtns));
    EXPECT_FALSE(Active(gm->luckyBtns));
    EXPECT_EQ(gm->textForBetterThenNExtTime->text, "Better Luck Next Time");

    gm->OnUnlucky();
    EXPECT_FALSE(gm->rewardNo[3]->GetComponentInChildren<engine::Text>(true)->Enabled());
    Seconds(0.25);
    EXPECT_FLOAT_EQ(gm->luckyBoxes[1]->Parent()->LocalScale().x, 0) << "the boxes shrink away";
    EXPECT_TRUE(gm->loadingPanel->ActiveSelf());
}

TEST_F(RewardsTest, TappingAWinningBoxKeepsItAloneAndMovesItToTheMiddle) {
    ShowLuckyPanel();
    // Taken before the pick, so the last check covers both the tap and the closing of the panel.
    const int coins = GameData::GetCoins();
    TapBox(1);
    EXPECT_TRUE(Box(1)->hit);
    EXPECT_TRUE(Box(1)->isExplode);
    EXPECT_EQ(gm->luckyNo, 1);
    EXPECT_TRUE(Active(gm->luckyBtns)) << "at once";
    EXPECT_FALSE(gm->luckyBoxes[2]->ActiveSelf());
    EXPECT_FALSE(gm->luckyBoxes[3]->ActiveSelf());
    Seconds(1.3);
    const engine::Vec3 middle = gm->middlePos->LocalPosition();
    EXPECT_NEAR(gm->luckyBoxes[1]->LocalPosition().x, middle.x, 1e-3f);
    EXPECT_NEAR(gm->luckyBoxes[1]->LocalPosition().y, middle.y, 1e-3f);
    TapBox(2);  // hidden: nothing more happens
    EXPECT_EQ(gm->luckyNo, 1);

    gm->OnLucky();
    EXPECT_FALSE(Active(gm->luckyBtns));
    EXPECT_FALSE(gm->rewardNo[1]->GetComponentInChildren<engine::Text>(true)->Enabled());
    Seconds(1.1);
    EXPECT_FLOAT_EQ(gm->titeLuckyPanel->LocalPosition().y, 470);
    EXPECT_FLOAT_EQ(gm->bottomTextLuckyPanel->LocalPosition().y, -470);
    EXPECT_TRUE(gm->loadingPanel->ActiveSelf());
    EXPECT_EQ(GameData::GetCoins(), coins) << "a winning pick credits nothing";
}

// The panel's title and bottom line stay up after a pick (they leave only when a winning pick is
// closed) and say what the pick was, from the moment of the tap.
TEST_F(RewardsTest, ThePanelsLinesSayWhatThePickWas) {
    struct Case {
        int box;
        LuckyStage::Lines lines;
    };
    const Case cases[] = {{1, LuckyStage::kWon}, {2, LuckyStage::kWon}, {3, LuckyStage::kLost}};
    const auto line = [this](const char* path) {
        const engine::Object* o = gm->luckyPanel->Find(path);
        return o ? o->GetComponent<engine::Text>()->text : std::string("<none>");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // A pick uses the panel up, so each row runs the fixture's SetUp and TearDown itself. The
        // framework also runs them around the whole test, so both must bear being called again.
        SetUp();
        ShowLuckyPanel();
        EXPECT_EQ(line("TiteLuckyPanel/Ribbon/Title"), LuckyStage::kBeforePick.title);
        EXPECT_EQ(line("BottomTextLuckyPanel/Band/Text"), LuckyStage::kBeforePick.bottom);
        TapBox(c.box);
        Frames(1);
        EXPECT_EQ(line("TiteLuckyPanel/Ribbon/Title"), c.lines.title);
        EXPECT_EQ(line("BottomTextLuckyPanel/Band/Text"), c.lines.bottom);
        // Long enough to pass the empty box's whole sequence, whose buttons come by 3.3 s.
        Seconds(3.5);
        EXPECT_EQ(line("BottomTextLuckyPanel/Band/Text"), c.lines.bottom) << "it stays so";
        TearDown();
    }
}

TEST_F(RewardsTest, OnlyBoxNumbersOneToThreeAreRevealed) {
    // 0 and 4 are the nearest numbers outside the range; luckyNo must keep its initial 0.
    gm->ShowRewards(0);
    gm->ShowRewards(4);
    EXPECT_EQ(gm->luckyNo, 0);
    EXPECT_FALSE(Active(gm->luckyBtns));
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(gm->luckyBoxes[static_cast<std::size_t>(n)]->ActiveSelf());
}

TEST_F(RewardsTest, GoingOnFromALevelThatOpenedNothingWithinAMinuteLoadsTheMenu) {
    // Starting the clock now makes the level shorter than a minute, so no minutes reward is due;
    // with the lucky panel off too, only the menu remains.
    GameData::startTime() = static_cast<float>(engine::Time::GameTime());
    gm->canShowLuckyPanel = false;
    gm->OnPlayCom();
    EXPECT_TRUE(gm->loadingPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(gm->minutesRewards->LocalScale().x, 0);
    Seconds(5.3);
    EXPECT_EQ(engine.ActiveScene().name, "Menu");
}

TEST_F(RewardsTest, PurchasesReportedInTheLevelAreGrantedWithTheirMessage) {
    struct Case {
        int item;
        const char* message;  // middle line of the popup right after the report; "" none
        bool levels, vehicles;
    };
    // Items 2 and 15 both unlock the levels, 3 and 16 both the vehicles. Item 1 only shows its
    // message here, and item 7, a coin pack, does nothing in the level.
    const Case cases[] = {
        {2, "You just unlock all Levels", true, false},
        {15, "You just unlock all Levels", true, false},
        {3, "You just unlock all Vehicles", false, true},
        {16, "You just unlock all Vehicles", false, true},
        {1, "Successfully purchased No Ads", false, false},
        {7, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Drops what the previous row bought; otherwise its unlocks would still be there.
        engine::Prefs::Use(nullptr);
        // The text outlives a row, so it is emptied to let the row without a message prove that
        // none was set.
        PopUpManager::instance->destMTxt->text = "";
        gm->OnCallBackPurchasedItem(c.item);
        EXPECT_EQ(PopUpLine(), c.message);
        EXPECT_EQ(GameData::IsPurchasedItem("Levels"), c.levels);
        EXPECT_EQ(GameData::IsLevelUnlock(19, 2), c.levels);
        // Level 20 stays locked even when all levels are bought.
        EXPECT_EQ(GameData::IsLevelUnlock(20, 1), false);
        EXPECT_EQ(GameData::IsPurchasedItem("Jeeps"), c.vehicles);
        EXPECT_FALSE(GameData::IsVehicleUnlock(19, 2)) << "the vehicles come 0.35 s later";
        // 0.3 s and then 0.4 s after the report bracket the 0.35 s delay.
        Seconds(0.3);
        EXPECT_FALSE(GameData::IsVehicleUnlock(19, 2));
        Seconds(0.1);
        EXPECT_EQ(GameData::IsVehicleUnlock(19, 2), c.vehicles);
        EXPECT_EQ(GameData::IsVehicleUnlock(10, 1), c.vehicles);
        EXPECT_EQ(GameData::GetCoins(), 0) << "coin packs are the menu's";
    }
}

TEST_F(RewardsTest, ThePurchaseApprovedInTheLevelIsGrantedThere) {
    auto& billing = sdk::billing::Service();
    ASSERT_TRUE(billing.Purchase(2));
    ASSERT_TRUE(billing.Approve());
    // The approval reaches the level's purchase handler as frames run, not inside Approve.
    Frames(2);
    EXPECT_TRUE(GameData::IsLevelUnlock(12, 1));
    EXPECT_EQ(PopUpLine(), "You just unlock all Levels");
    EXPECT_LT(PopUpManager::instance->GetObject().LocalScale().x, 0.5f) << "growing in";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(PopUpManager::instance->GetObject().LocalScale().x, 1);
}

TEST_F(RewardsTest, StorePageLinksAreSettingsThatMustBeWebAddresses) {
    gm->OnMoreGame();
    EXPECT_TRUE(engine::Log::Contains(std::string("Open link ") + kDefaultDeveloperPage));
    engine::Prefs::SetString(kStorePageKey, "https://example.org/rate");
    gm->OnRateNormal();
    EXPECT_TRUE(engine::Log::Contains("Open link https://example.org/rate"));
    engine::Prefs::SetString(kDeveloperPageKey, "file:///etc/passwd");
    // The default link was already logged by the first press, so the log is emptied to make the
    // next check count only the new one. A file: address is refused and the default page opened
    // instead.
    engine::Log::Clear();
    gm->OnMoreGame();
    EXPECT_TRUE(engine::Log::Contains(std::string("Open link ") + kDefaultDeveloperPage));
    EXPECT_FALSE(engine::Log::Contains("Open link file"));
    gm->CallBackOnYouTubeSubscripe();
    // rfind from position 0 tests for a prefix; the rest of the line is left open.
    EXPECT_EQ(PopUpLine().rfind("You just rewarded some ", 0), 0u);
}

}  // namespace
}  // namespace game
