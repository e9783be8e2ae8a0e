/*
 * Checks which trigger and contact callbacks a physics step delivers, how often and in what order,
 * also when objects are switched off or destroyed along the way. A test builds a scene, attaches
 * listeners, steps the world and compares what was heard. The listeners share one log, lines, with
 * entries such as "Zone enter Car" in order of arrival, so it shows the order between objects as
 * well as the counts. Contacts are also kept whole in each listener's collisions. Listeners go on
 * before the first step that matters, and lines is cleared where only later events count.
 */
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

// Runs game code from inside a physics callback.
class Reaction : public Component {
  public:
    // The reactions a test sets. One left empty is skipped, because calling an empty std::function
    // throws. The argument stands for the other side: the collider met, or a Collision whose
    // GetObject() is the object that was hit.
    std::function<void(Collider&)> onEnter, onStay;
    std::function<void(Collision&)> onContact;
    void OnTriggerEnter(Collider& o) override {
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay(Collider& o) override {
        if (onStay) onStay(o);
    }
    void OnCollisionEnter(Collision& c) override {
        if (onContact) onContact(c);
    }
};

// Keeps the lines that begin with the prefix, in logged order. Asking rfind for a match at
// position 0 makes it a starts-with test: "Zone" picks "Zone enter Car" but not "Car enter Zone".
std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
}

// A kinematic box that game code moves through the scene.
Object& Mover(const char* name, Vec3 pos) {
    Object& o = Object::Create(name);
    o.SetPosition(pos);
    // Kinematic, so neither gravity nor a push shifts it and each step sees it exactly where the
    // test put it.
    o.AddComponent<Rigidbody>().SetKinematic(true);
    o.AddComponent<BoxCollider>().size = Vec3(1);
    return o;
}

// ---- triggers -------------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerReportsEnterEveryStepInsideAndExitInOrder) {
    Object& zone = StaticBox("Zone", Vec3(0), Vec3(2), /*trigger=*/true);
    Listen(zone);
    Object& car = Mover("Car", Vec3(-3, 0, 0));
    Listen(car);
    // Overlapping while |x| < 1.5: x = -1.4 ... 1.4 in steps of 0.4 is 8 steps.
    for (int k = 0; k <= 15; ++k) {
        // Placed from k rather than by adding 0.4 each time, so rounding does not build up. k = 4
        // gives -1.4 and k = 11 gives 1.4, both 0.1 inside the limit; k = 12 gives 1.8 and brings
        // the exit.
        car.SetPosition(Vec3(-3.0f + 0.4f * k, 0, 0));
        Steps(1);
    }
    // Eight overlapping steps give eight stays besides the enter, so the step that enters also
    // reports the first stay, while the step that exits reports none.
    std::vector<std::string> expected{"Zone enter Car"};
    for (int i = 0; i < 8; ++i)
        expected.push_back("Zone stay Car");
    expected.push_back("Zone exit Car");
    EXPECT_EQ(Only(lines, "Zone"), expected);
    EXPECT_EQ(Count("Car enter Zone"), 1u) << "the other side is told too";
    EXPECT_EQ(Count("Car stay Zone"), 8u);
    EXPECT_EQ(Count("Car exit Zone"), 1u);
    EXPECT_EQ(lines.front(), "Zone enter Car") << "the lower creation id hears first";
}

// The body sits on the parent and the colliders on two children, one solid and one a trigger. The
// zone hears each child by name, while the parent hears the zone once for each child: 2 colliders
// over 3 steps make 6 stays.
TEST_F(PhysicsTest, TriggerStayComesOncePerColliderPairAndReachesTheBodyObject) {
    Object& zone = StaticBox("Zone", Vec3(0), Vec3(6), /*trigger=*/true);
    Listen(zone);
    Object& car = Object::Create("Vehicle");
    car.tag = "Player";
    car.SetPosition(Vec3(0, 0.5f, 0));
    car.AddComponent<Rigidbody>().SetKinematic(true);
    Listen(car);
    for (const char* part : {"colBody", "Front"}) {
        Object& p = Object::Create(part, &car);
        p.SetLocalPosition(Vec3(0, 0, part[0] == 'F' ? 1.0f : 0.0f));
        auto& box = p.AddComponent<BoxCollider>();
        box.size = Vec3(1.5f, 1, 2);  // several contact points each
        box.isTrigger = part[0] == 'F';
    }
    Steps(3);
    EXPECT_EQ(Count("Zone stay colBody"), 3u);
    EXPECT_EQ(Count("Zone stay Front"), 3u);
    EXPECT_EQ(Count("Vehicle stay Zone"), 6u) << "one per pair, on the object with the body";
    EXPECT_EQ(Count("Zone enter colBody"), 1u);
    EXPECT_EQ(Count("Vehicle enter Vehicle"), 0u) << "a body's own colliders never pair";
}

