/*
 * Checks where the camera rig places and aims the camera in its five views, for a bare object and
 * for spawned vehicles of several sizes. A case gives the rig a target, picks a view, and then
 * either runs frames, which lets the smoothed motion play out, or calls Snap, which goes straight
 * to the settled place. The results are read from the rig's position and axes, or by testing world
 * points against the camera's projection and view matrices. Those matrices depend on the aspect,
 * so it is set before Snap.
 */
#include "sdk/drive/camera_rig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/camera.h"
#include "engine/render/frustum.h"
#include "vehicle_fixture.h"

namespace sdk::drive::testing {
namespace {

class CameraRigTest : public VehicleTest {
  public:
    // A bare object with no vehicle setup, so the rig frames it at its default size. Both objects
    // are created after the base fixture's constructor and before SetUp, the car first.
    Object& car = Object::Create("Car");
    CameraRig& rig = Object::Create("Rig").AddComponent<CameraRig>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0 / 60);
    }
    Vec3 CamPos() const { return rig.GetObject().Position(); }
    Vec3 CamForward() const { return rig.GetObject().Forward(); }
};

TEST_F(CameraRigTest, ChasesFromBehindAndAboveLookingAhead) {
    rig.SetTarget(&car);
    // One frame is enough here: a rig with a new target starts at its settled place and does not
    // glide in from the origin.
    Frames(1);
    EXPECT_LT(CamPos().z, -4) << "behind the car, which faces +Z";
    EXPECT_GT(CamPos().y, 2);
    EXPECT_NEAR(CamPos().x, 0, 1e-4f);
    EXPECT_GT(CamForward().z, 0.8f);
    EXPECT_LT(CamForward().y, 0) << "looking slightly down";
    EXPECT_EQ(engine::Camera::Main(), rig.GetComponent<engine::Camera>());
    EXPECT_NEAR(engine::Camera::Main()->fieldOfView, rig.chaseFieldOfView, 1e-4f);
    // Screen right is world right when looking along +Z.
    EXPECT_GT(rig.GetObject().Right().x, 0.99f);
}

TEST_F(CameraRigTest, SwingsRoundSmoothlyWhenTheCarTurns) {
    rig.SetTarget(&car);
    Frames(1);
    car.SetEulerAngles(Vec3(0, 90, 0));  // now facing +X
    // After one frame the camera must still be near its old place behind +Z. The 240 frames that
    // follow, four seconds, let it swing round to the -X side.
    Frames(1);
    EXPECT_LT(CamPos().z, -4) << "no jump in one frame";
    Frames(240);
    EXPECT_LT(CamPos().x, -4) << "settled behind the new heading";
    EXPECT_NEAR(CamPos().z, 0, 0.1f);
    EXPECT_GT(CamForward().x, 0.8f);
}

TEST_F(CameraRigTest, FollowsAMovingCarWithoutFallingBehind) {
    rig.SetTarget(&car);
    Frames(1);
    // The settled offset is the reference. Over 120 frames the car covers 60 m, and the camera may
    // drift from this offset by at most a centimetre, so the smoothing must not lag behind plain
    // forward motion.
    const Vec3 offset = CamPos() - car.Position();
    for (int i = 0; i < 120; ++i) {
        car.SetPosition(car.Position() + Vec3(0, 0, 0.5f));  // 30 m/s
        Frames(1);
    }
    EXPECT_NEAR(glm::length(CamPos() - car.Position() - offset), 0, 0.01f);
}

