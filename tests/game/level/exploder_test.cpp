// Destructible props: their preparation, what bursts them and how often, and how their pieces
// are cleaned up (shrinking at rest, vanishing out of every camera's view).
#include "game/level/exploder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_renderer.h"
#include "game/level/level_controller.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec3;

// A level controller that only records the reward numbers reported to it.
class Rewards : public LevelController {
  public:
    // Kept in call order with repeats, so a test can check both the number reported and that it
    // came once.
    std::vector<int> reported;
    void StartGame() override {}
    void ShowDirection(int) override {}
    void OnPark(const std::string&) override {}
    void OnNotPark(const std::string&) override {}
    void OnParkGear() override {}
    void OnFinished() override {}
    void LevelFailedByCrash() override {}
    void SetCrashCollider(engine::Object&) override {}
    void ShowRewards(int n) override { reported.push_back(n); }
};

// Each test gets a fresh engine with a reward recorder, a sound counter, one main camera and a
// floor. Props are built with Prop and time moves only when a test asks for frames.
class ExploderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Prefs::Use(nullptr);
        // Set to "On" so that a burst can be heard and counted; the one test of silence switches
        // it off itself.
        engine::Prefs::SetString("Sound", "On");
        engine::Log::Clear();
        rewards = &Object::Create("GameManager").AddComponent<Rewards>();
        LevelController::live = rewards;
        // The factory runs whenever the sound object is made, so `sounds` counts how often it was
        // played.
        engine.RegisterResource("ExplodeSound", [this]() -> Object& {
            ++sounds;
            return Object::Create("ExplodeSound");
        });
        Object& cam = Object::Create("Main Camera");
        // The camera looks along +z from here, so props near the origin are in view and anything
        // well below z = -10 is behind it.
        cam.SetPosition({0, 2, -10});
        cam.AddComponent<engine::Camera>().mainCamera = true;
        camera = &cam;
        Object& ground = Object::Create("Ground");
        // The box is 1 m thick and centred half a metre down, which puts its top at y = 0, where
        // the pieces come to rest.
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {200, 1, 200};
    }
    // The pointer is static and outlives the fixture, so it is cleared before the recorder goes
    // away with the engine.
    void TearDown() override { LevelController::live.Reset(); }

    // A prop at `at` with `pieces` boxes of 0.5 m side in a row, built as a template so that
    // it is prepared once the whole tree and its fields are set, as in a scene.
    exploder& Prop(Vec3 at, int pieces, const char* name = "Crate",
                   const std::function<void(Object&, exploder&)>& more = {}) {
        Object* made = engine.Instantiate([&]() -> Object& {
            Object& o = Object::Create(name);
            o.SetPosition(at);
            for (int i = 0; i < pieces; ++i) {
                Object& p = Object::Create("Piece" + std::to_string(i + 1), &o);
                // Centres the row on the prop: three pieces stand at x = -0.6, 0 and 0.6, with 0.1
                // m gaps. The height of 0.25 is half a side, so they stand on the ground when the
                // prop is at y = 0.
                p.SetLocalPosition({0.6f * static_cast<float>(i) - 0.3f * (pieces - 1), 0.25f, 0});
                p.AddComponent<engine::MeshRenderer>().size = Vec3(0.5f);
            }
            auto& prop = o.AddComponent<exploder>();
            // Runs after the pieces and the exploder exist but before preparation, so it can reach
            // pieces by child index and change what preparation will find.
            if (more) more(o, prop);
            return o;
        });
        return *made->GetComponent<exploder>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }
    // The added half rounds to the nearest frame; without it a product that lands just under a
    // whole number would lose one.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    engine::Rigidbody* BodyOf(const engine::Ref<Object>& piece) {
        return piece->GetComponent<engine::Rigidbody>();
    }

    // Built before SetUp runs and destroyed after TearDown, so it is there for all of both. The
    // pointers below refer to objects it holds and do not own them.
    engine::Engine engine;
    Object* camera = nullptr;
    Rewards* rewards = nullptr;
    int sounds = 0;
};

