#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace engine {

// Where a shape can be, to skip the rest of the canvas.
struct IconArea {
    Vec2 min{-1e9f, -1e9f};
    Vec2 max{1e9f, 1e9f};
};

// A small software painter for pictures drawn in code: shapes are signed distance functions
// (negative inside) in units where the canvas is 1 wide, y up, and each fill is composited
// with an anti-aliased edge into premultiplied RGBA pixels.
class IconPainter {
  public:
    using Shape = std::function<float(Vec2)>;
    using Area = IconArea;
    // A fill: a colour, or a vertical gradient from `bottom` (y = y0) to `top` (y = y1).
    struct Paint {
        Color top = Color::white;
        Color bottom = Color::white;
        float y0 = 0, y1 = 1;
        static Paint Solid(Color c) { return {c, c, 0, 1}; }
        static Paint Gradient(Color top, Color bottom, float y0, float y1) {
            return {top, bottom, y0, y1};
        }
    };

    IconPainter(int width, int height);

    int Width() const { return w_; }
    int Height() const { return h_; }
    float Aspect() const { return static_cast<float>(w_) / static_cast<float>(h_); }
    // The canvas height in units (its width is 1).
    float Top() const { return 1.0f / Aspect(); }

    // Composites the shape over what is there; softness widens the edge (for shadows).
    void Fill(const Shape& shape, const Paint& paint, float softness = 0, Area area = Area());
    void Fill(const Shape& shape, Color c, float softness = 0, Area area = Area()) {
        Fill(shape, Paint::Solid(c), softness, area);
    }
    // A soft shadow of the shape below and behind what is painted later.
    void Shadow(const Shape& shape, Vec2 offset, float blur, float alpha);
    // Composites a colour of its own at each pixel's centre (a picture of the ground's relief,
    // say) over what is there, within the area; the colour's alpha is its cover.
    void Shade(const std::function<Color(Vec2)>& colourAt, Area area = Area());

    // Premultiplied RGBA, top row first.
    const std::vector<std::uint8_t>& Pixels() const;

    // Shapes.
    static Shape Circle(Vec2 c, float r);
    static Shape Box(Vec2 c, Vec2 half, float radius = 0);
    static Shape Segment(Vec2 a, Vec2 b, float halfWidth);
    static Shape Polygon(std::vector<Vec2> points);  // any simple polygon
    static Shape Star(Vec2 c, float outer, float inner, int points = 5, float turnDegrees = 0);
    static Shape Ring(Vec2 c, float r, float halfWidth);
    // An arc of a ring from angle a0 to a1 (degrees, counter-clockwise from +x).
    static Shape Arc(Vec2 c, float r, float halfWidth, float a0, float a1);
    static Shape Union(Shape a, Shape b);
    static Shape Subtract(Shape a, Shape b);
    static Shape Intersect(Shape a, Shape b);
    static Shape Grow(Shape a, float by);  // outline around (by > 0) or inset (by < 0)
    static Shape Move(Shape a, Vec2 by);

  private:
    int w_;
    int h_;
    mutable std::vector<std::uint8_t> px_;  // made from acc_ when asked for after a change
    mutable bool changed_ = false;
    std::vector<float> acc_;  // premultiplied float RGBA while painting
    // The pixel columns (or rows) an area covers, with the edge's width, within the canvas.
    void Span(float from, float to, float edge, int count, int& first, int& last) const;
    void Blend(int x, int y, Color c, float a);
};

}  // namespace engine
