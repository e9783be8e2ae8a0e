/*
 * Turns raw finger input into smooth control values for an on-screen button and a steering wheel.
 * Pointer events set which finger holds a control, and Update then moves the value: the button
 * ramps towards its target, the wheel springs back once free. The finger id is the central state,
 * with one reserved id for a scripted hold, which a real finger may take over but not the reverse
 * of two fingers. The button also polls the pointers every Update, because slides and lost fingers
 * need more than down and up events.
 */
#include "sdk/drive/touch_controls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/pointer_targets.h"

namespace sdk::drive {

namespace {

// Alpha is left alone, so a translucent image stays as translucent while pressed.
engine::Color Darker(engine::Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// The panel works on real time: its feel does not change with the game's time scale.
float FrameSeconds() {
    // A negative frame time counts as 0; otherwise the ramps below would step away from their
    // targets.
    return std::max(engine::Time::UnscaledDeltaTime(), 0.0f);
}

}  // namespace

// ---- TouchButton ---------------------------------------------------------------------------

void TouchButton::Awake() {
    restScale_ = GetObject().LocalScale();
    if (auto* img = GetComponent<engine::Image>()) restColor_ = img->color;
}

void TouchButton::Press(int finger, float target) {
    // Read before finger_ changes, so onPress runs only when a free button becomes held. A finger
    // replacing a scripted hold changes finger_ and target_ without a second onPress.
    const bool was = Held();
    finger_ = finger;
    // std::clamp would let NaN through into value_, so a non-finite target becomes 0 first.
    target_ = std::clamp(std::isfinite(target) ? target : 0.0f, 0.0f, 1.0f);
    ShowPressed(true);
    if (!was) onPress.Invoke();
}

void TouchButton::LetGo() {
    if (!Held()) return;
    // Cleared before onRelease runs, so a listener sees Held() false and a nested Release()
    // returns at the guard. value_ is untouched here; Update lets it fall.
    finger_ = kNoFinger;
    ShowPressed(false);
    onRelease.Invoke();
}

void TouchButton::Hold(float value) {
    Press(kScriptFinger, value);
}

void TouchButton::Release() {
    LetGo();
}

void TouchButton::OnPointerDown(const engine::PointerEvent& e) {
    if (Held() && finger_ != kScriptFinger) return;  // another finger has it already
    Press(e.id, 1);
}

void TouchButton::OnPointerUp(const engine::PointerEvent& e) {
    if (e.id == finger_) LetGo();
}

// Undoes the pressed shrink, so the edges used for holding and sliding don't move when the button
// is pressed. With pressedScale 0.92 and the pivot at 100, a pressed left edge at 54 goes back to
// 100 + (54 - 100) / 0.92 = 50.
engine::Rect TouchButton::RestRect() const {
    const engine::Object& o = GetObject();
    engine::Rect r = engine::ui::WorldRect(o);
    if (looksPressed_ && pressedScale > 0) {
        // Pressed, it is drawn smaller about its pivot.
        const engine::Vec2 pivot = engine::ui::WidgetPosition(o);
        r = engine::Rect::FromMinMax(pivot + (r.min - pivot) / pressedScale,
                                     pivot + (r.Max() - pivot) / pressedScale);
    }
    return r.Scaled(engine::ui::PixelsPerUnit(o));
}

bool TouchButton::IsUnder(engine::Vec2 point) const {
    return engine::ui::PressTargetOf(engine::ui::HitTest(point)) == this;
}

// Asks the router where the finger first went down, not which button holds it now. Two buttons of
// a group can therefore hand a finger over whichever of them updates first. A finger that went
// down on something other than a TouchButton gives null and is refused.
bool TouchButton::TakesSlideOf(int finger) const {
    const auto* first =
        dynamic_cast<const TouchButton*>(engine::PointerRouter::Get().Pressed(finger));
    return first == this || (first && slideGroup != 0 && first->slideGroup == slideGroup);
}

void TouchButton::FollowFingers() {
    const std::vector<engine::Touch>& pointers = engine::Input::Pointers();
    if (Held() && finger_ != kScriptFinger) {
        const auto it = std::find_if(pointers.begin(), pointers.end(),
                                     [&](const engine::Touch& t) { return t.id == finger_; });
        // Polling also frees the button when its finger is gone from the list without an up event
        // having arrived.
        if (it == pointers.end() || it->phase == engine::TouchPhase::Ended) {
            LetGo();
        } else {
            const engine::Rect r = RestRect();
            const engine::Vec2 margin = r.size * std::max(holdMargin, 0.0f);
            // A button 100 wide with holdMargin 0.4 keeps its finger within a span of 180, 40
            // beyond each edge.
            const engine::Rect kept{r.min - margin, r.size + 2.0f * margin};
            const auto* under = dynamic_cast<const TouchButton*>(
                engine::ui::PressTargetOf(engine::ui::HitTest(it->position)));
            // The margin may reach over a neighbouring arrow, so a group mate under the finger
            // wins even inside it. Without this both arrows would stay pressed.
            const bool mateTakes =
                under && under != this && slideGroup != 0 && under->slideGroup == slideGroup;
            if (!kept.Contains(it->position) || mateTakes) LetGo();
        }
    }
    // A scripted hold goes on to the search below, so a finger sliding in can replace it.
    if (Held() && finger_ != kScriptFinger) return;
    // A finger that moved onto this button this frame, from outside it.
    const engine::Rect rest = RestRect();
    for (const engine::Touch& t : pointers) {
        // Position minus delta is where the finger was before this move; if that was already
        // inside, it did not slide in.
        if (t.phase != engine::TouchPhase::Moved || rest.Contains(t.position - t.delta)) continue;
        if (!IsUnder(t.position) || !TakesSlideOf(t.id)) continue;
        Press(t.id, 1);
        return;
    }
}

void TouchButton::Update() {
    FollowFingers();
    const float dt = FrameSeconds();
    const float target = Target();
    if (value_ < target) {
        // Linear ramp, stopped exactly at the target. With riseTime 0.12 a tap of 0.03 s reaches
        // 0.25, which then falls in 0.02 s at fallTime 0.08. A time of 0 jumps straight to the
        // target.
        value_ = riseTime > 0 ? std::min(target, value_ + dt / riseTime) : target;
    } else if (value_ > target) {
        value_ = fallTime > 0 ? std::max(target, value_ - dt / fallTime) : target;
    }
}

void TouchButton::OnDisable() {
    // Hidden: nothing holds it and it reports 0 at once.
    if (Held()) {
        finger_ = kNoFinger;
        onRelease.Invoke();
    }
    ShowPressed(false);
    // Set directly, skipping the fallTime ramp.
    value_ = 0;
}

void TouchButton::ShowPressed(bool pressed) {
    // A repeated press must stop here: it would record the shrunken scale and darkened colour as
    // the resting look.
    if (pressed == looksPressed_) return;
    looksPressed_ = pressed;
    engine::Object& o = GetObject();
    auto* img = GetComponent<engine::Image>();
    if (pressed) {
        restScale_ = o.LocalScale();
        if (img) restColor_ = img->color;
        o.SetLocalScale(restScale_ * engine::Vec3(pressedScale, pressedScale, 1));
        if (img) img->color = Darker(restColor_, pressedDarken);
    } else {
        o.SetLocalScale(restScale_);
        if (img) img->color = restColor_;
    }
}

// ---- SteeringWheel -------------------------------------------------------------------------

void SteeringWheel::Awake() {
    if (auto* img = GetComponent<engine::Image>()) restColor_ = img->color;
}

engine::Vec2 SteeringWheel::Centre() const {
    return engine::ui::ScreenRect(GetObject()).Center();
}

// The one place that writes angle_, which keeps the limit and the drawn rotation in step with it.
void SteeringWheel::SetAngle(float degrees) {
    angle_ = std::clamp(degrees, -maxAngle, maxAngle);
    // Drawn turned about its pivot; a positive z turns anticlockwise on the screen.
    engine::Vec3 e = GetObject().LocalEulerAngles();
    e.z = -angle_;
    GetObject().SetLocalEulerAngles(e);
}

void SteeringWheel::Hold(float value) {
    finger_ = TouchButton::kScriptFinger;
    hasDirection_ = false;
    SetAngle((std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f) * maxAngle);
    ShowPressed(true);
}

void SteeringWheel::Release() {
    // The angle stays where it is; Update brings it back from there.
    finger_ = kNoFinger;
    hasDirection_ = false;
    ShowPressed(false);
}

void SteeringWheel::OnPointerDown(const engine::PointerEvent& e) {
    if (Held() && finger_ != TouchButton::kScriptFinger) return;
    finger_ = e.id;
    hasDirection_ = false;
    const engine::Vec2 d = e.position - Centre();
    const float radius = engine::ui::ScreenRect(GetObject()).size.x * 0.5f;
    // Grabbing the wheel doesn't turn it; this only records where the turn starts. After a grab
    // inside the dead radius, the first drag outside it does the recording instead.
    if (glm::length(d) > deadRadius * radius) {
        lastDirection_ = d;
        hasDirection_ = true;
    }
    ShowPressed(true);
}

void SteeringWheel::OnDrag(const engine::PointerEvent& e) {
    if (e.id != finger_) return;
    const engine::Vec2 d = e.position - Centre();
    const float radius = engine::ui::ScreenRect(GetObject()).size.x * 0.5f;
    // Near the centre the direction jumps about: the wheel waits until the finger is out again.
    if (glm::length(d) <= deadRadius * radius) return;
    if (hasDirection_) {
        // The signed angle from the last direction to this one; clockwise is positive.
        const engine::Vec2 a = lastDirection_;
        const float cross = a.x * d.y - a.y * d.x;
        const float dot = a.x * d.x + a.y * d.y;
        // From (0, 100) to (100, 0) cross is -10000 and dot 0, so atan2 gives -90 and the wheel
        // turns +90, to the right. Adding up these small turns lets the wheel pass 180 degrees,
        // which one absolute direction could not express.
        const float turn = -glm::degrees(std::atan2(cross, dot));
        SetAngle(angle_ + turn);
    }
    lastDirection_ = d;
    hasDirection_ = true;
}

void SteeringWheel::OnPointerUp(const engine::PointerEvent& e) {
    if (e.id == finger_) Release();
}

void SteeringWheel::Update() {
    if (Held() || angle_ == 0) return;
    const float step = returnSpeed * FrameSeconds();
    // Stops at exactly 0, so the test above ends the work. From 270 degrees at 720 per second this
    // takes 0.375 s.
    SetAngle(angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step));
}

void SteeringWheel::OnDisable() {
    Release();
    SetAngle(0);
}

void SteeringWheel::ShowPressed(bool pressed) {
    if (pressed == looksPressed_) return;
    looksPressed_ = pressed;
    auto* img = GetComponent<engine::Image>();
    if (!img) return;
    if (pressed) {
        restColor_ = img->color;
        img->color = Darker(restColor_, pressedDarken);
    } else {
        img->color = restColor_;
    }
}

}  // namespace sdk::drive
