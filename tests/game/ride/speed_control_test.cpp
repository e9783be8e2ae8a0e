// The ride's speed sliders: which course a moved slider picks for the player's cart, what it sets
// on the pieces, the stop sound, the slider-bound volumes and the wheel animations.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "game/menu/sound_settings.h"
#include "game/ride/speed_control.h"
#include "sdk/track/cart.h"
#include "sdk/track/track_piece.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec3;
using sdk::track::Cart;
using sdk::track::PieceKind;
using sdk::track::TrackPiece;

// Two courses of three pieces side by side, the player's cart on the first, a computer-driven
// cart made before it, and a speed control with its sliders (0 to 1), a wheel animation, a
// slider-bound volume and a stop sound template that counts its copies.
class SpeedControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Prefs::Use(nullptr);
        engine::Log::Clear();
        engine::Prefs::SetString("Sound", "On");
        first = sdk::track::LayCourse(nullptr, {}, Shapes(), false);
        second = sdk::track::LayCourse(nullptr, {{20, 0, 0}, {1, 0, 0, 0}}, Shapes(), false);
        // Made before the player's cart, so a control that simply took the first cart would fail.
        // The player's cart stands on first[1], not on the course's start, which lets the tests
        // tell a cart left alone from one put at the start.
        loopCart = &MakeCart("Loop Cart", first[0]);
        loopCart->computerDriven = true;
        playerCart = &MakeCart("Player Cart", first[1]);

        Object& o = Object::Create("SpeedControl");
        control = &o.AddComponent<SpeedControl>();
        for (auto* course : {&first, &second}) {
            Object& s = Object::Create("Slider");
            auto& slider = s.AddComponent<engine::Slider>();
            slider.SetValue(1);
            // The slider and its last applied value both begin at 1, so neither course counts as
            // moved in the first frame.
            control->courses.push_back({&slider, 1, (*course)[0]});
        }
        // Reads the flag on each call, so a test can take the level controller away and give it
        // back through levelAlive.
        control->levelControllerAlive = [this] { return levelAlive; };
        control->stopat1Prefab = [this]() -> Object& {
            ++stopSounds;
            return Object::Create("StopAt1");
        };

        Object& wheels = Object::Create("Wheels");
        wheelAnim = &wheels.AddComponent<engine::Animator>();
        auto machine = std::make_shared<engine::AnimatorController>();
        machine->states = {{"Roll", {}, 0}};
        machine->floats["Speed"] = 0;
        wheelAnim->controller = machine;
        control->allWheelAnim.emplace_back(wheelAnim);

        Object& music = Object::Create("RideSound");
        volume = &music.AddComponent<engine::AudioSource>();
        music.AddComponent<SoundBaseOnSlider>().speedSlider = &Slider(1);
        control->allSoundBase.emplace_back(&music);
        Frame();
    }

    static std::vector<sdk::track::PieceShape> Shapes() {
        return {
            {PieceKind::Straight, 10}, {PieceKind::CurveLeft, 10, 15}, {PieceKind::Straight, 10}};
    }
    Cart& MakeCart(const char* name, TrackPiece* on) {
        Object& o = Object::Create(name);
        auto& cart = o.AddComponent<Cart>();
        sdk::track::BuildCartBody(o, cart.settings, {3, 0.3f, 7});
        cart.SetCurrentTrack(on);
        return cart;
    }
    engine::Slider& Slider(int i) {
        return *control->courses[static_cast<std::size_t>(i)].speedSlider;
    }
    float Last(int i) { return control->courses[static_cast<std::size_t>(i)].lastSliderValue; }
    // One frame is 20 ms; the loops below count frames to measure time, 50 to a second.
    void Frame() { engine.Frame(1.0 / 50); }

    engine::Engine engine;
    std::vector<TrackPiece*> first, second;
    Cart* loopCart = nullptr;
    Cart* playerCart = nullptr;
    SpeedControl* control = nullptr;
    engine::Animator* wheelAnim = nullptr;
    engine::AudioSource* volume = nullptr;
    bool levelAlive = true;
    int stopSounds = 0;
};

