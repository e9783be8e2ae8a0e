// The solution path driven through real pointer events, as a player's fingers or mouse would:
// the scenario commands touch-autopilot and mouse-autopilot. The hands press the driving panel's
// pedals and steering arrows (fingers may turn its wheel instead) where they show on the screen
// at the run's size, drag a ride's slider to the stop's value and, once the vehicle stands in
// the bay, tap the gear lever into D and then P. Fingers hold several controls at once; the one
// mouse pointer goes from control to control. A control that no press reaches (off the screen,
// under another widget) fails the command and names what is in the way.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/scenario.h"
#include "app/touch_subsystem.h"
#include "content/level_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/scripted_input.h"
#include "engine/input/touch.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "engine/ui/slider.h"
#include "game/play/autopilot.h"
#include "game/play/game_manager.h"
#include "game/ride/speed_control.h"
#include "game/vehicle/mobile_buttons.h"
#include "sdk/drive/touch_controls.h"
#include "sdk/drive/vehicle_controller.h"

namespace app {
namespace {

using Args = ScenarioRunner::Args;
using Step = ScenarioRunner::Step;
using engine::Vec2;
using sdk::drive::TouchButton;

engine::ScriptedInput& Pointers() {
    static engine::ScriptedInput pointers;
    return pointers;
}

// A name in double quotes (built by appending: GCC 12 warns wrongly about "\"" + text).
std::string Quoted(const std::string& name) {
    std::string q;
    q.reserve(name.size() + 2);
    q.append(1, '"').append(name).append(1, '"');
    return q;
}

bool OnScreen(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::Screen::Width()) &&
           p.y < static_cast<float>(engine::Screen::Height());
}

// Why no press reaches a widget at a point: off the screen, or what a press there meets.
std::string Unreachable(const engine::Object& widget, Vec2 at) {
    char where[96];
    std::snprintf(where, sizeof where, "(%.0f, %.0f) of %d x %d", at.x, at.y,
                  engine::Screen::Width(), engine::Screen::Height());
    if (!widget.ActiveInHierarchy()) return Quoted(widget.name) + " is hidden";
    if (!OnScreen(at)) return Quoted(widget.name) + " is off the screen, at " + where;
    const engine::Object* hit = engine::ui::HitTest(at);
    return "no press reaches " + Quoted(widget.name) + ": at " + where + " it meets " +
           (hit ? Quoted(hit->Path()) : std::string("nothing that takes a press"));
}

// Whether a press at the point works the widget.
bool Reaches(const engine::Object& widget, Vec2 p) {
    return OnScreen(p) && engine::ui::InteractableAt(p) == &widget;
}

// A point where a press works the widget: its middle, else the first of a grid over it.
std::optional<Vec2> PressPoint(const engine::Object& widget, std::string& why) {
    const engine::Rect r = engine::ui::ScreenRect(widget);
    if (widget.ActiveInHierarchy()) {
        static constexpr float kAt[] = {0.5f, 0.3f, 0.7f, 0.15f, 0.85f};
        for (float fy : kAt) {
            for (float fx : kAt) {
                const Vec2 p = r.min + r.size * Vec2(fx, fy);
                if (Reaches(widget, p)) return p;
            }
        }
    }
    why = Unreachable(widget, r.Center());
    return std::nullopt;
}

// The screen point of a slider's track that stands for a value.
Vec2 SliderPoint(const engine::Slider& s, float value) {
    const engine::Rect r = engine::ui::ScreenRect(s.GetObject());
    const float span = s.MaxValue() - s.MinValue();
    float t = span != 0 ? std::clamp((value - s.MinValue()) / span, 0.0f, 1.0f) : 0.0f;
    using Dir = engine::Slider::Direction;
    if (s.direction == Dir::RightToLeft || s.direction == Dir::TopToBottom) t = 1 - t;
    const bool vertical = s.direction == Dir::BottomToTop || s.direction == Dir::TopToBottom;
    // Half a pixel inside the ends: the rectangle's far edge belongs to the next widget.
    const auto along = [](float lo, float size, float share) {
        return std::clamp(lo + share * size, lo + 0.5f, lo + std::max(size - 0.5f, 0.5f));
    };
    const Vec2 c = r.Center();
    return vertical ? Vec2(c.x, along(r.min.y, r.size.y, t))
                    : Vec2(along(r.min.x, r.size.x, t), c.y);
}

// The player's hands on the panel, for the pilot.
class PointerHands {
  public:
    PointerHands(bool mouse, engine::Ref<game::MobileButtons> panel)
        : mouse_(mouse), panel_(panel) {}

