// The ride levels as a player meets them: the speed sliders come up once the vehicle stands on
// the cart's deck and say what to do, and the choice of course and speed shows: too fast on the
// sharp line throws the vehicle into the river, the long line is safe at full speed but costs
// time.
#include <string>

#include "engine/input/scripted_input.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ride/speed_control.h"
#include "sdk/track/cart.h"
#include "tests/game/play/ingame_fixture.h"
#include "tests/game/ride/on_deck.h"

namespace game {
namespace {

constexpr int kFerry = 14;  // the river ferry: a quick line with a sharp S and a long line

class RideLevelTest : public InGameFixture {
  protected:
    void SetUp() override {
        InGameFixture::SetUp();
        if (!LevelLibrary::Get().Level(kFerry)) GTEST_SKIP() << "no level " << kFerry;
    }

    // Drives the solution with the ride stop's slider and value replaced; returns the seconds
    // from the start of the countdown to the end of the path, or -1 when it did not get there.
    double Drive(const std::string& slider, float value) {
        auto& pilot = gm->player->AddComponent<Autopilot>();
        pilot.FollowSolution(*LevelLibrary::Get().Level(gm->shownLevel));
        EXPECT_EQ(pilot.rideStops.size(), 1u);
        pilot.rideStops[0].slider = slider;
        pilot.rideStops[0].value = value;
        const bool done = RunUntil(
            [&] { return pilot.Done() || gm->isPageThere || gm->crashCollider.Alive(); }, 200);
        return done && pilot.Done() ? engine::Time::GameTime() - gm->_startTime : -1;
    }
    void DragAlong(const std::string& slider);
    std::string Text(const std::string& name) {
        engine::Object* o = engine.FindObject(name, true);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "(no text " + name + ")";
    }

