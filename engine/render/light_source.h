#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/frustum.h"
#include "engine/ui/color.h"

namespace engine {

// A lamp that lights what stands near it: a point light shining all round from its object's
// position, or a spot light along the object's forward (+z) within a cone. Its light fades to
// nothing at `range` metres. The renderer lights the frame with the few lamps nearest the
// camera that it sees (LampsInView).
class LightSource : public Component {
  public:
    Color color{1, 0.9f, 0.7f, 1};
    float intensity = 1;  // times the colour, at the lamp
    float range = 12;     // metres to where its light ends
    float spotAngle = 0;  // the cone's full angle in degrees; 0 shines all round
};

// A lamp as the shaders take it, in world space.
struct LampLight {
    Vec3 position{0};
    float range = 12;
    Vec3 color{1};            // linear, with its intensity and its share of the frame
    Vec3 direction{0, 0, 1};  // a spot's axis
    float cosHalfAngle = -2;  // a spot's cone; under -1 for a point light
    bool operator==(const LampLight&) const = default;
};

// The lamp a light source is with its object drawn by that world matrix.
LampLight LampOf(const LightSource& source, const Mat4& world);

// How many lamps light a frame (the shaders' arrays): the full renderer's and the lite one's.
inline constexpr int kMostLamps = 4;
inline constexpr int kLiteLamps = 2;

// The lamps that light a frame from the camera at eye: those whose light reaches into the view,
// the nearest edge of their light first (a wide beam before a small lamp nearer by), at most
// `most`. A lamp fades out as its edge nears that of the first one left out, so that lamps take
// each other's place without a jump as the camera moves.
std::vector<LampLight> LampsInView(std::vector<LampLight> lamps, const Vec3& eye,
                                   const Frustum& view, int most = kMostLamps);

}  // namespace engine