    const std::string& Failure() const { return failure_; }

    // The pilot's pedals and steering for this frame, pressed as they can be.
    void Drive(float gas, float brake, float steer) {
        if (parking_ || !failure_.empty()) return;
        if (!SteeringChosen()) return;
        if (slider_) {
            DragSlider();
            return;
        }
        const std::array<float, kControls> wish = {gas, brake, std::max(0.0f, -steer),
                                                   std::max(0.0f, steer)};
        if (mouse_) {
            MouseDrive(wish);
        } else if (panel_->Mode() == 2) {
            FingersDrive({gas, brake, 0, 0});
            Wheel(steer, gas > 0 || brake > 0 || steer != 0);
        } else {
            FingersDrive(wish);
        }
    }

    // A ride stop's slider, dragged to the value over the next frames.
    void MoveSlider(const std::string& name, float value) { slider_ = SliderDrag{name, value}; }

    // Every pointer up.
    void LetGo() {
        for (int c = 0; c < kControls; ++c)
            Lift(c);
        Wheel(0, false);
        if (tapDown_) {
            Pointers().PointerUp(tapAt_, TapPointer());
            tapDown_ = false;
        }
    }

    // After the drive: the lever tapped into D, half a second later into P. True once done
    // (or failed).
    bool ShiftIntoPark() {
        if (!parking_) {
            parking_ = true;
            LetGo();
            return false;
        }
        if (!failure_.empty()) return true;
        if (frame_ > 0) {
            --frame_;
            return false;
        }
        static const char* kSteps[] = {"GearD", "GearP"};
        if (gearStep_ >= 2) return true;
        if (Tap(kSteps[gearStep_])) {
            ++gearStep_;
            frame_ = 30;  // the lever slides in 0.15 s; the second tap waits as a player would
        }
        return gearStep_ >= 2 && frame_ == 0;
    }

  private:
    enum Control { kGas, kBrake, kLeft, kRight, kControls };
    static constexpr int kPatience = 120;  // frames a wanted control may stay out of reach
    static constexpr int kWheelFinger = 4;
    static constexpr int kTapFinger = 5;   // the finger that taps buttons and drags sliders
    static constexpr int kDragFrames = 8;  // a slider's drag, from its value to the new one
    static constexpr int kDwell = 6;       // frames the mouse holds a control at the least
    // At full lock an arrow keeps the mouse longer once the vehicle rolls: the wheels turn back
    // as soon as it is let go, and a long vehicle needs the lock held through a bend. Slower, the
    // pedal needs the mouse back soon, or the vehicle stops.
    static constexpr int kFullLockDwell = 30;
    static constexpr float kRollingKmh = 6;
    static constexpr float kMostOwed = 20;  // frames of press a control may be owed

    struct SliderDrag {
        std::string name;
        float value = 0;
        int frame = -1;  // -1 until the press
        int waited = 0;
        Vec2 from{0, 0}, to{0, 0};
    };

    int TapPointer() const { return mouse_ ? engine::kMousePointerId : kTapFinger; }
    int FingerOf(int c) const { return mouse_ ? engine::kMousePointerId : c; }

    TouchButton* ButtonOf(int c) const {
        game::MobileButtons* p = panel_.Get();
        if (!p) return nullptr;
        const engine::Ref<TouchButton>* refs[] = {&p->gasButton, &p->brakeButton, &p->leftButton,
                                                  &p->rightButton};
        return refs[c]->Get();
    }

    // Out of reach for too long: the failure names why.
    void OutOfReach(int& waited, const std::string& why) {
        if (++waited > kPatience) failure_ = why;
    }

