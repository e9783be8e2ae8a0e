// The drawn vehicles: each body built from its side view (the outline cut round the wheel
// arches, extruded across with bevelled edges and narrowed along its length), a glasshouse of
// glass and pillars, and the fittings of its style and set; one wheel of tyre and rim.
// Sections:
//   measures and paints
//   body parts        outline, glasshouse, lamps, bumpers, mirrors
//   fittings          racks, bars, beds, loads, fenders and the rest of VehicleExtra
//   styles            one builder a style
//   wheel and sharing
#include "game/vehicle/vehicle_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "content/vehicle_catalogue.h"
#include "engine/core/hash.h"
#include "game/kit/shape_builder.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using kit::Paint;
using kit::ShapeBuilder;

constexpr float kPi = 3.14159265f;

// ---- measures and paints ----

// The vehicle's measures, from its setup.
struct Frame {
    // L, W and H are the body's length, width and height and hw is half the width. base and top
    // are the heights of its underside and top above the ground, R is the wheel radius, wb the
    // distance between the axles, and track the distance between the left and right wheels.
    float L, W, H, hw, base, top, R, wb, track, wheelW;
    // Positions along the length, with 0 in the middle and + to the front: the two ends, then the
    // two axles. A 4 m body on a 2.5 m wheelbase gives 2, -2, 1.25 and -1.25.
    float zf, zr, zwF, zwR;
    float arch;  // the wheel arch's radius
};

// Reads the setup with a lower limit on each measure, so that an entry with zeros still gives a
// body with positive sizes. The builders below divide and subtract these values without checking
// them again.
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
    // Needs f.L from above. Its minimum of 1.5 keeps the upper limit at 1.425 or more, above the
    // lower one, as std::clamp requires; the axles then stay within the body.
    f.wb = std::clamp(s.wheelbase, 0.5f, f.L * 0.95f);
    f.track = std::max(s.trackWidth, 0.5f);
    f.wheelW = std::max(s.wheelWidth, 0.08f);
    f.zf = f.L * 0.5f;
    f.zr = -f.L * 0.5f;
    f.zwF = f.wb * 0.5f;
    f.zwR = -f.wb * 0.5f;
    // The radius plus 8 percent and 5 cm of room: a 0.4 m wheel gets an arch of 0.482 m.
    f.arch = f.R + 0.05f + f.R * 0.08f;
    return f;
}

struct Palette {
    Paint body, cabin, stripe, trim, plastic, glass, chrome, head, tail, rubber, dark, wood,
        woodLight, seat;
};

// The entry gives the body, cabin and stripe colours, and the rest are fixed. The rim colour is
// not in the palette; the wheel and spare wheel code takes it from the entry.
Palette PaletteOf(const VehicleEntry& v) {
    Palette p;
    p.body = {v.body, 0.6f};
    p.cabin = {v.cabin, 0.6f};
    p.stripe = {v.stripe, 0.5f};
    p.glass = {Color{0.13f, 0.19f, 0.27f, 1}, 0.95f};
    p.chrome = {Color{0.9f, 0.92f, 0.95f, 1}, 1.0f};
    p.plastic = {Color{0.14f, 0.14f, 0.15f, 1}, 0.15f};
    // Copies one of the two paints set above, so it has to come after both.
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

// The bottom edge of a side outline at height y0 from z0 (rear) to z1 (front), cut up round
// each wheel between them.
std::vector<Vec2> ArchedBottom(const Frame& f, float y0, float z0, float z1) {
    // The points run from the rear to the front, which is why the rear wheel comes first in the
    // loop below.
    std::vector<Vec2> pts{{z0, y0}};
    for (float zw : {f.zwR, f.zwF}) {
        // The edge's height above the wheel centre. The arch's circle cuts the edge only when this
        // is smaller than the radius; close to the radius the cut would be a sliver, and beyond it
        // the square root below would have a negative argument.
        const float dy = y0 - f.R;
        if (std::abs(dy) >= f.arch * 0.98f) continue;
        // Half the length of the opening. With R 0.4, an arch of 0.482 and the edge at 0.25, dy is
        // -0.15 and dz about 0.458.
        const float dz = std::sqrt(f.arch * f.arch - dy * dy);
        // An arch that comes within 5 cm of either end is left out, as it would break through the
        // outline's end. This is also what leaves the rear wheel out of a truck's cab.
        if (zw - dz < z0 + 0.05f || zw + dz > z1 - 0.05f) continue;
        const float a0 = std::atan2(dy, dz);
        constexpr int kSteps = 6;
        for (int i = 0; i <= kSteps; ++i) {
            // Goes from the rear crossing at kPi - a0 over the top to the front crossing at a0. An
            // edge below the wheel centre makes a0 negative, so the arc then covers more than half
            // a circle.
            const float a = (kPi - a0) + (a0 - (kPi - a0)) * static_cast<float>(i) / kSteps;
            pts.emplace_back(zw + f.arch * std::cos(a), f.R + f.arch * std::sin(a));
        }
    }
    pts.emplace_back(z1, y0);
    return pts;
}

// A side outline: the arched bottom from z0 to z1 and the top line given from the front back.
std::vector<Vec2> Outline(const Frame& f, float y0, float z0, float z1,
                          const std::vector<Vec2>& topFrontToBack) {
    // Rear to front along the bottom, then front to rear along the top, makes one closed loop. A
    // top line given the other way round would make the outline cross itself.
    std::vector<Vec2> pts = ArchedBottom(f, y0, z0, z1);
    pts.insert(pts.end(), topFrontToBack.begin(), topFrontToBack.end());
    return pts;
}

// Where the glass sits: the belt line from zB0 (back) to zB1 (front) at height yB, half width
// wB, and the roof from zR0 to zR1 at yR, half width wR.
struct Glasshouse {
    float zB0, zB1, yB, wB;
    float zR0, zR1, yR, wR;
};

// The eight corners of the cabin: for each side, the belt line's back and front, then the roof's
// back and front.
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
                   float pillar = 0.07f) {
    sb.Hull(GlasshousePoints(g), p.glass, roof, 0.85f);
    // The panel is a little larger than the roof line, so it overhangs by 2.5 cm at each side and
    // 3 cm at each end.
    sb.Box({0, g.yR + 0.025f, (g.zR0 + g.zR1) * 0.5f},
           {g.wR * 2 + 0.05f, 0.06f, g.zR1 - g.zR0 + 0.06f}, 0.025f, roof);
    // While this is on, what is added at +x is repeated at -x. The setting stays in the builder
    // until it is switched off, so parts that already span the middle have to be added outside
    // such a block.
    sb.SetMirrorX(true);
    // Lifts the pillars off the glass, so that they stand out from it and do not sink into its
    // surface.
    const float out = 0.012f;
    sb.Bar({g.wB + out, g.yB, g.zB1}, {g.wR + out, g.yR, g.zR1}, pillar, roof);
    sb.Bar({g.wB + out, g.yB, g.zB0}, {g.wR + out, g.yR, g.zR0}, pillar * 1.4f, roof);
    // The belt must be longer than 1.5 m for a middle pillar. It stands 55 percent of the way
    // forward on both the belt and the roof, so it leans in between the front and back pillars.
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
    // Placed from the belt line alone, so the mirrors stay right when a caller has changed the
    // roof values of g.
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
        // Smaller than the chrome disc and further forward, so the chrome shows round it as a
        // ring: for size 0.24 the radii are 0.132 and about 0.106.
        sb.Disc({x, y, z + 0.03f}, {0, 0, 1}, size * 0.44f, 0.06f, 10, p.head);
    } else {
        sb.Box({x, y, z}, {size * 1.3f, size * 0.55f, 0.06f}, 0.015f, p.head);
    }
    sb.SetMirrorX(false);
}

// Works like AddHeadlamps with smaller shapes and no ring. The caller gives a z just behind the
// back face, so that the lamps stand out from it.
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
        // `out` moves the bar away from the body at either end: the same call with -1 puts it
        // behind the back face.
        sb.Box({0, y, z + out * 0.06f}, {f.W * 0.98f, 0.12f, 0.1f}, 0.04f, p.chrome);
        sb.SetMirrorX(true);
        // Blocks at the ends of the bar, longer than it is deep, reach back round the body's
        // corners.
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
    // The dark inset is smaller than the frame and set 2 cm further forward, leaving the frame
    // visible as a border.
    sb.Box({0, (y0 + y1) * 0.5f, z + 0.02f}, {width * 0.86f, h * 0.78f, 0.03f}, 0, p.rubber);
    const int slats = chrome ? 7 : 3;
    // Chrome grilles get seven upright slats, from -0.4 to 0.4 of the width. The others get three
    // level ones at a quarter, half and three quarters of the height.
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
    // The band reaches 1.6 cm out of the side and 0.8 cm into it, so no gap shows behind it. z1
    // must be greater than z0, as their difference is the box's length.
    sb.Box({x + 0.004f, y, (z0 + z1) * 0.5f}, {0.024f, height, z1 - z0}, 0.008f, paint);
    sb.SetMirrorX(false);
}