TEST_F(ExploderTest, PreparationMakesEveryChildAStillPieceWithItsColliderOff) {
    exploder& prop = Prop({0, 0, 0}, 1, "Barrels", [](Object& o, exploder& e) {
        // Added after the generated piece, so it is child 1. It brings its own collider, while
        // child 0 has only something drawn.
        Object::Create("Own", &o).AddComponent<engine::BoxCollider>();
        e.physicsMat = engine::PhysicsMaterial{0.2f, 0.7f};
    });
    Object& o = prop.GetObject();
    Object& plain = *o.Child(0);
    Object& own = *o.Child(1);

    auto* trigger = o.GetComponent<engine::SphereCollider>();
    ASSERT_NE(trigger, nullptr) << "a prop without a collider gets a trigger sphere";
    EXPECT_TRUE(trigger->isTrigger);
    ASSERT_EQ(prop.debrisList.size(), 2u);
    EXPECT_EQ(prop.debrisList[0].Get(), &plain);
    EXPECT_EQ(prop.debrisList[1].Get(), &own);
    for (Object* piece : {&plain, &own}) {
        auto* body = piece->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr) << piece->name;
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_FLOAT_EQ(body->Mass(), 0.00001f);
    }
    auto* hull = plain.GetComponent<engine::MeshCollider>();
    ASSERT_NE(hull, nullptr);
    EXPECT_FALSE(hull->Enabled());
    EXPECT_EQ(hull->points.size(), 8u) << "the hull of the drawn box";
    EXPECT_FLOAT_EQ(hull->material.bounciness, 0.7f);
    // A piece with its own collider gets no hull and keeps that collider on; only an added hull
    // starts switched off.
    EXPECT_EQ(own.GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_TRUE(own.GetComponent<engine::BoxCollider>()->Enabled());

    // Built without a template, so the collider has to be there before the exploder is added, or
    // preparation would not see it.
    Object& solid = Object::Create("Solid");
    solid.AddComponent<engine::BoxCollider>();
    solid.AddComponent<exploder>();
    EXPECT_EQ(solid.GetComponent<engine::SphereCollider>(), nullptr)
        << "a prop with its own collider keeps it";
}

TEST_F(ExploderTest, APropWithoutPiecesIsGoneInTheFirstCleanUpFrame) {
    exploder& prop = Prop({0, 0, 0}, 0);
    // Taken before the burst: once the object is destroyed `prop` dangles, and only the Ref can
    // still be asked.
    engine::Ref<Object> obj(&prop.GetObject());
    prop.ExplodeNow();
    EXPECT_TRUE(prop.hit);
    Seconds(4.9);
    EXPECT_TRUE(obj.Alive());
    EXPECT_FALSE(prop.cleanup);
    // Frame 294 was too early and frame 303 (5.05 s) is late enough, which places the default wait
    // at about five seconds.
    Seconds(0.15);
    EXPECT_FALSE(obj.Alive());
}

TEST_F(ExploderTest, TheBurstFreesThePiecesAndThrowsThemOut) {
    exploder& prop = Prop({0, 0, 0}, 3);
    prop.debrisForce = 0.2f;
    engine::Ref<Object> crate(&prop.GetObject());
    // A copy of the Refs, because the burst detaches the pieces and they can no longer be reached
    // as children.
    const std::vector<engine::Ref<Object>> pieces = prop.debrisList;
    const Vec3 before = pieces[0]->Position();
    // The burst point is the centre of the middle piece, so the outer two, at x = -0.6 and 0.6,
    // are pushed in opposite directions.
    prop.explode({0, 0.25f, 0});
    for (const auto& p : pieces) {
        EXPECT_EQ(p->Parent(), nullptr) << "detached";
        EXPECT_FALSE(BodyOf(p)->IsKinematic());
        EXPECT_TRUE(p->GetComponent<engine::MeshCollider>()->Enabled());
    }
    // No frame has run yet, so a difference here could only come from the detaching, not from the
    // push.
    EXPECT_EQ(pieces[0]->Position(), before) << "the world pose is kept";
    Frames(3);
    EXPECT_LT(pieces[0]->Position().x, before.x) << "the left piece flies left";
    EXPECT_GT(pieces[2]->Position().x, 0.6f) << "the right piece flies right";
}

