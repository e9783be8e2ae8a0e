#include "engine/render/rounded_split.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RoundBoxDistance(Vec2 p, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

namespace {

// The cuts of a side of the quad: its ends and whatever lies between them, in order.
std::vector<float> Cuts(float lo, float hi, std::vector<float> at) {
    at.push_back(lo);
    at.push_back(hi);
    std::erase_if(at, [&](float v) { return !(v >= lo && v <= hi); });
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
}

}  // namespace

RoundedSplit SplitRoundedQuad(const Rect& quad, Vec2 half, float radius, float inset, Vec2 band) {
    RoundedSplit out;
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const float m = std::max(inset, 0.0f);
    // The shape inset by m holds the cross of its straight sides and, where the corners are
    // rounder than the inset, the square that reaches into each corner's arc (a little short
    // of the arc's diagonal).
    std::vector<Vec2> extents;  // half sizes of centred rectangles inside the inset shape
    if (r <= m) {
        extents.push_back(half - m);
    } else {
        const float s = (r - m) * 0.7071f;
        extents.push_back({half.x - m, half.y - r});
        extents.push_back({half.x - r, half.y - m});
        extents.push_back(half - r + s);
    }
    std::vector<Rect> inside;
    std::vector<float> xs, ys;
    for (const Vec2& e : extents) {
        const float y0 = std::max(-e.y, band.x), y1 = std::min(e.y, band.y);
        if (e.x <= 0 || y1 <= y0) continue;
        inside.push_back(Rect::FromMinMax({-e.x, y0}, {e.x, y1}));
        xs.insert(xs.end(), {-e.x, e.x});
        ys.insert(ys.end(), {y0, y1});
    }
    const Vec2 lo = quad.min, hi = quad.Max();
    if (inside.empty()) {
        out.frame.push_back(quad);
        return out;
    }
    xs = Cuts(lo.x, hi.x, xs);
    ys = Cuts(lo.y, hi.y, ys);
    auto isInside = [&](Vec2 p) {
        return std::any_of(inside.begin(), inside.end(), [&](const Rect& b) {
            return p.x > b.min.x && p.x < b.Max().x && p.y > b.min.y && p.y < b.Max().y;
        });
    };
    // Row by row, the runs of cells of one kind become one rectangle each; a row cut like the
    // one below it grows that one's rectangles instead.
    struct Run {
        float x0, x1;
        bool in;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> below;
    std::vector<Rect> belowRects;
    auto flush = [&] {
        for (std::size_t k = 0; k < below.size(); ++k)
            (below[k].in ? out.inside : out.frame).push_back(belowRects[k]);
    };
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
        const float y0 = ys[j], y1 = ys[j + 1];
        std::vector<Run> runs;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const bool in = isInside({(xs[i] + xs[i + 1]) / 2, (y0 + y1) / 2});
            if (!runs.empty() && runs.back().in == in) {
                runs.back().x1 = xs[i + 1];
            } else {
                runs.push_back({xs[i], xs[i + 1], in});
            }
        }
        if (runs == below) {
            for (Rect& b : belowRects)
                b.size.y = y1 - b.min.y;
            continue;
        }
        flush();
        below = runs;
        belowRects.clear();
        for (const Run& run : runs)
            belowRects.push_back(Rect::FromMinMax({run.x0, y0}, {run.x1, y1}));
    }
    flush();
    return out;
}

}  // namespace engine
