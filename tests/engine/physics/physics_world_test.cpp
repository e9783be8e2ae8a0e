/*
 * Runs small scenes through the physics world and checks where bodies end up, how fast they move,
 * when they sleep and what rays hit. A test builds objects with colliders and perhaps a Rigidbody,
 * advances simulated time with Seconds or Steps, then reads the transform and the Rigidbody back.
 * Expected numbers rest on the 0.02 s fixed step, so 0.4 s is 20 steps. Resting shapes and blast
 * distances are parameter tables, while the other behaviours have a scene of their own. Order
 * matters around a step: a plain force shows in the velocity only after the next one, whereas an
 * impulse, a deactivation or a moved collider must show at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

// ---- bodies on the ground ---------------------------------------------------------------------

struct RestCase {
    const char* name;
    std::function<void(Object&)> addShape;
    // Equals the distance from the origin down to the shape's lowest point, so it is negative when
    // the whole shape lies above the origin.
    float restHeight;  // height of the object's origin when resting on the ground
};

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

// The early check proves the body really falls: at 9.81 m/s² it drops about 0.44 m in 0.3 s, to
// roughly 3.56, and moves at about 2.9 m/s.
TEST_P(RestTest, FallsAndRestsOnStaticGround) {
    Ground();
    Object& o = Object::Create("Body");
    o.SetPosition(Vec3(0, 4, 0));
    o.AddComponent<Rigidbody>().SetMass(2);
    // The shape goes on after the Rigidbody because the Capsule case looks that component up and
    // dereferences it.
    GetParam().addShape(o);
    auto& rb = *o.GetComponent<Rigidbody>();

    Seconds(0.3);
    EXPECT_LT(o.Position().y, 3.7f) << "the body falls under gravity";
    EXPECT_LT(rb.Velocity().y, -1.0f);

    // Long enough for the rest of the fall, under a second from 4 m, plus the world's two seconds
    // at rest before sleep.
    Seconds(4);
    EXPECT_NEAR(o.Position().y, GetParam().restHeight, 0.03f);
    EXPECT_NEAR(o.Position().x, 0, 0.01f);
    EXPECT_LT(glm::length(rb.Velocity()), 0.05f);
    EXPECT_TRUE(rb.IsSleeping()) << "a resting body goes to sleep";
}

// A body lying still sleeps after the time it is given, or the world's two seconds.
TEST_F(PhysicsTest, ABodySleepsAfterItsOwnTimeAtRest) {
    struct Case {
        float sleepAfter;
        // Both times count from the box's creation, and awakeAt must lie before the sleep time and
        // asleepBy after it. A negative awakeAt skips the awake check.
        double asleepBy, awakeAt;
    };
    Ground();
    // The box starts at its rest height, so its time at rest begins at once. With 0.3 s it must be
    // awake at 0.2 and asleep at 0.6.
    for (const Case c :
         {Case{Rigidbody::kWorldSleepAfter, 2.3, 1.5}, Case{0.3f, 0.6, 0.2}, Case{-1, 0.1, -1}}) {
        SCOPED_TRACE(c.sleepAfter);
        Object& box = BodyBox("Box", Vec3(0, 0.5f, 0));
        auto& rb = *box.GetComponent<Rigidbody>();
        rb.SetSleepAfter(c.sleepAfter);
        // A negative time may be passed in but must not be read back; the -1 case then has to
        // sleep almost at once.
        EXPECT_GE(rb.SleepAfter(), 0.0f);
        double t = 0;
        if (c.awakeAt > 0) {
            Seconds(c.awakeAt);
            t = c.awakeAt;
            EXPECT_FALSE(rb.IsSleeping());
        }
        Seconds(c.asleepBy - t);
        EXPECT_TRUE(rb.IsSleeping());
        // Removed immediately, so that the next case's box does not start inside this one.
        engine->DestroyImmediate(box);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestTest,
    ::testing::Values(
        RestCase{"Box", [](Object& o) { o.AddComponent<BoxCollider>().size = Vec3(1, 0.6f, 1); },
                 0.3f},
        RestCase{"ScaledBox",
                 [](Object& o) {
                     // The scale applies to the collider: 0.5 high times 2 is 1 m, so the origin
                     // rests at half of that, 0.5.
                     o.SetLocalScale(Vec3(2));
                     o.AddComponent<BoxCollider>().size = Vec3(1, 0.5f, 1);
                 },
                 0.5f},
        RestCase{"OffsetBox",
                 [](Object& o) {
                     // The box spans 0.5 to 1.5 above the origin, so with its bottom on the ground
                     // the origin sits at -0.5.
                     auto& b = o.AddComponent<BoxCollider>();
                     b.center = Vec3(0, 1, 0);
                     b.size = Vec3(1);
                 },
                 -0.5f},
        RestCase{"Sphere", [](Object& o) { o.AddComponent<SphereCollider>().radius = 0.4f; }, 0.4f},
        RestCase{"Capsule",
                 [](Object& o) {
                     // The height includes the round caps, so an upright capsule rests at 1.0 / 2.
                     // Rotation is frozen because a toppled one would rest at its radius, 0.3.
                     auto& c = o.AddComponent<CapsuleCollider>();
                     c.radius = 0.3f;
                     c.height = 1.0f;
                     o.GetComponent<Rigidbody>()->SetFreezeRotation(true);
                 },
                 0.5f},
        RestCase{"Hull",
                 [](Object& o) {
                     auto& m = o.AddComponent<MeshCollider>();
                     for (float x : {-0.5f, 0.5f})
                         for (float y : {-0.25f, 0.25f})
                             for (float z : {-0.5f, 0.5f})
                                 m.points.push_back(Vec3(x, y, z));
                 },
                 0.25f},
        RestCase{"ChildCollider",
                 [](Object& o) {
                     // The child has no Rigidbody, so its collider must count as part of the
                     // parent's body. Its bottom is at 0.5 - 0.5 = 0, level with the parent's
                     // origin.
                     Object& child = Object::Create("colBody", &o);
                     child.SetLocalPosition(Vec3(0, 0.5f, 0));
                     child.AddComponent<BoxCollider>().size = Vec3(1);
                 },
                 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriangleMeshGroundHoldsABody) {
    Object& g = Object::Create("Terrain");
    auto& mesh = g.AddComponent<MeshCollider>();
    mesh.convex = false;
    mesh.points = {Vec3(-50, 0, -50), Vec3(50, 0, -50), Vec3(50, 0, 50), Vec3(-50, 0, 50)};
    // Two triangles share the diagonal from corner 0 to corner 2, both wound so that their normals
    // point up. Swapping two indices of a triangle would turn its normal down.
    mesh.indices = {0, 2, 1, 0, 3, 2};
    Object& b = BodyBox("Body", Vec3(0, 2, 0));
    Seconds(3);
    EXPECT_NEAR(b.Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, TimeScaleZeroHoldsPhysics) {
    Object& b = BodyBox("Body", Vec3(0, 50, 0));
    Seconds(0.5);
    const Vec3 before = b.Position();
    const auto steps = World().StepCount();
    // The 120 frames below cover two seconds of real time, yet neither the position nor the step
    // count may change. The scale is static state and must go back to 1 before physics can advance
    // again.
    Time::SetTimeScale(0);
    for (int i = 0; i < 120; ++i)
        engine->Frame(1.0 / 60);
    EXPECT_EQ(b.Position(), before);
    EXPECT_EQ(World().StepCount(), steps);
    Time::SetTimeScale(1);
    Seconds(0.2);
    EXPECT_LT(b.Position().y, before.y);
}

TEST_F(PhysicsTest, StepSignalsBracketTheSimulationAndComeBeforeTheCallbacks) {
    // The trap's top is at 0.5 and the body's bottom at 0.75, so the 0.25 m fall takes about 0.23
    // s and the enter event comes well within the 0.4 s run.
    StaticBox("Trap", Vec3(0, 0, 0), Vec3(4, 1, 4), /*trigger=*/true);
    Object& body = BodyBox("Body", Vec3(0, 1, 0), Vec3(0.5f));
    Listen(body);
    Object& owner = Object::Create("Owner");
    std::vector<float> before, after;
    World().beforeStep.Connect(Ref<Object>(&owner), [&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        before.push_back(body.Position().y);
        lines.push_back("before");
    });
    World().afterStep.Connect(Ref<Object>(&owner), [&](float) {
        after.push_back(body.Position().y);
        lines.push_back("after");
    });
    Seconds(0.4);
    ASSERT_EQ(before.size(), 20u);
    ASSERT_EQ(after.size(), 20u);
    // Each step must lower the body between its two signals, and nothing may move it between one
    // step's end and the next one's start.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_LT(after[i], before[i]) << "step " << i << ": the body fell in between";
        if (i > 0) {
            EXPECT_FLOAT_EQ(before[i], after[i - 1]);
        }
    }
    const auto enter = std::find(lines.begin(), lines.end(), "Body enter Trap");
    ASSERT_NE(enter, lines.end());
    EXPECT_EQ(*(enter - 1), "after") << "the trigger callbacks follow the step's slots";

    // The slots live only as long as their owner, so two more steps must leave the count at 20.
    engine->DestroyImmediate(owner);
    Steps(2);
    EXPECT_EQ(before.size(), 20u) << "a dead owner's slots are gone";
}

