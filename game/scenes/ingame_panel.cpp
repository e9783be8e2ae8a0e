// The driving panel of the "InGame" scene: the pedals bottom right (beside the gear lever), the
// steering buttons or the wheel bottom left, the handbrake and boost over the pedals, the three
// steering-mode buttons beside the pause button and the camera button beside the stars. Every
// control is at least kFingerSize canvas units across, which stays above 48 points on the
// phone-shaped and desktop-shaped windows the canvas scales to. The panel's behaviour is
// MobileButtons'; the level controller lays out the brake and the mode buttons by mode.
#include <string>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/rect_transform.h"
#include "game/kit/widget_kit.h"
#include "game/level/drive_sounds.h"
#include "game/play/game_manager.h"
#include "game/scenes/ingame_builders.h"
#include "game/vehicle/mobile_buttons.h"
#include "game/vehicle/pad_and_keys_drive.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/keyboard_inputs.h"
#include "sdk/drive/touch_controls.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
namespace pal = kit::palette;

constexpr Vec2 kBottomLeft{0, 0};
constexpr Vec2 kBottomRight{1, 0};
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Color kControlBack{0.06f, 0.1f, 0.22f, 0.62f};

// Places in canvas units from the anchor corner (the pivot is the widget's centre). The gear
// lever stands above the gas pedal; the brake moves to kBrakeLeftPos in tilt mode (the level's
// CheckControl), where the handbrake takes the left button's place.
constexpr float kFingerSize = 150;
constexpr Vec2 kGasPos{-160, 150}, kGasSize{180, 240};
constexpr Vec2 kBrakeRightPos{-373, 117}, kBrakeSize{170, 210};
constexpr Vec2 kHandbrakePos{-570, 117};
constexpr Vec2 kBoostPos{-373, 330};
constexpr Vec2 kLeftPos{350, 140}, kRightPos{590, 140}, kArrowSize{200, 200};
// The wheel sits above the left button's place, where tilt mode leaves the handbrake.
constexpr Vec2 kWheelPos{250, 395}, kWheelSize{330, 330};
constexpr Vec2 kModePos[] = {{245, -100}, {400, -100}, {555, -100}};
constexpr Vec2 kCameraPos{-425, -80};
constexpr float kEngineStartVolume = 0.35f;

// Shows which steering mode is on: the mode button that cannot be pressed (the current mode's)
// is lit, the others are dim.
class ModeButtonLook : public engine::Component {
  public:
    Color on = pal::orange;
    Color off = kControlBack;
    void Update() override {
        auto* b = GetComponent<engine::Button>();
        auto* img = GetComponent<engine::Image>();
        if (b && img) img->color = b->interactable ? off : on;
    }
};

// Hides its object for a run on the keyboard controller type (the mode buttons mean nothing
// there); shows it again for the touch panel.
class TouchOnly : public engine::Component {
  public:
    engine::Ref<engine::Object> target;
    void Update() override {
        const bool touch = sdk::drive::DriveSettings::Instance().controllerType ==
                           sdk::drive::ControllerType::Mobile;
        if (Object* t = target.Get(); t && t->ActiveSelf() != touch) t->SetActive(touch);
    }
};

// The engine sound follows the gas keys and the pad's right trigger, and the brake keys and
// the left trigger sound the brake, as the pedals do on the touch panel (the keys and the pad
// drive with either controller type).
class KeyboardPedalSounds : public engine::Component {
  public:
    void Update() override {
        GameManager* gm = GameManager::instance.Get();
        if (!gm) return;
        const sdk::drive::KeyboardInputs in = sdk::drive::ReadKeyboardInputs(false);
        const bool gas = in.gas > 0.5f;
        if (gas != gasHeld_) {
            gasHeld_ = gas;
            if (gas) {
                gm->Accelerat();
            } else {
                gm->OnReleaseAccel();
            }
        }
        const bool brake = in.brake > 0.5f;
        if (brake && !brakeHeld_) gm->OnBrake();
        brakeHeld_ = brake;
    }

  private:
    bool gasHeld_ = false;
    bool brakeHeld_ = false;
};

engine::Image& Backing(Object& parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 anchor,
                       const char* sprite, Color color) {
    return kit::Picture(parent, name, pos, size, sprite, color, anchor);
}

void Icon(Object& on, const char* sprite, Vec2 size) {
    kit::Picture(on, "Icon", {0, 0}, size, sprite, pal::white).raycastTarget = false;
}

// A control on a coloured button (sprite "button_<colour>"), shown untinted until pressed.
sdk::drive::TouchButton& Pedal(Object& parent, const std::string& name, Vec2 pos, Vec2 size,
                               Vec2 anchor, const char* icon, const char* sprite) {
    engine::Image& back = Backing(parent, name, pos, size, anchor, sprite, pal::white);
    Icon(back.GetObject(), icon, size * 0.6f);
    return back.GetObject().AddComponent<sdk::drive::TouchButton>();
}

using kit::Bind;

engine::Button& ModeButton(Object& parent, const char* name, Vec2 pos, const char* icon,
                           MobileButtons& panel, int mode) {
    engine::Image& back = Backing(parent, name, pos, {kFingerSize, kFingerSize}, kTopLeft,
                                  "button_round", kControlBack);
    Icon(back.GetObject(), icon, {80, 80});
    auto& b = back.GetObject().AddComponent<engine::Button>();
    b.targetGraphic = &back;
    b.padFocus = false;  // the steering modes are the touch panel's
    back.GetObject().AddComponent<ModeButtonLook>();
    Bind(b, panel, [mode](MobileButtons& p) { p.ChangeController(mode); });
    return b;
}

