#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/color.h"
#include "sdk/drive/vehicle_setup.h"

namespace game {

// The names of the vehicle colliders a parking spot waits for: every vehicle carries a small
// trigger at its front end, one at its back end and one at its middle.
inline constexpr const char* kParkFrontCollider = "parkFront";
inline constexpr const char* kParkBackCollider = "parkBack";
inline constexpr const char* kParkMiddleCollider = "parkMiddle";

// The look of a vehicle: its body style and colours.
enum class VehicleStyle { Jeep, Buggy, Pickup, Truck, Van, Coupe };

// The fittings a vehicle's model may carry beyond its style's body ("parts" in vehicles.json,
// by the names in kVehicleExtraNames).
enum class VehicleExtra {
    RoofRack,
    LightBar,
    BullBar,
    Snorkel,
    SpareWheel,
    RollCage,
    Spoiler,
    MudFlaps,
    Ladder,
    RoofBox,
    SideSteps,
    Logs,
    Tipper,
    Fins,
    WoodPanels,
    Fenders,
    SoftTop,
    HoodScoop,
    RallyLamps,
    Whitewalls,
};
extern const std::vector<std::string> kVehicleExtraNames;

struct VehicleEntry {
    std::string name;
    VehicleStyle style = VehicleStyle::Jeep;
    bool retro = false;  // of the retro set: built in the older manner (chrome, round lamps)
    std::vector<VehicleExtra> extras;
    sdk::drive::VehicleSetup setup;  // size, mass, engine, top speed, steering lock, wheels
    engine::Color body = engine::Color::white;
    engine::Color cabin = engine::Color::white;
    engine::Color stripe = engine::Color::white;
    engine::Color rim = engine::Color::gray;
    // What opening it costs on the vehicle page: coins, or this many rewarded videos (vehicle 1
    // of each set is open whatever they say).
    int price = 0;
    int videos = 0;
};

// The vehicles of the two sets: car mode 1 the rally set (vehicles 1 to 10 in the shipped file),
// any other car mode the retro set (vehicles 1 to 5). The menu and the level build their sets,
// prices and video counts from it.
class VehicleCatalogue {
  public:
    // The catalogue of the content folder (vehicles.json), read once per run; empty sets and
    // an error line in the log when it cannot be read. While a catalogue is put in place with
    // Use (tests), that one; Use(nullptr) goes back to the content folder's.
    static const VehicleCatalogue& Get();
    static void Use(const VehicleCatalogue* catalogue);
    // Reads a catalogue file; on a fault nullopt and an error naming the file, the field and
    // what was expected.
    static std::optional<VehicleCatalogue> LoadFile(const std::filesystem::path& file,
                                                    std::string& error);
    static std::optional<VehicleCatalogue> Parse(const std::string& text, const std::string& name,
                                                 std::string& error);

    const std::vector<VehicleEntry>& Rally() const { return rally_; }
    const std::vector<VehicleEntry>& Retro() const { return retro_; }
    const std::vector<VehicleEntry>& Set(int carMode) const {
        return carMode == 1 ? rally_ : retro_;
    }
    // Vehicle `number` (from 1) of the set, or null.
    const VehicleEntry* Find(int carMode, int number) const;
    const std::string& Error() const { return error_; }

    struct Sets {
        std::vector<VehicleEntry> rally;
        std::vector<VehicleEntry> retro;
    };
    VehicleCatalogue() = default;
    explicit VehicleCatalogue(Sets sets);

  private:
    std::vector<VehicleEntry> rally_;
    std::vector<VehicleEntry> retro_;
    std::string error_;
};

}  // namespace game
