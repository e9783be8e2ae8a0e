/*
 * Drives an Engine by hand through Frame and checks what ran, in which order and on which frame.
 * Components and phase hooks append to one shared trace, which a test clears between steps so that
 * it compares just the entries of interest. Time moves only by the seconds passed to Frame, so the
 * waits and delays come down to frame counts at 60 Hz. The second half starts routines, which run
 * at once to their first wait and resume inside later frames, then covers scenes, weak references,
 * templates, lookup, transforms and pause notices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Shorter than the fixed step of 0.02 s, so some frames run no fixed step: 60 frames hold only 50
// of them.
constexpr double kFrame = 1.0 / 60.0;

// One list shared by the recorders and the engine hooks, so that their relative order shows. It is
// static and outlives a test, hence the clearing in SetUp.
std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// Records every hook it gets, prefixed with its object's name.
class Recorder : public Component {
  public:
    void Awake() override { Trace().push_back(Name() + ".Awake"); }
    void OnEnable() override { Trace().push_back(Name() + ".OnEnable"); }
    void OnDisable() override { Trace().push_back(Name() + ".OnDisable"); }
    void Start() override { Trace().push_back(Name() + ".Start"); }
    void Update() override { Trace().push_back(Name() + ".Update"); }
    void FixedUpdate() override { Trace().push_back(Name() + ".FixedUpdate"); }
    void LateUpdate() override { Trace().push_back(Name() + ".LateUpdate"); }
    void OnDestroy() override { Trace().push_back(Name() + ".OnDestroy"); }
    void Ping() { Trace().push_back(Name() + ".Ping"); }
    void Count(int n) { Trace().push_back(Name() + ".Count" + std::to_string(n)); }
    // Makes these two methods reachable by name, for Invoke("Ping", ...) and SendMessage("Count",
    // 3).
    ENGINE_CALLABLE(Recorder, Ping, Count)
};

class FrameTest : public ::testing::Test {
  protected:
    // The engine is new for every test, as the test library builds a fresh fixture each time, but
    // the trace and the log are static and would carry lines over from the test before.
    void SetUp() override {
        Trace().clear();
        Log::Clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    // Object::Create, Time and the components take no engine argument, yet they act on this one.
    Engine engine;
};

TEST_F(FrameTest, HooksRunInFrameOrder) {
    engine.AddHook(FramePhase::Input, [] { Trace().push_back("input"); });
    engine.AddHook(FramePhase::PhysicsStep, [] { Trace().push_back("physics"); });
    engine.AddHook(FramePhase::AfterRoutines, [] { Trace().push_back("tweens"); });
    engine.AddHook(FramePhase::MainThreadQueue, [] { Trace().push_back("queue"); });
    engine.AddHook(FramePhase::Render, [] { Trace().push_back("render"); });
    Object::Create("a").AddComponent<Recorder>();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Trace().clear();
    // 0.03 s: one fixed step of 0.02 s. The new component gets no fixed update before its Start.
    engine.Frame(0.03);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"input", "physics", "a.Start", "a.Update",
                                                 "tweens", "queue", "a.LateUpdate", "render"}));
    Trace().clear();
    // The first frame left 0.01 s over after its fixed step. With this 0.01 s the sum reaches 0.02
    // s, so a second step runs, now with a FixedUpdate because the component has started.
    engine.Frame(0.01);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"input", "physics", "a.FixedUpdate", "a.Update",
                                                 "tweens", "queue", "a.LateUpdate", "render"}));
}

TEST_F(FrameTest, FixedStepsFollowScaledTimeAndAreCapped) {
    int steps = 0;
    engine.AddHook(FramePhase::PhysicsStep, [&] { ++steps; });
    Frames(60);  // one second: 50 steps of 0.02 s
    EXPECT_EQ(steps, 50);
    // With scaled time standing still, sixty more frames add nothing towards a fixed step, so the
    // count stays at 50.
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(steps, 50);
    Time::SetTimeScale(1);
    steps = 0;
    // Without the cap this frame would owe 50 steps.
    engine.Frame(1.0);  // a long stall runs at most five steps
    EXPECT_EQ(steps, 5);
}

TEST_F(FrameTest, StartRunsOnceBeforeFirstUpdateAndWaitsForActivation) {
    Object& o = Object::Create("a");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(Trace().empty()) << "inactive objects are not created";
    o.SetActive(true);
    // Time adds up to 0.0167, 0.0333 and 0.05 s over the three frames. The fixed step due at 0.02
    // s falls in the second frame, before Start, so the component misses it; the one due at 0.04 s
    // falls in the third, which is why FixedUpdate shows up only there.
    Frames(2);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate", "a.FixedUpdate", "a.Update",
                                                 "a.LateUpdate"}));
}

TEST_F(FrameTest, DeactivatingAParentDisablesChildrenAndSkipsTheirUpdates) {
    Object& parent = Object::Create("p");
    Object& child = Object::Create("c", &parent);
    child.AddComponent<Recorder>();
    Frames(1);
    Trace().clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Only the parent's own flag was cleared. The child keeps its flag and is inactive through its
    // parent.
    EXPECT_TRUE(child.ActiveSelf());
    Frames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(FrameTest, DelayedCallsByNameRunOnGameTimeAndCanBeCancelled) {
    auto& r = Object::Create("a").AddComponent<Recorder>();
    Frames(1);
    Trace().clear();
    r.Invoke("Ping", 0.5f);
    r.Invoke("Ping", 1.0f);
    EXPECT_TRUE(r.IsInvoking("Ping"));
    // 29 frames are 0.483 s, just short of the first call; two more reach 0.517 s, past it but
    // well before the second call at 1.0 s.
    Frames(29);
    EXPECT_TRUE(std::find(Trace().begin(), Trace().end(), "a.Ping") == Trace().end());
    Frames(2);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a.Ping"), 1);
    // The first call has already run, so this removes the one still waiting. The 60 frames that
    // follow pass its due time.
    r.CancelInvoke("Ping");
    EXPECT_FALSE(r.IsInvoking("Ping"));
    Frames(60);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a.Ping"), 1);
}

TEST_F(FrameTest, DelayedCallsHoldAtTimeScaleZero) {
    auto& r = Object::Create("a").AddComponent<Recorder>();
    r.Invoke("Ping", 0.1f);
    Time::SetTimeScale(0);
    // Two seconds of frames at scale zero bring the call no nearer. Afterwards the full 0.1 s is
    // still to go, which 7 frames (0.117 s) cover.
    Frames(120);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a.Ping"), 0);
    Time::SetTimeScale(1);
    Frames(7);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a.Ping"), 1);
}

TEST_F(FrameTest, UnknownDelayedCallIsLogged) {
    auto& r = Object::Create("a").AddComponent<Recorder>();
    r.Invoke("Nope", 0);
    Frames(2);
    EXPECT_TRUE(Log::Contains("Nope"));
}

TEST_F(FrameTest, SendMessageReachesEveryComponentAndReportsMissingReceiver) {
    Object& o = Object::Create("a");
    o.AddComponent<Recorder>();
    // Two components of one type on one object: the message has to reach both, not stop at the
    // first.
    o.AddComponent<Recorder>();
    EXPECT_TRUE(o.SendMessage("Count", 3));
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a.Count3"), 2);
    // The last argument turns off the report of a missing receiver. This call comes before the
    // reporting one because the log keeps its lines, and the check for silence would otherwise
    // find the later message.
    EXPECT_FALSE(o.SendMessage("Missing", {}, false));
    EXPECT_FALSE(Log::Contains("Missing"));
    EXPECT_FALSE(o.SendMessage("Missing"));
    EXPECT_TRUE(Log::Contains("SendMessage Missing has no receiver!"));
}

// ---- routines -------------------------------------------------------------------------

class Ticker : public Component {
  public:
    std::vector<std::string> log;
    // Leaves one log line per stage, so the size of the log tells how far the routine has come: 1
    // at the start, 2 after the timed wait, 3 a frame later.
    Routine Steps(double wait) {
        log.push_back("begin");
        co_await WaitSeconds(wait);
        log.push_back("after wait");
        co_await NextFrame();
        log.push_back("after frame");
    }
    // Counts before it waits, so starting it already makes one tick and n frames later there are n
    // + 1.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    // Counts its steps outside the component and says when its frame is freed, so both can be
    // seen after the component has gone.
    static Routine Counting(int* steps, bool* freed) {
        // The loop below never ends, so this local is destroyed only when the suspended coroutine
        // itself is destroyed. That makes its destructor a witness of the frame being freed.
        struct Freed {
            bool* flag;
            ~Freed() { *flag = true; }
        } watch{freed};
        for (;;) {
            ++*steps;
            co_await NextFrame();
        }
    }
    int ticks = 0;
};

TEST_F(FrameTest, RoutineRunsToFirstWaitAtOnceThenResumesOnGameTime) {
    auto& t = Object::Create("a").AddComponent<Ticker>();
    t.StartRoutine(t.Steps(0.5));
    EXPECT_EQ(t.log, (std::vector<std::string>{"begin"}));
    Frames(29);
    EXPECT_EQ(t.log.size(), 1u);
    Frames(1);  // the thirtieth frame ends half a second
    EXPECT_EQ(t.log.size(), 2u);
    Frames(1);
    EXPECT_EQ(t.log.size(), 3u);
}

// Ends a game-time wait, a real-time wait and a delayed call of one length, noting the frame.
class Waiter : public Component {
  public:
    // -1 stands for not yet, so a wait that never ends can't pass for one that ended on some
    // frame.
    std::int64_t gameWaitEnded = -1, realWaitEnded = -1, called = -1;
    Routine GameWait(double seconds) {
        co_await WaitSeconds(seconds);
        gameWaitEnded = Time::FrameCount();
    }
    Routine RealWait(double seconds) {
        co_await WaitRealSeconds(seconds);
        realWaitEnded = Time::FrameCount();
    }
    void Ping() { called = Time::FrameCount(); }
    ENGINE_CALLABLE(Waiter, Ping)
};

// A routine wait ends on the frame a delayed call of the same length runs: a whole-second wait
// is sixty frames at 60 Hz, wherever in the run it starts, though the frame times add up to a
// rounding error short of the end.
TEST_F(FrameTest, WaitsAndDelayedCallsOfOneLengthEndOnTheSameFrame) {
    struct Case {
        double seconds;
        int framesBefore;
    };
    for (const Case c :
         {Case{0.5, 0}, Case{1, 0}, Case{1, 7}, Case{2, 1}, Case{4, 0}, Case{5, 33}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s after " << c.framesBefore);
        // The engine is kept from case to case, so the waits also start at ever later game times,
        // where rounding errors have had longer to build up.
        Frames(c.framesBefore);
        auto& w = Object::Create("w").AddComponent<Waiter>();
        const std::int64_t start = Time::FrameCount();
        w.StartRoutine(w.GameWait(c.seconds));
        // The frames here run far faster than real seconds, so a real-time wait can end on the
        // expected frame only by counting the time given to Frame.
        w.StartRoutine(w.RealWait(c.seconds));
        w.Invoke("Ping", static_cast<float>(c.seconds));
        // Two frames beyond the expected end let a late finish show up as a wrong frame number.
        Frames(static_cast<int>(c.seconds * 60) + 2);
        const std::int64_t expected = start + static_cast<std::int64_t>(c.seconds * 60);
        EXPECT_EQ(w.called, expected);
        EXPECT_EQ(w.gameWaitEnded, expected);
        EXPECT_EQ(w.realWaitEnded, expected);
    }
}

TEST_F(FrameTest, ZeroWaitResumesNextFrameEvenAtTimeScaleZero) {
    auto& t = Object::Create("a").AddComponent<Ticker>();
    Time::SetTimeScale(0);
    t.StartRoutine(t.Steps(0));
    EXPECT_EQ(t.log.size(), 1u);
    Frames(1);
    EXPECT_EQ(t.log.size(), 2u);
    // The log goes from 2 to 3 lines at once, with this routine's "begin". During the 100 frames
    // the first routine, waiting for a frame and not for time, adds the fourth; this one stays in
    // its 0.1 s wait.
    t.StartRoutine(t.Steps(0.1));
    Frames(100);
    EXPECT_EQ(t.log.size(), 4u) << "a timed wait holds while paused";
}

// In the background (a minimised window, the scenario command "pause", a full-screen ad over
// the application) no game frame runs: no game time passes, no fixed step, start, update,
// delayed call, routine step or tween; the input, the main-thread queue and drawing go on.
TEST_F(FrameTest, TheBackgroundRunsNoGameFrames) {
    struct Case {
        const char* how;
        // A plain function pointer is enough, as the lambdas below capture nothing. Both ways of
        // leaving must pass the same checks.
        void (*leave)(Engine&, bool);
    };
    const Case cases[] = {
        {"the system", [](Engine& e, bool away) { e.SetApplicationPaused(away); }},
        {"a full-screen layer", [](Engine& e, bool away) { e.HoldInBackground(away); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Trace().clear();
        int input = 0, queue = 0, render = 0, tweens = 0;
        Connection h[] = {engine.AddHook(FramePhase::Input, [&] { ++input; }),
                          engine.AddHook(FramePhase::MainThreadQueue, [&] { ++queue; }),
                          engine.AddHook(FramePhase::Render, [&] { ++render; }),
                          engine.AddHook(FramePhase::AfterRoutines, [&] { ++tweens; })};
        Object& o = Object::Create("a");
        auto& t = o.AddComponent<Ticker>();
        auto& r = o.AddComponent<Recorder>();
        t.StartRoutine(t.Forever());
        r.Invoke("Ping", 0.1f);
        Frames(1);
        // Taken after one foreground frame, so that the ticks, the game time and the hook counts
        // have a known start before the application goes away.
        const int ticks = t.ticks;
        const double gameTime = Time::GameTime();
        c.leave(engine, true);
        Trace().clear();
        Object::Create("late").AddComponent<Recorder>();  // created in the background
        // Drops whatever creating the object recorded; from here on an entry can only come from a
        // background frame.
        Trace().clear();
        Frames(120);
        EXPECT_EQ(Time::GameTime(), gameTime);
        EXPECT_EQ(Time::DeltaTime(), 0.0f);
        EXPECT_EQ(t.ticks, ticks);
        // The message is evaluated only if the check fails, so front() is not called on an empty
        // trace.
        EXPECT_TRUE(Trace().empty()) << Trace().front();
        // One frame in the foreground plus 120 away. The tweens, which belong to game time, stay
        // at that first one.
        EXPECT_EQ(input, 121);
        EXPECT_EQ(queue, 121);
        EXPECT_EQ(render, 121);
        EXPECT_EQ(tweens, 1);
        c.leave(engine, false);
        Frames(1);
        EXPECT_EQ(t.ticks, ticks + 1);
        // The two seconds spent away are not caught up: the first frame back adds its own length
        // and no more.
        EXPECT_NEAR(Time::GameTime(), gameTime + kFrame, 1e-12);
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "late.Start"), 1);
        // The delayed call has now had 1 + 1 + 6 = 8 foreground frames, 0.133 s, which is past its
        // 0.1 s.
        Frames(6);
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a.Ping"), 1);
        // The hooks hold references to counters that end with this loop pass, while the engine
        // lives on. Left connected, they would write to dead variables in the next frame.
        for (Connection& hook : h)
            hook.Disconnect();
        // Destruction waits for the end of a frame, so one more is run to have the object gone
        // before the next case creates another "a".
        engine.Destroy(o);
        Frames(1);
    }
}

// A full-screen layer sends the application away and back with one notice each; the system's
// own notices under it change nothing until it goes, and a layer over an application the
// system already sent away sends none.
TEST_F(FrameTest, PauseNoticesFollowWhereTheApplicationIs) {
    struct Pausable : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto& a = Object::Create("a").AddComponent<Pausable>();
    engine.HoldInBackground(true);
    engine.SetApplicationPaused(true);   // minimised under the ad
    engine.SetApplicationPaused(false);  // restored: the ad is still up
    EXPECT_TRUE(engine.ApplicationPaused());
    engine.HoldInBackground(false);
    EXPECT_FALSE(engine.ApplicationPaused());
    // Four calls, two notices: one when the first reason to be away appears, one when the last is
    // gone.
    EXPECT_EQ(a.seen, (std::vector<bool>{true, false}));

    a.seen.clear();
    engine.SetApplicationPaused(true);
    engine.HoldInBackground(true);
    engine.HoldInBackground(false);
    EXPECT_TRUE(engine.ApplicationPaused()) << "the system keeps it in the background";
    engine.SetApplicationPaused(false);
    EXPECT_EQ(a.seen, (std::vector<bool>{true, false}));
}

TEST_F(FrameTest, RoutinesStopByHandleAndWithTheirObject) {
    Object& o = Object::Create("a");
    auto& t = o.AddComponent<Ticker>();
    const RoutineHandle h = t.StartRoutine(t.Forever());
    Frames(3);
    // One tick at the start and one in each of the three frames.
    EXPECT_EQ(t.ticks, 4);
    t.StopRoutine(h);
    Frames(3);
    EXPECT_EQ(t.ticks, 4);
    // The fifth tick comes from the start itself. Reactivating the object does not bring the
    // routine back, so the count stays there.
    t.StartRoutine(t.Forever());
    o.SetActive(false);  // deactivation ends the object's routines
    o.SetActive(true);
    Frames(3);
    EXPECT_EQ(t.ticks, 5);
    int steps = 0;
    bool freed = false;
    t.StartRoutine(Ticker::Counting(&steps, &freed));
    EXPECT_EQ(steps, 1);
    engine.Destroy(o);  // at the end of the next frame, whose routines still run
    Frames(1);
    EXPECT_EQ(steps, 2);
    Frames(3);
    EXPECT_EQ(steps, 2) << "a routine of a destroyed object never runs again";
    EXPECT_TRUE(freed) << "and its frame is freed";
}

TEST_F(FrameTest, RoutineCannotStartOnInactiveObject) {
    Object& o = Object::Create("a");
    auto& t = o.AddComponent<Ticker>();
    o.SetActive(false);
    // The refused start gives back a handle that tests false.
    EXPECT_FALSE(t.StartRoutine(t.Forever()));
    EXPECT_TRUE(Log::Contains("inactive"));
}

// ---- scenes, survivors, weak references, destruction -------------------------------------

TEST_F(FrameTest, SceneLoadHappensAtEndOfFrameAndWeakRefsDie) {
    Ref<Recorder> inMenu;
    Ref<Object> survivor;
    // The scene builders fill these references when they run, inside LoadSceneNow or at the end of
    // a frame, so both must still be in scope then.
    engine.RegisterScene(0, "Boot", [&] {
        Object& keep = Object::Create("keep");
        keep.AddComponent<Recorder>();
        survivor = &keep;
    });
    engine.RegisterScene(1, "Menu",
                         [&] { inMenu = &Object::Create("m").AddComponent<Recorder>(); });
    engine.LoadSceneNow(0);
    engine.DontDestroyOnLoad(*survivor);
    Object::Create("temp");
    engine.LoadScene("Menu");
    EXPECT_EQ(engine.ActiveScene().name, "Boot") << "load waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(engine.ActiveScene().name, "Menu");
    EXPECT_TRUE(inMenu.Alive());
    EXPECT_TRUE(survivor.Alive());
    // Created in the same scene as the survivor but not marked to be kept, so it went with the
    // scene.
    EXPECT_EQ(engine.FindObject("temp"), nullptr);
    engine.LoadScene(0);
    Frames(1);
    EXPECT_FALSE(inMenu.Alive());
    // A weak reference reads as null once its object is dead, so it can be asked at any time,
    // unlike a plain reference.
    EXPECT_EQ(inMenu.Get(), nullptr);
    EXPECT_TRUE(survivor.Alive());
}

TEST_F(FrameTest, UnknownSceneIsLoggedAndNothingChanges) {
    engine.RegisterScene(0, "Boot", [] {});
    engine.LoadSceneNow(0);
    engine.LoadScene("Nowhere");
    engine.LoadScene(7);
    Frames(1);
    EXPECT_EQ(engine.ActiveScene().name, "Boot");
    EXPECT_TRUE(Log::Contains("Nowhere"));
}

TEST_F(FrameTest, DestroyAfterDelayAndRefsReportIt) {
    Object& o = Object::Create("a");
    o.AddComponent<Recorder>();
    Ref<Object> ref = &o;
    engine.Destroy(o, 0.5f);
    // 0.483 s, one frame short of the delay; two more frames take it past 0.5 s.
    Frames(29);
    EXPECT_TRUE(ref.Alive());
    Frames(2);
    EXPECT_FALSE(ref.Alive());
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a.OnDestroy"), 1);
}

TEST_F(FrameTest, TemplatesAreCreatedWhenComplete) {
    // The return type is spelled out because a lambda would otherwise deduce Object and return it
    // by value.
    engine.RegisterResource("Thing", []() -> Object& {
        Object& root = Object::Create("thing");
        root.AddComponent<Recorder>();
        Object& part = Object::Create("part", &root);
        part.AddComponent<Recorder>();
        EXPECT_TRUE(Trace().empty()) << "nothing wakes while the template is being built";
        return root;
    });
    Object* o = engine.InstantiateResource("Thing", Vec3(1, 2, 3));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Position(), Vec3(1, 2, 3));
    // Once the template is complete it wakes from the root down, each object getting Awake and
    // OnEnable before its child gets either.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"thing.Awake", "thing.OnEnable", "part.Awake",
                                                 "part.OnEnable"}));
    EXPECT_EQ(engine.InstantiateResource("Missing"), nullptr);
    EXPECT_TRUE(Log::Contains("Missing"));
}

TEST_F(FrameTest, FindByNameAndPathRespectsActivation) {
    Object& canvas = Object::Create("Canvas");
    Object& page = Object::Create("Pause", &canvas);
    Object& button = Object::Create("Resume", &page);
    // With slashes the name is a path from the top object; without, it matches at any depth.
    // Object::Find takes a path below the object, without the object's own name.
    EXPECT_EQ(engine.FindObject("Canvas/Pause/Resume"), &button);
    EXPECT_EQ(engine.FindObject("Resume"), &button);
    EXPECT_EQ(canvas.Find("Pause/Resume"), &button);
    // The button's own flag stays on, but an inactive ancestor is enough to hide it from a search
    // unless inactive objects are asked for.
    page.SetActive(false);
    EXPECT_EQ(engine.FindObject("Canvas/Pause/Resume"), nullptr);
    EXPECT_EQ(engine.FindObject("Resume", true), &button);
}

TEST_F(FrameTest, WorldTransformFollowsParents) {
    Object& parent = Object::Create("p");
    parent.SetPosition(Vec3(10, 0, 0));
    parent.SetEulerAngles(Vec3(0, 90, 0));
    Object& child = Object::Create("c", &parent);
    // A quarter turn about y carries the parent's forward axis, z, onto world x, so the child ends
    // at 10 + 1 = 11 on x and 0 on z.
    child.SetLocalPosition(Vec3(0, 0, 1));
    const Vec3 p = child.Position();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // Setting a world position has to be turned back into the parent's space. The offset from the
    // parent is (0, 5, 0), which a turn about y leaves alone, so local y is 5.
    child.SetPosition(Vec3(10, 5, 0));
    EXPECT_NEAR(child.LocalPosition().y, 5, 1e-5);
    EXPECT_NEAR(child.EulerAngles().y, 90, 1e-3);
}

TEST_F(FrameTest, ApplicationPauseReachesActiveComponents) {
    struct Pausable : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto& a = Object::Create("a").AddComponent<Pausable>();
    Object& off = Object::Create("b");
    auto& b = off.AddComponent<Pausable>();
    // Deactivated before the first notice, so it must miss both of them.
    off.SetActive(false);
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(a.seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(b.seen.empty());
}

}  // namespace
}  // namespace engine
