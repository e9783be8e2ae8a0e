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
    // Metres from the camera beyond which a copy is not drawn (0: at any distance): a tree's
    // trunk or a rock a few pixels high costs its faces all the same. Such copies are never
    // merged with the still geometry, which is drawn by the square of ground.
    float drawDistance = 0;
    // Round shapes with few faces (a cylinder of 7 sides, a sphere of 4 rings of 7): plants and
    // rocks by the hundred, whose faces a software rasteriser pays for one by one.
    bool rough = false;
    std::vector<Copy> copies;

    // The unit shape's matrix for a copy, in the object's space.
    Mat4 CopyMatrix(const Copy& copy) const;
};

}  // namespace engine
