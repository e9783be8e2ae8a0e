#pragma once

#include <cstdint>
#include <vector>

#include "content/level_detail.h"
#include "engine/core/math.h"

namespace game {

struct LevelData;

// The ground work of placing a level's detail (content/level_detail.h): a seeded generator,
// what the course keeps clear and where the ground is free of built pieces.
namespace detail_place {

// A generator of its own: the same items on every machine and library.
class Random {
  public:
    explicit Random(std::uint32_t seed);
    float Next();  // 0 to 1
    float Between(float a, float b) { return a + (b - a) * Next(); }

  private:
    std::uint32_t state_;
};

// What detail keeps clear of: lines (the solution path, a ride's rails, a mover's way) with how
// far past the margin each reaches, the bay and the start.
struct KeepOff {
    struct Line {
        engine::Vec2 a, b;
        float extra = 0;
    };
    std::vector<Line> lines;
    engine::Vec2 bay{0}, bayHalf{0};
    float bayYaw = 0;
    engine::Vec2 start{0};

    // How far p lies outside what is kept clear by the margins: below 0 it is in the way.
    float Room(engine::Vec2 p, const DetailMargins& m) const;
};
KeepOff KeepOffOf(const LevelData& l);

// Whether an item stands clear: its footprint (a point's disc, a run's line) out of the way.
bool Clear(const KeepOff& k, const DetailGroupData& group, const DetailItem& item);

// The ground of a level over an area, cell by cell: free where no built piece but its floor
// (the terrain, or the widest pieces of its ground), no obstacle, prop, gate or pickup stands,
// and the height of the floor there.
class FreeGround {
  public:
    FreeGround(const LevelData& l, engine::Vec2 min, engine::Vec2 max);
    // Whether a disc of `radius` at p lies on free ground inside the area.
    bool Free(engine::Vec2 p, float radius) const;
    // The floor's height under a disc: the lowest under its footprint on a terrain, so that an
    // item sinks into a slope rather than floats beside it.
    float HeightAt(engine::Vec2 p, float radius) const;
    // Marks a placed item's disc as taken, so that the next items stand beside it.
    void Take(engine::Vec2 p, float radius) { Block(p, engine::Vec2(radius), 0, true, -0.71f); }

  private:
    struct Floor {
        engine::Vec2 centre, half;
        float yaw, top;
    };
    void Block(engine::Vec2 centre, engine::Vec2 half, float yaw, bool round, float margin);
    bool FreeCell(engine::Vec2 p) const;

    const LevelData& level_;
    engine::Vec2 min_{0};
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint8_t> blocked_;
    std::vector<Floor> floors_;  // without a terrain; the first is the widest
};

engine::Vec2 Flat(const engine::Vec3& v);

// Items thrown at random over a rectangle (less a hole, when given), each `clear` metres
// beyond the group's margins from the course, on free ground and apart from each other.
struct ScatterArea {
    engine::Vec2 min{0}, max{0};
    bool hole = false;  // the boundary and a strip round it left free
    engine::Vec2 holeMin{0}, holeMax{0};
    int count = 0;
    float clear = 0;
    engine::Vec2 scale{1};
    std::uint32_t seed = 1;
};
void ScatterItems(const ScatterArea& scatterArea, const KeepOff& keep, FreeGround& ground,
                  DetailGroupData& group);
// A placed item's footprint taken on the ground (a run's along its length).
void TakeItem(FreeGround& ground, DetailKind kind, const DetailItem& item);

// The plants of a level's theme, scattered inside its boundary (solid) and beyond it (without
// a collider), `density` times the theme's numbers, of `kinds` when any are given.
void ScatterTheme(const LevelData& l, DetailTheme theme, const std::vector<DetailKind>& kinds,
                  float density, std::uint32_t seed, const KeepOff& keep, FreeGround& ground,
                  std::vector<DetailGroupData>& out);
// Metres beyond a level's boundary that its detail may stand, and that its ring fills.
inline constexpr float kDetailRing = 40;

}  // namespace detail_place
}  // namespace game
