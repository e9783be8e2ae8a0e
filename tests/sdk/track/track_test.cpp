// Track pieces, courses and carts: the rail's shape, a cart's speed and its path along a course,
// and a vehicle carried on its deck.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/vehicle_controller.h"
#include "sdk/track/cart.h"
#include "sdk/track/track_piece.h"

namespace sdk::track {
namespace {

using engine::Object;
using engine::Vec3;

// A curve's length is its radius times this, so radius 10 gives 15.7 m of rail for 90 degrees.
constexpr float kTurn = 1.5707963f;  // a quarter turn, radians

// Drops the height part of the forward vector, so climbing a slope does not change the result. It
// jumps from 180 to -180 facing -Z, so plain differences of two headings hold only on courses that
// stay clear of that direction.
float Heading(const engine::Quat& q) {
    const Vec3 f = q * Vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));  // 0 along +Z, positive towards +X
}

float Pitch(const engine::Quat& q) {
    const Vec3 f = q * Vec3(0, 0, 1);
    // Rounding in the rotation can leave f.y a hair outside -1 to 1, where asin gives NaN; the
    // clamp keeps a vertical direction at 90 degrees.
    return glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
}

// ---- the shape of a piece ---------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    PieceShape shape;
    // In the piece's own frame, which starts at the origin and heads along +Z.
    Vec3 end;
    float endHeading;
};

class PieceShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Both ends must have zero pitch, whatever the kind, because pieces are joined end to end and a
// tilt left at an end would be a kink at the joint.
TEST_P(PieceShapeTest, EndsWhereItsShapeSays) {
    const ShapeCase& c = GetParam();
    const TrackPose start = LocalPoseAt(c.shape, 0);
    EXPECT_LT(glm::length(start.position), 1e-5f);
    EXPECT_NEAR(Heading(start.rotation), 0, 1e-3f);
    EXPECT_NEAR(Pitch(start.rotation), 0, 1e-3f) << "meets level track without a kink";
    const TrackPose end = LocalPoseAt(c.shape, c.shape.length);
    EXPECT_NEAR(end.position.x, c.end.x, 1e-3f);
    EXPECT_NEAR(end.position.y, c.end.y, 1e-3f);
    EXPECT_NEAR(end.position.z, c.end.z, 1e-3f);
    EXPECT_NEAR(Heading(end.rotation), c.endHeading, 1e-2f);
    EXPECT_NEAR(Pitch(end.rotation), 0, 1e-3f);
    // Beyond the ends it stays at them.
    EXPECT_LT(glm::length(LocalPoseAt(c.shape, c.shape.length + 5).position - end.position), 1e-5f);
}