// The button is created first, so creation order alone would put its exit ahead of the area's
// stay; the expected lines show that the kind of event counts before the id.
TEST_F(PhysicsTest, TriggerStaysOfAStepComeBeforeItsExits) {
    Object& small = StaticBox("Button", Vec3(0), Vec3(1), true);
    Object& large = StaticBox("Area", Vec3(0), Vec3(6), true);
    Listen(small);
    Listen(large);
    Object& car = Mover("Car", Vec3(0));
    Steps(2);
    lines.clear();
    // At x = 2 the car is past the button's reach of 0.5 + 0.5 = 1 but within the area's 3 + 0.5 =
    // 3.5.
    car.SetPosition(Vec3(2, 0, 0));  // leaves the button, stays in the area
    Steps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Area stay Car", "Button exit Car"}));
}

TEST_F(PhysicsTest, SimultaneousEntersArriveByCreationOrder) {
    Object& b = StaticBox("B", Vec3(0, 0, 0), Vec3(1), true);
    Object& a = StaticBox("A", Vec3(0, 0, 0.2f), Vec3(1), true);
    // Listening in the opposite order to creation, so that a pass cannot come from the order in
    // which the listeners were attached.
    Listen(a);
    Listen(b);
    Mover("Car", Vec3(0, 0, 0.1f));
    Steps(1);
    EXPECT_EQ(Only(lines, "B enter").size(), 1u);
    ASSERT_GE(lines.size(), 2u);
    // Both enters head the log, so the first stays of this step come after every enter, not after
    // their own.
    EXPECT_EQ(lines[0], "B enter Car");
    EXPECT_EQ(lines[1], "A enter Car");
}

// No object here has a Rigidbody. All three boxes overlap, so the silence comes from the pairing
// rule and not from distance.
TEST_F(PhysicsTest, StaticTriggersIgnoreStaticGeometryAndEachOther) {
    Object& zone = StaticBox("Zone", Vec3(0), Vec3(4), true);
    Listen(zone);
    StaticBox("Rock", Vec3(0), Vec3(1));
    StaticBox("Other", Vec3(0.5f, 0, 0), Vec3(1), true);
    Steps(5);
    EXPECT_TRUE(lines.empty());
}

TEST_F(PhysicsTest, DeactivatedColliderLeavesSilentlyAndEntersAgainWhenBack) {
    Object& zone = StaticBox("Zone", Vec3(0), Vec3(2), true);
    Listen(zone);
    Object& car = Mover("Car", Vec3(0));
    Steps(2);
    // The car stays where it is throughout, so the second enter comes from its return alone. The
    // stays remain at the 2 of the first two steps, as the 3 steps without it add none.
    car.SetActive(false);
    Steps(3);
    EXPECT_EQ(Count("Zone exit Car"), 0u) << "no exit for a collider that was deactivated";
    EXPECT_EQ(Count("Zone stay Car"), 2u);
    car.SetActive(true);
    Steps(1);
    EXPECT_EQ(Count("Zone enter Car"), 2u);
    // The same from the trigger's side: switching the zone off and on makes it forget the car and
    // report a third enter.
    zone.SetActive(false);
    Steps(1);
    zone.SetActive(true);
    Steps(1);
    EXPECT_EQ(Count("Zone enter Car"), 3u);
    EXPECT_EQ(Count("Zone exit Car"), 0u);
}

TEST_F(PhysicsTest, SleepingBodyStaysInsideItsTrigger) {
    Ground();
    Object& spot = StaticBox("Spot", Vec3(0, 1, 0), Vec3(3, 2, 3), true);
    Listen(spot);
    Object& crate = BodyBox("Crate", Vec3(0, 0.6f, 0));
    Seconds(4);
    // Without this check the ten stays could come from a crate that is still awake, and the test
    // would show nothing about sleep.
    ASSERT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
    lines.clear();
    Steps(10);
    EXPECT_EQ(Count("Spot stay Crate"), 10u);
}

