// The gamepad in a level: the focus rests while the vehicle is driven and works every page
// (pause, time up, crash offer, level failed, level complete); Start pauses; the pad rumbles on a
// pickup, a crash and a completed parking check.
#include <functional>
#include <set>
#include <string>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "tests/game/pad_focus_check.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

class InGamePadTest : public InGameFixture {
  protected:
    void Pad(engine::GamepadButton b) {
        pad_.PressGamepadButton(b);
        pad_.ReleaseGamepadButton(b);
        Frames(2);
    }
    engine::ScriptedInput pad_;
};

TEST_F(InGamePadTest, EveryPageHasAnOrderedFocusTheDpadWalksWhole) {
    struct Case {
        const char* page;
        std::function<void(GameManager&)> open;
        double settle;
    };
    const Case cases[] = {
        {"pause", [](GameManager& g) { g.OnPauseBtn(); }, 0.5},
        {"time up", [](GameManager& g) { g.CheckForLevelFailedByTime(); }, 1},
        {"crash offer", [](GameManager& g) { g.TweenSaveMeCrash(); }, 4},
        {"level failed", [](GameManager& g) { g.ShowLevelFailed(); }, 1},
        // The page counts its score and stars up before its buttons come in.
        {"level complete", [](GameManager& g) { g.OnLevelCompleted(); }, 12},
    };
    for (const Case& c : cases) {
        SetUp();
        Load(1);
        c.open(*gm);
        Seconds(c.settle);
        testing::ExpectPadFocusOrder(
            pad_, [this] { Frames(1); }, c.page);
        if (HasFatalFailure()) return;
        TearDown();
    }
}

TEST_F(InGamePadTest, WhileDrivingTheFocusRestsAndStartPauses) {
    Load(1);
    Pad(engine::GamepadButton::X);
    EXPECT_EQ(engine::FocusNavigator::Get().Focused(), nullptr) << "the pad drives";
    Pad(engine::GamepadButton::Start);
    ASSERT_TRUE(gm->pausePanel->ActiveInHierarchy());
    const engine::Object* focused = engine::FocusNavigator::Get().Focused();
    ASSERT_NE(focused, nullptr) << "the pause page has the focus";
    EXPECT_EQ(focused->name, "ResumeBtn");
    Pad(engine::GamepadButton::Start);
    EXPECT_FALSE(gm->pausePanel->ActiveInHierarchy());
}

// The back action (the pad's B or the back key) closes the settings page opened from the pause
// page first, then resumes: the level never runs on under the settings page.
TEST_F(InGamePadTest, BackClosesThePauseSettingsFirstThenResumes) {
    const std::function<void(engine::ScriptedInput&)> backs[] = {
        [](engine::ScriptedInput& in) {
            in.PressGamepadButton(engine::GamepadButton::B);
            in.ReleaseGamepadButton(engine::GamepadButton::B);
        },
        [](engine::ScriptedInput& in) { in.Back(); },
    };
    for (const auto& back : backs) {
        SetUp();
        Load(1);
        gm->OnPauseBtn();
        Frames(2);
        engine::Object* open = engine.FindObject("PauseSettingsBtn");
        ASSERT_NE(open, nullptr);
        open->GetComponent<engine::Button>()->Click();
        Frames(2);
        engine::Object* settings = engine.FindObject("OptionsPage", true);
        ASSERT_TRUE(settings && settings->ActiveInHierarchy());
        back(pad_);
        Frames(2);
        EXPECT_FALSE(settings->ActiveInHierarchy());
        EXPECT_TRUE(gm->pausePanel->ActiveInHierarchy()) << "still paused";
        back(pad_);
        Frames(2);
        EXPECT_FALSE(gm->pausePanel->ActiveInHierarchy());
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        TearDown();
    }
}

TEST_F(InGamePadTest, RumblesOnPickupsACrashAndAParkedCheck) {
    Load(1);
    ASSERT_TRUE(DriveSolution());
    std::set<std::string> reasons;
    for (const auto& r : engine::Input::RumbleLog())
        reasons.insert(r.reason);
    EXPECT_TRUE(reasons.count("star") && reasons.count("coin")) << "level 1's path picks up both";
    Frames(3);
    Gear()->OnDrive();
    Seconds(0.3);
    Gear()->OnParkPadal();
    Seconds(4.1);
    ASSERT_FALSE(engine::Input::RumbleLog().empty());
    EXPECT_EQ(engine::Input::RumbleLog().back().reason, "parked");
    gm->isPageThere = false;
    gm->LevelFailedByCrash();
    EXPECT_EQ(engine::Input::RumbleLog().back().reason, "crash");
    EXPECT_FLOAT_EQ(engine::Input::RumbleLog().back().strength, 1.0f);
}

}  // namespace
}  // namespace game