TEST_F(CameraRigTest, ChangeCameraStepsThroughEveryViewAndBackToTheChase) {
    rig.SetTarget(&car);
    Frames(1);
    const float nearBack = -CamPos().z;
    rig.ChangeCamera();
    EXPECT_EQ(rig.view, CameraRig::View::ChaseFar);
    // Three seconds for the move between views to finish; the distances checked next are those of
    // the settled view.
    Frames(180);
    EXPECT_GT(-CamPos().z, nearBack * 1.5f) << "the far chase stands well back";
    rig.ChangeCamera();
    EXPECT_EQ(rig.view, CameraRig::View::TopDown);
    Frames(180);
    EXPECT_NEAR(CamPos().x, 0, 0.05f);
    EXPECT_GT(CamPos().z, 5) << "over the course ahead of the car";
    EXPECT_GT(CamPos().y, 10);
    EXPECT_LT(CamForward().y, -0.99f) << "straight down";
    EXPECT_GT(rig.GetObject().Up().z, 0.99f) << "the heading is up on the screen";
    EXPECT_NEAR(rig.GetComponent<engine::Camera>()->fieldOfView, rig.topDownFieldOfView, 0.01f);
    // This call is also a step: it moves the view from TopDown to Orbit, which the next check
    // relies on.
    EXPECT_TRUE(rig.GetObject().SendMessage("ChangeCamera")) << "callable by name for buttons";
    EXPECT_EQ(rig.view, CameraRig::View::Orbit);
    rig.ChangeCamera();
    EXPECT_EQ(rig.view, CameraRig::View::Driver);
    rig.ChangeCamera();
    EXPECT_EQ(rig.view, CameraRig::View::Chase);
    Frames(180);
    EXPECT_LT(CamPos().z, -4);
}

TEST_F(CameraRigTest, TheDriversViewLooksAheadFromTheCabAndTurnsWithTheVehicle) {
    rig.SetTarget(&car);
    rig.view = CameraRig::View::Driver;
    Frames(1);
    // The default setup: a 4 m body 1.45 m tall, 0.32 m over the ground.
    EXPECT_NEAR(CamPos().x, 0, 1e-3f);
    // The nose of the 4 m body is at z = 2, and 2 - 0.35 * 4 = 0.6.
    EXPECT_NEAR(CamPos().z, 0.6f, 1e-3f) << "1.4 m (0.35 of the length) behind the nose";
    EXPECT_NEAR(CamPos().y, 0.32f + 1.45f * rig.driverEyeHeight, 1e-3f);
    EXPECT_GT(CamForward().z, 0.98f);
    EXPECT_LT(CamForward().y, 0) << "a little down, at the road";
    EXPECT_NEAR(rig.GetCamera().nearClip, rig.driverNearClip, 1e-6f);
    // Fixed to the vehicle, with no lag behind it.
    car.SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    // The quarter turn carries the eye's 0.6 m forward offset from +Z to +X, so it belongs at x =
    // 10 + 0.6 after a single frame.
    car.SetPosition({10, 0, 0});
    Frames(1);
    EXPECT_NEAR(CamPos().x, 10.6f, 1e-3f);
    EXPECT_GT(CamForward().x, 0.98f);
    rig.ChangeCamera();
    Frames(1);
    // The driver's view changes the near plane of the one shared camera, so leaving that view has
    // to put the usual value back.
    EXPECT_NEAR(rig.GetCamera().nearClip, rig.nearClip, 1e-6f) << "the other views' near plane";
}

