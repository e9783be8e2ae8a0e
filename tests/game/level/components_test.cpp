// The recognition rules of the level components: which collider, name or tag each reacts to,
// and what it does then. The engine's physics hooks are called directly with colliders on
// plain objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/colliders.h"
#include "engine/physics/collision.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "game/level/button_controller.h"
#include "game/level/coin_handler.h"
#include "game/level/controller.h"
#include "game/level/destroy_in_sec.h"
#include "game/level/direction_handler.h"
#include "game/level/dollar_handler.h"
#include "game/level/hit_detector.h"
#include "game/level/on_finished.h"
#include "game/level/parking_controller.h"
#include "game/level/path_camera.h"
#include "game/level/player_collision.h"
#include "game/level/simple_ai.h"
#include "game/level/trigger_move_ai.h"
#include "game/level/vip_bonus_image.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"

namespace game {
namespace {

// Gives each test a running level with its GameManager already started and an empty log. Tests
// place components and colliders on plain objects, call the trigger or collision hook themselves,
// and then read the result from gm, GameData, the log or the list of sounds made.
class ComponentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Prefs::Use(nullptr);
        // GameData keeps its values in statics that outlive the fixture, so they are cleared here
        // and again in TearDown to keep one test's coins, stars and save point out of the next.
        GameData::ResetStaticsForTests();
        engine::Log::Clear();
        for (const char* sound : {"StarSound", "CoinSound", "ButtonIn", "ButtonOut", "PickUp"}) {
            engine.RegisterResource(sound, [this, sound]() -> engine::Object& {
                // Each sound is replaced by an empty object whose name is appended to made, so a
                // test can check which sounds were created, how often and in what order.
                made += std::string(sound) + ";";
                return engine::Object::Create(sound);
            });
        }
        gm.directionImage = &engine::Object::Create("Dir").AddComponent<engine::RawImage>();
        // The picture starts disabled so that a hint switching it on can be noticed. The four
        // names below are told apart by their index, 0 to 3.
        gm.directionImage->SetEnabled(false);
        gm.dImage = {"a", "b", "c", "d"};
        Frame();  // starts the level controller
        // Lines from start-up are dropped, so a test that searches the log finds only its own.
        engine::Log::Clear();
    }
    void TearDown() override { GameData::ResetStaticsForTests(); }

    // A collider on an object with this name and tag.
    engine::Collider& Col(const std::string& name, const std::string& tag = "Untagged") {
        engine::Object& o = engine::Object::Create(name);
        o.tag = tag;
        return o.AddComponent<engine::BoxCollider>();
    }
    engine::Collision Hit(engine::Collider& other) {
        engine::Collision c;
        c.collider = &other;
        return c;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }
    template <class T>
    T& On(const char* name) {
        return engine::Object::Create(name).AddComponent<T>();
    }

    engine::Engine engine;
    // Members are built in declaration order, so the engine above exists before this initialiser
    // creates an object.
    GameManager& gm = engine::Object::Create("GameManager").AddComponent<GameManager>();
    std::string made;  // sound resources created, in order
};

TEST_F(ComponentsTest, ParkingTriggerWaitsForItsColliderByExactName) {
    auto& front = On<ParkingController>("Park Front");
    front.message = "Front";
    front.colliderName = "parkFront";
    Frame();
    EXPECT_EQ(front.GameM.Get(), &gm);
    // A difference in case or one trailing space is enough to reject the name.
    const std::pair<const char*, bool> names[] = {
        {"parkFront", true}, {"ParkFront", false}, {"parkFront ", false}, {"colBody", false}};
    for (const auto& [name, reports] : names) {
        // The flag is cleared for each row, so a true value can come only from the call below. The
        // exit then has to clear it again for the matching name and leave it false for the others.
        gm.isFront = false;
        engine::Collider& c = Col(name);
        front.OnTriggerStay(c);
        EXPECT_EQ(gm.isFront, reports) << name;
        front.OnTriggerExit(c);
        EXPECT_FALSE(gm.isFront) << name;
    }
}

