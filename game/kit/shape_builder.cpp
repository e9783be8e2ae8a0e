/*
 * Turns outlines, profiles and point sets into flat-shaded, painted triangles gathered in mesh_.
 * Extrusions and lathes go through Face, hulls, boxes and bars through Triangle; both append
 * vertices, one paint record per vertex, and indices. Callers pass only a rough outward direction,
 * and the winding is turned to suit it. The mirror flag and part number are read as a shape is
 * added, so they must be set before it. Finish makes the model from what has been gathered.
 */
#include "game/kit/shape_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game::kit {
namespace {

using engine::MeshData;
using engine::Vec2;
using engine::Vec3;

constexpr float kPi = 3.14159265f;

// Twice the signed area of the triangle o, a, b: positive when the path turns left at a. For
// (0,0), (1,0), (0,1) it gives 1.
float Cross2(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c in counter-clockwise order. A point on an edge or a corner counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// The points in counter-clockwise order, with repeated neighbours dropped.
std::vector<Vec2> CounterClockwise(const std::vector<Vec2>& in) {
    std::vector<Vec2> pts;
    for (const Vec2& p : in) {
        if (pts.empty() || glm::length(p - pts.back()) > 1e-6f) pts.push_back(p);
    }
    // The loop above compares only with the point before, so an outline closed by repeating its
    // first point still needs its end trimmed.
    while (pts.size() > 1 && glm::length(pts.front() - pts.back()) <= 1e-6f)
        pts.pop_back();
    if (SignedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());
    return pts;
}

// Each entry holds a position in x and a half-width in y, sorted by rising position. Outside the
// range the nearest end's value holds. With {0, 1} and {2, 3}, z = 0.5 gives t = 0.25 and a
// half-width of 1.5.
float HalfWidthAt(const WidthProfile& w, float z) {
    if (w.empty()) return 0.5f;
    if (z <= w.front().x) return w.front().y;
    for (std::size_t i = 1; i < w.size(); ++i) {
        if (z <= w[i].x) {
            const float span = w[i].x - w[i - 1].x;
            // Two entries at almost the same position would divide by nearly zero; the later one's
            // width is taken instead.
            const float t = span > 1e-6f ? (z - w[i - 1].x) / span : 1.0f;
            return w[i - 1].y + (w[i].y - w[i - 1].y) * t;
        }
    }
    return w.back().y;
}

// Two directions at right angles to the axis and to each other.
void Across(Vec3 axis, Vec3& e1, Vec3& e2) {
    // The helper direction must not be close to parallel with the axis, or the cross product
    // shrinks towards zero and cannot be normalized. The axis is expected to have unit length.
    const Vec3 pick = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    e1 = glm::normalize(glm::cross(axis, pick));
    e2 = glm::normalize(glm::cross(axis, e1));
}

Vec3 MirrorX(Vec3 p) {
    return {-p.x, p.y, p.z};
}

}  // namespace

// The shoelace sum: twice the area, positive for counter-clockwise order. A unit square gives 2 or
// -2, and an empty list 0.
float SignedArea2(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

// Returns triples of indices into the caller's points, wound counter-clockwise whichever way the
// outline ran. A unit square from (0,0) by (1,0) and (1,1) to (0,1) gives {3, 0, 1}, then {1, 2,
// 3}.
std::vector<std::array<std::size_t, 3>> TriangulatePolygon(const std::vector<Vec2>& points) {
    std::vector<std::array<std::size_t, 3>> out;
    if (points.size() < 3) return out;
    std::vector<std::size_t> left(points.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = i;
    // Only the index list is reversed, so the results still number the points as the caller does.
    if (SignedArea2(points) < 0) std::reverse(left.begin(), left.end());
    // Ear clipping: cut off a convex corner with no other point inside it, until three are
    // left; a polygon with no such corner (all points in a line) loses its first corner.
    while (left.size() > 3) {
        const std::size_t n = left.size();
        bool cut = false;
        for (std::size_t i = 0; i < n && !cut; ++i) {
            const std::size_t a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
            // Straight and inward-bending corners cannot be cut off as ears.
            if (Cross2(points[a], points[b], points[c]) <= 1e-9f) continue;
            bool empty = true;
            for (std::size_t k : left) {
                if (k == a || k == b || k == c) continue;
                // A point lying exactly on one of the corners would count as inside and block the
                // ear, so repeated positions are passed over.
                if (points[k] == points[a] || points[k] == points[b] || points[k] == points[c])
                    continue;
                if (InTriangle(points[k], points[a], points[b], points[c])) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        // Each pass must shorten the list by one, or the loop would never end.
        if (!cut) left.erase(left.begin());
    }
    if (Cross2(points[left[0]], points[left[1]], points[left[2]]) > 1e-9f)
        out.push_back({left[0], left[1], left[2]});
    return out;
}

// The result follows the order of CounterClockwise(in), one point for each of its points. Extrude
// relies on this when it joins p[i] to q[i]. The distance should be small against the shape, as
// sides that come to cross are not detected.
std::vector<Vec2> InsetPolygon(const std::vector<Vec2>& in, float distance) {
    const std::vector<Vec2> p = CounterClockwise(in);
    const std::size_t n = p.size();
    std::vector<Vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = p[(i + n - 1) % n], at = p[i], next = p[(i + 1) % n];
        // The edge direction turned a quarter to the left, which points into a counter-clockwise
        // outline; an edge without length gives zero.
        auto inward = [](Vec2 d) {
            const float len = glm::length(d);
            return len > 1e-9f ? Vec2(-d.y, d.x) / len : Vec2(0);
        };
        const Vec2 n1 = inward(at - prev), n2 = inward(next - at);
        Vec2 bis = n1 + n2;
        const float len = glm::length(bis);
        // The outline doubles back on itself here, so the two normals cancel out and there is no
        // bisector to follow.
        if (len < 1e-6f) {
            out[i] = at + n1 * distance;
            continue;
        }
        bis /= len;
        // Moving a corner by distance / cosHalf shifts both its edges by distance: a square's
        // corner at (0,0) inset by 0.1 has cosHalf 0.707, moves 0.141 and lands on (0.1, 0.1). The
        // floor of one third keeps a sharp corner from moving more than three times the distance.
        const float cosHalf = std::max(glm::dot(bis, n1), 1.0f / 3.0f);
        out[i] = at + bis * (distance / cosHalf);
    }
    return out;
}

// Scales the brightness and leaves alpha alone. Channels stop at 1, so a strong k can shift the
// hue: 0.8 times 1.5 is held at 1.
engine::Color Shade(engine::Color c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
            std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

void ShapeBuilder::PutTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, const Paint& paint) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The length is twice the triangle's area; a sliver has no usable normal and is left out.
    if (len < 1e-10f) return;
    // Only the side that outward points to matters, not its length. Swapping two corners and
    // negating the normal together keeps winding and lighting in agreement.
    if (glm::dot(n, outward) < 0) {
        std::swap(b, c);
        n = -n;
    }
    n /= len;
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    const engine::VertexPaint vp{
        {paint.color.r, paint.color.g, paint.color.b}, paint.gloss, paint.glow, part_};
    // Each triangle gets its own three vertices, since sharing them with a neighbour would need
    // one normal for both. The paint list runs parallel to the vertices, so the two must grow
    // together.
    for (const Vec3& p : {a, b, c}) {
        mesh_.vertices.push_back({p, n, {0, 0}});
        mesh_.paint.push_back(vp);
    }
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

void ShapeBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, const Paint& paint) {
    PutTriangle(a, b, c, outward, paint);
    // A reflection reverses the winding. Mirroring outward as well lets PutTriangle turn the copy
    // the right way round.
    if (mirror_) PutTriangle(MirrorX(a), MirrorX(b), MirrorX(c), MirrorX(outward), paint);
}

void ShapeBuilder::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, const Paint& paint) {
    Triangle(a, b, c, outward, paint);
}

// Takes a flat, convex polygon and gives all its corners one normal. Repeated neighbouring corners
// are dropped first, so a quad with one side shrunk to a point, as at the tip of a lathed shape,
// becomes a triangle; with fewer than three corners left nothing is added.
void ShapeBuilder::Face(const std::vector<Vec3>& in, Vec3 outward, const Paint& paint) {
    std::vector<Vec3> pts;
    for (const Vec3& p : in) {
        if (pts.empty() || glm::length(p - pts.back()) > 1e-6f) pts.push_back(p);
    }
    while (pts.size() > 1 && glm::length(pts.front() - pts.back()) <= 1e-6f)
        pts.pop_back();
    if (pts.size() < 3) return;
    for (int copy = 0; copy < (mirror_ ? 2 : 1); ++copy) {
        std::vector<Vec3> q = pts;
        Vec3 out = outward;
        if (copy == 1) {
            for (Vec3& p : q)
                p = MirrorX(p);
            out = MirrorX(out);
        }
        // Newell's normal of the polygon, turned to face outward.
        Vec3 n(0);
        // Summing over all the edges gives a usable normal even where the first three corners lie
        // in a line.
        for (std::size_t i = 0; i < q.size(); ++i) {
            const Vec3& u = q[i];
            const Vec3& v = q[(i + 1) % q.size()];
            n += Vec3((u.y - v.y) * (u.z + v.z), (u.z - v.z) * (u.x + v.x),
                      (u.x - v.x) * (u.y + v.y));
        }
        const float len = glm::length(n);
        if (len < 1e-10f) continue;
        if (glm::dot(n, out) < 0) {
            std::reverse(q.begin(), q.end());
            n = -n;
        }
        n /= len;
        const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
        const engine::VertexPaint vp{
            {paint.color.r, paint.color.g, paint.color.b}, paint.gloss, paint.glow, part_};
        for (const Vec3& p : q) {
            mesh_.vertices.push_back({p, n, {0, 0}});
            mesh_.paint.push_back(vp);
        }
        // A fan from the first corner, hence the need for a convex outline: four corners give 0,
        // 1, 2 and 0, 2, 3.
        for (std::uint32_t i = 1; i + 1 < q.size(); ++i)
            mesh_.indices.insert(mesh_.indices.end(), {base, base + i, base + i + 1});
    }
}

// An outline in its own plane (u, v) extruded along w between two ends that may depend on u;
// `place` puts (u, v, w) in the model.
struct ShapeBuilder::Extrusion {
    std::function<Vec3(float u, float v, float w)> place;
    std::function<float(float u)> low, high;
};

// Builds the side walls, then a sloping strip at each end if there is a bevel, then the two flat
// faces. The bevel pulls the walls in along w and the faces in within the outline by the same
// amount, so the strips bridge the gap. The outline may be concave, because the faces are
// triangulated.
void ShapeBuilder::Extrude(const std::vector<Vec2>& outline, float bevel, const Extrusion& e,
                           const Paint& side, const Paint& face) {
    const std::vector<Vec2> p = CounterClockwise(outline);
    const std::size_t n = p.size();
    if (n < 3) return;
    bevel = std::max(bevel, 0.0f);
    const std::vector<Vec2> q = bevel > 0 ? InsetPolygon(p, bevel) : p;
    // Taking away the image of the origin leaves a pure direction, which holds as long as place is
    // linear apart from a shift.
    auto dir = [&](float u, float v, float w) { return e.place(u, v, w) - e.place(0, 0, 0); };
    // The outline at both ends of the sides (pulled in by the bevel) and at the flat faces.
    auto sideAt = [&](const Vec2& a, bool high) {
        return high ? e.place(a.x, a.y, e.high(a.x) - bevel)
                    : e.place(a.x, a.y, e.low(a.x) + bevel);
    };
    auto faceAt = [&](const Vec2& a, bool high) {
        return e.place(a.x, a.y, high ? e.high(a.x) : e.low(a.x));
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = p[i], c = p[(i + 1) % n];
        const Vec2 d = c - a;
        // In a counter-clockwise outline the outside is to the right of each edge: a bottom edge
        // running (1, 0) gives (0, -1).
        const Vec3 out = dir(d.y, -d.x, 0);
        Face({sideAt(a, false), sideAt(c, false), sideAt(c, true), sideAt(a, true)}, out, side);
        if (bevel <= 0) continue;
        const Vec2 qa = q[i], qc = q[(i + 1) % n];
        for (bool high : {false, true}) {
            // out is as long as the edge, so the end direction is scaled to match and the sum
            // leans equally both ways.
            const Vec3 o = out + dir(0, 0, high ? 1.0f : -1.0f) * glm::length(d);
            // Two triangles rather than one Face, because ends that vary with u can leave these
            // four corners out of one plane.
            Triangle(sideAt(a, high), sideAt(c, high), faceAt(qc, high), o, side);
            Triangle(sideAt(a, high), faceAt(qc, high), faceAt(qa, high), o, side);
        }
    }
    // The triangles index q, the inset outline; with no bevel q equals p, and the faces meet the
    // walls directly.
    for (const auto& t : TriangulatePolygon(q)) {
        for (bool high : {false, true}) {
            Triangle(faceAt(q[t[0]], high), faceAt(q[t[1]], high), faceAt(q[t[2]], high),
                     dir(0, 0, high ? 1.0f : -1.0f), face);
        }
    }
}

// The outline is a side view: its first coordinate becomes z, its second y, and the width runs
// along x. Width is sampled only at the corners of the outline and its inset, so a bend in the
// profile between corners does not show.
void ShapeBuilder::ExtrudeSide(const std::vector<Vec2>& outline, const WidthProfile& width,
                               float bevel, Paint side, Paint face, float centreX) {
    Extrusion e;
    e.place = [](float u, float v, float w) { return Vec3(w, v, u); };
    // These capture the parameters by reference, which works because Extrude uses them only during
    // this call.
    e.low = [&](float u) { return centreX - HalfWidthAt(width, u); };
    e.high = [&](float u) { return centreX + HalfWidthAt(width, u); };
    Extrude(outline, bevel, e, side, face);
}

void ShapeBuilder::ExtrudeFront(const std::vector<Vec2>& outline, float z0, float z1, float bevel,
                                Paint side, Paint face) {
    Extrusion e;
    e.place = [](float u, float v, float w) { return Vec3(u, v, w); };
    // The two ends may come in either order.
    const float lo = std::min(z0, z1), hi = std::max(z0, z1);
    e.low = [lo](float) { return lo; };
    e.high = [hi](float) { return hi; };
    Extrude(outline, bevel, e, side, face);
}

void ShapeBuilder::Lathe(Vec3 centre, Vec3 axis, const std::vector<Vec2>& profile, int segments,
                         const std::vector<Paint>& paints) {
    Lathe(centre, axis, profile, segments, paints, {});
}

// Profile points hold the distance along the axis and the radius. The profile must run with the
// outside on its left, as from the back's middle over the rim to the front's; run the other way,
// the faces turn inward.
void ShapeBuilder::Lathe(Vec3 centre, Vec3 axis, const std::vector<Vec2>& profile, int segments,
                         const std::vector<Paint>& paints, const std::vector<Paint>& odd) {
    if (profile.size() < 2 || paints.empty() || glm::length(axis) < 1e-6f) return;
    axis = glm::normalize(axis);
    segments = std::clamp(segments, 3, 128);
    Vec3 e1, e2;
    Across(axis, e1, e2);
    auto radial = [&](float angle) { return e1 * std::cos(angle) + e2 * std::sin(angle); };
    auto at = [&](const Vec2& tr, float angle) {
        return centre + axis * tr.x + radial(angle) * std::max(tr.y, 0.0f);
    };
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const Vec2 a = profile[k], b = profile[k + 1];
        const Vec2 d = b - a;
        if (glm::length(d) < 1e-7f) continue;
        // When there are fewer paints than bands, the last paint serves the rest.
        const Paint& paint = paints[std::min(k, paints.size() - 1)];
        // Outward in the profile's plane: the profile turned a quarter to the left.
        const Vec2 n2(-d.y, d.x);
        for (int s = 0; s < segments; ++s) {
            const float t0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float t1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
            // Taken at the middle angle of the segment, so it faces squarely out of the flat
            // piece.
            const Vec3 out = axis * n2.x + radial((t0 + t1) / 2) * n2.y;
            // Bands past the end of odd keep their normal paint. Only an even number of segments
            // alternates all the way round: with five, segments 4 and 0 are neighbours and both
            // plain.
            const bool other = s % 2 == 1 && k < odd.size();
            Face({at(a, t0), at(a, t1), at(b, t1), at(b, t0)}, out, other ? odd[k] : paint);
        }
    }
}

void ShapeBuilder::Hull(const std::vector<Vec3>& points, Paint paint) {
    // The y of a unit normal cannot exceed 1, so a threshold of 2 keeps the top paint from being
    // chosen.
    Hull(points, paint, paint, 2);
}

void ShapeBuilder::Hull(const std::vector<Vec3>& points, Paint paint, Paint top, float topBelow) {
    const MeshData hull = engine::meshes::ConvexHull(points);
    for (std::size_t t = 0; t + 2 < hull.indices.size(); t += 3) {
        const auto& a = hull.vertices[hull.indices[t]];
        const auto& b = hull.vertices[hull.indices[t + 1]];
        const auto& c = hull.vertices[hull.indices[t + 2]];
        // The first vertex's normal stands for the whole triangle, both as the outward direction
        // and in choosing the paint.
        Triangle(a.position, b.position, c.position, a.normal, a.normal.y > topBelow ? top : paint);
    }
}

// paintFor is asked once for each hull triangle, not once for each flat side, so it should answer
// the same for equal normals.
void ShapeBuilder::Hull(const std::vector<Vec3>& points,
                        const std::function<Paint(Vec3 normal)>& paintFor) {
    const MeshData hull = engine::meshes::ConvexHull(points);
    for (std::size_t t = 0; t + 2 < hull.indices.size(); t += 3) {
        const auto& a = hull.vertices[hull.indices[t]];
        Triangle(a.position, hull.vertices[hull.indices[t + 1]].position,
                 hull.vertices[hull.indices[t + 2]].position, a.normal, paintFor(a.normal));
    }
}

void ShapeBuilder::Box(Vec3 centre, Vec3 size, float bevel, Paint paint) {
    const Vec3 h = size * 0.5f;
    // A bevel under kMinBevel does not show; its faces would still cost.
    if (bevel < kMinBevel) bevel = 0;
    // Held to nine tenths of the smallest half size, so that some flat face remains: a box 2 by 1
    // by 1 gets at most 0.45.
    bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.9f);
    std::vector<Vec3> pts;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the signs, so i = 5 is +x, -y, +z. Each corner gives three
        // points, one on each face that meets there: a cube of size 2 with bevel 0.2 has (1, 0.8,
        // 0.8), (0.8, 1, 0.8) and (0.8, 0.8, 1). The hull then forms the slopes between them.
        const Vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const Vec3 in = h - Vec3(bevel);
        pts.push_back(centre + s * Vec3(h.x, in.y, in.z));
        pts.push_back(centre + s * Vec3(in.x, h.y, in.z));
        pts.push_back(centre + s * Vec3(in.x, in.y, h.z));
    }
    Hull(pts, paint);
}

