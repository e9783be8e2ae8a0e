#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/scene_renderer.h"

namespace engine {

// The sky drawn only where no ground can be: a dome of the directions from a little under the
// horizon up, round the camera, and a skirt on the plane of the level's floor (SkyFloor) that
// covers everything outside it. Together with the floor they leave no pixel unpainted while the
// camera is above the floor, and a software rasteriser no longer visits the whole picture for
// the sky.

// The top of the widest still, opaque, axis-aligned box or plane that counts as ground; none
// when the scene has no such shape of at least minArea square metres.
std::optional<SkyFloor> FindSkyFloor(const std::vector<MeshInstance>& instances,
                                     float minArea = 400);

// The lowest elevation the dome reaches, in radians (below the horizon).
constexpr float kSkyDomeLowest = -0.035f;
// How far the skirt reaches beyond the floor on every side, in metres.
constexpr float kSkySkirtReach = 5000;

// Triangles (three corners each) of the dome, corners on the unit sphere round the origin.
std::vector<Vec3> BuildSkyDome(int segments = 8);
// Triangles of the skirt: the floor's plane from reach beyond its edges in to its edges.
std::vector<Vec3> BuildSkySkirt(const SkyFloor& floor, float reach = kSkySkirtReach);
// Whether the dome, the skirt and the floor together cover every direction seen from here.
bool SkyShellCovers(const SkyFloor& floor, const Vec3& camera, float reach = kSkySkirtReach);

}  // namespace engine