// ---- contacts ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, ContactBeginNamesTheObstacleOnceAndBothSidesHearIt) {
    Object& wall = StaticBox("Wall", Vec3(0, 0, 5), Vec3(10, 4, 1));
    wall.tag = "Obstacle";
    auto& wallLog = Listen(wall);
    Object& car = BodyBox("Car", Vec3(0), Vec3(1), 10);
    auto& carLog = Listen(car);
    auto& rb = *car.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity(Vec3(0, 0, 5));
    for (int i = 0; i < 100; ++i) {  // drive into the wall, then keep pressing against it
        // The push holds the car on the wall after the hit, so a contact reported again on later
        // steps would raise the count above one.
        if (!carLog.collisions.empty()) rb.AddForce(Vec3(0, 0, 200));
        Steps(1);
    }
    ASSERT_EQ(carLog.collisions.size(), 1u);
    const Collision& hit = carLog.collisions[0];
    EXPECT_EQ(hit.GetObject().name, "Wall");
    EXPECT_TRUE(hit.GetObject().CompareTag("Obstacle"));
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The speed from before the impact, taken as the listener's own velocity minus the other's: 5
    // - 0 for the car here, 0 - 5 for the wall below.
    EXPECT_NEAR(hit.relativeVelocity.z, 5.0f, 0.1f);
    ASSERT_EQ(hit.contacts.size(), 1u);
    EXPECT_NEAR(hit.contacts[0].point.z, 4.5f, 0.11f) << "up to one step of penetration";
    EXPECT_NEAR(hit.contacts[0].normal.z, -1.0f, 1e-3f) << "from the wall towards the car";

    ASSERT_EQ(wallLog.collisions.size(), 1u);
    EXPECT_EQ(wallLog.collisions[0].GetObject().name, "Car");
    EXPECT_EQ(wallLog.collisions[0].rigidbody, &rb);
    EXPECT_NEAR(wallLog.collisions[0].relativeVelocity.z, -5.0f, 0.1f);

    // Backs off for a second at 2, opening a gap of about 2 m, then returns at 4, which closes it
    // in about half of the next second.
    rb.SetVelocity(Vec3(0, 0, -2));
    Seconds(1);
    rb.SetVelocity(Vec3(0, 0, 4));
    Seconds(1);
    EXPECT_EQ(carLog.collisions.size(), 2u) << "a new contact after parting";
}

TEST_F(PhysicsTest, RestingOnTheGroundIsOneContact) {
    Ground();
    Object& crate = BodyBox("Crate", Vec3(0, 2, 0));
    auto& log = Listen(crate);
    Seconds(4);
    EXPECT_EQ(log.collisions.size(), 1u);
}

TEST_F(PhysicsTest, KinematicBodiesMakeNoContactWithStaticGeometry) {
    Ground();
    // With half an edge of 0.5, a centre at 0.4 puts the bottom at -0.1, so that the lift is sunk
    // into the ground rather than hovering over it.
    Object& k = Mover("Lift", Vec3(0, 0.4f, 0));
    auto& log = Listen(k);
    Steps(5);
    EXPECT_TRUE(log.collisions.empty());
}

// ---- removal from inside callbacks (run under ASan) ---------------------------------------

TEST_F(PhysicsTest, DeactivatingTheObstacleInsideContactBeginIsSafe) {
    Object& car = BodyBox("Car", Vec3(0));  // created first, so it hears the contact first
    Object& wall = StaticBox("Wall", Vec3(0, 0, 3), Vec3(10, 4, 1));
    wall.tag = "Obstacle";
    auto& wallLog = Listen(wall);
    auto& rb = *car.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity(Vec3(0, 0, 5));
    car.AddComponent<Reaction>().onContact = [](Collision& c) {
        if (c.GetObject().CompareTag("Obstacle")) c.GetObject().SetActive(false);
    };
    Seconds(1);
    EXPECT_FALSE(wall.ActiveSelf());
    EXPECT_TRUE(wallLog.collisions.empty()) << "the deactivated side hears nothing more";
    // The hit took the car's speed, so it is set again. The car stopped near z = 2, and a second
    // at 5 takes it to about 7, well past the wall's far face at 3.5.
    rb.SetVelocity(Vec3(0, 0, 5));
    Seconds(1);
    EXPECT_GT(car.Position().z, 5.0f) << "the car drives on where the wall stood";
}