// A square bar that ends flat at a and b. Its roll about its length comes from Across, so the
// caller cannot choose it; ends that almost coincide add nothing.
void ShapeBuilder::Bar(Vec3 a, Vec3 b, float thickness, Paint paint) {
    const Vec3 d = b - a;
    if (glm::length(d) < 1e-6f) return;
    Vec3 e1, e2;
    Across(glm::normalize(d), e1, e2);
    const float r = thickness * 0.5f;
    std::vector<Vec3> pts;
    for (const Vec3& end : {a, b}) {
        for (int i = 0; i < 4; ++i) {
            const float s1 = (i & 1) ? r : -r, s2 = (i & 2) ? r : -r;
            pts.push_back(end + e1 * s1 + e2 * s2);
        }
    }
    Hull(pts, paint);
}

void ShapeBuilder::Disc(Vec3 centre, Vec3 axis, float radius, float depth, int segments,
                        Paint paint) {
    const float h = depth * 0.5f;
    // Starts and ends at radius 0, which closes both ends; the single paint covers all three
    // bands.
    Lathe(centre, axis, {{-h, 0}, {-h, radius}, {h, radius}, {h, 0}}, segments, {paint});
}

// Leaves mesh_ as it is, so more shapes can be added and the mesh finished again.
std::shared_ptr<const engine::ModelMesh> ShapeBuilder::Finish() const {
    return engine::ModelMesh::Fit(mesh_);
}

}  // namespace game::kit