// A curve is given as length and radius, a slope as length, an unused 0 and its height. The
// quarter right of radius 10 therefore ends 10 to the side and 10 ahead. A slope's length is its
// level run, not the way along the incline: 20 long and 3 high ends at z = 20.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PieceShapeTest,
    ::testing::Values(
        ShapeCase{"Straight", {PieceKind::Straight, 12}, {0, 0, 12}, 0},
        ShapeCase{"QuarterRight", {PieceKind::CurveRight, 10 * kTurn, 10}, {10, 0, 10}, 90},
        ShapeCase{"QuarterLeft", {PieceKind::CurveLeft, 10 * kTurn, 10}, {-10, 0, 10}, -90},
        ShapeCase{"SlopeUp", {PieceKind::SlopeUp, 20, 0, 3}, {0, 3, 20}, 0},
        ShapeCase{"SlopeDown", {PieceKind::SlopeDown, 20, 0, 3}, {0, -3, 20}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The height follows an S-curve, flat at both ends. For 4 m over 20 m the average gradient is 0.2,
// and the middle has 1.5 times that, 0.3 or about 16.7 degrees, at half the height.
TEST(PieceShapeTest, ASlopeClimbsSteepestInItsMiddle) {
    const PieceShape up{PieceKind::SlopeUp, 20, 0, 4};
    EXPECT_NEAR(LocalPoseAt(up, 10).position.y, 2, 1e-4f);
    EXPECT_NEAR(Pitch(LocalPoseAt(up, 10).rotation), glm::degrees(std::atan(4 * 1.5f / 20)), 0.01f);
    EXPECT_GT(Pitch(LocalPoseAt(up, 10).rotation), Pitch(LocalPoseAt(up, 4).rotation));
}

// ---- courses ----------------------------------------------------------------------------------

class TrackTest : public ::testing::Test {
  public:
    // Objects and courses are created without being handed an engine, so this one has to exist
    // before a test builds anything; as a member it is made before SetUp runs.
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();

    void SetUp() override { drive::DriveSettings::Reset(); }
    // The drive settings are static and outlive the test, so they are put back after the engine
    // has gone as well as before the next test starts.
    void TearDown() override {
        engine.reset();
        drive::DriveSettings::Reset();
    }

    // Six pieces with five joints, about 107 m in all. The slopes and the two quarter turns
    // cancel, so the course ends level and heading +Z again, and headings stay between 0 and 90.
    static std::vector<PieceShape> Mixed() {
        return {{PieceKind::Straight, 10},
                {PieceKind::SlopeUp, 16, 0, 2},
                {PieceKind::CurveRight, 20 * kTurn, 20},
                {PieceKind::SlopeDown, 16, 0, 2},
                {PieceKind::CurveLeft, 15 * kTurn, 15},
                {PieceKind::Straight, 10}};
    }

    // The cart gets no speed here. Until SetTargets has written to the pieces it is expected to
    // stand still, which ParkOn relies on.
    Cart& MakeCart(TrackPiece* on, const char* name = "Cart") {
        Object& o = Object::Create(name);
        auto& cart = o.AddComponent<Cart>();
        BuildCartBody(o, cart.settings, {3, 0.3f, 7});
        cart.SetCurrentTrack(on);
        return cart;
    }

    // Target speeds belong to the pieces, not to the cart, so they are written along the whole
    // course to hold past the first joint.
    static void SetTargets(const std::vector<TrackPiece*>& pieces, float motor, float brake) {
        for (TrackPiece* p : pieces) {
            p->motorTargetSpeed = motor;
            p->brakeTargetSpeed = brake;
        }
    }

    // Fifty frames make a second, so a cart at 6 m/s moves 0.12 m a frame. The callback runs after
    // the frame and sees its result.
    void Frames(int n, const std::function<void()>& each = {}) {
        for (int i = 0; i < n; ++i) {
            engine->Frame(1.0 / 50);  // one physics step a frame
            if (each) each();
        }
    }
};

TEST_F(TrackTest, ACourseIsLaidEndToEndAndAClosedLoopEndsAtItsFirstPiece) {
    const auto open =
        LayCourse(nullptr, {{5, 1, -3}, glm::angleAxis(0.4f, Vec3(0, 1, 0))}, Mixed(), false);
    ASSERT_EQ(open.size(), 6u);
    // The course starts off the origin and turned by 0.4 radians, so the joints are compared in
    // world space and not just along an axis.
    for (std::size_t i = 1; i < open.size(); ++i) {
        EXPECT_LT(glm::length(open[i - 1]->EndPose().position - open[i]->StartPose().position),
                  1e-4f);
        EXPECT_EQ(open[i - 1]->nextTrack.Get(), open[i]);
    }
    EXPECT_EQ(CoursePieces(open[0]).size(), 6u);
    EXPECT_FALSE(IsLoop(open[0]));
    EXPECT_EQ(CoursePieces(open[3]).size(), 3u) << "from a later piece to the end";

    // Four quarter turns of one radius make a full circle, so the last end falls on the first
    // start by geometry. The link back is a separate matter, which IsLoop checks.
    std::vector<PieceShape> ring(4, {PieceKind::CurveLeft, 12 * kTurn, 12});
    const auto loop = LayCourse(nullptr, {}, ring, true);
    EXPECT_TRUE(IsLoop(loop[0]));
    EXPECT_EQ(CoursePieces(loop[2]).size(), 4u);
    // Counted from loop[2] the order is 2, 3, 0, 1, so the last piece listed is the one that leads
    // back to the starting piece.
    EXPECT_EQ(CoursePieces(loop[2]).back()->nextTrack.Get(), loop[2]);
    EXPECT_LT(glm::length(loop[3]->EndPose().position - loop[0]->StartPose().position), 1e-3f);

    // A chain that runs back into itself past its first piece ends before the repeat.
    open[5]->nextTrack = open[2];
    // The walk goes 0 to 5 and then meets piece 2, already listed, so it stops at six. It never
    // returns to piece 0, hence no loop.
    EXPECT_EQ(CoursePieces(open[0]).size(), 6u);
    EXPECT_FALSE(IsLoop(open[0]));
}

TEST_F(TrackTest, ACartFollowsMixedPiecesAtASteadySpeedWithoutAJumpAtAnyJoint) {
    std::vector<PieceShape> shapes = Mixed();
    const auto pieces = LayCourse(nullptr, {}, shapes, false);
    Cart& cart = MakeCart(pieces[0]);
    SetTargets(pieces, 6, 6);
    Frames(1);
    // Up to speed on the first straight.
    Frames(150);
    ASSERT_NEAR(cart.Speed(), 6, 1e-3f);
    Vec3 last = cart.GetObject().Position();
    float lastHeading = Heading(cart.GetObject().Rotation());
    int joints = 0;
    // The count of five joints below holds only if the cart is still on the first piece at this
    // point.
    TrackPiece* piece = cart.CurrentTrack();
    float worst = 0;
    Frames(1000, [&] {
        // From here on the remembered position, heading and piece go stale, which does no harm as
        // the cart does not regain 6 m/s. A joint crossed while braking would not be counted, so
        // braking has to begin on the last piece.
        if (cart.Speed() < 5.99f) return;  // braking for the buffer at the end
        const Vec3 now = cart.GetObject().Position();
        const float step = glm::length(now - last);
        worst = std::max(worst, std::abs(step - 6.0f / 50));
        const float heading = Heading(cart.GetObject().Rotation());
        // On the tightest curve, radius 15, a step of 0.12 m turns the cart by about 0.46 degrees,
        // so one degree leaves room for normal turning but not for a snap.
        EXPECT_LT(std::abs(heading - lastHeading), 1.0f) << "no turn in one step at a joint";
        if (cart.CurrentTrack() != piece) ++joints;
        piece = cart.CurrentTrack();
        last = now;
        lastHeading = heading;
    });
    EXPECT_EQ(joints, 5);
    EXPECT_LT(worst, 0.01f) << "each step moves the same distance, at joints too";
    // At the end of the open course it has braked for the buffer and stands at the end.
    EXPECT_EQ(cart.CurrentTrack(), pieces.back());
    // Compared exactly: the cart must come to a real stop and not creep ever more slowly towards
    // the end.
    EXPECT_EQ(cart.Speed(), 0);
    EXPECT_LT(glm::length(cart.GetObject().Position() - pieces.back()->EndPose().position), 0.01f);
}

TEST_F(TrackTest, ACartReachesAndHoldsItsMotorTargetAndBrakesDownToItsBrakeTarget) {
    std::vector<PieceShape> ring(4, {PieceKind::CurveRight, 40 * kTurn, 40});
    const auto loop = LayCourse(nullptr, {}, ring, true);
    Cart& cart = MakeCart(loop[0]);
    SetTargets(loop, 8, 8);
    Frames(1);
    const float rise = cart.settings.acceleration;
    Frames(50);
    EXPECT_NEAR(cart.Speed(), rise * 1.0f, 0.05f) << "a second at the motor's acceleration";
    Frames(200);
    EXPECT_FLOAT_EQ(cart.Speed(), 8);
    // Ten seconds at 8 m/s is 80 m, more than the 62.8 m of one piece, so the speed is held across
    // at least one joint.
    Frames(500);
    EXPECT_FLOAT_EQ(cart.Speed(), 8) << "holds it round the loop";

    SetTargets(loop, 8, 3);
    Frames(50);
    // One second of braking from 8. This fits only while the braking setting is below 5, since the
    // speed stops falling at the target of 3.
    EXPECT_NEAR(cart.Speed(), 8 - cart.settings.braking, 0.05f);
    Frames(100);
    EXPECT_FLOAT_EQ(cart.Speed(), 3);

    SetTargets(loop, 0, 0);
    Frames(100);
    EXPECT_EQ(cart.Speed(), 0);
    const Vec3 at = cart.GetObject().Position();
    Frames(20);
    // Exact equality, because a standing cart must not drift even by rounding.
    EXPECT_EQ(cart.GetObject().Position(), at);

    // Targets that are no numbers or out of range drive nothing wild.
    SetTargets(loop, std::nanf(""), -4);
    Frames(20);
    // A NaN that got into the speed would fail here, since NaN equals nothing, and a negative
    // brake target must not set the cart rolling backwards.
    EXPECT_EQ(cart.Speed(), 0);
    SetTargets(loop, 1e9f, 1e9f);
    Frames(500);
    EXPECT_FLOAT_EQ(cart.Speed(), cart.settings.topSpeed);
}

TEST_F(TrackTest, ACartPlacedByHandStartsFromRestAtItsNewPiece) {
    const auto a = LayCourse(nullptr, {}, {{PieceKind::Straight, 200}}, false);
    const auto b =
        LayCourse(nullptr, {{30, 0, 0}, {1, 0, 0, 0}}, {{PieceKind::Straight, 50}}, false);
    Cart& cart = MakeCart(a[0]);
    SetTargets(a, 5, 5);
    SetTargets(b, 4, 4);
    Frames(150);
    ASSERT_FLOAT_EQ(cart.Speed(), 5);

    // Track and pose are both changed before the next frame, so no step runs with the cart's
    // object on one course and its track on the other.
    cart.SetCurrentTrack(b[0]);
    const TrackPose start = b[0]->StartPose();
    cart.GetObject().SetPosition(start.position);
    cart.GetObject().SetRotation(start.rotation);
    Frames(1);
    // Neither the 5 m/s from the old course nor the new target of 4 may show up at once; a single
    // step of acceleration is all there is.
    EXPECT_LT(cart.Speed(), 0.1f);
    EXPECT_LT(cart.Distance(), 0.01f);
    Frames(25);
    EXPECT_NEAR(cart.Speed(), 0.5f * cart.settings.acceleration, 0.05f);
    EXPECT_NEAR(cart.GetObject().Position().x, 30, 1e-3f);
}

TEST_F(TrackTest, EveryCartOfTheSceneIsFoundWithItsComputerFlag) {
    const auto a = LayCourse(nullptr, {}, {{PieceKind::Straight, 20}}, false);
    Cart& player = MakeCart(a[0], "Player Cart");
    Cart& other = MakeCart(a[0], "Loop Cart");
    other.computerDriven = true;
    Object& gone = MakeCart(a[0], "Gone").GetObject();
    Frames(1);
    engine->Destroy(gone);
    Frames(1);
    const auto all = Cart::FindAll(*engine);
    // The size together with one match for each cart rules out both duplicates and the destroyed
    // cart.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(std::count(all.begin(), all.end(), &player), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), &other), 1);
}

TEST_F(TrackTest, AComputerDrivenCartTurnsItsWheelsWithItsSpeed) {
    const auto loop = LayCourse(
        nullptr, {}, std::vector<PieceShape>(4, {PieceKind::CurveLeft, 20 * kTurn, 20}), true);
    Cart& cart = MakeCart(loop[0]);
    cart.computerDriven = true;
    Object& wheels = Object::Create("Wheels", &cart.GetObject());
    Object& wheel = Object::Create("Wheel", &wheels);
    auto& anim = wheels.AddComponent<engine::Animator>();
    auto machine = std::make_shared<engine::AnimatorController>();
    machine->states = {{"Roll", {}, 0}};
    machine->floats["Speed"] = 0;
    anim.controller = machine;
    // The cart and the wheel spin share this animator and do not know each other: the cart's speed
    // reaches the wheels through the float "Speed".
    cart.wheelAnim = &anim;
    auto& spin = wheels.AddComponent<WheelSpin>();
    spin.animator = &anim;
    spin.wheels = {&wheel};
    Frames(5);
    EXPECT_EQ(spin.Angle(), 0) << "standing still";
    SetTargets(loop, 8, 8);
    Frames(300);
    // The float is a rate for the animation, not metres per second: at a cart speed of 8 it stands
    // at 1.5.
    EXPECT_FLOAT_EQ(anim.GetFloat("Speed"), 1.5f);
    const float before = spin.Angle();
    Frames(1);
    EXPECT_NE(spin.Angle(), before);
    EXPECT_NEAR(wheel.LocalEulerAngles().x, 0, 180) << "turned about its axle";
}

// ---- a vehicle on the deck --------------------------------------------------------------------

class RideTest : public TrackTest {
  public:
    // Call this before SetTargets. The vehicle is dropped from 5 cm above the deck and needs the
    // 1.2 s of settling with the cart at rest, or the cart would move off beneath it.
    drive::VehicleController& ParkOn(Cart& cart) {
        Object& o = Object::Create("Vehicle");
        const TrackPose pose = cart.Pose();
        o.SetPosition(pose.position + Vec3(0, cart.settings.deckHeight + 0.05f, 0));
        o.SetRotation(pose.rotation);
        auto& v = o.AddComponent<drive::VehicleController>();
        v.ApplySetup(drive::VehicleSetup::Compact());
        Frames(60);  // settles on its wheels and holds still
        return v;
    }
    // Where the vehicle stands in the cart's own frame.
    static Vec3 OnDeck(const Cart& cart, const Object& vehicle) {
        // Undoing the cart's rotation makes places on the deck comparable wherever the cart is.
        // With the cart heading 90 degrees, a vehicle 2 m away along world +X comes out as (0, 0,
        // 2), straight ahead.
        return glm::inverse(cart.GetObject().Rotation()) *
               (vehicle.Position() - cart.GetObject().Position());
    }
};

TEST_F(RideTest, AParkedVehicleRidesThroughCurvesAndSlopesAtTheTopSliderSpeed) {
    const auto pieces = LayCourse(nullptr, {}, Mixed(), false);
    Cart& cart = MakeCart(pieces[0]);
    drive::VehicleController& v = ParkOn(cart);
    const Vec3 parked = OnDeck(cart, v.GetObject());
    ASSERT_NEAR(parked.y, cart.settings.deckHeight, 0.1f);
    SetTargets(pieces, 8, 8);  // the top of the sliders' range
    float drift = 0;
    Frames(1200, [&] {
        // Keeps the worst moment of the whole ride, so a slide that later came back to the parking
        // place would still count.
        drift = std::max(drift, glm::length(OnDeck(cart, v.GetObject()) - parked));
        if (cart.Speed() > 0) {
            EXPECT_TRUE(cart.Carries(*v.GetComponent<engine::Rigidbody>()));
        }
    });
    EXPECT_EQ(cart.CurrentTrack(), pieces.back());
    EXPECT_EQ(cart.Speed(), 0);
    EXPECT_LT(drift, 0.25f) << "no sliding on the deck";
    EXPECT_NEAR(Heading(v.GetObject().Rotation()), Heading(cart.GetObject().Rotation()), 2);

    // At the stop it drives off the front of the deck under its own power.
    v.driverInput.Set(sdk::drive::InputSource::Scenario, {.gas = 0.6f});
    Frames(150);
    // Positive z is the front of the deck. Once the vehicle is past the rider space the cart must
    // let go of it, or it would go on being carried beside the deck.
    EXPECT_GT(OnDeck(cart, v.GetObject()).z, cart.settings.riderSpace.z);
    EXPECT_FALSE(cart.Carries(*v.GetComponent<engine::Rigidbody>()));
}

// At 8 m/s a radius of 6 asks for 64 / 6 = 10.7 m/s² sideways, more than gravity and so more than
// tyres with a friction of 1 can hold. The tightest curve in Mixed, radius 15, asks for only 4.3,
// which is why the parked vehicle stays put there.
TEST_F(RideTest, ASharpCurveTakenTooFastThrowsTheVehicleOutwards) {
    const auto pieces = LayCourse(nullptr, {},
                                  {{PieceKind::Straight, 40},
                                   {PieceKind::CurveLeft, 6 * kTurn, 6},
                                   {PieceKind::Straight, 30}},
                                  false);
    Cart& cart = MakeCart(pieces[0]);
    drive::VehicleController& v = ParkOn(cart);
    SetTargets(pieces, 8, 8);
    Frames(400);
    const Vec3 off = OnDeck(cart, v.GetObject());
    // Height is left out, so merely dropping off the deck does not add to the 4 m.
    EXPECT_GT(glm::length(Vec3(off.x, 0, off.z)), 4) << "left behind, outside the curve";
    EXPECT_FALSE(cart.Carries(*v.GetComponent<engine::Rigidbody>()));
}

}  // namespace
}  // namespace sdk::track