// A rally roundel on each door: a white disc with a coloured middle.
void AddRoundel(ShapeBuilder& sb, const Palette& p, float x, float y, float z, float r) {
    sb.SetMirrorX(true);
    sb.Disc({x + 0.01f, y, z}, {1, 0, 0}, r, 0.02f, 10, {Color::white, 0.5f});
    // Both discs are equally thick, so the coloured one has to sit 1 cm further out to show in
    // front of the white one.
    sb.Disc({x + 0.02f, y, z}, {1, 0, 0}, r * 0.55f, 0.02f, 8, p.stripe);
    sb.SetMirrorX(false);
}

// ---- fittings ----

// Arched flares round each wheel on both sides, standing out from the side at half width x.
void AddFlares(ShapeBuilder& sb, const Frame& f, float x, const Paint& paint, float thickness,
               float depth) {
    sb.SetMirrorX(true);
    for (float zw : {f.zwR, f.zwF}) {
        std::vector<Vec2> band;
        constexpr int kSteps = 6;
        // The flare stops 0.12 radians above the level of the wheel centre at both ends.
        const float a0 = 0.12f, a1 = kPi - 0.12f;
        for (int i = 0; i <= kSteps; ++i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / kSteps;
            band.emplace_back(zw + (f.arch + thickness) * std::cos(a),
                              f.R + (f.arch + thickness) * std::sin(a));
        }
        // Back along the inner edge in the opposite direction, which closes the band into a loop
        // that does not cross itself.
        for (int i = kSteps; i >= 0; --i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / kSteps;
            band.emplace_back(zw + f.arch * std::cos(a), f.R + f.arch * std::sin(a));
        }
        // The band is centred on x with half the depth to either side. At x = hw - 0.01 and a
        // depth of 0.1, it stands 4 cm out of the body.
        sb.ExtrudeSide(band, {{0, depth * 0.5f}}, 0, paint, paint, x);
    }
    sb.SetMirrorX(false);
}

// Old-style separate mudguards over the wheels, with running boards between them.
void AddFenders(ShapeBuilder& sb, const Frame& f, const Palette& p, const Paint& paint,
                float bodyHalf) {
    const float wheelX = f.track * 0.5f;
    const float half = f.wheelW * 0.5f + 0.08f;
    // Centred over the wheel unless the body is too wide for that. Then the mudguard moves
    // outwards until its inner edge is just 5 cm inside the body, so the two stay joined.
    const float x = std::max(wheelX, bodyHalf + half - 0.05f);
    sb.SetMirrorX(true);
    for (float zw : {f.zwR, f.zwF}) {
        std::vector<Vec2> band;
        constexpr int kSteps = 10;
        const float front = zw > 0 ? 0.15f : 0.5f;  // the front one sweeps further forward
        // Angles start at the front. The front mudguard runs from 0.15 to 0.5 radians short of the
        // rear, and the rear one is its mirror image, so the steeper ends face each other between
        // the wheels.
        const float a0 = front, a1 = kPi - (zw > 0 ? 0.5f : 0.15f);
        const float inner = f.R + 0.05f, outer = f.R + 0.16f;
        for (int i = 0; i <= kSteps; ++i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / kSteps;
            band.emplace_back(zw + outer * std::cos(a), f.R + outer * std::sin(a));
        }
        for (int i = kSteps; i >= 0; --i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / kSteps;
            band.emplace_back(zw + inner * std::cos(a), f.R + inner * std::sin(a));
        }
        sb.ExtrudeSide(band, {{0, half}}, 0.04f, paint, paint, x);
    }
    // The running board from the back of the front mudguard to the front of the rear one.
    const float zb0 = f.zwR + (f.R + 0.1f) * std::cos(0.5f);
    // Both ends of the board are taken at the 0.5 radians where the mudguards stop, at a radius
    // inside their thickness. With R 0.4 that is about 0.44 m from each axle, so a 2.5 m wheelbase
    // gives a board from about -0.81 to 0.81.
    const float zb1 = f.zwF - (f.R + 0.1f) * std::cos(0.5f);
    const float yb = f.R + (f.R + 0.1f) * std::sin(0.5f) - 0.06f;
    // With large wheels on a short wheelbase the mudguards meet, and there is no room for a board.
    if (zb1 > zb0)
        sb.Box({(bodyHalf + x + half) * 0.5f, yb, (zb0 + zb1) * 0.5f},
               {x + half - bodyHalf, 0.05f, zb1 - zb0 + 0.1f}, 0.015f, p.rubber);
    sb.SetMirrorX(false);
}

// Two side rails on posts, joined by four crossbars. The rack is centred on the roof and cut to
// the roof's length if the length asked for is greater.
void AddRoofRack(ShapeBuilder& sb, const Glasshouse& g, const Palette& p, float length) {
    const float y = g.yR + 0.14f;
    const float zm = (g.zR0 + g.zR1) * 0.5f;
    const float half = std::min(length, g.zR1 - g.zR0) * 0.5f;
    sb.SetMirrorX(true);
    sb.Bar({g.wR * 0.92f, y, zm - half}, {g.wR * 0.92f, y, zm + half}, 0.05f, p.plastic);
    sb.Bar({g.wR * 0.92f, g.yR + 0.04f, zm - half + 0.1f}, {g.wR * 0.92f, y, zm - half + 0.1f},
           0.04f, p.plastic);
    sb.Bar({g.wR * 0.92f, g.yR + 0.04f, zm + half - 0.1f}, {g.wR * 0.92f, y, zm + half - 0.1f},
           0.04f, p.plastic);
    sb.SetMirrorX(false);
    for (int i = 0; i < 4; ++i) {
        // Dividing by 3 puts the first and last of the four crossbars exactly at the ends of the
        // rails.
        const float z = zm - half + 2 * half * static_cast<float>(i) / 3.0f;
        sb.Bar({-g.wR * 0.92f, y, z}, {g.wR * 0.92f, y, z}, 0.04f, p.plastic);
    }
}

// A bar of lamps across the roof's front edge.
void AddLightBar(ShapeBuilder& sb, const Palette& p, float halfWidth, float y, float z) {
    sb.Box({0, y, z}, {halfWidth * 2, 0.12f, 0.12f}, 0.03f, p.plastic);
    constexpr int kLamps = 4;
    for (int i = 0; i < kLamps; ++i) {
        // Spreads the lamps from -0.8 to 0.8 of the half width: for 0.6 m they stand at -0.48,
        // -0.16, 0.16 and 0.48.
        const float x = (static_cast<float>(i) / (kLamps - 1) - 0.5f) * halfWidth * 1.6f;
        sb.Disc({x, y, z + 0.06f}, {0, 0, 1}, 0.05f, 0.03f, 8, p.head);
    }
}

// Four round driving lamps in a row at height y in front of z.
void AddRallyLamps(ShapeBuilder& sb, const Palette& p, float halfWidth, float y, float z) {
    for (int i = 0; i < 4; ++i) {
        // The outer lamps stand at 0.65 of the half width given, the inner ones at about 0.22.
        const float x = (static_cast<float>(i) / 3.0f - 0.5f) * halfWidth * 1.3f;
        sb.Disc({x, y, z}, {0, 0, 1}, 0.1f, 0.08f, 10, p.plastic);
        sb.Disc({x, y, z + 0.04f}, {0, 0, 1}, 0.075f, 0.03f, 10, p.head);
    }
}

// A frame of tubes in front of the grille.
void AddBullBar(ShapeBuilder& sb, const Frame& f, const Palette& p, float y0, float y1, float z) {
    const float x = f.hw * 0.55f;
    const float t = 0.06f;
    sb.SetMirrorX(true);
    sb.Bar({x, y0, z}, {x, y1, z + 0.04f}, t, p.plastic);
    sb.Bar({x, y1, z + 0.04f}, {x * 0.4f, y1 + 0.06f, z + 0.04f}, t, p.plastic);
    sb.SetMirrorX(false);
    // The two cross tubes reach from side to side, so they are added with the mirror off. The
    // upper one joins the ends of the slanted tubes above.
    sb.Bar({-x * 0.4f, y1 + 0.06f, z + 0.04f}, {x * 0.4f, y1 + 0.06f, z + 0.04f}, t, p.plastic);
    sb.Bar({-x, (y0 + y1) * 0.5f, z + 0.02f}, {x, (y0 + y1) * 0.5f, z + 0.02f}, t, p.plastic);
}

// An air intake pipe up the right front pillar to above the roof.
void AddSnorkel(ShapeBuilder& sb, const Frame& f, const Glasshouse& g, const Palette& p) {
    // The mirror is off here, so the pipe is built on the +x side only. It goes from beside the
    // bonnet past the windscreen's foot to 12 cm above the roof.
    const float x = f.hw + 0.04f;
    const Vec3 low{x, g.yB - 0.25f, g.zB1 + 0.25f};
    const Vec3 mid{x, g.yB, g.zB1 + 0.05f};
    const Vec3 high{g.wR + 0.1f, g.yR + 0.12f, g.zR1 + 0.02f};
    sb.Bar(low, mid, 0.1f, p.plastic);
    sb.Bar(mid, high, 0.1f, p.plastic);
    sb.Box(high + Vec3(0, 0.05f, 0.05f), {0.14f, 0.14f, 0.2f}, 0.03f, p.plastic);
}

