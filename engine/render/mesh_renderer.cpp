/*
 * Places a renderer's shape in its object's space, bounds it, tests it against cameras and
 * prepares model meshes. Visibility runs from the shape's matrix through local bounds to world
 * bounds, which are then held against each camera's frustum. ModelMesh::Fit squeezes a mesh into
 * the unit box and keeps its real bounds; SetModel turns those bounds into size and offset, so the
 * shape matrix undoes the squeeze.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/camera.h"
#include "engine/core/hash.h"
#include "engine/core/object.h"
#include "engine/render/frustum.h"

namespace engine {
namespace {

// The turn that lays a shape built along +Y onto the chosen axis.
Mat4 AxisTurn(Axis axis) {
    switch (axis) {
        case Axis::X:  // +Y onto +X
            return glm::rotate(Mat4(1), glm::radians(-90.0f), Vec3(0, 0, 1));
        case Axis::Z:  // +Y onto +Z
            return glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0));
        case Axis::Y:
            break;
    }
    return Mat4(1);
}

bool HasAxis(Primitive p) {
    return p == Primitive::Cylinder || p == Primitive::Cone || p == Primitive::Capsule ||
           p == Primitive::Torus;
}

}  // namespace

// The size is applied before the turn, so it follows the shape's own axes: a cylinder of size (1,
// 4, 1) on Axis::X is 4 long along X. Shapes without an axis ignore that argument.
Mat4 ShapeMatrixOf(Primitive primitive, const Vec3& size, const Vec3& offset, Axis axis) {
    Mat4 m = glm::translate(Mat4(1), offset);
    if (HasAxis(primitive)) m = m * AxisTurn(axis);
    return glm::scale(m, size);
}

Mat4 MeshRenderer::ShapeMatrix() const {
    return ShapeMatrixOf(primitive, size, offset, axis);
}

// Takes the shape's box before its matrix (flat for a plane, the points' own extent for a convex
// shape, else the unit box) and bounds its eight transformed corners. A convex shape with no
// points falls back to the unit box.
Bounds MeshRenderer::LocalBounds() const {
    Vec3 lo(-0.5f);
    Vec3 hi(0.5f);
    if (primitive == Primitive::Plane) {
        lo.y = 0;
        hi.y = 0;
    } else if (primitive == Primitive::Convex && !convexPoints.empty()) {
        lo = Vec3(std::numeric_limits<float>::max());
        // Starts inside out, so that the first point sets both ends.
        hi = -lo;
        for (const Vec3& p : convexPoints) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    const Mat4 m = ShapeMatrix();
    Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: 5 gives high x, low y, high z.
        const Vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vec3 p = Vec3(m * Vec4(c, 1));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// This boxes the corners of the local box, not the shape itself, so a turned object gets loose
// bounds: a unit cube turned 45 degrees about Y measures about 1.41 in x and z.
Bounds MeshRenderer::WorldBounds() const {
    const Bounds local = LocalBounds();
    const Mat4 m = GetObject().LocalToWorld();
    Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
    for (int i = 0; i < 8; ++i) {
        const Vec3 c((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                     (i & 4) ? local.max.z : local.min.z);
        const Vec3 p = Vec3(m * Vec4(c, 1));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

bool MeshRenderer::IsVisibleFrom(const Camera& camera) const {
    if (!IsActiveAndEnabled() || !camera.IsActiveAndEnabled()) return false;
    const Frustum f = Frustum::FromMatrix(camera.ProjectionMatrix() * camera.ViewMatrix());
    return f.Intersects(WorldBounds());
}

bool MeshRenderer::IsVisible() const {
    for (const Camera* c : Camera::AllCameras()) {
        if (IsVisibleFrom(*c)) return true;
    }
    return false;
}

// The bounds are worked out once for all the frusta; pass the list from CameraFrusta, which
// already leaves out inactive cameras.
bool MeshRenderer::IsVisibleIn(const std::vector<Frustum>& frusta) const {
    if (frusta.empty() || !IsActiveAndEnabled()) return false;
    const Bounds bounds = WorldBounds();
    return std::any_of(frusta.begin(), frusta.end(),
                       [&](const Frustum& f) { return f.Intersects(bounds); });
}

std::vector<Frustum> MeshRenderer::CameraFrusta() {
    std::vector<Frustum> frusta;
    for (const Camera* c : Camera::AllCameras()) {
        if (c->IsActiveAndEnabled())
            frusta.push_back(Frustum::FromMatrix(c->ProjectionMatrix() * c->ViewMatrix()));
    }
    return frusta;
}

// Returns null for a mesh without vertices or indices, paint or detail that does not match the
// vertices one to one, a position that is not finite, or an index past the last vertex.
std::shared_ptr<const ModelMesh> ModelMesh::Fit(MeshData mesh) {
    if (mesh.indices.empty() || mesh.vertices.empty()) return nullptr;
    if (!mesh.paint.empty() && mesh.paint.size() != mesh.vertices.size()) return nullptr;
    if (!mesh.detail.empty() && mesh.detail.size() != mesh.vertices.size()) return nullptr;
    Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
    for (const MeshVertex& v : mesh.vertices) {
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) ||
            !std::isfinite(v.position.z))
            return nullptr;
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    for (std::uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) return nullptr;
    // A flat mesh keeps a sliver of thickness, so that the scale back stays invertible.
    const Vec3 size = glm::max(b.max - b.min, Vec3(1e-4f));
    const Vec3 centre = b.Center();
    b.min = centre - size * 0.5f;
    b.max = centre + size * 0.5f;
    for (MeshVertex& v : mesh.vertices) {
        // For x from 2 to 6 the centre and size are both 4, so 2 becomes -0.5 and 6 becomes 0.5.
        v.position = (v.position - centre) / size;
        // A normal goes with the inverse transpose: the squeeze scales it by the size.
        const Vec3 n = v.normal * size;
        // A normal of no length would divide by zero, so it becomes straight up.
        const float len = glm::length(n);
        v.normal = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
    auto model = std::make_shared<ModelMesh>();
    std::uint64_t h = kHashSeed;
    h = HashBytes(h, mesh.vertices.data(), mesh.vertices.size() * sizeof(MeshVertex));
    h = HashBytes(h, mesh.indices.data(), mesh.indices.size() * sizeof(std::uint32_t));
    if (!mesh.paint.empty())
        h = HashBytes(h, mesh.paint.data(), mesh.paint.size() * sizeof(VertexPaint));
    if (!mesh.detail.empty())
        h = HashBytes(h, mesh.detail.data(), mesh.detail.size() * sizeof(Vec4));
    // Meshes that differ only in scale or place can have the same unit vertices; hashing the
    // bounds tells their keys apart.
    h = HashBytes(h, &b, sizeof b);
    model->unit = std::move(mesh);
    model->bounds = b;
    model->key = h;
    return model;
}

void MeshRenderer::SetModel(std::shared_ptr<const ModelMesh> mesh) {
    primitive = Primitive::Model;
    model = std::move(mesh);
    if (model) {
        // Unit vertices times this size plus this offset land back where the mesh had them.
        // Changing either afterwards stretches or moves the model.
        size = model->bounds.max - model->bounds.min;
        offset = model->bounds.Center();
    } else {
        // Without a model the shape collapses to a point; the offset keeps its earlier value.
        size = Vec3(0);
    }
}

// Hashes the coordinates in list order, so the same points in another order give a different key.
std::uint64_t MeshRenderer::ConvexKey() const {
    std::uint64_t h = kHashSeed;
    for (const Vec3& p : convexPoints) {
        for (float f : {p.x, p.y, p.z})
            h = HashBytes(h, &f, sizeof f);
    }
    return h;
}

}  // namespace engine
