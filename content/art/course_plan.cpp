// A level's plan from above: the frame that fits the course into a picture, and the painting of
// the ground, the relief, the course's pieces, the route, the obstacles and the bay into it.
#include "content/art/course_plan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/sprites.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using P = engine::IconPainter;
using Shape = engine::IconPainter::Shape;

constexpr float kMargin = 12;  // metres shown round the course
constexpr float kLeast = 60;   // metres: the least a plan spans, so that a small yard is not huge
constexpr float kCorner = 0.06f;  // the picture's rounded corners, a share of its width

Vec2 Xz(Vec3 v) {
    return {v.x, v.z};
}

// Counter-clockwise by whole quarter turns, seen from above with +X right and +Z up.
Vec2 Turn(Vec2 v, int quarters) {
    for (int i = 0; i < ((quarters % 4) + 4) % 4; ++i)
        v = {-v.y, v.x};
    return v;
}

Color Shade(Color c, float by) {
    return {std::clamp(c.r * by, 0.0f, 1.0f), std::clamp(c.g * by, 0.0f, 1.0f),
            std::clamp(c.b * by, 0.0f, 1.0f), c.a};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The picture's units: 0 to 1 across, 0 to Top() up.
struct Canvas {
    const PlanFrame& frame;
    float top;
    float texel;  // units
    float perMetre;

    Vec2 At(Vec3 world) const {
        const Vec2 s = frame.Share(world);
        return {s.x, s.y * top};
    }
    Vec2 AtXz(Vec2 xz) const { return At({xz.x, 0, xz.y}); }
};

// The outline of a shape seen from above, in the level's x and z: a box's four corners or a
// round shape's rim, turned as the shape is (so a tilted ramp shows the ground it covers).
std::vector<Vec2> Footprint(const ShapeData& s) {
    const engine::Quat q = engine::QuatFromEuler(s.rotation);
    std::vector<Vec3> local;
    const Vec3 h = s.size * 0.5f;
    const bool round = s.primitive == engine::Primitive::Sphere ||
                       s.primitive == engine::Primitive::Cone ||
                       s.primitive == engine::Primitive::Torus ||
                       ((s.primitive == engine::Primitive::Cylinder ||
                         s.primitive == engine::Primitive::Capsule) &&
                        s.axis == engine::Axis::Y);
    if (round) {
        constexpr int kRim = 14;
        for (int i = 0; i < kRim; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kRim;
            local.push_back({std::cos(a) * h.x, 0, std::sin(a) * h.z});
        }
    } else {
        local = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}};
    }
    std::vector<Vec2> out;
    for (const Vec3& p : local)
        out.push_back(Xz(s.position + q * p));
    return out;
}

// A shape's outline in the picture, and the box round it (grown so that something thinner than a
// texel still shows as one).
struct Outline {
    Shape shape;
    P::Area area;
};
Outline OutlineOf(const Canvas& c, const std::vector<Vec2>& xz, float least = 0) {
    std::vector<Vec2> pts;
    P::Area area{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const Vec2& p : xz) {
        pts.push_back(c.AtXz(p));
        area.min = glm::min(area.min, pts.back());
        area.max = glm::max(area.max, pts.back());
    }
    Shape shape = P::Polygon(pts);
    const Vec2 size = area.max - area.min;
    const float grow = std::max(0.0f, least - std::min(size.x, size.y)) * 0.5f;
    if (grow > 0) shape = P::Grow(shape, grow);
    area.min -= Vec2(grow);
    area.max += Vec2(grow);
    return {shape, area};
}

bool Visible(const P::Area& a, float top) {
    return a.max.x >= 0 && a.max.y >= 0 && a.min.x <= 1 && a.min.y <= top;
}

// What the ground is where nothing is laid: the terrain's colour, else the widest piece's.
Color GroundColour(const LevelData& level) {
    if (level.terrain) return level.terrain->color;
    const ShapeData* widest = nullptr;
    for (const ShapeData& s : level.ground)
        if (!widest || s.size.x * s.size.z > widest->size.x * widest->size.z) widest = &s;
    return widest ? widest->color : Color{0.45f, 0.62f, 0.35f, 1};
}

