#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/level_detail.h"
#include "content/level_light.h"
#include "content/level_ride.h"
#include "content/prop_data.h"
#include "content/terrain.h"
#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/color.h"

namespace game {

// The light a lamp piece sheds round it at night: a point light at the piece's centre, in the
// piece's glow colour unless given one, fading to nothing `reach` metres away.
//   "lamp": {"reach": 16, "strength": 1.2, "color": "#FFE08A"}
struct LampData {
    float reach = 14;
    float strength = 1;
    engine::Color color{1, 0.88f, 0.54f, 1};
};

// One drawn piece of a level: a primitive with its colour and pattern, placed by position (its
// centre) and rotation (Euler degrees). A solid piece also gets a matching collider (a box for
// boxes, wedges and planes, a capsule-free cylinder hull for cylinders).
struct ShapeData {
    std::string name;
    engine::Primitive primitive = engine::Primitive::Box;
    engine::Axis axis = engine::Axis::Y;
    engine::Vec3 position{0};
    engine::Vec3 rotation{0};
    engine::Vec3 size{1};
    engine::Color color = engine::Color::white;
    engine::Color secondColor = engine::Color::white;
    engine::Pattern pattern = engine::Pattern::Plain;
    float patternScale = 1;
    engine::Color emissive = engine::Color::clear;
    std::optional<LampData> lamp;  // the piece is a lit lamp
    // Natural ground (content/ground_material.h): drawn as its material, and laid on a terrain's
    // own around it when it is a course surface there.
    std::optional<GroundMaterial> material;
    bool solid = true;
    // A course surface laid on a level's terrain (a track, a pad): drawn following the ground,
    // `position` its middle.
    bool draped = false;
};

// A trigger volume: a box centred at position, turned by yaw degrees about the vertical.
struct VolumeData {
    engine::Vec3 position{0};
    engine::Vec3 size{1};
    float yaw = 0;
};

// One of the three triggers of the parking spot, in the spot's own axes (+Z is the front).
struct ParkingPartData {
    std::string message;       // "Front", "Back" or "Middle"
    std::string colliderName;  // the vehicle collider it waits for
    engine::Vec3 center{0};
    engine::Vec3 size{1};
};

struct ParkingSpotData {
    engine::Vec3 position{0};  // on the ground, at the middle of the bay
    float yaw = 0;             // the direction a parked vehicle faces
    engine::Vec2 size{4, 10};  // painted bay, width and length
    engine::Vec3 up{0, 1, 0};  // the ground's up under the bay (tilted on a sloping bay)
    std::vector<ParkingPartData> parts;
};

struct SavePointData {
    VolumeData volume;  // the trigger; a continue puts the vehicle 5 units above its centre
};

struct DirectionData {
    VolumeData volume;
    int index = 0;  // the direction picture to show
};

// A mover: a drawn obstacle with a navigation agent that drives to `destination` once the
// vehicle enters its trigger.
struct MoverData {
    ShapeData body;
    engine::Vec3 destination{0};
    float speed = 5;
    VolumeData trigger;
};

// A gate that a pressure button opens: drawn parts around a hinge that turns (and moves)
// between the closed and the open pose.
struct GateData {
    std::string name;
    engine::Vec3 hinge{0};
    float yaw = 0;
    std::vector<ShapeData> parts;  // relative to the hinge
    engine::Vec3 closedRotation{0};
    engine::Vec3 openRotation{0, 0, 0};
    engine::Vec3 openOffset{0};  // local move of the hinge when open
    float blendTime = 0.6f;
    bool obstacle = true;  // its solid parts are tagged "Obstacle"
};

struct ButtonData {
    VolumeData plate;  // the pressure plate's trigger (drawn flat on the ground)
    GateData gate;
};

// A point of the driven solution path, with the speed (m/s) to hold on the way to it.
struct WaypointData {
    engine::Vec3 position{0};
    float speed = 0;  // 0: the path's cruise speed
};

// The fenced course seen from above: a player cannot drive beyond it.
struct BoundaryData {
    engine::Vec2 min{0};  // x, z
    engine::Vec2 max{0};
};

// One level as its file describes it.
struct LevelData {
    std::string file;  // file name, for messages
    int number = 0;    // from the file name level_NN.json
    // A fingerprint of the file's bytes as loaded: a run stored on another layout of the level
    // carries another one.
    std::uint64_t contentMark = 0;
    std::string title;
    engine::Vec3 startPosition{0};
    float startYaw = 0;
    std::optional<BoundaryData> boundary;
    // The level's own light (a night's moon and dark dome, a dusk's low sun) over the sky its
    // number picks (content/level_light.h).
    std::optional<LevelLight> light;
    // The relief: with it, every position of the level stands on the ground (content/terrain.h).
    std::optional<TerrainData> terrain;
    std::vector<ShapeData> ground;     // ground and static geometry
    std::vector<ShapeData> obstacles;  // tagged "Obstacle"
    ParkingSpotData parking;
    std::vector<engine::Vec3> stars;
    std::vector<engine::Vec3> coins;
    std::vector<SavePointData> savePoints;
    std::vector<DirectionData> directions;
    std::vector<MoverData> movers;
    std::vector<ButtonData> buttons;
    std::optional<VolumeData> finish;
    std::vector<PropData> props;          // destructible props (content/prop_data.h)
    std::vector<DetailGroupData> detail;  // plants, rocks, fences, kerbs (content/level_detail.h)
    std::vector<WaypointData> solution;
    float solutionSpeed = 8;  // cruise speed of the solution path, m/s

    // ---- ride: tracks, carts and the HUD's speed sliders, and the solution's ride stops ----
    std::optional<RideData> ride;
    std::vector<RideStepData> rideSteps;
};

// The pattern names of the level files, in the order of engine::Pattern.
const std::vector<std::string>& SurfacePatternNames();

// Reads one level file. On a fault returns nullopt and sets error to a message that names the
// file, the field and what was expected.
std::optional<LevelData> LoadLevelFile(const std::filesystem::path& file, std::string& error);
// The same from JSON text (tests); `name` stands for the file in messages.
std::optional<LevelData> ParseLevel(const std::string& text, const std::string& name,
                                    std::string& error);

// Level files are numbered from 1 to this; a file named beyond it is refused with a message.
inline constexpr int kMaxLevelNumber = 999;

// Every level of the content folder, read once per run: levels/level_NN.json by number.
class LevelLibrary {
  public:
    static const LevelLibrary& Get();
    // Reads the levels of a folder (tests; Get uses ContentDir()/levels).
    static LevelLibrary Load(const std::filesystem::path& folder);
    // Plays another library's levels in place of the content folder's (the command line's
    // --levels, tests); null goes back to the content folder's.
    static void Use(std::shared_ptr<const LevelLibrary> library);

    // Level n, or null when there is no such file (or it failed to load).
    const LevelData* Level(int n) const;
    // The highest level number that loaded; levels are numbered from 1 without gaps in a
    // healthy content folder.
    int Count() const;
    const std::vector<LevelData>& All() const { return levels_; }
    // One message per file that failed to load.
    const std::vector<std::string>& Errors() const { return errors_; }
    // Why level n cannot be played: the load error of its file, or that there is no file.
    // Empty when the level loaded.
    std::string Problem(int n) const;
    // The last level of the game: the one after which there is no next level to open.
    int LastLevel() const { return std::max(1, Count()); }

  private:
    std::vector<LevelData> levels_;  // by number, ascending
    std::vector<std::string> errors_;
};

}  // namespace game