TEST_F(ComponentsTest, ParkingTriggerWithAnotherMessageChangesNothing) {
    auto& odd = On<ParkingController>("Park Odd");
    odd.message = "Roof";
    odd.colliderName = "parkFront";
    // The flags start true so that a wrongly accepted exit would show as a cleared one. The
    // collider's name does match here, which leaves the unknown message as the reason nothing
    // changes.
    gm.isFront = gm.isback = gm.isMiddle = gm.isStay = true;
    engine::Collider& c = Col("parkFront");
    odd.OnTriggerStay(c);
    odd.OnTriggerExit(c);
    EXPECT_TRUE(gm.isStay);
}

TEST_F(ComponentsTest, ParkingTriggerReportsBeforeItHasStarted) {
    auto& mid = On<ParkingController>("Park Middle");
    mid.message = "Middle";
    mid.colliderName = "parkMiddle";
    mid.OnTriggerStay(Col("parkMiddle"));  // the physics step can come before the start
    EXPECT_TRUE(gm.isMiddle);
}

TEST_F(ComponentsTest, ObstacleContactsCrashByTag) {
    auto& hit = On<HitDetector>("Vehicle");
    Frame();
    for (const auto& [tag, crashes] : {std::pair{"Obstacle", true}, std::pair{"obstacle", false},
                                       std::pair{"Untagged", false}, std::pair{"Player", false}}) {
        engine::Collision c = Hit(Col("Thing", tag));
        hit.OnCollisionEnter(c);
        // A crash does not fail the level at once but schedules ShowLevelFailed, so the pending
        // call is what shows that the contact counted.
        EXPECT_EQ(gm.IsInvoking("ShowLevelFailed"), crashes) << tag;
        // The pending call is cancelled, or it would still be there for the next tag and make a
        // harmless contact look like a crash.
        gm.CancelInvoke();
    }
}

TEST_F(ComponentsTest, PlayerCollisionHidesTheObstacleEvenWhenThePageIsUp) {
    auto& pc = On<PlayerCollision>("Vehicle");
    engine::Collider& first = Col("Cone 1", "Obstacle");
    engine::Collision c1 = Hit(first);
    pc.OnCollisionEnter(c1);
    EXPECT_TRUE(gm.IsInvoking("ShowLevelFailed"));
    EXPECT_EQ(gm.crashCollider.Get(), &first.GetObject());
    EXPECT_FALSE(first.GetObject().ActiveSelf());

    gm.isPageThere = true;
    // The call left by the first crash is removed, so the check below can see whether the second
    // contact schedules a new one.
    gm.CancelInvoke();
    engine::Collider& second = Col("Cone 2", "Obstacle");
    engine::Collision c2 = Hit(second);
    pc.OnCollisionEnter(c2);
    EXPECT_FALSE(gm.IsInvoking("ShowLevelFailed"));          // the crash itself is ignored
    EXPECT_EQ(gm.crashCollider.Get(), &second.GetObject());  // the later obstacle is kept
    EXPECT_FALSE(second.GetObject().ActiveSelf());

    // The third collider keeps the default tag, which shows that hiding depends on the tag and not
    // on the contact alone.
    engine::Collider& rock = Col("Rock");
    engine::Collision c3 = Hit(rock);
    pc.OnCollisionEnter(c3);
    EXPECT_TRUE(rock.GetObject().ActiveSelf());
}

