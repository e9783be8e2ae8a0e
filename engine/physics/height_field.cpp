#include "engine/physics/height_field.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/colliders.h"
#include "engine/physics/ground_contact.h"

namespace engine {
namespace {

bool Usable(const std::shared_ptr<const HeightGrid>& g) {
    return g && g->Valid();
}

// Half the grid's extent over x and z and the middle of its heights: Bullet's shape is centred
// on the middle of its bounds.
Vec3 HalfExtent(const HeightGrid& g) {
    const Vec2 far = g.Far();
    return {(far.x - g.origin.x) * 0.5f, (g.Highest() - g.Lowest()) * 0.5f,
            (far.y - g.origin.y) * 0.5f};
}

}  // namespace

BuiltShape HeightFieldCollider::MakeShape(const Vec3& scale, bool forBody) const {
    if (!Usable(grid) || forBody) {
        BoxCollider box;
        if (Usable(grid)) box.size = glm::max(HalfExtent(*grid) * 2.0f, Vec3(0.01f));
        return box.MakeShape(scale, forBody);
    }
    const HeightGrid& g = *grid;
    auto shape = std::make_unique<GroundShape>(g);
    shape->setLocalScaling(btVector3(g.spacing * scale.x, scale.y, g.spacing * scale.z));
    // Rays (the wheels', the camera's, a tap's) walk the cells instead of every triangle under
    // their bounds.
    shape->buildAccelerator();
    // The shape reads the heights where they are: the grid lives as long as the shape.
    return {std::move(shape), std::const_pointer_cast<HeightGrid>(grid)};
}

Vec3 HeightFieldCollider::Centre() const {
    if (!Usable(grid)) return Vec3(0);
    const Vec3 half = HalfExtent(*grid);
    return {grid->origin.x + half.x, grid->Lowest() + half.y, grid->origin.y + half.z};
}

float HeightFieldCollider::Volume() const {
    if (!Usable(grid)) return 1;
    const Vec3 half = HalfExtent(*grid);
    return std::max(1e-6f, 8 * half.x * std::max(half.y, 0.5f) * half.z);
}

}  // namespace engine
