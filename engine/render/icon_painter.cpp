/*
 * Paints antialiased shapes into a float RGBA canvas on the CPU and hands it out as 8-bit pixels.
 * A shape is a function giving the signed distance from a point to its outline, negative inside.
 * The shape makers return such functions, the combining ones wrap them, and Fill evaluates the
 * result at pixel centres and lays the colour over what is there, so the order of calls is the
 * order of layers. The canvas width is one unit and y points up.
 */
#include "engine/render/icon_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {
constexpr float kPi = 3.14159265f;
}

IconPainter::IconPainter(int width, int height)
    : w_(width),
      h_(height),
      px_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0),
      acc_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0f) {}

// Turns a stretch in canvas units into inclusive pixel indices, with a pixel to spare at both
// ends. With w_ 64 and edge 1/64, 0.25 to 0.5 gives 14 to 34. Both axes divide by the width, since
// pixels are square.
void IconPainter::Span(float from, float to, float edge, int count, int& first, int& last) const {
    const float unitsPerPixel = 1.0f / static_cast<float>(w_);
    auto cell = [&](float v) {
        // Clamped while still a float: converting an out-of-range float to int is undefined, and
        // an area may be huge.
        return static_cast<int>(std::clamp(std::floor(v / unitsPerPixel), -1.0f, 1e6f));
    };
    first = std::clamp(cell(from - edge) - 1, 0, count - 1);
    last = std::clamp(cell(to + edge) + 1, 0, count - 1);
}

// The accumulator holds premultiplied colour: half-covering red on a clear canvas leaves (0.5, 0,
// 0, 0.5). Callers keep x and y on the canvas, as nothing is checked here.
void IconPainter::Blend(int x, int y, Color c, float a) {
    // Rows are stored top first.
    const std::size_t i = (static_cast<std::size_t>(h_ - 1 - y) * static_cast<std::size_t>(w_) +
                           static_cast<std::size_t>(x)) *
                          4;
    const float keep = 1 - a;
    acc_[i] = c.r * a + acc_[i] * keep;
    acc_[i + 1] = c.g * a + acc_[i + 1] * keep;
    acc_[i + 2] = c.b * a + acc_[i + 2] * keep;
    acc_[i + 3] = a + acc_[i + 3] * keep;
}

void IconPainter::Fill(const Shape& shape, const Paint& paint, float softness, Area area) {
    const float unitsPerPixel = 1.0f / static_cast<float>(w_);
    const float edge = std::max(unitsPerPixel, softness);
    int x0, x1, y0, y1;
    Span(area.min.x, area.max.x, edge, w_, x0, x1);
    Span(area.min.y, area.max.y, edge, h_, y0, y1);
    for (int y = y0; y <= y1; ++y) {
        const float py = (static_cast<float>(y) + 0.5f) * unitsPerPixel;
        // Equal y0 and y1 mean no gradient: t is 1, which picks the top colour and avoids dividing
        // by zero.
        const float t = paint.y1 != paint.y0
                            ? std::clamp((py - paint.y0) / (paint.y1 - paint.y0), 0.0f, 1.0f)
                            : 1.0f;
        const Color c{paint.bottom.r + (paint.top.r - paint.bottom.r) * t,
                      paint.bottom.g + (paint.top.g - paint.bottom.g) * t,
                      paint.bottom.b + (paint.top.b - paint.bottom.b) * t,
                      paint.bottom.a + (paint.top.a - paint.bottom.a) * t};
        for (int x = x0; x <= x1; ++x) {
            const float pxx = (static_cast<float>(x) + 0.5f) * unitsPerPixel;
            const float d = shape({pxx, py});
            // The ramp is edge wide and centred on the outline: d = 0 covers half, d = -edge/2
            // fully, d = edge/2 not at all.
            float cover = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
            if (softness > unitsPerPixel) cover = cover * cover * (3 - 2 * cover);
            if (cover <= 0) continue;
            Blend(x, y, c, c.a * cover);
        }
    }
    changed_ = true;
}

// There is no outline here, so the alpha from colourAt is the coverage. Span's spare pixel means
// colourAt is also asked just outside the area.
void IconPainter::Shade(const std::function<Color(Vec2)>& colourAt, Area area) {
    const float unitsPerPixel = 1.0f / static_cast<float>(w_);
    int x0, x1, y0, y1;
    Span(area.min.x, area.max.x, 0, w_, x0, x1);
    Span(area.min.y, area.max.y, 0, h_, y0, y1);
    for (int y = y0; y <= y1; ++y) {
        const float py = (static_cast<float>(y) + 0.5f) * unitsPerPixel;
        for (int x = x0; x <= x1; ++x) {
            const Color c = colourAt({(static_cast<float>(x) + 0.5f) * unitsPerPixel, py});
            const float a = std::clamp(c.a, 0.0f, 1.0f);
            if (a > 0) Blend(x, y, c, a);
        }
    }
    changed_ = true;
}