    // Fingers steer with the arrows or the wheel, the mouse with the arrows: the steering
    // mode's button is tapped when another mode is on (tilt takes no pointer).
    bool SteeringChosen() {
        game::MobileButtons* p = panel_.Get();
        if (!p) {
            failure_ = "the driving panel went away";
            return false;
        }
        const int mode = p->Mode();
        if ((mode == 0 || (mode == 2 && !mouse_)) && !tapDown_) return true;
        Tap("ArrowBtn");
        return false;
    }

    // A point on the wheel's rim, degrees clockwise from its top.
    static Vec2 OnRim(const sdk::drive::SteeringWheel& wheel, float degrees) {
        const engine::Rect r = engine::ui::ScreenRect(wheel.GetObject());
        const float a = glm::radians(degrees);
        return r.Center() + r.size.x * 0.35f * Vec2(std::sin(a), std::cos(a));
    }

    // A finger on the wheel's rim turns it towards the steering, at most 30 degrees a frame; it
    // is let go once nothing is driven (the wheel springs back by itself).
    void Wheel(float steer, bool driving) {
        game::MobileButtons* p = panel_.Get();
        sdk::drive::SteeringWheel* wheel = p ? p->steeringWheel.Get() : nullptr;
        if (!driving || !wheel) {
            if (wheelDown_) Pointers().PointerUp(wheelAt_, kWheelFinger);
            wheelDown_ = false;
            return;
        }
        const float want = std::clamp(steer, -1.0f, 1.0f) * wheel->maxAngle;
        if (!wheelDown_) {
            if (std::abs(want) < 1) return;
            wheelAngle_ = wheel->Angle();
            wheelAt_ = OnRim(*wheel, wheelAngle_);
            if (!Reaches(wheel->GetObject(), wheelAt_)) {
                OutOfReach(wheelWaited_, Unreachable(wheel->GetObject(), wheelAt_));
                return;
            }
            wheelWaited_ = 0;
            Pointers().PointerDown(wheelAt_, kWheelFinger);
            wheelDown_ = true;
            return;
        }
        wheelAngle_ += std::clamp(want - wheel->Angle(), -30.0f, 30.0f);
        wheelAt_ = OnRim(*wheel, wheelAngle_);
        Pointers().PointerMove(wheelAt_, kWheelFinger);
    }

    // One tap on a button by name, down in one frame and up in the next: true when the tap is
    // over.
    bool Tap(const char* name) {
        if (tapDown_) {
            Pointers().PointerUp(tapAt_, TapPointer());
            tapDown_ = false;
            tapWaited_ = 0;
            return true;
        }
        engine::Object* button = engine::Game().FindObject(name, true);
        if (!button) {
            failure_ = "no " + Quoted(name) + " in this scene";
            return false;
        }
        std::string why;
        const auto at = PressPoint(*button, why);
        if (!at) {
            OutOfReach(tapWaited_, why);
            return false;
        }
        tapAt_ = *at;
        Pointers().PointerDown(tapAt_, TapPointer());
        tapDown_ = true;
        return false;
    }

    bool Press(int c) {
        TouchButton* b = ButtonOf(c);
        if (!b) return false;
        std::string why;
        const auto at = PressPoint(b->GetObject(), why);
        if (!at) {
            OutOfReach(waited_[c], why);
            return false;
        }
        waited_[c] = 0;
        Pointers().PointerDown(*at, FingerOf(c));
        down_[c] = true;
        at_[c] = *at;
        return true;
    }

    void Lift(int c) {
        if (!down_[c]) return;
        Pointers().PointerUp(at_[c], FingerOf(c));
        down_[c] = false;
    }

    // The press a control wants now: held while its value is below the wish, let go above it
    // (the button's value rises and falls over a few frames, so it swings about the wish).
    bool WantsDown(int c, float wish) const {
        if (wish < 0.02f) return false;
        if (wish > 0.95f) return true;
        const TouchButton* b = ButtonOf(c);
        return b && b->Value() < wish;
    }

    // A finger for each control.
    void FingersDrive(const std::array<float, kControls>& wish) {
        for (int c = 0; c < kControls; ++c) {
            const bool want = WantsDown(c, wish[c]);
            if (want && !down_[c]) {
                Press(c);
            } else if (!want) {
                Lift(c);
                waited_[c] = 0;
            }
        }
    }

