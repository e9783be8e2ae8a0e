/*
 * Finds out each frame whether the player's vehicle stands on the cart's deck, shows or hides the
 * ride panel to match, lets the gamepad move the sliders and then rewrites the words. The speed
 * control is the shared state: a pad press changes only a slider's value there, and the course
 * last applied is read back as the choice the words describe. What is remembered here is when the
 * vehicle was last aboard and whether the cart has moved since that choice.
 */
#include "game/ride/ride_panel_link.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ride/speed_control.h"
#include "sdk/drive/vehicle_controller.h"
#include "sdk/track/cart.h"

namespace game {

namespace {

// Standing still: the cart's speed along the rail, m/s.
constexpr float kStands = 0.05f;
constexpr float kPadStep = 1;  // m/s a press of the d-pad moves a slider
const engine::Color kInHand{1.0f, 0.85f, 0.1f, 1};

bool PadInHand() {
    return engine::Input::LastDevice() == engine::InputDevice::Gamepad;
}

// Writes only when the words differ, because ShowWords runs every frame and mostly repeats itself.
// An empty reference is skipped.
void Say(const engine::Ref<engine::Text>& text, const std::string& words) {
    if (engine::Text* t = text.Get(); t && t->text != words) t->text = words;
}

}  // namespace

// Searches the scene only while no vehicle is held, so later frames reuse the one found. Without a
// speed control, a cart or a vehicle body the answer is false.
bool RidePanelLink::Aboard() {
    SpeedControl* sc = control.Get();
    const sdk::track::Cart* cart = sc ? sc->cart.Get() : nullptr;
    if (!cart) return false;
    if (!vehicle_) {
        for (sdk::drive::VehicleController* v :
             engine::Game().FindObjectsOfType<sdk::drive::VehicleController>()) {
            if (!v->externalController) vehicle_ = v;
        }
    }
    const sdk::drive::VehicleController* v = vehicle_.Get();
    const engine::Rigidbody* body = v ? v->Body() : nullptr;
    return body && cart->Carries(*body);
}

void RidePanelLink::ShowWords() {
    SpeedControl* sc = control.Get();
    if (!sc) return;
    const sdk::track::Cart* cart = sc->cart.Get();
    const int chosen = sc->chosenCourse;
    // A missing cart counts as standing, and one rolling backwards counts as moving.
    const bool standing = !cart || std::abs(cart->Speed()) < kStands;
    // A new choice clears the memory of movement: the cart still stands for a moment after a
    // slider is applied, and without the reset that moment could read as an arrival. movedFor_
    // starts at -2, so the first call differs even from "no course" (-1).
    if (chosen != movedFor_) {
        movedFor_ = chosen;
        moved_ = false;
    }
    if (!standing) moved_ = true;
    float chosenValue = 0;
    if (chosen >= 0 && chosen < static_cast<int>(sc->courses.size())) {
        if (const engine::Slider* s =
                sc->courses[static_cast<std::size_t>(chosen)].speedSlider.Get())
            chosenValue = s->Value();
    }

    const bool pad = PadInHand();
    if (chosen < 0) {
        Say(title, "STOP ON THE DECK");
        Say(line, pad ? "LB or RB picks a line, Right sends the cart"
                      : "A slider sends the cart along its line");
    } else if (!standing || !moved_) {
        Say(title, "STAY ON THE DECK");
        Say(line, pad ? "Left slows the cart" : "Lower the slider to slow the cart");
    } else if (chosenValue <= 0) {
        Say(title, "THE CART STANDS");
        Say(line, pad ? "Right sends the cart on" : "Raise the slider to go on");
    } else {
        Say(title, "DRIVE OFF THE DECK");
        Say(line, "The cart has reached the dock");
    }

    // With course 1 of three chosen at 2.5, the lines read "not taken", "2.5 m/s", "not taken"; at
    // zero the middle one reads "stopped". Before any choice they all keep "cart stands".
    for (std::size_t i = 0; i < values.size() && i < sc->courses.size(); ++i) {
        std::string words = "cart stands";
        if (chosen >= 0 && static_cast<std::size_t>(chosen) != i) {
            words = "not taken";
        } else if (chosen >= 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f m/s", static_cast<double>(chosenValue));
            words = chosenValue > 0 ? text : "stopped";
        }
        Say(values[i], words);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        engine::Text* t = labels[i].Get();
        if (t)
            t->color = pad && static_cast<int>(i) == padLine_ ? kInHand : engine::Color{1, 1, 1, 1};
    }
}

void RidePanelLink::ReadPad() {
    SpeedControl* sc = control.Get();
    const engine::Object* p = panel.Get();
    // Only while the pad drives: on a page the d-pad moves the focus.
    if (!sc || sc->courses.empty() || !p || !p->ActiveInHierarchy() ||
        !engine::FocusNavigator::Get().suspended)
        return;
    const int last = static_cast<int>(sc->courses.size()) - 1;
    if (engine::Input::GetGamepadButtonDown(engine::GamepadButton::LeftShoulder)) --padLine_;
    if (engine::Input::GetGamepadButtonDown(engine::GamepadButton::RightShoulder)) ++padLine_;
    // Stops at the first and last course instead of wrapping round, which also keeps the index
    // below valid if the courses have become fewer.
    padLine_ = std::clamp(padLine_, 0, last);
    float step = 0;
    if (engine::Input::GetGamepadButtonDown(engine::GamepadButton::DpadRight)) step = kPadStep;
    if (engine::Input::GetGamepadButtonDown(engine::GamepadButton::DpadLeft)) step = -kPadStep;
    engine::Slider* s = sc->courses[static_cast<std::size_t>(padLine_)].speedSlider.Get();
    // Nothing is applied here: SpeedControl::Update notices the changed value. A line wiped to 1
    // by another choice asks for 2 m/s on its first press right.
    if (s && step != 0) s->SetValue(s->Value() + step);
}

void RidePanelLink::Show(bool shown) {
    engine::Object* p = panel.Get();
    if (!p || p->ActiveSelf() == shown) return;
    // The words are set before the panel appears, so it never opens with those of an earlier
    // moment.
    if (shown) ShowWords();
    p->SetActive(shown);
}

void RidePanelLink::OnEnable() {
    // Forgets any earlier time aboard, so the half second of grace cannot carry over from before
    // the component was disabled.
    lastAboard_ = -1e9;
    Show(Aboard());
}

void RidePanelLink::OnDisable() {
    Show(false);
}

void RidePanelLink::Update() {
    const double now = engine::Time::GameTime();
    if (Aboard()) lastAboard_ = now;
    // A vehicle last aboard at 10.0 s keeps the panel until 10.5 s, which bridges a short loss of
    // contact. This comes before ReadPad, which ignores the pad while the panel is hidden.
    Show(now - lastAboard_ <= kLeaveSeconds);
    ReadPad();
    ShowWords();
}

}  // namespace game