// Call it before filling the shape itself, or the shadow lies on top. With the outline grown by
// 0.3 blur, a blur wider than a pixel fades from full at 0.2 blur inside the moved outline to
// nothing at 0.8 blur outside.
void IconPainter::Shadow(const Shape& shape, Vec2 offset, float blur, float alpha) {
    Fill(Move(Grow(shape, blur * 0.3f), offset), Color{0, 0, 0, alpha}, blur);
}

// The bytes stay premultiplied. The reference is to the painter's own buffer, which a later call
// rewrites if something was painted in between.
const std::vector<std::uint8_t>& IconPainter::Pixels() const {
    // Made once after the fills rather than after each: a picture of many shapes (a level's
    // plan) would convert the whole canvas for every one of them.
    if (changed_) {
        for (std::size_t i = 0; i < acc_.size(); ++i)
            px_[i] =
                static_cast<std::uint8_t>(std::lround(std::clamp(acc_[i], 0.0f, 1.0f) * 255.0f));
        changed_ = false;
    }
    return px_;
}

IconPainter::Shape IconPainter::Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return glm::length(p - c) - r; };
}

IconPainter::Shape IconPainter::Box(Vec2 c, Vec2 half, float radius) {
    return [=](Vec2 p) {
        // Shrinking the box by the radius and subtracting it again below rounds the corners
        // without changing the outer size.
        const Vec2 q = glm::abs(p - c) - half + Vec2(radius);
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

IconPainter::Shape IconPainter::Segment(Vec2 a, Vec2 b, float halfWidth) {
    return [=](Vec2 p) {
        const Vec2 pa = p - a;
        const Vec2 ba = b - a;
        // Clamping h to the segment gives round ends; the tiny floor lets a equal b, which makes a
        // disc.
        const float h =
            std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - halfWidth;
    };
}

// Needs at least one vertex. The last vertex joins the first, and either winding works.
IconPainter::Shape IconPainter::Polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        // Distance to the nearest edge, signed by the crossing rule.
        float d = glm::dot(p - v[0], p - v[0]);
        // Flips at each edge crossed by a horizontal ray from p, so an odd number of crossings
        // ends negative, inside.
        float s = 1;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const Vec2 e = v[j] - v[i];
            const Vec2 w = p - v[i];
            const Vec2 b =
                w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
            // Squared distances are compared, leaving one square root for the end.
            d = std::min(d, glm::dot(b, b));
            const bool c1 = p.y >= v[i].y;
            const bool c2 = p.y < v[j].y;
            const bool c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

IconPainter::Shape IconPainter::Star(Vec2 c, float outer, float inner, int points, float turn) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and alternates outer and inner corners: 5 points give 10 vertices, 36
        // degrees apart.
        const float a =
            kPi / 2 + glm::radians(turn) + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return Polygon(std::move(v));
}

IconPainter::Shape IconPainter::Ring(Vec2 c, float r, float halfWidth) {
    return [=](Vec2 p) { return std::abs(glm::length(p - c) - r) - halfWidth; };
}

// Angles are in degrees, running counter-clockwise from a0 to a1, with round ends.
IconPainter::Shape IconPainter::Arc(Vec2 c, float r, float halfWidth, float a0, float a1) {
    const float r0 = glm::radians(a0);
    const float r1 = glm::radians(a1);
    const Vec2 e0 = c + Vec2(std::cos(r0), std::sin(r0)) * r;
    const Vec2 e1 = c + Vec2(std::cos(r1), std::sin(r1)) * r;
    return [=](Vec2 p) {
        const Vec2 d = p - c;
        float ang = std::atan2(d.y, d.x);
        // fmod keeps the sign of its argument, so two turns are added first. From 350 to 10
        // degrees the span is 380 mod 360 = 20; a full turn comes out near 0, so a closed circle
        // needs Ring.
        float rel = std::fmod(ang - r0 + 4 * kPi, 2 * kPi);
        const float span = std::fmod(r1 - r0 + 4 * kPi, 2 * kPi);
        if (rel <= span) return std::abs(glm::length(d) - r) - halfWidth;
        return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
    };
}

// The combined shapes capture their operands by value, so they stay valid after the originals are
// gone.
IconPainter::Shape IconPainter::Union(Shape a, Shape b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
IconPainter::Shape IconPainter::Subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so this keeps what is in a and not in b.
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
IconPainter::Shape IconPainter::Intersect(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
IconPainter::Shape IconPainter::Grow(Shape a, float by) {
    return [=](Vec2 p) { return a(p) - by; };
}
IconPainter::Shape IconPainter::Move(Shape a, Vec2 by) {
    return [=](Vec2 p) { return a(p - by); };
}

}  // namespace engine
