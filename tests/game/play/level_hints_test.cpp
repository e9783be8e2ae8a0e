// The first level's controls hint (once per save, by the controls in use, skippable) and the
// arrow at the screen's edge that points to the parking bay while the bay is out of view.
#include "engine/core/camera.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/play/bay_arrow.h"
#include "game/play/controls_hint.h"
#include "game/vehicle/controller_choice.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

// Checks two aids of a loaded level: the controls hint, which depends on the chosen controls, the
// save and pad input, and the arrow towards the parking bay. The hint tests set the controller
// choice before Load, because the hint is already up with its text when Load returns. The arrow's
// placement is tested first as plain arithmetic, then in the level by moving the bay around the
// camera.
class LevelHintsTest : public InGameFixture {
  protected:
    // The controller choice is static and outlives the fixture, so it is cleared here or it would
    // carry over into the next test.
    void TearDown() override {
        ControllerChoice::SetRunChoice(std::nullopt);
        ControllerChoice::Activate(false);
        InGameFixture::TearDown();
    }
    // Inactive objects are included, since the tests also ask about the hint after it has gone.
    ControlsHint& Hint() { return *engine.FindObjectOfType<ControlsHint>(true); }
    // Looks at the whole parent chain, so a panel hidden through a parent counts as hidden too.
    bool HintShown() { return Hint().panel->ActiveInHierarchy(); }
    engine::Object& Arrow() { return *engine.FindObject("BayArrow", true); }
};

TEST_F(LevelHintsTest, TheFirstLevelExplainsTheControlsInUseOnceASave) {
    struct Case {
        sdk::drive::ControllerType type;
        ControlsHint::Kind kind;
    };
    const Case cases[] = {{sdk::drive::ControllerType::Keyboard, ControlsHint::Kind::Keyboard},
                          {sdk::drive::ControllerType::Mobile, ControlsHint::Kind::Touch}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Without a new save the second case would find the shown key left by the first, and no
        // hint would come up.
        engine::Prefs::Use(nullptr);  // a fresh save
        ControllerChoice::Activate(true);
        ControllerChoice::SetRunChoice(c.type);
        Load(1);
        ASSERT_TRUE(HintShown());
        EXPECT_EQ(Hint().Shown(), c.kind);
        EXPECT_EQ(Hint().text->text, ControlsHint::TextFor(c.kind));
        // The key is written as soon as the hint appears, not when it runs out or is skipped.
        EXPECT_EQ(engine::Prefs::GetInt(ControlsHint::kShownKey), 1);
        Seconds(Hint().showSeconds + 0.1);
        EXPECT_FALSE(HintShown()) << "it goes by itself";
        Load(2);  // any later level: not again
        EXPECT_FALSE(HintShown());
    }
}

TEST_F(LevelHintsTest, TheHintTurnsToThePadsOnceUsedWithEitherControls) {
    for (auto type : {sdk::drive::ControllerType::Keyboard, sdk::drive::ControllerType::Mobile}) {
        SCOPED_TRACE(static_cast<int>(type));
        engine::Prefs::Use(nullptr);
        ControllerChoice::Activate(true);
        ControllerChoice::SetRunChoice(type);
        Load(1);
        // Created after the load, so the hint first comes up for the chosen controls and only then
        // turns to the pad. It lives for one pass of the loop.
        engine::ScriptedInput hands;
        hands.SetGamepadAxis(engine::GamepadAxis::RightTrigger, 1);
        Frames(2);
        EXPECT_EQ(Hint().Shown(), ControlsHint::Kind::Gamepad);
        EXPECT_EQ(Hint().text->text, ControlsHint::TextFor(ControlsHint::Kind::Gamepad));
        // Its button says B, and B skips it without pausing the level.
        EXPECT_EQ(engine.FindObject("HintSkip")->Find("Prompt")->GetComponent<engine::Text>()->text,
                  "B");
        // Press and release get a frame each, so the game sees the button go down and come up
        // again.
        hands.PressGamepadButton(engine::GamepadButton::B);
        Frames(1);
        hands.ReleaseGamepadButton(engine::GamepadButton::B);
        Frames(1);
        EXPECT_FALSE(HintShown());
        EXPECT_FALSE(gm->pausePanel->ActiveInHierarchy());
    }
}

TEST_F(LevelHintsTest, TheBackKeyPausesOverTheHint) {
    ControllerChoice::Activate(true);
    ControllerChoice::SetRunChoice(sdk::drive::ControllerType::Keyboard);
    Load(1);
    engine::ScriptedInput hands;
    // The back key differs from the pad's B, which only skips the hint: here the pause page must
    // open at once, with the hint still up.
    hands.Back();
    Frames(2);
    EXPECT_TRUE(gm->pausePanel->ActiveInHierarchy());
}

