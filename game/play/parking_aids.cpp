/*
 * Turns the player's vehicle and the level's bay into two driving aids: obstacle sensors with a
 * strip and a beep, and a panel showing which parts of the vehicle are in the bay. Update runs
 * both only while the level is really being driven and otherwise falls back to Rest, which hides
 * and silences everything. Sense measures the gaps and picks the beep that Sound then plays; Guide
 * combines the distance to the bay with the controller's three part flags. BayOf also serves the
 * camera rig's fit area.
 */
#include "game/play/parking_aids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/level_data.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "game/progress/game_settings.h"
#include "sdk/drive/vehicle_controller.h"

namespace game {
namespace {

namespace ps = parking_sensors;

constexpr engine::Color kUnlit{0.1f, 0.12f, 0.16f, 0.55f};
constexpr engine::Color kPartIn{0.3f, 0.82f, 0.3f, 1};
constexpr engine::Color kPartOut{0.92f, 0.26f, 0.24f, 1};

void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* obj = o.Get(); obj && obj->ActiveSelf() != on) obj->SetActive(on);
}

void Tint(const engine::Ref<engine::Image>& img, const engine::Color& c) {
    if (engine::Image* i = img.Get()) i->color = c;
}

}  // namespace

std::optional<BayPlace> BayOf(const GameManager& gm) {
    // A negative level turns into a huge unsigned value, so the one comparison below rejects both
    // ends of the range.
    const auto level = static_cast<std::size_t>(gm.shownLevel);
    if (level >= gm.Levels.size()) return std::nullopt;
    const engine::Object* root = gm.Levels[level].Get();
    const engine::Object* spot = root ? root->Find("ParkingSpot") : nullptr;
    if (!spot) return std::nullopt;
    // The radius stays 0 when the level has no data. Otherwise it is half the longer side: a bay
    // of 3 by 6 gives 3.
    BayPlace bay{spot->Position(), 0};
    if (const LevelData* data = LevelLibrary::Get().Level(gm.shownLevel))
        bay.radius = 0.5f * std::max(data->parking.size.x, data->parking.size.y);
    return bay;
}

// The order of the tests matters. The setting beats everything, and having all three parts in
// needs no distance. A single part in keeps the panel up even beyond kGuideRange, while a negative
// or infinite distance never counts as near.
ParkingAids::GuideState ParkingAids::GuideFor(bool guideOn, float distance, bool front, bool middle,
                                              bool back) {
    if (!guideOn) return GuideState::Hidden;
    if (front && middle && back) return GuideState::AllIn;
    const bool near = std::isfinite(distance) && distance >= 0 && distance <= kGuideRange;
    return near || front || middle || back ? GuideState::Guiding : GuideState::Hidden;
}

const char* ParkingAids::Name(GuideState state) {
    switch (state) {
        case GuideState::Guiding:
            return "guiding";
        case GuideState::AllIn:
            return "allIn";
        default:
            return "hidden";
    }
}

void ParkingAids::Update() {
    GameManager* gm = GameManager::instance.Get();
    engine::Object* car = gm ? gm->player.Get() : nullptr;
    // The car is null whenever the controller is, so the later uses of `gm` are covered by the
    // first test. Stopped time and open pages count as not driving, which keeps the beeper quiet
    // behind the pause page.
    const bool running = car && car->ActiveInHierarchy() && !gm->isPageThere &&
                         engine::Time::TimeScale() > 0 && gm->ActivePages().empty();
    if (!running) {
        Rest();
        return;
    }
    const float dt = engine::Time::DeltaTime();
    Sense(*car, dt);
    Guide(*car);
}

void ParkingAids::OnDisable() {
    Rest();
}

// Called on every frame that is not driven as well as on disable, so it has to bear repetition:
// objects are switched and the tone stopped only if their state differs.
void ParkingAids::Rest() {
    sensorsOn = false;
    gaps = {};
    beep = {};
    guide = GuideState::Hidden;
    Show(sensorStrip, false);
    Show(guidePanel, false);
    if (engine::AudioSource* tone = toneSource.Get(); tone && tone->IsPlaying()) tone->Stop();
}

