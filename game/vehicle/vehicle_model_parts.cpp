// The vehicle's measures and paints, and the parts of a body: the outline cut round the wheel
// arches, the glasshouse, lamps, bumpers, grille, side bands and roundels, and the ends and sides
// the closed bodies share.
#include "game/vehicle/vehicle_model_parts.h"

#include <algorithm>
#include <cmath>

namespace game::vehicle_parts {
namespace {

// The bottom edge of a side outline at height y0 from z0 (rear) to z1 (front), cut up round
// each wheel between them.
std::vector<Vec2> ArchedBottom(const Frame& f, float y0, float z0, float z1) {
    std::vector<Vec2> pts{{z0, y0}};
    for (float zw : {f.zwR, f.zwF}) {
        const float dy = y0 - f.R;
        if (std::abs(dy) >= f.arch * 0.98f) continue;
        const float dz = std::sqrt(f.arch * f.arch - dy * dy);
        if (zw - dz < z0 + 0.05f || zw + dz > z1 - 0.05f) continue;
        const float a0 = std::atan2(dy, dz);
        constexpr int kSteps = 6;
        for (int i = 0; i <= kSteps; ++i) {
            const float a = (kPi - a0) + (a0 - (kPi - a0)) * static_cast<float>(i) / kSteps;
            pts.emplace_back(zw + f.arch * std::cos(a), f.R + f.arch * std::sin(a));
        }
    }
    pts.emplace_back(z1, y0);
    return pts;
}

}  // namespace

// ---- measures and paints ----

Frame FrameOf(const VehicleEntry& v) {
    const auto& s = v.setup;
    Frame f{};
    f.W = std::max(s.bodySize.x, 0.5f);
    f.H = std::max(s.bodySize.y, 0.5f);
    f.L = std::max(s.bodySize.z, 1.5f);
    f.hw = f.W * 0.5f;
    f.base = std::max(s.groundClearance, 0.05f);
    f.top = f.base + f.H;
    f.R = std::max(s.wheelRadius, 0.1f);
    f.wb = std::clamp(s.wheelbase, 0.5f, f.L * 0.95f);
    f.track = std::max(s.trackWidth, 0.5f);
    f.wheelW = std::max(s.wheelWidth, 0.08f);
    f.zf = f.L * 0.5f;
    f.zr = -f.L * 0.5f;
    f.zwF = f.wb * 0.5f;
    f.zwR = -f.wb * 0.5f;
    f.arch = f.R + 0.05f + f.R * 0.08f;
    return f;
}

Palette PaletteOf(const VehicleEntry& v) {
    Palette p;
    p.body = {v.body, 0.6f};
    p.cabin = {v.cabin, 0.6f};
    p.stripe = {v.stripe, 0.5f};
    p.glass = {Color{0.13f, 0.19f, 0.27f, 1}, 0.95f};
    p.chrome = {Color{0.9f, 0.92f, 0.95f, 1}, 1.0f};
    p.plastic = {Color{0.14f, 0.14f, 0.15f, 1}, 0.15f};
    p.trim = v.retro ? p.chrome : p.plastic;
    p.head = {Color{1, 0.97f, 0.86f, 1}, 0.9f, 0.8f};
    p.tail = {Color{0.9f, 0.1f, 0.07f, 1}, 0.8f, 0.5f};
    p.rubber = {Color{0.09f, 0.09f, 0.1f, 1}, 0.05f};
    p.dark = {Color{0.2f, 0.2f, 0.22f, 1}, 0.3f};
    p.wood = {Color{0.5f, 0.31f, 0.16f, 1}, 0.25f};
    p.woodLight = {Color{0.85f, 0.7f, 0.5f, 1}, 0.3f};
    p.seat = {Color{0.22f, 0.17f, 0.15f, 1}, 0.2f};
    return p;
}

bool Has(const VehicleEntry& v, VehicleExtra e) {
    return std::find(v.extras.begin(), v.extras.end(), e) != v.extras.end();
}

// ---- body parts ----

// A side outline: the arched bottom from z0 to z1 and the top line given from the front back.
std::vector<Vec2> Outline(const Frame& f, float y0, float z0, float z1,
                          const std::vector<Vec2>& topFrontToBack) {
    std::vector<Vec2> pts = ArchedBottom(f, y0, z0, z1);
    pts.insert(pts.end(), topFrontToBack.begin(), topFrontToBack.end());
    return pts;
}

std::vector<Vec3> GlasshousePoints(const Glasshouse& g) {
    std::vector<Vec3> pts;
    for (float sx : {-1.0f, 1.0f}) {
        pts.emplace_back(sx * g.wB, g.yB, g.zB0);
        pts.emplace_back(sx * g.wB, g.yB, g.zB1);
        pts.emplace_back(sx * g.wR, g.yR, g.zR0);
        pts.emplace_back(sx * g.wR, g.yR, g.zR1);
    }
    return pts;
}

// Glass all round under a roof panel, with its pillars: the front ones, the back ones and one
// between them on a long cabin.
void AddGlasshouse(ShapeBuilder& sb, const Glasshouse& g, const Palette& p, const Paint& roof,
                   float pillar) {
    sb.Hull(GlasshousePoints(g), p.glass, roof, 0.85f);
    sb.Box({0, g.yR + 0.025f, (g.zR0 + g.zR1) * 0.5f},
           {g.wR * 2 + 0.05f, 0.06f, g.zR1 - g.zR0 + 0.06f}, 0.025f, roof);
    sb.SetMirrorX(true);
    const float out = 0.012f;
    sb.Bar({g.wB + out, g.yB, g.zB1}, {g.wR + out, g.yR, g.zR1}, pillar, roof);
    sb.Bar({g.wB + out, g.yB, g.zB0}, {g.wR + out, g.yR, g.zR0}, pillar * 1.4f, roof);
    if (g.zB1 - g.zB0 > 1.5f) {
        const float zb = g.zB0 + (g.zB1 - g.zB0) * 0.55f;
        const float zr = g.zR0 + (g.zR1 - g.zR0) * 0.55f;
        sb.Bar({g.wB + out, g.yB, zb}, {g.wR + out, g.yR, zr}, pillar, roof);
    }
    sb.SetMirrorX(false);
}

// A mirror on a short arm at each side of the windscreen's foot.
void AddMirrors(ShapeBuilder& sb, const Glasshouse& g, const Paint& paint) {
    sb.SetMirrorX(true);
    const Vec3 foot{g.wB, g.yB + 0.08f, g.zB1 - 0.12f};
    const Vec3 head{g.wB + 0.16f, g.yB + 0.14f, g.zB1 - 0.16f};
    sb.Bar(foot, head, 0.04f, paint);
    sb.Box(head + Vec3(0.04f, 0.03f, 0), {0.1f, 0.13f, 0.05f}, 0.015f, paint);
    sb.SetMirrorX(false);
}

// Head lamps on the front face at height y, round ones (with a chrome ring) or square ones.
void AddHeadlamps(ShapeBuilder& sb, const Palette& p, float x, float y, float z, float size,
                  bool round) {
    sb.SetMirrorX(true);
    if (round) {
        sb.Disc({x, y, z}, {0, 0, 1}, size * 0.55f, 0.08f, 10, p.chrome);
        sb.Disc({x, y, z + 0.03f}, {0, 0, 1}, size * 0.44f, 0.06f, 10, p.head);
    } else {
        sb.Box({x, y, z}, {size * 1.3f, size * 0.55f, 0.06f}, 0.015f, p.head);
    }
    sb.SetMirrorX(false);
}

void AddTaillamps(ShapeBuilder& sb, const Palette& p, float x, float y, float z, float size,
                  bool round) {
    sb.SetMirrorX(true);
    if (round) {
        sb.Disc({x, y, z}, {0, 0, 1}, size * 0.4f, 0.06f, 10, p.tail);
    } else {
        sb.Box({x, y, z}, {size * 0.9f, size * 0.5f, 0.05f}, 0.012f, p.tail);
    }
    sb.SetMirrorX(false);
}

// A bumper across the end at z (its face outward by `out`, +1 front or -1 back).
void AddBumper(ShapeBuilder& sb, const Frame& f, const Palette& p, bool retro, float z, float out,
               float y) {
    if (retro) {
        sb.Box({0, y, z + out * 0.06f}, {f.W * 0.98f, 0.12f, 0.1f}, 0.04f, p.chrome);
        sb.SetMirrorX(true);
        sb.Box({f.hw * 0.92f, y, z + out * 0.01f}, {0.16f, 0.12f, 0.18f}, 0.04f, p.chrome);
        sb.SetMirrorX(false);
    } else {
        sb.Box({0, y, z + out * 0.05f}, {f.W * 0.97f, 0.24f, 0.2f}, 0.06f, p.plastic);
    }
}

// A grille on the front face: dark slats in a frame of the trim.
void AddGrille(ShapeBuilder& sb, const Palette& p, float width, float y0, float y1, float z,
               bool chrome) {
    const float h = y1 - y0;
    sb.Box({0, (y0 + y1) * 0.5f, z}, {width, h, 0.05f}, 0.015f, chrome ? p.chrome : p.plastic);
    sb.Box({0, (y0 + y1) * 0.5f, z + 0.02f}, {width * 0.86f, h * 0.78f, 0.03f}, 0, p.rubber);
    const int slats = chrome ? 7 : 3;
    for (int i = 0; i < slats; ++i) {
        if (chrome) {
            const float x = (static_cast<float>(i) / (slats - 1) - 0.5f) * width * 0.8f;
            sb.Box({x, (y0 + y1) * 0.5f, z + 0.035f}, {0.025f, h * 0.76f, 0.02f}, 0, p.chrome);
        } else {
            const float y = y0 + h * (0.25f + 0.25f * static_cast<float>(i));
            sb.Box({0, y, z + 0.035f}, {width * 0.84f, 0.025f, 0.02f}, 0, p.plastic);
        }
    }
}

// A band of colour along each side at height y, from z0 to z1, over a side at half width x.
void AddSideBand(ShapeBuilder& sb, float x, float y, float height, float z0, float z1,
                 const Paint& paint) {
    sb.SetMirrorX(true);
    sb.Box({x + 0.004f, y, (z0 + z1) * 0.5f}, {0.024f, height, z1 - z0}, 0.008f, paint);
    sb.SetMirrorX(false);
}

// A rally roundel on each door: a white disc with a coloured middle.
void AddRoundel(ShapeBuilder& sb, const Palette& p, float x, float y, float z, float r) {
    sb.SetMirrorX(true);
    sb.Disc({x + 0.01f, y, z}, {1, 0, 0}, r, 0.02f, 10, {Color::white, 0.5f});
    sb.Disc({x + 0.02f, y, z}, {1, 0, 0}, r * 0.55f, 0.02f, 8, p.stripe);
    sb.SetMirrorX(false);
}

// ---- ends and sides ----

// A roof line, its glass and the common fittings on it.
void RoofFittings(const Build& b, const Glasshouse& g) {
    if (b.has(VehicleExtra::RoofRack)) AddRoofRack(b.sb, g, b.p, (g.zR1 - g.zR0) * 0.9f);
    if (b.has(VehicleExtra::RoofBox))
        b.sb.Box({0, g.yR + 0.33f, (g.zR0 + g.zR1) * 0.5f - 0.1f},
                 {g.wR * 1.3f, 0.32f, (g.zR1 - g.zR0) * 0.55f}, 0.1f, b.p.stripe);
    if (b.has(VehicleExtra::LightBar)) AddLightBar(b.sb, b.p, g.wR * 0.85f, g.yR + 0.14f, g.zR1);
}

// The front and back ends shared by the closed bodies: lamps, grille, bumpers, plate.
void Ends(const Build& b, float lampY, float lampSize, float grilleY0, float grilleY1, float tailY,
          float zFront, float zBack) {
    const Frame& f = b.f;
    const bool retro = b.v.retro;
    AddHeadlamps(b.sb, b.p, f.hw * 0.66f, lampY, zFront + 0.02f, lampSize, retro);
    AddGrille(b.sb, b.p, f.hw * (retro ? 0.6f : 0.8f), grilleY0, grilleY1, zFront + 0.01f, retro);
    AddTaillamps(b.sb, b.p, f.hw * 0.78f, tailY, zBack - 0.02f, lampSize, retro);
    AddBumper(b.sb, f, b.p, retro, zFront, 1, f.base + 0.1f);
    AddBumper(b.sb, f, b.p, retro, zBack, -1, f.base + 0.1f);
    // The number plate at the back.
    b.sb.Box({0, f.base + 0.32f, zBack - 0.015f}, {0.5f, 0.13f, 0.02f}, 0.005f,
             {Color{0.95f, 0.93f, 0.8f, 1}, 0.4f});
    if (b.has(VehicleExtra::BullBar))
        AddBullBar(b.sb, f, b.p, f.base + 0.05f, grilleY1 + 0.05f, zFront + 0.16f);
    if (b.has(VehicleExtra::RallyLamps))
        AddRallyLamps(b.sb, b.p, f.hw, f.base + 0.32f, zFront + 0.1f);
}

void Sides(const Build& b, float bandY, float z0, float z1) {
    const Frame& f = b.f;
    if (b.v.retro) {
        b.sb.SetMirrorX(true);
        b.sb.Bar({f.hw + 0.015f, bandY, z0}, {f.hw + 0.015f, bandY, z1}, 0.03f, b.p.chrome);
        b.sb.SetMirrorX(false);
    } else {
        AddSideBand(b.sb, f.hw, bandY, f.H * 0.07f, z0, z1, b.p.stripe);
    }
    if (b.has(VehicleExtra::MudFlaps)) AddMudFlaps(b.sb, f, b.p, f.track * 0.5f);
    if (b.has(VehicleExtra::SideSteps)) AddSideSteps(b.sb, f, b.p);
}

kit::WidthProfile Straight(const Frame& f) {
    return {{0, f.hw}};
}

}  // namespace game::vehicle_parts