void AddDriveSounds(GameManager& gm) {
    RegisterDriveSounds();
    Object& holder = gm.GetObject();
    Object& engineObj = Object::Create("EngineSound", &holder);
    auto& hum = engineObj.AddComponent<engine::AudioSource>();
    hum.clip = engine::AudioClipLibrary::Get().Find(kEngineLoopClip);
    hum.loop = true;
    hum.playOnAwake = true;
    hum.SetVolume(kEngineStartVolume);
    gm.acceleration = &hum;
    Object& brakeObj = Object::Create("BrakeSound", &holder);
    auto& brake = brakeObj.AddComponent<engine::AudioSource>();
    brake.clip = engine::AudioClipLibrary::Get().Find(kBrakeClip);
    brake.playOnAwake = false;
    brake.SetVolume(0.8f);
    gm.brakeSource = &brake;
}

}  // namespace

void BuildDrivingPanel(Object& hud, GameManager& gm) {
    AddDriveSounds(gm);

    Object& panelObj = kit::Fill(hud, "DrivingPanel");
    auto& panel = panelObj.AddComponent<MobileButtons>();
    panelObj.AddComponent<PadAndKeysDrive>().panel = &panel;
    panelObj.AddComponent<KeyboardPedalSounds>();
    // The controls come and go with the other in-level controls; the panel itself keeps
    // writing the vehicle's inputs, so that hidden controls count as let go.
    Object& controls = kit::Fill(panelObj, "DrivingControls");
    auto& marker = controls.AddComponent<engine::Image>();
    marker.raycastTarget = false;
    marker.SetEnabled(false);  // draws nothing; only its object is shown and hidden
    gm.InGameContent.emplace_back(&marker);

    // Pedals, bottom right; the brake's place is the level's (CheckControl).
    auto& gas = Pedal(controls, "GasPedal", kGasPos, kGasSize, kBottomRight, "gas", "button_green");
    auto& brake = Pedal(controls, "BrakePedal", kBrakeRightPos, kBrakeSize, kBottomRight, "brake",
                        "button_red");
    Bind(gas.onPress, gm, [](GameManager& g) { g.Accelerat(); });
    Bind(gas.onRelease, gm, [](GameManager& g) { g.OnReleaseAccel(); });
    Bind(brake.onPress, gm, [](GameManager& g) { g.OnBrake(); });
    gm.brakeNormal = &brake.GetObject();
    auto& handbrake = Pedal(controls, "HandbrakeBtn", kHandbrakePos, {kFingerSize, kFingerSize},
                            kBottomRight, "handbrake", "button_purple");
    auto& boost = Pedal(controls, "BoostBtn", kBoostPos, {kFingerSize, kFingerSize}, kBottomRight,
                        "boost", "button_orange");

    // Steering, bottom left: two buttons, or the wheel.
    auto& left =
        Pedal(controls, "LeftBtn", kLeftPos, kArrowSize, kBottomLeft, "arrow_left", "button_blue");
    auto& right = Pedal(controls, "RightBtn", kRightPos, kArrowSize, kBottomLeft, "arrow_right",
                        "button_blue");
    engine::Image& wheelBack = Backing(controls, "SteeringWheel", kWheelPos, kWheelSize,
                                       kBottomLeft, "circle", kControlBack);
    kit::Picture(wheelBack.GetObject(), "Wheel", {0, 0}, kWheelSize * 0.92f, "wheel", pal::white)
        .raycastTarget = false;
    auto& wheel = wheelBack.GetObject().AddComponent<sdk::drive::SteeringWheel>();
    wheelBack.GetObject().SetActive(false);  // the buttons mode is the first

    // The steering modes beside the pause button, the camera beside the stars.
    Object& modes = kit::Fill(controls, "ModeButtons");
    gm.arrowBtn = &ModeButton(modes, "ArrowBtn", kModePos[0], "arrow_right", panel, 0);
    gm.accelBtn = &ModeButton(modes, "AccelBtn", kModePos[1], "tilt", panel, 1);
    gm.steeringBtn = &ModeButton(modes, "SteeringBtn", kModePos[2], "wheel", panel, 2);
    panelObj.AddComponent<TouchOnly>().target = &modes;

    engine::Button& camera =
        kit::MakeButton(hud, "CameraBtn", kCameraPos, {kFingerSize, kFingerSize}, "button_round",
                        kControlBack, "", 40, kTopRight);
    Icon(camera.GetObject(), "camera", {80, 80});
    auto& cameraKeys = camera.GetObject().AddComponent<engine::KeyShortcut>();
    cameraKeys.key = engine::Key::C;
    cameraKeys.pad = engine::GamepadButton::Back;
    kit::Prompt(camera.GetObject(), "C", "Back");
    engine::Ref<MobileButtons> panelRef(&panel);
    engine::Ref<GameManager> gmRef(&gm);
    camera.onClick.AddLayoutListener([panelRef, gmRef] {
        if (MobileButtons* p = panelRef.Get()) p->ChangeCamera();
        if (GameManager* g = gmRef.Get()) g->OnSwitchCamera();
    });
    gm.InGameContent.emplace_back(camera.GetObject().GetComponent<engine::Image>());

    panel.gasButton = &gas;
    panel.brakeButton = &brake;
    panel.leftButton = &left;
    panel.rightButton = &right;
    panel.steeringWheel = &wheel;
    panel.handbrakeButton = &handbrake;
    panel.NOSButton = &boost;
}

}  // namespace game
