#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace engine {

// A sky material: the dome's colours, the sun, the clouds and the light it casts on the scene.
struct SkyMaterial {
    std::string name;
    Color zenith{0.25f, 0.52f, 0.95f, 1};
    Color horizon{0.72f, 0.86f, 1.0f, 1};
    Color groundHaze{0.80f, 0.86f, 0.90f, 1};  // fog towards the horizon, below it
    Color sunColor{1.0f, 0.96f, 0.88f, 1};
    Vec3 sunDirection{-0.35f, 0.8f, -0.45f};  // towards the sun
    float sunIntensity = 1.1f;
    Color ambient{0.55f, 0.62f, 0.72f, 1};  // sky light on surfaces facing up
    float cloudCover = 0.45f;               // 0 clear to 1 overcast
    Color cloudColor{1, 1, 1, 1};
    float fogDistance = 420;  // metres to the full haze

    // The two skies of the game: a bright midday and a warm late afternoon.
    static SkyMaterial Day();
    static SkyMaterial Evening();
    // A preset by name ("Day", "Evening"); Day for an unknown name.
    static SkyMaterial Preset(std::string_view name);
};

// The light of a place laid over a sky material: the sun (or the moon), the sky's light on
// surfaces, the haze and how bright the dome itself is. What it leaves unset stays the
// material's own; the haze, unset, is the material's ground haze in the tinted dome's light,
// so that the distance fades into the sky it meets.
struct WorldLight {
    Color skyTint{1, 1, 1, 1};  // times the dome's, the clouds' and the haze's colours
    std::optional<Color> sunColor;
    std::optional<float> sunIntensity;
    std::optional<Vec3> sunDirection;  // towards the sun
    std::optional<Color> ambient;
    std::optional<Color> haze;
    std::optional<float> fogDistance;
    std::optional<float> cloudCover;
};

// The material as that light shows it (its name kept: it is still the same sky).
SkyMaterial Lit(const SkyMaterial& sky, const WorldLight& light);

// The sky the current engine draws. Each engine starts with the Day sky; a scene sets its own.
class Sky {
  public:
    static const SkyMaterial& Current();
    static void Set(const SkyMaterial& material);
    // Bumped on every Set, so that a renderer can tell a change.
    static int Version();
};

}  // namespace engine
