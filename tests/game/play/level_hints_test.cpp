// The lever's next step and the first level's reminder of it, the controls card of the loading
// page before a level, and the arrow at the screen's edge that points to the parking bay while
// the bay is out of view.
#include "engine/core/camera.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/level/coin_handler.h"
#include "game/play/bay_arrow.h"
#include "game/play/controls_hint.h"
#include "game/vehicle/controller_choice.h"
#include "game/vehicle/gear_cue.h"
#include "tests/game/menu/menu_fixture.h"
#include "tests/game/play/ingame_fixture.h"

namespace game {
namespace {

TEST(GearStepTest, TheNextStepFollowsTheLeverAndTheBay) {
    struct Case {
        const char* lever;
        bool inBay, checking;
        GearStep step;
    };
    const Case cases[] = {
        {"P", false, false, GearStep::ShiftToDrive},  // level 1's start: P does nothing yet
        {"P", true, false, GearStep::DriveThenPark}, {"D", false, false, GearStep::DriveToBay},
        {"R", false, false, GearStep::DriveToBay},   {"D", true, false, GearStep::ShiftToPark},
        {"R", true, false, GearStep::ShiftToPark},   {"P", true, true, GearStep::Parking},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lever) + (c.inBay ? " in the bay" : "") +
                     (c.checking ? " checking" : ""));
        EXPECT_EQ(NextGearStep(c.lever, c.inBay, c.checking), c.step);
    }
}

class LevelHintsTest : public InGameFixture {
  protected:
    void TearDown() override {
        ControllerChoice::SetRunChoice(std::nullopt);
        ControllerChoice::Activate(false);
        InGameFixture::TearDown();
    }
    void Use(sdk::drive::ControllerType type) {
        ControllerChoice::Activate(true);
        ControllerChoice::SetRunChoice(type);
    }
    ControlsHint& Hint() { return *engine.FindObjectOfType<ControlsHint>(true); }
    bool HintShown() { return Hint().panel->ActiveInHierarchy(); }
    const std::string& HintText() { return Hint().text->text; }
    bool Glows(const char* name) { return engine.FindObject(name, true)->ActiveInHierarchy(); }
    float Scale(const char* name) { return engine.FindObject(name, true)->LocalScale().x; }
    // The largest size a lever button reaches over a pulse.
    float Largest(const char* name) {
        float most = 0;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            most = std::max(most, Scale(name));
        }
        return most;
    }
    void StandInBay() {
        for (const char* part : {"Front", "Back", "Middle"})
            gm->OnPark(part);
        Frames(1);
    }
    engine::Object& Arrow() { return *engine.FindObject("BayArrow", true); }
};

// Level 1 starts with the lever in P: the reminder and the lever's look lead from there to a
// completion, step by step, whatever the lever and the bay show.
TEST_F(LevelHintsTest, TheFirstLevelSaysWhatToDoWithTheLeverFromWhereItStands) {
    Use(sdk::drive::ControllerType::Keyboard);
    Load(1);
    Frames(1);
    using K = ControlsKind;
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(HintText(), ControlsHint::TextFor(K::Keyboard, GearStep::ShiftToDrive));
    EXPECT_EQ(HintText(), "Press F to shift to D, then drive to the bay");
    EXPECT_TRUE(Glows("GearDCue"));
    EXPECT_FALSE(Glows("GearPCue"));
    EXPECT_GT(Largest("GearD"), 1.1f) << "D pulses";
    EXPECT_EQ(Largest("GearP"), 1);

    Gear()->OnDrive();
    Frames(1);
    EXPECT_EQ(HintText(), "Stop in the yellow bay, then press P");
    EXPECT_FALSE(Glows("GearDCue"));
    EXPECT_EQ(Largest("GearD"), 1) << "at rest once in D";

    StandInBay();
    EXPECT_EQ(HintText(), "Press P to park");
    EXPECT_TRUE(Glows("GearPCue"));
    EXPECT_GT(Largest("GearP"), 1.1f);

    Gear()->OnParkPadal();
    Frames(1);
    EXPECT_EQ(HintText(), ControlsHint::TextFor(K::Keyboard, GearStep::Parking));
    EXPECT_FALSE(Glows("GearPCue"));
    EXPECT_FALSE(Glows("GearDCue"));

    // Leaving the bay stops the check with the lever in P: D first again, then P at once.
    gm->OnNotPark("Middle");
    Frames(1);
    EXPECT_EQ(HintText(), "Press F to shift to D, then drive to the bay");
    StandInBay();
    EXPECT_EQ(HintText(), "Press F, then P to park");
    EXPECT_TRUE(Glows("GearDCue"));
    Gear()->OnDrive();
    Gear()->OnParkPadal();
    Seconds(4.1);
    EXPECT_TRUE(gm->isPageThere) << "the words led to a completion";
    Frames(1);
    EXPECT_FALSE(HintShown());
}