TEST_F(CameraRigTest, TheTopViewFitsTheBayAndTheVehicleAsTheVehicleComesNear) {
    engine::Camera& cam = rig.GetCamera();
    cam.aspect = 16.0f / 9.0f;
    rig.SetTarget(&car);
    rig.view = CameraRig::View::TopDown;
    const Vec3 bay(0, 0, 20);
    rig.SetFitArea(bay, 5);
    // The vehicle's places on the way to the bay: far off, then within the distance where the
    // view frames both in full.
    struct Case {
        float z;
        bool fits;
    };
    float lastHeight = 0;
    // The order matters. The far case, 60 m from the bay, records the first height; the cases at
    // 18, 10 and 4 m must then each be lower than the one before.
    for (const Case c : {Case{-40, false}, Case{2, true}, Case{10, true}, Case{16, true}}) {
        car.SetPosition({0, 0, c.z});
        // Snap skips the smoothing, so each place is judged by its settled view and not by the one
        // before it.
        rig.Snap();
        const auto frustum = engine::Frustum::FromMatrix(cam.ProjectionMatrix() * cam.ViewMatrix());
        SCOPED_TRACE(c.z);
        EXPECT_LT(CamForward().y, -0.99f) << "still straight down";
        if (!c.fits) {
            EXPECT_GT(CamPos().z, c.z + 5) << "over the course ahead, away from the bay";
            lastHeight = CamPos().y;
            continue;
        }
        EXPECT_LT(CamPos().y, lastHeight) << "closer in as the vehicle nears the bay";
        lastHeight = CamPos().y;
        // Half the default 4 m length to either side of the car's centre.
        for (float dz : {-2.0f, 2.0f})
            EXPECT_TRUE(frustum.Contains(Vec3(0, 0, c.z + dz))) << "the vehicle's ends";
        // The fit area's second value is used as a half length: the bay runs from z = 15 to z =
        // 25.
        for (float dz : {-5.0f, 5.0f})
            EXPECT_TRUE(frustum.Contains(bay + Vec3(0, 0, dz))) << "the bay's ends";
    }
    rig.SetFitArea(std::nullopt);
    car.SetPosition({0, 0, 4});
    rig.Snap();
    EXPECT_GT(CamPos().z, 9) << "without a fit area the view stays over the course ahead";
    rig.SetFitArea(Vec3(std::nanf(""), 0, 0), 5);
    // The area was cleared above, so an empty centre shows that the NaN one was never stored.
    EXPECT_FALSE(rig.FitCentre()) << "a broken area is refused";
}

// Where a point shows on the screen, from -1 (bottom, left) to 1 (top, right).
Vec3 OnScreen(engine::Camera& cam, Vec3 p) {
    // Dividing by w turns clip space into screen range. The result has a meaning just for points
    // in front of the camera, where w is positive.
    const glm::vec4 clip = cam.ProjectionMatrix() * cam.ViewMatrix() * glm::vec4(p, 1);
    return Vec3(clip) / clip.w;
}

// Standing at the start, the top view shows the course ahead of the nose, 40 m of it, under the
// widgets along the screen's top, with the vehicle low on the screen.
TEST_F(CameraRigTest, TheTopViewShowsFortyMetresOfTheCourseAheadBelowTheTopWidgets) {
    engine::Camera& cam = rig.GetCamera();
    rig.view = CameraRig::View::TopDown;
    for (const float length : {3.4f, 8.5f}) {
        VehicleSetup setup = VehicleSetup::Compact();
        setup.bodySize.z = length;
        auto& v = Spawn(setup, Vec3(0), Quat(1, 0, 0, 0), "Sized");
        rig.SetTarget(&v);
        for (float aspect : {16.0f / 9.0f, 4.0f / 3.0f}) {
            SCOPED_TRACE(std::to_string(length) + " m at aspect " + std::to_string(aspect));
            cam.aspect = aspect;
            rig.Snap();
            // Forty metres from the nose, not from the centre: z = 41.7 for the 3.4 m body and
            // 44.25 for the 8.5 m one.
            const Vec3 far = OnScreen(cam, Vec3(0, 0, length * 0.5f + 40));
            EXPECT_GT(far.y, 0) << "the course ahead runs up the screen";
            // The screen is 2 units high, so a share of its height counts double. A clear strip of
            // 0.1, for example, would put the limit at 1 - 0.2 = 0.8.
            EXPECT_LE(far.y, 1 - 2 * rig.topDownClearTop + 1e-3f) << "under the top widgets";
            EXPECT_NEAR(OnScreen(cam, Vec3(0)).y, -1 + 2 * rig.topDownVehicleAt, 1e-3f);
            EXPECT_NEAR(OnScreen(cam, Vec3(0)).x, 0, 1e-3f);
        }
        // Each size is spawned at the origin, so the last vehicle is removed and a frame run
        // before the next takes its place.
        engine->Destroy(v.GetObject());
        engine->Frame(1.0 / 60);
    }
}

