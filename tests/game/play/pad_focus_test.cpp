// The gamepad in a level: the focus rests while the vehicle is driven and works every page
// (pause, time up, crash offer, level failed, level complete); Start pauses; the pad rumbles on a
// pickup, a crash and a completed parking check.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/camera.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/object_tap.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/play/lucky_stage.h"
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
    std::string FocusName() {
        const engine::Object* f = engine::FocusNavigator::Get().Focused();
        return f ? f->name : "none";
    }
    // Brings the lucky boxes in after a completed level, as the minutes reward's end does, with
    // the pad in hand, and lets the panel settle.
    void ShowLuckyBoxes() {
        gm->isPageThere = true;
        gm->canShowLuckyPanel = true;
        gm->CheckForLuckyPanelElseLoadMenu();
        Pad(engine::GamepadButton::X);
        Seconds(1.2);
    }
    // The boxes' numbers by where they show on the screen, from the left.
    std::vector<int> BoxesFromTheLeft() {
        std::vector<std::pair<float, int>> at;
        for (int n = 1; n <= 3; ++n) {
            engine::Vec2 p;
            const engine::Object* box = gm->luckyBoxes[static_cast<std::size_t>(n)].Get();
            if (box && engine::WorldToScreenPoint(*engine::Camera::Main(), box->Position(),
                                                  {1920, 1080}, p))
                at.emplace_back(p.x, n);
        }
        std::sort(at.begin(), at.end());
        std::vector<int> out;
        for (const auto& a : at)
            out.push_back(a.second);
        return out;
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
        {"lucky boxes",
         [](GameManager& g) {
             g.isPageThere = true;
             g.canShowLuckyPanel = true;
             g.CheckForLuckyPanelElseLoadMenu();
         },
         1.2},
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

// The pad picks a lucky box through the spots over the boxes: the focus starts on the middle
// one, the d-pad steps from box to box as they show, whatever the shuffle, and A opens the box
// under the focus; the page's button that goes on then takes the focus (at once after a winning
// pick, once the other boxes have burst after the losing one) and A on it leaves for the menu.
TEST_F(InGamePadTest, ThePadPicksALuckyBoxAndGoesOn) {
    using B = engine::GamepadButton;
    struct Case {
        std::vector<B> moves;  // from the middle box
        int place;             // of the box picked then, from the left
    };
    const Case cases[] = {{{}, 1},
                          {{B::DpadLeft}, 0},
                          {{B::DpadRight}, 2},
                          {{B::DpadLeft, B::DpadRight, B::DpadRight}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        SetUp();
        Load(1);
        ShowLuckyBoxes();
        const std::vector<int> boxes = BoxesFromTheLeft();
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(FocusName(), "GiftSpotMiddle");
        EXPECT_EQ(gm->luckyPanel->Find("BottomTextLuckyPanel/Band/Text")
                      ->GetComponent<engine::Text>()
                      ->text,
                  LuckyStage::kBeforePickPad);
        for (const B m : c.moves)
            Pad(m);
        // The focus stands over the box it picks.
        engine::Object* spot = engine::FocusNavigator::Get().Focused();
        ASSERT_NE(spot, nullptr);
        const int box = boxes[static_cast<std::size_t>(c.place)];
        engine::Vec2 boxAt;
        ASSERT_TRUE(engine::WorldToScreenPoint(
            *engine::Camera::Main(), gm->luckyBoxes[static_cast<std::size_t>(box)]->Position(),
            {1920, 1080}, boxAt));
        EXPECT_LT(glm::length(engine::ui::ScreenRect(*spot).Center() - boxAt), 2.0f);
        Pad(B::A);
        EXPECT_EQ(gm->luckyNo, box);
        EXPECT_FALSE(gm->luckyPanel->Find("GiftSpotMiddle")->ActiveSelf()) << "the spots go";
        const char* next = box == 3 ? "UnluckyBtn" : "LuckyBtn";
        ASSERT_TRUE(RunUntil([&] { return FocusName() == next; }, 4)) << FocusName();
        Pad(B::A);
        EXPECT_TRUE(gm->loadingPanel->ActiveSelf()) << "on to the menu";
        TearDown();
    }
}

// A pointer's press where a spot stands reaches the box beneath: the spots are the pad's alone.
TEST_F(InGamePadTest, APointerStillTapsTheBoxUnderASpot) {
    Load(1);
    ShowLuckyBoxes();
    const int box = BoxesFromTheLeft().front();
    engine::Object* spot = gm->luckyPanel->Find("GiftSpotLeft");
    ASSERT_TRUE(spot && spot->ActiveInHierarchy());
    engine::ScriptedInput pointer;
    pointer.Click(engine::ui::ScreenRect(*spot).Center());
    Frames(1);
    EXPECT_EQ(gm->luckyNo, box);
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