// Props bursting together set free at most 600 pieces a frame, the rest in the frames after,
// each thrown from its own prop's burst; the pieces sleep half a second after they come to rest.
TEST_F(ExploderTest, ManyPropsBurstingAtOnceFreeTheirPiecesOverAFewFrames) {
    // 45 props of 20 pieces make 900, more than one frame's share of 600. They stand in five rows
    // of nine.
    std::vector<exploder*> props;
    for (int i = 0; i < 45; ++i)
        props.push_back(
            &Prop({2.0f * static_cast<float>(i % 9), 0, 3.0f * static_cast<float>(i / 9)}, 20));
    // Counts a piece only when it is alive, no longer kinematic and without a parent, so one still
    // waiting its turn adds nothing.
    const auto freed = [&] {
        int n = 0;
        for (exploder* p : props) {
            for (const auto& piece : p->debrisList)
                n += piece && !BodyOf(piece)->IsKinematic() && !piece->Parent();
        }
        return n;
    };
    for (exploder* p : props)
        p->ExplodeNow();
    // Read before any frame: the calls themselves free the first 600, and the remaining 300 follow
    // in the next frame.
    EXPECT_EQ(freed(), 600);
    EXPECT_TRUE(props.front()->hit && props.back()->hit) << "every prop bursts at once";
    Frames(1);
    EXPECT_EQ(freed(), 900);
    const engine::Ref<Object> last = props.back()->debrisList.front();
    EXPECT_FLOAT_EQ(BodyOf(last)->SleepAfter(), 0.5f);
    // Long enough to land and fall asleep, yet short of the default wait, so clean-up has not
    // begun to remove pieces.
    Seconds(3);
    EXPECT_TRUE(BodyOf(last)->IsSleeping()) << "at rest on the ground";
}

// A prop with an intact look draws that while it stands and its pieces from the burst on; a
// piece hidden on purpose stays hidden.
TEST_F(ExploderTest, AnIntactLookStandsInForThePiecesUntilTheBurst) {
    exploder& prop = Prop({0, 0, 0}, 3, "Crate", [](Object& o, exploder&) {
        auto& look = o.AddComponent<engine::InstancedMeshes>();
        look.copies.push_back({Vec3(0, 0.25f, 0)});
        // Piece3 is hidden before preparation, so the burst must tell it from the pieces that were
        // hidden only because of the look.
        o.Child(2)->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    });
    const std::vector<engine::Ref<Object>> pieces = prop.debrisList;
    const auto drawn = [&](int i) {
        return pieces[static_cast<std::size_t>(i)]->GetComponent<engine::MeshRenderer>()->Enabled();
    };
    auto* look = prop.GetComponent<engine::InstancedMeshes>();
    std::vector<engine::MeshInstance> shapes;
    engine::SceneRenderer::Collect(shapes);
    EXPECT_EQ(shapes.size(), 1u) << "only the look is drawn";
    EXPECT_TRUE(look->Enabled());
    EXPECT_FALSE(drawn(0));
    prop.ExplodeNow();
    EXPECT_FALSE(look->Enabled());
    EXPECT_TRUE(drawn(0));
    EXPECT_TRUE(drawn(1));
    EXPECT_FALSE(drawn(2));
    // Emptied first, so that the count below cannot include the look collected earlier.
    shapes.clear();
    engine::SceneRenderer::Collect(shapes);
    EXPECT_EQ(shapes.size(), 2u) << "the two pieces that were drawn before the look";
}

