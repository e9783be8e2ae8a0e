// Placing a level's detail: the generator, what the course keeps clear and the free ground.
#include "content/detail_place.h"

#include <algorithm>
#include <cmath>

#include "content/level_data.h"
#include "sdk/track/track_piece.h"

namespace game::detail_place {

using engine::Vec2;
using engine::Vec3;

namespace {

// Projects p onto the line through a and b and clamps t to 0..1, so that past either end the
// distance is to that end point.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    // The floor under the divisor covers a segment of no length: t becomes 0 and the result is the
    // plain distance to a, not a division by zero.
    const float t =
        std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// p in the axes of a rectangle turned by yaw degrees (a yaw turns its +z towards +x).
Vec2 Local(Vec2 p, Vec2 centre, float yaw) {
    // This is the inverse of the turn: at yaw 90 the rectangle's +z points along +x, so an offset
    // of (1, 0) comes out as (0, 1).
    const float c = std::cos(glm::radians(yaw)), s = std::sin(glm::radians(yaw));
    const Vec2 d = p - centre;
    return {c * d.x - s * d.y, s * d.x + c * d.y};
}

// Zero inside the rectangle and on its edge, never negative, so callers test for inside with <= 0.
// With half {2, 1}, yaw 0 and an offset of (5, 5) the overshoot is (3, 4) and the distance 5.
float RectDistance(Vec2 p, Vec2 centre, Vec2 half, float yaw) {
    return glm::length(glm::max(glm::abs(Local(p, centre, yaw)) - half, Vec2(0)));
}

// Whether the shape's footprint seen from above is a circle. A cylinder, cone or capsule lying
// along another axis than Y counts as a rectangle.
bool Round(const ShapeData& s) {
    using engine::Primitive;
    const bool roundKind = s.primitive == Primitive::Cylinder || s.primitive == Primitive::Cone ||
                           s.primitive == Primitive::Capsule;
    return s.primitive == Primitive::Sphere || (roundKind && s.axis == engine::Axis::Y);
}

// Takes the shape as upright: the rotation does not enter, which is why the floor test also asks
// for no tilt.
float Top(const ShapeData& s) {
    return s.position.y + 0.5f * s.size.y;
}

}  // namespace

// The multiplication wraps at 32 bits and spreads neighbouring seeds apart. A state of 0 would
// stay 0 through the shifts in Next and give 0 forever, so it is replaced.
Random::Random(std::uint32_t seed) : state_(seed * 2654435761u ^ 0x9e3779b9u) {
    if (state_ == 0) state_ = 1;
}

// One xorshift step; the same seed gives the same sequence. The low 24 bits fit a float exactly,
// and the divisor is their largest value, so the result runs from 0 to 1 with both ends possible:
// an index made from it must allow for 1.
float Random::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0xffffff);
}

// Drops the height. In the flat vectors here, y holds the world's z.
Vec2 Flat(const Vec3& v) {
    return {v.x, v.z};
}

// The largest radius that fits at p once the margins are taken off, which is the smallest of the
// rooms left by the lines, the bay and the start. It is negative where p lies within a margin.
float KeepOff::Room(Vec2 p, const DetailMargins& m) const {
    float room = 1e30f;
    for (const Line& l : lines)
        room = std::min(room, SegmentDistance(p, l.a, l.b) - l.extra - m.path);
    room = std::min(room, RectDistance(p, bay, bayHalf, bayYaw) - m.bay);
    return std::min(room, glm::length(p - start) - m.start);
}

KeepOff KeepOffOf(const LevelData& l) {
    KeepOff k;
    // Starting at 1 joins each point to the one before it; a solution of no points or one adds no
    // lines.
    for (std::size_t i = 1; i < l.solution.size(); ++i)
        k.lines.push_back({Flat(l.solution[i - 1].position), Flat(l.solution[i].position), 0});
    if (l.ride) {
        for (const TrackData& t : l.ride->tracks) {
            sdk::track::TrackPose at{t.position,
                                     glm::angleAxis(glm::radians(t.yaw), Vec3(0, 1, 0))};
            for (const sdk::track::PieceShape& piece : t.pieces) {
                // Curved pieces become chords spanning at most 2 along the piece: a length of 5
                // gives 3 steps of about 1.67.
                const int steps = std::max(1, static_cast<int>(std::ceil(piece.length / 2)));
                Vec2 last = Flat(at.position);
                for (int s = 1; s <= steps; ++s) {
                    const sdk::track::TrackPose local = sdk::track::LocalPoseAt(
                        piece, piece.length * static_cast<float>(s) / static_cast<float>(steps));
                    const Vec2 next = Flat(at.position + at.rotation * local.position);
                    k.lines.push_back({last, next, 2});  // the deck's half width and more
                    last = next;
                }
                // Each piece is described in its own frame, so its end pose, carried into the
                // world, is where the next piece starts. The samples above must use the old pose,
                // hence the update comes last. Normalizing keeps rounding errors from building up
                // over a long chain.
                const sdk::track::TrackPose end = sdk::track::LocalPoseAt(piece, piece.length);
                at = {at.position + at.rotation * end.position,
                      glm::normalize(at.rotation * end.rotation)};
            }
        }
    }
    for (const MoverData& m : l.movers) {
        // The path from the body's place to its destination is kept clear, widened by half the
        // body's longer side: a 4 by 2 body adds 2.
        const float half = 0.5f * std::max(m.body.size.x, m.body.size.z);
        k.lines.push_back({Flat(m.body.position), Flat(m.destination), half});
    }
    k.bay = Flat(l.parking.position);
    k.bayHalf = l.parking.size * 0.5f;
    k.bayYaw = l.parking.yaw;
    k.start = Flat(l.startPosition);
    return k;
}

