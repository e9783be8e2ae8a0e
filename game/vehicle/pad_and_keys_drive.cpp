/*
 * Reads the keys and pad once a frame and copies that one reading to each eligible vehicle of the
 * touch panel, provided the Mobile type is chosen and the panel is active.
 */
#include "game/vehicle/pad_and_keys_drive.h"

#include "game/vehicle/mobile_buttons.h"
#include "sdk/drive/drive_settings.h"
#include "sdk/drive/keyboard_inputs.h"
#include "sdk/drive/vehicle_controller.h"

namespace game {

void PadAndKeysDrive::LateUpdate() {
    const auto& settings = sdk::drive::DriveSettings::Instance();
    MobileButtons* p = panel.Get();
    if (settings.controllerType != sdk::drive::ControllerType::Mobile || !p ||
        !p->IsActiveAndEnabled()) {
        return;
    }
    const sdk::drive::KeyboardInputs in =
        sdk::drive::ReadKeyboardInputs(!settings.accelerometerControl);
    for (const auto& ref : p->carControllers) {
        sdk::drive::VehicleController* c = ref.Get();
        // An empty ref is passed over, and a vehicle skipped here keeps its slot as it was.
        if (!c || !c->canControl || c->externalController) continue;
        c->driverInput.Set(sdk::drive::InputSource::KeysAndPad, in);
    }
}

}  // namespace game