TEST_F(SpeedControlTest, TheInstanceAndThePlayersCartAreKnownFromTheStart) {
    EXPECT_EQ(SpeedControl::instance.Get(), control);
    EXPECT_EQ(control->cart.Get(), playerCart) << "the first cart not driven by the computer";
}

TEST_F(SpeedControlTest, TheSecondCourseAtPointSixTakesTheCartToItsStartAndSetsItsPieces) {
    // Under way on the first course.
    Slider(0).SetValue(0.9f);
    // Applies 0.9 to the first course. The 40 frames after it, 0.8 seconds, bring the cart up to
    // speed, without which the check for a start from rest would show nothing.
    Frame();
    for (int i = 0; i < 40; ++i)
        Frame();
    ASSERT_GT(playerCart->Speed(), 0.5f);

    Slider(1).SetValue(0.6f);
    Frame();
    // The slider not chosen goes back to 1 together with its last value. If only the slider did,
    // the next frame would take the reset for a move.
    EXPECT_FLOAT_EQ(Slider(0).Value(), 1);
    EXPECT_FLOAT_EQ(Last(0), 1);
    EXPECT_FLOAT_EQ(Slider(1).Value(), 0.6f);
    EXPECT_FLOAT_EQ(Last(1), 0.6f);
    EXPECT_EQ(playerCart->CurrentTrack(), second[0]);
    // The cart is put on the start pose in the same frame that applies the slider, before it has
    // covered any distance.
    EXPECT_LT(glm::length(playerCart->GetObject().Position() - second[0]->StartPose().position),
              1e-4f);
    for (TrackPiece* p : second) {
        EXPECT_FLOAT_EQ(p->motorTargetSpeed, 0.6f);
        EXPECT_FLOAT_EQ(p->brakeTargetSpeed, 0.6f);
    }
    EXPECT_FLOAT_EQ(first[2]->motorTargetSpeed, 0.9f) << "the other course keeps its targets";
    // This is 1.5 times the 0.6 of the second slider, not the 0.9 that the first one held before.
    EXPECT_FLOAT_EQ(wheelAnim->speed, 0.9f);
    EXPECT_FLOAT_EQ(wheelAnim->GetFloat("Speed"), 0.9f);
    EXPECT_FLOAT_EQ(volume->Volume(), 0.6f) << "the slider-bound volume follows its slider";
    Frame();
    // The cart ran faster than 0.5 before the change, so a value this low one frame later means
    // that its old speed was dropped.
    EXPECT_LT(playerCart->Speed(), 0.1f) << "from rest at the new start";
    EXPECT_EQ(loopCart->CurrentTrack(), first[0]) << "the computer's cart is not touched";
}

TEST_F(SpeedControlTest, ACartAlreadyOnTheCourseStaysWhereItIs) {
    Slider(0).SetValue(0.8f);
    Frame();
    for (int i = 0; i < 30; ++i)
        Frame();
    const float speed = playerCart->Speed();
    const Vec3 at = playerCart->GetObject().Position();
    Slider(0).SetValue(0.5f);
    Frame();
    // This piece belongs to the course being set, so the cart is not put back to first[0].
    EXPECT_EQ(playerCart->CurrentTrack(), first[1]);
    EXPECT_GT(glm::length(playerCart->GetObject().Position() - at), 0);
    EXPECT_GE(playerCart->Speed(), speed - 0.1f) << "braking down, not stopped";
    EXPECT_FLOAT_EQ(first[0]->motorTargetSpeed, 0.5f);
}

struct WheelCase {
    float value, max, wheels;
};