TEST_F(PhysicsTest, GameCodeMoveTeleportsTheBodyAndKeepsItsVelocity) {
    Object& b = BodyBox("Body", Vec3(0, 0, 0));
    auto& rb = *b.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity(Vec3(1, 0, 0));
    Seconds(1);
    EXPECT_NEAR(b.Position().x, 1.0f, 0.02f);
    // One step at 1 m/s adds 0.02 to the new position. Had the jump been taken as motion, the
    // velocity would no longer be 1.
    b.SetPosition(Vec3(10, 5, 0));
    Steps(1);
    EXPECT_NEAR(b.Position().x, 10.02f, 0.005f);
    EXPECT_NEAR(b.Position().y, 5.0f, 0.001f);
    EXPECT_NEAR(rb.Velocity().x, 1.0f, 0.001f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    Ground();
    Object& pusher = BodyBox("Pusher", Vec3(-3, 0.5f, 0));
    pusher.GetComponent<Rigidbody>()->SetKinematic(true);
    Object& crate = BodyBox("Crate", Vec3(0, 0.5f, 0));
    Seconds(0.5);
    // 100 moves of 0.03 take the pusher from -3 to 0. Its front face ends at 0.5, so a unit crate
    // ahead of it has its centre near 1.0.
    for (int i = 0; i < 100; ++i) {
        pusher.SetPosition(pusher.Position() + Vec3(0.03f, 0, 0));  // 1.5 m/s
        Steps(1);
    }
    EXPECT_NEAR(pusher.Position().x, 0.0f, 1e-4f) << "physics does not move a kinematic body";
    EXPECT_NEAR(pusher.Position().y, 0.5f, 1e-4f);
    EXPECT_GT(crate.Position().x, 0.9f) << "the crate was pushed ahead of the kinematic body";
}

TEST_F(PhysicsTest, MovePositionMovesAKinematicBodyAndItsObject) {
    Object& k = BodyBox("Platform", Vec3(0, 0, 0));
    auto& rb = *k.GetComponent<Rigidbody>();
    rb.SetKinematic(true);
    Steps(1);
    rb.MovePosition(Vec3(0, 1, 0));
    Steps(1);
    EXPECT_NEAR(k.Position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(rb.Velocity().y, 50.0f, 0.5f) << "1 m in one 0.02 s step";
}

TEST_F(PhysicsTest, FrozenRotationAxesDoNotTurn) {
    Object& b = BodyBox("Body", Vec3(0, 0, 0));
    auto& rb = *b.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetFreezeRotation(true, false, true);
    Steps(1);
    // The torque is equal on all three axes, so only the freeze can explain the exact zeros on x
    // and z.
    rb.AddTorque(Vec3(5, 5, 5), ForceMode::Impulse);
    Steps(1);
    EXPECT_EQ(rb.AngularVelocity().x, 0.0f);
    EXPECT_GT(rb.AngularVelocity().y, 1.0f);
    EXPECT_EQ(rb.AngularVelocity().z, 0.0f);
}

TEST_F(PhysicsTest, DragSlowsABody) {
    Object& b = BodyBox("Body", Vec3(0));
    auto& rb = *b.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetDrag(1);
    rb.SetVelocity(Vec3(10, 0, 0));
    Seconds(1);
    // Drag is exponential decay: after 1 s at drag 1 the speed is 10/e, about 3.68. The tolerance
    // leaves room for error from the discrete steps.
    EXPECT_NEAR(rb.Velocity().x, 10 * std::exp(-1.0f), 0.1f);
}

TEST_F(PhysicsTest, DeactivatedBodyLeavesTheWorldAndComesBackWhereItWas) {
    Object& b = BodyBox("Body", Vec3(0, 10, 0));
    Steps(2);
    EXPECT_EQ(World().BodyCount(), 1u);
    b.SetActive(false);
    // No step runs in between: deactivating must take the body out of the world at once.
    EXPECT_EQ(World().BodyCount(), 0u);
    const float y = b.Position().y;
    Seconds(1);
    EXPECT_EQ(b.Position().y, y);
    b.SetActive(true);
    Seconds(0.5);
    EXPECT_LT(b.Position().y, y - 0.5f);
}

TEST_F(PhysicsTest, CollidersOfABodyWithoutRigidbodyBecomeStatic) {
    Ground();
    Object& b = BodyBox("Body", Vec3(0, 3, 0));
    Steps(1);
    engine->Destroy(*b.GetComponent<Rigidbody>());
    Steps(1);
    // Sampled a step after the Destroy call, so that any last movement is already in it.
    const float y = b.Position().y;
    Seconds(1);
    EXPECT_EQ(b.Position().y, y);
    auto hit = World().Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetObject().name, "Body");
    EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(PhysicsTest, ShrinkingAnObjectShrinksItsBody) {
    Ground();
    Object& b = BodyBox("Body", Vec3(0, 0.5f, 0));
    Seconds(1);
    // The bottom face rises to 0.25 above the ground, so the body must drop again to rest at its
    // new half height.
    b.SetLocalScale(Vec3(0.5f));
    Seconds(1);
    EXPECT_NEAR(b.Position().y, 0.25f, 0.03f);
}

// ---- explosion --------------------------------------------------------------------------------

struct BlastCase {
    float gap;  // from the explosion centre to the nearest point of the body's bounds
    // The share of the full force, 1 - gap / 4 and never below zero: a gap of 1 gives 0.75, and so
    // a speed of 10 * 0.75 / 2 = 3.75.
    float expectedFactor;
};

class ExplosionTest : public PhysicsTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(ExplosionTest, FallsOffLinearlyToZeroAtTheRadius) {
    // A unit sphere body (bounds half-size 0.5) on the x axis, no gravity, mass 2.
    Object& o = Object::Create("Debris");
    o.SetPosition(Vec3(GetParam().gap + 0.5f, 0, 0));
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(2);
    rb.SetUseGravity(false);
    o.AddComponent<SphereCollider>().radius = 0.5f;
    Steps(1);
    rb.AddExplosionForce(10, Vec3(0), 4, 0, ForceMode::Impulse);
    const Vec3 v = rb.Velocity();
    EXPECT_NEAR(glm::length(v), 10 * GetParam().expectedFactor / 2, 1e-3f);
    if (GetParam().expectedFactor > 0) {
        EXPECT_GT(v.x, 0) << "pushed away from the centre";
        EXPECT_NEAR(v.y, 0, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, ExplosionTest,
                         ::testing::Values(BlastCase{0, 1}, BlastCase{1, 0.75f}, BlastCase{2, 0.5f},
                                           BlastCase{3.9f, 0.025f}, BlastCase{4.1f, 0},
                                           BlastCase{10, 0}));

TEST_F(PhysicsTest, ExplosionInsideTheBodyPushesAtFullStrength) {
    // The crate spans -0.3 to 0.7 on x and so contains the blast centre. The gap is zero, and only
    // the speed is checked, not the direction.
    Object& o = BodyBox("Crate", Vec3(0.2f, 0, 0));
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    Steps(1);
    rb.AddExplosionForce(6, Vec3(0), 1, 0, ForceMode::Impulse);
    EXPECT_NEAR(glm::length(rb.Velocity()), 6.0f, 1e-3f);
}

TEST_F(PhysicsTest, ExplosionForceModeActsOverOneStepAndUpwardsModifierLifts) {
    Object& o = BodyBox("Crate", Vec3(2.5f, 0, 0));
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    Steps(1);
    // 50 N for 0.02 s gives 1 m/s, which shows that the strength is measured from the real centre.
    // Only the direction uses the point 2 m lower, making the upward part about 2 / 3.2 of the
    // speed.
    rb.AddExplosionForce(100, Vec3(0), 4, 2);  // gap 2 of 4: half strength
    EXPECT_EQ(rb.Velocity(), Vec3(0)) << "a force acts during the next step";
    Steps(1);
    const Vec3 v = rb.Velocity();
    EXPECT_NEAR(glm::length(v), 50 * 0.02f, 1e-3f);
    EXPECT_GT(v.y, 0.3f) << "pushed from 2 m below the centre";
}

TEST_F(PhysicsTest, ExplosionWithZeroRadiusReachesEverywhere) {
    Object& o = BodyBox("Crate", Vec3(100, 0, 0));
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    Steps(1);
    // A zero radius means no falloff, so the full impulse arrives even from 99.5 m away.
    rb.AddExplosionForce(3, Vec3(0), 0, 0, ForceMode::Impulse);
    EXPECT_NEAR(rb.Velocity().x, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, ExplosionLeavesKinematicBodiesAlone) {
    // With so small a mass, even this weak force would throw a dynamic body far off.
    Object& o = BodyBox("Piece", Vec3(0.5f, 0, 0), Vec3(1), 0.00001f);
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.SetKinematic(true);
    Steps(1);
    rb.AddExplosionForce(1, Vec3(0), 3);
    Steps(5);
    EXPECT_EQ(o.Position(), Vec3(0.5f, 0, 0));
}

// ---- raycasts ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderAndSkipsTriggers) {
    // From the top down, the ray at x = 0 meets the trigger from 3.5 to 2.5, the roof from 2.0 to
    // 1.5, the car below it and then the ground.
    Ground();
    StaticBox("Pickup", Vec3(0, 3, 0), Vec3(1), /*trigger=*/true);
    Object& body = BodyBox("Car", Vec3(0, 1, 0), Vec3(1));
    body.GetComponent<Rigidbody>()->SetKinematic(true);
    Object& roof = Object::Create("Roof", &body);
    roof.SetLocalPosition(Vec3(0, 0.75f, 0));
    roof.AddComponent<BoxCollider>().size = Vec3(1, 0.5f, 1);

    // The direction has length 2 on purpose: the distance must still come back in metres, 10 - 2 =
    // 8.
    auto hit = World().Raycast(Vec3(0, 10, 0), Vec3(0, -2, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetObject().name, "Roof") << "the part of the body that was hit";
    EXPECT_EQ(hit->rigidbody, body.GetComponent<Rigidbody>());
    EXPECT_NEAR(hit->point.y, 2.0f, 0.02f);
    EXPECT_NEAR(hit->distance, 8.0f, 0.02f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);

    auto trig = World().Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, /*hitTriggers=*/true);
    ASSERT_TRUE(trig);
    EXPECT_EQ(trig->collider->GetObject().name, "Pickup");

    auto side = World().Raycast(Vec3(5, 0.5f, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(side);
    EXPECT_EQ(side->collider->GetObject().name, "Ground");
    EXPECT_NEAR(side->point.y, 0.0f, 0.02f);

    // A reach of 7.5 ends at 2.5, above the roof, and the trigger it passes through does not
    // count. A ray that meets nothing, or has a zero direction, also gives no hit.
    EXPECT_FALSE(World().Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 7.5f)) << "out of reach";
    EXPECT_FALSE(World().Raycast(Vec3(0, 10, 0), Vec3(0, 1, 0)));
    EXPECT_FALSE(World().Raycast(Vec3(0, 10, 0), Vec3(0)));
}

TEST_F(PhysicsTest, RaycastSeesObjectsMovedThisFrame) {
    Object& wall = StaticBox("Wall", Vec3(0, 0, 5), Vec3(4, 4, 1));
    ASSERT_TRUE(World().Raycast(Vec3(0), Vec3(0, 0, 1)));
    // No step runs between these changes and the casts, so a ray must see the current transforms
    // and a collider created just before it.
    wall.SetPosition(Vec3(20, 0, 5));
    EXPECT_FALSE(World().Raycast(Vec3(0), Vec3(0, 0, 1)));
    Object& late = StaticBox("Late", Vec3(0, 0, 3), Vec3(1));
    auto hit = World().Raycast(Vec3(0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, late.GetComponent<Collider>());
}

}  // namespace
}  // namespace engine::testing
