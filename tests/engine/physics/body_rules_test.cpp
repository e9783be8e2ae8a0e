// Bodies of one collision group pass through each other and still meet everything else; the
// hull of a centred box collides as that box; a force given as a body turns dynamic is kept.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

class CollisionGroupTest : public PhysicsTest {};

TEST_F(CollisionGroupTest, BodiesOfOneGroupFallThroughEachOtherOntoTheGround) {
    struct Case {
        int lower, upper;
        float upperRestsAt;  // centre height of the upper box
    };
    // Boxes are 1 high, so an upper box stacked on the lower rests at 1.5, and one that passes
    // through it rests on the ground at 0.5. Sharing group 7 lets them pass; sharing group 0 does
    // not, so 0 acts as no group.
    const Case cases[] = {{0, 0, 1.5f}, {7, 7, 0.5f}, {7, 8, 1.5f}, {0, 7, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lower) + "/" + std::to_string(c.upper));
        // Assigning the new engine directly would construct it while the old one still lived.
        engine.reset();  // one engine at a time
        engine = std::make_unique<Engine>();
        Ground();
        Object& lower = BodyBox("Lower", {0, 0.5f, 0});
        Object& upper = BodyBox("Upper", {0, 2.5f, 0});
        lower.GetComponent<Rigidbody>()->SetCollisionGroup(c.lower);
        upper.GetComponent<Rigidbody>()->SetCollisionGroup(c.upper);
        Seconds(3);
        EXPECT_NEAR(lower.Position().y, 0.5f, 0.05f);
        EXPECT_NEAR(upper.Position().y, c.upperRestsAt, 0.05f);
    }
}

TEST_F(CollisionGroupTest, TheHullOfACentredBoxRestsLikeTheBox) {
    Ground();
    Object& hull = Object::Create("Hull");
    hull.SetPosition({0, 2, 0});
    hull.AddComponent<Rigidbody>();
    auto& mesh = hull.AddComponent<MeshCollider>();
    // The three low bits of i pick the signs of x, y and z: i = 5 gives (0.4, -0.25, 0.3).
    for (int i = 0; i < 8; ++i)
        mesh.points.emplace_back((i & 1) ? 0.4f : -0.4f, (i & 2) ? 0.25f : -0.25f,
                                 (i & 4) ? 0.3f : -0.3f);
    Object& offCentre = Object::Create("OffCentre");
    offCentre.SetPosition({3, 2, 0});
    offCentre.AddComponent<Rigidbody>();
    auto& shifted = offCentre.AddComponent<MeshCollider>();
    // Raising the corners by half the height puts the bottom face level with the object's origin,
    // so this one rests at 0 instead of 0.25.
    for (Vec3 p : mesh.points)
        shifted.points.push_back(p + Vec3(0, 0.25f, 0));
    Seconds(3);
    EXPECT_NEAR(hull.Position().y, 0.25f, 0.03f);
    EXPECT_NEAR(offCentre.Position().y, 0.0f, 0.03f) << "its hull reaches from 0 to 0.5";
}

TEST_F(CollisionGroupTest, AForceGivenAsAStillBodyTurnsDynamicActsAtTheNextStep) {
    const ForceMode modes[] = {ForceMode::Force, ForceMode::Acceleration};
    for (ForceMode mode : modes) {
        engine.reset();
        engine = std::make_unique<Engine>();
        Object& box = BodyBox("Box", {0, 5, 0});
        auto* body = box.GetComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetKinematic(true);
        Steps(2);  // in the world, kinematic
        body->SetKinematic(false);
        // No step runs between the switch to dynamic and these calls, so the forces have to
        // survive until the body really is dynamic. With a mass of 1, both modes give the same
        // speed.
        body->AddForceAtPosition({50, 0, 0}, box.Position(), mode);
        // The blast is 1 m behind the centre and so 0.5 m from the box. At radius 10 that leaves
        // 95 % of 50, about 0.95 m/s after one step.
        body->AddExplosionForce(50, box.Position() + Vec3(0, 0, -1), 10, 0, mode);
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, 1.0f, 0.05f) << "50 N on 1 kg for 0.02 s";
        EXPECT_GT(body->Velocity().z, 0.5f) << "pushed away from the blast";
    }
}

}  // namespace
}  // namespace engine::testing
