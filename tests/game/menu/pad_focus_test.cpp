// The gamepad's focus on every page of the menu: the order it reads in, the d-pad's moves and
// that every button of the page is within its reach (see tests/game/pad_focus_check.h).
#include <functional>
#include <string>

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

// The shoulders switch the vehicle page's sets; elsewhere they leave the set alone.
TEST_F(MenuPadFocusTest, ShouldersSwitchTheVehicleSets) {
    LoadMenu();
    Run(0.6);
    const auto shoulder = [&](engine::GamepadButton b) {
        hands_.PressGamepadButton(b);
        hands_.ReleaseGamepadButton(b);
        Frame();
        Frame();
    };
    shoulder(engine::GamepadButton::RightShoulder);
    EXPECT_EQ(GameData::GetCarMode(), 1) << "the main menu has no sets";
    OpenVehiclePage();
    shoulder(engine::GamepadButton::RightShoulder);
    EXPECT_EQ(GameData::GetCarMode(), 2);
    shoulder(engine::GamepadButton::LeftShoulder);
    EXPECT_EQ(GameData::GetCarMode(), 1);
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
