// The pointer pilots on a level: they win it through presses alone, choose the arrows when
// another steering mode is on, and fail naming what keeps a press from a control.
#include <gtest/gtest.h>

#include "app/game_session.h"
#include "app/scenario.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/layout.h"
#include "game/progress/game_data.h"
#include "game/scenes/scenes.h"
#include "game/vehicle/controller_choice.h"
#include "game/vehicle/mobile_buttons.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/touch_controls.h"

namespace app {
namespace {

class PointerPilotTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        RegisterSubsystems();
        session.Boot();
        game::ControllerChoice::SetRunChoice(sdk::drive::ControllerType::Mobile);
        game::GameData::SetLevel(1);
        session.Engine().LoadSceneNow(game::kInGameSceneIndex);
        for (int i = 0; i < 30; ++i)  // the level starts and shows its controls
            session.Frame(1.0 / 60);
        panel = game::MobileButtons::agent.Get();
        ASSERT_TRUE(panel);
    }
    void TearDown() override { sdk::drive::DriveSettings::Reset(); }

    // The pilot of the test's input, then the line after it, which must not run on a failure.
    ScenarioRunner::State Pilot() {
        ScenarioRunner runner(session);
        std::string error;
        const std::string text = std::string(GetParam()) + "-autopilot\nset-pref After int 1\n";
        EXPECT_TRUE(runner.LoadText(text, "t.scn", error)) << error;
        for (int i = 0; i < 20000 && runner.Tick() == ScenarioRunner::State::Running; ++i) {
            session.Frame(1.0 / 60);
        }
        failure = runner.Failure();
        return runner.CurrentState();
    }

    engine::Object& Gas() { return panel->gasButton.Get()->GetObject(); }

    GameSession session{{}};
    game::MobileButtons* panel = nullptr;
    std::string failure;
};

TEST_P(PointerPilotTest, WinsTheLevelThroughPressesAloneInTiltModeToo) {
    panel->ChangeController(1);  // tilt: the pilot taps the arrows' mode button first
    ASSERT_EQ(Pilot(), ScenarioRunner::State::Finished) << failure;
    EXPECT_EQ(panel->Mode(), 0);
    for (int i = 0; i < 300; ++i)  // the parking check after the lever went into P
        session.Frame(1.0 / 60);
    EXPECT_TRUE(game::GameData::IsLevelUnlock(2, 1));
}

TEST_P(PointerPilotTest, AControlUnderAPageFailsNamingThePage) {
    // The crash page's veil over the whole screen, as it comes up after a crash.
    engine::Object* page = engine::Game().FindObject("SaveMeCrash", true);
    ASSERT_TRUE(page);
    page->SetActive(true);
    page->SetLocalScale({1, 1, 1});
    ASSERT_EQ(Pilot(), ScenarioRunner::State::Failed);
    EXPECT_NE(failure.find("t.scn:1: no press reaches \"GasPedal\""), std::string::npos) << failure;
    EXPECT_NE(failure.find("SaveMeCrash"), std::string::npos) << failure;
    EXPECT_FALSE(engine::Prefs::HasKey("After"));
}

TEST_P(PointerPilotTest, AControlOffTheScreenFailsSayingSo) {
    const engine::Vec2 at = engine::ui::WidgetPosition(Gas());
    engine::ui::SetWidgetPosition(Gas(), at + engine::Vec2(0, -5000));
    ASSERT_EQ(Pilot(), ScenarioRunner::State::Failed);
    EXPECT_NE(failure.find("\"GasPedal\" is off the screen"), std::string::npos) << failure;
}

INSTANTIATE_TEST_SUITE_P(Inputs, PointerPilotTest, ::testing::Values("touch", "mouse"));

}  // namespace
}  // namespace app