// A spare wheel on the back face at height y.
void AddSpareWheel(ShapeBuilder& sb, const Frame& f, const Palette& p, const Paint& rim, float y,
                   float z, float dir) {
    const float r = f.R * 0.95f, w = f.wheelW * 0.9f;
    // Leaves 3 cm between the face at z and the tyre. dir is the way the rim faces: -1 on a back
    // face, 1 for a wheel that looks forward.
    const float zc = z + dir * (w * 0.5f + 0.03f);
    // The profile gives distance along the axle and radius, from the middle of the hidden side
    // over the tread to the middle of the rim. Eight points make seven strips, and each strip
    // takes one paint: five of rubber, then two of rim.
    sb.Lathe({0, y, zc}, {0, 0, dir},
             {{-w * 0.5f, 0},
              {-w * 0.5f, r - 0.05f},
              {-w * 0.4f, r},
              {w * 0.4f, r},
              {w * 0.5f, r - 0.05f},
              {w * 0.5f, r * 0.55f},
              {w * 0.4f, r * 0.5f},
              {w * 0.45f, 0}},
             10, {p.rubber, p.rubber, p.rubber, p.rubber, p.rubber, rim, rim});
}

// Flaps of rubber behind each wheel.
void AddMudFlaps(ShapeBuilder& sb, const Frame& f, const Palette& p, float x) {
    sb.SetMirrorX(true);
    for (float zw : {f.zwR, f.zwF}) {
        const float z = zw - f.arch - 0.04f;
        // The lower edge hangs at a tenth of the radius plus 2 cm, clear of the ground: 6 cm for a
        // 0.4 m wheel.
        sb.Box({x, f.R * 0.55f + 0.02f, z}, {f.wheelW + 0.06f, f.R * 0.9f, 0.03f}, 0.01f, p.rubber);
    }
    sb.SetMirrorX(false);
}

void AddSideSteps(ShapeBuilder& sb, const Frame& f, const Palette& p) {
    const float z0 = f.zwR + f.arch + 0.06f, z1 = f.zwF - f.arch - 0.06f;
    // Without room between the arches no step is built. The return comes before the mirror is
    // switched on, so the builder is left as it was.
    if (z1 <= z0) return;
    sb.SetMirrorX(true);
    sb.Box({f.hw + 0.06f, f.base + 0.02f, (z0 + z1) * 0.5f}, {0.16f, 0.06f, z1 - z0}, 0.02f,
           p.plastic);
    sb.SetMirrorX(false);
}

// A ladder up the right of the back face to the roof.
void AddLadder(ShapeBuilder& sb, const Palette& p, float x, float y0, float y1, float z) {
    for (float dx : {-0.18f, 0.18f})
        sb.Bar({x + dx, y0, z}, {x + dx, y1, z}, 0.04f, p.plastic);
    // Rungs start 10 cm up and are 28 cm apart, stopping below y1. From 0.5 to 1.9 m that gives
    // five, the last at 1.72.
    for (float y = y0 + 0.1f; y < y1; y += 0.28f)
        sb.Bar({x - 0.18f, y, z}, {x + 0.18f, y, z}, 0.03f, p.plastic);
}

// A wing on two posts over the back.
void AddSpoiler(ShapeBuilder& sb, const Frame& f, const Palette& p, float y, float z,
                const Paint& wing) {
    sb.SetMirrorX(true);
    // y is the top of the posts, whose feet are 20 cm lower. Callers choose y so that the feet
    // meet the body.
    sb.Bar({f.hw * 0.55f, y - 0.2f, z + 0.05f}, {f.hw * 0.55f, y, z}, 0.05f, p.plastic);
    sb.Box({f.hw * 0.93f, y + 0.06f, z}, {0.03f, 0.2f, 0.42f}, 0.01f, wing);
    sb.SetMirrorX(false);
    // The width of 1.86 half widths reaches to the middle of the end plates at 0.93 on each side.
    sb.Box({0, y + 0.03f, z}, {f.hw * 1.86f, 0.05f, 0.38f}, 0.02f, wing);
}

// A hoop of tubes behind a cab or over seats, from side to side at z, leaning back.
void AddHoop(ShapeBuilder& sb, float x, float y0, float y1, float z, float lean, const Paint& paint,
             float t = 0.07f) {
    sb.SetMirrorX(true);
    // The posts lean inwards to 0.92 of x and backwards by `lean`. Bars that are to meet the
    // hoop's upper corners have to use the same values.
    sb.Bar({x, y0, z}, {x * 0.92f, y1, z - lean}, t, paint);
    sb.SetMirrorX(false);
    sb.Bar({-x * 0.92f, y1, z - lean}, {x * 0.92f, y1, z - lean}, t, paint);
}

// Logs on a flat bed: three, two and one, with light cut ends.
void AddLogs(ShapeBuilder& sb, const Palette& p, float halfWidth, float y, float z0, float z1) {
    // Three logs side by side are six radii wide, so a third of the half width just fills the bed.
    // Wide beds stop at 0.32 m.
    const float r = std::min(halfWidth / 3.0f, 0.32f);
    const Paint bark{Color{0.36f, 0.24f, 0.14f, 1}, 0.1f};
    const float len = z1 - z0;
    int row = 0;
    for (int count = 3; count >= 1; --count, ++row) {
        for (int i = 0; i < count; ++i) {
            // Centres the row: three logs lie at -2r, 0 and 2r, two at -r and r, so an upper row
            // rests in the hollows of the one below.
            const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 2 * r;
            // Round logs lying in the hollows are the square root of 3, about 1.73 radii, higher
            // per row; 1.72 presses them together slightly.
            const float yc = y + r + static_cast<float>(row) * r * 1.72f;
            // Moves the logs by -6, 0 or 6 cm along the bed, so that their ends are not in one
            // plane.
            const float shift = 0.06f * static_cast<float>((i + row) % 3) - 0.06f;
            sb.Lathe({x, yc, (z0 + z1) * 0.5f + shift}, {0, 0, 1},
                     {{-len * 0.5f, 0}, {-len * 0.5f, r}, {len * 0.5f, r}, {len * 0.5f, 0}}, 8,
                     {p.woodLight, bark, p.woodLight});
        }
    }
}

// A tipping body: wide at the top, a load of gravel showing, on a frame at height y.
void AddTipper(ShapeBuilder& sb, const Palette& p, float halfWidth, float y0, float y1, float z0,
               float z1, const Paint& paint) {
    std::vector<Vec3> pts;
    // The floor is narrower and shorter than the top: the sides lean out by a tenth, the back by
    // 25 cm and the front by 5 cm.
    for (float sx : {-1.0f, 1.0f}) {
        pts.emplace_back(sx * halfWidth * 0.9f, y0, z0 + 0.1f);
        pts.emplace_back(sx * halfWidth * 0.9f, y0, z1);
        pts.emplace_back(sx * halfWidth, y1, z0 - 0.15f);
        pts.emplace_back(sx * halfWidth, y1, z1 + 0.05f);
    }
    const Paint load{Color{0.55f, 0.5f, 0.45f, 1}, 0.1f};
    // The load is not a separate shape; it is the second paint on the same hull.
    sb.Hull(pts, paint, load, 0.9f);
    // A rim round the top and ribs down the sides.
    sb.SetMirrorX(true);
    sb.Bar({halfWidth + 0.02f, y1, z0 - 0.15f}, {halfWidth + 0.02f, y1, z1 + 0.05f}, 0.08f, p.dark);
    for (int i = 1; i < 4; ++i) {
        const float z = z0 + (z1 - z0) * static_cast<float>(i) / 4.0f;
        // The ribs follow the lean of the side from the narrow floor to the full width at the rim.
        sb.Bar({halfWidth * 0.9f + 0.03f, y0, z}, {halfWidth + 0.03f, y1, z - 0.05f}, 0.07f, paint);
    }
    sb.SetMirrorX(false);
    // Boulders sticking out of the load.
    const Paint rock{Color{0.48f, 0.45f, 0.42f, 1}, 0.05f};
    const float len = z1 - z0;
    for (int i = 0; i < 3; ++i) {
        const float r = 0.3f + 0.06f * static_cast<float>(i);
        // The centres lie at the height of the rim, so roughly the upper half of a stone shows.
        // They stand at a quarter, half and three quarters of the length, with radii of 0.30, 0.36
        // and 0.42 m.
        const Vec3 c{(static_cast<float>(i) - 1) * halfWidth * 0.5f, y1,
                     z0 + len * (0.25f + 0.25f * static_cast<float>(i))};
        std::vector<Vec3> stone;
        for (int k = 0; k < 10; ++k) {
            // Fixed angle steps scatter ten points over a flattened ball. No random numbers are
            // used, so the same entry gives the same stones whenever its mesh is built again.
            const float a = static_cast<float>(k) * 2.4f, b = static_cast<float>(k) * 1.3f;
            stone.push_back(
                c +
                Vec3(std::cos(a) * std::cos(b), std::sin(b) * 0.6f, std::sin(a) * std::cos(b)) * r);
        }
        sb.Hull(stone, rock);
    }
}

