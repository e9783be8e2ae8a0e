#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh_builder.h"
#include "engine/ui/color.h"

namespace engine {

class Camera;
struct Frustum;

// The shapes the renderer draws. Each is centred on the object's origin (moved by `offset`) and
// sized by `size` before the object's own scale:
//   Box       edge lengths x, y, z
//   Cylinder  diameter x and z, length y, along `axis`
//   Cone      base diameter x and z, height y, along `axis`, the tip at +axis
//   Capsule   diameter x and z, total length y, along `axis`
//   Sphere    diameters x, y, z
//   Plane     a flat rectangle x by z facing up (+y), seen from above only
//   Wedge     a ramp: the box x, y, z cut from its top back edge (+y, -z) to its front bottom
//             edge (-y, +z), so it climbs towards -z
//   Torus     outer diameter x and z, tube thickness y, around `axis`
//   Convex    the hull of `convexPoints` (local units, scaled by `size`)
//   Model     the painted mesh of `model`, fitted into the unit box (SetModel puts it back)
enum class Primitive { Box, Cylinder, Cone, Capsule, Sphere, Plane, Wedge, Torus, Convex, Model };

enum class Axis { X, Y, Z };

// A pattern painted over the surface colour, in world or local units of `patternScale` metres:
//   Plain        the colour alone
//   Checker      two-tone tiles (the second tone is `secondColor`)
//   Grass        soft mottled grass, lighter and darker patches
//   Dirt         a packed-earth track with ruts
//   Asphalt      dark road grain
//   Stripes      hazard stripes of colour and secondColor
//   ParkingSpot  painted bay markings: a border of secondColor around the rectangle with a P
//   Wood         planks
//   Tiles        square pavement tiles with grout lines in secondColor
//   Ground       natural ground: the colour with the ground detail texture's four channels
//                (blades, pebbles, ripples and clods, grain) as strong as secondColor's r, g, b,
//                a say, or as a mesh's own detail by the vertex says (its materials blended)
enum class Pattern {
    Plain,
    Checker,
    Grass,
    Dirt,
    Asphalt,
    Stripes,
    ParkingSpot,
    Wood,
    Tiles,
    Ground
};

// Axis-aligned bounds in world space.
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
};

// A mesh made once in code and shared by every renderer that draws it (a vehicle's body, a
// coin), squeezed into the unit box the renderer's shapes share, so that culling, shadows and
// merging treat it as any other shape: `bounds` is the box it came from.
struct ModelMesh {
    MeshData unit;
    Bounds bounds;
    std::uint64_t key = 0;  // from the content: equal meshes share their uploaded copy
    // Set when the mesh's outline lies all round at this height (in the mesh's own units, as
    // built): a terrain, which the lite sky takes as the floor its skirt starts from.
    std::optional<float> edgeHeight;

    // The mesh fitted into the unit box (normals kept true under the scale back); null for a
    // mesh without triangles or with a number that is not finite.
    static std::shared_ptr<const ModelMesh> Fit(MeshData mesh);
};

// The matrix that makes the unit shape of a primitive that size, along that axis, moved by
// offset (what MeshRenderer::ShapeMatrix gives for its own settings).
Mat4 ShapeMatrixOf(Primitive primitive, const Vec3& size, const Vec3& offset, Axis axis);

// Draws its object as one lit primitive. Objects without a MeshRenderer are not drawn. Headless
// runs build the same component and never draw it; its bounds and visibility still work there.
class MeshRenderer : public Component {
  public:
    Primitive primitive = Primitive::Box;
    Vec3 size{1, 1, 1};
    Vec3 offset{0, 0, 0};
    Axis axis = Axis::Y;
    Color color = Color::white;
    Color secondColor = Color::white;  // for two-tone patterns
    Pattern pattern = Pattern::Plain;
    float patternScale = 1;  // metres per tile or per repeat
    // Light it gives off by itself (rgb, times a): pickups, lamps and glowing markers.
    Color emissive = Color::clear;
    float glossiness = 0.3f;  // 0 matte to 1 polished (paint, glass)
    bool castShadows = true;
    // A round shape (sphere, cylinder, cone) with few faces: plants and rocks by the hundred.
    bool rough = false;
    // The hull of a convex shape, in local units before `size`.
    std::vector<Vec3> convexPoints;
    // The mesh of a Model shape, and which of its parts this renderer draws (a mesh of several
    // parts draws them all in one call).
    std::shared_ptr<const ModelMesh> model;
    int part = 0;

    // Draws the model as it was built (a Model shape, sized and placed by its bounds); none
    // draws nothing.
    void SetModel(std::shared_ptr<const ModelMesh> mesh);

    // The shape's corners, before the object's transform: the local box it fills.
    Bounds LocalBounds() const;
    // The world box around the shape as its object stands now.
    Bounds WorldBounds() const;
    // Whether any enabled camera sees the bounds (inside its view frustum); false while the
    // renderer is disabled or its object inactive.
    bool IsVisible() const;
    bool IsVisibleFrom(const Camera& camera) const;
    // The same against frusta worked out once for many renderers (CameraFrusta).
    bool IsVisibleIn(const std::vector<Frustum>& frusta) const;
    // The view frustum of every enabled camera, as they stand now.
    static std::vector<Frustum> CameraFrusta();

    // The object-space matrix of the unit shape: offset, then size (and the axis turn).
    Mat4 ShapeMatrix() const;
    // A number that changes when the hull points change (the renderer caches hull meshes).
    std::uint64_t ConvexKey() const;
};

}  // namespace engine