// The relief: the terrain's colour lit from the top left, lighter on high ground, with a contour
// line every few metres.
void PaintRelief(const LevelData& level, const Canvas& c, const Shape& clip, P& p) {
    const engine::HeightGrid* grid = level.terrain ? level.terrain->heights.get() : nullptr;
    if (!grid || !grid->Valid()) return;
    const float low = grid->Lowest(), high = std::max(grid->Highest(), low + 1);
    const float step = std::max(2.0f, (high - low) / 6);  // metres between contours
    const float d = grid->spacing;
    const Vec2 light = glm::normalize(Vec2(-1, 1.4f));
    const Color base = level.terrain->color;
    p.Shade([&](Vec2 u) {
        const float cover = std::clamp(0.5f - clip(u) / c.texel, 0.0f, 1.0f);
        if (cover <= 0) return Color::clear;
        const Vec2 w = c.frame.World({u.x, u.y / c.top});
        const float h = grid->HeightAt(w.x, w.y);
        // The slope in the picture's axes (the plan may be turned).
        const Vec2 slope = Turn(Vec2(grid->HeightAt(w.x + d, w.y) - grid->HeightAt(w.x - d, w.y),
                                     grid->HeightAt(w.x, w.y + d) - grid->HeightAt(w.x, w.y - d)) /
                                    (2 * d),
                                c.frame.QuarterTurns());
        const float lit = std::clamp(1.0f - 1.6f * glm::dot(slope, light), 0.55f, 1.35f);
        const float rise = (h - low) / (high - low);
        Color col = Shade(base, lit * (0.85f + 0.3f * rise));
        // Distance to the nearest contour, in texels, for an even line on steep and gentle
        // ground alike.
        const float gradient = std::max(glm::length(slope), 1e-3f);
        const float off = std::abs(h / step - std::round(h / step)) * step / gradient;
        const float line = std::clamp(1.0f - off * c.perMetre / c.texel, 0.0f, 1.0f);
        col = Mix(col, Shade(base, 0.55f), 0.45f * line);
        col.a = cover;
        return col;
    });
}

void PaintPieces(const LevelData& level, const Canvas& c, const Shape& clip, P& p) {
    std::vector<const ShapeData*> order;
    for (const ShapeData& s : level.ground)
        order.push_back(&s);
    // Lower pieces first: a deck shows over the ground under it.
    std::stable_sort(order.begin(), order.end(), [](const ShapeData* a, const ShapeData* b) {
        return a->position.y + a->size.y * 0.5f < b->position.y + b->size.y * 0.5f;
    });
    for (const ShapeData* s : order) {
        const Outline o = OutlineOf(c, Footprint(*s), c.texel);
        if (!Visible(o.area, c.top)) continue;
        // Walls and fences a little darker than their faces, so that they read as edges.
        const bool upright = s->solid && s->size.y > 0.8f;
        p.Fill(P::Intersect(o.shape, clip), Shade(s->color, upright ? 0.8f : 1.0f), 0, o.area);
    }
}

// Outside the fenced course the ground is dimmed.
void PaintBoundary(const LevelData& level, const Canvas& c, const Shape& clip, P& p) {
    if (!level.boundary) return;
    const Vec2 lo = level.boundary->min, hi = level.boundary->max;
    const Outline inside = OutlineOf(c, {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}});
    p.Fill(P::Subtract(clip, inside.shape), Color{0.02f, 0.04f, 0.08f, 0.45f});
}

