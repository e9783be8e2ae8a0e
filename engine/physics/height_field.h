#pragma once

#include <memory>

#include "engine/core/height_grid.h"
#include "engine/physics/collider.h"

namespace engine {

// The ground of a level as a height field (Bullet's height-field shape): the grid's triangles in
// the object's space, static level geometry only (on a body it is the grid's bounding box). The
// grid is shared, not copied; set it before the collider joins the world.
class HeightFieldCollider : public Collider {
  public:
    std::shared_ptr<const HeightGrid> grid;

    BuiltShape MakeShape(const Vec3& scale, bool forBody) const override;
    Vec3 Centre() const override;
    float Volume() const override;
};

}  // namespace engine
