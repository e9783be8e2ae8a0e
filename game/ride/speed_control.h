#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class Object;
class Slider;
}  // namespace engine

namespace sdk::track {
class Cart;
class TrackPiece;
}  // namespace sdk::track

namespace game {

// One selectable course of a ride: its slider sets the speed, `track` is its first piece.
struct Course {
    engine::Ref<engine::Slider> speedSlider;
    float lastSliderValue = 1;
    engine::Ref<sdk::track::TrackPiece> track;
};

// The ride's sliders: the first slider moved (while a level controller is alive) picks its course
// for the player's cart and sets every piece of that course to its value in m/s; the stop sound,
// the slider-bound volumes and the wheel animations follow. One per scene with a ride.
class SpeedControl : public engine::Component {
  public:
    static engine::Ref<SpeedControl> instance;

    std::vector<Course> courses;
    engine::Ref<sdk::track::Cart> cart;
    // Objects carrying a SoundBaseOnSlider; each is told "ChangeOfVolue".
    std::vector<engine::Ref<engine::Object>> allSoundBase;
    engine::Template stopat1Prefab;
    std::vector<engine::Ref<engine::Animator>> allWheelAnim;
    // Whether the scene's level controller is alive; unset, the live LevelController counts.
    std::function<bool()> levelControllerAlive;
    // The course applied last (its index in `courses`), -1 before a slider was first applied:
    // until then the cart stands where the level put it, whatever the sliders show.
    int chosenCourse = -1;

    void Awake() override;
    void Start() override;
    void Update() override;

    void WipeSliders();
    void UpdateTrackSpeed();
    void UpdateTrackSpeedByTime();

    ENGINE_CALLABLE(SpeedControl, WipeSliders, UpdateTrackSpeed, UpdateTrackSpeedByTime)

  private:
    void Apply(Course& course, float v);
    void LowerFirstSlider(float by);
    engine::Routine SlowDown();
};

// The slider of the live speed control's course whose widget object has that name, or null.
engine::Slider* FindRideSlider(std::string_view name);

}  // namespace game