// The solution's path: a pale line with a dark edge, one shape so that its joints blend once.
void PaintRoute(const LevelData& level, const Canvas& c, const Shape& clip, P& p) {
    std::vector<Vec2> pts;
    for (const WaypointData& w : level.solution)
        pts.push_back(c.At(w.position));
    if (pts.size() < 2) return;
    P::Area area{pts[0], pts[0]};
    for (const Vec2& q : pts) {
        area.min = glm::min(area.min, q);
        area.max = glm::max(area.max, q);
    }
    const float half = std::max(1.1f * c.texel, 1.2f * c.perMetre);
    area.min -= Vec2(half * 3);
    area.max += Vec2(half * 3);
    const Shape line = [pts](Vec2 u) {
        float d = 1e9f;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const Vec2 a = pts[i - 1], ab = pts[i] - a;
            const float t =
                std::clamp(glm::dot(u - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
            d = std::min(d, glm::length(u - a - ab * t));
        }
        return d;
    };
    p.Fill(P::Intersect(P::Grow(line, half * 1.9f), clip), Color{0.05f, 0.07f, 0.12f, 0.35f}, 0,
           area);
    p.Fill(P::Intersect(P::Grow(line, half), clip), Color{1, 1, 1, 0.85f}, 0, area);
}

void PaintObstacle(const Canvas& c, const Shape& clip, const std::vector<Vec2>& xz, Color colour,
                   P& p) {
    const Outline o = OutlineOf(c, xz, 1.6f * c.texel);
    if (!Visible(o.area, c.top)) return;
    P::Area edge = o.area;
    edge.min -= Vec2(c.texel);
    edge.max += Vec2(c.texel);
    p.Fill(P::Intersect(P::Grow(o.shape, 0.7f * c.texel), clip), Color{0.1f, 0.05f, 0.05f, 0.6f}, 0,
           edge);
    p.Fill(P::Intersect(o.shape, clip), colour, 0, o.area);
}

void PaintObstacles(const LevelData& level, const Canvas& c, const Shape& clip, P& p) {
    for (const ShapeData& s : level.obstacles)
        PaintObstacle(c, clip, Footprint(s), s.color, p);
    for (const MoverData& m : level.movers)
        PaintObstacle(c, clip, Footprint(m.body), m.body.color, p);
    for (const ButtonData& b : level.buttons) {
        const GateData& g = b.gate;
        const engine::Quat turn =
            engine::QuatFromEuler({0, g.yaw, 0}) * engine::QuatFromEuler(g.closedRotation);
        for (const ShapeData& part : g.parts) {
            if (!part.solid) continue;
            ShapeData placed = part;
            placed.position = g.hinge + turn * part.position;
            placed.rotation = engine::EulerFromQuat(turn * engine::QuatFromEuler(part.rotation));
            PaintObstacle(c, clip, Footprint(placed), part.color, p);
        }
    }
    for (const PropData& prop : level.props) {
        ShapeData s;
        s.position = prop.position;
        s.rotation = {0, prop.yaw, 0};
        s.size = prop.kind == PropData::Kind::Fence ? Vec3(prop.length, 1, 0.4f) : Vec3(2.4f);
        PaintObstacle(c, clip, Footprint(s), Color{0.72f, 0.5f, 0.28f, 1}, p);
    }
}

// The bay as it lies, and on a card a badge over it that shows at any size.
void PaintBay(const LevelData& level, const Canvas& c, PlanLook look, P& p) {
    const ParkingSpotData& bay = level.parking;
    ShapeData s;
    s.position = bay.position;
    s.rotation = {0, bay.yaw, 0};
    s.size = {bay.size.x, 0, bay.size.y};
    const Outline o = OutlineOf(c, Footprint(s), 3 * c.texel);
    p.Fill(P::Grow(o.shape, 0.8f * c.texel), Color{0.12f, 0.1f, 0.02f, 0.9f});
    p.Fill(o.shape, kPlanBayColour);
    if (look != PlanLook::Card) return;
    const Vec2 at = c.At(bay.position);
    const float r = 0.075f * std::min(1.0f, c.top * 1.6f);
    p.Shadow(P::Circle(at, r), {0, -0.01f}, 0.02f, 0.35f);
    p.Fill(P::Circle(at, r * 1.18f), Color{0.12f, 0.1f, 0.02f, 1});
    p.Fill(P::Circle(at, r), kPlanBayColour);
    p.Fill(engine::PictureLetter('P', at, r * 1.05f), Color{0.12f, 0.1f, 0.02f, 1});
}

// On a card: where the vehicle starts, a white arrowhead pointing the way it faces.
void PaintStart(const LevelData& level, const Canvas& c, P& p) {
    const Vec2 at = c.At(level.startPosition);
    const float yaw = glm::radians(level.startYaw);
    const Vec2 f = c.frame.Direction({std::sin(yaw), 0, std::cos(yaw)});
    const Vec2 side{f.y, -f.x};
    const float r = 0.055f * std::min(1.0f, c.top * 1.6f);
    const Shape head = P::Polygon({at + f * r, at - f * (r * 0.7f) + side * (r * 0.75f),
                                   at - f * (r * 0.35f), at - f * (r * 0.7f) - side * (r * 0.75f)});
    p.Fill(P::Grow(head, r * 0.22f), Color{0.05f, 0.07f, 0.12f, 0.9f});
    p.Fill(head, Color::white);
}

}  // namespace