TEST_F(LevelHintsTest, TheHintStandsAsideForPagesAndCanBeSkipped) {
    ControllerChoice::Activate(true);
    ControllerChoice::SetRunChoice(sdk::drive::ControllerType::Keyboard);
    Load(1);
    gm->OnPauseBtn();
    Frames(2);
    EXPECT_FALSE(HintShown()) << "out of the pause page's way";
    // Pausing only hides the hint and does not use it up: it returns when the page closes,
    // although the save already has it marked as shown.
    gm->OnHidePause();
    Frames(2);
    ASSERT_TRUE(HintShown());
    engine::Object* skip = engine.FindObject("HintSkip");
    ASSERT_NE(skip, nullptr);
    skip->GetComponent<engine::Button>()->Click();
    Frames(1);
    EXPECT_FALSE(HintShown());
}

// Where the arrow goes for a bay at a screen point, on a 1000 x 500 screen inset by 50.
TEST(BayArrowPlaceTest, TheArrowSitsAtTheEdgeTowardsTheBay) {
    struct Case {
        const char* what;
        // A screen point while inFront is true. For a bay behind the camera it is a direction from
        // the screen's centre: {-1, 0} means left and {0, 0} means no side at all.
        engine::Vec2 bay;
        bool inFront;
        bool shown;
        engine::Vec2 at;
        // Degrees for an arrow that points up at 0 and turns anticlockwise: 90 is left, -90 right
        // and 180 down.
        float angle;
    };
    // The inset leaves x from 50 to 950 and y from 50 to 450 around the centre (500, 250). A bay
    // at (3000, 250) lies straight to the right, so the arrow stops at x = 950. Straight behind
    // gives no side, so the arrow goes to the bottom edge and points down.
    const Case cases[] = {
        {"on screen", {500, 250}, true, false, {}, 0},
        {"right", {3000, 250}, true, true, {950, 250}, -90},
        {"left", {-400, 250}, true, true, {50, 250}, 90},
        {"above", {500, 900}, true, true, {500, 450}, 0},
        {"behind, to the left", {-1, 0}, false, true, {50, 250}, 90},
        {"straight behind", {0, 0}, false, true, {500, 50}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Vec2 at;
        float angle = 0;
        ASSERT_EQ(BayArrow::Place(c.bay, c.inFront, {1000, 500}, 50, at, angle), c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(at.x, c.at.x, 0.5f);
        EXPECT_NEAR(at.y, c.at.y, 0.5f);
        // The difference is folded into -180 to 180, so that 180 and -180 count as the same
        // direction for the downward arrow.
        EXPECT_NEAR(std::remainder(angle - c.angle, 360.0f), 0, 0.5f);
    }
}

// In the level: the arrow is there while the bay is behind the camera and goes once it shows.
TEST_F(LevelHintsTest, TheArrowPointsToTheBayOnlyWhileItIsOutOfView) {
    Load(1);
    engine::Object* level = gm->Levels[static_cast<std::size_t>(gm->shownLevel)].Get();
    ASSERT_NE(level, nullptr);
    engine::Object& bay = *level->Find("ParkingSpot");
    const engine::Object& cam = engine::Camera::Main()->GetObject();
    // The offset is in the camera's own axes: x right, y up, z forward. The camera is read again
    // at each call, and the frame afterwards lets the arrow follow the bay's new place.
    const auto put = [&](engine::Vec3 offset) {
        bay.SetPosition(cam.Position() + cam.Rotation() * offset);
        Frames(1);
    };
    put({0, -2, -30});  // behind
    ASSERT_TRUE(Arrow().ActiveInHierarchy());
    const engine::Rect r = engine::ui::ScreenRect(Arrow());
    const engine::Rect screen{{0, 0},
                              {static_cast<float>(engine::Screen::Width()),
                               static_cast<float>(engine::Screen::Height())}};
    EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.Max().x <= screen.Max().x &&
                r.Max().y <= screen.Max().y)
        << "inside the screen";
    EXPECT_LT(r.Center().y, screen.size.y * 0.25f) << "at the bottom edge: turn round";
    put({0, -1, 40});  // ahead, in view
    EXPECT_FALSE(Arrow().ActiveInHierarchy());
    // This bay is in front of the camera but about 84 degrees to the left (200 across, 20 ahead),
    // so it tests the side edge and not the case behind.
    put({-200, 0, 20});  // far to the left
    ASSERT_TRUE(Arrow().ActiveInHierarchy());
    EXPECT_LT(engine::ui::ScreenRect(Arrow()).Center().x, screen.size.x * 0.25f);
    // The bay is still far to the left, so only the pause can be what hides the arrow.
    gm->OnPauseBtn();
    Frames(2);
    EXPECT_FALSE(Arrow().ActiveInHierarchy()) << "hidden with the in-level controls";
}

}  // namespace
}  // namespace game
