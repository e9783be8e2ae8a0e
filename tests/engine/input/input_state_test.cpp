/*
 * Feeds scripted device events to an engine and checks what the static Input calls then report.
 * Events given between two frames stay out of sight until the input step of the next Frame, which
 * turns them into that frame's view: keys held, down or up, pointers with a phase, the primary
 * pointer as mouse button 0, gamepad and acceleration. The tests therefore go in rounds of event,
 * Frame and check, and run an extra Frame to see an edge or an ended touch disappear.
 */
#include "engine/input/input_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace engine {
namespace {

// Every test runs on its own engine; Frame() runs the input step like a real frame.
class InputTest : public ::testing::Test {
  protected:
    void Frame() { engine_.Frame(1.0 / 60); }

    // Declared before input_, so it is built first and destroyed last, and an engine exists for as
    // long as input_ does.
    Engine engine_;
    ScriptedInput input_;
};

// The three answers about one key as a single value, so that one comparison catches a wrong edge
// as well as a wrong held state.
struct KeyView {
    bool held, down, up;
    bool operator==(const KeyView&) const = default;
};

KeyView See(Key k) {
    return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)};
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    input_.PressKey(Key::W);
    EXPECT_EQ(See(Key::W), (KeyView{false, false, false})) << "nothing before the input step";
    Frame();
    EXPECT_EQ(See(Key::W), (KeyView{true, true, false}));
    Frame();
    EXPECT_EQ(See(Key::W), (KeyView{true, false, false}));
    input_.ReleaseKey(Key::W);
    Frame();
    EXPECT_EQ(See(Key::W), (KeyView{false, false, true}));
    Frame();
    EXPECT_EQ(See(Key::W), (KeyView{false, false, false}));
}

TEST_F(InputTest, TapBetweenTwoFramesIsSeenDownThenUp) {
    // Press and release both arrive before the first frame. The release is put off to the second,
    // since a key that went down and up within one view would leave no held frame to see.
    input_.TapKey(Key::Space);
    Frame();
    EXPECT_EQ(See(Key::Space), (KeyView{true, true, false}));
    Frame();
    EXPECT_EQ(See(Key::Space), (KeyView{false, false, true}));
    Frame();
    EXPECT_EQ(See(Key::Space), (KeyView{false, false, false}));
}

TEST_F(InputTest, RepeatedPressIsOneEdgeAndOtherKeysAreApart) {
    input_.PressKey(Key::A);
    input_.PressKey(Key::A);  // key repeat of a device
    input_.PressKey(Key::Left);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    EXPECT_FALSE(Input::GetKey(Key::B));
    // Pressing a key that is already held makes no new edge, even in a later frame.
    input_.PressKey(Key::A);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::GetKey(Key::A));
}

TEST_F(InputTest, BackPressedOnlyInTheFrameEscapeGoesDown) {
    input_.PressKey(Key::Escape);
    Frame();
    EXPECT_TRUE(Input::BackPressed());
    Frame();
    EXPECT_FALSE(Input::BackPressed());
    input_.ReleaseKey(Key::Escape);
    Frame();
    EXPECT_FALSE(Input::BackPressed());
    // The scripted back action counts as a press as well, without an explicit Escape key event.
    input_.Back();
    Frame();
    EXPECT_TRUE(Input::BackPressed());
}

TEST(KeyNames, ScenarioNamesMapToKeys) {
    struct Case {
        std::string name;
        std::optional<Key> key;
    };
    // Several names may lead to one key, and letter case does not matter in these samples. A name
    // has to match as a whole: "Escapee" and "F13" give nothing, though they begin like known
    // names.
    const Case cases[] = {
        {"Escape", Key::Escape}, {"escape", Key::Escape},
        {"Esc", Key::Escape},    {"Back", Key::Escape},
        {"Space", Key::Space},   {"W", Key::W},
        {"w", Key::W},           {"Left", Key::Left},
        {"UpArrow", Key::Up},    {"Enter", Key::Enter},
        {"Return", Key::Enter},  {"5", Key::Alpha5},
        {"Alpha0", Key::Alpha0}, {"F1", Key::F1},
        {"f12", Key::F12},       {"Shift", Key::LeftShift},
        {"Ctrl", Key::LeftCtrl}, {"Tab", Key::Tab},
        {"", std::nullopt},      {"None", std::nullopt},
        {"F13", std::nullopt},   {"Escapee", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyFromName(c.name), c.key) << '"' << c.name << '"';
}

TEST(KeyNames, EveryKeyHasANameThatLeadsBackToIt) {
    // Starts at 1, leaving out value 0. The cast relies on the key values running without gaps up
    // to kKeyCount, so a key added without a name fails here.
    for (int i = 1; i < kKeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        EXPECT_NE(KeyName(k), "None") << i;
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
}

TEST_F(InputTest, SeveralTouchesKeepTheirOwnPhases) {
    input_.PointerDown({100, 100}, 0);
    input_.PointerDown({500, 300}, 1);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).id, 0);
    EXPECT_EQ(Input::GetTouch(1).id, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(500, 300));

    // Only touch 0 moves, from (100, 100) to (130, 90), which gives the delta (30, -10). The other
    // must turn from Began to Stationary by itself, with no event of its own.
    input_.PointerMove({130, 90}, 0);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).delta, Vec2(30, -10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).delta, Vec2(0, 0));

    // An ended touch stays in the list for one frame, with its last position, so three touches are
    // seen although two fingers are down.
    input_.PointerUp({140, 90}, 1);
    input_.PointerDown({900, 900}, 2);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(140, 90));
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);

    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // With the ended touch gone, id 2 moves up to index 1. An index holds only within a frame; the
    // id is what follows a finger.
    EXPECT_EQ(Input::GetTouch(0).id, 0);
    EXPECT_EQ(Input::GetTouch(1).id, 2);
}