// Tail fins rising at the back of each side.
void AddFins(ShapeBuilder& sb, const Frame& f, const Paint& paint, float y, float z0) {
    // A wedge that starts at nothing at z0 and rises to 22 cm at the tail. BuildCoupe gives a y
    // below the belt, so the lower edge is sunk into the body.
    const std::vector<Vec2> fin{
        {z0, y}, {f.zr + 0.05f, y}, {f.zr, y + 0.22f}, {f.zr + 0.15f, y + 0.2f}};
    sb.SetMirrorX(true);
    sb.ExtrudeSide(fin, {{0, 0.04f}}, 0.012f, paint, paint, f.hw * 0.88f);
    sb.SetMirrorX(false);
}

// Wooden side panels in light frames between the wheels.
void AddWoodPanels(ShapeBuilder& sb, const Frame& f, const Palette& p, float y0, float y1, float z0,
                   float z1) {
    sb.SetMirrorX(true);
    sb.Box({f.hw + 0.008f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, {0.03f, y1 - y0, z1 - z0}, 0.01f,
           p.wood);
    // The frame bars stand further out than the panel's face, so the lighter wood covers the
    // panel's edges.
    for (float y : {y0, y1})
        sb.Bar({f.hw + 0.03f, y, z0}, {f.hw + 0.03f, y, z1}, 0.05f, p.woodLight);
    for (int i = 0; i <= 3; ++i) {
        const float z = z0 + (z1 - z0) * static_cast<float>(i) / 3.0f;
        sb.Bar({f.hw + 0.03f, y0, z}, {f.hw + 0.03f, y1, z}, 0.05f, p.woodLight);
    }
    sb.SetMirrorX(false);
}

// Two seats side by side at z, for open vehicles.
void AddSeats(ShapeBuilder& sb, const Palette& p, float x, float y, float z) {
    sb.SetMirrorX(true);
    sb.Box({x, y + 0.08f, z}, {0.42f, 0.16f, 0.45f}, 0.05f, p.seat);
    sb.Box({x, y + 0.38f, z - 0.22f}, {0.42f, 0.55f, 0.12f}, 0.05f, p.seat);
    sb.SetMirrorX(false);
}

// ---- styles ----

struct Build {
    // What the style builders share, held by reference, so a Build must not outlive the locals of
    // BuildVehicleMeshes. The mirror setting in sb is shared as well: part functions that use it
    // leave it off, so calling one inside a mirrored block would end that block early.
    const VehicleEntry& v;
    const Frame& f;
    const Palette& p;
    ShapeBuilder& sb;
    bool has(VehicleExtra e) const { return Has(v, e); }
};

// A roof line, its glass and the common fittings on it.
void RoofFittings(const Build& b, const Glasshouse& g) {
    // The fittings are placed from g alone, so the caller must pass the roof it really built. Each
    // extra is independent of the others.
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
    // The width is a share of the half width, not of the whole, which leaves room for the lamps at
    // 0.66 of the half width on either side.
    AddGrille(b.sb, b.p, f.hw * (retro ? 0.6f : 0.8f), grilleY0, grilleY1, zFront + 0.01f, retro);
    AddTaillamps(b.sb, b.p, f.hw * 0.78f, tailY, zBack - 0.02f, lampSize, retro);
    AddBumper(b.sb, f, b.p, retro, zFront, 1, f.base + 0.1f);
    AddBumper(b.sb, f, b.p, retro, zBack, -1, f.base + 0.1f);
    // The number plate at the back.
    b.sb.Box({0, f.base + 0.32f, zBack - 0.015f}, {0.5f, 0.13f, 0.02f}, 0.005f,
             {Color{0.95f, 0.93f, 0.8f, 1}, 0.4f});
    // The bar's uprights stand 16 cm ahead of the front, just beyond the face of the plastic
    // bumper, which reaches 15 cm.
    if (b.has(VehicleExtra::BullBar))
        AddBullBar(b.sb, f, b.p, f.base + 0.05f, grilleY1 + 0.05f, zFront + 0.16f);
    if (b.has(VehicleExtra::RallyLamps))
        AddRallyLamps(b.sb, b.p, f.hw, f.base + 0.32f, zFront + 0.1f);
}

// The trim line along the side, chrome on retro vehicles and a stripe on the others, with the
// fittings under it. The callers choose z0 and z1; most of them keep the line between the wheel
// arches so that it does not cross an opening.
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

// One entry in the width profile means the same half width along the whole length.
kit::WidthProfile Straight(const Frame& f) {
    return {{0, f.hw}};
}

// A body with its belt at half the height, then one of three tops, then the shared ends and sides.
// The top decides g, and the mirrors, snorkel and roof fittings after it depend on g.
void BuildJeep(const Build& b) {
    const Frame& f = b.f;
    const float belt = f.base + f.H * 0.5f;
    // The windscreen's foot, 34 percent of the length behind the nose: 0.64 for a 4 m body.
    const float zScreen = f.zf - f.L * 0.34f;
    const std::vector<Vec2> top{{f.zf, f.base + f.H * 0.4f},
                                {f.zf - 0.06f, belt - 0.02f},
                                {zScreen, belt},
                                {f.zr + 0.04f, belt + 0.01f},
                                {f.zr, belt - 0.06f}};
    const float narrow = b.v.retro ? 0.86f : 0.94f;
    b.sb.ExtrudeSide(Outline(f, f.base, f.zr, f.zf, top),
                     {{f.zr, f.hw}, {f.zf - 0.5f, f.hw}, {f.zf, f.hw * narrow}}, 0.06f, b.p.body,
                     b.p.body);
    Glasshouse g{
        f.zr + f.L * 0.05f,    zScreen,       belt - 0.02f, f.hw * 0.95f, f.zr + f.L * 0.06f,
        zScreen - f.L * 0.06f, f.top - 0.05f, f.hw * 0.88f};
    // A roll cage takes precedence: with both extras set, the soft top is not built.
    const bool open = b.has(VehicleExtra::RollCage);
    if (open) {
        // An open top: a windscreen in a frame, seats and a cage.
        const float zs = zScreen - 0.05f;
        b.sb.Hull({{-g.wB, belt, zs},
                   {g.wB, belt, zs},
                   {-g.wB, belt + 0.5f, zs - 0.12f},
                   {g.wB, belt + 0.5f, zs - 0.12f},
                   {-g.wB, belt, zs - 0.03f},
                   {g.wB, belt, zs - 0.03f}},
                  b.p.glass);
        AddHoop(b.sb, g.wB, belt, belt + 0.52f, zs + 0.02f, 0.12f, b.p.cabin, 0.06f);
        AddSeats(b.sb, b.p, f.hw * 0.45f, belt - 0.25f, zScreen - 0.75f);
        const float zc = zScreen - 1.25f;
        AddHoop(b.sb, g.wB * 0.95f, belt, f.top - 0.02f, zc, 0.05f, b.p.cabin);
        b.sb.SetMirrorX(true);
        // Starts where the hoop's posts end, since 0.95 * 0.92 is about 0.87 of g.wB, and runs
        // forward to the windscreen frame. The next bar runs from the same corner down to the
        // back.
        b.sb.Bar({g.wB * 0.87f, f.top - 0.02f, zc - 0.05f}, {g.wB * 0.9f, belt + 0.52f, zs - 0.1f},
                 0.06f, b.p.cabin);
        b.sb.Bar({g.wB * 0.87f, f.top - 0.02f, zc - 0.05f}, {g.wB * 0.9f, belt, f.zr + 0.2f}, 0.06f,
                 b.p.cabin);
        b.sb.SetMirrorX(false);
        // From here g describes the cage and not a roof, so that the snorkel and the light bar are
        // placed against what was built. The belt values stay as they were for the mirrors.
        g.yR = f.top - 0.02f;
        g.zR1 = zs - 0.12f;
        g.zR0 = zc;
    } else if (b.has(VehicleExtra::SoftTop)) {
        // A canvas top with a glass windscreen and small side windows.
        const Paint canvas{b.v.cabin, 0.1f};
        // The paint is chosen by the direction a face looks in: those turned clearly forwards
        // become the windscreen, and the rest is canvas.
        b.sb.Hull(GlasshousePoints(g), [&](Vec3 n) { return n.z > 0.4f ? b.p.glass : canvas; });
        b.sb.SetMirrorX(true);
        b.sb.Box({g.wB * 0.97f, (g.yB + g.yR) * 0.55f, zScreen - 0.55f}, {0.02f, 0.3f, 0.5f}, 0.01f,
                 b.p.glass);
        b.sb.SetMirrorX(false);
    } else {
        AddGlasshouse(b.sb, g, b.p, b.p.cabin);
    }
    AddMirrors(b.sb, g, b.p.trim);
    AddFlares(b.sb, f, f.hw - 0.01f, b.v.retro ? b.p.body : b.p.plastic, 0.09f, 0.1f);
    Ends(b, f.base + f.H * 0.3f, 0.24f, f.base + f.H * 0.16f, f.base + f.H * 0.37f,
         f.base + f.H * 0.36f, f.zf, f.zr);
    if (!b.v.retro) {
        // A stripe over the bonnet.
        b.sb.Box({0, belt - 0.005f, (f.zf + zScreen) * 0.5f}, {f.W * 0.22f, 0.03f, f.zf - zScreen},
                 0.01f, b.p.stripe);
    }
    Sides(b, f.base + f.H * 0.3f, f.zwR + f.arch + 0.05f, f.zwF - f.arch - 0.05f);
    if (!b.v.retro)
        AddRoundel(b.sb, b.p, f.hw, f.base + f.H * 0.3f, (f.zwF + f.zwR) * 0.5f + 0.2f, 0.2f);
    if (b.has(VehicleExtra::SpareWheel))
        AddSpareWheel(b.sb, f, b.p, {b.v.rim, 0.8f}, f.base + f.H * 0.36f, f.zr, -1);
    if (b.has(VehicleExtra::Snorkel)) AddSnorkel(b.sb, f, g, b.p);
    // A rack or a box needs a roof to stand on, so the open jeep gets just the light bar, set on
    // the hoop.
    if (!open)
        RoofFittings(b, g);
    else if (b.has(VehicleExtra::LightBar))
        AddLightBar(b.sb, b.p, g.wB * 0.8f, f.top + 0.04f, g.zR0 + 0.02f);
}

// A narrow tub between open wheels, under a cage of tubes. It does not use Ends, Sides or
// RoofFittings, so the four extras tested at its end are the body extras that have an effect on
// this style.
void BuildBuggy(const Build& b) {
    const Frame& f = b.f;
    // Keeps the tub 6 cm clear of the tyres' inner faces. With a half width of 0.9, a track of 1.6
    // and wheels 0.3 wide, the limits are 0.666 and 0.59, and 0.59 is taken.
    const float half = std::min(f.hw * 0.74f, f.track * 0.5f - f.wheelW * 0.5f - 0.06f);
    const float y0 = f.base;
    const float cowl = f.base + f.H * 0.42f;
    const float zCowl = f.zf - f.L * 0.36f;
    const float zSeat = zCowl - 0.55f;
    const float zEngine = f.zr + f.L * 0.3f;
    // A complete loop with a plain bottom edge: the tub lies between the wheels, so it needs no
    // arches from Outline. The top drops 12 cm behind the cowl for the cockpit and rises again
    // over the engine.
    const std::vector<Vec2> outline{{f.zr + 0.1f, y0},
                                    {f.zf - 0.35f, y0},
                                    {f.zf, f.base + f.H * 0.18f},
                                    {f.zf - 0.05f, f.base + f.H * 0.3f},
                                    {zCowl, cowl},
                                    {zCowl - 0.1f, cowl - 0.12f},
                                    {zEngine, cowl - 0.12f},
                                    {zEngine - 0.2f, f.base + f.H * 0.55f},
                                    {f.zr + 0.15f, f.base + f.H * 0.55f},
                                    {f.zr, f.base + f.H * 0.3f}};
    // Narrow at the nose, widest at the cowl and slightly narrower at the tail.
    b.sb.ExtrudeSide(outline, {{f.zf, half * 0.55f}, {zCowl, half}, {f.zr, half * 0.92f}}, 0.07f,
                     b.p.body, b.p.body);
    // A side pod stripe and the seats in the open cockpit.
    AddSideBand(b.sb, half - 0.01f, f.base + f.H * 0.22f, f.H * 0.1f, zEngine, zCowl, b.p.stripe);
    AddSeats(b.sb, b.p, half * 0.45f, cowl - 0.3f, zSeat);
    // The cage: a hoop over the seats, one at the cowl, joined over the top and back.
    const float yTop = f.top - 0.03f;
    const float zHoop = zSeat - 0.3f;
    AddHoop(b.sb, half * 0.9f, cowl - 0.12f, yTop, zHoop, 0.05f, b.p.cabin);
    b.sb.SetMirrorX(true);
    b.sb.Bar({half * 0.95f, cowl, zCowl}, {half * 0.82f, yTop, zCowl - 0.5f}, 0.07f, b.p.cabin);
    // Joins the front post to the hoop. The hoop's top corner lies at 0.9 * 0.92, about 0.83 of
    // half, and 5 cm behind zHoop, which is where this bar ends.
    b.sb.Bar({half * 0.82f, yTop, zCowl - 0.5f}, {half * 0.83f, yTop, zHoop - 0.05f}, 0.07f,
             b.p.cabin);
    b.sb.Bar({half * 0.83f, yTop, zHoop - 0.05f}, {half * 0.8f, f.base + f.H * 0.5f, f.zr + 0.3f},
             0.06f, b.p.cabin);
    // Suspension arms out to the wheels and the exhausts out of the back.
    for (float zw : {f.zwR, f.zwF}) {
        // Two arms for each axle, an upper and a lower one; the mirror adds the same pair on the
        // other side. They run from just inside the tub to near the middle of the wheel.
        b.sb.Bar({half - 0.05f, f.R + 0.05f, zw + 0.15f}, {f.track * 0.5f - 0.1f, f.R, zw}, 0.05f,
                 b.p.dark);
        b.sb.Bar({half - 0.05f, f.R - 0.1f, zw - 0.15f}, {f.track * 0.5f - 0.1f, f.R - 0.05f, zw},
                 0.05f, b.p.dark);
    }
    b.sb.Bar({0.18f, f.base + f.H * 0.35f, f.zr + 0.3f}, {0.22f, f.base + f.H * 0.4f, f.zr - 0.12f},
             0.08f, b.p.chrome);
    b.sb.SetMirrorX(false);
    // Spans both sides, so it comes after the mirror is switched off.
    b.sb.Bar({-half * 0.8f, yTop, zCowl - 0.5f}, {half * 0.8f, yTop, zCowl - 0.5f}, 0.07f,
             b.p.cabin);
    // Lamps on the nose and a small screen.
    AddHeadlamps(b.sb, b.p, half * 0.45f, f.base + f.H * 0.3f, f.zf - 0.08f, 0.22f, true);
    AddTaillamps(b.sb, b.p, half * 0.7f, f.base + f.H * 0.42f, f.zr + 0.02f, 0.22f, false);
    b.sb.Box({0, f.base + 0.12f, f.zf + 0.02f}, {half * 1.4f, 0.14f, 0.12f}, 0.04f, b.p.plastic);
    if (b.has(VehicleExtra::LightBar))
        AddLightBar(b.sb, b.p, half * 0.75f, yTop + 0.08f, zCowl - 0.45f);
    if (b.has(VehicleExtra::Spoiler))
        AddSpoiler(b.sb, f, b.p, f.base + f.H * 0.78f, f.zr + 0.2f, b.p.stripe);
    if (b.has(VehicleExtra::RallyLamps))
        AddRallyLamps(b.sb, b.p, half * 0.8f, yTop + 0.1f, zCowl - 0.42f);
    // Stands on the engine cover and faces forwards, so dir is 1 here.
    if (b.has(VehicleExtra::SpareWheel))
        AddSpareWheel(b.sb, f, b.p, {b.v.rim, 0.8f}, f.base + f.H * 0.55f + 0.05f, f.zr + 0.45f, 1);
}

// One body shape for cab and bed, with the glasshouse on its front part and walls built up round
// the rest. The same belt height carries the cab's glass, the bed's floor and its walls.
void BuildPickup(const Build& b) {
    const Frame& f = b.f;
    const bool retro = b.v.retro;
    // Separate mudguards need room beside the body, so it becomes a fifth narrower.
    const float bodyHalf = b.has(VehicleExtra::Fenders) ? f.hw * 0.8f : f.hw;
    const float belt = f.base + f.H * 0.5f;
    const float zScreen = f.zf - f.L * (retro ? 0.3f : 0.25f);
    // The back of the cab. A modern pickup 5 m long has its windscreen's foot at 1.25 and its
    // cab's back at 0.25, leaving 2.75 m for the bed.
    const float zCab = zScreen - f.L * 0.2f;
    const std::vector<Vec2> top{{f.zf, f.base + f.H * 0.38f},
                                {f.zf - 0.08f, belt - 0.03f},
                                {zScreen, belt},
                                {f.zr + 0.03f, belt},
                                {f.zr, belt - 0.05f}};
    b.sb.ExtrudeSide(Outline(f, f.base, f.zr, f.zf, top),
                     {{f.zr, bodyHalf}, {f.zf - 0.6f, bodyHalf}, {f.zf, bodyHalf * 0.9f}}, 0.06f,
                     b.p.body, b.p.body);
    Glasshouse g{zCab + 0.05f,     zScreen,         belt - 0.02f,
                 bodyHalf * 0.95f, zCab + 0.1f,     zScreen - f.L * 0.07f,
                 f.top - 0.05f,    bodyHalf * 0.88f};
    AddGlasshouse(b.sb, g, b.p, b.p.cabin);
    AddMirrors(b.sb, g, b.p.trim);
    // The bed: a floor with walls round it behind the cab.
    const float bedFloor = belt + 0.005f;
    const float wall = f.H * 0.17f;
    b.sb.Box({0, bedFloor, (zCab + f.zr) * 0.5f}, {bodyHalf * 1.8f, 0.02f, zCab - f.zr - 0.1f}, 0,
             retro ? b.p.wood : b.p.dark);
    b.sb.SetMirrorX(true);
    b.sb.Box({bodyHalf - 0.04f, belt + wall * 0.5f, (zCab + f.zr) * 0.5f},
             {0.08f, wall, zCab - f.zr}, 0.02f, b.p.body);
    b.sb.SetMirrorX(false);
    // The tailboard is one box across the back, so it is added after the mirrored side walls.
    b.sb.Box({0, belt + wall * 0.5f, f.zr + 0.04f}, {bodyHalf * 2, wall, 0.08f}, 0.02f, b.p.body);
    // Starts on top of the bed's walls and stands upright, with no lean.
    if (b.has(VehicleExtra::RollCage))
        AddHoop(b.sb, bodyHalf * 0.9f, belt + wall, f.top - 0.1f, zCab - 0.15f, 0.0f, b.p.plastic);
    if (b.has(VehicleExtra::Fenders)) {
        AddFenders(b.sb, f, b.p, b.p.body, bodyHalf);
    } else {
        AddFlares(b.sb, f, f.hw - 0.01f, b.p.plastic, 0.08f, 0.1f);
    }
    Ends(b, f.base + f.H * 0.3f, 0.24f, f.base + f.H * 0.14f, f.base + f.H * 0.36f,
         f.base + f.H * 0.4f, f.zf, f.zr);
    Sides(b, f.base + f.H * 0.32f, f.zwR + f.arch + 0.05f, f.zwF - f.arch - 0.05f);
    RoofFittings(b, g);
}

// A cab on frame rails, with either a tipping body or a flat bed behind it. It adds its own lamps,
// grille and bumper and does not go through Ends or Sides.
void BuildTruck(const Build& b) {
    const Frame& f = b.f;
    // 30 percent of the length but at most 2.3 m: a 7 m truck gets 2.1 m, a 9 m one 2.3 m.
    const float cabLen = std::min(f.L * 0.3f, 2.3f);
    const float zCab = f.zf - cabLen;
    // The bed has to clear both the frame and the tops of the tyres. With a base of 0.6 and R 0.5
    // the two heights are 0.95 and 1.12, and 1.12 is taken.
    const float floorY = std::max(f.base + 0.35f, 2 * f.R + 0.12f);
    const float belt = f.base + f.H * 0.5f;
    // Lower than f.top, which leaves height for the tipping body's shield above the cab.
    const float roof = f.base + f.H * 0.86f;
    // The frame rails the length of the truck, and the cab on the front of them.
    b.sb.SetMirrorX(true);
    b.sb.Box({f.track * 0.25f, f.base + 0.15f, (f.zr + zCab) * 0.5f}, {0.18f, 0.3f, zCab - f.zr},
             0.03f, b.p.dark);
    b.sb.SetMirrorX(false);
    const std::vector<Vec2> top{{f.zf, belt - 0.05f}, {f.zf - 0.08f, belt}, {zCab, belt}};
    // The outline covers the cab alone, so ArchedBottom can cut the front arch and leaves out the
    // rear axle, which lies behind zCab.
    b.sb.ExtrudeSide(Outline(f, f.base, zCab, f.zf, top), Straight(f), 0.08f, b.p.body, b.p.body);
    Glasshouse g{zCab + 0.02f, f.zf - 0.1f,  belt - 0.03f, f.hw * 0.98f,
                 zCab + 0.02f, f.zf - 0.25f, roof,         f.hw * 0.94f};
    AddGlasshouse(b.sb, g, b.p, b.p.cabin, 0.1f);
    AddMirrors(b.sb, g, b.p.plastic);
    AddHeadlamps(b.sb, b.p, f.hw * 0.7f, f.base + f.H * 0.2f, f.zf + 0.02f, 0.3f, false);
    AddGrille(b.sb, b.p, f.hw * 0.9f, f.base + f.H * 0.12f, belt - 0.1f, f.zf + 0.01f, true);
    b.sb.Box({0, f.base + 0.12f, f.zf + 0.08f}, {f.W, 0.3f, 0.22f}, 0.05f, b.p.plastic);
    // The exhaust stack behind the cab and a fuel tank under it.
    b.sb.Lathe({f.hw - 0.15f, roof + 0.1f, zCab - 0.15f}, {0, 1, 0},
               {{-(roof - f.base), 0}, {-(roof - f.base), 0.08f}, {0.4f, 0.08f}, {0.4f, 0}}, 10,
               {b.p.chrome});
    b.sb.Lathe({-f.hw + 0.3f, f.base + 0.3f, zCab - 0.6f}, {0, 0, 1},
               {{-0.5f, 0}, {-0.5f, 0.26f}, {0.5f, 0.26f}, {0.5f, 0}}, 10,
               {b.p.chrome, b.p.chrome, b.p.chrome});
    // Mudguards over the rear wheels under the bed.
    AddFlares(b.sb, f, f.track * 0.5f - f.wheelW * 0.5f - 0.05f, b.p.plastic, 0.1f, 0.1f);
    if (b.has(VehicleExtra::MudFlaps)) AddMudFlaps(b.sb, f, b.p, f.track * 0.5f);
    if (b.has(VehicleExtra::BullBar))
        AddBullBar(b.sb, f, b.p, f.base + 0.1f, belt - 0.05f, f.zf + 0.2f);
    if (b.has(VehicleExtra::LightBar)) AddLightBar(b.sb, b.p, g.wR * 0.8f, roof + 0.12f, g.zR1);
    // The 25 cm left free behind the cab is where the exhaust stack stands.
    const float bedZ0 = f.zr + 0.05f, bedZ1 = zCab - 0.25f;
    AddTaillamps(b.sb, b.p, f.hw * 0.8f, floorY - 0.1f, f.zr - 0.02f, 0.3f, false);
    if (b.has(VehicleExtra::Tipper)) {
        // A shield over the cab roof from the front of the tipping body.
        b.sb.Box({0, f.top - 0.06f, (zCab + g.zR1) * 0.5f - 0.1f},
                 {f.W * 0.96f, 0.08f, g.zR1 - zCab + 0.2f}, 0.03f, b.p.body);
        AddTipper(b.sb, b.p, f.hw, floorY, f.top - 0.05f, bedZ0, bedZ1 + 0.1f, b.p.body);
        // The tipping body replaces the flat bed, so stakes and logs are not built for a truck
        // with both extras.
        return;
    }
    // A flat bed with stakes.
    b.sb.Box({0, floorY, (bedZ0 + bedZ1) * 0.5f}, {f.W, 0.16f, bedZ1 - bedZ0}, 0.04f, b.p.stripe);
    b.sb.Box({0, floorY + 0.5f, bedZ1 + 0.05f}, {f.W * 0.96f, 1.0f, 0.1f}, 0.03f, b.p.dark);
    b.sb.SetMirrorX(true);
    const int stakes = 4;
    for (int i = 0; i < stakes; ++i) {
        // Four stakes from 20 cm inside one end to 20 cm inside the other; dividing by stakes - 1
        // puts the last one exactly there.
        const float z =
            bedZ0 + 0.2f + (bedZ1 - bedZ0 - 0.4f) * static_cast<float>(i) / (stakes - 1);
        b.sb.Bar({f.hw - 0.06f, floorY, z}, {f.hw - 0.06f, f.top - 0.3f, z}, 0.1f, b.p.dark);
    }
    b.sb.SetMirrorX(false);
    // The bed is 16 cm thick about floorY, so its top is 8 cm higher and the lowest logs lie on
    // it. The 15 cm taken off the half width keeps them inside the stakes.
    if (b.has(VehicleExtra::Logs))
        AddLogs(b.sb, b.p, f.hw - 0.15f, floorY + 0.08f, bedZ0 - 0.1f, bedZ1 - 0.1f);
}

// A long glasshouse over a low body. Retro vans keep their windows and have a longer nose; the
// others get painted panels over the rear side glass and flares round the wheels.
void BuildVan(const Build& b) {
    const Frame& f = b.f;
    const bool retro = b.v.retro;
    const float belt = f.base + f.H * (retro ? 0.5f : 0.47f);
    const float zScreen = f.zf - f.L * (retro ? 0.3f : 0.16f);
    const std::vector<Vec2> top{{f.zf, f.base + f.H * 0.36f},
                                {f.zf - 0.1f, belt - 0.04f},
                                {zScreen, belt},
                                {f.zr + 0.02f, belt + 0.01f},
                                {f.zr, belt - 0.04f}};
    b.sb.ExtrudeSide(Outline(f, f.base, f.zr, f.zf, top),
                     {{f.zr, f.hw}, {f.zf - 0.5f, f.hw}, {f.zf, f.hw * 0.93f}}, 0.07f, b.p.body,
                     b.p.body);
    Glasshouse g{f.zr + 0.04f,  zScreen,
                 belt - 0.02f,  f.hw * 0.97f,
                 f.zr + 0.06f,  zScreen - f.L * (retro ? 0.1f : 0.15f),
                 f.top - 0.05f, f.hw * (retro ? 0.88f : 0.94f)};
    AddGlasshouse(b.sb, g, b.p, retro ? b.p.stripe : b.p.cabin);
    if (!retro) {
        // A panel van: the load space has painted sides, not windows.
        b.sb.SetMirrorX(true);
        // The panels stop 28 percent of the length behind the windscreen's foot, so the glass of
        // the front doors stays free. For a 5 m van they run from about -2.31 to 0.3.
        const float z0 = g.zB0 + 0.15f, z1 = zScreen - f.L * 0.28f;
        // A thin slab that starts inside the glass and ends 5 mm outside it, leaning with the side
        // and hiding the window behind it.
        b.sb.Hull({{g.wB + 0.005f, g.yB, z0},
                   {g.wB + 0.005f, g.yB, z1},
                   {g.wR + 0.005f, g.yR - 0.05f, z0},
                   {g.wR + 0.005f, g.yR - 0.05f, z1},
                   {g.wB - 0.05f, g.yB, z0},
                   {g.wB - 0.05f, g.yB, z1},
                   {g.wR - 0.05f, g.yR - 0.05f, z0},
                   {g.wR - 0.05f, g.yR - 0.05f, z1}},
                  b.p.cabin);
        b.sb.SetMirrorX(false);
        // The side leans inwards, so the half width at half height is the mean of the belt's and
        // the roof's.
        AddSideBand(b.sb, (g.wB + g.wR) * 0.5f + 0.01f, (g.yB + g.yR) * 0.5f, f.H * 0.08f, z0, z1,
                    b.p.stripe);
    }
    AddMirrors(b.sb, g, b.p.trim);
    if (!retro) AddFlares(b.sb, f, f.hw - 0.01f, b.p.plastic, 0.08f, 0.1f);
    Ends(b, f.base + f.H * 0.28f, 0.24f, f.base + f.H * 0.14f, f.base + f.H * 0.34f,
         f.base + f.H * 0.36f, f.zf, f.zr);
    Sides(b, f.base + f.H * 0.3f, f.zwR + f.arch + 0.05f, f.zwF - f.arch - 0.05f);
    if (b.has(VehicleExtra::WoodPanels))
        AddWoodPanels(b.sb, f, b.p, f.base + f.H * 0.15f, belt - 0.06f, f.zwR + f.arch + 0.08f,
                      g.zB1 - 0.1f);
    if (b.has(VehicleExtra::Ladder))
        AddLadder(b.sb, b.p, f.hw * 0.55f, f.base + 0.2f, f.top + 0.1f, f.zr - 0.06f);
    if (b.has(VehicleExtra::SpareWheel))
        AddSpareWheel(b.sb, f, b.p, {b.v.rim, 0.8f}, f.base + f.H * 0.4f, f.zr, -1);
    RoofFittings(b, g);
}

// Three body shapes from one set of steps: the branches below set the proportions, and the code
// after them builds from those values. The upright body has its own mudguards, lamps and bumpers;
// the other two share Ends and Sides.
void BuildCoupe(const Build& b) {
    const Frame& f = b.f;
    const bool retro = b.v.retro;
    const bool fenders = b.has(VehicleExtra::Fenders);
    const bool fins = b.has(VehicleExtra::Fins);
    const float bodyHalf = fenders ? f.hw * 0.74f : f.hw;
    // These have no starting value, so each branch has to set all seven. rake and fast are the
    // shares of the length by which the roof begins behind the windscreen's foot and ends ahead of
    // zDeck. At 0.2 and 0.16, a 4.5 m car gets 0.9 and 0.72 m.
    float belt, zScreen, zDeck, noseY, rake, fast, roofHalf;
    // Tested before the fins, so a car with both extras gets the upright body, and its fins are
    // still added further down.
    if (fenders) {  // an upright body of the early years
        belt = f.base + f.H * 0.5f;
        zScreen = f.zf - f.L * 0.42f;
        zDeck = f.zr + f.L * 0.12f;
        noseY = f.base + f.H * 0.45f;
        rake = 0.04f;
        fast = 0.03f;
        roofHalf = 0.9f;
    } else if (fins) {  // long and low
        belt = f.base + f.H * 0.46f;
        zScreen = f.zf - f.L * 0.36f;
        zDeck = f.zr + f.L * 0.28f;
        noseY = f.base + f.H * 0.36f;
        rake = 0.1f;
        fast = 0.07f;
        roofHalf = 0.84f;
    } else {  // a sporting coupe: raked screen, fastback
        belt = f.base + f.H * 0.48f;
        zScreen = f.zf - f.L * 0.32f;
        zDeck = f.zr + f.L * 0.16f;
        noseY = f.base + f.H * 0.3f;
        rake = 0.2f;
        fast = 0.16f;
        roofHalf = 0.76f;
    }
    const std::vector<Vec2> top{
        {f.zf, noseY},         {f.zf - 0.12f, belt - 0.06f}, {zScreen, belt},
        {zDeck, belt + 0.02f}, {f.zr + 0.05f, belt - 0.02f}, {f.zr, belt - 0.12f}};
    // The upright body sits 12 cm higher, above the line where the others end.
    const float y0 = fenders ? f.base + 0.12f : f.base;
    b.sb.ExtrudeSide(Outline(f, y0, f.zr, f.zf, top),
                     {{f.zr, bodyHalf * 0.94f},
                      {f.zr + 0.4f, bodyHalf},
                      {f.zf - 0.6f, bodyHalf},
                      {f.zf, bodyHalf * (fenders ? 0.8f : 0.86f)}},
                     fenders ? 0.1f : 0.08f, b.p.body, b.p.body);
    Glasshouse g{zDeck + 0.05f,      zScreen,
                 belt - 0.02f,       bodyHalf * 0.94f,
                 zDeck + f.L * fast, zScreen - f.L * rake,
                 f.top - 0.04f,      bodyHalf * roofHalf};
    AddGlasshouse(b.sb, g, b.p, retro ? b.p.stripe : b.p.cabin);
    AddMirrors(b.sb, g, b.p.trim);
    if (fenders) {
        AddFenders(b.sb, f, b.p, b.p.body, bodyHalf);
        // Lamps on stalks either side of an upright radiator.
        b.sb.SetMirrorX(true);
        const float lx = bodyHalf + 0.12f, ly = noseY - 0.05f;
        b.sb.Bar({bodyHalf - 0.05f, ly - 0.1f, f.zf - 0.25f}, {lx, ly, f.zf - 0.25f}, 0.04f,
                 b.p.chrome);
        // The lamp's shell widens towards the front, and its last strip, from the rim to the
        // middle, carries the lamp paint as the lens.
        b.sb.Lathe({lx, ly, f.zf - 0.25f}, {0, 0, 1},
                   {{-0.12f, 0}, {-0.1f, 0.1f}, {0.06f, 0.13f}, {0.07f, 0}}, 12,
                   {b.p.chrome, b.p.chrome, b.p.head});
        b.sb.SetMirrorX(false);
        b.sb.Box({0, (f.base + noseY) * 0.5f + 0.05f, f.zf - 0.02f},
                 {bodyHalf * 1.1f, noseY - f.base - 0.05f, 0.08f}, 0.03f, b.p.chrome);
        b.sb.Box({0, (f.base + noseY) * 0.5f + 0.05f, f.zf + 0.02f},
                 {bodyHalf * 0.9f, (noseY - f.base) * 0.8f, 0.02f}, 0, b.p.rubber);
        for (int i = 0; i < 6; ++i) {
            const float x = (static_cast<float>(i) / 5.0f - 0.5f) * bodyHalf * 0.8f;
            b.sb.Box({x, (f.base + noseY) * 0.5f + 0.05f, f.zf + 0.035f},
                     {0.02f, (noseY - f.base) * 0.78f, 0.02f}, 0, b.p.chrome);
        }
        AddTaillamps(b.sb, b.p, bodyHalf * 0.7f, belt - 0.2f, f.zr - 0.02f, 0.22f, true);
        // This branch skips Ends and Sides, so it has no number plate, and a bull bar, rally
        // lamps, mud flaps or side steps have no effect on it.
        AddBumper(b.sb, f, b.p, true, f.zf + 0.1f, 1, f.base + 0.12f);
        AddBumper(b.sb, f, b.p, true, f.zr - 0.02f, -1, f.base + 0.15f);
    } else {
        if (!retro) AddFlares(b.sb, f, f.hw - 0.01f, b.p.plastic, 0.06f, 0.1f);
        Ends(b, noseY - 0.12f, 0.22f, f.base + 0.14f, noseY - 0.2f, belt - 0.16f, f.zf, f.zr);
        Sides(b, f.base + f.H * 0.3f, f.zr + 0.3f, f.zf - 0.3f);
    }
    if (!retro) {
        AddRoundel(b.sb, b.p, f.hw, f.base + f.H * 0.28f, (f.zwF + f.zwR) * 0.5f + 0.1f, 0.2f);
        // Twin stripes over the bonnet, roof and boot.
        b.sb.SetMirrorX(true);
        // The mirror makes the pair: each stripe covers 9 to 23 cm from the middle, leaving 18 cm
        // of body colour between them.
        b.sb.Box({0.16f, belt - 0.01f, (f.zf + zScreen) * 0.5f}, {0.14f, 0.03f, f.zf - zScreen},
                 0.01f, b.p.stripe);
        // The roof panel's top is 5.5 cm above g.yR and the stripe's 6 cm, so just 5 mm of the
        // stripe shows.
        b.sb.Box({0.16f, g.yR + 0.05f, (g.zR0 + g.zR1) * 0.5f}, {0.14f, 0.02f, g.zR1 - g.zR0},
                 0.005f, b.p.stripe);
        b.sb.SetMirrorX(false);
    }
    if (fins) AddFins(b.sb, f, b.p.body, belt - 0.1f, zDeck + 0.3f);
    // The posts are 20 cm long, so this height puts their feet on the belt line.
    if (b.has(VehicleExtra::Spoiler))
        AddSpoiler(b.sb, f, b.p, belt + 0.2f, f.zr + 0.25f, b.p.stripe);
    if (b.has(VehicleExtra::HoodScoop)) {
        const float z = (f.zf + zScreen) * 0.5f;
        // A wedge that is flat at its front edge and 13 cm high at the back.
        b.sb.Hull({{-0.25f, belt - 0.03f, z + 0.35f},
                   {0.25f, belt - 0.03f, z + 0.35f},
                   {-0.28f, belt - 0.03f, z - 0.3f},
                   {0.28f, belt - 0.03f, z - 0.3f},
                   {-0.25f, belt + 0.1f, z - 0.3f},
                   {0.25f, belt + 0.1f, z - 0.3f}},
                  b.p.plastic);
    }
    if (b.has(VehicleExtra::SpareWheel))
        AddSpareWheel(b.sb, f, b.p, b.p.chrome, belt - 0.05f, f.zr, -1);
    RoofFittings(b, g);
}

// ---- wheel and sharing ----

std::shared_ptr<const engine::ModelMesh> MakeWheel(const VehicleEntry& v, const Frame& f,
                                                   const Palette& p) {
    // The wheel is built about the origin with its axle along x, in a builder of its own, because
    // the body and the wheel are separate meshes.
    ShapeBuilder sb;
    const float R = f.R, h = f.wheelW * 0.5f;
    const float rimR = R * (v.retro ? 0.58f : (v.style == VehicleStyle::Truck ? 0.56f : 0.64f));
    // The bevel between tread and side wall. Taking at most 40 percent of the half width keeps the
    // two bevels of a narrow tyre from meeting.
    const float sh = std::min(0.06f, h * 0.4f);
    const Paint rim{v.rim, 0.85f};
    const Paint rimDark{kit::Shade(v.rim, 0.35f), 0.4f};
    const Paint tread{Color{0.13f, 0.13f, 0.14f, 1}, 0.05f};
    const Paint white{Color{0.93f, 0.93f, 0.9f, 1}, 0.3f};
    const bool whitewall = Has(v, VehicleExtra::Whitewalls);
    // The height where a white band ends, 45 percent of the way from the rim to the tread.
    const float wallMid = rimR + (R - rimR) * 0.45f;
    // From the inner face's middle out over the tyre and into the outer face's middle; the
    // faces of the rim alternate with dark gaps between spokes, so a turning wheel shows it.
    // From the inner face's middle out over the tyre and into the outer face's middle; the
    // outer face's rim alternates with dark gaps between spokes, so a turning wheel shows it,
    // and the tread with knobs. A whitewall tyre has a white band round each side.
    std::vector<Vec2> profile{{-h + 0.02f, 0}, {-h + 0.02f, rimR}, {-h, rimR + 0.01f}};
    // One paint covers the strip between two neighbouring points, so both lists are one shorter
    // than the profile. `odd` holds the paints of the alternate sectors.
    std::vector<Paint> paints{rim, p.rubber};
    std::vector<Paint> odd{rimDark, p.rubber};
    // Adds a point together with the two paints of the strip that leads to it, which keeps the
    // three lists in step. Adding to the profile alone would move every later paint by one strip.
    auto add = [&](Vec2 to, const Paint& even, const Paint& other) {
        profile.push_back(to);
        paints.push_back(even);
        odd.push_back(other);
    };
    const Paint wall = whitewall ? white : p.rubber;
    // An extra point splits the side wall so that the part next to the rim can be white. The outer
    // side does it in reverse order: rubber down to wallMid, then the white strip to the rim.
    if (whitewall) add({-h, wallMid}, wall, wall);
    add({-h, R - sh}, p.rubber, p.rubber);
    add({-h + sh, R}, p.rubber, tread);
    // The two paints swap places between the shoulder, the tread and the other shoulder, which
    // gives a chequered pattern of knobs.
    add({h - sh, R}, tread, p.rubber);
    add({h, R - sh}, p.rubber, tread);
    if (whitewall) add({h, wallMid}, p.rubber, p.rubber);
    add({h, rimR + 0.01f}, wall, wall);
    add({h - 0.025f, rimR * 0.92f}, rim, rim);
    // The one strip of the rim whose paints differ: twelve sectors in turn make six spokes and six
    // dark gaps.
    add({h - 0.05f, rimR * 0.35f}, rim, rimDark);
    add({h - 0.02f, rimR * 0.25f}, rim, rim);
    add({h - 0.02f, 0}, rim, rim);
    // The outer face ends up at +x, the side that BuildWheels expects to be the show face.
    sb.Lathe({0, 0, 0}, {1, 0, 0}, profile, 12, paints, odd);
    return sb.Finish();
}

}  // namespace