// No frame runs in this test. The handlers are called directly, so the order of contact, trigger,
// tap and call is exact and no timer fires in between.
TEST_F(ExploderTest, OnlyTheFirstTriggerBurstsAndOnlyTheFirstTapOrCallPlaysTheSound) {
    exploder& prop = Prop({0, 0, 0}, 2);
    prop.rewardNo = 2;
    Object& car = Object::Create("Car");
    car.SetPosition({4, 0, 0});
    auto& body = car.AddComponent<engine::BoxCollider>();
    engine::Collision contact;
    contact.collider = &body;
    prop.OnCollisionEnter(contact);
    EXPECT_TRUE(prop.hit);
    EXPECT_FALSE(prop.isExplode) << "a contact is not a tap";
    EXPECT_EQ(sounds, 0);
    EXPECT_TRUE(prop.IsInvoking("startCleanup"));
    // Turns the timer into a probe: a burst schedules startCleanup, so with it cancelled, a second
    // burst would show up as a new pending call.
    prop.CancelInvoke("startCleanup");
    prop.OnTriggerEnter(body);
    EXPECT_FALSE(prop.IsInvoking("startCleanup")) << "a second trigger does not burst again";

    // A tap after the contact still reports, plays and marks, without a second burst.
    prop.OnTap({});
    prop.OnTap({});
    prop.ExplodeNow();
    // The braces make a list with the single element 2, the prop's rewardNo: two taps and a call
    // gave one report.
    EXPECT_EQ(rewards->reported, std::vector<int>{2});
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(prop.isExplode);
    EXPECT_FALSE(prop.IsInvoking("startCleanup"));

    exploder& quiet = Prop({8, 0, 0}, 1, "Quiet");
    // Changed after the prop was prepared, so the setting has to be read at the burst for this to
    // stay silent.
    engine::Prefs::SetString("Sound", "Off");
    quiet.GetObject().SendMessage("ExplodeNow");
    EXPECT_TRUE(quiet.hit);
    EXPECT_TRUE(quiet.isExplode);
    EXPECT_EQ(sounds, 1) << "no sound while \"Sound\" is off";
    EXPECT_EQ(rewards->reported.size(), 1u) << "ExplodeNow reports nothing";
}

TEST_F(ExploderTest, ARestingPieceInViewShrinksAwayInAboutFiveAndAHalfSeconds) {
    exploder& prop = Prop({0, 0, 0}, 1);
    // Without a push the piece stays where it stood, in view of the camera, and comes to rest
    // early.
    prop.debrisForce = 0;
    engine::Ref<Object> crate(&prop.GetObject());
    engine::Ref<Object> piece = prop.debrisList[0];
    prop.ExplodeNow();
    while (!prop.cleanup)
        Frames(1);  // it has come to rest on the ground by then
    Frames(1);      // this frame finds it at rest
    ASSERT_TRUE(piece.Alive());
    // Body and collider are taken out of the simulation before the scale changes; the shrinking
    // starts from full size.
    EXPECT_TRUE(BodyOf(piece)->IsKinematic());
    EXPECT_FALSE(piece->GetComponent<engine::MeshCollider>()->Enabled());
    EXPECT_FLOAT_EQ(piece->LocalScale().x, 1.0f);
    double gone = 0;
    // The limit of 10 s ends the loop if the piece never goes. The accepted time is 5.65 to 5.95
    // s, counted from the frame that found it at rest.
    while (piece.Alive() && gone < 10) {
        Frames(1);
        gone += 1.0 / 60;
    }
    EXPECT_FALSE(piece.Alive());
    EXPECT_NEAR(gone, 5.8, 0.15);
    Frames(1);
    EXPECT_FALSE(crate.Alive()) << "the prop goes with its last piece";
}

TEST_F(ExploderTest, OutOfViewPiecesGoAtOnceAndMovingOnesInViewStay) {
    exploder& prop = Prop({0, 0, 0}, 2);
    prop.debrisForce = 0;
    engine::Ref<Object> seen = prop.debrisList[0];
    engine::Ref<Object> unseen = prop.debrisList[1];
    prop.ExplodeNow();
    Frames(1);
    for (const auto& p : {seen, unseen}) {
        // Without gravity and with a slow drift neither piece comes to rest, so only visibility
        // can decide between them. In seven seconds the drift is about 1.4 m, too little to leave
        // the view.
        BodyOf(p)->SetUseGravity(false);
        BodyOf(p)->SetVelocity({0, 0, 0.2f});
    }
    unseen->SetPosition({0, 1, -30});  // behind the camera
    while (!prop.cleanup)
        Frames(1);
    // The flag is set one frame before pieces are examined, so even an unseen piece is still alive
    // here.
    EXPECT_TRUE(unseen.Alive());
    Frames(1);
    EXPECT_FALSE(unseen.Alive()) << "removed in the first clean-up frame";
    Seconds(2);
    ASSERT_TRUE(seen.Alive()) << "a piece still moving in view is kept";
    EXPECT_FLOAT_EQ(seen->LocalScale().x, 1.0f) << "and not shrunk";

    // Another enabled camera that sees it counts as well: the main one looks away, it stays.
    camera->SetEulerAngles({0, 180, 0});
    Object& second = Object::Create("Second Camera");
    // Stands where the main camera stands but keeps the default direction, so it sees the piece
    // the main one has turned away from.
    second.SetPosition({0, 2, -10});
    second.AddComponent<engine::Camera>();
    Frames(2);
    EXPECT_TRUE(seen.Alive());
    second.SetActive(false);
    Frames(1);
    EXPECT_FALSE(seen.Alive()) << "seen by no camera";
}