    // The one mouse pointer shares its time between the controls: each is owed its wish a
    // frame and is paid a frame while held; the pointer stays at least kDwell frames on one (a
    // shorter press hardly moves the button) and then goes to the control owed the most. Between
    // the arrows it slides without letting go; elsewhere it is let go in one frame and pressed
    // in the next. Setting off, the pedal keeps it: the vehicle changes direction only under a
    // pedal held for a moment.
    void MouseDrive(const std::array<float, kControls>& wish) {
        for (int c = 0; c < kControls; ++c)
            owed_[c] = wish[c] < 0.02f ? 0.0f : std::min(owed_[c] + wish[c], kMostOwed);
        const bool setOff = Standing() && (wish[kGas] > 0.95f || wish[kBrake] > 0.95f);
        const auto mostOwed = [&](int except) {
            int best = -1;
            for (int c = 0; c < kControls; ++c) {
                if (c == except || wish[c] < 0.02f) continue;
                if (setOff && c >= kLeft) continue;
                if (best < 0 || owed_[c] > owed_[best]) best = c;
            }
            return best;
        };
        const int held = HeldControl();
        if (held >= 0) {
            owed_[held] -= 1;
            ++dwell_;
            const int other = mostOwed(held);
            const bool pedalFirst = setOff && held <= kBrake;
            const bool lockHeld = held >= kLeft && wish[held] > 0.9f && Speed() > kRollingKmh;
            const bool stay = wish[held] >= 0.02f &&
                              (pedalFirst || dwell_ < (lockHeld ? kFullLockDwell : kDwell) ||
                               (owed_[held] > 0 && (other < 0 || owed_[other] <= owed_[held])));
            if (stay) return;
            if (held >= kLeft && other >= kLeft && owed_[other] >= 1) {
                if (TouchButton* b = ButtonOf(other)) {
                    std::string why;
                    if (const auto at = PressPoint(b->GetObject(), why)) {
                        Pointers().PointerMove(*at, engine::kMousePointerId);
                        down_[held] = false;
                        down_[other] = true;
                        at_[other] = *at;
                        dwell_ = 0;
                        return;
                    }
                }
            }
            Lift(held);
            return;  // pressed again from the next frame
        }
        const int best = mostOwed(-1);
        for (int c = 0; c < kControls; ++c) {
            if (c != best) waited_[c] = 0;
        }
        if (best >= 0 && owed_[best] >= 1 && Press(best)) dwell_ = 0;
    }

    // The player vehicle's speed either way, km/h.
    static float Speed() {
        game::GameManager* gm = game::GameManager::instance.Get();
        engine::Object* car = gm ? gm->player.Get() : nullptr;
        const auto* c = car ? car->GetComponent<sdk::drive::VehicleController>() : nullptr;
        return c ? std::abs(c->ForwardSpeed()) : 0.0f;
    }

    static bool Standing() { return Speed() < 2; }

    int HeldControl() const {
        for (int c = 0; c < kControls; ++c) {
            if (down_[c]) return c;
        }
        return -1;
    }

    // The ride's slider: pressed where it stands, dragged to the wanted value in even steps,
    // let go there, and read.
    void DragSlider() {
        SliderDrag& d = *slider_;
        if (d.frame < 0) {
            LetGoOfControls();
            if (HeldControl() >= 0) return;
            engine::Slider* s = game::FindRideSlider(d.name);
            if (!s) {
                OutOfReach(d.waited, "the ride has no slider " + Quoted(d.name));
                return;
            }
            d.from = SliderPoint(*s, s->Value());
            d.to = SliderPoint(*s, d.value);
            const engine::Object& obj = s->GetObject();
            if (!obj.ActiveInHierarchy() || !Reaches(obj, d.from) || !Reaches(obj, d.to)) {
                OutOfReach(d.waited, Unreachable(obj, Reaches(obj, d.from) ? d.to : d.from));
                return;
            }
            Pointers().PointerDown(d.from, TapPointer());
            d.frame = 0;
            return;
        }
        ++d.frame;
        const float share = std::min(1.0f, static_cast<float>(d.frame) / kDragFrames);
        const Vec2 at = d.from + (d.to - d.from) * share;
        if (d.frame < kDragFrames) {
            Pointers().PointerMove(at, TapPointer());
        } else if (d.frame == kDragFrames) {
            Pointers().PointerUp(at, TapPointer());
        } else {
            const engine::Slider* s = game::FindRideSlider(d.name);
            const float got = s ? s->Value() : 0.0f;
            const float step = s && s->WholeNumbers() ? 0.5f : 0.02f * (s ? s->MaxValue() : 1.0f);
            if (!s || std::abs(got - d.value) > step + 1e-3f) {
                char line[160];
                std::snprintf(line, sizeof line, "dragging %s to %.2f left it at %.2f",
                              Quoted(d.name).c_str(), d.value, got);
                failure_ = line;
            }
            slider_.reset();
        }
    }

