#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/color.h"

namespace engine {
class Object;
}

// Helpers for building models out of the renderer's primitives in code.
namespace game::kit {

// How polished a painted part is unless told otherwise (0 matte to 1 polished).
inline constexpr float kPaintGloss = 0.55f;

// A drawn part of a model: a child of parent at local position pos, the primitive shape of the
// given size and colour.
engine::MeshRenderer& Part(engine::Object& parent, std::string name, engine::Primitive shape,
                           engine::Vec3 pos, engine::Vec3 size, engine::Color color,
                           float gloss = kPaintGloss);

}  // namespace game::kit
