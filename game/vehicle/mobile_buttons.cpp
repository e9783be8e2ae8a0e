/*
 * Gathers the on-screen driving controls into one set of inputs per frame and writes it to the
 * player's vehicles, and arranges the widgets for the chosen steering mode. The mode lives in two
 * flags of the shared drive settings: ChangeController writes them, and CheckControls turns them
 * into shown, hidden and moved widgets and announces the result through checkControl. Start
 * records where the brake and handbrake sit before a mode is applied, because later mode changes
 * put them back there. The vehicle list is rebuilt when the panel is enabled and when a vehicle
 * spawns.
 */
#include "game/vehicle/mobile_buttons.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/vehicle/camera_choice.h"
#include "sdk/drive/camera_rig.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/touch_controls.h"
#include "sdk/drive/vehicle_controller.h"

namespace game {

using sdk::drive::DriveSettings;
using sdk::drive::InputSource;
using sdk::drive::TouchButton;
using sdk::drive::VehicleController;

engine::Ref<MobileButtons> MobileButtons::agent;

namespace {
constexpr int kSteeringArrows = 1;  // the arrows' slide group
}  // namespace

engine::Signal<int> MobileButtons::checkControl;

namespace {

// Gives null for an empty reference, so callers can treat a control the panel lacks like one with
// nothing to do.
template <class T>
engine::Object* ObjectOf(const engine::Ref<T>& control) {
    T* c = control.Get();
    return c ? &c->GetObject() : nullptr;
}

template <class T>
void Hide(const engine::Ref<T>& control) {
    if (engine::Object* o = ObjectOf(control); o && o->ActiveSelf()) o->SetActive(false);
}

engine::Vec3 PlaceOf(const engine::Object& widget) {
    const engine::Vec2 p = engine::ui::WidgetPosition(widget);
    return {p.x, p.y, 0};
}

}  // namespace

// Without a RectTransform the result keeps taken false, which makes PutBack do nothing and sends
// the brake button back by orgBrakeButtonPos instead.
MobileButtons::Place MobileButtons::TakePlace(engine::Object& widget) {
    Place p;
    if (auto* rt = widget.GetComponent<engine::RectTransform>()) {
        p.taken = true;
        p.anchorMin = rt->anchorMin;
        p.anchorMax = rt->anchorMax;
        p.anchoredPosition = rt->anchoredPosition;
        p.localPosition = widget.LocalPosition();
    }
    return p;
}

void MobileButtons::PutBack(engine::Object& widget, const Place& p) {
    auto* rt = widget.GetComponent<engine::RectTransform>();
    if (!p.taken || !rt) return;
    rt->SetAnchors(p.anchorMin, p.anchorMax);
    rt->anchoredPosition = p.anchoredPosition;
    widget.SetLocalPosition(p.localPosition);
}

void MobileButtons::Awake() {
    agent = this;
}

void MobileButtons::OnDestroy() {
    // A newer panel may already have replaced this one in agent; its reference must survive the
    // old panel's end.
    if (agent.Get() == this) agent = nullptr;
}

DriveSettings& MobileButtons::Settings() {
    // Instance() is asked for only while the pointer is null, so settings assigned beforehand stay
    // in use.
    if (!vehicleSettings) vehicleSettings = &DriveSettings::Instance();
    return *vehicleSettings;
}

// A missing control reads as 0, the same as one at rest, so Update needs no checks of its own for
// the buttons.
float MobileButtons::GetInput(const engine::Ref<TouchButton>& control) {
    const TouchButton* c = control.Get();
    return c ? c->Value() : 0.0f;
}

// The wheel is tested first, so with both flags set it wins, as it does in CheckControls.
int MobileButtons::Mode() {
    const DriveSettings& s = Settings();
    if (s.steeringWheelControl) return 2;
    if (s.accelerometerControl) return 1;
    return 0;
}

void MobileButtons::OnEnable() {
    spawnLink_ = VehicleController::onPlayerVehicleSpawned.Connect(
        *this, [this](VehicleController& v) { OnVehicleSpawned(v); });
    // The signal reports later spawns; this scan picks up the vehicles that are already there.
    GetVehicles();
}

void MobileButtons::OnDisable() {
    spawnLink_.Disconnect();
    // A panel that is off drives nothing: it lets go of its vehicles.
    for (const auto& ref : carControllers) {
        // Clears just the Panel source. Without this the vehicle's Panel slot would keep the last
        // set written by Update, such as a held gas pedal.
        if (VehicleController* c = ref.Get()) c->driverInput.Clear(InputSource::Panel);
    }
}

void MobileButtons::OnVehicleSpawned(VehicleController& vehicle) {
    // An externally driven vehicle gets no panel input, so its arrival is no reason to rebuild the
    // list.
    if (vehicle.externalController) return;
    GetVehicles();
}

// Collects vehicles without filtering them. Update checks each one every frame, so a vehicle whose
// canControl changes needs no new scan.
void MobileButtons::GetVehicles() {
    carControllers.clear();
    for (VehicleController* c : engine::Game().FindObjectsOfType<VehicleController>())
        carControllers.emplace_back(c);
}

void MobileButtons::Start() {
    // The steering arrows answer the finger that is over them now: a thumb rocked from one onto
    // the other steers the other way, and one slid off them onto the view lets go.
    for (const auto* arrow : {&leftButton, &rightButton}) {
        if (TouchButton* b = arrow->Get()) {
            b->slideGroup = kSteeringArrows;
            b->holdMargin = 0;
        }
    }
    // Both places must be recorded before ApplyControllerType, since tilt mode moves the handbrake
    // straight away and the moved position would then be kept as its own.
    if (engine::Object* brake = ObjectOf(brakeButton)) {
        orgBrakeButtonPos = PlaceOf(*brake);
        brakePlace_ = TakePlace(*brake);
    }
    if (engine::Object* hb = ObjectOf(handbrakeButton)) handbrakePlace_ = TakePlace(*hb);
    ApplyControllerType();
}

void MobileButtons::ApplyControllerType() {
    const bool mobile = Settings().controllerType == sdk::drive::ControllerType::Mobile;
    if (mobile) {
        const auto show = [](engine::Object* o) {
            if (o && !o->ActiveSelf()) o->SetActive(true);
        };
        // The arrows and the wheel are left out of this list because CheckControls shows those
        // that fit the steering mode.
        if (!Enabled()) {  // coming back from another controller type
            show(ObjectOf(gasButton));
            show(ObjectOf(brakeButton));
            show(ObjectOf(handbrakeButton));
            show(ObjectOf(NOSButton));
            show(gearButton.Get());
            SetEnabled(true);
        }
        CheckControls();
        return;
    }
    Hide(gasButton);
    Hide(leftButton);
    Hide(rightButton);
    Hide(brakeButton);
    Hide(steeringWheel);
    Hide(handbrakeButton);
    Hide(NOSButton);
    if (engine::Object* g = gearButton.Get(); g && g->ActiveSelf()) g->SetActive(false);
    SetEnabled(false);
}

void MobileButtons::Update() {
    // 1. Pedals and steering buttons.
    gasInput = GetInput(gasButton);
    brakeInput = GetInput(brakeButton);
    leftInput = GetInput(leftButton);
    rightInput = GetInput(rightButton);
    // 2. An absent wheel leaves its last value.
    if (const auto* wheel = steeringWheel.Get()) steeringWheelInput = wheel->Value();
    // 3. Tilt.
    const DriveSettings& s = Settings();
    gyroInput =
        s.accelerometerControl ? engine::Input::Acceleration().x * s.accelerometerSensitivity : 0;
    // 4, 5. Handbrake and boost.
    handbrakeInput = GetInput(handbrakeButton);
    // The boost is a multiplier that rests at 1: a button value of 0 or 0.4 gives 1, 0.6 gives 1.5
    // and a full press gives 2.5.
    NOSInput = std::clamp(GetInput(NOSButton) * 2.5f, 1.0f, 2.5f);
    // 6. The panel's slot of every vehicle the player may drive now.
    sdk::drive::DriveControls set;
    set.gas = gasInput;
    set.brake = brakeInput;
    // The steering sources add up, with right positive: both arrows fully held cancel to 0, and
    // right at 1 with left at 0.25 gives 0.75.
    set.steer = rightInput - leftInput + steeringWheelInput + gyroInput;
    set.boost = NOSInput;
    set.handbrake = handbrakeInput;
    for (const auto& ref : carControllers) {
        VehicleController* c = ref.Get();
        if (!c || !c->canControl || c->externalController) continue;
        c->driverInput.Set(InputSource::Panel, set);
    }
}

void MobileButtons::ChangeController(int index) {
    DriveSettings& s = Settings();
    switch (index) {
        case 2:
            s.steeringWheelControl = true;
            s.accelerometerControl = false;
            break;
        case 1:
            s.steeringWheelControl = false;
            s.accelerometerControl = true;
            break;
        case 0:
            s.steeringWheelControl = false;
            s.accelerometerControl = false;
            break;
        // An unknown index leaves the flags alone, and the current mode is simply applied again.
        default:
            break;
    }
    CheckControls();
}

void MobileButtons::ChangeCamera() {
    if (auto* rig = engine::Game().FindObjectOfType<sdk::drive::CameraRig>())
        CameraChoice::Next(*rig);
}

// Brings the widgets in line with the flags and can be called repeatedly. The three blocks run in
// order and each reads the flags afresh, so clearing the tilt flag in the first keeps the second
// from running.
void MobileButtons::CheckControls() {
    DriveSettings& s = Settings();
    // Back at orgBrakeButtonPos: the place it was laid out at when the panel started.
    const auto brakeBack = [&] {
        if (engine::Object* brake = ObjectOf(brakeButton)) {
            if (brakePlace_.taken) {
                PutBack(*brake, brakePlace_);
            } else {
                engine::ui::SetWidgetPosition(*brake, {orgBrakeButtonPos.x, orgBrakeButtonPos.y});
            }
        }
    };
    if (s.steeringWheelControl) {
        s.accelerometerControl = false;
        // The brake goes back only when the wheel was hidden, that is on entering this mode; a
        // repeated call leaves the brake where the layout has put it since.
        if (engine::Object* wheel = ObjectOf(steeringWheel); wheel && !wheel->ActiveSelf()) {
            wheel->SetActive(true);
            brakeBack();
        }
        Hide(leftButton);
        Hide(rightButton);
        checkControl.Emit(2);
    }
    if (s.accelerometerControl) {
        checkControl.Emit(1);
        s.steeringWheelControl = false;
        // Tilt needs no arrows, so the handbrake takes the left arrow's place. The flag records
        // the move for the return to button mode.
        if (engine::Object* hb = ObjectOf(handbrakeButton)) {
            if (engine::Object* left = ObjectOf(leftButton)) {
                const engine::Vec3 p = PlaceOf(*left);
                engine::ui::SetWidgetPosition(*hb, {p.x, p.y});
                handbrakeMoved_ = true;
            }
        }
        Hide(steeringWheel);
        Hide(leftButton);
        Hide(rightButton);
    }
    if (!s.steeringWheelControl && !s.accelerometerControl) {
        checkControl.Emit(0);
        Hide(steeringWheel);
        // A hidden left arrow is the sign that another mode was on. If it is already showing,
        // neither the brake nor the handbrake is touched.
        if (engine::Object* left = ObjectOf(leftButton); left && !left->ActiveSelf()) {
            brakeBack();
            left->SetActive(true);
            // The handbrake that tilt mode put on the left button's place would cover the
            // button: it goes back to its own place when the button comes back.
            if (engine::Object* hb = ObjectOf(handbrakeButton); hb && handbrakeMoved_) {
                PutBack(*hb, handbrakePlace_);
                handbrakeMoved_ = false;
            }
        }
        if (engine::Object* right = ObjectOf(rightButton); right && !right->ActiveSelf())
            right->SetActive(true);
    }
}

}  // namespace game