TEST_F(InputTest, QuickTouchBeginsInOneFrameAndEndsInTheNext) {
    // Down and up before one frame are spread over two, as with a tapped key, so the touch is seen
    // to begin before it ends.
    input_.Click({10, 20}, 3);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FirstFingerDrivesMouseButtonZero) {
    // The primary pointer is the finger that came down first while no other was down. Its id plays
    // no part, which is why 4 is used and not 0.
    input_.PointerDown({100, 200}, 4);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(100, 200));

    input_.PointerDown({700, 700}, 5);  // a second finger is not the primary pointer
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(100, 200));

    input_.PointerMove({110, 210}, 4);
    // This finger went down in an earlier frame, so its move and its release can both count in the
    // coming one, and the position read with the button's up edge is the final one.
    input_.PointerUp({110, 210}, 4);
    Frame();
    EXPECT_EQ(Input::MousePosition(), Vec2(110, 210));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the finger still down does not become primary";

    // All fingers have to be up before another can become primary; the frame here lets that happen
    // before finger 6 comes down.
    input_.PointerUp({700, 700}, 5);
    Frame();
    input_.PointerDown({50, 50}, 6);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "a new first finger is primary again";
}

TEST_F(InputTest, MouseIsAPointerButNotATouch) {
    input_.MoveMouse({300, 400});
    Frame();
    EXPECT_EQ(Input::MousePosition(), Vec2(300, 400));
    EXPECT_TRUE(Input::Pointers().empty()) << "a hovering mouse is no pointer";

    // The pressed mouse appears in Pointers under its own id but not among the touches, so code
    // that reads touches does not see it.
    input_.PointerDown({320, 400}, kMousePointerId);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 0);
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_EQ(Input::Pointers()[0].id, kMousePointerId);
    EXPECT_EQ(Input::Pointers()[0].phase, TouchPhase::Began);

    input_.PointerMove({330, 410}, kMousePointerId);
    Frame();
    EXPECT_EQ(Input::Pointers()[0].phase, TouchPhase::Moved);
    // Measured from the press at (320, 400), not from the place where the mouse hovered before.
    EXPECT_EQ(Input::Pointers()[0].delta, Vec2(10, 10));

    input_.PointerUp({330, 410}, kMousePointerId);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::Pointers()[0].phase, TouchPhase::Ended);
    Frame();
    EXPECT_TRUE(Input::Pointers().empty());
}

TEST_F(InputTest, GetTouchOutOfRangeLogsAndReturnsNoTouch) {
    // Makes sure that the message found below comes from this call. The id -1 tells the caller
    // that there is no such touch.
    Log::Clear();
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.id, -1);
    EXPECT_TRUE(Log::Contains("out of bounds"));
}

