// The gamepad's focus on every page of the menu: the order it reads in, the d-pad's moves and
// that every button of the page is within its reach (see tests/game/pad_focus_check.h).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/focus_navigator.h"
#include "tests/game/menu/menu_fixture.h"
#include "tests/game/pad_focus_check.h"

namespace game {
namespace {

using testing::MenuFixture;

class MenuPadFocusTest : public MenuFixture {};

TEST_F(MenuPadFocusTest, EveryPageHasAnOrderedFocusTheDpadWalksWhole) {
    struct Case {
        const char* page;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"main menu", [] {}},
        {"settings", [this] { M().OnSettingOpen(); }},
        {"level page", [this] { OpenLevelPage(); }},
        {"vehicle page", [this] { OpenVehiclePage(); }},
        {"store", [this] { M().OnShop(); }},
        {"exit page", [this] { M().ShowExitPage(); }},
        {"message popup",
         [this] { PopUp().SetMessage(PopUpManager::yesNo, PopUpManager::playerIsUnlock_Succ); }},
        {"offer", [] { PopUpOffers::instance->ShowMessage(PopUpType::unlockAllLevels, ""); }},
    };
    for (const Case& c : cases) {
        SetUp();
        LoadMenu();
        Run(0.6);
        c.open();
        Run(1.2);
        testing::ExpectPadFocusOrder(
            hands_, [this] { Frame(); }, c.page);
        if (HasFatalFailure()) return;
    }
}

// A page that opens puts the focus on its main button, not on whatever of it lies nearest to
// where the last page's focus was: A, A from the menu plays the stored level; B, B comes back to
// PLAY. No press on the way asks for a video or leaves the game.
TEST_F(MenuPadFocusTest, APageThatOpensPutsTheFocusOnItsMainButton) {
    struct Case {
        const char* what;
        int storedLevel;  // its card is open
        const char* levelCard;
    };
    const Case cases[] = {{"a fresh save", 1, "Level1"}, {"level 4 stored", 4, "Level4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int level = 2; level <= c.storedLevel; ++level)
            GameData::UnlockLevel(level, 1);
        GameData::SetLevel(c.storedLevel);
        LoadMenu();
        Run(0.6);
        const auto pad = [this](engine::GamepadButton b, double settle) {
            hands_.PressGamepadButton(b);
            Frame();
            hands_.ReleaseGamepadButton(b);
            Run(settle);
        };
        const auto focus = [] {
            const engine::Object* f = engine::FocusNavigator::Get().Focused();
            return f ? f->name : std::string("none");
        };
        pad(engine::GamepadButton::A, 1.5);  // the first press: the focus starts on PLAY
        ASSERT_EQ(M().currentPage, "LevelSelection");
        EXPECT_EQ(focus(), c.levelCard);
        pad(engine::GamepadButton::A, 1.5);
        ASSERT_EQ(M().currentPage, "PlayerSelection");
        EXPECT_EQ(GameData::GetLevel(), c.storedLevel);
        EXPECT_EQ(focus(), "VehiclePlay");
        pad(engine::GamepadButton::B, 1.5);
        ASSERT_EQ(M().currentPage, "LevelSelection");
        // The second visit brings the levels offer up; its main button lets it go.
        if (Obj("LevelsOffer").LocalScale().x > 0.5f) {
            EXPECT_EQ(focus(), "LevelsOfferClose");
            pad(engine::GamepadButton::A, 1);
        }
        EXPECT_EQ(focus(), c.levelCard);
        pad(engine::GamepadButton::B, 1.5);
        ASSERT_EQ(M().currentPage, "Menu");
        EXPECT_EQ(focus(), "MenuPlay");
        EXPECT_FALSE(VideoRequested());
        EXPECT_FALSE(engine::Log::Contains("Open link")) << "nothing opened the browser";
    }
}

// The shoulders press the vehicle page's set tabs; elsewhere they leave the set alone. Like the
// tabs, they keep the retro set's vehicles out of reach until level 5 is open.
TEST_F(MenuPadFocusTest, ShouldersPressTheVehicleSetTabs) {
    LoadMenu();
    Run(0.6);
    const auto shoulder = [&](engine::GamepadButton b) {
        hands_.PressGamepadButton(b);
        hands_.ReleaseGamepadButton(b);
        Frame();
        Frame();
    };
    const auto shown = [this](const char* name) { return Obj(name).ActiveInHierarchy(); };
    shoulder(engine::GamepadButton::RightShoulder);
    EXPECT_EQ(GameData::GetCarMode(), 1) << "the main menu has no sets";
    OpenVehiclePage();
    shoulder(engine::GamepadButton::RightShoulder);
    EXPECT_EQ(GameData::GetCarMode(), 2);
    EXPECT_TRUE(shown("RetroLocked")) << "the retro set is closed on a fresh save";
    EXPECT_FALSE(shown("VehiclePlay"));
    shoulder(engine::GamepadButton::LeftShoulder);
    EXPECT_EQ(GameData::GetCarMode(), 1);
    EXPECT_FALSE(shown("RetroLocked"));
    EXPECT_TRUE(shown("VehiclePlay"));
}

// Stepping between vehicles puts the pad's focus where the player expects: a shoulder leaves it
// on the page's main button (PLAY for an owned vehicle; for a locked one BUY when the coins pay
// for it, else WATCH); an arrow or a tab pressed with A keeps it, so the next A steps on rather
// than buying. It is never left on a widget that has gone, and nothing is bought or watched
// unless the player presses that button.
TEST_F(MenuPadFocusTest, SteppingBetweenVehiclesPutsTheFocusOnTheMainButton) {
    using B = engine::GamepadButton;
    struct Step {
        const char* focus;  // where the player moves the focus first, or null
        B press;
        const char* after;  // where the focus is then, or null: anywhere reachable
        int vehicle;        // shown then
    };
    struct Case {
        const char* what;
        int coins;
        std::vector<Step> steps;
        bool retroOpen = true;  // level 5 is open
    };
    // The rally set: vehicles 1 and 2 owned, 3 at 80000 coins. The retro set (RB): its
    // vehicle 3 shown, locked at 80000.
    const Case cases[] = {
        {"a shoulder onto a vehicle the coins pay for, and back",
         90000,
         {{nullptr, B::RightShoulder, "VehicleBuy", 3},
          {nullptr, B::LeftShoulder, "VehiclePlay", 2}}},
        {"a shoulder onto a vehicle the coins do not pay for",
         10,
         {{nullptr, B::RightShoulder, "VehicleWatch", 3}}},
        {"the next arrow keeps the focus as it steps onto locked vehicles and back",
         90000,
         {{"NextVehicle", B::A, "NextVehicle", 3},
          {nullptr, B::A, "NextVehicle", 4},
          {"PrevVehicle", B::A, "PrevVehicle", 3},
          {nullptr, B::A, "PrevVehicle", 2}}},
        {"a tab keeps the focus", 90000, {{"RetroTab", B::A, "RetroTab", 3}}},
        {"a shoulder from an arrow leaves it there",
         90000,
         {{"PrevVehicle", B::RightShoulder, "PrevVehicle", 3}}},
        // The closed set's notice stands where both panels were: the focus falls elsewhere, and
        // PLAY takes it again back in the open set.
        {"a shoulder onto the closed retro set and back",
         90000,
         {{nullptr, B::RightShoulder, nullptr, 3}, {nullptr, B::LeftShoulder, "VehiclePlay", 2}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.retroOpen) GameData::UnlockLevel(5, 1);
        GameData::UnLockVehicle(2, 1);
        GameData::SetCoins(c.coins);
        GameData::SetVehicleNo(2);
        LoadMenu();
        Run(0.6);
        OpenVehiclePage();
        M().indexRetroCar = 3;
        const auto pad = [this](B b) {
            hands_.PressGamepadButton(b);
            Frame();
            hands_.ReleaseGamepadButton(b);
            Run(0.6);  // the panels' tweens
        };
        pad(B::X);  // the pad in hand: the focus shows on the page's main button
        engine::FocusNavigator& nav = engine::FocusNavigator::Get();
        ASSERT_NE(nav.Focused(), nullptr);
        ASSERT_EQ(nav.Focused()->name, "VehiclePlay");
        for (const Step& s : c.steps) {
            if (s.focus) nav.Focus(engine_->FindObject(s.focus));
            pad(s.press);
            engine::Object* f = nav.Focused();
            ASSERT_NE(f, nullptr);
            if (s.after) {
                EXPECT_EQ(f->name, s.after);
            }
            if (!GameData::IsVehicleUnlock(s.vehicle, GameData::GetCarMode())) {
                EXPECT_NE(f->name, "VehiclePlay") << "PLAY of a locked vehicle";
            }
            EXPECT_EQ(M().GetCurrentPlayerIndex(), s.vehicle);
            const auto reach = nav.Reachable();
            EXPECT_NE(std::find(reach.begin(), reach.end(), f), reach.end())
                << f->name << " has gone";
        }
        EXPECT_FALSE(VideoRequested());
        EXPECT_EQ(GameData::GetCoins(), c.coins) << "nothing was bought";
    }
}

// A press of PLAY while it slides away from a locked vehicle plays nothing.
TEST_F(MenuPadFocusTest, PlayPressedAsALockedVehicleComesInPlaysNothing) {
    LoadMenu();
    Run(0.6);
    OpenVehiclePage();
    M().OnNextPlayer();  // vehicle 2, locked on a fresh save
    Frame();
    M().OnPlayAt_Player();
    Run(1);
    EXPECT_EQ(M().currentPage, "PlayerSelection");
    EXPECT_EQ(GameData::GetVehicleNo(), 1);
}

// The pad's B presses the back button of whatever is on screen, as its "B" prompt says; where
// nothing has one (the main menu) it is the back key and brings up the exit page.
TEST_F(MenuPadFocusTest, PadBPressesTheBackButtonOnScreen) {
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* backButton;  // the one whose prompt says B, or null
        std::function<bool()> wentBack;
    };
    const auto page = [this](const char* name) {
        return [this, name] { return M().currentPage == name; };
    };
    const auto shown = [this](const char* name) {
        return [this, name] {
            const engine::Object* o = engine_->FindObject(name, true);
            return o && o->ActiveInHierarchy() && o->LocalScale().x > 0.5f;
        };
    };
    const auto gone = [shown](const char* name) { return [is = shown(name)] { return !is(); }; };
    const Case cases[] = {
        {"settings", [this] { M().OnSettingOpen(); }, "SettingsClose", page("Menu")},
        {"level page", [this] { OpenLevelPage(); }, "LevelBack", page("Menu")},
        {"vehicle page", [this] { OpenVehiclePage(); }, "VehicleBack", page("LevelSelection")},
        {"store", [this] { M().OnShop(); }, "ShopBack", page("Menu")},
        {"more settings", [this] { M().OpenPage("Options"); }, "OptClose", gone("OptionsPage")},
        {"exit page", [this] { M().ShowExitPage(); }, "ExitCancel", gone("ExitPage")},
        {"offer", [] { PopUpOffers::instance->ShowMessage(PopUpType::unlockAllLevels, ""); },
         "LevelsOfferClose", gone("LevelsOffer")},
        {"main menu", [] {}, nullptr, shown("ExitPage")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        LoadMenu();
        Run(0.6);
        c.open();
        Run(2);
        // The pad in hand (its first move only shows the focus): the prompts turn to its
        // buttons.
        hands_.PressGamepadButton(engine::GamepadButton::DpadDown);
        Frame();
        hands_.ReleaseGamepadButton(engine::GamepadButton::DpadDown);
        Frame();
        if (c.backButton) {
            const engine::Object* button = engine_->FindObject(c.backButton);
            ASSERT_NE(button, nullptr);
            const engine::Object* prompt = button->Find("Prompt");
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->GetComponent<engine::Text>()->text, "B");
        }
        hands_.PressGamepadButton(engine::GamepadButton::B);
        Frame();
        hands_.ReleaseGamepadButton(engine::GamepadButton::B);
        Run(1.5);
        EXPECT_TRUE(c.wentBack());
        if (c.backButton) {
            EXPECT_FALSE(shown("ExitPage")()) << "B did not also bring it up";
        }
    }
}

// The keyboard's back key keeps to the exit page on every page, and the back buttons show no
// key prompt for it.
TEST_F(MenuPadFocusTest, TheBackKeyOnlyTogglesTheExitPage) {
    LoadMenu();
    Run(0.6);
    OpenLevelPage();
    Run(2);
    hands_.Back();
    Frame();
    Frame();
    EXPECT_EQ(M().currentPage, "LevelSelection");
    EXPECT_TRUE(engine_->FindObject("ExitPage")->ActiveInHierarchy());
    const engine::Object* prompt = engine_->FindObject("LevelBack")->Find("Prompt");
    EXPECT_EQ(prompt->GetComponent<engine::Text>()->text, "");
}

}  // namespace
}  // namespace game
