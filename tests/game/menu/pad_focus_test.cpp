// The gamepad's focus on every page of the menu: the order it reads in, the d-pad's moves and
// that every button of the page is within its reach (see tests/game/pad_focus_check.h).
#include <functional>
#include <string>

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

}  // namespace
}  // namespace game
