#pragma once

#include <array>
#include <cstddef>

namespace sdk::drive {

// The five controls a driver works, as one set. The released set is the default.
struct DriveControls {
    float gas = 0;
    float brake = 0;
    float steer = 0;  // -1 full left .. 1 full right; the vehicle clamps it
    float handbrake = 0;
    float boost = 1;  // multiplies the engine force: 1 (or less) is no boost, 2.5 the most
};

enum class DriveControl { Gas, Brake, Steer, Handbrake, Boost };

// Who drives a vehicle. Each has a slot of its own in the vehicle's driver input.
enum class InputSource {
    Panel,       // the on-screen driving panel
    KeysAndPad,  // the keyboard and a gamepad
    Autopilot,   // a computer driver following a path
    Scenario,    // a script holding controls for a while
};

// One vehicle's driver input: a slot per source, each written only by its source, and combined
// into the set the vehicle drives with, by one rule, control by control:
//   1. the panel's value (its steering is the unclamped sum of its steering controls);
//   2. keys and pad beside the panel: the larger of the two for the pedals, the handbrake and the
//      boost, the sum for the steering; without the panel, their value as it is;
//   3. the autopilot's value replaces these while it is set;
//   4. a scenario's held value replaces all the others while it is set.
// A control no source has set is released. A slot keeps its values until its source writes it
// again or clears it, so a source that skips a vehicle (one that may not be controlled now)
// leaves it its last inputs. The order in which the sources write in a frame does not matter.
class DriverInput {
  public:
    // The whole set of a source.
    void Set(InputSource source, const DriveControls& controls);
    // One control of a source; its other controls stay as they are.
    void Set(InputSource source, DriveControl control, float value);
    // The source lets go of all its controls, or of one.
    void Clear(InputSource source);
    void Clear(InputSource source, DriveControl control);

    bool IsSet(InputSource source, DriveControl control) const;
    bool IsSet(InputSource source) const;  // any of its controls

    DriveControls Combined() const;

  private:
    static constexpr std::size_t kSources = 4;
    static constexpr std::size_t kControls = 5;
    struct Slot {
        std::array<float, kControls> value{};
        std::array<bool, kControls> set{};
    };
    std::array<Slot, kSources> slots_{};
};

// The control of a set by name, to read or to write.
float& ControlOf(DriveControls& controls, DriveControl control);
float ControlOf(const DriveControls& controls, DriveControl control);

}  // namespace sdk::drive
