// Shaped parts: polygons cut into triangles and shrunk, and closed parts that wind outward
// (the volume they enclose comes out positive and of the right size whatever the outline).
#include "game/kit/shape_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace game::kit {
namespace {

using engine::MeshData;
using engine::Vec2;
using engine::Vec3;

// SignedArea2 gives twice the area with a sign for the winding, so half its absolute value is the
// plain area. For kSquare that is 8 / 2 = 4.
float Area(const std::vector<Vec2>& p) {
    return std::abs(SignedArea2(p)) * 0.5f;
}

// An arch: a rectangle with a half-round bite out of its bottom (not convex).
std::vector<Vec2> Arch() {
    std::vector<Vec2> p{{-2, 0}};
    // Nine points run from (-0.8, 0) over the top at (0, 0.8) to (0.8, 0). Together with the four
    // outer corners they make 13 points in counter-clockwise order.
    for (int i = 0; i <= 8; ++i) {
        const float a = 3.14159265f * (1 - static_cast<float>(i) / 8);
        p.emplace_back(std::cos(a) * 0.8f, std::sin(a) * 0.8f);
    }
    p.insert(p.end(), {{2, 0}, {2, 1.5f}, {-2, 1.5f}});
    return p;
}

const std::vector<Vec2> kSquare{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
// The area is 3 + 2 = 5, which the volumes below rely on. Index 3, the point (1, 1), is the inner
// corner.
const std::vector<Vec2> kEll{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};

TEST(TriangulatePolygon, CoversThePolygonWithCounterClockwiseTriangles) {
    std::vector<Vec2> clockwise(kEll.rbegin(), kEll.rend());
    const std::pair<std::string, std::vector<Vec2>> cases[] = {
        {"square", kSquare}, {"ell", kEll}, {"ell clockwise", clockwise}, {"arch", Arch()}};
    for (const auto& [name, poly] : cases) {
        SCOPED_TRACE(name);
        const auto tris = TriangulatePolygon(poly);
        // A simple polygon with n corners splits into n - 2 triangles: 2 for the square, 4 for the
        // ell and 11 for the arch.
        EXPECT_EQ(tris.size(), poly.size() - 2);
        float covered = 0;
        for (const auto& t : tris) {
            const std::vector<Vec2> tri{poly[t[0]], poly[t[1]], poly[t[2]]};
            EXPECT_GT(SignedArea2(tri), 0);
            // The triangles' areas are summed and compared with the outline, so a lone gap or
            // overlap would show as a difference.
            covered += Area(tri);
        }
        EXPECT_NEAR(covered, Area(poly), 1e-4f);
    }
    EXPECT_TRUE(TriangulatePolygon({{0, 0}, {1, 1}}).empty());
}

TEST(InsetPolygon, MovesEveryEdgeInwardByTheDistance) {
    // Either winding gives the same counter-clockwise square 0.25 in from each side.
    for (const auto& square : {kSquare, std::vector<Vec2>(kSquare.rbegin(), kSquare.rend())}) {
        const auto in = InsetPolygon(square, 0.25f);
        ASSERT_EQ(in.size(), 4u);
        EXPECT_GT(SignedArea2(in), 0);
        // Each side loses 0.25 at both ends, so 2 becomes 1.5.
        EXPECT_NEAR(Area(in), 1.5f * 1.5f, 1e-4f);
        for (const Vec2& p : in) {
            // The smaller of the two distances is the one to the nearest side, so the same check
            // fits the four corners.
            EXPECT_NEAR(std::min(p.x, 2 - p.x), 0.25f, 1e-4f);
            EXPECT_NEAR(std::min(p.y, 2 - p.y), 0.25f, 1e-4f);
        }
    }
    // The ell's inner corner follows both its edges in, into the corner's far side.
    const auto ell = InsetPolygon(kEll, 0.1f);
    // The edge y = 1 moves down and the edge x = 1 moves left, so the inner corner goes from (1,
    // 1) to (0.9, 0.9).
    EXPECT_NEAR(ell[3].x, 0.9f, 1e-4f);
    EXPECT_NEAR(ell[3].y, 0.9f, 1e-4f);
}

// The volume a closed mesh encloses: positive when every triangle winds outward.
float Volume(const MeshData& m) {
    // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) / 6.
    // On a closed mesh the parts outside the shape cancel, so the origin need not lie inside it.
    // The sum is kept in double to limit rounding.
    double v = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]].position;
        const Vec3 b = m.vertices[m.indices[t + 1]].position;
        const Vec3 c = m.vertices[m.indices[t + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

TEST(ShapeBuilder, ClosedPartsWindOutward) {
    struct Case {
        std::string name;
        std::function<void(ShapeBuilder&)> build;
        float low, high;  // the volume expected
    };
    // This is 0.5 * 12 * sin(30°) = 3, less than pi because the lathe makes a 12-sided prism and
    // not a true cylinder.
    const float ringArea = 0.5f * 12 * std::sin(2 * 3.14159265f / 12);  // unit radius, 12 sides
    // Equal bounds are used where the volume is exact. Bevelled parts get a range, since the cut
    // edges take a little away. The front outline runs from z = 1 to -1, which gives 5 * 2 = 10.
    const Case cases[] = {
        {"side outline, no bevel", [](ShapeBuilder& b) { b.ExtrudeSide(kEll, {}, 0, {}, {}); }, 5,
         5},
        {"side outline, bevelled",
         [](ShapeBuilder& b) {
             // The arch's area is 6 minus about 0.98 for the bite, so at a full width of 1 the
             // volume without a bevel would be about 5.02, just under the upper bound.
             b.ExtrudeSide(Arch(), {{0, 0.5f}}, 0.05f, {}, {});
         },
         4.5f, 5.03f},
        {"side outline narrowing to the front",
         [](ShapeBuilder& b) {
             // The half-width falls from 0.5 at x = 0 to 0.25 at x = 2, so the mean full width is
             // 0.75 and the volume is 4 * 0.75 = 3.
             b.ExtrudeSide(kSquare, {{0, 0.5f}, {2, 0.25f}}, 0, {}, {});
         },
         3, 3},
        {"front outline", [](ShapeBuilder& b) { b.ExtrudeFront(kEll, 1, -1, 0, {}, {}); }, 10, 10},
        {"lathe",
         [](ShapeBuilder& b) {
             b.Lathe({5, 0, 0}, {0, 0, 1}, {{0, 0}, {0, 1}, {2, 1}, {2, 0}}, 12, {Paint{}});
         },
         2 * ringArea, 2 * ringArea},
        {"bevelled box",
         [](ShapeBuilder& b) {
             b.Box({1, 2, 3}, {1, 2, 3}, 0.1f, {});
         },
         5.5f, 6},
        {"bar",
         [](ShapeBuilder& b) {
             b.Bar({0, 0, 0}, {0, 0, 4}, 0.5f, {});
         },
         1, 1},
        {"mirrored pair",
         [](ShapeBuilder& b) {
             // The box at x = 1 gets a twin at x = -1, so the volume is 1 + 1. Reflection reverses
             // the winding, and unless the twin's triangles are turned round it would count as -1
             // and the sum would be 0.
             b.SetMirrorX(true);
             b.Box({1, 0, 0}, {1, 1, 1}, 0, {});
         },
         2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeBuilder b;
        c.build(b);
        const MeshData& m = b.Mesh();
        ASSERT_GT(m.TriangleCount(), 0u);
        // Paint runs parallel to the vertices, one entry for each, so a part that adds one without
        // the other would shift the paint of what follows.
        ASSERT_EQ(m.paint.size(), m.vertices.size());
        const float v = Volume(m);
        EXPECT_GE(v, c.low - 1e-3f);
        EXPECT_LE(v, c.high + 1e-3f);
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const auto& a = m.vertices[m.indices[t]];
            const Vec3 face = glm::cross(m.vertices[m.indices[t + 1]].position - a.position,
                                         m.vertices[m.indices[t + 2]].position - a.position);
            // The strict comparison also rejects triangles without area, whose cross product is
            // zero.
            ASSERT_GT(glm::dot(face, a.normal), 0) << "a normal against its winding";
        }
    }
}

TEST(ShapeBuilder, PaintsEachPartAndFinishesFitted) {
    ShapeBuilder b;
    EXPECT_EQ(b.Finish(), nullptr);  // nothing to draw
    const Paint lamp{engine::Color{1, 1, 0.8f, 1}, 0.9f, 0.8f};
    b.Box({0, 0, 0}, {2, 1, 4}, 0, Paint{engine::Color::black, 0.2f});
    // The vertex count before the disc is added is also the index of the disc's first vertex.
    const std::size_t body = b.Mesh().vertices.size();
    b.Disc({0, 0, 2}, {0, 0, 1}, 0.2f, 0.1f, 8, lamp);
    const auto& paint = b.Mesh().paint;
    EXPECT_FLOAT_EQ(paint[0].color.x, 0);
    EXPECT_FLOAT_EQ(paint[0].gloss, 0.2f);
    EXPECT_FLOAT_EQ(paint[body].glow, 0.8f);
    EXPECT_FLOAT_EQ(paint.back().gloss, 0.9f);
    const auto model = b.Finish();
    ASSERT_NE(model, nullptr);
    EXPECT_NEAR(model->bounds.min.z, -2, 1e-4f);
    // The disc is 0.1 thick and centred on the box's front face at z = 2, so half of it, 0.05,
    // sticks out.
    EXPECT_NEAR(model->bounds.max.z, 2.05f, 1e-4f);  // the lamp stands proud
}

}  // namespace
}  // namespace game::kit
