#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

// A rounded rectangle's quad (the shape and its shadow's margin) parted into its flat inside,
// where the rounded program's edge, rim and shadow are constant and the plain program draws
// the same colours, and the frame round it, which keeps the rounded program. A software
// rasteriser pays for each pixel by its program, and the inside is most of a panel.
// Rectangles are in the shape's own frame: pixels from its centre, y up.
struct RoundedSplit {
    std::vector<Rect> inside;
    std::vector<Rect> frame;
};

// The widget shader's signed distance to a rounded rectangle of that half size and corner
// radius (negative inside).
float RoundBoxDistance(Vec2 p, Vec2 half, float radius);

// Parts the quad: every point of an inside rectangle lies at least inset inside the shape's
// edge and between the rows band.x and band.y; the rectangles together cover the quad exactly,
// none overlapping another.
RoundedSplit SplitRoundedQuad(const Rect& quad, Vec2 half, float radius, float inset, Vec2 band);

}  // namespace engine