    engine::ScriptedInput hands;
};

// A finger that drags along the slider's bar from its left end to three quarters of it.
void RideLevelTest::DragAlong(const std::string& slider) {
    const engine::Rect bar = engine::ui::ScreenRect(*engine.FindObject(slider, true));
    const engine::Vec2 from{bar.min.x + 2, bar.Center().y};
    hands.PointerDown(from, 3);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        hands.PointerMove(from + engine::Vec2(bar.size.x * 0.075f * static_cast<float>(i), 0), 3);
        Frames(1);
    }
    hands.PointerUp(from + engine::Vec2(bar.size.x * 0.75f, 0), 3);
    Frames(1);
}

TEST_F(RideLevelTest, TheRidePanelComesUpOnlyWithTheVehicleOnTheDeck) {
    Load(kFerry);
    engine::Object* hud = engine.FindObject("RideHud14", true);
    ASSERT_NE(hud, nullptr);
    SpeedControl& control = *SpeedControl::instance;
    const sdk::track::Cart& cart = *control.cart;
    EXPECT_EQ(cart.GetObject().name, "Ferry Flatbed");
    EXPECT_FLOAT_EQ(FindRideSlider("LongLine")->MaxValue(), 8);
    Seconds(1);
    EXPECT_FALSE(hud->ActiveInHierarchy()) << "the vehicle stands at the start";

    // A finger where the quick line's slider will be does not send the empty cart away.
    DragAlong("QuickLine");
    Seconds(1);
    EXPECT_EQ(control.chosenCourse, -1);
    EXPECT_FLOAT_EQ(FindRideSlider("QuickLine")->Value(), 1);
    EXPECT_EQ(cart.Speed(), 0);

    ASSERT_TRUE(PutOnDeck(*gm));
    Seconds(0.5);
    EXPECT_TRUE(hud->ActiveInHierarchy());
    EXPECT_EQ(Text("RideTitle"), "STOP ON THE DECK");
    EXPECT_EQ(Text("QuickLineValue"), "cart stands");
    EXPECT_EQ(Text("LongLineValue"), "cart stands");
    DragAlong("QuickLine");
    Seconds(1);
    EXPECT_EQ(control.chosenCourse, 0);
    EXPECT_GT(cart.Speed(), 0.5f) << "aboard, the slider sends the cart off";
    EXPECT_EQ(Text("RideTitle"), "STAY ON THE DECK");
    EXPECT_EQ(Text("QuickLineValue"), "6.0 m/s");
    EXPECT_EQ(Text("LongLineValue"), "not taken");

    FindRideSlider("QuickLine")->SetValue(0);
    Seconds(4);
    EXPECT_EQ(cart.Speed(), 0);
    EXPECT_EQ(Text("RideTitle"), "THE CART STANDS");
    EXPECT_EQ(Text("QuickLineValue"), "stopped");

    // The panel hides with the other in-level controls while a page is up.
    gm->OnPauseBtn();
    Frames(2);
    EXPECT_FALSE(engine.FindObject("RidePanel14", true)->ActiveInHierarchy());
}

// Driving the solution: the panel comes up as the vehicle reaches the deck and says to stop
// there, follows the ride across, and goes once the vehicle has driven off at the far dock.
TEST_F(RideLevelTest, ThePanelSaysWhatToDoFromTheDeckToTheFarDock) {
    Load(kFerry);
    engine::Object* hud = engine.FindObject("RideHud14", true);
    const sdk::track::Cart& cart = *SpeedControl::instance->cart;
    auto& pilot = gm->player->AddComponent<Autopilot>();
    pilot.FollowSolution(*LevelLibrary::Get().Level(kFerry));
    ASSERT_TRUE(RunUntil([&] { return hud->ActiveInHierarchy(); }, 120));
    EXPECT_EQ(SpeedControl::instance->chosenCourse, -1);
    EXPECT_EQ(cart.Speed(), 0);
    EXPECT_EQ(Text("RideTitle"), "STOP ON THE DECK");
    EXPECT_EQ(Text("RideLine"), "A slider sends the cart along its line");

    ASSERT_TRUE(RunUntil([&] { return cart.Speed() > 1; }, 30));
    EXPECT_TRUE(hud->ActiveInHierarchy());
    EXPECT_EQ(Text("RideTitle"), "STAY ON THE DECK");
    EXPECT_EQ(Text("QuickLineValue"), "5.0 m/s");
    EXPECT_EQ(Text("LongLineValue"), "not taken");

    ASSERT_TRUE(RunUntil([&] { return cart.Speed() == 0; }, 60));
    Frames(2);
    EXPECT_EQ(Text("RideTitle"), "DRIVE OFF THE DECK");
    ASSERT_TRUE(RunUntil([&] { return pilot.Done() || gm->isPageThere; }, 120));
    EXPECT_FALSE(hud->ActiveInHierarchy()) << "off the deck";
}

// The gamepad works the sliders while it drives: the shoulders choose the line in hand (its name
// in yellow) and the d-pad's left and right move its slider a metre a second a press; on a page
// the d-pad is the focus's and leaves the sliders alone.
TEST_F(RideLevelTest, ThePadsShouldersAndDpadWorkTheSliders) {
    Load(kFerry);
    ASSERT_TRUE(PutOnDeck(*gm));
    Seconds(0.5);
    const auto pad = [this](engine::GamepadButton b) {
        hands.PressGamepadButton(b);
        Frames(1);
        hands.ReleaseGamepadButton(b);
        Frames(1);
    };
    const auto inHand = [this](const char* label) {
        return engine.FindObject(label, true)->GetComponent<engine::Text>()->color.b < 0.5f;
    };
    using B = engine::GamepadButton;
    EXPECT_EQ(Text("RideLine"), "A slider sends the cart along its line");
    pad(B::X);  // the pad in hand
    EXPECT_EQ(Text("RideLine"), "LB or RB picks a line, Right sends the cart");
    EXPECT_TRUE(inHand("QuickLineLabel"));
    EXPECT_FALSE(inHand("LongLineLabel"));
    pad(B::RightShoulder);
    pad(B::RightShoulder);  // there is no third line
    EXPECT_FALSE(inHand("QuickLineLabel"));
    EXPECT_TRUE(inHand("LongLineLabel"));
    EXPECT_EQ(SpeedControl::instance->chosenCourse, -1) << "choosing a line sends nothing";
    pad(B::DpadRight);
    pad(B::DpadRight);
    Frames(2);
    EXPECT_EQ(SpeedControl::instance->chosenCourse, 1);
    EXPECT_FLOAT_EQ(FindRideSlider("LongLine")->Value(), 3);
    EXPECT_EQ(Text("LongLineValue"), "3.0 m/s");
    EXPECT_EQ(Text("RideLine"), "Left slows the cart");

    gm->OnPauseBtn();
    Frames(2);
    pad(B::DpadLeft);
    EXPECT_FLOAT_EQ(FindRideSlider("LongLine")->Value(), 3) << "paused: the d-pad is the focus's";
    ASSERT_NE(engine::FocusNavigator::Get().Focused(), nullptr);
    gm->OnHidePause();
    Frames(2);
    for (int i = 0; i < 4; ++i)
        pad(B::DpadLeft);
    EXPECT_FLOAT_EQ(FindRideSlider("LongLine")->Value(), 0) << "it stops at the slider's end";
    Seconds(4);
    EXPECT_EQ(Text("RideTitle"), "THE CART STANDS");
    EXPECT_EQ(Text("RideLine"), "Right sends the cart on");
}

TEST_F(RideLevelTest, ALevelWithoutARideShowsNoSliders) {
    Load(1);
    for (const LevelData& l : LevelLibrary::Get().All()) {
        if (!l.ride) continue;
        engine::Object* hud = engine.FindObject("RideHud" + std::to_string(l.number), true);
        ASSERT_NE(hud, nullptr);
        EXPECT_FALSE(hud->ActiveInHierarchy()) << l.file;
    }
    EXPECT_FALSE(SpeedControl::instance.Alive());
}

TEST_F(RideLevelTest, TooFastOnTheSharpLineThrowsTheVehicleIntoTheRiver) {
    Load(kFerry);
    EXPECT_LT(Drive("QuickLine", 8), 0);
    ASSERT_TRUE(gm->crashCollider.Alive());
    EXPECT_EQ(gm->crashCollider->name, "River");
}

TEST_F(RideLevelTest, TheLongLineIsSafeAtFullSpeedButSlowerThanTheQuickLine) {
    Load(kFerry);
    const double quick = Drive("QuickLine", 5);
    ASSERT_GT(quick, 0);
    Load(kFerry);
    const double slow = Drive("LongLine", 8);
    ASSERT_GT(slow, 0) << (gm->crashCollider.Alive() ? gm->crashCollider->name : "");
    EXPECT_GT(slow, quick + 8);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

constexpr int kShuttle = 19;  // the gorge shuttle, with an ore wagon circling across the road

class WagonLoopTest : public InGameFixture {
  protected:
    void SetUp() override {
        InGameFixture::SetUp();
        if (!LevelLibrary::Get().Level(kShuttle)) GTEST_SKIP() << "no level " << kShuttle;
    }
};

// The wagon's loop lies across the road: a vehicle that stops where the road crosses the loop's
// first straight is hit by the wagon within a lap, and the hit is a crash.
TEST_F(WagonLoopTest, AVehicleThatStopsOnTheCrossingIsHitByTheWagon) {
    Load(kShuttle);
    sdk::track::Cart* wagon = nullptr;
    for (sdk::track::Cart* c : sdk::track::Cart::FindAll(engine)) {
        if (c->computerDriven) wagon = c;
    }
    ASSERT_NE(wagon, nullptr);
    EXPECT_NE(SpeedControl::instance->cart.Get(), wagon) << "the sliders move the flatbed";
    EXPECT_TRUE(wagon->GetObject().Find("Load")->CompareTag("Obstacle"));
    const LevelData& level = *LevelLibrary::Get().Level(kShuttle);
    const TrackData* loop = level.ride->Track("Wagon Loop");
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->yaw, 0) << "the loop's first straight runs north from its start";
    const float crossX = loop->position.x;
    const float straight = loop->pieces.front().length;
    float lap = 0;
    for (const auto& piece : loop->pieces)
        lap += piece.length / loop->speed;
    Seconds(8);
    EXPECT_GT(wagon->Speed(), 4);

    auto& pilot = gm->player->AddComponent<Autopilot>();
    pilot.FollowSolution(level);
    pilot.rideStops.clear();
    auto& path = pilot.path;
    std::size_t cut = 0;
    for (std::size_t i = 1; i < path.size() && cut == 0; ++i) {
        const engine::Vec3 a = path[i - 1].position, b = path[i].position;
        const bool across = (a.x - crossX) * (b.x - crossX) <= 0 && a.x != b.x;
        if (across && a.z > loop->position.z && a.z < loop->position.z + straight) cut = i;
    }
    ASSERT_GT(cut, 0u) << "the path does not cross the loop's straight";
    const engine::Vec3 stop{crossX, path[cut - 1].position.y, path[cut - 1].position.z};
    path.resize(cut);
    path.push_back({stop, 0});

    ASSERT_TRUE(RunUntil([&] { return gm->crashCollider.Alive(); }, 90 + lap));
    EXPECT_TRUE(wagon->GetObject().Find(gm->crashCollider->name) != nullptr)
        << "crashed into " << gm->crashCollider->name;
}

}  // namespace
}  // namespace game