// Works out the measures and colours once, lets the style's builder fill one ShapeBuilder with the
// body, and makes the wheel from the same measures. It builds new meshes on each call;
// VehicleModelMeshes is the one that shares them.
VehicleMeshes BuildVehicleMeshes(const VehicleEntry& entry) {
    const Frame f = FrameOf(entry);
    const Palette p = PaletteOf(entry);
    ShapeBuilder sb;
    const Build b{entry, f, p, sb};
    // There is no default case, so a compiler can warn about a style that was added without a
    // builder.
    switch (entry.style) {
        case VehicleStyle::Jeep:
            BuildJeep(b);
            break;
        case VehicleStyle::Buggy:
            BuildBuggy(b);
            break;
        case VehicleStyle::Pickup:
            BuildPickup(b);
            break;
        case VehicleStyle::Truck:
            BuildTruck(b);
            break;
        case VehicleStyle::Van:
            BuildVan(b);
            break;
        case VehicleStyle::Coupe:
            BuildCoupe(b);
            break;
    }
    return {sb.Finish(), MakeWheel(entry, f, p)};
}

namespace {

// What a vehicle's look depends on, as a fingerprint.
std::uint64_t LookKey(const VehicleEntry& v) {
    // Whatever the builders read from the entry has to go into this key. A new field that changes
    // the look but is left out here would make two different vehicles share one mesh.
    std::uint64_t h = engine::kHashSeed;
    h = engine::HashBytes(h, v.name.data(), v.name.size());
    const int kind[2] = {static_cast<int>(v.style), v.retro ? 1 : 0};
    h = engine::HashBytes(h, kind, sizeof kind);
    // The order of the extras counts: the same extras listed differently give another key, which
    // costs a second build but no wrong look.
    for (VehicleExtra e : v.extras)
        h = engine::HashBytes(h, &e, sizeof e);
    const auto& s = v.setup;
    // Copied into a plain array of floats, so that the hash sees these eight measures and no other
    // part of the setup.
    const float numbers[] = {s.bodySize.x, s.bodySize.y, s.bodySize.z,  s.groundClearance,
                             s.wheelbase,  s.trackWidth, s.wheelRadius, s.wheelWidth};
    h = engine::HashBytes(h, numbers, sizeof numbers);
    for (const Color& c : {v.body, v.cabin, v.stripe, v.rim})
        h = engine::HashBytes(h, &c, sizeof c);
    return h;
}

}  // namespace

VehicleMeshes VehicleModelMeshes(const VehicleEntry& entry) {
    // Held by the models that show them, not here: the menu's fifteen showroom models let go
    // of theirs when the menu goes.
    struct Made {
        std::weak_ptr<const engine::ModelMesh> body, wheel;
    };
    static std::mutex lock;
    static std::map<std::uint64_t, Made> made;
    const std::uint64_t key = LookKey(entry);
    // Held during the build as well, so two threads that ask for the same look do not both make
    // it. The key needs no shared data and is worked out before.
    std::lock_guard<std::mutex> guard(lock);
    // A look asked for the first time gets an empty record here. Its weak pointers give null, so
    // it takes the same path as one whose meshes have been released.
    Made& m = made[key];
    // Taking shared ownership before the test means that meshes found here cannot vanish between
    // the test and the return.
    VehicleMeshes meshes{m.body.lock(), m.wheel.lock()};
    if (!meshes.body || !meshes.wheel) {
        meshes = BuildVehicleMeshes(entry);
        // The record keeps weak references, so the caller's copy is what holds the new meshes. A
        // released look leaves its record in the map, to be filled again on the next request.
        m = {meshes.body, meshes.wheel};
    }
    return meshes;
}

}  // namespace game