TEST_F(CameraRigTest, TheOrbitViewCirclesTheVehicleAtThePivotsTurn) {
    engine::Object& pivot = Object::Create("OrbitPivot");
    // Starts inactive, so that finding it active later proves the rig switched it on.
    pivot.SetActive(false);
    rig.orbitPivot = &pivot;
    rig.SetTarget(&car);
    rig.view = CameraRig::View::Orbit;
    rig.Snap();
    Frames(1);
    EXPECT_TRUE(pivot.ActiveSelf()) << "the pivot is live in the orbit view";
    EXPECT_LT(CamPos().z, -4) << "behind the vehicle at first";
    // A quarter turn of the pivot swings the camera to the vehicle's side.
    pivot.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    Frames(240);
    // The quarter turn about Y carries the place behind the car from -Z to -X.
    EXPECT_LT(CamPos().x, -4);
    EXPECT_NEAR(CamPos().z, 0, 0.2f);
    // The aim point is orbitHeight above the car's origin. A dot product over 0.999 means the view
    // is less than 3 degrees off it.
    const Vec3 toCar = glm::normalize(car.Position() + Vec3(0, rig.orbitHeight, 0) - CamPos());
    EXPECT_GT(glm::dot(CamForward(), toCar), 0.999f) << "looking at the vehicle";
    // Looking up lowers the camera, never under the ground.
    pivot.SetLocalRotation(glm::angleAxis(glm::radians(80.0f), Vec3(-1, 0, 0)));
    Frames(240);
    // An 80 degree upward look would carry a camera circling behind the car below the ground; the
    // rig holds it at about 0.4 m.
    EXPECT_GE(CamPos().y, 0.39f);
    rig.ChangeCamera();
    Frames(1);
    EXPECT_FALSE(pivot.ActiveSelf()) << "and idle in the others";
}

TEST_F(CameraRigTest, SizesTheChaseToTheVehicle) {
    Ground();
    auto& truck = Spawn(VehicleSetup::Truck(), Vec3(0), Quat(1, 0, 0, 0), "Truck");
    rig.SetTarget(&truck);
    Frames(1);
    const float truckBack = -CamPos().z;
    const float truckUp = CamPos().y;
    auto& compact = Spawn(VehicleSetup::Compact(), Vec3(0, 0, 50));
    rig.SetTarget(&compact);
    Frames(1);
    // The compact stands at z = 50, so its camera distance is 50 - CamPos().z. The truck's must be
    // over 2 m longer.
    EXPECT_GT(truckBack, 50 - CamPos().z + 2);
    EXPECT_GT(truckUp, CamPos().y + 1);
}

// The smallest and the largest vehicle of the catalogue, by body (width, height, length).
VehicleSetup Sized(Vec3 body, float clearance) {
    // The rest of the setup stays that of the compact, so cases differ in size and clearance
    // alone.
    VehicleSetup s = VehicleSetup::Compact();
    s.bodySize = body;
    s.groundClearance = clearance;
    return s;
}

