#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/vehicle/parking_sensors.h"

namespace engine {
class AudioSource;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class GameManager;

// The middle of the parking bay of the level on screen and its radius (half its length), if
// the level has one.
struct BayPlace {
    engine::Vec3 centre{0};
    float radius = 0;
};
std::optional<BayPlace> BayOf(const GameManager& gm);

// The driving aids of a level, on the HUD: the parking sensors' strip and beep, and near the
// bay the guide that shows which of the three parts of the vehicle stand in their triggers (the
// gear lever's own cue, GearCue, pulses its P then). Each aid follows its setting at once
// (GameSettings::Sensors, GameSettings::Guide); both rest while the game is paused or a page is
// up.
class ParkingAids : public engine::Component {
  public:
    // The guide shows within this distance of the bay's middle (metres), or once a part is in.
    static constexpr float kGuideRange = 14;

    // The guide's look: hidden, showing the parts (each green when in, red when out), or with
    // all three in.
    enum class GuideState { Hidden, Guiding, AllIn };
    static GuideState GuideFor(bool guideOn, float bayDistance, bool front, bool middle, bool back);
    static const char* Name(GuideState state);  // "hidden", "guiding", "allIn"

    // Laid out by the scene.
    engine::Ref<engine::Object> sensorStrip;  // shown while an obstacle is in range
    std::vector<engine::Ref<engine::Image>> frontSegments, rearSegments;  // nearest first
    engine::Ref<engine::Text> frontGap, rearGap;
    engine::Ref<engine::Object> guidePanel;
    engine::Ref<engine::Image> guideFront, guideMiddle, guideBack;
    engine::Ref<engine::AudioSource> beepSource;  // one-shot beeps
    engine::Ref<engine::AudioSource> toneSource;  // the looping tone

    // What the aids read this frame (for the state dump and tests).
    bool sensorsOn = false;
    parking_sensors::Gaps gaps;
    parking_sensors::Beep beep;
    int beepsPlayed = 0;
    GuideState guide = GuideState::Hidden;
    float bayDistance = -1;  // metres, -1 without a bay

    void Update() override;
    void OnDisable() override;

  private:
    void Rest();
    void Sense(engine::Object& car, float dt);
    void Sound(float dt);
    void Guide(engine::Object& car);
    void ShowStrip(const std::vector<engine::Ref<engine::Image>>& segments,
                   const engine::Ref<engine::Text>& label, std::optional<float> gap);

    float sinceBeep_ = 0;
};

}  // namespace game
