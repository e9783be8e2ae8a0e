/*
 * Turns a level file's light settings into the LevelLight that the level is lit with. A preset
 * name picks a whole light, starting from the defaults of engine::WorldLight, and ReadLight then
 * lays the fields found in the file over it. The preset has to come first, since each field that
 * is absent keeps the value it left. Sun directions, in presets and files alike, pass through one
 * helper that takes two angles.
 */
#include "content/level_light.h"

#include <cmath>

#include "content/json_reader.h"

namespace game {
namespace {

// A unit vector: turn 0 points to +z and 90 to +x. Height 90 gives (0, 1, 0) up to rounding,
// whatever the turn.
engine::Vec3 SunTowards(float heightDegrees, float turnDegrees) {
    const float h = glm::radians(heightDegrees), t = glm::radians(turnDegrees);
    return {std::sin(t) * std::cos(h), std::sin(h), std::cos(t) * std::cos(h)};
}

}  // namespace

const std::vector<std::string>& LightPresetNames() {
    static const std::vector<std::string> names{"day", "overcast", "dusk", "night", "snow"};
    return names;
}

LevelLight LightPreset(const std::string& name) {
    LevelLight l;
    engine::WorldLight& w = l.world;
    if (name == "overcast") {
        w.skyTint = {0.80f, 0.83f, 0.88f, 1};
        w.sunIntensity = 0.7f;
        w.ambient = engine::Color{0.68f, 0.70f, 0.74f, 1};
        w.cloudCover = 0.9f;
        w.fogDistance = 300;
    } else if (name == "dusk") {
        w.skyTint = {0.78f, 0.62f, 0.64f, 1};
        w.sunColor = engine::Color{1.0f, 0.62f, 0.40f, 1};
        w.sunIntensity = 0.85f;
        w.sunDirection = SunTowards(12, -130);
        w.ambient = engine::Color{0.50f, 0.42f, 0.52f, 1};
        w.fogDistance = 330;
    } else if (name == "night") {
        // Moonlight: a dim, cold light from high up, a dark dome, and the lamps to see by.
        w.skyTint = {0.15f, 0.17f, 0.28f, 1};
        w.sunColor = engine::Color{0.66f, 0.74f, 1.0f, 1};
        w.sunIntensity = 0.45f;
        w.sunDirection = SunTowards(55, 150);
        w.ambient = engine::Color{0.30f, 0.34f, 0.50f, 1};
        w.cloudCover = 0.2f;
        w.fogDistance = 300;
        l.headlights = true;
    } else if (name == "snow") {
        // A white sky that melts into the snow at the horizon.
        w.skyTint = {0.88f, 0.92f, 1.0f, 1};
        w.sunColor = engine::Color{0.96f, 0.97f, 1.0f, 1};
        w.sunIntensity = 0.8f;
        w.ambient = engine::Color{0.72f, 0.76f, 0.84f, 1};
        w.haze = engine::Color{0.86f, 0.90f, 0.95f, 1};
        w.cloudCover = 0.75f;
        w.fogDistance = 260;
    } else {
        // Day changes nothing in the world light. The name is set here rather than copied, so an
        // unknown one is stored as "day".
        l.preset = "day";
        return l;
    }
    l.preset = name;
    return l;
}

LevelLight ReadLight(const JsonReader& r) {
    const int preset = r.Choice("preset", LightPresetNames(), 0);
    LevelLight l = LightPreset(LightPresetNames()[static_cast<std::size_t>(preset)]);
    engine::WorldLight& w = l.world;
    w.skyTint = r.Colour("sky", w.skyTint);
    if (r.Has("sun")) w.sunColor = r.Colour("sun");
    if (r.Has("sunIntensity")) w.sunIntensity = r.Number("sunIntensity", Range{0, 4});
    // Either field replaces the whole direction, and the missing one takes its default here, not
    // the preset's: "dusk" with just a sunTurn stands at 45 degrees, not 12.
    if (r.Has("sunHeight") || r.Has("sunTurn")) {
        w.sunDirection = SunTowards(r.Number("sunHeight", 45, Range{2, 90}),
                                    r.Number("sunTurn", 0, kAngleRange));
    }
    if (r.Has("ambient")) w.ambient = r.Colour("ambient");
    if (r.Has("haze")) w.haze = r.Colour("haze");
    if (r.Has("fogDistance")) w.fogDistance = r.Number("fogDistance", Range{20, 5000});
    if (r.Has("clouds")) w.cloudCover = r.Number("clouds", Range{0, 1});
    l.headlights = r.Flag("headlights", l.headlights);
    return l;
}

}  // namespace game