// A single item is tested at its centre; a run, such as a length of something, is tested at points
// along its line. Room exactly equal to the radius still passes in both cases.
bool Clear(const KeepOff& k, const DetailGroupData& group, const DetailItem& item) {
    const DetailMargins m = MarginsOf(group.collider);
    const float r = DetailRadius(group.kind) * item.scale;
    const Vec2 at = Flat(item.position);
    if (!IsDetailRun(group.kind)) return k.Room(at, m) >= r;
    const Vec2 dir{std::sin(glm::radians(item.yaw)), std::cos(glm::radians(item.yaw))};
    // Points are at most 0.5 apart and centred on the item's position: a length of 3 gives 6
    // steps, so 7 points from -1.5 to 1.5.
    const int steps = std::max(1, static_cast<int>(std::ceil(item.length / 0.5f)));
    for (int s = 0; s <= steps; ++s) {
        const float along =
            item.length * (static_cast<float>(s) / static_cast<float>(steps) - 0.5f);
        if (k.Room(at + dir * along, m) < r) return false;
    }
    return true;
}

FreeGround::FreeGround(const LevelData& l, Vec2 min, Vec2 max) : level_(l), min_(min) {
    // One cell per unit, rounded up so that a part cell at the far edge is covered, and at least
    // one each way. Cells are stored row by row along x, with 0 for free.
    columns_ = std::max(1, static_cast<int>(std::ceil(max.x - min.x)));
    rows_ = std::max(1, static_cast<int>(std::ceil(max.y - min.y)));
    blocked_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);

    // Without a terrain the floor is the widest box or plane of the ground and those as wide
    // as a quarter of it at its height (a field beyond a river); anything else is built on it.
    std::vector<bool> floor(l.ground.size(), false);
    if (!l.terrain && !l.ground.empty()) {
        const auto area = [](const ShapeData& s) { return s.size.x * s.size.z; };
        std::size_t widest = 0;
        for (std::size_t i = 1; i < l.ground.size(); ++i)
            if (area(l.ground[i]) > area(l.ground[widest])) widest = i;
        const ShapeData& w = l.ground[widest];
        for (std::size_t i = 0; i < l.ground.size(); ++i) {
            const ShapeData& s = l.ground[i];
            const bool flat =
                s.primitive == engine::Primitive::Box || s.primitive == engine::Primitive::Plane;
            // Against a widest shape of 100 by 100, a level box of 50 by 50 just passes the area
            // test if its top is less than 0.3 away.
            floor[i] = i == widest ||
                       (flat && area(s) >= 0.25f * area(w) && std::abs(Top(s) - Top(w)) < 0.3f &&
                        s.rotation.x == 0 && s.rotation.z == 0);
        }
        // The widest goes in first because HeightAt falls back on floors_.front() for points off
        // the floors.
        floors_.push_back(
            {Flat(w.position), Vec2(w.size.x, w.size.z) * 0.5f, w.rotation.y, Top(w)});
        for (std::size_t i = 0; i < l.ground.size(); ++i) {
            const ShapeData& s = l.ground[i];
            if (floor[i] && i != widest)
                floors_.push_back(
                    {Flat(s.position), Vec2(s.size.x, s.size.z) * 0.5f, s.rotation.y, Top(s)});
        }
    }
    const auto shape = [&](const ShapeData& s, float margin) {
        Block(Flat(s.position), Vec2(s.size.x, s.size.z) * 0.5f, s.rotation.y, Round(s), margin);
    };
    // With a terrain no shape is marked as floor, so each ground shape blocks the cells around it.
    for (std::size_t i = 0; i < l.ground.size(); ++i)
        if (!floor[i]) shape(l.ground[i], 1.0f);
    for (const ShapeData& s : l.obstacles)
        shape(s, 1.5f);
    for (const MoverData& m : l.movers)
        shape(m.body, 1.5f);
    for (const PropData& p : l.props) {
        // A fence's length runs along its local z, so yaw turns it as it does the rectangles;
        // other props get a circle of radius 2.5.
        if (p.kind == PropData::Kind::Fence)
            Block(Flat(p.position), {0.5f, 0.5f * p.length}, p.yaw, false, 1.5f);
        else
            Block(Flat(p.position), Vec2(2.5f), 0, true, 1.0f);
    }
    for (const ButtonData& b : l.buttons) {
        Block(Flat(b.plate.position), Vec2(b.plate.size.x, b.plate.size.z) * 0.5f, b.plate.yaw,
              false, 1.0f);
        // The circle about the hinge reaches the farthest a part could extend, using half its
        // diagonal: a part 2 away with size (4, 3, 0) gives 2 + 2.5 = 4.5. Being round, it needs
        // no yaw for the gate.
        float reach = 1;
        for (const ShapeData& part : b.gate.parts)
            reach = std::max(reach, glm::length(part.position) + 0.5f * glm::length(part.size));
        Block(Flat(b.gate.hinge), Vec2(reach), 0, true, 1.5f);
    }
    const auto volume = [&](const VolumeData& v) {
        Block(Flat(v.position), Vec2(v.size.x, v.size.z) * 0.5f, v.yaw, false, 1.0f);
    };
    for (const SavePointData& s : l.savePoints)
        volume(s.volume);
    for (const DirectionData& d : l.directions)
        volume(d.volume);
    if (l.finish) volume(*l.finish);
    for (const auto* list : {&l.coins, &l.stars})
        for (const Vec3& p : *list)
            Block(Flat(p), Vec2(0.5f), 0, true, 1.5f);
}

