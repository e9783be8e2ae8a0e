// The fittings a body may carry: flares and fenders, racks and bars, lamps, steps, ladders,
// wings, hoops, loads on a bed and the rest of VehicleExtra.
#include "game/vehicle/vehicle_model_parts.h"

#include <algorithm>
#include <cmath>

namespace game::vehicle_parts {

// Arched flares round each wheel on both sides, standing out from the side at half width x.
void AddFlares(ShapeBuilder& sb, const Frame& f, float x, const Paint& paint, float thickness,
               float depth) {
    sb.SetMirrorX(true);
    for (float zw : {f.zwR, f.zwF}) {
        std::vector<Vec2> band;
        constexpr int kSteps = 6;
        const float a0 = 0.12f, a1 = kPi - 0.12f;
        for (int i = 0; i <= kSteps; ++i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / kSteps;
            band.emplace_back(zw + (f.arch + thickness) * std::cos(a),
                              f.R + (f.arch + thickness) * std::sin(a));
        }
        for (int i = kSteps; i >= 0; --i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / kSteps;
            band.emplace_back(zw + f.arch * std::cos(a), f.R + f.arch * std::sin(a));
        }
        sb.ExtrudeSide(band, {{0, depth * 0.5f}}, 0, paint, paint, x);
    }
    sb.SetMirrorX(false);
}

// Old-style separate mudguards over the wheels, with running boards between them.
void AddFenders(ShapeBuilder& sb, const Frame& f, const Palette& p, const Paint& paint,
                float bodyHalf) {
    const float wheelX = f.track * 0.5f;
    const float half = f.wheelW * 0.5f + 0.08f;
    const float x = std::max(wheelX, bodyHalf + half - 0.05f);
    sb.SetMirrorX(true);
    for (float zw : {f.zwR, f.zwF}) {
        std::vector<Vec2> band;
        constexpr int kSteps = 10;
        const float front = zw > 0 ? 0.15f : 0.5f;  // the front one sweeps further forward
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
    const float zb1 = f.zwF - (f.R + 0.1f) * std::cos(0.5f);
    const float yb = f.R + (f.R + 0.1f) * std::sin(0.5f) - 0.06f;
    if (zb1 > zb0)
        sb.Box({(bodyHalf + x + half) * 0.5f, yb, (zb0 + zb1) * 0.5f},
               {x + half - bodyHalf, 0.05f, zb1 - zb0 + 0.1f}, 0.015f, p.rubber);
    sb.SetMirrorX(false);
}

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
        const float z = zm - half + 2 * half * static_cast<float>(i) / 3.0f;
        sb.Bar({-g.wR * 0.92f, y, z}, {g.wR * 0.92f, y, z}, 0.04f, p.plastic);
    }
}

// A bar of lamps across the roof's front edge.
void AddLightBar(ShapeBuilder& sb, const Palette& p, float halfWidth, float y, float z) {
    sb.Box({0, y, z}, {halfWidth * 2, 0.12f, 0.12f}, 0.03f, p.plastic);
    constexpr int kLamps = 4;
    for (int i = 0; i < kLamps; ++i) {
        const float x = (static_cast<float>(i) / (kLamps - 1) - 0.5f) * halfWidth * 1.6f;
        sb.Disc({x, y, z + 0.06f}, {0, 0, 1}, 0.05f, 0.03f, 8, p.head);
    }
}

// Four round driving lamps in a row at height y in front of z.
void AddRallyLamps(ShapeBuilder& sb, const Palette& p, float halfWidth, float y, float z) {
    for (int i = 0; i < 4; ++i) {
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
    sb.Bar({-x * 0.4f, y1 + 0.06f, z + 0.04f}, {x * 0.4f, y1 + 0.06f, z + 0.04f}, t, p.plastic);
    sb.Bar({-x, (y0 + y1) * 0.5f, z + 0.02f}, {x, (y0 + y1) * 0.5f, z + 0.02f}, t, p.plastic);
}

// An air intake pipe up the right front pillar to above the roof.
void AddSnorkel(ShapeBuilder& sb, const Frame& f, const Glasshouse& g, const Palette& p) {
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
    const float zc = z + dir * (w * 0.5f + 0.03f);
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
        sb.Box({x, f.R * 0.55f + 0.02f, z}, {f.wheelW + 0.06f, f.R * 0.9f, 0.03f}, 0.01f, p.rubber);
    }
    sb.SetMirrorX(false);
}

