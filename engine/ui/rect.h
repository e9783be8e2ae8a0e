#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size (never negative).
struct Rect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};

    static Rect FromMinMax(Vec2 a, Vec2 b) {
        const Vec2 lo(std::min(a.x, b.x), std::min(a.y, b.y));
        const Vec2 hi(std::max(a.x, b.x), std::max(a.y, b.y));
        return {lo, hi - lo};
    }
    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    // Half-open, so that two widgets side by side never both contain their common edge.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    Rect Scaled(float factor) const { return {min * factor, size * factor}; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