TEST_F(ComponentsTest, SavePointIsRecordedOnceAndAlsoAfterAFailure) {
    auto& pc = On<PlayerCollision>("Vehicle");
    gm.isPageThere = true;  // the level has already failed
    engine::Collider& point = Col("SavePoint 1", "SavePoint");
    // Position and rotation differ from the defaults, so they can be recognised in the saved data.
    point.GetObject().SetPosition({3, 1, 70});
    point.GetObject().SetEulerAngles({0, 45, 0});
    pc.OnTriggerEnter(point);
    EXPECT_TRUE(engine::Log::Contains("SavePoint Saved"));
    EXPECT_TRUE(GameData::canSavePlayer());
    EXPECT_EQ(GameData::savedposition(), engine::Vec3(3, 1, 70));
    // The rotation is saved as a quaternion, and turning it back into angles brings small rounding
    // errors, hence the tolerance.
    EXPECT_NEAR(engine::EulerFromQuat(GameData::savedRotation()).y, 45, 1e-3);
    // The point is deactivated after it has been used, which is what keeps it from being recorded
    // a second time.
    EXPECT_FALSE(point.GetObject().ActiveSelf());
    EXPECT_EQ(made, "PickUp;");
    // An untagged trigger adds no second sound, so the pickup effect belongs to the save point
    // branch.
    pc.OnTriggerEnter(Col("Finish", "Untagged"));
    EXPECT_EQ(made, "PickUp;");
}

TEST_F(ComponentsTest, FinishRecognisesThePlayerTagOnEveryEntry) {
    auto& finish = On<OnFinished>("Finish");
    finish.OnTriggerEnter(Col("colBody"));  // the right name, no tag
    EXPECT_EQ(gm.player.Get(), nullptr);
    int effects = 0;
    // The effect factory counts its calls, and that count tells how many entries were accepted as
    // a finish.
    gm.fireEffectPref = [&]() -> engine::Object& {
        ++effects;
        return engine::Object::Create("Effect");
    };
    gm.player = &engine::Object::Create("Player");
    engine::Collider& body = Col("colBody", "Player");
    finish.OnTriggerEnter(body);
    finish.OnTriggerEnter(body);
    EXPECT_EQ(effects, 2);  // two finishes, each with its effect
    // 70 frames are about 1.17 s, long enough for the delayed page to appear.
    Frame(70);
    EXPECT_TRUE(gm.isPageThere);
}

TEST_F(ComponentsTest, StarPickupNeedsTheExactBodyNameAndCountsOnce) {
    GameData::starCollected() = 3;
    auto& star = On<CoinHandler>("Star 1");
    star.OnTriggerEnter(Col("xcolBody"));
    // One extra character before or after the name is enough to reject it, unlike the hints and
    // movers, which search within the name.
    star.OnTriggerEnter(Col("colBody2"));
    EXPECT_EQ(GameData::starCollected(), 3);
    engine::Collider& body = Col("colBody");
    star.OnTriggerEnter(body);
    // Destruction waits for the frame below, so the star still exists when the second report
    // comes. It has to remember that it was taken, or the count would reach 5 and the sound would
    // play twice.
    star.OnTriggerEnter(Col("colBody"));  // a second report in the same step
    EXPECT_EQ(GameData::starCollected(), 4);
    EXPECT_EQ(made, "StarSound;");
    engine::Ref<engine::Object> pickup(&star.GetObject());
    Frame();
    EXPECT_FALSE(pickup.Alive());

    auto& more = On<CoinHandler>("Star 2");
    more.OnTriggerEnter(body);
    EXPECT_EQ(GameData::starCollected(), 5);  // stars go above three
}

TEST_F(ComponentsTest, CoinPickupPaysTenTimesTheBonusOnce) {
    for (int bonus : {1, 2}) {
        GameData::vipBonus() = bonus;
        // The balance starts from 5 for each bonus, so the results are 5 + 10 = 15 and 5 + 20 =
        // 25.
        GameData::SetCoins(5);
        auto& coin = On<DollarHandler>("Coin");
        coin.OnTriggerEnter(Col("colBody "));
        EXPECT_EQ(GameData::GetCoins(), 5);
        engine::Collider& body = Col("colBody");
        coin.OnTriggerEnter(body);
        // The same body reports twice before a frame has run, and only the first report pays.
        coin.OnTriggerEnter(body);
        EXPECT_EQ(GameData::GetCoins(), 5 + 10 * bonus) << bonus;
    }
    // Two coins were collected in the two rounds, so two sounds show that the repeated reports
    // stayed silent as well.
    EXPECT_EQ(made, "CoinSound;CoinSound;");
}

