/*
 * Reads the game's vehicles from JSON into two numbered sets, rally and retro, and gives the game
 * one shared catalogue of them. Parse and LoadFile both go through ReadCatalogue, which builds
 * each entry with ReadVehicle, and they turn a ContentError into an error text and nullopt. Get
 * prefers the catalogue installed with Use and otherwise loads vehicles.json once, keeping an
 * empty catalogue with the error text if that fails. Find then looks up an entry by set and
 * number.
 */
#include "content/vehicle_catalogue.h"

#include <algorithm>

#include "content/content_dir.h"
#include "content/json_reader.h"
#include "engine/core/log.h"

namespace game {

// The index of a name here is cast to VehicleExtra, so a new name must take the same place as its
// enumerator.
const std::vector<std::string> kVehicleExtraNames{
    "roofRack",   "lightBar", "bullBar", "snorkel",   "spareWheel", "rollCage",  "spoiler",
    "mudFlaps",   "ladder",   "roofBox", "sideSteps", "logs",       "tipper",    "fins",
    "woodPanels", "fenders",  "softTop", "hoodScoop", "rallyLamps", "whitewalls"};

namespace {

// The positions count in these lists too: a base's index picks a case of the switch in
// ReadVehicle, while styles and drives are cast to their enums.
const std::vector<std::string> kBases{"compact", "truck", "sporty"};
const std::vector<std::string> kStyles{"jeep", "buggy", "pickup", "truck", "van", "coupe"};
const std::vector<std::string> kDrives{"front", "rear", "all"};

// The price and video count of a vehicle that names none, by its number in the set (the last
// ones for every number past the table).
constexpr int kDefaultPrice[] = {0,      50000,  80000,  120000, 140000,
                                 150000, 200000, 250000, 300000, 320000};
// Lines up with the prices above: vehicle 3 of a set defaults to 80000 coins and 8 videos.
constexpr int kDefaultVideos[] = {5, 6, 8, 10, 10, 10, 10, 10, 10, 10};
constexpr int kMaxPrice = 100000000;
constexpr int kMaxVideos = 100;

// Numbers start at 1, and a 0 would wrap around to a huge index. With ten entries, number 3 reads
// index 2 and number 12 is held to index 9.
template <std::size_t N>
int ByNumber(const int (&table)[N], std::size_t number) {
    return table[std::min(number, N) - 1];
}

// Sane ranges of a vehicle's numbers: a refused value names its field and its range.
constexpr Range kClearance{0, 2};          // metres
constexpr Range kMass{100, 100000};        // kg
// Shared by the engine and both brakes. Zero is within it, so ReadVehicle refuses a zero engine
// force separately.
constexpr Range kForce{0, 1000000};        // newtons
constexpr Range kTopSpeed{20, 400};        // km/h
constexpr Range kReverseTopSpeed{0, 100};  // km/h
constexpr Range kSteeringLock{10, 60};     // degrees
constexpr Range kWheelLength{0.001, 20};   // metres: wheelbase, track, radius, width
constexpr Range kCentreOfMass{-5, 5};      // metres above the ground
constexpr Range kGrip{0, 20};

// Builds one entry, where number is its place in its set, counted from 1. The base is chosen first
// because its preset supplies the fallbacks for the optional figures further down. Mass, engine
// force, top speed and steering lock are read without a fallback from the preset.
VehicleEntry ReadVehicle(const JsonReader& r, std::size_t number) {
    VehicleEntry v;
    v.name = r.Text("name");
    v.price = r.Integer("price", ByNumber(kDefaultPrice, number));
    if (v.price < 0 || v.price > kMaxPrice) r.Fail("price", "a price from 0 to 100000000 coins");
    v.videos = r.Integer("videos", ByNumber(kDefaultVideos, number));
    if (v.videos < 0 || v.videos > kMaxVideos) r.Fail("videos", "a count from 0 to 100 videos");
    switch (r.Choice("base", kBases, 0)) {
        case 1:
            v.setup = sdk::drive::VehicleSetup::Truck();
            break;
        case 2:
            v.setup = sdk::drive::VehicleSetup::Sporty();
            break;
        default:
            v.setup = sdk::drive::VehicleSetup::Compact();
            break;
    }
    // Has to follow the switch, which replaces the whole setup, name included.
    v.setup.name = v.name;
    v.style = static_cast<VehicleStyle>(r.Choice("style", kStyles, 0));
    for (int extra : r.Choices("parts", kVehicleExtraNames))
        v.extras.push_back(static_cast<VehicleExtra>(extra));
    sdk::drive::VehicleSetup& s = v.setup;
    s.bodySize = r.Vector("body", kSizeRange);
    if (s.bodySize.x < 1 || s.bodySize.y < 0.8f || s.bodySize.z < 2.5f || s.bodySize.z > 12) {
        r.Fail("body", "a body of at least 1 x 0.8 x 2.5 metres and at most 12 metres long");
    }
    s.groundClearance = r.Number("clearance", s.groundClearance, kClearance);
    s.mass = r.Number("mass", kMass);
    s.engineForce = r.Number("engineForce", kForce);
    if (s.engineForce <= 0) r.Fail("engineForce", "a force above 0");
    s.brakeForce = r.Number("brakeForce", s.brakeForce, kForce);
    s.handbrakeForce = r.Number("handbrakeForce", s.handbrakeForce, kForce);
    s.topSpeedKmh = r.Number("topSpeed", kTopSpeed);
    s.reverseTopSpeedKmh = r.Number("reverseTopSpeed", s.reverseTopSpeedKmh, kReverseTopSpeed);
    s.maxSteerAngle = r.Number("steeringLock", kSteeringLock);
    s.wheelbase = r.Number("wheelbase", s.wheelbase, kWheelLength);
    // This also tests a wheelbase taken from the preset, so a short body may need a wheelbase of
    // its own. Equal lengths are refused: a 4 m body needs less than 4 m.
    if (s.wheelbase <= 0 || s.wheelbase >= s.bodySize.z) {
        r.Fail("wheelbase", "a wheelbase shorter than the body");
    }
    s.trackWidth = r.Number("trackWidth", s.trackWidth, kWheelLength);
    s.wheelRadius = r.Number("wheelRadius", s.wheelRadius, kWheelLength);
    s.wheelWidth = r.Number("wheelWidth", s.wheelWidth, kWheelLength);
    s.centerOfMassHeight = r.Number("centerOfMass", s.centerOfMassHeight, kCentreOfMass);
    s.tireGrip = r.Number("grip", s.tireGrip, kGrip);
    s.drive = static_cast<sdk::drive::DriveWheels>(r.Choice("drive", kDrives, 2));
    const JsonReader colours = r.Object("colors");
    v.body = colours.Colour("body");
    // The cabin falls back to the body colour, so the body has to be read before it.
    v.cabin = colours.Colour("cabin", v.body);
    v.stripe = colours.Colour("stripe", engine::Color::white);
    v.rim = colours.Colour("rim", engine::Color{0.75f, 0.75f, 0.78f, 1});
    return v;
}

VehicleCatalogue::Sets ReadCatalogue(const nlohmann::json& j, const std::string& name) {
    const JsonReader r(j, name);
    VehicleCatalogue::Sets sets;
    // The size is taken before the push, so the first vehicle gets number 1. Retro numbering
    // starts again at 1, and with it the default prices and videos.
    for (const JsonReader& v : r.Objects("rally", true))
        sets.rally.push_back(ReadVehicle(v, sets.rally.size() + 1));
    for (const JsonReader& v : r.Objects("retro", true)) {
        sets.retro.push_back(ReadVehicle(v, sets.retro.size() + 1));
        sets.retro.back().retro = true;
    }
    if (sets.rally.empty()) r.Fail("rally", "at least one vehicle");
    if (sets.retro.empty()) r.Fail("retro", "at least one vehicle");
    return sets;
}

}  // namespace

VehicleCatalogue::VehicleCatalogue(Sets sets)
    : rally_(std::move(sets.rally)), retro_(std::move(sets.retro)) {}

// The error text is written only on failure. Exceptions other than ContentError pass through to
// the caller.
std::optional<VehicleCatalogue> VehicleCatalogue::Parse(const std::string& text,
                                                        const std::string& name,
                                                        std::string& error) {
    try {
        return VehicleCatalogue(ReadCatalogue(JsonReader::Parse(text, name), name));
    } catch (const ContentError& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<VehicleCatalogue> VehicleCatalogue::LoadFile(const std::filesystem::path& file,
                                                           std::string& error) {
    // Messages carry just the file name, without its folder.
    const std::string name = file.filename().string();
    try {
        return VehicleCatalogue(ReadCatalogue(JsonReader::ParseFile(file.string(), name), name));
    } catch (const ContentError& e) {
        error = e.what();
        return std::nullopt;
    }
}

namespace {
// Not owned: whoever calls Use must keep the catalogue alive while it is installed. Null brings
// back the one loaded from the content folder.
const VehicleCatalogue* inUse = nullptr;
}  // namespace

void VehicleCatalogue::Use(const VehicleCatalogue* catalogue) {
    inUse = catalogue;
}

const VehicleCatalogue& VehicleCatalogue::Get() {
    if (inUse) return *inUse;
    // A local static is initialised once, on the first call that gets this far, so the file is not
    // touched while a catalogue is installed. A failed load is kept as well: it is logged once and
    // not tried again.
    static const VehicleCatalogue catalogue = [] {
        std::string error;
        auto c = LoadFile(ContentDir() / "vehicles.json", error);
        if (c) return *c;
        engine::Log::Error(error);
        VehicleCatalogue empty;
        empty.error_ = error;
        return empty;
    }();
    return catalogue;
}

// Numbers run from 1, so number 1 is index 0, and anything below 1 or past the end of the set
// gives null. The pointer leads into the catalogue and must not outlive it.
const VehicleEntry* VehicleCatalogue::Find(int carMode, int number) const {
    const auto& set = Set(carMode);
    if (number < 1 || number > static_cast<int>(set.size())) return nullptr;
    return &set[static_cast<std::size_t>(number - 1)];
}

}  // namespace game