TEST_F(CameraRigTest, EveryViewShowsTheWholeVehicleAndTheRoadAhead) {
    struct Case {
        const char* name;
        VehicleSetup setup;
    };
    const Case cases[] = {{"3.4 m buggy", Sized({1.72f, 1.1f, 3.4f}, 0.36f)},
                          {"8.5 m truck", Sized({2.4f, 2.9f, 8.5f}, 0.45f)}};
    engine::Camera& cam = rig.GetCamera();
    for (const Case& c : cases) {
        auto& v = Spawn(c.setup, Vec3(0), Quat(1, 0, 0, 0), c.name);
        rig.SetTarget(&v);
        const Vec3 body = c.setup.bodySize;
        // The body sits on top of its clearance: 0.45 + 2.9 = 3.35 m for the truck.
        const float roof = c.setup.groundClearance + body.y;
        // The driver's view is left out, since it looks out from within the body and cannot show
        // all of it.
        for (auto view : {CameraRig::View::Chase, CameraRig::View::ChaseFar,
                          CameraRig::View::TopDown, CameraRig::View::Orbit}) {
            rig.view = view;
            for (float aspect : {16.0f / 9.0f, 4.0f / 3.0f}) {
                cam.aspect = aspect;
                rig.Snap();
                const auto frustum =
                    engine::Frustum::FromMatrix(cam.ProjectionMatrix() * cam.ViewMatrix());
                SCOPED_TRACE(std::string(c.name) + " view " +
                             std::to_string(static_cast<int>(view)) + " aspect " +
                             std::to_string(aspect));
                // The three bits of the number pick side, height and end. Corner 5, binary 101, is
                // the right side, the ground and the nose: (1.2, 0, 4.25) for the truck. The box
                // reaches down to the ground, so the space under the body counts too.
                for (int corner = 0; corner < 8; ++corner) {
                    const Vec3 p((corner & 1 ? 0.5f : -0.5f) * body.x, corner & 2 ? roof : 0,
                                 (corner & 4 ? 0.5f : -0.5f) * body.z);
                    EXPECT_TRUE(frustum.Contains(p)) << "corner " << corner;
                }
                if (view == CameraRig::View::Chase || view == CameraRig::View::ChaseFar) {
                    // The road ahead: a few metres past the nose, on the ground.
                    EXPECT_TRUE(frustum.Contains(Vec3(0, 0, body.z * 0.5f + 6)));
                }
            }
        }
        engine->Destroy(v.GetObject());
        engine->Frame(1.0 / 60);
    }
}

TEST_F(CameraRigTest, TheChaseDistanceGrowsWithTheLength) {
    float lastBack = 0, lastUp = 0;
    for (float length : {3.4f, 4.0f, 5.1f, 6.6f, 8.5f}) {
        auto& v = Spawn(Sized({2.0f, 1.5f, length}, 0.4f), Vec3(0));
        rig.SetTarget(&v);
        rig.Snap();
        SCOPED_TRACE(length);
        EXPECT_GT(-CamPos().z, lastBack);
        // The height may stay equal from one length to the next, while the distance must strictly
        // grow.
        EXPECT_GE(CamPos().y, lastUp);
        lastBack = -CamPos().z;
        lastUp = CamPos().y;
        if (length <= 4) {
            // The chase distance counts from the rear bumper, so half the length is added to reach
            // the vehicle's centre. Up to 4 m nothing else is scaled.
            EXPECT_NEAR(-CamPos().z, length * 0.5f + rig.chaseDistance, 1e-3f)
                << "small vehicles keep the framing the views were set for";
        }
        engine->Destroy(v.GetObject());
        engine->Frame(1.0 / 60);
    }
    EXPECT_FLOAT_EQ(CameraRig::FramingScale(Sized({2, 1.5f, std::nanf("")}, 0.4f)), 1.0f)
        << "a broken size frames like a car";
}

TEST_F(CameraRigTest, HoldsWithoutATargetAndWhilePaused) {
    Frames(2);
    EXPECT_EQ(CamPos(), Vec3(0));
    rig.SetTarget(&car);
    Frames(1);
    const Vec3 p = CamPos();
    engine::Time::SetTimeScale(0);
    // The car turns while time stands still. The camera must not move at all, hence the exact
    // comparison.
    car.SetEulerAngles(Vec3(0, 90, 0));
    Frames(30);
    EXPECT_EQ(CamPos(), p);
    // Destroyed while still paused: once time runs again the rig must have let go of the target
    // and stay where it was.
    engine->Destroy(car);
    Frames(1);
    engine::Time::SetTimeScale(1);
    Frames(3);
    EXPECT_EQ(rig.Target(), nullptr);
    EXPECT_EQ(CamPos(), p);
}

}  // namespace
}  // namespace sdk::drive::testing
