// The road bodies: the van (with windows or a panel van) and the coupe (early upright, long
// and finned, or sporting).
#include "game/vehicle/vehicle_model_parts.h"

#include <algorithm>
#include <cmath>

namespace game::vehicle_parts {

// Draws the body, the glass on it and then the fittings, with most heights taken as f.base plus a
// fraction of f.H so that the parts keep their places when the frame changes size. The retro flag
// picks between two sets of proportions and also decides whether the load space is panelled over.
void BuildVan(const Build& b) {
    const Frame& f = b.f;
    const bool retro = b.v.retro;
    // With f.base 0.4 and f.H 1.6 the belt is at 1.2 for a retro van and at 1.152 otherwise.
    const float belt = f.base + f.H * (retro ? 0.5f : 0.47f);
    // A larger fraction puts the foot of the screen further back: with f.L 5 it is 1.5 behind f.zf
    // on a retro van, which leaves a bonnet, and 0.8 on the other.
    const float zScreen = f.zf - f.L * (retro ? 0.3f : 0.16f);
    const std::vector<Vec2> top{{f.zf, f.base + f.H * 0.36f},
                                {f.zf - 0.1f, belt - 0.04f},
                                {zScreen, belt},
                                {f.zr + 0.02f, belt + 0.01f},
                                {f.zr, belt - 0.04f}};
    b.sb.ExtrudeSide(Outline(f, f.base, f.zr, f.zf, top),
                     {{f.zr, f.hw}, {f.zf - 0.5f, f.hw}, {f.zf, f.hw * 0.93f}}, 0.07f, b.p.body,
                     b.p.body);
    // The first four values describe the glass at the belt and the last four at the roof. It
    // starts 0.02 below the belt so that it overlaps the body instead of leaving a gap.
    Glasshouse g{f.zr + 0.04f,  zScreen,
                 belt - 0.02f,  f.hw * 0.97f,
                 f.zr + 0.06f,  zScreen - f.L * (retro ? 0.1f : 0.15f),
                 f.top - 0.05f, f.hw * (retro ? 0.88f : 0.94f)};
    AddGlasshouse(b.sb, g, b.p, retro ? b.p.stripe : b.p.cabin);
    if (!retro) {
        // A panel van: the load space has painted sides, not windows.
        b.sb.SetMirrorX(true);
        // The panel stops well behind the screen so that the cab keeps its side windows: with f.L
        // 5, z1 is 1.4 behind zScreen.
        const float z0 = g.zB0 + 0.15f, z1 = zScreen - f.L * 0.28f;
        // Four corners stand 0.005 outside the glass, so the panel hides it without sharing its
        // plane, and four lie 0.05 inside to give it thickness.
        b.sb.Hull({{g.wB + 0.005f, g.yB, z0},
                   {g.wB + 0.005f, g.yB, z1},
                   {g.wR + 0.005f, g.yR - 0.05f, z0},
                   {g.wR + 0.005f, g.yR - 0.05f, z1},
                   {g.wB - 0.05f, g.yB, z0},
                   {g.wB - 0.05f, g.yB, z1},
                   {g.wR - 0.05f, g.yR - 0.05f, z0},
                   {g.wR - 0.05f, g.yR - 0.05f, z1}},
                  b.p.cabin);
        // Mirroring stays on until it is switched off, so leaving it on would double the parts
        // drawn after this.
        b.sb.SetMirrorX(false);
        // The band lies 0.01 outside the glass at mid height, so it shows in front of the panel,
        // which is only 0.005 out.
        AddSideBand(b.sb, (g.wB + g.wR) * 0.5f + 0.01f, (g.yB + g.yR) * 0.5f, f.H * 0.08f, z0, z1,
                    b.p.stripe);
    }
    AddMirrors(b.sb, g, b.p.trim);
    if (!retro) AddFlares(b.sb, f, f.hw - 0.01f, b.p.plastic, 0.08f, 0.1f);
    Ends(b, f.base + f.H * 0.28f, 0.24f, f.base + f.H * 0.14f, f.base + f.H * 0.34f,
         f.base + f.H * 0.36f, f.zf, f.zr);
    // The span runs between the two wheel arches, 0.05 clear of each.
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

namespace {

// The lines of a coupe's side, as fractions of its height (belt, nose) and length (screen,
// deck, rake, fastback), and the roof's half width as a fraction of the body's.
struct CoupeLines {
    // The tables below fill these by position, so a change of order here must be made in all
    // three. The rake moves the front edge of the roof back from the foot of the screen, and fast
    // sets its rear edge forward of the deck.
    float belt, screen, deck, nose, rake, fast, roofHalf;
};

constexpr CoupeLines kEarlyCoupe{0.5f, 0.42f, 0.12f, 0.45f, 0.04f, 0.03f, 0.9f};    // upright
constexpr CoupeLines kFinnedCoupe{0.46f, 0.36f, 0.28f, 0.36f, 0.1f, 0.07f, 0.84f};  // long, low
// With f.L 4, screen and deck leave 2.08 between them, and fast and rake take 0.64 and 0.8 of
// that, so the roof is only 0.64 long. The early coupe's roof comes to 1.56 by the same sum.
constexpr CoupeLines kSportCoupe{0.48f, 0.32f, 0.16f, 0.3f, 0.2f, 0.16f, 0.76f};    // fastback

// Where a coupe's lines fall on its frame.
struct Coupe {
    // Points at one of the constant tables above, so nothing owns or frees it.
    const CoupeLines* lines;
    bool fenders, fins;
    float bodyHalf, belt, zScreen, zDeck, noseY;
};

// Works the shared lines out once, so that the shell, ends, stripes and fittings agree on them.
Coupe CoupeOf(const Build& b) {
    const Frame& f = b.f;
    Coupe c{};
    c.fenders = b.has(VehicleExtra::Fenders);
    c.fins = b.has(VehicleExtra::Fins);
    // Fenders win when a build has both extras: the lines are then the early ones, though c.fins
    // stays set and CoupeFittings still adds the fins.
    c.lines = c.fenders ? &kEarlyCoupe : c.fins ? &kFinnedCoupe : &kSportCoupe;
    const CoupeLines& k = *c.lines;
    // The narrower body leaves room for the mudguards outside it: f.hw 0.9 gives a half width of
    // 0.666.
    c.bodyHalf = c.fenders ? f.hw * 0.74f : f.hw;
    c.belt = f.base + f.H * k.belt;
    c.zScreen = f.zf - f.L * k.screen;
    c.zDeck = f.zr + f.L * k.deck;
    c.noseY = f.base + f.H * k.nose;
    return c;
}

// The body from its side view and the glasshouse on it.
Glasshouse CoupeShell(const Build& b, const Coupe& c) {
    const Frame& f = b.f;
    const CoupeLines& k = *c.lines;
    const std::vector<Vec2> top{
        {f.zf, c.noseY},           {f.zf - 0.12f, c.belt - 0.06f}, {c.zScreen, c.belt},
        {c.zDeck, c.belt + 0.02f}, {f.zr + 0.05f, c.belt - 0.02f}, {f.zr, c.belt - 0.12f}};
    const float y0 = c.fenders ? f.base + 0.12f : f.base;
    // Each pair is a z and the half width there, so the body tapers over its last 0.4 at the rear
    // and 0.6 at the front.
    b.sb.ExtrudeSide(Outline(f, y0, f.zr, f.zf, top),
                     {{f.zr, c.bodyHalf * 0.94f},
                      {f.zr + 0.4f, c.bodyHalf},
                      {f.zf - 0.6f, c.bodyHalf},
                      {f.zf, c.bodyHalf * (c.fenders ? 0.8f : 0.86f)}},
                     c.fenders ? 0.1f : 0.08f, b.p.body, b.p.body);
    const Glasshouse g{c.zDeck + 0.05f,        c.zScreen,
                       c.belt - 0.02f,         c.bodyHalf * 0.94f,
                       c.zDeck + f.L * k.fast, c.zScreen - f.L * k.rake,
                       f.top - 0.04f,          c.bodyHalf * k.roofHalf};
    AddGlasshouse(b.sb, g, b.p, b.v.retro ? b.p.stripe : b.p.cabin);
    AddMirrors(b.sb, g, b.p.trim);
    return g;
}

// The early body's ends: mudguards, lamps on stalks either side of an upright radiator, round
// tail lamps and chrome bumpers.
void EarlyCoupeEnds(const Build& b, const Coupe& c) {
    const Frame& f = b.f;
    const float half = c.bodyHalf, noseY = c.noseY;
    AddFenders(b.sb, f, b.p, b.p.body, half);
    b.sb.SetMirrorX(true);
    const float lx = half + 0.12f, ly = noseY - 0.05f;
    // The stalk starts 0.05 inside the body so that no gap shows at its root, and ends at the
    // centre of the lamp.
    b.sb.Bar({half - 0.05f, ly - 0.1f, f.zf - 0.25f}, {lx, ly, f.zf - 0.25f}, 0.04f, b.p.chrome);
    b.sb.Lathe({lx, ly, f.zf - 0.25f}, {0, 0, 1},
               {{-0.12f, 0}, {-0.1f, 0.1f}, {0.06f, 0.13f}, {0.07f, 0}}, 12,
               {b.p.chrome, b.p.chrome, b.p.head});
    b.sb.SetMirrorX(false);
    b.sb.Box({0, (f.base + noseY) * 0.5f + 0.05f, f.zf - 0.02f},
             {half * 1.1f, noseY - f.base - 0.05f, 0.08f}, 0.03f, b.p.chrome);
    // The radiator is built in layers that step forwards, so each shows in front of the last: the
    // chrome shell ends at f.zf + 0.02, this dark core at 0.03 and the bars at 0.045.
    b.sb.Box({0, (f.base + noseY) * 0.5f + 0.05f, f.zf + 0.02f},
             {half * 0.9f, (noseY - f.base) * 0.8f, 0.02f}, 0, b.p.rubber);
    for (int i = 0; i < 6; ++i) {
        // Spreads the six bars evenly from -0.4 to 0.4 of half, inside the core, which reaches
        // 0.45. With half 0.6 they run from -0.24 to 0.24 in steps of 0.096.
        const float x = (static_cast<float>(i) / 5.0f - 0.5f) * half * 0.8f;
        b.sb.Box({x, (f.base + noseY) * 0.5f + 0.05f, f.zf + 0.035f},
                 {0.02f, (noseY - f.base) * 0.78f, 0.02f}, 0, b.p.chrome);
    }
    AddTaillamps(b.sb, b.p, half * 0.7f, c.belt - 0.2f, f.zr - 0.02f, 0.22f, true);
    AddBumper(b.sb, f, b.p, true, f.zf + 0.1f, 1, f.base + 0.12f);
    AddBumper(b.sb, f, b.p, true, f.zr - 0.02f, -1, f.base + 0.15f);
}

// The later bodies' rally roundels and twin stripes over the bonnet, roof and boot.
void CoupeStripes(const Build& b, const Coupe& c, const Glasshouse& g) {
    const Frame& f = b.f;
    AddRoundel(b.sb, b.p, f.hw, f.base + f.H * 0.28f, (f.zwF + f.zwR) * 0.5f + 0.1f, 0.2f);
    b.sb.SetMirrorX(true);
    // Each stripe covers x from 0.09 to 0.23, so the mirrored pair leaves a gap of 0.18 down the
    // middle.
    b.sb.Box({0.16f, c.belt - 0.01f, (f.zf + c.zScreen) * 0.5f}, {0.14f, 0.03f, f.zf - c.zScreen},
             0.01f, b.p.stripe);
    b.sb.Box({0.16f, g.yR + 0.05f, (g.zR0 + g.zR1) * 0.5f}, {0.14f, 0.02f, g.zR1 - g.zR0}, 0.005f,
             b.p.stripe);
    b.sb.SetMirrorX(false);
}

// Fins, a wing, a scoop on the bonnet, a spare wheel on the back and what goes on the roof.
void CoupeFittings(const Build& b, const Coupe& c, const Glasshouse& g) {
    const Frame& f = b.f;
    if (c.fins) AddFins(b.sb, f, b.p.body, c.belt - 0.1f, c.zDeck + 0.3f);
    if (b.has(VehicleExtra::Spoiler))
        AddSpoiler(b.sb, f, b.p, c.belt + 0.2f, f.zr + 0.25f, b.p.stripe);
    if (b.has(VehicleExtra::HoodScoop)) {
        const float z = (f.zf + c.zScreen) * 0.5f;
        const float y = c.belt;
        // A wedge: a thin edge at the front, sunk 0.03 below the belt, rising to a face 0.13 high
        // at the back.
        b.sb.Hull({{-0.25f, y - 0.03f, z + 0.35f},
                   {0.25f, y - 0.03f, z + 0.35f},
                   {-0.28f, y - 0.03f, z - 0.3f},
                   {0.28f, y - 0.03f, z - 0.3f},
                   {-0.25f, y + 0.1f, z - 0.3f},
                   {0.25f, y + 0.1f, z - 0.3f}},
                  b.p.plastic);
    }
    if (b.has(VehicleExtra::SpareWheel))
        AddSpareWheel(b.sb, f, b.p, b.p.chrome, c.belt - 0.05f, f.zr, -1);
    RoofFittings(b, g);
}

}  // namespace

// CoupeOf must come first because the other steps read its lines, and CoupeShell next because the
// stripes and roof fittings are placed from the glasshouse it returns.
void BuildCoupe(const Build& b) {
    const Frame& f = b.f;
    const Coupe c = CoupeOf(b);
    const Glasshouse g = CoupeShell(b, c);
    if (c.fenders) {
        EarlyCoupeEnds(b, c);
    } else {
        if (!b.v.retro) AddFlares(b.sb, f, f.hw - 0.01f, b.p.plastic, 0.06f, 0.1f);
        Ends(b, c.noseY - 0.12f, 0.22f, f.base + 0.14f, c.noseY - 0.2f, c.belt - 0.16f, f.zf, f.zr);
        Sides(b, f.base + f.H * 0.3f, f.zr + 0.3f, f.zf - 0.3f);
    }
    if (!b.v.retro) CoupeStripes(b, c, g);
    CoupeFittings(b, c, g);
}

}  // namespace game::vehicle_parts
