/*
 * Feeds hand-built SDL events through SdlInput and checks what InputState then reports for keys,
 * mouse, fingers, gamepad and accelerometer. SdlInput translates an event and writes the result
 * into the InputState it is handed; the tests read that state only after BeginFrame has started a
 * new frame. The viewport is set before each test, because pointer positions are computed from it.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include "engine/input/gamepad.h"
#include "engine/input/input_state.h"
#include "engine/platform/sdl_input.h"

namespace engine {
namespace {

// SDL events made by hand: the translation needs no display.
class SdlInputTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so no held key, finger id or axis carries
    // over from one test to the next.
    SdlInput input;
    InputState state;

    void SetUp() override { input.SetViewport(2560, 1440, 2.0f); }  // a high-DPI window

    // One event per frame: the edge queries (went down, went up) are read after BeginFrame, and
    // the next Send ends them. The event must also be accepted, which holds even for input that is
    // deliberately ignored, such as a touch-made mouse press.
    void Send(SDL_Event e) {
        EXPECT_TRUE(input.HandleEvent(e, state));
        state.BeginFrame();
    }
    // Inside the fixture this name hides the enum, which is why the tests spell out engine::Key.
    static SDL_Event Key(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // SDL_Event is a union, so the coordinates must go into the member that matches the type. They
    // are in window units, before the viewport's scale.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // Finger coordinates are fractions of the window, 0 to 1 from its top left, not pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(SdlInputTest, KeysAndTheBackKey) {
    Send(Key(SDLK_w, true));
    EXPECT_TRUE(state.KeyWentDown(engine::Key::W));
    Send(Key(SDLK_w, true, true));  // auto-repeat is not a new press
    EXPECT_FALSE(state.KeyWentDown(engine::Key::W));
    EXPECT_TRUE(state.KeyHeld(engine::Key::W));
    Send(Key(SDLK_w, false));
    EXPECT_TRUE(state.KeyWentUp(engine::Key::W));
    Send(Key(SDLK_AC_BACK, true));
    EXPECT_TRUE(state.KeyWentDown(engine::Key::Escape));
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_LSHIFT), engine::Key::LeftShift);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_5), engine::Key::Alpha5);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_F11), engine::Key::F11);
    // A key without a counterpart gives an empty optional rather than some default key.
    EXPECT_FALSE(SdlInput::KeyFromSdl(SDLK_CAPSLOCK).has_value());
}

TEST_F(SdlInputTest, MouseIsThePrimaryPointerInDrawablePixelsFromTheBottom) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 20));
    EXPECT_TRUE(state.MouseWentDown(0));
    // Scaled by 2, (100, 20) becomes (200, 40) from the top, which is 1400 from the bottom.
    EXPECT_EQ(state.MousePosition(), Vec2(200, 1440 - 40));
    Send(Mouse(SDL_MOUSEMOTION, 110, 30));
    EXPECT_EQ(state.MousePosition(), Vec2(220, 1440 - 60));
    Send(Mouse(SDL_MOUSEBUTTONUP, 110, 30));
    EXPECT_TRUE(state.MouseWentUp(0));
}

// SDL can send a mouse event beside each touch; taking both would count one finger twice.
TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 20, SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(state.MouseHeld(0));
}

TEST_F(SdlInputTest, FingersAreSeveralPointersWithSmallIds) {
    Send(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, 4242, 0.75f, 0.0f));
    ASSERT_EQ(state.Touches().size(), 2u);
    EXPECT_EQ(state.Touches()[0].id, 0);
    EXPECT_EQ(state.Touches()[1].id, 1);
    // 0.25 of 2560 is 640 and half of 1440 is 720; the second finger's y of 0 is the top edge, so
    // 1440 from the bottom.
    EXPECT_EQ(state.Touches()[0].position, Vec2(640, 720));
    EXPECT_EQ(state.Touches()[1].position, Vec2(1920, 1440));
    // The first finger lifts; a new one takes the free id 0.
    Send(Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    // One more frame passes, so the new finger lands later than the frame that reported the lift.
    state.BeginFrame();
    Send(Finger(SDL_FINGERDOWN, 777, 0.1f, 0.1f));
    // Searched for by id and phase, so the order of the touches does not matter; Began rules out
    // the finger that lifted.
    bool zero = false;
    for (const Touch& t : state.Touches())
        zero = zero || (t.id == 0 && t.phase == TouchPhase::Began);
    EXPECT_TRUE(zero);
    // Moves of a finger never seen down are dropped.
    EXPECT_TRUE(input.HandleEvent(Finger(SDL_FINGERMOTION, 31337, 0.5f, 0.5f), state));
}

TEST_F(SdlInputTest, GamepadSticksHaveADeadZoneAndPointUp) {
    EXPECT_EQ(SdlInput::StickValue(3000), 0);
    EXPECT_EQ(SdlInput::StickValue(-7999), 0);
    EXPECT_FLOAT_EQ(SdlInput::StickValue(32767), 1);
    // The raw range is lopsided: -32768 divided by 32767 would fall just past -1, yet the result
    // must be -1.
    EXPECT_FLOAT_EQ(SdlInput::StickValue(-32768), -1);
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick y grows downwards, so the sign is turned for up to read as +1. The trigger below
    // keeps its sign.
    e.caxis.value = -32767;  // pushed up
    Send(e);
    EXPECT_FLOAT_EQ(state.Axis(GamepadAxis::LeftY), 1);
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    e.caxis.value = 32767;
    Send(e);
    EXPECT_FLOAT_EQ(state.Axis(GamepadAxis::RightTrigger), 1);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Send(b);
    EXPECT_TRUE(state.PadWentDown(GamepadButton::A));
}

TEST_F(SdlInputTest, EveryPadButtonPressesItsOwnButton) {
    const std::pair<SDL_GameControllerButton, GamepadButton> cases[] = {
        {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
        {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
        {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
        {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
        {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DpadRight},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    };
    for (const auto& [sdl, button] : cases) {
        SCOPED_TRACE(GamepadButtonName(button));
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(sdl);
        Send(e);
        // Checking all the buttons, not just the expected one, also catches a press that lands on
        // two.
        for (int b = 0; b < kGamepadButtonCount; ++b) {
            const auto other = static_cast<GamepadButton>(b);
            EXPECT_EQ(state.PadHeld(other), other == button) << GamepadButtonName(other);
        }
        // The release also clears the way for the next case, which expects no other button held.
        e.type = SDL_CONTROLLERBUTTONUP;
        Send(e);
        EXPECT_FALSE(state.PadHeld(button));
    }
    SDL_Event guide{};
    guide.type = SDL_CONTROLLERBUTTONDOWN;
    guide.cbutton.button = SDL_CONTROLLER_BUTTON_GUIDE;  // none of the game's
    Send(guide);
    for (int b = 0; b < kGamepadButtonCount; ++b)
        EXPECT_FALSE(state.PadHeld(static_cast<GamepadButton>(b)));
}

TEST_F(SdlInputTest, APadsAccelerometerReadsInG) {
    // The readings expected below hold only when the pad is the source of tilt.
    if (input.Tilt() == SdlInput::TiltSource::Device) GTEST_SKIP() << "a device accelerometer";
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_ACCEL;
    e.csensor.data[0] = 0;
    e.csensor.data[1] = 0;
    e.csensor.data[2] = 9.80665f;  // lying face up, pushed up against gravity
    Send(e);
    // 9.80665 m/s² is one g. The sensor reports the push against gravity, so the sign turns and
    // the result points along gravity.
    EXPECT_EQ(state.Acceleration(), Vec3(0, 0, -1));
    e.csensor.sensor = SDL_SENSOR_GYRO;
    // The event still carries the old z, so a gyroscope taken for tilt would show up as a changed
    // x.
    e.csensor.data[0] = 5;
    Send(e);
    EXPECT_EQ(state.Acceleration(), Vec3(0, 0, -1)) << "a gyroscope is no tilt";
}

// False marks an event that is not input at all, unlike input that is accepted and then dropped.
TEST_F(SdlInputTest, OtherEventsAreNotInput) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(input.HandleEvent(e, state));
}

}  // namespace
}  // namespace engine
