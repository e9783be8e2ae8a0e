// The level page: button states and captions, choosing an open level, unlocking by videos (also
// counted together with the vehicle videos of the same visit), the scroll position and the
// loading routine.
#include <algorithm>

#include "content/art/level_pictures.h"
#include "content/level_data.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/game/menu/menu_fixture.h"

namespace game {
namespace {

using testing::MenuFixture;

class MenuLevelsTest : public MenuFixture {
  protected:
    // All three signs must agree, so a false result only means that at least one differs. Tests
    // that need a card to be fully open check unlockObj as well.
    bool Locked(int level) {
        LevelButtons& b = LevelButton(level);
        return b.lockObj->ActiveSelf() && !b.unlockObj->ActiveSelf() &&
               b.watchText->GetObject().ActiveSelf();
    }
    // Hands the menu the finished-video callback directly; no video has to be requested or played.
    void Reward() { M().OnCallBackVideo(); }
};

TEST_F(MenuLevelsTest, AFreshSaveShowsLevelOneOpenAndTheOthersLocked) {
    LoadMenu();
    EXPECT_FALSE(Locked(1));
    EXPECT_TRUE(LevelButton(1).unlockObj->ActiveSelf());
    for (const LevelData& l : LevelLibrary::Get().All()) {
        if (l.number > 1) {
            EXPECT_TRUE(Locked(l.number)) << l.number;
        }
    }
    EXPECT_EQ(LevelButton(2).levelText->text, "Level 2");
    // The caption carries the number of videos the level needs, here two for level 2, which the
    // unlocking tests below count on.
    EXPECT_EQ(LevelButton(2).watchText->text, "Watch 2X");
    EXPECT_EQ(LevelButton(9).watchText->text, "Watch 6X");
}

TEST_F(MenuLevelsTest, EveryCardIsAShippedLevelOrShownAsNotAvailable) {
    LoadMenu();
    const LevelLibrary& levels = LevelLibrary::Get();
    for (int level = 1; level <= 22; ++level) {
        SCOPED_TRACE(level);
        const std::string n = std::to_string(level);
        engine::Object* card = engine_->FindObject("Level" + n, true);
        engine::Object* unavailable = engine_->FindObject("Level" + n + "Unavailable", true);
        if (const LevelData* data = levels.Level(level)) {
            ASSERT_NE(card, nullptr);
            EXPECT_NE(card->GetComponent<LevelButtons>(), nullptr);
            EXPECT_EQ(unavailable, nullptr);
            // Its plan's picture and, on a line of its own, its name.
            EXPECT_EQ(card->Find("Plan")->GetComponent<engine::Image>()->sprite,
                      LevelPlanPicture(level));
            EXPECT_EQ(card->Find("Unlock/Name")->GetComponent<engine::Text>()->text, data->title);
        } else {
            EXPECT_EQ(card, nullptr);
            EXPECT_NE(unavailable, nullptr);
            EXPECT_TRUE(engine::Log::Contains("Menu: level " + n + " is not available: level_"));
        }
    }
    const std::string count = std::to_string(levels.All().size()) + " LEVELS";
    engine::Object* badge = Obj("LevelsBadge").Find("Text");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->GetComponent<engine::Text>()->text, count);
}

TEST_F(MenuLevelsTest, ALevelWithoutContentIsNeverStoredToPlay) {
    LoadMenu();
    OpenLevelPage();
    // The level is unlocked first, so its missing content is the only thing that can stop the tap.
    GameData::UnlockLevel(40, 1);
    M().OnLevelClick(40, nullptr);
    Run(1);
    EXPECT_EQ(GameData::GetLevel(), 1);
    EXPECT_EQ(M().currentPage, "LevelSelection");
    EXPECT_TRUE(engine::Log::Contains(
        "Menu: level 40 is not available: level_40.json: (file): expected a level file"));
}

// A card has a slot for every star its level can earn: the three it starts with and its star
// pickups; the stored count lights that many, so a stored 5 and a stored 3 differ.
TEST_F(MenuLevelsTest, ButtonsShowBestScoresAndAStarSlotForEveryStarTheLevelCanEarn) {
    struct Case {
        int level, stored, lit;
    };
    // Level 3 has five slots, three plus two pickups, so a stored 9 lights five.
    const Case cases[] = {
        {1, 5, 5}, {2, 3, 3}, {3, 9, 5} /* more than it can earn */, {19, 7, 7}, {4, 0, 0}};
    // Written under its raw key, which pins the spelling used for level 1 in mode 1. Level 2 has
    // no such entry and shows 0.
    engine::Prefs::SetInt("LevelBest1OffMode1", 1234);
    // Stars and unlocks are stored before LoadMenu, so the cards find them when they start.
    for (const Case& c : cases) {
        GameData::SetCurrentLevelStar(c.level, c.stored, 1);
        GameData::UnlockLevel(c.level, 1);
    }
    LoadMenu();
    EXPECT_EQ(LevelButton(1).levelBest->text, "1234");
    EXPECT_EQ(LevelButton(2).levelBest->text, "0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const LevelData* data = LevelLibrary::Get().Level(c.level);
        ASSERT_NE(data, nullptr);
        const std::vector<engine::Ref<engine::Object>>& stars = LevelButton(c.level).stars;
        EXPECT_EQ(stars.size(), 3 + data->stars.size());
        int lit = 0;
        for (const auto& s : stars)
            lit += s->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(lit, c.lit);
        EXPECT_FALSE(Locked(c.level));
    }
}

// The main menu's coin counter leaves with the main menu: it does not show through the level
// page's top bar.
TEST_F(MenuLevelsTest, TheMainMenuCounterIsGoneBehindTheLevelPage) {
    LoadMenu();
    Run(1);
    // The parent is checked because the scale is on the whole counter, not on its number.
    engine::Object& counter = *Obj("MenuCoins").Parent();
    EXPECT_EQ(counter.LocalScale().x, 1);
    OpenLevelPage();
    EXPECT_EQ(counter.LocalScale().x, 0);
}

TEST_F(MenuLevelsTest, TappingAnOpenLevelStoresItAndOpensTheVehiclePage) {
    GameData::UnlockLevel(3, 1);
    LoadMenu();
    OpenLevelPage();
    // Click goes through the hit test, so this also fails if something covers the card.
    Click("Level3");
    EXPECT_EQ(GameData::GetLevel(), 3);
    EXPECT_EQ(M().levelToUnlock, 3);
    EXPECT_TRUE(engine::Log::Contains("OnClick"));
    Run(0.6);
    EXPECT_EQ(M().currentPage, "LevelSelection");
    // Click has already run two frames, so the old page is checked after 38 frames (0.63 s) and
    // the new one after 44 (0.73 s); the switch falls between them.
    Run(0.1);
    EXPECT_EQ(M().currentPage, "PlayerSelection");
    EXPECT_FALSE(VideoRequested());
}

TEST_F(MenuLevelsTest, ALockedLevelOpensAfterItsVideos) {
    LoadMenu();
    OpenLevelPage();
    Click("Level2Watch");
    EXPECT_EQ(M().rewardFor, "Level");
    EXPECT_EQ(M().levelToUnlock, 2);
    EXPECT_EQ(GameData::GetLevel(), 1);  // not chosen to play
    // Asking also clears the recorded request, so each later check reports only a new one.
    EXPECT_TRUE(VideoRequested());
    EXPECT_FALSE(PopUp().IsShown());  // no popup for a level video

    Reward();
    EXPECT_EQ(GameData::AlreadyWatchVideo(2, "Level"), 1);
    EXPECT_TRUE(Locked(2));
    EXPECT_FALSE(PopUp().IsShown());
    Run(0.45);
    EXPECT_FALSE(VideoRequested());
    // 27 frames after the reward nothing has been requested and after 33 something has, which puts
    // the pause at about half a second.
    Run(0.1);
    EXPECT_TRUE(VideoRequested());  // the next video starts by itself

    Reward();
    EXPECT_TRUE(GameData::IsLevelUnlock(2, 1));
    EXPECT_FALSE(Locked(2));
    EXPECT_TRUE(PopUp().IsShown());
    EXPECT_EQ(PopUp().Layout(), PopUpManager::yesNo);
    EXPECT_EQ(PopUp().destMTxt->text, "You just unlock a new Level");
    EXPECT_EQ(M().currentPage, "LevelSelection");  // the player taps the level again to play
    Run(1);
    EXPECT_FALSE(VideoRequested());
}

TEST_F(MenuLevelsTest, VideosOfOneVisitCountTowardsTheNextLevelToo) {
    LoadMenu();
    OpenLevelPage();
    M().OnLevelClick(2, &LevelButton(2));
    Reward();
    Reward();  // level 2 (two videos) opens; the count is not reset
    ASSERT_TRUE(GameData::IsLevelUnlock(2, 1));
    M().OnLevelClick(3, &LevelButton(3));
    // The count goes 1, 2, 3 over the visit. Level 2 opens at 2, and the third reward meets level
    // 3's need of three at once.
    Reward();  // level 3 needs three: one more is enough in this visit
    EXPECT_TRUE(GameData::IsLevelUnlock(3, 1));
    EXPECT_EQ(M().watchCount, 3);
}

TEST_F(MenuLevelsTest, VehicleVideosCountForLevelsUntilAVehicleOpens) {
    GameData::UnlockLevel(1, 1);
    LoadMenu();
    OpenVehiclePage();
    M().OnNextPlayer();  // vehicle 2: six videos
    M().OnWatchToUnlockCar();
    Reward();
    Reward();
    EXPECT_EQ(M().watchCount, 2);
    // The player gives up and goes to a locked level that needs three videos.
    M().OnPlayerSelectionClose();
    // Lets the vehicle page finish closing before a level is tapped.
    Run(1);
    M().OnLevelClick(3, &LevelButton(3));
    Reward();
    // Two vehicle videos and one level video make the three that level 3 needs.
    EXPECT_TRUE(GameData::IsLevelUnlock(3, 1));

    // Opening a vehicle by videos resets the count: level 4 then needs all three.
    M().OnLevelClick(1, &LevelButton(1));
    Run(1);
    M().OnWatchToUnlockCar();
    // Stops as soon as the vehicle opens, since the videos already counted may leave fewer than
    // six to watch. A reward too many would land after the reset and spoil the check for zero.
    for (int i = 0; i < 6 && !GameData::IsVehicleUnlock(2, 1); ++i)
        Reward();
    ASSERT_TRUE(GameData::IsVehicleUnlock(2, 1));
    EXPECT_EQ(M().watchCount, 0);
    M().OnPlayerSelectionClose();
    Run(1);
    M().OnLevelClick(4, &LevelButton(4));
    Reward();
    Reward();
    // Had the earlier count been kept, the first of these rewards would already have opened level
    // 4.
    EXPECT_FALSE(GameData::IsLevelUnlock(4, 1));
    Reward();
    EXPECT_TRUE(GameData::IsLevelUnlock(4, 1));
}

TEST_F(MenuLevelsTest, ARewardForADestroyedButtonStillCounts) {
    LoadMenu();
    OpenLevelPage();
    M().OnLevelClick(2, &LevelButton(2));
    // Destroyed at once, so the menu's reference to the button is dead when the reward arrives,
    // yet the video must still be recorded.
    engine_->DestroyImmediate(LevelButton(2).GetObject());
    M().OnCallBackVideo();
    EXPECT_EQ(GameData::AlreadyWatchVideo(2, "Level"), 1);
}

TEST_F(MenuLevelsTest, TheStoredLevelScrollsTheListOnTheFirstOpeningOnly) {
    // Both ends of each range are listed: levels 1 to 3 share one position, as do 4 to 6, 7 to 9,
    // 10 to 12, 13 to 14, and 15 to 22.
    const std::pair<int, float> cases[] = {{1, 0},      {3, 0},      {4, -700},   {6, -700},
                                           {7, -1419},  {9, -1419},  {10, -2055}, {12, -2055},
                                           {13, -2675}, {14, -2675}, {15, -3211}, {22, -3211}};
    for (const auto& [level, x] : cases) {
        SCOPED_TRACE(level);
        // Each case needs a new engine and menu, because the list jumps to the stored level only
        // on a menu's first opening.
        SetUp();
        GameData::SetLevel(level);
        LoadMenu();
        OpenLevelPage();
        EXPECT_EQ(M().contentLevelSelection->anchoredPosition, engine::Vec2(x, 0));
    }
}

TEST_F(MenuLevelsTest, LaterOpeningsKeepWhereThePlayerScrolled) {
    GameData::SetLevel(10);
    LoadMenu();
    OpenLevelPage();
    EXPECT_TRUE(M().isSetAlready);
    M().contentLevelSelection->anchoredPosition = {-300, 0};  // the player scrolls
    // Level 15 alone would place the list at -3211, so finding it at -300 shows that the stored
    // level was not applied again.
    GameData::SetLevel(15);
    M().OnLevelSeletionClose();
    Run(1);
    OpenLevelPage();
    EXPECT_EQ(M().contentLevelSelection->anchoredPosition, engine::Vec2(-300, 0));
}

TEST_F(MenuLevelsTest, TheLevelPageMovesInAndIsParkedOnTheRightWhenClosed) {
    LoadMenu();
    OpenLevelPage();
    EXPECT_EQ(M().levelSelectPage->LocalPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(M().top_LS->LocalPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(M().bottomPage_LS->LocalPosition(), engine::Vec3(0, 0, 0));
    M().OnLevelSeletionClose();
    Run(1);
    // Closing only moves the page aside and leaves it active, so its position is what tells
    // whether it is open.
    EXPECT_TRUE(M().levelSelectPage->ActiveSelf());
    EXPECT_EQ(M().levelSelectPage->LocalPosition(), engine::Vec3(7000, 0, 0));
    EXPECT_EQ(M().top_LS->LocalPosition(), engine::Vec3(0, 250, 0));
    EXPECT_EQ(M().bottomPage_LS->LocalPosition(), engine::Vec3(0, -250, 0));
}

TEST_F(MenuLevelsTest, PlayLoadsTheLevelSceneFourAndAHalfSecondsLaterBehindATip) {
    LoadMenu();
    OpenVehiclePage();
    M().OnPlayAt_Player();
    EXPECT_TRUE(M().loadingPage->ActiveSelf());
    const std::string tip = M().loadingMsg->text;
    // Kept in a local so that begin and end below belong to the same container. The test accepts
    // any of the tips, as it does not depend on which one is picked.
    const auto tips = Menu::DefaultLoadingTips();
    EXPECT_NE(std::find(tips.begin(), tips.end(), tip), tips.end()) << tip;
    M().OnPlayAt_Player();  // a second tap while loading changes nothing
    Run(4.45);
    EXPECT_EQ(engine_->ActiveScene().name, "Menu");
    // The scene is checked after 267 and 273 frames, 4.45 s and 4.55 s, so the load has to fall
    // between them.
    Run(0.1);
    EXPECT_EQ(engine_->ActiveScene().name, "InGame");
    // The menu belongs to its scene, so its static reference must be dead once the level scene has
    // replaced it.
    EXPECT_FALSE(Menu::instance.Alive());
}

}  // namespace
}  // namespace game
