// The working bodies: the pickup with its bed and the truck with its cab, flat bed or tipper.
#include "game/vehicle/vehicle_model_parts.h"

#include <algorithm>
#include <cmath>

namespace game::vehicle_parts {

// Draws one body from end to end, stands the cab on its front part and builds the bed walls up
// from the belt behind it, so belt and zCab tie the pieces together.
void BuildPickup(const Build& b) {
    const Frame& f = b.f;
    const bool retro = b.v.retro;
    // With fenders the body is narrower, to leave room for the mudguards added further down.
    const float bodyHalf = b.has(VehicleExtra::Fenders) ? f.hw * 0.8f : f.hw;
    const float belt = f.base + f.H * 0.5f;
    const float zScreen = f.zf - f.L * (retro ? 0.3f : 0.25f);
    // The cab takes f.L * 0.2 behind the screen and the bed has the rest. With f.L 5 a retro
    // pickup has zScreen 1.5 and zCab 2.5 behind f.zf.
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
    // The floor is 0.1 shorter than the bed, which leaves 0.05 at each end, and its top lies 0.015
    // above the belt so that it covers the body's paint.
    b.sb.Box({0, bedFloor, (zCab + f.zr) * 0.5f}, {bodyHalf * 1.8f, 0.02f, zCab - f.zr - 0.1f}, 0,
             retro ? b.p.wood : b.p.dark);
    b.sb.SetMirrorX(true);
    // Centred half its thickness inside bodyHalf, so the outer face is flush with the body, and
    // raised by half its height to stand on the belt.
    b.sb.Box({bodyHalf - 0.04f, belt + wall * 0.5f, (zCab + f.zr) * 0.5f},
             {0.08f, wall, zCab - f.zr}, 0.02f, b.p.body);
    b.sb.SetMirrorX(false);
    b.sb.Box({0, belt + wall * 0.5f, f.zr + 0.04f}, {bodyHalf * 2, wall, 0.08f}, 0.02f, b.p.body);
    // The hoop starts from the top of the bed walls.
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

// Draws the rails, the cab and the parts shared by both kinds of truck first, then either the
// tipper or the flat bed with its stakes.
void BuildTruck(const Build& b) {
    const Frame& f = b.f;
    // The cab grows with the truck only up to 2.3: f.L 6 gives 1.8, while f.L 9 would give 2.7 and
    // is held at 2.3.
    const float cabLen = std::min(f.L * 0.3f, 2.3f);
    const float zCab = f.zf - cabLen;
    // The bed takes the higher of two limits, so large wheels raise it: with f.base 0.6 and f.R
    // 0.5 they are 0.95 and 1.12, and the floor is at 1.12.
    const float floorY = std::max(f.base + 0.35f, 2 * f.R + 0.12f);
    const float belt = f.base + f.H * 0.5f;
    const float roof = f.base + f.H * 0.86f;
    // The frame rails the length of the truck, and the cab on the front of them.
    b.sb.SetMirrorX(true);
    // The rails rise from f.base to 0.3 above it and stop at zCab, where the cab body takes over.
    b.sb.Box({f.track * 0.25f, f.base + 0.15f, (f.zr + zCab) * 0.5f}, {0.18f, 0.3f, zCab - f.zr},
             0.03f, b.p.dark);
    b.sb.SetMirrorX(false);
    const std::vector<Vec2> top{{f.zf, belt - 0.05f}, {f.zf - 0.08f, belt}, {zCab, belt}};
    b.sb.ExtrudeSide(Outline(f, f.base, zCab, f.zf, top), Straight(f), 0.08f, b.p.body, b.p.body);
    // The back of the cab is upright, with the same z at belt and roof, and only the screen leans,
    // by 0.15.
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
    // A closed drum 1.0 long, its ends shut by the points of radius 0. Mirroring is off, so it is
    // on one side only.
    b.sb.Lathe({-f.hw + 0.3f, f.base + 0.3f, zCab - 0.6f}, {0, 0, 1},
               {{-0.5f, 0}, {-0.5f, 0.26f}, {0.5f, 0.26f}, {0.5f, 0}}, 10,
               {b.p.chrome, b.p.chrome, b.p.chrome});
    // Mudguards over the rear wheels under the bed.
    AddFlares(b.sb, f, f.track * 0.5f - f.wheelW * 0.5f - 0.05f, b.p.plastic, 0.1f, 0.1f);
    if (b.has(VehicleExtra::MudFlaps)) AddMudFlaps(b.sb, f, b.p, f.track * 0.5f);
    if (b.has(VehicleExtra::BullBar))
        AddBullBar(b.sb, f, b.p, f.base + 0.1f, belt - 0.05f, f.zf + 0.2f);
    if (b.has(VehicleExtra::LightBar)) AddLightBar(b.sb, b.p, g.wR * 0.8f, roof + 0.12f, g.zR1);
    // The bed stops 0.25 behind the cab, just short of the exhaust stack, which reaches back to
    // zCab - 0.23.
    const float bedZ0 = f.zr + 0.05f, bedZ1 = zCab - 0.25f;
    AddTaillamps(b.sb, b.p, f.hw * 0.8f, floorY - 0.1f, f.zr - 0.02f, 0.3f, false);
    // This branch returns early, so a tipper gets no stakes or logs, and a part meant for both
    // kinds must be added above it.
    if (b.has(VehicleExtra::Tipper)) {
        // A shield over the cab roof from the front of the tipping body.
        b.sb.Box({0, f.top - 0.06f, (zCab + g.zR1) * 0.5f - 0.1f},
                 {f.W * 0.96f, 0.08f, g.zR1 - zCab + 0.2f}, 0.03f, b.p.body);
        AddTipper(b.sb, b.p, f.hw, floorY, f.top - 0.05f, bedZ0, bedZ1 + 0.1f, b.p.body);
        return;
    }
    // A flat bed with stakes.
    b.sb.Box({0, floorY, (bedZ0 + bedZ1) * 0.5f}, {f.W, 0.16f, bedZ1 - bedZ0}, 0.04f, b.p.stripe);
    b.sb.Box({0, floorY + 0.5f, bedZ1 + 0.05f}, {f.W * 0.96f, 1.0f, 0.1f}, 0.03f, b.p.dark);
    b.sb.SetMirrorX(true);
    // The spacing divides by stakes - 1, so there must be at least two.
    const int stakes = 4;
    for (int i = 0; i < stakes; ++i) {
        // Spaces the stakes evenly, 0.2 in from each end of the bed: from 0 to 3 they stand at
        // 0.2, 1.07, 1.93 and 2.8. Mirroring doubles them to eight.
        const float z =
            bedZ0 + 0.2f + (bedZ1 - bedZ0 - 0.4f) * static_cast<float>(i) / (stakes - 1);
        b.sb.Bar({f.hw - 0.06f, floorY, z}, {f.hw - 0.06f, f.top - 0.3f, z}, 0.1f, b.p.dark);
    }
    b.sb.SetMirrorX(false);
    if (b.has(VehicleExtra::Logs))
        AddLogs(b.sb, b.p, f.hw - 0.15f, floorY + 0.08f, bedZ0 - 0.1f, bedZ1 - 0.1f);
}

}  // namespace game::vehicle_parts
