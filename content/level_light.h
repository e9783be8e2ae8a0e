#pragma once

#include <string>
#include <vector>

#include "engine/render/sky.h"

namespace game {

class JsonReader;

// The light of a level: what the sun (or the moon), the sky's light, the haze and the dome's
// brightness are there, laid over the sky its number picks (the sky itself stays one of the
// two). In a level file:
//   "light": {"preset": "night", "ambient": "#4A5680", "fogDistance": 280}
// A preset ("day", "overcast", "dusk", "night", "snow") gives the whole light; the fields
// beside it replace parts of it: "sky" (the dome's tint), "sun" (its colour), "sunIntensity"
// (0 to 4), "sunHeight" (degrees above the horizon, 2 to 90) with "sunTurn" (degrees from +z
// towards +x), "ambient", "haze", "fogDistance" (metres to the full haze), "clouds" (0 to 1) and
// "headlights" (the vehicle's lamps lit; on by default at night).
struct LevelLight {
    std::string preset = "day";
    engine::WorldLight world;
    bool headlights = false;
};

// The preset names of the level files.
const std::vector<std::string>& LightPresetNames();
// A preset's light; "day" for a name that is none.
LevelLight LightPreset(const std::string& name);

// Reads a level's "light" object; throws ContentError naming the file and the field.
LevelLight ReadLight(const JsonReader& r);

}  // namespace game
