#pragma once

// The pieces the vehicle bodies are built of, shared by the builders of the three families of
// bodies (vehicle_model_offroad.cpp, vehicle_model_work.cpp, vehicle_model_road.cpp): the
// vehicle's measures and paints, the parts of a closed body (vehicle_model_parts.cpp) and the
// fittings (vehicle_model_fittings.cpp). Only the vehicle model's own files include it.

#include <vector>

#include "content/vehicle_catalogue.h"
#include "game/kit/shape_builder.h"

namespace game::vehicle_parts {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using kit::Paint;
using kit::ShapeBuilder;

inline constexpr float kPi = 3.14159265f;

// ---- measures and paints ----

// The vehicle's measures, from its setup.
struct Frame {
    float L, W, H, hw, base, top, R, wb, track, wheelW;
    float zf, zr, zwF, zwR;
    float arch;  // the wheel arch's radius
};

struct Palette {
    Paint body, cabin, stripe, trim, plastic, glass, chrome, head, tail, rubber, dark, wood,
        woodLight, seat;
};

Frame FrameOf(const VehicleEntry& v);
Palette PaletteOf(const VehicleEntry& v);
bool Has(const VehicleEntry& v, VehicleExtra e);

// ---- body parts ----

// Where the glass sits: the belt line from zB0 (back) to zB1 (front) at height yB, half width
// wB, and the roof from zR0 to zR1 at yR, half width wR.
struct Glasshouse {
    float zB0, zB1, yB, wB;
    float zR0, zR1, yR, wR;
};

std::vector<Vec2> Outline(const Frame& f, float y0, float z0, float z1,
                          const std::vector<Vec2>& topFrontToBack);
std::vector<Vec3> GlasshousePoints(const Glasshouse& g);
void AddGlasshouse(ShapeBuilder& sb, const Glasshouse& g, const Palette& p, const Paint& roof,
                   float pillar = 0.07f);
void AddMirrors(ShapeBuilder& sb, const Glasshouse& g, const Paint& paint);
void AddHeadlamps(ShapeBuilder& sb, const Palette& p, float x, float y, float z, float size,
                  bool round);
void AddTaillamps(ShapeBuilder& sb, const Palette& p, float x, float y, float z, float size,
                  bool round);
void AddBumper(ShapeBuilder& sb, const Frame& f, const Palette& p, bool retro, float z, float out,
               float y);
void AddGrille(ShapeBuilder& sb, const Palette& p, float width, float y0, float y1, float z,
               bool chrome);
void AddSideBand(ShapeBuilder& sb, float x, float y, float height, float z0, float z1,
                 const Paint& paint);
void AddRoundel(ShapeBuilder& sb, const Palette& p, float x, float y, float z, float r);

// ---- fittings ----

void AddFlares(ShapeBuilder& sb, const Frame& f, float x, const Paint& paint, float thickness,
               float depth);
void AddFenders(ShapeBuilder& sb, const Frame& f, const Palette& p, const Paint& paint,
                float bodyHalf);
void AddRoofRack(ShapeBuilder& sb, const Glasshouse& g, const Palette& p, float length);
void AddLightBar(ShapeBuilder& sb, const Palette& p, float halfWidth, float y, float z);
void AddRallyLamps(ShapeBuilder& sb, const Palette& p, float halfWidth, float y, float z);
void AddBullBar(ShapeBuilder& sb, const Frame& f, const Palette& p, float y0, float y1, float z);
void AddSnorkel(ShapeBuilder& sb, const Frame& f, const Glasshouse& g, const Palette& p);
void AddSpareWheel(ShapeBuilder& sb, const Frame& f, const Palette& p, const Paint& rim, float y,
                   float z, float dir);
void AddMudFlaps(ShapeBuilder& sb, const Frame& f, const Palette& p, float x);
void AddSideSteps(ShapeBuilder& sb, const Frame& f, const Palette& p);
void AddLadder(ShapeBuilder& sb, const Palette& p, float x, float y0, float y1, float z);
void AddSpoiler(ShapeBuilder& sb, const Frame& f, const Palette& p, float y, float z,
                const Paint& wing);
void AddHoop(ShapeBuilder& sb, float x, float y0, float y1, float z, float lean, const Paint& paint,
             float t = 0.07f);
void AddLogs(ShapeBuilder& sb, const Palette& p, float halfWidth, float y, float z0, float z1);
void AddTipper(ShapeBuilder& sb, const Palette& p, float halfWidth, float y0, float y1, float z0,
               float z1, const Paint& paint);
void AddFins(ShapeBuilder& sb, const Frame& f, const Paint& paint, float y, float z0);
void AddWoodPanels(ShapeBuilder& sb, const Frame& f, const Palette& p, float y0, float y1, float z0,
                   float z1);
void AddSeats(ShapeBuilder& sb, const Palette& p, float x, float y, float z);

// ---- what a style's builder works with ----

struct Build {
    const VehicleEntry& v;
    const Frame& f;
    const Palette& p;
    ShapeBuilder& sb;
    bool has(VehicleExtra e) const { return Has(v, e); }
};

void RoofFittings(const Build& b, const Glasshouse& g);
void Ends(const Build& b, float lampY, float lampSize, float grilleY0, float grilleY1, float tailY,
          float zFront, float zBack);
void Sides(const Build& b, float bandY, float z0, float z1);
kit::WidthProfile Straight(const Frame& f);

// ---- the builders, one a style ----

void BuildJeep(const Build& b);
void BuildBuggy(const Build& b);
void BuildPickup(const Build& b);
void BuildTruck(const Build& b);
void BuildVan(const Build& b);
void BuildCoupe(const Build& b);

}  // namespace game::vehicle_parts