// A trigger switched off while a body stands in it lets go of the body without an exit, and
// hears it enter again once it is switched back on, whether that is before the next step or a
// step later; the other colliders switched off at the same time go the same way.
TEST_F(PhysicsTest, ATriggerSwitchedOffAndOnAgainHearsTheBodyEnterAnew) {
    for (const int stepsOff : {0, 1}) {
        SCOPED_TRACE(stepsOff);
        // Destroys the old engine before the next is built; assigning the new one directly would
        // have both alive at once.
        engine.reset();
        engine = std::make_unique<Engine>();
        lines.clear();
        Object& zone = StaticBox("Zone", Vec3(0), Vec3(2), /*trigger=*/true);
        Listen(zone);
        std::vector<Collider*> others;
        for (int i = 0; i < 3; ++i)
            others.push_back(StaticBox("Other", Vec3(0), Vec3(2), true).GetComponent<Collider>());
        Mover("Car", Vec3(0));
        Steps(2);
        ASSERT_EQ(Count("Zone enter Car"), 1u);
        Collider* trigger = zone.GetComponent<Collider>();
        trigger->SetEnabled(false);
        for (Collider* c : others)
            c->SetEnabled(false);
        // Counted before any step, so switching off must take the four triggers out of the world
        // at once.
        EXPECT_EQ(World().ColliderCount(), 1u);  // the car's
        // With 0 no step runs while the trigger is off, so the new enter cannot depend on a step
        // having noticed its absence.
        Steps(stepsOff);
        trigger->SetEnabled(true);
        Steps(2);
        EXPECT_EQ(Count("Zone enter Car"), 2u);
        EXPECT_EQ(Count("Zone exit Car"), 0u);
        // The zone and the car; the other three stay off.
        EXPECT_EQ(World().ColliderCount(), 2u);
    }
}

// Three ways to remove an object in mid-callback: the rock destroys itself with DestroyImmediate,
// the coin itself with Destroy, and the gate the crate that stands in it. The rock, at x = 3, is
// clear of both triggers, which end at x = 1, so only its own contact removes it.
TEST_F(PhysicsTest, DestroyingEitherSideInsideCallbacksIsSafe) {
    Ground();
    Object& crate = BodyBox("Crate", Vec3(0, 1, 0));
    Listen(crate);
    Object& rock = BodyBox("Rock", Vec3(3, 1, 0));
    rock.AddComponent<Reaction>().onContact = [&](Collision&) { engine->DestroyImmediate(rock); };
    Object& coin = StaticBox("Coin", Vec3(0, 0.5f, 0), Vec3(2), true);
    coin.AddComponent<Reaction>().onEnter = [&](Collider&) { engine->Destroy(coin); };
    Object& gate = StaticBox("Gate", Vec3(0, 0.5f, 0), Vec3(2), true);
    Listen(gate);
    gate.AddComponent<Reaction>().onStay = [&](Collider& other) {
        engine->DestroyImmediate(other.GetObject());
    };
    Seconds(2);
    EXPECT_EQ(engine->FindObject("Rock"), nullptr);
    EXPECT_EQ(engine->FindObject("Coin"), nullptr);
    EXPECT_EQ(engine->FindObject("Crate"), nullptr);
    EXPECT_EQ(World().BodyCount(), 0u);
    EXPECT_EQ(Count("Crate exit Gate"), 0u);
}

TEST_F(PhysicsTest, DestroyingABodyRestingInATriggerThenSteppingIsSafe) {
    Ground();
    StaticBox("Spot", Vec3(0, 1, 0), Vec3(3, 2, 3), true);
    Object& crate = BodyBox("Crate", Vec3(0, 0.6f, 0));
    Seconds(1);
    engine->Destroy(crate);
    Seconds(1);
    EXPECT_EQ(World().BodyCount(), 0u);
    // The ground and the spot; neither counts as a body, which is why the body count is zero.
    EXPECT_EQ(World().ColliderCount(), 2u);
}

// Tearing the engine down with a crate resting on the ground inside a trigger tells neither side
// anything: no exit or contact reaches a component that is being destroyed.
TEST_F(PhysicsTest, EngineTeardownWithLiveContactsIsSafe) {
    Listen(Ground());
    Listen(BodyBox("Crate", Vec3(0, 0.6f, 0)));
    Listen(StaticBox("Spot", Vec3(0, 1, 0), Vec3(3, 2, 3), true));
    Seconds(0.5);
    ASSERT_GE(Count("Spot stay Crate"), 1u) << "the crate rests in the trigger";
    ASSERT_GE(Count("Crate contact Ground"), 1u) << "and on the ground";
    // A copy to compare with, since lines belongs to the fixture and outlives the engine: a
    // callback during teardown would still add to it.
    const std::vector<std::string> before = lines;
    engine.reset();
    EXPECT_EQ(lines, before);
}

}  // namespace
}  // namespace engine::testing
