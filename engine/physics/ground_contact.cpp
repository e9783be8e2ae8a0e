/*
 * Collides a small box with a height field by testing its eight corners against one plane, that of
 * the ground under the box's centre. BoxOnGroundContacts registers a create function for either
 * order of the two shapes. Bullet calls it when such a pair needs an algorithm, and it picks
 * BoxOnGround or, for a box too big for the cells, the configuration's triangle algorithm.
 * BoxOnGround asks GroundShape::PlaneUnder for the plane whenever it is processed. Terrain shapes
 * are cast to GroundShape unchecked, so the world may hold no other kind of height field.
 */
#include "engine/physics/ground_contact.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <new>

namespace engine {
namespace {

class BoxOnGround : public btActivatingCollisionAlgorithm {
  public:
    BoxOnGround(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                const btCollisionObjectWrapper* b, bool swapped)
        : btActivatingCollisionAlgorithm(ci, a, b), swapped_(swapped) {
        const btCollisionObjectWrapper* box = swapped ? b : a;
        const btCollisionObjectWrapper* ground = swapped ? a : b;
        // The box is body 0 of the manifold whichever way round the pair came. Bullet's contact
        // normal points from body 1 to body 0, so the ground's upward normal fits without a sign
        // change.
        manifold_ =
            m_dispatcher->getNewManifold(box->getCollisionObject(), ground->getCollisionObject());
    }
    ~BoxOnGround() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        const btCollisionObjectWrapper* box = swapped_ ? b : a;
        const btCollisionObjectWrapper* ground = swapped_ ? a : b;
        const auto& shape = *static_cast<const btBoxShape*>(box->getCollisionShape());
        const auto& terrain = *static_cast<const GroundShape*>(ground->getCollisionShape());
        const btTransform& groundPose = ground->getWorldTransform();
        const btTransform boxInGround = groundPose.inverse() * box->getWorldTransform();
        btVector3 onGround, up;
        terrain.PlaneUnder(boxInGround.getOrigin(), onGround, up);
        out->setPersistentManifold(manifold_);
        const btVector3 half = shape.getHalfExtentsWithMargin();
        // Corners up to this far above the plane count too, with a positive distance, so a contact
        // exists just before the box touches.
        const btScalar reach = manifold_->getContactBreakingThreshold();
        const btVector3 normal = groundPose.getBasis() * up;
        for (int k = 0; k < 8; ++k) {
            const btVector3 corner =
                boxInGround * btVector3(k & 1 ? half.x() : -half.x(), k & 2 ? half.y() : -half.y(),
                                        k & 4 ? half.z() : -half.z());
            // Signed height along the normal: a corner 0.03 below the plane gives -0.03, and
            // taking that off along `up` lifts the contact point back onto the plane.
            const btScalar distance = up.dot(corner - onGround);
            if (distance < reach)
                out->addContactPoint(normal, groundPose * (corner - up * distance), distance);
        }
        // Runs even when no corner was in reach, so the old points of a box that has lifted off
        // are dropped.
        if (manifold_->getNumContacts()) out->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

  private:
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;
};

// Makes the plane's contacts for a box small beside the ground's cells, the triangles' for any
// other pair of the kinds.
class BoxOnGroundCreate : public btCollisionAlgorithmCreateFunc {
  public:
    BoxOnGroundCreate(btCollisionAlgorithmCreateFunc* triangles, bool swapped)
        : triangles_(triangles) {
        m_swapped = swapped;
    }

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        const btCollisionObjectWrapper* box = m_swapped ? b : a;
        const btCollisionObjectWrapper* ground = m_swapped ? a : b;
        const auto& shape = *static_cast<const btBoxShape*>(box->getCollisionShape());
        const btVector3& cell = ground->getCollisionShape()->getLocalScaling();
        // The local scaling holds a cell's size in x and z. With cells of 1, a cube of side 1 has
        // a half diagonal of 0.87 and takes the plane; one of side 2 has 1.73 and takes the
        // triangles.
        if (shape.getHalfExtentsWithMargin().length() > std::min(cell.x(), cell.z()))
            return triangles_->CreateCollisionAlgorithm(ci, a, b);
        void* at = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxOnGround));
        return new (at) BoxOnGround(ci, a, b, m_swapped);
    }

  private:
    btCollisionAlgorithmCreateFunc* triangles_;
};

}  // namespace

GroundShape::GroundShape(const HeightGrid& grid)
    : btHeightfieldTerrainShape(grid.columns, grid.rows, grid.heights.data(), grid.Lowest(),
                                grid.Highest(), 1, false),
      grid_(grid) {}

void GroundShape::PlaneUnder(const btVector3& local, btVector3& point, btVector3& normal) const {
    // The shape's space is the grid's, centred on its bounds and scaled by the cells' size.
    const btVector3& s = getLocalScaling();
    // Undoes the scaling and the centring: with 5 columns, spacing 2, scaling 2 and origin 0,
    // local x 0 becomes (0 + 2) * 2 = 4, the middle of 0 to 8.
    const float x =
        grid_.origin.x +
        (local.x() / s.x() + static_cast<float>(grid_.columns - 1) * 0.5f) * grid_.spacing;
    const float z = grid_.origin.y +
                    (local.z() / s.z() + static_cast<float>(grid_.rows - 1) * 0.5f) * grid_.spacing;
    // Bullet puts the middle of the height range at y 0: for heights 2 to 6, a height of 5 lies at
    // 1 before scaling.
    point = btVector3(local.x(), (grid_.HeightAt(x, z) - m_localOrigin.y()) * s.y(), local.z());
    const Vec3 n = grid_.NormalAt(x, z);
    // A normal of the grid's space in the scaled one: scaled by the inverse of each axis' scale.
    normal = btVector3(n.x * grid_.spacing / s.x(), n.y / s.y(), n.z * grid_.spacing / s.z());
    normal.normalize();
}

BoxOnGroundContacts::BoxOnGroundContacts(btCollisionDispatcher& dispatcher,
                                         btCollisionConfiguration& config)
    : boxFirst_(std::make_unique<BoxOnGroundCreate>(
          config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE),
          false)),
      groundFirst_(std::make_unique<BoxOnGroundCreate>(
          config.getCollisionAlgorithmCreateFunc(TERRAIN_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE),
          true)) {
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE,
                                           boxFirst_.get());
    dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           groundFirst_.get());
}

// Defined here, where the create functions' type is complete: the header only declares it, and
// unique_ptr needs the full type to delete it.
BoxOnGroundContacts::~BoxOnGroundContacts() = default;

}  // namespace engine