class WheelSpeedTest : public SpeedControlTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelSpeedTest, TheWheelsRunAtOnePointFiveTimesTheShareOfTheRange) {
    const WheelCase c = GetParam();
    // The range is widened first, since values such as 4 and 8 lie beyond the fixture's 0 to 1.
    Slider(1).SetMaxValue(c.max);
    Slider(1).SetValue(c.value);
    Frame();
    EXPECT_FLOAT_EQ(wheelAnim->speed, c.wheels);
    EXPECT_FLOAT_EQ(wheelAnim->GetFloat("Speed"), c.wheels);
}

// Half of the range gives 0.75 and all of it 1.5. Small shares are lifted: 0.2 and 0.26 would give
// 0.3 and 0.39 but are expected at 0.5, while 0.3 keeps its 0.45 and 0 stays 0.
INSTANTIATE_TEST_SUITE_P(Values, WheelSpeedTest,
                         ::testing::Values(WheelCase{0.6f, 1, 0.9f}, WheelCase{0.2f, 1, 0.5f},
                                           WheelCase{0, 1, 0}, WheelCase{0.3f, 1, 0.45f},
                                           WheelCase{0.26f, 1, 0.5f}, WheelCase{4, 8, 0.75f},
                                           WheelCase{8, 8, 1.5f}));

struct StopSoundCase {
    const char* name;
    float from, to;
    const char* sound;  // the "Sound" preference, or null for none stored
    int sounds;
};

class StopSoundTest : public SpeedControlTest,
                      public ::testing::WithParamInterface<StopSoundCase> {};

TEST_P(StopSoundTest, LoweringOrReachingZeroSoundsTheStopUnlessSoundIsOff) {
    const StopSoundCase c = GetParam();
    Slider(0).SetMaxValue(2);
    Slider(0).SetValue(c.from);
    Frame();
    // The move from 1 to the starting value can sound the stop itself, as it does for 0.5 or 0, so
    // counting begins after it.
    stopSounds = 0;
    if (c.sound) {
        engine::Prefs::SetString("Sound", c.sound);
    } else {
        engine::Prefs::Use(nullptr);  // a fresh store: no setting
    }
    Slider(0).SetValue(c.to);
    Frame();
    EXPECT_EQ(stopSounds, c.sounds);
    if (c.sounds == 0) return;
    EXPECT_NE(engine.FindObject("StopAt1"), nullptr);
    // With the frame that made the sound, 96 frames are 1.92 seconds, just short of the limit; ten
    // more go past it.
    for (int i = 0; i < 95; ++i)
        Frame();
    EXPECT_NE(engine.FindObject("StopAt1"), nullptr);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(engine.FindObject("StopAt1"), nullptr) << "gone 2 seconds later";
}