// The prompts follow the device of the latest press, touch or real stick push.
TEST_F(InputTest, LastDeviceIsTheOneUsedLast) {
    EXPECT_EQ(Input::LastDevice(), InputDevice::Keyboard) << "at start";
    struct Case {
        const char* what;
        std::function<void(ScriptedInput&)> act;
        InputDevice device;
    };
    // The order matters, as nothing is reset between the cases. The drifting stick, at 0.2, must
    // leave the pointer of the click before it in place, while the push to -0.8 counts.
    const Case cases[] = {
        {"a pad button", [](ScriptedInput& i) { i.PressGamepadButton(GamepadButton::Y); },
         InputDevice::Gamepad},
        {"a key", [](ScriptedInput& i) { i.PressKey(Key::W); }, InputDevice::Keyboard},
        {"a stick pushed", [](ScriptedInput& i) { i.SetGamepadAxis(GamepadAxis::LeftX, -0.8f); },
         InputDevice::Gamepad},
        {"a click",
         [](ScriptedInput& i) {
             i.Click({10, 10}, kMousePointerId);
         },
         InputDevice::Pointer},
        {"a resting stick's drift",
         [](ScriptedInput& i) { i.SetGamepadAxis(GamepadAxis::LeftY, 0.2f); },
         InputDevice::Pointer},
        {"a finger",
         [](ScriptedInput& i) {
             i.PointerDown({5, 5}, 0);
         },
         InputDevice::Touch},
        {"a trigger", [](ScriptedInput& i) { i.SetGamepadAxis(GamepadAxis::RightTrigger, 1); },
         InputDevice::Gamepad},
    };
    for (const Case& c : cases) {
        c.act(input_);
        Frame();
        // The second frame takes in the release of the click. It also shows that what is merely
        // still held, such as the stick left at -0.8 while the mouse is clicked, does not win the
        // prompts back.
        Frame();
        EXPECT_EQ(Input::LastDevice(), c.device) << c.what;
    }
}

TEST_F(InputTest, RumbleIsKeptInABoundedLogWithinRange) {
    Input::Rumble("crash", 3.0f, 99);
    // NaN compares false with any limit, so a range check made of comparisons alone could let it
    // through; it has to come out as 0. The negative length becomes 0 too, and above the 99 s are
    // cut to 2.
    Input::Rumble("odd", std::nanf(""), -1);
    ASSERT_EQ(Input::RumbleLog().size(), 2u);
    EXPECT_EQ(Input::RumbleLog()[0].strength, 1.0f);
    EXPECT_EQ(Input::RumbleLog()[0].seconds, 2.0);
    EXPECT_EQ(Input::RumbleLog()[1].strength, 0.0f);
    EXPECT_EQ(Input::RumbleLog()[1].seconds, 0.0);
    // Together with the two entries above that is seven more than the log keeps. The oldest go
    // first, so "crash" and "odd" are gone and a "coin" is at the front.
    for (std::size_t i = 0; i < Input::kKeptRumbles + 5; ++i)
        Input::Rumble("coin", 0.2f, 0.1);
    EXPECT_EQ(Input::RumbleLog().size(), Input::kKeptRumbles);
    EXPECT_EQ(Input::RumbleLog().front().reason, "coin");
}

TEST_F(InputTest, AccelerationAndGamepadArriveWithTheFrame) {
    input_.SetAcceleration({0.25f, -0.9f, 0.1f});
    input_.SetGamepadAxis(GamepadAxis::LeftX, -0.5f);
    input_.SetGamepadAxis(GamepadAxis::RightTrigger, 1);
    input_.PressGamepadButton(GamepadButton::A);
    // Setting a value is not enough: until a frame has run, the view still shows rest.
    EXPECT_EQ(Input::Acceleration(), Vec3(0, 0, 0));
    Frame();
    EXPECT_EQ(Input::Acceleration(), Vec3(0.25f, -0.9f, 0.1f));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), -0.5f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 0.0f);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    input_.ReleaseGamepadButton(GamepadButton::A);
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
}

// A backend that presses a key when polled: its events count in the same frame.
class PressingBackend : public InputBackend {
  public:
    explicit PressingBackend(int* polls) : polls_(polls) {}
    void Poll(InputState& state) override {
        ++*polls_;
        state.KeyEvent(Key::Enter, true);
    }

  private:
    // Not owned. The counter lives in the test because the backend itself is handed over to Input,
    // and it must be valid whenever Poll runs.
    int* polls_;
};

TEST_F(InputTest, BackendIsPolledAtTheInputStepBeforeTheView) {
    int polls = 0;
    Input::SetBackend(std::make_unique<PressingBackend>(&polls));
    Frame();
    EXPECT_EQ(polls, 1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
    // The backend presses Enter again at this poll, but the key is still held, so there is no
    // second down edge.
    Frame();
    EXPECT_EQ(polls, 2);
    EXPECT_FALSE(Input::GetKeyDown(Key::Enter));
}

TEST_F(InputTest, EachEngineHasItsOwnInput) {
    input_.PressKey(Key::Q);
    Frame();
    {
        // The static Input calls follow the engine made last. When this one ends, they go back to
        // the first engine, whose held key is still there without another frame.
        Engine other;
        other.Frame(1.0 / 60);
        EXPECT_FALSE(Input::GetKey(Key::Q));
    }
    EXPECT_TRUE(Input::GetKey(Key::Q));
}

}  // namespace
}  // namespace engine
