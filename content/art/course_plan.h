#pragma once

#include "content/level_data.h"
#include "engine/core/math.h"
#include "engine/render/icon_painter.h"

namespace game {

// A level seen from above, as the HUD's map and the level cards show it: the part of the level a
// picture holds and which way is up in it. +X is right and +Z forward in the level, so a plan
// that is not turned has +Z up.
class PlanFrame {
  public:
    // The course (its route, start and bay, and its fenced boundary) with a margin round it,
    // fitted to a picture of that width over height and turned by whole quarter turns so that the
    // vehicle starts facing up.
    static PlanFrame Of(const LevelData& level, float aspect);

    // Where a point of the level lies in the picture: (0, 0) its bottom left, (1, 1) its top
    // right (beyond them when the point is outside).
    engine::Vec2 Share(engine::Vec3 world) const;
    // The point of the level (x, z) at that place of the picture.
    engine::Vec2 World(engine::Vec2 share) const;
    // A direction in the level (its x and z) as a unit direction in the picture, y up; (0, 1)
    // for one straight up or down.
    engine::Vec2 Direction(engine::Vec3 worldDirection) const;
    // The picture's width and height in metres.
    engine::Vec2 Metres() const { return half_ * 2.0f; }
    int QuarterTurns() const { return turns_; }

  private:
    engine::Vec2 centre_{0};  // in the turned axes
    engine::Vec2 half_{1};
    int turns_ = 0;  // counter-clockwise, seen from above
};

// What a plan is painted for: the HUD's map (its marks are widgets over it) or a level's card
// (the start and the bay painted in).
enum class PlanLook { Map, Card };

// Paints the level's plan over the whole canvas, its corners rounded: the ground and its relief,
// the course's pieces, the fence, the route of the solution, the obstacles and the bay.
void PaintPlan(const LevelData& level, const PlanFrame& frame, PlanLook look,
               engine::IconPainter& painter);

// The colour the bay is painted in (tests find it in the picture).
inline constexpr engine::Color kPlanBayColour{1.0f, 0.82f, 0.1f, 1};

}  // namespace game
