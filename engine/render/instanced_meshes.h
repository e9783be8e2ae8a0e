#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/color.h"

namespace engine {

// Many copies of one shape without an object for each: the look of the shape (as a
// MeshRenderer's, for the primitives that need no mesh of their own: not Convex or Model) and
// where each copy stands in its object's space, with a colour of its own when it has one. The
// renderer draws the copies with the other shapes of their kind, one draw for all of them
// (each copy's matrix and colours are its instance's), and culls each copy by itself; still
// copies are merged with the still geometry as a MeshRenderer's shapes are.
class InstancedMeshes : public Component {
  public:
    struct Copy {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
        std::optional<Color> color;  // the look's colour when not given
    };

    Primitive primitive = Primitive::Box;
    Vec3 size{1, 1, 1};
    Axis axis = Axis::Y;
    Color color = Color::white;
    Color secondColor = Color::white;
    Pattern pattern = Pattern::Plain;
    float patternScale = 1;
    Color emissive = Color::clear;
    float glossiness = 0.3f;
    bool castShadows = true;
    std::vector<Copy> copies;

    // The unit shape's matrix for a copy, in the object's space.
    Mat4 CopyMatrix(const Copy& copy) const;
};

}  // namespace engine