// Marks the cells near one footprint. Cells are set and not cleared here, so footprints may
// overlap and come in any order.
void FreeGround::Block(Vec2 centre, Vec2 half, float yaw, bool round, float margin) {
    // Half the diagonal bounds a rectangle at any yaw, and the extra 1 leaves room for the 0.71 in
    // the test below. For a footprint wholly off the grid the clamped ranges come out empty, so
    // nothing is written out of bounds.
    const float reach = (round ? std::max(half.x, half.y) : glm::length(half)) + margin + 1;
    const int i0 = std::max(0, static_cast<int>(std::floor(centre.x - reach - min_.x)));
    const int i1 = std::min(columns_ - 1, static_cast<int>(std::ceil(centre.x + reach - min_.x)));
    const int j0 = std::max(0, static_cast<int>(std::floor(centre.y - reach - min_.y)));
    const int j1 = std::min(rows_ - 1, static_cast<int>(std::ceil(centre.y + reach - min_.y)));
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const Vec2 p = min_ + Vec2(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f);
            const float d = round ? glm::length(p - centre) - std::max(half.x, half.y)
                                  : RectDistance(p, centre, half, yaw);
            // A cell is a metre across: its centre within the margin and half its diagonal.
            if (d <= margin + 0.71f)
                blocked_[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns_) +
                         static_cast<std::size_t>(i)] = 1;
        }
    }
}

bool FreeGround::FreeCell(Vec2 p) const {
    const float x = std::floor(p.x - min_.x), z = std::floor(p.y - min_.y);
    // Checked as floats before the casts, since converting a negative float to an unsigned index
    // is undefined. Written as a negated test so that a NaN also counts as not free.
    if (!(x >= 0 && z >= 0 && x < static_cast<float>(columns_) && z < static_cast<float>(rows_)))
        return false;
    return blocked_[static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) +
                    static_cast<std::size_t>(x)] == 0;
}

// Looks up the cells under the centre and under four points at the radius along the axes; a point
// off the grid counts as taken. Where there is a height grid, the centre must also lie on it.
bool FreeGround::Free(Vec2 p, float radius) const {
    if (level_.terrain && level_.terrain->heights && !level_.terrain->heights->Contains(p.x, p.y))
        return false;
    if (!FreeCell(p)) return false;
    for (const Vec2 d : {Vec2(radius, 0), Vec2(-radius, 0), Vec2(0, radius), Vec2(0, -radius)})
        if (!FreeCell(p + d)) return false;
    return true;
}

float FreeGround::HeightAt(Vec2 p, float radius) const {
    if (level_.terrain && level_.terrain->heights) {
        const engine::HeightGrid& g = *level_.terrain->heights;
        float y = g.HeightAt(p.x, p.y);
        // The lowest of five heights is used so that an item on a slope does not float on its
        // downhill side: with radius 1 on a slope of 0.5 along x, it sits 0.3 below the height at
        // its centre.
        const float r = radius * 0.6f;
        for (const Vec2 d : {Vec2(r, 0), Vec2(-r, 0), Vec2(0, r), Vec2(0, -r)})
            y = std::min(y, g.HeightAt(p.x + d.x, p.y + d.y));
        return y;
    }
    // Also reached for a terrain without a height grid, for which the constructor gathers no
    // floors.
    if (floors_.empty()) return 0;
    float top = -1e30f;
    for (const Floor& f : floors_)
        if (RectDistance(p, f.centre, f.half, f.yaw) <= 0) top = std::max(top, f.top);
    // Where floors overlap the highest wins. If none holds p, top is still near -1e30 and the
    // widest floor's height is used.
    return top > -1e29f ? top : floors_.front().top;
}

}  // namespace game::detail_place
