/*
 * Merges the driving inputs of several sources into one set of controls. Each source has a slot
 * with a value and a set flag per control; Set and Clear change one slot, and Combined decides
 * each control separately from all of them. The flag tells a source that holds a control at zero
 * from one that has no say in it.
 */
#include "sdk/drive/driver_input.h"

#include <algorithm>

namespace sdk::drive {
namespace {

// The whole-set Set and Combined walk this list, so a control left out of it would be neither
// stored there nor merged.
constexpr DriveControl kAllControls[] = {DriveControl::Gas, DriveControl::Brake,
                                         DriveControl::Steer, DriveControl::Handbrake,
                                         DriveControl::Boost};

// Enumerator values serve as array positions, so they must stay within the bounds of the slot
// arrays.
std::size_t Index(InputSource s) {
    return static_cast<std::size_t>(s);
}
std::size_t Index(DriveControl c) {
    return static_cast<std::size_t>(c);
}

// A field of a set, const or not.
template <class Controls>
auto& Field(Controls& controls, DriveControl control) {
    switch (control) {
        case DriveControl::Gas:
            return controls.gas;
        case DriveControl::Brake:
            return controls.brake;
        case DriveControl::Steer:
            return controls.steer;
        case DriveControl::Handbrake:
            return controls.handbrake;
        case DriveControl::Boost:
            break;
    }
    return controls.boost;
}

}  // namespace

float& ControlOf(DriveControls& controls, DriveControl control) {
    return Field(controls, control);
}

float ControlOf(const DriveControls& controls, DriveControl control) {
    return Field(controls, control);
}

void DriverInput::Set(InputSource source, const DriveControls& controls) {
    // Flags all five controls, zeros included, so an autopilot that passes a released set still
    // overrides the keys.
    for (DriveControl c : kAllControls)
        Set(source, c, ControlOf(controls, c));
}

void DriverInput::Set(InputSource source, DriveControl control, float value) {
    Slot& s = slots_[Index(source)];
    s.value[Index(control)] = value;
    s.set[Index(control)] = true;
}

void DriverInput::Clear(InputSource source) {
    slots_[Index(source)] = Slot{};
}

void DriverInput::Clear(InputSource source, DriveControl control) {
    Slot& s = slots_[Index(source)];
    s.value[Index(control)] = 0;
    s.set[Index(control)] = false;
}

bool DriverInput::IsSet(InputSource source, DriveControl control) const {
    return slots_[Index(source)].set[Index(control)];
}

bool DriverInput::IsSet(InputSource source) const {
    const auto& set = slots_[Index(source)].set;
    return std::find(set.begin(), set.end(), true) != set.end();
}

DriveControls DriverInput::Combined() const {
    DriveControls out;  // released
    for (DriveControl c : kAllControls) {
        const std::size_t i = Index(c);
        const auto value = [&](InputSource s) { return slots_[Index(s)].value[i]; };
        float v = ControlOf(out, c);
        const bool panel = IsSet(InputSource::Panel, c);
        if (panel) v = value(InputSource::Panel);
        if (IsSet(InputSource::KeysAndPad, c)) {
            const float keys = value(InputSource::KeysAndPad);
            if (!panel) {
                v = keys;
            } else {
                // Steering adds up so that opposite inputs cancel: panel 0.5 and keys -0.25 give
                // 0.25. The sum is not clamped here. Other controls take the larger value: gas 0.5
                // and 0.25 give 0.5.
                v = c == DriveControl::Steer ? v + keys : std::max(v, keys);
            }
        }
        // The last assignment wins, so Scenario outranks Autopilot, and either one replaces the
        // merged panel and key input, even with zero.
        if (IsSet(InputSource::Autopilot, c)) v = value(InputSource::Autopilot);
        if (IsSet(InputSource::Scenario, c)) v = value(InputSource::Scenario);
        ControlOf(out, c) = v;
    }
    return out;
}

}  // namespace sdk::drive
