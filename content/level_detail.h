#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

class JsonReader;
struct LevelData;

// What stands about a level besides its pieces: plants, rocks, fences and kerbs by the
// hundred, each kind drawn as copies of a few shapes. Every level with a boundary gets the
// plants of its theme (worked out from its ground and its light: green, dry, arid, snow or
// town) scattered inside the boundary, off the course, and in a ring beyond it, from a seed
// of its number. A level file may say more in an optional object:
//   "detail": {"density": 1.5, "seed": 4, "theme": "dry", "kinds": ["pine", "bush"],
//              "edges": [{"kind": "rock", "offset": 9, "spacing": 24}],
//              "groups": [{"kind": "fence", "line": [[-20, 40], [-20, 80]], "collider": "solid"}]}
// `density` (0 to 4, 0 for none) times the theme's numbers; `theme` in place of the one worked
// out; `kinds` the plants and rocks scattered in place of the theme's. `edges`: rows `along`
// the course's edges (see below; an obstacle unless `collider` says otherwise). `groups`:
// items of one kind placed by `scatter` (`count` of them at random, `seed`, "inside" the
// boundary, "outside" it in a `ring` of metres, or over an `area` of `min` and `max`; `clear`
// metres from the course at the least, sizes from `scale` [least, most]), `along` the
// solution path (`offset` metres to its `sides` "both", "left" or "right", every `spacing`
// metres, moved by up to `jitter`), on a `line` (fences and kerbs run along it; other kinds
// stand at its points) or `at` given points ([x, z] or [x, z, scale, yaw]); no collider unless
// `collider` says so. `collider`: "none" (driven through: plants beyond the boundary), "solid"
// (a wall, no crash: the theme's plants inside the boundary) or "obstacle" (tagged
// "Obstacle": any contact is a crash). An item that would stand in the course's way (see
// DetailMargins) is left out.
enum class DetailKind { Tree, Pine, SnowPine, Bush, Shrub, Rock, Fence, Kerb };
enum class DetailCollider { None, Solid, Obstacle };
enum class DetailTheme { Green, Dry, Arid, Snow, Town };

// One item: where it stands on the ground, its turn and size (a run's length in `length`).
struct DetailItem {
    engine::Vec3 position{0};  // on the ground
    float yaw = 0;             // degrees
    float scale = 1;
    float length = 0;  // a fence's or a kerb's run from its middle: metres end to end
    float tilt = 0;    // degrees a rock leans
};

struct DetailGroupData {
    DetailKind kind = DetailKind::Tree;
    DetailCollider collider = DetailCollider::None;
    bool beyond = false;  // beyond the boundary: never reached, drawn without shadows
    std::vector<DetailItem> items;
};

// How far an item's footprint keeps from the course: from the solution path's centre line (a
// ride's rails and deck, a mover's way), from the bay's outline and from the start. Anything
// with a collider keeps room for the largest vehicle to swing into the bay and to start.
struct DetailMargins {
    float path = 0;
    float bay = 0;
    float start = 0;
};
inline constexpr DetailMargins kDetailMarginsDrawn{2.4f, 1.0f, 5.0f};
inline constexpr DetailMargins kDetailMarginsSolid{3.2f, 9.0f, 10.0f};
DetailMargins MarginsOf(DetailCollider collider);

// Items a level may hold in all.
inline constexpr int kMaxDetailItems = 20000;

// The names as the level files spell them.
const std::vector<std::string>& DetailKindNames();
const std::vector<std::string>& DetailColliderNames();
const std::vector<std::string>& DetailThemeNames();
// How far an item of a kind reaches from its middle on the ground at scale 1 (a run's half
// width across it).
float DetailRadius(DetailKind kind);
// Whether an item is a run along its length (a fence, a kerb) rather than standing at a point.
bool IsDetailRun(DetailKind kind);

// The theme a level's ground and light suggest (the file's `theme` aside).
DetailTheme DetailThemeOf(const LevelData& level);

// Reads the optional "detail" object and places the level's items (its path, bay and terrain
// must be read already); throws ContentError naming the file and the field.
void ReadDetail(const JsonReader& r, LevelData& level);

}  // namespace game
