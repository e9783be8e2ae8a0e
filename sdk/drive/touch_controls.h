#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/color.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_event.h"

namespace sdk::drive {

// A finger that holds no control.
inline constexpr int kNoFinger = -1000;

// An on-screen button of the driving panel (a pedal, a steering arrow, the handbrake, the boost).
// Put it on a widget with an image. While a finger (or the mouse) holds it, its press value rises
// from 0 to 1 over riseTime; once let go it falls back over fallTime, so a quick tap is a gentle
// touch. Each button follows only the finger that holds it: a second finger can hold another
// control at the same time. A hidden button lets go and reports 0. While pressed it looks pressed
// (a little smaller and darker).
//
// The holding finger may stray a little (holdMargin) beyond the button and keep it; further away
// the button lets go. A finger that slides back onto the button it went down on presses it again,
// and buttons of one slide group hand a finger over between them: a thumb rocked from one
// steering arrow onto the other presses the one it is over now. A finger already down that a
// button appears or moves under does not press it.
class TouchButton : public engine::Component, public engine::IPointerHandler {
  public:
    float riseTime = 0.12f;  // seconds from 0 to 1
    float fallTime = 0.08f;  // seconds from 1 to 0
    float pressedScale = 0.92f;
    float pressedDarken = 0.72f;  // colour factor of the image while held
    // How far the holding finger may stray beyond the button's edges before it lets go, as a
    // share of the button's width and height.
    float holdMargin = 0.4f;
    // Buttons of one group other than 0 pass a sliding finger between them.
    int slideGroup = 0;

    // Run when a finger presses the button and when it lets go (the level binds its engine
    // sound to the gas pedal's).
    engine::UiEvent<> onPress;
    engine::UiEvent<> onRelease;

    // The press value now, 0 to 1.
    float Value() const { return value_; }
    bool Held() const { return finger_ != kNoFinger; }
    int Finger() const { return finger_; }
    // The value the press is heading for: 1 held by a finger, a scripted value, or 0.
    float Target() const { return Held() ? target_ : 0.0f; }

    // A hand that is no finger (a scenario) holds the button at a value from 0 to 1, until
    // Release. A finger's press replaces it.
    void Hold(float value);
    void Release();

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static constexpr int kScriptFinger = -999;

  private:
    void Press(int finger, float target);
    void LetGo();
    void ShowPressed(bool pressed);
    // Lets go of a finger that went away, strayed too far or slid onto a button of the group, and
    // takes one that slid onto this button.
    void FollowFingers();
    bool TakesSlideOf(int finger) const;
    bool IsUnder(engine::Vec2 point) const;  // this button is what a press there reaches
    engine::Rect RestRect() const;           // on the screen, as it lies when not pressed

    float value_ = 0;
    float target_ = 1;
    int finger_ = kNoFinger;
    engine::Vec3 restScale_{1, 1, 1};
    engine::Color restColor_;
    bool looksPressed_ = false;
};

// The on-screen steering wheel: the player turns it by dragging round its centre; it reports -1
// (full left) to 1 (full right) over ±maxAngle degrees of wheel, and springs back to the centre
// once let go. It follows the one finger that grabbed it. The widget is drawn turned by its
// angle. A hidden wheel lets go and reports 0.
class SteeringWheel : public engine::Component, public engine::IPointerHandler {
  public:
    float maxAngle = 270;      // degrees of wheel at full lock either way
    float returnSpeed = 720;   // degrees per second back to the centre when let go
    float deadRadius = 0.12f;  // share of the wheel's radius round the centre that turns nothing
    float pressedDarken = 0.85f;

    // -1 .. 1, positive turns right.
    float Value() const { return angle_ / maxAngle; }
    // Degrees of wheel, positive clockwise (right).
    float Angle() const { return angle_; }
    bool Held() const { return finger_ != kNoFinger; }
    int Finger() const { return finger_; }

    // A scenario's hand: holds the wheel at a value (-1 .. 1) until Release.
    void Hold(float value);
    void Release();

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    engine::Vec2 Centre() const;
    void SetAngle(float degrees);
    void ShowPressed(bool pressed);

    float angle_ = 0;
    int finger_ = kNoFinger;
    engine::Vec2 lastDirection_{0, 0};  // from the centre to the finger, last seen
    bool hasDirection_ = false;
    engine::Color restColor_;
    bool looksPressed_ = false;
};

}  // namespace sdk::drive