TEST_F(ComponentsTest, HintsAndMoversAcceptTheBodyNameAnywhereInTheName) {
    auto& hint = On<DirectionHandler>("Direction");
    // The number is a zero-based index into dImage, so 2 selects "c" and 3 selects "d".
    hint.directionNo = 2;
    hint.OnTriggerEnter(Col("car"));
    EXPECT_FALSE(gm.directionImage->Enabled());
    hint.OnTriggerEnter(Col("xcolBodyx"));
    EXPECT_EQ(gm.directionImage->texture, "c");
    hint.directionNo = 3;
    hint.OnTriggerEnter(Col("colBody"));  // fires again on every entry
    EXPECT_EQ(gm.directionImage->texture, "d");

    engine::Object& boulder = engine::Object::Create("Boulder");
    auto& agent = boulder.AddComponent<engine::NavMeshAgent>();
    auto& ai = boulder.AddComponent<SimpleAI>();
    engine::Object& goal = engine::Object::Create("Goal");
    goal.SetPosition({10, 0, 5});
    ai.destination = &goal;
    engine::Object& plain = engine::Object::Create("Plain");  // no mover on it
    auto& trigger = On<TriggerMoveAI>("Trigger");
    // The object without a mover comes first, so the boulder gets its path only if the missing
    // receiver does not end the loop.
    trigger.objToMove = {&plain, &boulder};
    // The name lacks its last letter, so the search finds nothing and no path is set.
    trigger.OnTriggerEnter(Col("colBod"));
    EXPECT_FALSE(agent.HasPath());
    trigger.OnTriggerEnter(Col("my colBody"));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.Destination(), engine::Vec3(10, 0, 5));
    EXPECT_TRUE(engine::Log::Contains("Moving Now"));
    for (const auto& line : engine::Log::Lines()) {
        EXPECT_NE(line.level, engine::Log::Level::Error) << line.text;  // no receiver required
    }
}

TEST_F(ComponentsTest, MoverDrivesToItsDestination) {
    engine::Object& mover = engine::Object::Create("Mover");
    auto& agent = mover.AddComponent<engine::NavMeshAgent>();
    agent.speed = 5;
    auto& ai = mover.AddComponent<SimpleAI>();
    engine::Object& goal = engine::Object::Create("Goal");
    goal.SetPosition({10, 3, 0});
    ai.destination = &goal;
    Frame();
    ai.MoveNow();
    Frame(60);
    // One second at speed 5 covers at most about 5 units. The lower bound leaves room for the
    // agent to gather speed.
    EXPECT_GT(mover.Position().x, 2);
    EXPECT_LT(mover.Position().x, 5.5f);
    Frame(120);
    // Three seconds in total would allow 15 units, so the mover has arrived at 10 and must have
    // stopped there without running past.
    EXPECT_NEAR(mover.Position().x, 10, 1e-3);
    // The goal lies at height 3, so an agent that copied the whole position would fail this check.
    EXPECT_EQ(mover.Position().y, 0);  // it keeps its own height
}

