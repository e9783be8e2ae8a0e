/*
 * Measures and compares RGBA pictures over rectangles given in screen pixels. The measuring
 * functions turn their rectangle into a range of columns and rows with ToSpan, then read pixels
 * through At, which checks no bounds and relies on that clamped range. Alpha plays no part in the
 * results. Nothing is kept between calls; NotBlank only judges the numbers that Analyze has
 * returned.
 */
#include "app/window_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace app {
namespace {

// The pixel range of a screen rectangle (origin bottom-left) in a picture stored top row first.
struct Span {
    int x0, x1, y0, y1;  // rows counted from the top, [x0, x1) × [y0, y1)
};

// Rounds outwards, so a pixel the rectangle only partly covers is included, and flips y because
// rows count from the top. In a picture 100 high, "bottom" reaches up to 16.67, which gives rows
// 83 to 100. A rectangle wholly off the picture clamps to an empty range.
Span ToSpan(const Picture& p, const engine::Rect& r) {
    Span s;
    s.x0 = std::clamp(static_cast<int>(std::floor(r.min.x)), 0, p.width);
    s.x1 = std::clamp(static_cast<int>(std::ceil(r.Max().x)), 0, p.width);
    s.y0 = std::clamp(p.height - static_cast<int>(std::ceil(r.Max().y)), 0, p.height);
    s.y1 = std::clamp(p.height - static_cast<int>(std::floor(r.min.y)), 0, p.height);
    return s;
}

const std::uint8_t* At(const Picture& p, int x, int y) {
    return &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                    static_cast<std::size_t>(x)) *
                   4];
}

}  // namespace

bool NamedRegion(const Picture& p, const std::string& name, engine::Rect& out) {
    const auto w = static_cast<float>(p.width);
    const auto h = static_cast<float>(p.height);
    if (name == "all") {
        out = {{0, 0}, {w, h}};
    } else if (name == "top") {
        out = {{0, h * 5 / 6}, {w, h / 6}};
    } else if (name == "middle") {
        out = {{0, h / 3}, {w, h / 3}};
    } else if (name == "bottom") {
        out = {{0, 0}, {w, h / 6}};
    } else {
        return false;
    }
    return true;
}

PictureStats Analyze(const Picture& p, const engine::Rect& region) {
    PictureStats st;
    const Span s = ToSpan(p, region);
    double sum = 0, sum2 = 0;
    long n = 0;
    std::unordered_set<std::uint32_t> colors;
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            const std::uint8_t* c = At(p, x, y);
            // The weights add up to 1, so the luminance stays within 0 to 1.
            const double l = (0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]) / 255.0;
            sum += l;
            sum2 += l * l;
            ++n;
            // The upper four bits of each channel pack into a 12-bit key: (255, 128, 0) gives 15 +
            // 8 * 16 = 143.
            colors.insert(
                static_cast<std::uint32_t>((c[0] >> 4) | ((c[1] >> 4) << 4) | ((c[2] >> 4) << 8)));
        }
    }
    // An empty region keeps the zero defaults, which NotBlank rejects.
    if (n == 0) return st;
    const double mean = sum / static_cast<double>(n);
    st.meanLuminance = static_cast<float>(mean);
    // Mean of the squares minus square of the mean. On a flat picture rounding can push this just
    // below zero, and the square root would then be NaN.
    st.luminanceSpread =
        static_cast<float>(std::sqrt(std::max(0.0, sum2 / static_cast<double>(n) - mean * mean)));
    st.distinctColors = static_cast<int>(colors.size());
    return st;
}

bool NotBlank(const PictureStats& s) {
    return s.luminanceSpread > 0.03f && s.distinctColors >= 24;
}

float MeanDifference(const Picture& a, const Picture& b, const engine::Rect& region) {
    if (a.width != b.width || a.height != b.height) return 1;
    const Span s = ToSpan(a, region);
    double sum = 0;
    long n = 0;
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            const std::uint8_t* ca = At(a, x, y);
            const std::uint8_t* cb = At(b, x, y);
            for (int k = 0; k < 3; ++k)
                sum += std::abs(static_cast<int>(ca[k]) - static_cast<int>(cb[k]));
            // Counts channels, not pixels: one pixel differing by 30 in red alone gives 30 / 3 /
            // 255, about 0.04.
            n += 3;
        }
    }
    return n ? static_cast<float>(sum / static_cast<double>(n) / 255.0) : 0.0f;
}

DiffCount CountDifferences(const Picture& a, const Picture& b, const engine::Rect& rect,
                           int threshold) {
    DiffCount d;
    if (a.width != b.width || a.height != b.height) return d;
    const Span s = ToSpan(a, rect);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t* ca = At(a, x, y);
            const std::uint8_t* cb = At(b, x, y);
            // The largest channel difference decides: at a threshold of 24, one channel off by 24
            // counts, while three channels off by 23 do not.
            int m = 0;
            for (int k = 0; k < 3; ++k)
                m = std::max(m, std::abs(static_cast<int>(ca[k]) - static_cast<int>(cb[k])));
            if (m < threshold) continue;
            const bool in = x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1;
            ++(in ? d.inside : d.outside);
        }
    }
    return d;
}

}  // namespace app
