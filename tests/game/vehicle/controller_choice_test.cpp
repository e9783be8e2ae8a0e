/*
 * Checks how the game picks between keyboard and touch controls, and when that pick reaches the
 * drive package. Current looks at three sources in order: the choice made for this run, the one
 * stored in the prefs, and whether the machine has a touch screen. Toggle flips the current answer
 * and stores it, while Apply hands it to the drive settings only while the choice is active. All
 * of this is process-wide state, so the fixture sets it up and puts it back around each test.
 */
#include "game/vehicle/controller_choice.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"

namespace game {
namespace {

using sdk::drive::ControllerType;
using sdk::drive::DriveSettings;

class ControllerChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Prefs::Use(nullptr);
        DriveSettings::Reset();
        ControllerChoice::Activate();
    }
    void TearDown() override {
        ControllerChoice::Activate(false);
        engine::Input::SetTouchScreenPresent(false);
        DriveSettings::Reset();
    }
};

TEST_F(ControllerChoiceTest, TheRunsChoiceThenTheStoredOneThenTheMachineDecide) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        bool touchScreen;
        std::optional<ControllerType> run;
        ControllerType want;
    } cases[] = {
        {nullptr, false, std::nullopt, ControllerType::Keyboard},
        {nullptr, true, std::nullopt, ControllerType::Mobile},
        {"keyboard", true, std::nullopt, ControllerType::Keyboard},
        {"touch", false, std::nullopt, ControllerType::Mobile},
        {"joystick", true, std::nullopt, ControllerType::Mobile},  // unknown text: ignored
        {"touch", false, ControllerType::Keyboard, ControllerType::Keyboard},
        {"keyboard", false, ControllerType::Mobile, ControllerType::Mobile},
    };
    // The key is deleted on every pass, or a row with nothing stored would read the text of the
    // row before. An empty run choice likewise clears the last one.
    for (const Case& c : cases) {
        engine::Prefs::Store().DeleteKey(ControllerChoice::kKey);
        if (c.stored) engine::Prefs::SetString(ControllerChoice::kKey, c.stored);
        engine::Input::SetTouchScreenPresent(c.touchScreen);
        ControllerChoice::SetRunChoice(c.run);
        EXPECT_EQ(ControllerChoice::Current(), c.want)
            << (c.stored ? c.stored : "-") << " " << c.touchScreen;
    }
}

TEST_F(ControllerChoiceTest, ThePlayersChoiceIsStoredUnderItsOwnKeyAndWins) {
    // The run's choice would normally beat the stored one; after Toggle the player's keyboard must
    // win over it.
    ControllerChoice::SetRunChoice(ControllerType::Mobile);
    ControllerChoice::Toggle();
    EXPECT_EQ(ControllerChoice::Current(), ControllerType::Keyboard);
    EXPECT_EQ(engine::Prefs::GetString(ControllerChoice::kKey), "keyboard");
    EXPECT_STREQ(ControllerChoice::Caption(), "CONTROLS: KEYS");
    // The machine alone would now answer Mobile, so Keyboard can only come from the player's
    // choice.
    engine::Input::SetTouchScreenPresent(true);
    ControllerChoice::Apply();
    EXPECT_EQ(ControllerChoice::Current(), ControllerType::Keyboard);
    ControllerChoice::Toggle();
    EXPECT_EQ(engine::Prefs::GetString(ControllerChoice::kKey), "touch");
    EXPECT_STREQ(ControllerChoice::Caption(), "CONTROLS: TOUCH");
    // The key belongs to no part of the save format: no save key has a dot.
    EXPECT_NE(std::string(ControllerChoice::kKey).find('.'), std::string::npos);
}

TEST_F(ControllerChoiceTest, AnInactiveChoiceLeavesThePackageAlone) {
    ControllerChoice::Activate(false);
    // Without a touch screen the machine's own answer is Keyboard, so the Mobile that remains is
    // the package's value, untouched by Apply.
    engine::Input::SetTouchScreenPresent(false);
    ControllerChoice::Apply();
    EXPECT_EQ(DriveSettings::Instance().controllerType, ControllerType::Mobile);
}

TEST_F(ControllerChoiceTest, NamesReadBothWays) {
    EXPECT_EQ(ControllerChoice::FromName("touch"), ControllerType::Mobile);
    EXPECT_EQ(ControllerChoice::FromName("keyboard"), ControllerType::Keyboard);
    // Names match by exact case, and an unknown or empty one gives no value instead of a default,
    // which lets Current move on to the next source.
    EXPECT_EQ(ControllerChoice::FromName("Touch"), std::nullopt);
    EXPECT_EQ(ControllerChoice::FromName(""), std::nullopt);
    EXPECT_EQ(ControllerChoice::Name(ControllerType::Mobile), "touch");
}

}  // namespace
}  // namespace game