void AddSideSteps(ShapeBuilder& sb, const Frame& f, const Palette& p) {
    const float z0 = f.zwR + f.arch + 0.06f, z1 = f.zwF - f.arch - 0.06f;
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
    for (float y = y0 + 0.1f; y < y1; y += 0.28f)
        sb.Bar({x - 0.18f, y, z}, {x + 0.18f, y, z}, 0.03f, p.plastic);
}

// A wing on two posts over the back.
void AddSpoiler(ShapeBuilder& sb, const Frame& f, const Palette& p, float y, float z,
                const Paint& wing) {
    sb.SetMirrorX(true);
    sb.Bar({f.hw * 0.55f, y - 0.2f, z + 0.05f}, {f.hw * 0.55f, y, z}, 0.05f, p.plastic);
    sb.Box({f.hw * 0.93f, y + 0.06f, z}, {0.03f, 0.2f, 0.42f}, 0.01f, wing);
    sb.SetMirrorX(false);
    sb.Box({0, y + 0.03f, z}, {f.hw * 1.86f, 0.05f, 0.38f}, 0.02f, wing);
}

// A hoop of tubes behind a cab or over seats, from side to side at z, leaning back.
void AddHoop(ShapeBuilder& sb, float x, float y0, float y1, float z, float lean, const Paint& paint,
             float t) {
    sb.SetMirrorX(true);
    sb.Bar({x, y0, z}, {x * 0.92f, y1, z - lean}, t, paint);
    sb.SetMirrorX(false);
    sb.Bar({-x * 0.92f, y1, z - lean}, {x * 0.92f, y1, z - lean}, t, paint);
}

// Logs on a flat bed: three, two and one, with light cut ends.
void AddLogs(ShapeBuilder& sb, const Palette& p, float halfWidth, float y, float z0, float z1) {
    const float r = std::min(halfWidth / 3.0f, 0.32f);
    const Paint bark{Color{0.36f, 0.24f, 0.14f, 1}, 0.1f};
    const float len = z1 - z0;
    int row = 0;
    for (int count = 3; count >= 1; --count, ++row) {
        for (int i = 0; i < count; ++i) {
            const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 2 * r;
            const float yc = y + r + static_cast<float>(row) * r * 1.72f;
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
    for (float sx : {-1.0f, 1.0f}) {
        pts.emplace_back(sx * halfWidth * 0.9f, y0, z0 + 0.1f);
        pts.emplace_back(sx * halfWidth * 0.9f, y0, z1);
        pts.emplace_back(sx * halfWidth, y1, z0 - 0.15f);
        pts.emplace_back(sx * halfWidth, y1, z1 + 0.05f);
    }
    const Paint load{Color{0.55f, 0.5f, 0.45f, 1}, 0.1f};
    sb.Hull(pts, paint, load, 0.9f);
    // A rim round the top and ribs down the sides.
    sb.SetMirrorX(true);
    sb.Bar({halfWidth + 0.02f, y1, z0 - 0.15f}, {halfWidth + 0.02f, y1, z1 + 0.05f}, 0.08f, p.dark);
    for (int i = 1; i < 4; ++i) {
        const float z = z0 + (z1 - z0) * static_cast<float>(i) / 4.0f;
        sb.Bar({halfWidth * 0.9f + 0.03f, y0, z}, {halfWidth + 0.03f, y1, z - 0.05f}, 0.07f, paint);
    }
    sb.SetMirrorX(false);
    // Boulders sticking out of the load.
    const Paint rock{Color{0.48f, 0.45f, 0.42f, 1}, 0.05f};
    const float len = z1 - z0;
    for (int i = 0; i < 3; ++i) {
        const float r = 0.3f + 0.06f * static_cast<float>(i);
        const Vec3 c{(static_cast<float>(i) - 1) * halfWidth * 0.5f, y1,
                     z0 + len * (0.25f + 0.25f * static_cast<float>(i))};
        std::vector<Vec3> stone;
        for (int k = 0; k < 10; ++k) {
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

}  // namespace game::vehicle_parts
