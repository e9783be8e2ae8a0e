#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/core/height_grid.h"

#include <memory>

class btCollisionAlgorithmCreateFunc;
class btCollisionConfiguration;
class btCollisionDispatcher;

namespace engine {

// A height grid as Bullet's height-field shape, which also gives the plane of the ground under
// a point of its own space.
class GroundShape : public btHeightfieldTerrainShape {
  public:
    // The grid outlives the shape (the collider's built shape keeps it).
    explicit GroundShape(const HeightGrid& grid);

    // The ground under `local` (in the shape's space, scaled): a point on it straight below or
    // above, and its upward unit normal.
    void PlaneUnder(const btVector3& local, btVector3& point, btVector3& normal) const;

  private:
    const HeightGrid& grid_;
};

// A box no wider than the ground's cells (a burst's piece, a crate) collides with a height
// field as with the plane of the ground under its centre: its corners against one plane
// instead of every triangle under it, each found by a general convex search. Larger boxes (a
// vehicle's body) keep the triangles.
// Registered with the dispatcher for as long as it lives (it must outlive the world).
class BoxOnGroundContacts {
  public:
    BoxOnGroundContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
    ~BoxOnGroundContacts();

  private:
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxFirst_, groundFirst_;
};

}  // namespace engine