// A missing setting counts as sound on, and raising the slider stays silent even from zero.
INSTANTIATE_TEST_SUITE_P(Moves, StopSoundTest,
                         ::testing::Values(StopSoundCase{"Raised", 0.5f, 1.5f, "On", 0},
                                           StopSoundCase{"Lowered", 1.5f, 0.5f, "On", 1},
                                           StopSoundCase{"ToZero", 1.5f, 0, "On", 1},
                                           StopSoundCase{"RaisedFromZero", 0, 0.5f, "On", 0},
                                           StopSoundCase{"LoweredSoundOff", 1.5f, 0.5f, "Off", 0},
                                           StopSoundCase{"ToZeroSoundOff", 1.5f, 0, "Off", 0},
                                           StopSoundCase{"LoweredNoSetting", 1.5f, 0.5f, nullptr,
                                                         1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeedControlTest, WithoutALiveLevelControllerNothingIsAppliedUntilThereIsOne) {
    levelAlive = false;
    Slider(1).SetValue(0.6f);
    for (int i = 0; i < 5; ++i)
        Frame();
    // The slider keeps 0.6 while the last value stays 1, so the move remains pending. The first
    // frame with a level controller finds the difference and applies it, with one stop sound for
    // going down from 1 to 0.6.
    EXPECT_FLOAT_EQ(Slider(1).Value(), 0.6f);
    EXPECT_FLOAT_EQ(Last(1), 1);
    EXPECT_EQ(playerCart->CurrentTrack(), first[1]);
    EXPECT_EQ(second[0]->motorTargetSpeed, 0);
    EXPECT_EQ(stopSounds, 0);

    levelAlive = true;
    Frame();
    EXPECT_EQ(playerCart->CurrentTrack(), second[0]);
    EXPECT_FLOAT_EQ(second[0]->motorTargetSpeed, 0.6f);
    EXPECT_EQ(stopSounds, 1);
}

TEST_F(SpeedControlTest, OneCourseAFrameAndTheFirstMovedWins) {
    // Both sliders now differ from their last value of 1. Handling the first course sets the
    // second slider back, so its 0.3 is lost and the next frame has nothing left to apply.
    Slider(0).SetValue(0.7f);
    Slider(1).SetValue(0.3f);
    Frame();
    EXPECT_FLOAT_EQ(Slider(0).Value(), 0.7f);
    EXPECT_FLOAT_EQ(Slider(1).Value(), 1) << "wiped by the first course";
    Frame();
    EXPECT_EQ(second[0]->motorTargetSpeed, 0);
    EXPECT_EQ(playerCart->CurrentTrack(), first[1]);
}

TEST_F(SpeedControlTest, AClosedLoopCourseSetsEachOfItsPiecesOnce) {
    // Each piece is 15.7 long on a radius of 10, about 1.57 radians or a quarter turn, so four of
    // them close the ring.
    std::vector<sdk::track::PieceShape> ring(4, {PieceKind::CurveRight, 15.7f, 10});
    const auto loop = sdk::track::LayCourse(nullptr, {{-40, 0, 0}, {1, 0, 0, 0}}, ring, true);
    auto& s = Object::Create("Loop Slider").AddComponent<engine::Slider>();
    s.SetValue(1);
    // Only the first piece is handed over, so the others have to be reached from it. A ring has no
    // last piece to end at, so the walk must stop once it is back at the start.
    control->courses.push_back({&s, 1, loop[0]});
    s.SetValue(0.4f);
    Frame();
    for (TrackPiece* p : loop)
        EXPECT_FLOAT_EQ(p->motorTargetSpeed, 0.4f);
    EXPECT_EQ(playerCart->CurrentTrack(), loop[0]);
}

TEST_F(SpeedControlTest, TheTimedSlowDownLowersTheFirstSliderSixTimesWithinItsRange) {
    Slider(0).SetMinValue(0.5f);
    // A single call lowers the slider by 0.01. It is set back to 1 afterwards so that the timed
    // slow-down starts from there.
    control->UpdateTrackSpeed();
    EXPECT_FLOAT_EQ(Slider(0).Value(), 0.99f);
    Slider(0).SetValue(1);
    control->UpdateTrackSpeedByTime();
    // Runs frames up to the given game time, which only moves forward, so calls need rising times.
    // The margin of 1e-6 keeps rounding in the summed frame times from adding a frame.
    const auto at = [&](double seconds) {
        while (engine::Time::GameTime() < seconds - 1e-6)
            Frame();
        return Slider(0).Value();
    };
    const double t0 = engine::Time::GameTime();
    EXPECT_FLOAT_EQ(at(t0 + 0.2), 1);
    EXPECT_FALSE(engine::Log::Contains("Updating "));
    // The readings fit a drop of 0.1 every quarter second: one by 0.3 seconds, three by 0.8 and
    // five by 1.3. The sixth would reach 0.4, but the minimum of 0.5 holds it.
    EXPECT_NEAR(at(t0 + 0.3), 0.9f, 1e-5f);
    EXPECT_TRUE(engine::Log::Contains("Updating "));
    EXPECT_NEAR(at(t0 + 0.8), 0.7f, 1e-5f);
    EXPECT_NEAR(at(t0 + 1.3), 0.5f, 1e-5f);
    EXPECT_NEAR(at(t0 + 2.0), 0.5f, 1e-5f) << "held at the slider's minimum";
}

}  // namespace
}  // namespace game