TEST_F(ExploderTest, APlayingEffectOutlivesTheProp) {
    exploder& prop = Prop({0, 0, 0}, 0);
    prop.waitBeforeCleanup = 0.5f;
    prop.particlesEmitter = []() -> Object& {
        Object& fx = Object::Create("Dust");
        auto& ps = fx.AddComponent<engine::ParticleSystem>();
        // A looping effect never ends by itself, so it is sure to be playing when the prop is
        // removed after half a second.
        ps.loop = true;
        return fx;
    };
    engine::Ref<Object> crate(&prop.GetObject());
    prop.ExplodeNow();
    ASSERT_TRUE(prop.particlesEmitterObj.Alive());
    EXPECT_EQ(prop.particlesEmitterObj->Position(), Vec3(0, 1, 0)) << "at the offset";
    ASSERT_TRUE(prop.particles.Alive());
    // Copied out because `prop` goes away with the crate and its fields cannot be read afterwards.
    engine::Ref<Object> fx = prop.particlesEmitterObj;
    Seconds(1);
    EXPECT_FALSE(crate.Alive());
    EXPECT_TRUE(fx.Alive()) << "still playing, so it stays";

    exploder& done = Prop({5, 0, 0}, 0, "Done");
    // Longer than the effect, which is over after 0.2 + 0.3 = 0.5 s; with no jitter that time is
    // exact.
    done.waitBeforeCleanup = 2;
    done.particlesEmitter = []() -> Object& {
        Object& fx = Object::Create("Puff");
        auto& ps = fx.AddComponent<engine::ParticleSystem>();
        ps.duration = 0.2f;
        ps.lifetime = 0.3f;
        ps.lifetimeJitter = 0;
        return fx;
    };
    done.ExplodeNow();
    engine::Ref<Object> puff = done.particlesEmitterObj;
    Seconds(2.2);
    EXPECT_FALSE(puff.Alive()) << "an effect that has ended goes with the prop";
}

TEST_F(ExploderTest, APieceWithItsOwnColliderCollidesWhileIntact) {
    Object& o = Object::Create("Fence");
    o.AddComponent<engine::BoxCollider>().size = Vec3(0.2f);
    Object& rail = Object::Create("Rail", &o);
    rail.SetLocalPosition({5, 0.5f, 0});
    rail.AddComponent<engine::BoxCollider>();
    // Added last, since without a template preparation needs the rail and both colliders to be in
    // place already.
    auto& prop = o.AddComponent<exploder>();

    Object& ball = Object::Create("Ball");
    ball.SetPosition({5, 3, 0});
    ball.AddComponent<engine::Rigidbody>();
    ball.AddComponent<engine::SphereCollider>().radius = 0.25f;
    Seconds(2);
    // The rail's centre at 0.5, half its 1 m height and the ball's radius give 0.5 + 0.5 + 0.25 =
    // 1.25.
    EXPECT_NEAR(ball.Position().y, 1.25f, 0.05f) << "resting on the rail";
    // The ball touched a piece, not the prop's own collider, and that does not set off the burst.
    EXPECT_FALSE(prop.hit);
    EXPECT_NEAR(rail.Position().y, 0.5f, 1e-4f) << "the rail stays put";
}

}  // namespace
}  // namespace game
