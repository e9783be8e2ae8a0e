// The menu's pages: transitions and their delays, the back key and the exit page, the come-from
// marker, the screen shape, the click sound and the background music.
#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "tests/game/menu/menu_fixture.h"

namespace game {
namespace {

using testing::MenuFixture;

// Drives the menu through its page methods, buttons and back key, and reads the outcome from
// currentPage, tweened positions and scales, and stored settings. A page button only schedules its
// change: currentPage keeps the old name until the delay has passed, so tests of a change run
// frames before they look. Settings a test starts from are written before LoadMenu(), so that the
// menu starts up with them. Tests that loop over their own cases call SetUp() again for each, so
// that no case begins on the page the last one ended on.
class MenuPagesTest : public MenuFixture {
  protected:
    // Reaches a page the way the player does and lets its tweens settle.
    void GoTo(const std::string& page) {
        // "Menu" matches no branch, so GoTo("Menu") just waits and checks that the main menu is
        // up. The shop opens from whatever page is on screen, so two calls in a row choose where
        // the store was opened from.
        if (page == "Settings") {
            M().OnSettingOpen();
        } else if (page == "LevelSelection") {
            M().OnPlayAtMenu();
        } else if (page == "PlayerSelection") {
            OpenLevelPage();
            M().OnLevelClick(1, &LevelButton(1));
        } else if (page == "Shop") {
            M().OnShop();
        }
        // 1.2 s outlasts the longest delay timed in these tests, the 0.65 s into PlayerSelection,
        // and leaves the rest for the tweens.
        Run(1.2);
        ASSERT_EQ(M().currentPage, page);
    }
};

TEST_F(MenuPagesTest, StartsOnTheMainMenuWithItsTweensAtRest) {
    LoadMenu();
    EXPECT_EQ(M().currentPage, "Menu");
    Run(0.5);
    EXPECT_EQ(M().title_Menu->LocalScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(M().bottom_Menu->LocalPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(M().settingPanel->LocalScale(), engine::Vec3(0, 0, 0));
}

TEST_F(MenuPagesTest, EachTransitionRunsItsInOperationAfterItsDelay) {
    struct Case {
        const char* from;
        std::function<void(Menu&)> action;
        const char* to;
        double delay;
    };
    // The delay belongs to the pair of pages and not to the target alone: the main menu comes 0.25
    // s after the settings close but 0.35 s after the levels close.
    const Case cases[] = {
        {"Menu", [](Menu& m) { m.OnPlayAtMenu(); }, "LevelSelection", 0.6},
        {"Menu", [](Menu& m) { m.OnSettingOpen(); }, "Settings", 0.25},
        {"Settings", [](Menu& m) { m.OnSettingsClose(); }, "Menu", 0.25},
        {"LevelSelection", [](Menu& m) { m.OnLevelSeletionClose(); }, "Menu", 0.35},
        {"LevelSelection", [](Menu& m) { m.OnLevelClick(1, nullptr); }, "PlayerSelection", 0.65},
        {"PlayerSelection", [](Menu& m) { m.OnPlayerSelectionClose(); }, "LevelSelection", 0.465},
        {"Menu", [](Menu& m) { m.OnShop(); }, "Shop", 0.6},
        {"LevelSelection", [](Menu& m) { m.OnShop(); }, "Shop", 0.6},
        {"PlayerSelection", [](Menu& m) { m.OnShop(); }, "Shop", 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        SetUp();
        LoadMenu();
        GoTo(c.from);
        c.action(M());
        // Brackets the delay from both sides: for 0.6 s the old page must still be named at 0.56 s
        // and the new one at 0.64 s, so an early change fails as well as a late one.
        Run(c.delay - 0.04);
        EXPECT_EQ(M().currentPage, c.from);  // the leaving page keeps the name until the in-call
        Run(0.08);
        EXPECT_EQ(M().currentPage, c.to);
    }
}

// The page table's in-operation names are the ones the menu answers to, and each opens its page;
// a page without operations of its own opens from its page by OpenPage and its back button closes
// it back there. A name that is no page's makes the back button do nothing.
TEST_F(MenuPagesTest, EveryPageOfTheTableOpensByItsInOperationsName) {
    LoadMenu();
    for (const MenuPage& page : M().pages) {
        if (!page.name) continue;
        SCOPED_TRACE(page.name);
        if (page.in) {
            // Invoking by name with no delay leaves the operation to the coming frame, and the
            // menu must count as in transition before it has run. A name the menu does not answer
            // to would leave currentPage unchanged.
            M().Invoke(page.in, 0);
            EXPECT_TRUE(M().InTransition());
            Frame();
            EXPECT_EQ(M().currentPage, page.name);
            continue;
        }
        M().OpenPage(page.name);
        EXPECT_TRUE(M().InTransition());
        Run(0.3);
        EXPECT_EQ(M().currentPage, page.name);
        M().HandleBackEvent();
        Run(0.3);
        // page.from holds the root of the page behind, while currentPage holds a name, so the
        // entry with that root is looked up first. The string_view makes this a comparison of
        // text, not of pointers.
        const auto from = std::find_if(M().pages.begin(), M().pages.end(), [&](const MenuPage& p) {
            return page.from == std::string_view(p.root);
        });
        ASSERT_NE(from, M().pages.end());
        EXPECT_EQ(M().currentPage, from->name);
    }
    M().currentPage = "Nowhere";
    M().HandleBackEvent();
    EXPECT_FALSE(M().InTransition());
    EXPECT_EQ(M().currentPage, "Nowhere");
}

TEST_F(MenuPagesTest, ClosingTheStoreReturnsToThePageItWasOpenedFrom) {
    const std::pair<const char*, double> cases[] = {
        {"Menu", 0.25}, {"LevelSelection", 0.3}, {"PlayerSelection", 0.3}};
    for (const auto& [from, delay] : cases) {
        SCOPED_TRACE(from);
        SetUp();
        LoadMenu();
        GoTo(from);
        GoTo("Shop");
        EXPECT_EQ(M().lastPage, from);
        M().OnShopClose();
        Run(delay - 0.04);
        EXPECT_EQ(M().currentPage, "Shop");
        Run(0.08);
        EXPECT_EQ(M().currentPage, from);
    }
}

TEST_F(MenuPagesTest, TheStoreOpenedFromTheSettingsReturnsToThem) {
    // The popup's store button can open the store from any page; closing it never leaves the
    // player on an empty screen.
    LoadMenu();
    GoTo("Settings");
    M().OnShop();
    Run(1);
    EXPECT_EQ(M().currentPage, "Shop");
    // currentPage alone would not reveal an empty screen, so the panel's scale is checked too: 0
    // while the store is up, 1 once the settings are back.
    EXPECT_EQ(M().settingPanel->LocalScale(), engine::Vec3(0, 0, 0));
    M().OnShopClose();
    Run(1);
    EXPECT_EQ(M().currentPage, "Settings");
    EXPECT_EQ(M().settingPanel->LocalScale(), engine::Vec3(1, 1, 1));
}

TEST_F(MenuPagesTest, ASecondPageButtonWithinTheDelayIsIgnored) {
    LoadMenu();
    Run(0.5);
    M().OnPlayAtMenu();
    Run(0.1);
    M().OnSettingOpen();  // inside the play button's 0.6 s
    M().OnShop();
    // Long enough for either ignored transition to have run if it had been scheduled, so the
    // panel's zero scale and the store still parked at x 2500 rule out a late opening too.
    Run(1.5);
    EXPECT_EQ(M().currentPage, "LevelSelection");
    EXPECT_EQ(M().settingPanel->LocalScale(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(M().storePage->LocalPosition(), engine::Vec3(2500, 0, 0));
    // Once the page is on screen its own buttons work again.
    M().OnLevelSeletionClose();
    Run(1);
    EXPECT_EQ(M().currentPage, "Menu");
}

TEST_F(MenuPagesTest, TheBackKeyTogglesTheExitPageOnEveryPage) {
    for (const char* page : {"Menu", "Settings", "LevelSelection", "PlayerSelection", "Shop"}) {
        SCOPED_TRACE(page);
        SetUp();
        LoadMenu();
        GoTo(page);
        // The exit page lies over the current page and never becomes currentPage, so it is judged
        // by whether its object is active.
        Back();
        EXPECT_TRUE(M().exitPage->ActiveInHierarchy());
        Run(1);
        EXPECT_EQ(M().currentPage, page);  // the page itself stays
        Back();
        EXPECT_FALSE(M().exitPage->ActiveInHierarchy());
    }
}

TEST_F(MenuPagesTest, TheBackKeyLeavesTheSettingsPanelOpen) {
    LoadMenu();
    GoTo("Settings");
    Back();
    Run(1);
    EXPECT_EQ(M().settingPanel->LocalScale(), engine::Vec3(1, 1, 1));
    Click("ExitCancel");
    EXPECT_FALSE(M().exitPage->ActiveInHierarchy());
}

TEST_F(MenuPagesTest, QuitOnTheExitPageEndsTheGame) {
    LoadMenu();
    Back();
    Click("ExitQuit");
    EXPECT_TRUE(engine_->QuitRequested());
}

TEST_F(MenuPagesTest, HandleBackEventAppliesTheCloseOfThePageOnScreen) {
    const std::pair<const char*, const char*> cases[] = {{"Menu", "Menu"},
                                                         {"Settings", "Menu"},
                                                         {"LevelSelection", "Menu"},
                                                         {"PlayerSelection", "LevelSelection"},
                                                         {"Shop", "Menu"}};
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from);
        SetUp();
        LoadMenu();
        GoTo(from);
        // HandleBackEvent() closes the page itself, unlike Back(), which toggles the exit page.
        // The store returns to "Menu" here because GoTo opened it from there.
        M().HandleBackEvent();
        Run(1);
        EXPECT_EQ(M().currentPage, to);
    }
}

TEST_F(MenuPagesTest, HandleBackEventOnTheMainMenuOnlyClicks) {
    engine::Prefs::SetString("Sound", "On");
    LoadMenu();
    Run(0.5);
    // A click sound adds one persistent root object, so the number of roots tells whether one was
    // made. That needs the sound setting to be on.
    const std::size_t before = engine_->PersistentRoots().size();
    M().HandleBackEvent();
    EXPECT_EQ(engine_->PersistentRoots().size(), before + 1);  // the click
    EXPECT_FALSE(M().IsInvoking("TweenMenu"));
    EXPECT_EQ(M().currentPage, "Menu");
    M().currentPage = "Nowhere";  // a name that matches no page does nothing
    M().HandleBackEvent();
    Run(1);
    EXPECT_EQ(M().currentPage, "Nowhere");
}

TEST_F(MenuPagesTest, TheClickSoundPlaysOnlyWhileSoundIsOn) {
    for (const char* sound : {"On", "Off", ""}) {
        SCOPED_TRACE(sound);
        SetUp();
        engine::Prefs::SetInt("OneTimeSoundCheck", 1);  // keep the first-run default away
        // The empty case leaves the setting unwritten instead of storing an empty value, and must
        // be as silent as "Off".
        if (*sound) engine::Prefs::SetString("Sound", sound);
        LoadMenu();
        const std::size_t before = engine_->PersistentRoots().size();
        M().OnClick();
        const std::size_t added = engine_->PersistentRoots().size() - before;
        EXPECT_EQ(added, std::string(sound) == "On" ? 1u : 0u);
        if (added) {
            const engine::Object& click = *engine_->PersistentRoots().back();
            EXPECT_EQ(click.name, "ButtonClick");
            EXPECT_EQ(click.Position(), Obj("MenuCamera").Position());
        }
    }
}

TEST_F(MenuPagesTest, ComingFromAFinishedLevelOpensTheLevelPageOnce) {
    engine::Prefs::SetString("ComeFrom", "Com");
    LoadMenu();
    EXPECT_EQ(M().currentPage, "LevelSelection");
    EXPECT_EQ(GameData::GetComeFrom(), "");
    // The first visit has emptied the marker, so a second load with nothing written in between
    // opens on the main menu.
    engine_->LoadSceneNow(kMenuSceneIndex);  // the next visit
    Frame();
    EXPECT_EQ(M().currentPage, "Menu");
}

TEST_F(MenuPagesTest, TabletShapedScreensGetTheTabletLayout) {
    const std::pair<engine::Vec2, bool> cases[] = {
        {{1440, 1080}, true}, {{1920, 1080}, false}, {{1400, 1000}, false}};
    // Width to height is 1.33, 1.78 and 1.4 in these cases, which puts the end of the tablet
    // layout somewhere between 1.33 and 1.4.
    for (const auto& [size, tablet] : cases) {
        SCOPED_TRACE(size.x);
        SetUp();
        engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        LoadMenu();
        EXPECT_EQ(Obj("TabletBadge").ActiveSelf(), tablet);
        EXPECT_EQ(Obj("SideBadges").ActiveSelf(), !tablet);
    }
}

TEST_F(MenuPagesTest, BackgroundMusicFollowsTheMusicSetting) {
    engine::Prefs::SetInt("OneTimeMusicCheck", 1);
    engine::Prefs::SetString("Music", "Off");
    LoadMenu();
    EXPECT_FALSE(M().bgSource->Enabled());
    EXPECT_TRUE(M().bgSource->loop);
    engine::Prefs::SetString("Music", "On");
    // Writing the setting only stores it; CheckBgMusic() applies it to the source without a reload
    // of the menu.
    M().CheckBgMusic();
    EXPECT_TRUE(M().bgSource->Enabled());
    EXPECT_TRUE(M().bgSource->IsPlaying());
}

TEST_F(MenuPagesTest, TheMainMenuCountsItsOpenings) {
    LoadMenu();
    // countSBig is static and belongs to no single Menu object. Loading the menu, returning from
    // the settings and OnClaimDailyReward() each raise it by one, hence 1, 2 and 3.
    EXPECT_EQ(Menu::countSBig, 1);
    M().OnSettingOpen();
    Run(0.5);
    M().OnSettingsClose();
    Run(0.5);
    EXPECT_EQ(Menu::countSBig, 2);
    M().OnClaimDailyReward();
    EXPECT_EQ(Menu::countSBig, 3);
}

}  // namespace
}  // namespace game