    void LetGoOfControls() {
        for (int c = 0; c < kControls; ++c)
            Lift(c);
    }

    bool mouse_;
    engine::Ref<game::MobileButtons> panel_;
    std::string failure_;
    std::array<bool, kControls> down_{};
    std::array<Vec2, kControls> at_{};
    std::array<int, kControls> waited_{};
    std::array<float, kControls> owed_{};  // frames of press each control is owed (mouse)
    int dwell_ = 0;                        // frames the mouse has held its control
    std::optional<SliderDrag> slider_;
    bool wheelDown_ = false;
    float wheelAngle_ = 0;  // where the finger is on the rim
    Vec2 wheelAt_{0, 0};
    int wheelWaited_ = 0;
    bool tapDown_ = false;
    Vec2 tapAt_{0, 0};
    int tapWaited_ = 0;
    bool parking_ = false;
    int gearStep_ = 0;
    int frame_ = 0;
};

Step PointerAutopilot(bool mouse, ScenarioRunner& runner) {
    game::MobileButtons* panel = game::MobileButtons::agent.Get();
    if (!panel) return Step::Fail("the level has no driving panel");
    if (!panel->Enabled())
        return Step::Fail("the driving panel is off (the controls are the keyboard)");
    game::GameManager* gm = game::GameManager::instance.Get();
    engine::Object* car = gm ? gm->player.Get() : nullptr;
    if (!car || !car->GetComponent<sdk::drive::VehicleController>()) {
        return Step::Fail("the level has no player vehicle");
    }
    const game::LevelData* level = game::LevelLibrary::Get().Level(gm->shownLevel);
    if (!level) return Step::Fail("level " + std::to_string(gm->shownLevel) + " has no content");
    auto& pilot = car->AddComponent<game::Autopilot>();
    pilot.FollowSolution(*level);
    auto hands = std::make_shared<PointerHands>(mouse, engine::Ref<game::MobileButtons>(panel));
    pilot.hands = [hands](float g, float b, float s) { hands->Drive(g, b, s); };
    pilot.rideHand = [hands](const std::string& slider, float value) {
        hands->MoveSlider(slider, value);
    };
    engine::Ref<game::Autopilot> ref(&pilot);
    auto parking = std::make_shared<bool>(false);
    Step step;
    step.waitUntil = [ref, hands, parking, &runner] {
        game::Autopilot* p = ref.Get();
        game::GameManager* g = game::GameManager::instance.Get();
        const bool driving = p && g && !g->isPageThere && hands->Failure().empty();
        if (!*parking) {
            if (driving && !p->Done()) return false;
            // Stopped in the bay: the lever goes into P; a page that came up ends the drive.
            *parking = driving;
            if (p) engine::Game().Destroy(*p);
        }
        if (*parking && g && !hands->ShiftIntoPark()) return false;
        hands->LetGo();
        if (!hands->Failure().empty()) runner.FailWait(hands->Failure());
        return true;
    };
    step.waitUntilTimeout = 300;
    return step;
}

}  // namespace

void RegisterPointerPilot() {
    ScenarioRunner::Register(
        "touch-autopilot", "touch-autopilot", 0, 0,
        [](const Args&, ScenarioRunner& r) { return PointerAutopilot(false, r); });
    ScenarioRunner::Register(
        "mouse-autopilot", "mouse-autopilot", 0, 0,
        [](const Args&, ScenarioRunner& r) { return PointerAutopilot(true, r); });
}

}  // namespace app
