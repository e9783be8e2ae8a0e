/*
 * Turns a moved slider into a ride: Update compares each slider with the value last applied, and
 * Apply makes the moved one the chosen course, puts the cart on its track if needed and writes the
 * speed into the track pieces. Other code changes the speed by moving a slider and leaving the
 * rest to Update. This works only while every slider and its remembered value are kept in step.
 */
#include "game/ride/speed_control.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/level/level_controller.h"
#include "game/progress/game_data.h"
#include "sdk/track/cart.h"
#include "sdk/track/track_piece.h"

namespace game {

engine::Ref<SpeedControl> SpeedControl::instance;

namespace {

constexpr float kStopSoundSeconds = 2;

}  // namespace

void SpeedControl::Awake() {
    instance = this;
}

// Takes the first cart that is not computer driven. With none found and none assigned beforehand,
// Update has nothing to do.
void SpeedControl::Start() {
    for (sdk::track::Cart* c : sdk::track::Cart::FindAll(engine::Game())) {
        if (!c->computerDriven) {
            cart = c;
            break;
        }
    }
}

void SpeedControl::Update() {
    if (!cart) return;
    for (Course& course : courses) {
        engine::Slider* slider = course.speedSlider.Get();
        if (!slider || slider->Value() == course.lastSliderValue) continue;
        const bool alive =
            levelControllerAlive ? levelControllerAlive() : LevelController::live.Alive();
        // The remembered value is left alone, so a slider moved while no level controller is alive
        // is still applied once one is.
        if (!alive) continue;
        Apply(course, slider->Value());
        return;  // one course a frame
    }
}

// `course` must be an element of `courses`, since its index comes from its address, and its slider
// must exist. The stop sound is decided first, because the comparison needs the previous value
// that WipeSliders overwrites.
void SpeedControl::Apply(Course& course, float v) {
    // A lowered slider (or one at zero) sounds the stop.
    if ((v <= 0 || v < course.lastSliderValue) && !GameData::IsSoundOff() && stopat1Prefab) {
        if (engine::Object* fx = engine::Game().Instantiate(stopat1Prefab)) {
            engine::Game().Destroy(*fx, kStopSoundSeconds);
        }
    }
    for (const auto& o : allSoundBase) {
        if (engine::Object* obj = o.Get()) obj->SendMessage("ChangeOfVolue");
    }

    engine::Slider& slider = *course.speedSlider;
    const float max = slider.MaxValue();
    const float w = max != 0 ? v * 1.5f / max : 0.0f;
    // With a maximum of 8, a value of 4 gives 0.75, while 2 gives 0.375 and is raised to 0.5 so
    // that slow wheels still visibly turn. Exactly 0 stays 0 and stops them.
    const float a = (w > 0.4f || w == 0) ? w : 0.5f;
    for (const auto& anim : allWheelAnim) {
        if (engine::Animator* an = anim.Get()) {
            an->speed = a;
            an->SetFloat("Speed", a);
        }
    }

    // The wipe resets this slider too, so its value has to be put back afterwards, together with
    // the remembered one; otherwise the next Update would take the difference for another move.
    WipeSliders();
    slider.SetValue(v);
    course.lastSliderValue = v;
    chosenCourse = static_cast<int>(&course - courses.data());

    sdk::track::Cart* c = cart.Get();
    const std::vector<sdk::track::TrackPiece*> pieces =
        sdk::track::CoursePieces(course.track.Get());
    // A cart already on one of this course's pieces keeps its place and only changes speed. From
    // elsewhere it is set at the start of the first piece, with its old velocity cleared so that
    // it does not carry over.
    if (c && !pieces.empty() &&
        std::find(pieces.begin(), pieces.end(), c->CurrentTrack()) == pieces.end()) {
        sdk::track::TrackPiece* first = pieces.front();
        c->SetCurrentTrack(first);
        const sdk::track::TrackPose start = first->StartPose();
        c->GetObject().SetPosition(start.position);
        c->GetObject().SetRotation(start.rotation);
        c->Body().SetVelocity(engine::Vec3(0));
    }
    for (sdk::track::TrackPiece* p : pieces) {
        p->motorTargetSpeed = v;
        p->brakeTargetSpeed = v;
    }
}

// Sliders and remembered values go to 1 together, so Update sees no move and the track pieces keep
// their speeds.
void SpeedControl::WipeSliders() {
    for (Course& course : courses) {
        if (engine::Slider* s = course.speedSlider.Get()) s->SetValue(1);
        course.lastSliderValue = 1;
    }
}

void SpeedControl::UpdateTrackSpeed() {
    LowerFirstSlider(0.01f);
}

void SpeedControl::UpdateTrackSpeedByTime() {
    StartRoutine(SlowDown());
}

void SpeedControl::LowerFirstSlider(float by) {
    if (courses.empty()) return;
    if (engine::Slider* s = courses.front().speedSlider.Get()) s->SetValue(s->Value() - by);
}

// Courses without a slider are passed over, and the first match wins if names repeat.
engine::Slider* FindRideSlider(std::string_view name) {
    SpeedControl* control = SpeedControl::instance.Get();
    if (!control) return nullptr;
    for (const Course& c : control->courses) {
        engine::Slider* s = c.speedSlider.Get();
        if (s && s->GetObject().name == name) return s;
    }
    return nullptr;
}

// Six steps of 0.1, a quarter second apart: 0.6 in all, the last one 1.5 s after the start.
engine::Routine SpeedControl::SlowDown() {
    co_await engine::WaitSeconds{0.25};
    engine::Log::Info("Updating ");
    LowerFirstSlider(0.1f);
    for (int i = 0; i < 5; ++i) {
        co_await engine::WaitSeconds{0.25};
        LowerFirstSlider(0.1f);
    }
}

}  // namespace game