TEST_F(LevelHintsTest, TheWordsAreThoseOfTheControlsInUse) {
    struct Case {
        const char* what;
        sdk::drive::ControllerType type;
        bool padUsed;
        ControlsKind kind;
        const char* start;
    };
    const Case cases[] = {
        {"keys", sdk::drive::ControllerType::Keyboard, false, ControlsKind::Keyboard,
         "Press F to shift to D, then drive to the bay"},
        {"touch", sdk::drive::ControllerType::Mobile, false, ControlsKind::Touch,
         "Tap D on the lever, then drive to the bay"},
        {"a pad beside the keys", sdk::drive::ControllerType::Keyboard, true, ControlsKind::Gamepad,
         "Press Up to shift to D, then drive to the bay"},
        {"a pad beside the panel", sdk::drive::ControllerType::Mobile, true, ControlsKind::Gamepad,
         "Press Up to shift to D, then drive to the bay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(c.type);
        Load(1);
        engine::ScriptedInput hands;
        if (c.padUsed) hands.SetGamepadAxis(engine::GamepadAxis::RightTrigger, 1);
        Frames(2);
        EXPECT_EQ(Hint().Shown(), c.kind);
        EXPECT_EQ(HintText(), c.start);
        hands.SetGamepadAxis(engine::GamepadAxis::RightTrigger, 0);
        Frames(1);
    }
}

// A slim strip at the bottom, only in level 1; the lever's look is every level's.
TEST_F(LevelHintsTest, TheReminderIsTheFirstLevelsAndLeavesTheViewFree) {
    Use(sdk::drive::ControllerType::Keyboard);
    Load(1);
    Frames(1);
    ASSERT_TRUE(HintShown());
    const engine::Rect r = engine::ui::ScreenRect(*Hint().panel);
    EXPECT_LT(r.Max().y, engine::Screen::Height() * 0.12f) << "along the bottom edge";
    EXPECT_LT(r.size.x, engine::Screen::Width() * 0.3f);
    Load(2);
    Frames(1);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(Glows("GearDCue")) << "level 2 starts in D";
    Gear()->OnParkPadal();
    Frames(1);
    EXPECT_TRUE(Glows("GearDCue")) << "P on the way: D is the way on";
}

TEST_F(LevelHintsTest, TheReminderStandsAsideForPages) {
    Use(sdk::drive::ControllerType::Keyboard);
    Load(1);
    gm->OnPauseBtn();
    Frames(2);
    EXPECT_FALSE(HintShown()) << "out of the pause page's way";
    gm->OnHidePause();
    Frames(2);
    EXPECT_TRUE(HintShown());
    engine::ScriptedInput hands;
    hands.Back();
    Frames(2);
    EXPECT_TRUE(gm->pausePanel->ActiveInHierarchy()) << "the back key pauses, as ever";
    EXPECT_FALSE(HintShown());
}

// The count starts at 3 before any pickup; beside it the stars still on the course say that
// these are to be found.
TEST_F(LevelHintsTest, TheStarCounterSaysHowManyStarsAreStillOnTheCourse) {
    Load(1);
    Frames(1);
    const auto shows = [&](const char* name) {
        return engine.FindObject(name)->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(shows("StarCount"), "3");
    EXPECT_EQ(shows("StarsToFind"), "2 more to find");
    engine::Collider& body = *gm->player->Find("colBody")->GetComponent<engine::Collider>();
    std::vector<CoinHandler*> onCourse = engine.FindObjectsOfType<CoinHandler>();
    ASSERT_EQ(onCourse.size(), 2u);
    onCourse[0]->OnTriggerEnter(body);
    Frames(1);
    EXPECT_EQ(shows("StarCount"), "4");
    EXPECT_EQ(shows("StarsToFind"), "1 more to find");
    onCourse[1]->OnTriggerEnter(body);
    Frames(1);
    EXPECT_EQ(shows("StarCount"), "5");
    EXPECT_EQ(shows("StarsToFind"), "all found!");
    --GameData::starCollected();  // a crash continue
    Frames(1);
    EXPECT_EQ(shows("StarCount"), "4");
    EXPECT_EQ(shows("StarsToFind"), "all found!");
}

// The controls in full, on the loading page from the vehicle page into a level, where no level
// time runs: before level 1, and before the first level a save plays.
class LoadingControlsTest : public testing::MenuFixture {};

TEST_F(LoadingControlsTest, TheLoadingPageShowsTheControlsBeforeLevelOneAndASavesFirstLevel) {
    struct Case {
        const char* what;
        int level;
        bool shownBefore;
        bool shows;
    };
    const Case cases[] = {
        {"level 1 on a fresh save", 1, false, true},
        {"level 1 again", 1, true, true},
        {"a save's first level, not 1", 3, false, true},
        {"a later level", 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.shownBefore) engine::Prefs::SetInt(LoadingControls::kShownKey, 1);
        LoadMenu();
        GameData::SetLevel(c.level);
        M().OnPlayAt_Player();
        Frame();
        ASSERT_TRUE(M().loadingPage->ActiveInHierarchy());
        engine::Object* card = engine_->FindObject("ControlsCard");
        EXPECT_EQ(card != nullptr, c.shows);
        EXPECT_EQ(engine::Prefs::GetInt(LoadingControls::kShownKey), 1);
        if (card) {
            EXPECT_EQ(card->Find("ControlsDrive")->GetComponent<engine::Text>()->text,
                      LoadingControls::LinesFor(ControlsInUse())[0]);
            EXPECT_EQ(card->Find("ControlsGoal")->GetComponent<engine::Text>()->text,
                      "Shift to D, stop in the yellow bay, then shift into P");
        }
    }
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

// Along its edge the arrow slides off the panels and controls there, to the nearest free place,
// on a 1000 x 500 screen inset by 50, for an arrow reaching 30 round its centre.
TEST(BayArrowPlaceTest, TheArrowSlidesAlongItsEdgeOffWhatItWouldCover) {
    using R = engine::Rect;
    struct Case {
        const char* what;
        engine::Vec2 at;
        std::vector<R> clear;
        engine::Vec2 to;
    };
    const Case cases[] = {
        {"nothing there", {950, 250}, {}, {950, 250}},
        {"a panel beside it, not under it", {950, 250}, {R{{700, 100}, {100, 300}}}, {950, 250}},
        {"the gear lever: the nearer end", {950, 250}, {R{{900, 180}, {100, 200}}}, {950, 150}},
        {"the near end is off the edge", {950, 250}, {R{{900, 40}, {100, 260}}}, {950, 330}},
        {"the near end meets the next panel",
         {950, 250},
         {R{{900, 180}, {100, 200}}, R{{900, 100}, {100, 70}}},
         {950, 410}},
        {"the timer on the top edge: sideways", {500, 450}, {R{{420, 420}, {200, 80}}}, {390, 450}},
        {"the whole edge taken: it stays", {950, 250}, {R{{900, 0}, {100, 500}}}, {950, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Vec2 to = BayArrow::KeepClear(c.at, 30, {1000, 500}, 50, c.clear);
        EXPECT_NEAR(to.x, c.to.x, 0.5f);
        EXPECT_NEAR(to.y, c.to.y, 0.5f);
    }
}

// In the level: the arrow is there while the bay is behind the camera and goes once it shows.
TEST_F(LevelHintsTest, TheArrowPointsToTheBayOnlyWhileItIsOutOfView) {
    Load(1);
    engine::Object* level = gm->Levels[static_cast<std::size_t>(gm->shownLevel)].Get();
    ASSERT_NE(level, nullptr);
    engine::Object& bay = *level->Find("ParkingSpot");
    const engine::Object& cam = engine::Camera::Main()->GetObject();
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
    put({-200, 0, 20});  // far to the left
    ASSERT_TRUE(Arrow().ActiveInHierarchy());
    EXPECT_LT(engine::ui::ScreenRect(Arrow()).Center().x, screen.size.x * 0.25f);
    // Far to the right, the arrow's edge holds the gear lever: it stands beside the lever.
    put({200, 0, 20});
    ASSERT_TRUE(Arrow().ActiveInHierarchy());
    const engine::Rect right = engine::ui::ScreenRect(Arrow());
    EXPECT_GT(right.Center().x, screen.size.x * 0.75f);
    const engine::Rect lever = engine::ui::ScreenRect(*engine.FindObject("GearLever"));
    EXPECT_FALSE(right.min.x < lever.Max().x && lever.min.x < right.Max().x &&
                 right.min.y < lever.Max().y && lever.min.y < right.Max().y)
        << "the arrow covers the gear lever";
    gm->OnPauseBtn();
    Frames(2);
    EXPECT_FALSE(Arrow().ActiveInHierarchy()) << "hidden with the in-level controls";
}

}  // namespace
}  // namespace game
