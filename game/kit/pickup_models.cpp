/*
 * Builds a coin and a star with ShapeBuilder into one mesh and points renderers at it. The builder
 * stamps its current part number on what it adds, so SetPart comes before each shape. DrawPickup
 * then picks the shape by part number alone.
 */
#include "game/kit/pickup_models.h"

#include <cmath>

#include "engine/core/object.h"
#include "game/kit/shape_builder.h"

namespace game::kit {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

void AddCoin(ShapeBuilder& sb) {
    const Paint gold{Color{1.0f, 0.78f, 0.18f, 1}, 0.9f, 0.12f};
    const Paint deep{Color{0.85f, 0.58f, 0.1f, 1}, 0.8f, 0.08f};
    const float r = 0.45f, h = 0.07f;
    // From the back's middle over the rim to the front's: a raised middle sloping down to a
    // raised rim, the edge milled (every other face darker).
    const std::vector<Vec2> profile{
        {-h * 0.6f, 0}, {-h * 0.6f, r * 0.5f}, {-h, r * 0.78f},      {-h, r},
        {h, r},         {h, r * 0.78f},        {h * 0.6f, r * 0.5f}, {h * 0.6f, 0}};
    // One paint for each of the seven bands between the eight profile points, so both lists must
    // change together. Index 3 is the outer edge, from {-h, r} to {h, r}.
    const std::vector<Paint> paints{gold, deep, gold, gold, gold, deep, gold};
    std::vector<Paint> odd = paints;
    odd[3] = deep;
    sb.Lathe({0, 0, 0}, {0, 0, 1}, profile, 10, paints, odd);
}

void AddStar(ShapeBuilder& sb) {
    const Paint face{Color{1.0f, 0.86f, 0.2f, 1}, 0.7f, 0.35f};
    const Paint shade{Color{1.0f, 0.7f, 0.1f, 1}, 0.7f, 0.3f};
    const float outer = 0.55f, inner = 0.23f, ridge = 0.17f;
    std::vector<Vec3> rim;
    for (int i = 0; i < 10; ++i) {
        // The corners start at the top and go counter-clockwise in steps of 36 degrees, even ones
        // on the outer radius: i = 1 lies at 126 degrees, 0.23 from the middle.
        const float a = 1.5707963f + static_cast<float>(i) * 0.62831853f;
        const float r = i % 2 == 0 ? outer : inner;
        rim.emplace_back(std::cos(a) * r, std::sin(a) * r, 0);
    }
    // Each point faceted to the middle, front and back: two faces a point, lit apart.
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 top{0, 0, side * ridge};
        for (std::size_t i = 0; i < rim.size(); ++i) {
            const Vec3& a = rim[i];
            const Vec3& b = rim[(i + 1) % rim.size()];
            // The rim runs counter-clockwise, so this product points towards +z for both sides; it
            // is flipped below for the back, where side is -1.
            const Vec3 out = glm::cross(b - a, top - a);
            sb.AddTriangle(a, b, top, out * (glm::dot(out, Vec3(0, 0, side)) < 0 ? -1.0f : 1.0f),
                           i % 2 == 0 ? face : shade);
        }
    }
}

}  // namespace

std::shared_ptr<const engine::ModelMesh> PickupMesh() {
    static const std::shared_ptr<const engine::ModelMesh> mesh = [] {
        ShapeBuilder sb;
        sb.SetPart(kCoinPart);
        AddCoin(sb);
        sb.SetPart(kStarPart);
        AddStar(sb);
        return sb.Finish();
    }();
    return mesh;
}

engine::MeshRenderer& DrawPickup(engine::Object& object, int part) {
    auto* r = object.GetComponent<engine::MeshRenderer>();
    if (!r) r = &object.AddComponent<engine::MeshRenderer>();
    r->SetModel(PickupMesh());
    r->part = part;
    return *r;
}

}  // namespace game::kit