void ParkingAids::Sense(engine::Object& car, float dt) {
    sensorsOn = GameSettings::Sensors();
    const auto* vehicle = car.GetComponent<sdk::drive::VehicleController>();
    // With the sensors off or no vehicle controller on the car, the gaps are left empty and pass
    // through the same code below, which hides the strip.
    gaps = sensorsOn && vehicle ? ps::Measure(car, vehicle->Setup()) : ps::Gaps{};
    const bool any = gaps.front || gaps.rear;
    Show(sensorStrip, any);
    if (any) {
        ShowStrip(frontSegments, frontGap, gaps.front);
        ShowStrip(rearSegments, rearGap, gaps.rear);
    }
    // The previous beep is kept to spot the change into Pulsed. Filling the timer then makes
    // Sound's test pass in this same frame; while the mode stays Pulsed the timer runs on, even if
    // the interval changes.
    const ps::Beep was = beep;
    beep = ps::BeepFor(gaps.Nearest());
    // The first beep comes at once when an obstacle comes into range.
    if (beep.mode == ps::Beep::Mode::Pulsed && was.mode != ps::Beep::Mode::Pulsed)
        sinceBeep_ = beep.interval;
    Sound(dt);
}

// The continuous tone is started and stopped on its own source, while pulses are single shots
// counted out by the timer.
void ParkingAids::Sound(float dt) {
    engine::AudioSource* tone = toneSource.Get();
    const bool continuous = beep.mode == ps::Beep::Mode::Continuous;
    if (tone && continuous && !tone->IsPlaying()) tone->Play();
    if (tone && !continuous && tone->IsPlaying()) tone->Stop();
    if (beep.mode != ps::Beep::Mode::Pulsed) return;
    sinceBeep_ += dt;
    if (sinceBeep_ < beep.interval) return;
    // The timer restarts from 0 and drops the remainder, so there is at most one beep a frame.
    // With an interval of 0.2 s and frames of 0.016 s, the beep falls on the 13th frame, at 0.208
    // s.
    sinceBeep_ = 0;
    ++beepsPlayed;
    if (engine::AudioSource* b = beepSource.Get(); b && b->clip) b->PlayOneShot(b->clip);
}

void ParkingAids::ShowStrip(const std::vector<engine::Ref<engine::Image>>& segments,
                            const engine::Ref<engine::Text>& label, std::optional<float> gap) {
    // Segments light from index 0 upwards: with 2 lit out of 4, the first two take the gap's
    // colour and the others stay unlit.
    const int lit = ps::LitSegments(gap, static_cast<int>(segments.size()));
    const engine::Color colour = gap ? ps::ColourFor(*gap) : kUnlit;
    for (std::size_t i = 0; i < segments.size(); ++i)
        Tint(segments[i], static_cast<int>(i) < lit ? colour : kUnlit);
    if (engine::Text* t = label.Get()) {
        // The dashes stand when this end has no reading, which happens when only the other end
        // sees an obstacle. A gap of 1.24 reads "1.2m".
        char buf[16] = "--";
        if (gap) std::snprintf(buf, sizeof buf, "%.1fm", static_cast<double>(*gap));
        if (t->text != buf) t->text = buf;
    }
}

void ParkingAids::Guide(engine::Object& car) {
    // The instance is used unchecked because Update has already found it in this frame; a new
    // caller would have to test it first.
    GameManager& gm = *GameManager::instance.Get();
    const auto bay = BayOf(gm);
    // Without a bay the stored distance is -1, while GuideFor is given infinity. Neither counts as
    // near, so only the part flags could still bring the panel up.
    bayDistance = bay ? glm::length(car.Position() - bay->centre) : -1;
    guide = GuideFor(GameSettings::Guide(), bay ? bayDistance : INFINITY, gm.isFront, gm.isMiddle,
                     gm.isback);
    Show(guidePanel, guide != GuideState::Hidden);
    if (guide != GuideState::Hidden) {
        Tint(guideFront, gm.isFront ? kPartIn : kPartOut);
        Tint(guideMiddle, gm.isMiddle ? kPartIn : kPartOut);
        Tint(guideBack, gm.isback ? kPartIn : kPartOut);
    }
}

}  // namespace game