PlanFrame PlanFrame::Of(const LevelData& level, float aspect) {
    PlanFrame f;
    f.turns_ = ((static_cast<int>(std::lround(level.startYaw / 90)) % 4) + 4) % 4;
    // Turned so that the start faces up: a start facing +X (yaw 90) turns the plan a quarter
    // turn counter-clockwise.
    Vec2 lo(1e9f), hi(-1e9f);
    auto add = [&](Vec2 xz) {
        const Vec2 t = Turn(xz, f.turns_);
        lo = glm::min(lo, t);
        hi = glm::max(hi, t);
    };
    add(Xz(level.startPosition));
    for (const WaypointData& w : level.solution)
        add(Xz(w.position));
    const float bayReach = 0.5f * std::max(level.parking.size.x, level.parking.size.y);
    add(Xz(level.parking.position) - Vec2(bayReach));
    add(Xz(level.parking.position) + Vec2(bayReach));
    if (level.boundary) {
        add(level.boundary->min);
        add(level.boundary->max);
        add({level.boundary->min.x, level.boundary->max.y});
        add({level.boundary->max.x, level.boundary->min.y});
    }
    lo -= Vec2(kMargin);
    hi += Vec2(kMargin);
    Vec2 size = glm::max(hi - lo, Vec2(kLeast));
    const float a = std::isfinite(aspect) && aspect > 0.05f ? aspect : 1.0f;
    if (size.x / size.y < a) {
        size.x = size.y * a;
    } else {
        size.y = size.x / a;
    }
    f.centre_ = (lo + hi) * 0.5f;
    f.half_ = size * 0.5f;
    return f;
}

Vec2 PlanFrame::Share(Vec3 world) const {
    return (Turn(Xz(world), turns_) - (centre_ - half_)) / (half_ * 2.0f);
}

Vec2 PlanFrame::World(Vec2 share) const {
    return Turn(centre_ - half_ + share * half_ * 2.0f, -turns_);
}

Vec2 PlanFrame::Direction(Vec3 worldDirection) const {
    const Vec2 d = Turn(Xz(worldDirection), turns_);
    const float n = glm::length(d);
    return n > 1e-6f ? d / n : Vec2(0, 1);
}

void PaintPlan(const LevelData& level, const PlanFrame& frame, PlanLook look, P& painter) {
    const float top = painter.Top();
    const Canvas c{frame, top, 1.0f / static_cast<float>(painter.Width()), 1.0f / frame.Metres().x};
    const Shape clip = P::Box({0.5f, top * 0.5f}, {0.5f, top * 0.5f}, kCorner);
    const Color ground = GroundColour(level);
    painter.Fill(clip, ground);
    PaintRelief(level, c, clip, painter);
    PaintPieces(level, c, clip, painter);
    PaintBoundary(level, c, clip, painter);
    // The route over the obstacles: it passes clear of them, but over a gorge's floor or a gate
    // that opens as the vehicle comes.
    PaintObstacles(level, c, clip, painter);
    PaintRoute(level, c, clip, painter);
    PaintBay(level, c, look, painter);
    if (look == PlanLook::Card) PaintStart(level, c, painter);
    // A dark rim keeps the picture apart from a card or the view behind it.
    const float rim = (look == PlanLook::Map ? 3.0f : 1.5f) * c.texel;
    painter.Fill(P::Subtract(clip, P::Grow(clip, -rim)), Color{0.05f, 0.07f, 0.12f, 0.8f});
}

}  // namespace game
