// The off-road bodies: the jeep (closed, soft-topped or open with a cage) and the buggy.
#include "game/vehicle/vehicle_model_parts.h"

#include <algorithm>
#include <cmath>

namespace game::vehicle_parts {

// Draws the whole jeep into b.sb. One tub is extruded up to the belt line, then one of three tops
// goes on it, then the shared ends, sides and extras. RollCage is tested first, so it wins over
// SoftTop when an entry lists both. Bull bar, rally lamps, mud flaps and side steps have no test
// here because Ends and Sides look for them.
void BuildJeep(const Build& b) {
    const Frame& f = b.f;
    const float belt = f.base + f.H * 0.5f;
    const float zScreen = f.zf - f.L * 0.34f;
    // Runs front to back because Outline appends it to a bottom edge that runs rear to front. The
    // other order would make the polygon cross itself.
    const std::vector<Vec2> top{{f.zf, f.base + f.H * 0.4f},
                                {f.zf - 0.06f, belt - 0.02f},
                                {zScreen, belt},
                                {f.zr + 0.04f, belt + 0.01f},
                                {f.zr, belt - 0.06f}};
    const float narrow = b.v.retro ? 0.86f : 0.94f;
    b.sb.ExtrudeSide(Outline(f, f.base, f.zr, f.zf, top),
                     {{f.zr, f.hw}, {f.zf - 0.5f, f.hw}, {f.zf, f.hw * narrow}}, 0.06f, b.p.body,
                     b.p.body);
    // The glass starts 0.02 below the belt, so no gap shows there. The roof line is 0.05 under
    // f.top because AddGlasshouse lays a panel on it that reaches 0.055 higher.
    Glasshouse g{
        f.zr + f.L * 0.05f,    zScreen,       belt - 0.02f, f.hw * 0.95f, f.zr + f.L * 0.06f,
        zScreen - f.L * 0.06f, f.top - 0.05f, f.hw * 0.88f};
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
        // Same lean as the glass but 0.02 ahead of it, so the frame stays in front all the way up.
        AddHoop(b.sb, g.wB, belt, belt + 0.52f, zs + 0.02f, 0.12f, b.p.cabin, 0.06f);
        // The cushions end at belt - 0.09, inside the solid tub, so only the seat backs show, up
        // to about belt + 0.4.
        AddSeats(b.sb, b.p, f.hw * 0.45f, belt - 0.25f, zScreen - 0.75f);
        const float zc = zScreen - 1.25f;
        AddHoop(b.sb, g.wB * 0.95f, belt, f.top - 0.02f, zc, 0.05f, b.p.cabin);
        b.sb.SetMirrorX(true);
        // AddHoop draws its top in to 0.92 of the foot: 0.95 * 0.92 is about 0.87 of g.wB, where
        // both bars meet the cage hoop.
        b.sb.Bar({g.wB * 0.87f, f.top - 0.02f, zc - 0.05f}, {g.wB * 0.9f, belt + 0.52f, zs - 0.1f},
                 0.06f, b.p.cabin);
        b.sb.Bar({g.wB * 0.87f, f.top - 0.02f, zc - 0.05f}, {g.wB * 0.9f, belt, f.zr + 0.2f}, 0.06f,
                 b.p.cabin);
        b.sb.SetMirrorX(false);
        // Moves the roof measures onto the cage, since AddSnorkel and the light bar below read
        // them from g.
        g.yR = f.top - 0.02f;
        g.zR1 = zs - 0.12f;
        g.zR0 = zc;
    } else if (b.has(VehicleExtra::SoftTop)) {
        // A canvas top with a glass windscreen and small side windows.
        const Paint canvas{b.v.cabin, 0.1f};
        // Only the windscreen faces forward enough to pass 0.4; the roof and sides have n.z of 0
        // and the back is negative, so they become canvas.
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
    // An open jeep has no roof panel, so a rack or roof box is ignored and only the light bar is
    // kept, above the cage hoop.
    if (!open)
        RoofFittings(b, g);
    else if (b.has(VehicleExtra::LightBar))
        AddLightBar(b.sb, b.p, g.wB * 0.8f, f.top + 0.04f, g.zR0 + 0.02f);
}

// Draws a narrow body between exposed wheels, with a tube cage over it. It does not use Ends,
// Sides or RoofFittings, so it places its own lamps and bumper and honours only the four extras
// tested at the end.
void BuildBuggy(const Build& b) {
    const Frame& f = b.f;
    // Keeps the body 0.06 inside the wheels' inner faces. With hw 0.9, track 1.5 and wheelW 0.3,
    // the limits are 0.666 and 0.54, so half is 0.54.
    const float half = std::min(f.hw * 0.74f, f.track * 0.5f - f.wheelW * 0.5f - 0.06f);
    const float y0 = f.base;
    const float cowl = f.base + f.H * 0.42f;
    const float zCowl = f.zf - f.L * 0.36f;
    const float zSeat = zCowl - 0.55f;
    const float zEngine = f.zr + f.L * 0.3f;
    // Needs no arches, as the body lies inboard of the wheels. The points go forward along the
    // bottom and back over the top, dipping 0.12 behind the cowl for the cockpit.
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
    // Ends at the hoop's top corner: 0.9 * 0.92 is about 0.83 of half, and the hoop leans back
    // 0.05.
    b.sb.Bar({half * 0.82f, yTop, zCowl - 0.5f}, {half * 0.83f, yTop, zHoop - 0.05f}, 0.07f,
             b.p.cabin);
    b.sb.Bar({half * 0.83f, yTop, zHoop - 0.05f}, {half * 0.8f, f.base + f.H * 0.5f, f.zr + 0.3f},
             0.06f, b.p.cabin);
    // Suspension arms out to the wheels and the exhausts out of the back.
    for (float zw : {f.zwR, f.zwF}) {
        // Each wheel gets two arms that start 0.3 apart along the body and meet at the axle's z,
        // one slightly below the other.
        b.sb.Bar({half - 0.05f, f.R + 0.05f, zw + 0.15f}, {f.track * 0.5f - 0.1f, f.R, zw}, 0.05f,
                 b.p.dark);
        b.sb.Bar({half - 0.05f, f.R - 0.1f, zw - 0.15f}, {f.track * 0.5f - 0.1f, f.R - 0.05f, zw},
                 0.05f, b.p.dark);
    }
    b.sb.Bar({0.18f, f.base + f.H * 0.35f, f.zr + 0.3f}, {0.22f, f.base + f.H * 0.4f, f.zr - 0.12f},
             0.08f, b.p.chrome);
    b.sb.SetMirrorX(false);
    // Drawn with mirroring off, because it already spans both sides and would otherwise be laid
    // down twice.
    b.sb.Bar({-half * 0.8f, yTop, zCowl - 0.5f}, {half * 0.8f, yTop, zCowl - 0.5f}, 0.07f,
             b.p.cabin);
    // Lamps on the nose and a small screen.
    AddHeadlamps(b.sb, b.p, half * 0.45f, f.base + f.H * 0.3f, f.zf - 0.08f, 0.22f, true);
    AddTaillamps(b.sb, b.p, half * 0.7f, f.base + f.H * 0.42f, f.zr + 0.02f, 0.22f, false);
    b.sb.Box({0, f.base + 0.12f, f.zf + 0.02f}, {half * 1.4f, 0.14f, 0.12f}, 0.04f, b.p.plastic);
    if (b.has(VehicleExtra::LightBar))
        AddLightBar(b.sb, b.p, half * 0.75f, yTop + 0.08f, zCowl - 0.45f);
    // AddSpoiler sizes the wing from f.hw, not half, so it reaches well past the narrow body.
    if (b.has(VehicleExtra::Spoiler))
        AddSpoiler(b.sb, f, b.p, f.base + f.H * 0.78f, f.zr + 0.2f, b.p.stripe);
    if (b.has(VehicleExtra::RallyLamps))
        AddRallyLamps(b.sb, b.p, half * 0.8f, yTop + 0.1f, zCowl - 0.42f);
    // With dir 1 the wheel sits ahead of the given z, over the engine deck, whereas the jeep's -1
    // hangs it behind the tail.
    if (b.has(VehicleExtra::SpareWheel))
        AddSpareWheel(b.sb, f, b.p, {b.v.rim, 0.8f}, f.base + f.H * 0.55f + 0.05f, f.zr + 0.45f, 1);
}

}  // namespace game::vehicle_parts
