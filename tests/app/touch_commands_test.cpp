// The touch scenario commands on a level: what they press, and the clear errors for bad values.
#include <gtest/gtest.h>

#include "app/game_session.h"
#include "app/scenario.h"
#include "engine/core/engine.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "game/scenes/scenes.h"
#include "game/vehicle/controller_choice.h"
#include "game/vehicle/mobile_buttons.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/touch_controls.h"

namespace app {
namespace {

// Runs touch commands against the controls of a loaded level. The session lives as long as the
// test while each Play makes a new runner, so the steering mode and other panel state left by one
// Play are still there for the next.
class TouchCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterSubsystems();
        session.Boot();
        game::ControllerChoice::SetRunChoice(sdk::drive::ControllerType::Mobile);
        game::GameData::SetLevel(2);
        session.Engine().LoadSceneNow(game::kInGameSceneIndex);
        for (int i = 0; i < 30; ++i)  // the level starts and shows its controls
            session.Frame(1.0 / 60);
        // The panel is looked up only after the 30 frames. If it is missing, the fatal assertion
        // keeps the test body from running.
        panel = game::MobileButtons::agent.Get();
        ASSERT_TRUE(panel);
    }
    // The drive settings are reset through a static call and are not part of the session, so they
    // are put back after a test.
    void TearDown() override { sdk::drive::DriveSettings::Reset(); }

    // Loading must succeed here, so a failure that a test looks for comes from running the
    // command. The cap of 2000 frames is about 33 seconds of game time, after which the state is
    // still Running. The message goes into the failure member, which holds that of the latest Play
    // only.
    ScenarioRunner::State Play(const std::string& text) {
        ScenarioRunner runner(session);
        std::string error;
        EXPECT_TRUE(runner.LoadText(text, "t.scn", error)) << error;
        for (int i = 0; i < 2000 && runner.Tick() == ScenarioRunner::State::Running; ++i) {
            session.Frame(1.0 / 60);
        }
        failure = runner.Failure();
        return runner.CurrentState();
    }

    GameSession session{{}};
    game::MobileButtons* panel = nullptr;
    std::string failure;
};

// expect-panel takes a lowest and a highest value, so two equal numbers ask for one reading. A
// full press of boost reads 2.5 and a released one 1, not 0, while gas goes back to 0.
TEST_F(TouchCommandsTest, HoldControlPressesForItsTimeAndLetsGo) {
    EXPECT_EQ(Play("hold-control gas 0.5 1\nexpect-panel gas 0.5 0.5\n"
                   "hold-control boost 1 0.5\nexpect-panel boost 2.5 2.5\n"
                   "frames 20\nexpect-panel gas 0 0\nexpect-panel boost 1 1\n"),
              ScenarioRunner::State::Finished)
        << failure;
}

TEST_F(TouchCommandsTest, FingersAndModesWorkThePanel) {
    // The headless screen is 1920 x 1080, one canvas unit a pixel: the right button sits at
    // (590, 140) and the wheel's centre at (250, 395).
    EXPECT_EQ(Play("touch-down 1 590 140\nframes 20\nexpect-panel right 1 1\nexpect-panel steer "
                   "1 1\ntouch-up 1\nframes 20\nexpect-panel right 0 0\n"
                   "steering-mode 2\ntouch-down 2 250 545\ntouch-move 2 400 395\nframes 2\n"
                   "expect-panel wheel 0.3 0.37\ntouch-up 2\nframes 60\nexpect-panel wheel 0 0\n"
                   "drag 250 545 150 -150 0.25\nexpect-panel wheel 0.3 0.34\nframes "
                   "60\nexpect-panel wheel 0 0\n"
                   "steering-mode 1\ntilt 0.2\nexpect-panel gyro 0.49 0.51\ntilt 0\n"),
              ScenarioRunner::State::Finished)
        << failure;
}

TEST_F(TouchCommandsTest, BadValuesFailWithWhatWasWrong) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"hold-control clutch 1 1", "controls are gas"},
        {"hold-control gas 1.5 1", "from 0 to 1"},
        {"hold-control gas nan 1", "from 0 to 1"},
        {"hold-control wheel -2 1", "from -1 to 1"},
        {"hold-control gas 1 -1", "takes seconds"},
        {"hold-control gas 1 1e300", "hold-control: takes seconds from 0 to 3600, not \"1e300\""},
        {"hold-control brake 1 1e9", "not \"1e9\"; usage: hold-control NAME VALUE SECONDS"},
        {"hold-control left 1 1", ""},  // shown in the buttons mode: fine
        {"touch-down 12 10 10", "finger ids are 0 to 9"},
        {"touch-down 1 -5 10", "off the screen"},
        {"touch-move 1 x 10", "is not a point"},
        {"touch-up 1 10", "touch-up takes a finger"},
        {"drag 10 10 5000 0 1", "off the screen"},
        {"drag 10 10 5 5 0", "seconds above 0"},
        {"tilt 2", "from -1 to 1"},
        {"tilt inf", "from -1 to 1"},
        {"steering-mode 3", "steering modes are"},
        {"expect-panel speed 0 1", "expect-panel reads"},
        {"expect-panel gas 1 0", "a range"},
        {"sdl-finger down 1 10 10", "needs a window"},
        {"sdl-finger press 1 10 10", "down, move or up"},
    };
    // The cases share one session and none of them changes the steering mode, so the left button
    // is still shown when its line runs.
    for (const Case& c : cases) {
        const auto state = Play(std::string(c.line) + "\n");
        if (*c.says == 0) {
            EXPECT_EQ(state, ScenarioRunner::State::Finished) << c.line << ": " << failure;
            continue;
        }
        EXPECT_EQ(state, ScenarioRunner::State::Failed) << c.line;
        EXPECT_NE(failure.find(c.says), std::string::npos) << c.line << ": " << failure;
    }
    // The mode set by this Play lasts into the next one, where the left button that worked in the
    // loop is now hidden and the same command has to fail.
    Play("steering-mode 1\n");
    EXPECT_EQ(Play("hold-control left 1 1\n"), ScenarioRunner::State::Failed);
    EXPECT_NE(failure.find("is hidden"), std::string::npos) << failure;
}

}  // namespace
}  // namespace app
