/*
 * Decides the controller type from three sources and writes it into the shared DriveSettings,
 * which Current, Toggle and Caption then read back. Apply is the one place that writes it, and it
 * does nothing until Activate has switched the choice on.
 */
#include "game/vehicle/controller_choice.h"

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"

namespace game {

using sdk::drive::ControllerType;

namespace {

std::optional<ControllerType>& RunChoice() {
    static std::optional<ControllerType> choice;
    return choice;
}

bool& Active() {
    static bool active = false;
    return active;
}

}  // namespace

void ControllerChoice::Activate(bool on) {
    Active() = on;
    // Switching off also forgets the run's choice, so a later activation starts from the stored
    // one.
    if (!on) RunChoice().reset();
}

std::string_view ControllerChoice::Name(ControllerType type) {
    return type == ControllerType::Mobile ? "touch" : "keyboard";
}

std::optional<ControllerType> ControllerChoice::FromName(std::string_view name) {
    if (name == "touch") return ControllerType::Mobile;
    if (name == "keyboard") return ControllerType::Keyboard;
    return std::nullopt;
}

void ControllerChoice::SetRunChoice(std::optional<ControllerType> type) {
    RunChoice() = type;
    Apply();
}

void ControllerChoice::Apply() {
    if (!Active()) return;
    ControllerType type =
        engine::Input::TouchScreenPresent() ? ControllerType::Mobile : ControllerType::Keyboard;
    // The run's choice beats the stored one, which beats the touch screen default.
    if (RunChoice()) {
        type = *RunChoice();
    } else if (auto stored = FromName(engine::Prefs::GetString(kKey))) {
        type = *stored;  // anything else stored there is ignored
    }
    sdk::drive::DriveSettings::Instance().controllerType = type;
}

void ControllerChoice::Choose(ControllerType type) {
    engine::Prefs::SetString(kKey, Name(type));
    // Without this, a type fixed earlier for the run would still win in Apply over the one just
    // stored.
    RunChoice() = type;
    Apply();
}

void ControllerChoice::Toggle() {
    Choose(Current() == ControllerType::Mobile ? ControllerType::Keyboard : ControllerType::Mobile);
}

ControllerType ControllerChoice::Current() {
    return sdk::drive::DriveSettings::Instance().controllerType;
}

const char* ControllerChoice::Caption() {
    return Current() == ControllerType::Mobile ? "CONTROLS: TOUCH" : "CONTROLS: KEYS";
}

}  // namespace game
