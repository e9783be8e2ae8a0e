/*
 * Turns the JSON text of a level file into a LevelData and keeps the loaded levels in a library
 * sorted by number. LoadLevelFile reads the text, ParseLevel parses it and hands the root object
 * to ReadLevel, whose smaller readers fill one part each and throw ContentError at the first
 * fault; ParseLevel turns that into nullopt and a message. LevelLibrary::Load does this file by
 * file, so a faulty file costs only its own level and leaves a message in errors_. The order
 * inside ReadLevel matters, since its last steps work on what the earlier ones filled in.
 */
#include "content/level_data.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>

#include "content/content_dir.h"
#include "content/json_reader.h"
#include "content/vehicle_catalogue.h"
#include "engine/core/hash.h"

namespace game {
namespace {

// ReadShape casts the index of the chosen name straight to engine::Primitive, so the names must
// stand in the enum's order. Index 0, the box, is the fallback.
const std::vector<std::string> kPrimitives{"box",    "cylinder", "cone",  "capsule",
                                           "sphere", "plane",    "wedge", "torus"};
// Cast by index to engine::Axis in the same way; a shape that names no axis gets index 1, "y".
const std::vector<std::string> kAxes{"x", "y", "z"};

// Reads one piece. Position and size are required, and so is the colour unless a ground material
// supplies it; `solidByDefault` is the caller's choice for a piece without a "solid" field.
ShapeData ReadShape(const JsonReader& r, bool solidByDefault) {
    ShapeData s;
    s.name = r.Text("name", "");
    s.primitive = static_cast<engine::Primitive>(r.Choice("shape", kPrimitives, 0));
    s.axis = static_cast<engine::Axis>(r.Choice("axis", kAxes, 1));
    s.position = r.Vector("position");
    // "rotation" wins over "yaw", which is then not read. A lone "yaw": 90 becomes the rotation
    // {0, 90, 0}.
    if (r.Has("rotation")) {
        s.rotation = r.Vector("rotation", kAngleRange);
    } else {
        s.rotation = {0, r.Number("yaw", 0, kAngleRange), 0};
    }
    s.size = r.Vector("size", kSizeRange);
    s.material = ReadPieceMaterial(r);
    // A ground material fixes the pattern and the second colour, so "pattern" and "second" are not
    // read for it. Its default colour depends on where the piece stands, which is why the position
    // has to be read before this.
    if (s.material) {
        // The ground pattern: its colour, and its detail's weights in the second colour.
        const GroundLook& look = LookOf(*s.material);
        s.color = r.Colour("color", GroundColourAt(*s.material, s.position.x, s.position.z));
        s.secondColor = {look.detail.x, look.detail.y, look.detail.z, look.detail.w};
        s.pattern = engine::Pattern::Ground;
        s.patternScale = r.Number("patternScale", kGroundDetailMetres, Range{0.001, 1000});
    } else {
        s.color = r.Colour("color");
        s.secondColor = r.Colour("second", s.color);
        s.pattern = static_cast<engine::Pattern>(r.Choice("pattern", SurfacePatternNames(), 0));
        s.patternScale = r.Number("patternScale", 1, Range{0.001, 1000});
    }
    s.emissive = r.Colour("emissive", engine::Color::clear);
    if (const auto lamp = r.OptionalObject("lamp")) {
        LampData l;
        l.reach = lamp->Number("reach", l.reach, Range{0.5, 200});
        l.strength = lamp->Number("strength", l.strength, Range{0, 8});
        // An emissive alpha of 0 counts as no glow, and the lamp then takes the piece's own
        // colour. Otherwise it takes the emissive colour at full alpha: "#FFE08A80" lights as
        // "#FFE08A".
        const engine::Color glow = s.emissive.a > 0 ? s.emissive.WithAlpha(1) : s.color;
        l.color = lamp->Colour("color", glow);
        s.lamp = l;
    }
    s.solid = r.Flag("solid", solidByDefault);
    return s;
}

// A shape entry may stand for a row of copies: "repeat": {"count": n, "step": [x, y, z]}.
void ReadShapes(const JsonReader& parent, const char* key, bool solidByDefault,
                std::vector<ShapeData>& out) {
    for (const JsonReader& r : parent.Objects(key)) {
        // The entry is read once; its copies differ only in position and name. Pieces are
        // appended, so whatever `out` already holds stays.
        const ShapeData s = ReadShape(r, solidByDefault);
        const auto repeat = r.OptionalObject("repeat");
        if (!repeat) {
            out.push_back(s);
            continue;
        }
        const int count = repeat->Integer("count", 1, 200);
        const engine::Vec3 step = repeat->Vector("step");
        for (int i = 0; i < count; ++i) {
            ShapeData copy = s;
            // Copy 0 stays at the entry's own position: at x = 10 with a count of 3 and a step of
            // [4, 0, 0], the copies stand at 10, 14 and 18. A piece named "Cone" gives "Cone 1" to
            // "Cone 3", while unnamed pieces stay unnamed.
            copy.position += step * static_cast<float>(i);
            if (!copy.name.empty()) copy.name.append(" ").append(std::to_string(i + 1));
            out.push_back(copy);
        }
    }
}

VolumeData ReadVolume(const JsonReader& r) {
    VolumeData v;
    v.position = r.Vector("position");
    v.size = r.Vector("size", kSizeRange);
    v.yaw = r.Number("yaw", 0, kAngleRange);
    return v;
}

// The three parts of a bay of the given size, for vehicles from a short car to a long truck:
// the middle part holds the vehicle's centre within 0.9 m, the end parts its two ends
// (between 0.9 and 3.9 m from the middle of a 10 m bay).
std::vector<ParkingPartData> StandardParts(engine::Vec2 size) {
    // For a bay of 4.5 by 10, half is 5 and the width 3.7. The end triggers are centred 2.6 m from
    // the middle and reach from 1.1 to 4.1 m; the middle one reaches 0.9 m either way.
    const float half = size.y * 0.5f;
    const float width = std::max(1.0f, size.x - 0.8f);
    return {
        {"Front", kParkFrontCollider, {0, 1.5f, half - 2.4f}, {width, 3, 3.0f}},
        {"Back", kParkBackCollider, {0, 1.5f, -(half - 2.4f)}, {width, 3, 3.0f}},
        {"Middle", kParkMiddleCollider, {0, 1.5f, 0}, {width, 3, 1.8f}},
    };
}

ParkingSpotData ReadParking(const JsonReader& r) {
    ParkingSpotData p;
    p.position = r.Vector("position");
    p.yaw = r.Number("yaw", 0, kAngleRange);
    p.size = r.Vector2("size", {4.5f, 10}, kSizeRange);
    // The least length keeps the standard front trigger ahead of the middle: at 5 m its centre is
    // 2.5 - 2.4 = 0.1 m forward, and below 4.8 m it would change places with the back one.
    if (p.size.x < 2 || p.size.y < 5) r.Fail("size", "a bay of at least 2 by 5 metres");
    if (!r.Has("parts")) {
        p.parts = StandardParts(p.size);
        return p;
    }
    for (const JsonReader& part : r.Objects("parts", true)) {
        ParkingPartData d;
        d.message = part.Text("message");
        d.colliderName = part.Text("colliderName");
        d.center = part.Vector("center");
        d.size = part.Vector("size", kSizeRange);
        p.parts.push_back(d);
    }
    if (p.parts.empty()) r.Fail("parts", "at least one trigger");
    return p;
}

// Both poses default to no rotation and no offset, so a gate moves only if its file gives "open",
// "closed" or "openOffset" a value that sets the two apart.
GateData ReadGate(const JsonReader& r) {
    GateData g;
    g.name = r.Text("name", "Gate");
    g.hinge = r.Vector("hinge");
    g.yaw = r.Number("yaw", 0, kAngleRange);
    ReadShapes(r, "parts", true, g.parts);
    if (g.parts.empty()) r.Fail("parts", "at least one drawn part");
    g.closedRotation = r.Vector("closed", {0, 0, 0}, kAngleRange);
    g.openRotation = r.Vector("open", {0, 0, 0}, kAngleRange);
    g.openOffset = r.Vector("openOffset", {0, 0, 0});
    g.blendTime = r.Number("blend", 0.6f, kDurationRange);
    g.obstacle = r.Flag("obstacle", true);
    return g;
}

// Reads the whole level from the root object. A step that takes `l` itself must come after the
// fields it uses, so new fields belong above the terrain and detail steps at the end.
LevelData ReadLevel(const JsonReader& r) {
    LevelData l;
    l.title = r.Text("title");
    const JsonReader start = r.Object("start");
    l.startPosition = start.Vector("position");
    l.startYaw = start.Number("yaw", 0, kAngleRange);
    if (auto b = r.OptionalObject("boundary")) {
        const BoundaryData bounds{b->Vector2("min"), b->Vector2("max")};
        // The second component of these corners is z. Equal coordinates are refused too, so a
        // boundary always encloses some area.
        if (bounds.min.x >= bounds.max.x || bounds.min.y >= bounds.max.y) {
            b->Fail("max", "a corner beyond min in x and z");
        }
        l.boundary = bounds;
    }
    // The sky is the one the level number picks; what a level changes is its light.
    if (r.Has("sky")) r.Fail("sky", "\"light\" in its place (the level number picks the sky)");
    if (auto light = r.OptionalObject("light")) l.light = ReadLight(*light);
    const auto terrain = r.OptionalObject("terrain");
    if (terrain) l.terrain = ReadTerrain(*terrain);
    ReadShapes(r, "ground", true, l.ground);
    if (l.ground.empty() && !l.terrain) r.Fail("ground", "at least one ground piece");
    ReadShapes(r, "obstacles", true, l.obstacles);
    l.parking = ReadParking(r.Object("parking"));
    // A level may leave out its stars, and its coins below. A row is held to exactly three
    // numbers, so row[0] to row[2] exist.
    if (r.Has("stars")) {
        for (const auto& row : r.NumberRows("stars", 3, 3))
            l.stars.emplace_back(row[0], row[1], row[2]);
    }
    if (r.Has("coins")) {
        for (const auto& row : r.NumberRows("coins", 3, 3))
            l.coins.emplace_back(row[0], row[1], row[2]);
    }
    for (const JsonReader& s : r.Objects("savePoints"))
        l.savePoints.push_back({ReadVolume(s)});
    for (const JsonReader& d : r.Objects("directions")) {
        l.directions.push_back({ReadVolume(d), d.Integer("index")});
    }
    for (const JsonReader& m : r.Objects("movers")) {
        MoverData mover;
        mover.body = ReadShape(m.Object("body"), true);
        mover.destination = m.Vector("destination");
        mover.speed = m.Number("speed", 5, kSpeedRange);
        mover.trigger = ReadVolume(m.Object("trigger"));
        l.movers.push_back(mover);
    }
    for (const JsonReader& b : r.Objects("buttons")) {
        l.buttons.push_back({ReadVolume(b.Object("plate")), ReadGate(b.Object("gate"))});
    }
    if (auto f = r.OptionalObject("finish")) l.finish = ReadVolume(*f);
    ReadProps(r, l.props);
    const JsonReader solution = r.Object("solution");
    l.solutionSpeed = solution.Number("speed", 8, kSpeedRange);
    // A row is [x, z] or [x, z, speed]: [12, 40, 3] becomes the position {12, 0, 40} at 3 m/s.
    // Without a third number the speed is 0, which stands for the cruise speed.
    for (const auto& row : solution.NumberRows("points", 2, 3)) {
        l.solution.push_back({{row[0], 0, row[1]}, row.size() > 2 ? row[2] : 0});
    }
    if (l.solution.size() < 2) solution.Fail("points", "at least 2 points");

    // ---- ride ----
    if (auto ride = r.OptionalObject("ride")) l.ride = ReadRide(*ride);
    // The steps are read from the solution object but are given the ride, or null without one, and
    // the number of points, so both must be known by now.
    l.rideSteps = ReadRideSteps(solution, l.ride ? &*l.ride : nullptr, l.solution.size());
    if (terrain) {
        LayOnTerrain(l, *terrain);
        l.terrain->materialGrid = MakeMaterialGrid(l);
    }
    ReadDetail(r, l);  // placed clear of the path, the ride and the bay, on the ground
    return l;
}

// The number of a level file name: -1 for a name that is not a level file's, 0 for a level
// number beyond kMaxLevelNumber.
int NumberFromName(const std::string& name) {
    // Static, so that the expression is compiled once and not for every file of a folder.
    static const std::regex pattern("level_(\\d+)\\.json");
    std::smatch m;
    if (!std::regex_match(name, m, pattern)) return -1;
    const std::string digits = m[1].str();
    // Leading zeros are dropped before counting digits, so "level_0007.json" is 7. When all digits
    // are zeros the search finds nothing, and min turns that into the string's size, which gives 0
    // below.
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    // Checked before stoi, which throws on a number too long for an int.
    if (digits.size() - first > 3) return 0;
    const int n = digits.size() == first ? 0 : std::stoi(digits.substr(first));
    return n <= kMaxLevelNumber ? n : 0;
}

}  // namespace

const std::vector<std::string>& SurfacePatternNames() {
    static const std::vector<std::string> names{"plain",   "checker", "grass", "dirt",  "asphalt",
                                                "stripes", "parking", "wood",  "tiles", "ground"};
    return names;
}

std::optional<LevelData> ParseLevel(const std::string& text, const std::string& name,
                                    std::string& error) {
    try {
        // JsonReader keeps a reference to its JSON value, so `j` must outlive every reader that
        // ReadLevel makes from it.
        const nlohmann::json j = JsonReader::Parse(text, name);
        LevelData l = ReadLevel(JsonReader(j, name));
        l.file = name;
        l.number = std::max(0, NumberFromName(name));
        // Taken over the raw text, so even a change of spacing in the file gives another mark.
        l.contentMark = engine::HashBytes(engine::kHashSeed, text.data(), text.size());
        return l;
    } catch (const ContentError& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<LevelData> LoadLevelFile(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.filename().string();
    std::string text;
    try {
        text = JsonReader::ReadFile(file.string(), name);
    } catch (const ContentError& e) {
        error = e.what();
        return std::nullopt;
    }
    return ParseLevel(text, name, error);
}

LevelLibrary LevelLibrary::Load(const std::filesystem::path& folder) {
    LevelLibrary lib;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With `ec` given, a folder that cannot be opened yields an empty range and not an exception;
    // the check after the loop reports it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const int number = NumberFromName(name);
        if (number < 0) continue;
        if (number == 0) {
            lib.errors_.push_back(name + ": (file): expected a level number from 1 to " +
                                  std::to_string(kMaxLevelNumber));
        } else {
            files.push_back(entry.path());  // the loader refuses what is not a regular file
        }
    }
    if (ec) {
        lib.errors_.push_back(folder.string() + ": (folder): expected a readable folder of levels");
        return lib;
    }
    for (const auto& f : files) {
        std::string error;
        if (auto level = LoadLevelFile(f, error)) {
            lib.levels_.push_back(std::move(*level));
        } else {
            lib.errors_.push_back(error);
        }
    }
    // A directory is listed in no particular order, and Count relies on the last level having the
    // highest number.
    std::sort(lib.levels_.begin(), lib.levels_.end(),
              [](const LevelData& a, const LevelData& b) { return a.number < b.number; });
    return lib;
}

namespace {
// Returned by reference so that Use can replace the pointer Get looks at; it starts out null.
std::shared_ptr<const LevelLibrary>& Chosen() {
    static std::shared_ptr<const LevelLibrary> chosen;
    return chosen;
}
}  // namespace

// The content folder is read on the first call that finds no chosen library, and then kept. A
// reference to a chosen library lasts only as long as something still owns it, so don't hold one
// across a call to Use.
const LevelLibrary& LevelLibrary::Get() {
    if (const auto& chosen = Chosen()) return *chosen;
    static const LevelLibrary lib = Load(ContentDir() / "levels");
    return lib;
}

void LevelLibrary::Use(std::shared_ptr<const LevelLibrary> library) {
    Chosen() = std::move(library);
}

const LevelData* LevelLibrary::Level(int n) const {
    for (const auto& l : levels_) {
        if (l.number == n) return &l;
    }
    return nullptr;
}

std::string LevelLibrary::Problem(int n) const {
    if (Level(n)) return {};
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.json", n);
    for (const std::string& e : errors_) {
        // Messages begin with the file name and a colon, and rfind from position 0 matches only at
        // the start. Level 7 looks for "level_07.json:".
        if (e.rfind(std::string(name) + ":", 0) == 0) return e;
    }
    return std::string(name) + ": (file): expected a level file in the content folder";
}

int LevelLibrary::Count() const {
    return levels_.empty() ? 0 : levels_.back().number;
}

}  // namespace game