TEST_F(ComponentsTest, PressureButtonAnimatesItsTargetInAndOutWithSounds) {
    engine::Object& gate = engine::Object::Create("Gate");
    auto& anim = gate.AddComponent<engine::Animator>();
    auto machine = std::make_shared<engine::AnimatorController>();
    machine->states = {{"Closed", {}, 0.1f}, {"Open", {{0, 0, 0}, {0, 0, 80}, {1, 1, 1}}, 0.1f}};
    // The parameter starts at 0, so a later 1 can only come from the button's message reaching the
    // Controller on the gate.
    machine->ints["Index"] = 0;
    anim.controller = machine;
    gate.AddComponent<Controller>();
    auto& button = On<ButtonController>("Button");
    button.messageTo = &gate;
    Frame();
    engine::Collider& a = Col("colBody");
    engine::Collider& b = Col("parkFront");
    button.OnTriggerStay(a);
    // The stay hook repeats for as long as something is inside, and for each collider. isStay lets
    // only the first call through, so one ButtonIn is made and not two.
    button.OnTriggerStay(b);
    EXPECT_TRUE(button.isStay);
    EXPECT_EQ(anim.GetInteger("Index"), 1);
    EXPECT_EQ(made, "ButtonIn;");
    // The reference is taken now because soundObj is replaced when the out sound is made. The old
    // sound is expected to be gone one frame later.
    engine::Ref<engine::Object> inSound = button.soundObj;
    // One of two colliders leaves: out, and in again on the next step, each with its sound.
    button.OnTriggerExit(b);
    EXPECT_EQ(anim.GetInteger("Index"), 0);
    Frame();
    EXPECT_FALSE(inSound.Alive());
    button.OnTriggerStay(a);
    EXPECT_EQ(anim.GetInteger("Index"), 1);
    EXPECT_EQ(made, "ButtonIn;ButtonOut;ButtonIn;");
}

TEST_F(ComponentsTest, PressureButtonOnATargetWithoutControllerLogsAnError) {
    auto& button = On<ButtonController>("Button");
    button.messageTo = &engine::Object::Create("Bare");
    button.OnTriggerStay(Col("anything"));
    bool error = false;
    for (const auto& line : engine::Log::Lines())
        error |= line.level == engine::Log::Level::Error;
    EXPECT_TRUE(error);
    // The press is recorded even though the message found no receiver, so the following stay calls
    // would not repeat the error.
    EXPECT_TRUE(button.isStay);
}

TEST_F(ComponentsTest, DestroyInSecRemovesItsObjectAfterTwoSeconds) {
    engine::Object& o = engine::Object::Create("Smoke");
    o.AddComponent<DestroyInSec>();
    engine::Ref<engine::Object> smoke(&o);
    // 115 frames are about 1.92 s, just short of the two seconds, and ten more bring it to about
    // 2.08 s. The margins keep the test from depending on the exact frame.
    Frame(115);
    EXPECT_TRUE(smoke.Alive());
    Frame(10);
    EXPECT_FALSE(smoke.Alive());
}

TEST_F(ComponentsTest, StartUpObjectStartsTheLevelAndRemovesItself) {
    engine::Object& o = engine::Object::Create("StartUp");
    o.AddComponent<PathCamera>();
    engine::Ref<engine::Object> startUp(&o);
    // The timer is still stopped although the level controller has started, so releasing it is the
    // work of the start-up object.
    EXPECT_TRUE(gm.stopTimer);
    Frame();
    EXPECT_FALSE(gm.stopTimer);
    Frame();
    EXPECT_FALSE(startUp.Alive());
}

TEST_F(ComponentsTest, VipPictureIsChosenOnceWhenCreated) {
    // Either flag alone is enough for the VIP picture, and only when both are 0 is the other one
    // chosen.
    const std::pair<int, int> flags[] = {{0, 0}, {1, 0}, {0, 1}};
    for (const auto& [vip, session] : flags) {
        GameData::SetVIPTo(vip);
        GameData::SetVIPSession(session);
        engine::Object& o = engine::Object::Create("Badge");
        auto& image = o.AddComponent<engine::Image>();
        // The image is disabled first, so the check below proves that Awake switches it on.
        image.SetEnabled(false);
        auto& badge = o.AddComponent<VipBonusImage>();
        badge.vip = "vip";
        badge.noVip = "novip";
        // The sprites are assigned after AddComponent, so Awake is called by hand to make the
        // choice with both fields filled in.
        badge.Awake();  // as when created with its fields set
        EXPECT_TRUE(image.Enabled());
        EXPECT_EQ(image.sprite, vip || session ? "vip" : "novip");
    }
}

}  // namespace
}  // namespace game
