#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/color.h"

// Shaped parts for models made in code: profiles extruded with bevelled edges, shapes turned
// round an axis, convex hulls and bars, painted by the face and gathered into one mesh, so that
// a whole model goes out as one shape (one draw call however many parts it has).
namespace game::kit {

// How a part looks: its colour, how polished it is (0 matte to 1 polished) and how much it
// lights itself (0 not at all, 1 its colour at full strength: lamps).
struct Paint {
    engine::Color color = engine::Color::white;
    float gloss = 0.55f;
    float glow = 0;
};

// A half width that changes along the length: (z, half width) points in order of z, read
// between them in straight lines and held past the ends. Empty: the same everywhere.
using WidthProfile = std::vector<engine::Vec2>;

class ShapeBuilder {
  public:
    // A closed outline in the z-y plane (a side view: z forward, y up; either winding),
    // extruded across x from -half width to +half width, every edge bevelled by `bevel`: the
    // outline shrunk by the bevel on the two flat sides. `width` gives the half width along
    // z; `centreX` moves the part sideways. The sides take `side`, the two flat faces `face`.
    void ExtrudeSide(const std::vector<engine::Vec2>& outline, const WidthProfile& width,
                     float bevel, Paint side, Paint face, float centreX = 0);
    // The same for an outline in the x-y plane (a front view), extruded along z from z0 to z1.
    void ExtrudeFront(const std::vector<engine::Vec2>& outline, float z0, float z1, float bevel,
                      Paint side, Paint face);
    // A shape turned round an axis through `centre` along `axis` (unit): the profile's points
    // are (distance along the axis, radius) in order, each joined to the next; a point of
    // radius 0 closes that end. `segments` faces around; `paints` one per profile edge (or one
    // for all).
    void Lathe(engine::Vec3 centre, engine::Vec3 axis, const std::vector<engine::Vec2>& profile,
               int segments, const std::vector<Paint>& paints);
    // The same, every other face round the axis painted by `odd` instead (spokes, tread):
    // `odd` one per profile edge, or none for the edges past its end.
    void Lathe(engine::Vec3 centre, engine::Vec3 axis, const std::vector<engine::Vec2>& profile,
               int segments, const std::vector<Paint>& paints, const std::vector<Paint>& odd);
    // The convex hull of the points, flat faces; `top` (if given) paints the faces that face
    // up more than `topBelow` (cosine), the rest take `paint`.
    void Hull(const std::vector<engine::Vec3>& points, Paint paint);
    void Hull(const std::vector<engine::Vec3>& points, Paint paint, Paint top, float topBelow);
    // The hull painted by each face's outward normal.
    void Hull(const std::vector<engine::Vec3>& points,
              const std::function<Paint(engine::Vec3 normal)>& paintFor);
    // A box with its edges bevelled (a bevel under kMinBevel is left square).
    static constexpr float kMinBevel = 0.02f;
    void Box(engine::Vec3 centre, engine::Vec3 size, float bevel, Paint paint);
    // A bar of square section `thickness` from a to b.
    void Bar(engine::Vec3 a, engine::Vec3 b, float thickness, Paint paint);
    // A round-ended lamp or knob: a short cylinder of that radius and depth along the axis.
    void Disc(engine::Vec3 centre, engine::Vec3 axis, float radius, float depth, int segments,
              Paint paint);

    // Each part added from now on also goes in mirrored across x = 0 (left and right pairs).
    void SetMirrorX(bool on) { mirror_ = on; }
    // What is added from now on belongs to that part of the mesh (MeshRenderer::part).
    void SetPart(int part) { part_ = static_cast<float>(part); }

    // One flat triangle facing `outward` (its winding follows).
    void AddTriangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 outward,
                     const Paint& paint);

    const engine::MeshData& Mesh() const { return mesh_; }
    std::size_t TriangleCount() const { return mesh_.TriangleCount(); }
    // The gathered mesh, fitted for drawing (null when nothing was added).
    std::shared_ptr<const engine::ModelMesh> Finish() const;

  private:
    struct Extrusion;
    void Extrude(const std::vector<engine::Vec2>& outline, float bevel, const Extrusion& e,
                 const Paint& side, const Paint& face);
    // A flat polygon (convex, in order) facing `outward`; a triangle fan.
    void Face(const std::vector<engine::Vec3>& points, engine::Vec3 outward, const Paint& paint);
    void Triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 outward,
                  const Paint& paint);
    void PutTriangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 outward,
                     const Paint& paint);

    engine::MeshData mesh_;
    bool mirror_ = false;
    float part_ = 0;
};

// The triangles of a simple polygon (no edge crossing another; either winding): index triples
// into the points, wound counter-clockwise. Empty for fewer than three points.
std::vector<std::array<std::size_t, 3>> TriangulatePolygon(const std::vector<engine::Vec2>& points);
// The polygon moved inward by `distance` at every edge (corners on the bisectors, at most three
// times the distance away); counter-clockwise.
std::vector<engine::Vec2> InsetPolygon(const std::vector<engine::Vec2>& points, float distance);
// Twice the polygon's signed area: above zero for a counter-clockwise one.
float SignedArea2(const std::vector<engine::Vec2>& points);

// A colour darker (k below 1) or lighter.
engine::Color Shade(engine::Color c, float k);

}  // namespace game::kit
