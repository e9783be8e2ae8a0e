#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

class JsonReader;

// A destructible prop of a level: a stack or a row built from loose pieces that bursts when the
// vehicle drives into it and clears itself away afterwards. It is not an obstacle (driving into
// one is no crash). In a level file:
//   "props": [{"kind": "crates", "position": [x, y, z], "yaw": 0, "rows": 2},
//             {"kind": "fence", "position": [x, y, z], "yaw": 90, "length": 8}]
struct PropData {
    enum class Kind { Crates, Barrels, Hay, Fence };

    Kind kind = Kind::Crates;
    engine::Vec3 position{0};  // on the ground, at the middle of the stack or the fence
    float yaw = 0;             // degrees about the vertical
    int rows = 2;              // stacks: rows of a pyramid (1 to 4); the bottom row has `rows`
    float length = 8;          // fences: metres from the first post to the last (2 to 30)
    float force = 0;           // burst strength; 0: the kind's own
};

// The names of the kinds, as the level files spell them.
const std::vector<std::string>& PropKindNames();

// Reads the "props" array of a level (absent: no props). Throws ContentError naming the file
// and the field on a fault.
void ReadProps(const JsonReader& level, std::vector<PropData>& out);

}  // namespace game
