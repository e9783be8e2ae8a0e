// The level's side of the driving panel: the layout of the brake button and the steering-mode
// buttons for a mode, the engine-sound ramps that follow the gas pedal in D, the brake sound,
// the camera button's click and the first-run sound default.
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "game/vehicle/gear_manager.h"
#include "game/vehicle/mobile_buttons.h"

namespace game {

namespace {

struct ModeLayout {
    engine::Vec2 anchor;  // the brake button's anchor, minimum and maximum alike
    engine::Vec2 position;
    bool arrow, accel, steering;  // which mode buttons can be pressed
};

// By steering mode: 0 buttons, 1 tilt, 2 steering wheel. In tilt mode the steering buttons are
// gone and the brake moves to the bottom-left corner.
constexpr ModeLayout kModeLayouts[] = {
    {{1, 0}, {-373, 117}, false, true, true},
    {{0, 0}, {173, 117}, true, false, true},
    {{1, 0}, {-373, 117}, true, true, false},
};

const ModeLayout* LayoutFor(int index) {
    return index >= 0 && index < 3 ? &kModeLayouts[index] : nullptr;
}

void PlaceBrake(const GameManager::ObjRef& brake, const ModeLayout& layout) {
    engine::Object* o = brake.Get();
    auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return;
    rt->SetAnchor(layout.anchor);
    rt->anchoredPosition = layout.position;
}

void SetClickable(const engine::Ref<engine::Button>& button, bool clickable) {
    if (engine::Button* b = button.Get()) b->interactable = clickable;
}

constexpr int kRampSteps = 30;
constexpr float kRampStep = 0.01f;
constexpr double kRampWait = 0.01;

}  // namespace

void GameManager::CheckControl(int index) {
    const ModeLayout* layout = LayoutFor(index);
    if (!layout) return;
    PlaceBrake(brakeNormal, *layout);
    SetClickable(arrowBtn, layout->arrow);
    SetClickable(accelBtn, layout->accel);
    SetClickable(steeringBtn, layout->steering);
}

void GameManager::ChangeController(int index) {
    if (const ModeLayout* layout = LayoutFor(index)) PlaceBrake(brakeNormal, *layout);
    CheckControl(index);
}

void GameManager::Accelerat() {
    if (GearManager::gearisIn != 1) return;
    StopRoutine(accelRoutine);
    accelRoutine = StartRoutine(IncreaseVolue());
}

void GameManager::OnReleaseAccel() {
    if (GearManager::gearisIn != 1) return;
    StopRoutine(accelRoutine);
    accelRoutine = StartRoutine(DownVolue());
}

engine::Routine GameManager::IncreaseVolue() {
    for (int i = 0; i < kRampSteps; ++i) {
        if (engine::AudioSource* s = acceleration.Get()) s->SetVolume(s->Volume() + kRampStep);
        co_await engine::WaitSeconds{kRampWait};
    }
}

engine::Routine GameManager::DownVolue() {
    for (int i = 0; i < kRampSteps; ++i) {
        if (engine::AudioSource* s = acceleration.Get()) s->SetVolume(s->Volume() - kRampStep);
        co_await engine::WaitSeconds{kRampWait};
    }
}

void GameManager::OnBrake() {
    if (engine::AudioSource* s = brakeSource.Get()) s->Play();
}

void GameManager::OnSwitchCamera() {
    OnClick();
}

void GameManager::FirstTimeSoundOn() {
    if (GameData::SoundChecked()) return;
    GameData::SetSoundOn(true);
    GameData::SetSoundChecked();
    engine::AudioListener::SetVolume(1);
}

}  // namespace game
