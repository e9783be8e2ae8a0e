// The pointer pilots on level 1: they win it through presses alone in every steering mode, and
// fail naming what keeps a press from a control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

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

class PointerPilotFixture : public ::testing::Test {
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

    // The pilot of an input, then the line after it, which must not run on a failure.
    ScenarioRunner::State Pilot(const std::string& input,
                                const std::function<void()>& everyFrame = nullptr) {
        ScenarioRunner runner(session);
        std::string error;
        const std::string text = input + "-autopilot\nset-pref After int 1\n";
        EXPECT_TRUE(runner.LoadText(text, "t.scn", error)) << error;
        for (int i = 0; i < 20000 && runner.Tick() == ScenarioRunner::State::Running; ++i) {
            session.Frame(1.0 / 60);
            if (everyFrame) everyFrame();
        }
        failure = runner.Failure();
        return runner.CurrentState();
    }

    engine::Object& Gas() { return panel->gasButton.Get()->GetObject(); }

    GameSession session{{}};
    game::MobileButtons* panel = nullptr;
    std::string failure;
};

// An input and the steering mode the panel is in at the start.
class PointerPilotModes : public PointerPilotFixture,
                          public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(PointerPilotModes, WinsTheLevelThroughPressesAlone) {
    const auto [input, mode] = GetParam();
    // Tilt takes no pointer and the mouse cannot turn the wheel while it holds a pedal: the
    // pilot taps the arrows' mode button then; fingers keep the wheel.
    const bool mouse = std::string(input) == "mouse";
    const int drivenIn = mode == 2 && !mouse ? 2 : 0;
    panel->ChangeController(mode);
    float byWheel = 0, byArrows = 0;
    ASSERT_EQ(Pilot(input,
                    [&] {
                        byWheel = std::max(byWheel, std::abs(panel->steeringWheelInput));
                        byArrows = std::max(byArrows, panel->leftInput + panel->rightInput);
                    }),
              ScenarioRunner::State::Finished)
        << failure;
    EXPECT_EQ(panel->Mode(), drivenIn);
    EXPECT_GT(drivenIn == 2 ? byWheel : byArrows, 0.2f);
    for (int i = 0; i < 300; ++i)  // the parking check after the lever went into P
        session.Frame(1.0 / 60);
    EXPECT_TRUE(game::GameData::IsLevelUnlock(2, 1));
}

INSTANTIATE_TEST_SUITE_P(InputsAndModes, PointerPilotModes,
                         ::testing::Combine(::testing::Values("touch", "mouse"),
                                            ::testing::Values(0, 1, 2)));

class PointerPilotTest : public PointerPilotFixture,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(PointerPilotTest, AControlUnderAPageFailsNamingThePage) {
    // The crash page's veil over the whole screen, as it comes up after a crash.
    engine::Object* page = engine::Game().FindObject("SaveMeCrash", true);
    ASSERT_TRUE(page);
    page->SetActive(true);
    page->SetLocalScale({1, 1, 1});
    ASSERT_EQ(Pilot(GetParam()), ScenarioRunner::State::Failed);
    EXPECT_NE(failure.find("t.scn:1: no press reaches \"GasPedal\""), std::string::npos) << failure;
    EXPECT_NE(failure.find("SaveMeCrash"), std::string::npos) << failure;
    EXPECT_FALSE(engine::Prefs::HasKey("After"));
}

TEST_P(PointerPilotTest, AControlOffTheScreenFailsSayingSo) {
    const engine::Vec2 at = engine::ui::WidgetPosition(Gas());
    engine::ui::SetWidgetPosition(Gas(), at + engine::Vec2(0, -5000));
    ASSERT_EQ(Pilot(GetParam()), ScenarioRunner::State::Failed);
    EXPECT_NE(failure.find("\"GasPedal\" is off the screen"), std::string::npos) << failure;
}

INSTANTIATE_TEST_SUITE_P(Inputs, PointerPilotTest, ::testing::Values("touch", "mouse"));

}  // namespace
}  // namespace app
