// The plants every level gets from its ground and its light: the theme worked out from them,
// and its kinds scattered inside the boundary and in a ring beyond it.
#include <algorithm>
#include <cmath>

#include "content/detail_place.h"
#include "content/ground_material.h"
#include "content/level_data.h"

namespace game {

using engine::Vec2;

namespace {

// A kind of a theme, with its shares of the items inside the boundary and beyond it.
struct Share {
    DetailKind kind;
    float inside, beyond;
};

struct ThemeMix {
    float inside, beyond;  // times the level's numbers
    std::vector<Share> shares;
};

const ThemeMix& MixOf(DetailTheme theme) {
    using K = DetailKind;
    static const ThemeMix green{
        1, 1, {{K::Tree, 3, 4}, {K::Pine, 3, 5}, {K::Bush, 4, 1}, {K::Rock, 1, 0}}};
    static const ThemeMix dry{0.8f, 0.9f, {{K::Tree, 3, 5}, {K::Shrub, 4, 3}, {K::Rock, 2, 1}}};
    static const ThemeMix arid{0.8f, 0.8f, {{K::Rock, 5, 6}, {K::Shrub, 3, 2}}};
    static const ThemeMix snow{0.9f, 1, {{K::SnowPine, 6, 8}, {K::Rock, 2, 1}}};
    // A town's yards hold a few trees and hedges among the buildings.
    static const ThemeMix town{0.5f, 0.8f, {{K::Tree, 4, 6}, {K::Bush, 5, 2}}};
    switch (theme) {
        case DetailTheme::Green:
            return green;
        case DetailTheme::Dry:
            return dry;
        case DetailTheme::Arid:
            return arid;
        case DetailTheme::Snow:
            return snow;
        case DetailTheme::Town:
            return town;
    }
    return green;
}

float Luminance(engine::Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

constexpr float kBeyondRing = 30;  // metres of the ring beyond the boundary that plants fill

}  // namespace

DetailTheme DetailThemeOf(const LevelData& l) {
    if (l.light && l.light->preset == "snow") return DetailTheme::Snow;
    std::optional<GroundMaterial> material;
    engine::Color colour{0.4f, 0.6f, 0.3f, 1};
    engine::Pattern pattern = engine::Pattern::Grass;
    if (l.terrain) {
        material = l.terrain->material;
        colour = l.terrain->color;
        pattern = l.terrain->pattern;
    } else if (!l.ground.empty()) {
        const auto widest = std::max_element(l.ground.begin(), l.ground.end(),
                                             [](const ShapeData& a, const ShapeData& b) {
                                                 return a.size.x * a.size.z < b.size.x * b.size.z;
                                             });
        material = widest->material;
        colour = widest->color;
        pattern = widest->pattern;
    }
    if (material) {
        switch (*material) {
            case GroundMaterial::Snow:
                return DetailTheme::Snow;
            case GroundMaterial::Grass:
                break;
            case GroundMaterial::Tarmac:
                return DetailTheme::Town;
            default:
                return DetailTheme::Arid;
        }
        colour = LookOf(*material).color;
        pattern = engine::Pattern::Grass;
    }
    // A pale ground is snow when it is cold (bluish), salt or sand when it is warm.
    if (Luminance(colour) > 0.85f)
        return colour.b >= colour.r ? DetailTheme::Snow : DetailTheme::Arid;
    switch (pattern) {
        case engine::Pattern::Grass:
            return colour.r > colour.g ? DetailTheme::Dry : DetailTheme::Green;
        case engine::Pattern::Dirt:
        case engine::Pattern::Ground:
            return DetailTheme::Arid;
        case engine::Pattern::Plain:
            return colour.g > colour.r && colour.g > colour.b ? DetailTheme::Green
                                                              : DetailTheme::Town;
        default:
            return DetailTheme::Town;
    }
}

namespace detail_place {

void ScatterTheme(const LevelData& l, DetailTheme theme, const std::vector<DetailKind>& kinds,
                  float density, std::uint32_t seed, const KeepOff& keep, FreeGround& ground,
                  std::vector<DetailGroupData>& out) {
    if (!l.boundary) return;
    const ThemeMix& mix = MixOf(theme);
    std::vector<Share> shares = mix.shares;
    if (!kinds.empty()) {
        shares.clear();
        for (DetailKind k : kinds)
            shares.push_back({k, 1, 1});
    }
    float insideSum = 0, beyondSum = 0;
    for (const Share& s : shares) {
        insideSum += s.inside;
        beyondSum += s.beyond;
    }
    const Vec2 span = l.boundary->max - l.boundary->min;
    // Some tens of plants a hectare inside, a few every ten metres of the ring beyond.
    const float inside = std::clamp(span.x * span.y / 10000 * 25, 50.0f, 250.0f) * mix.inside;
    const float beyond = 2 * (span.x + span.y) * 0.35f * mix.beyond;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const Share& s = shares[i];
        const bool rock = s.kind == DetailKind::Rock;
        for (const bool far : {false, true}) {
            const float share =
                far ? s.beyond / std::max(beyondSum, 1e-6f) : s.inside / std::max(insideSum, 1e-6f);
            ScatterArea scatterArea;
            scatterArea.count =
                static_cast<int>(std::lround((far ? beyond : inside) * share * density));
            if (scatterArea.count <= 0) continue;
            scatterArea.seed = seed * 7919u + static_cast<std::uint32_t>(i) * 2u + (far ? 1u : 0u);
            scatterArea.scale = rock ? Vec2(0.6f, 1.5f) : Vec2(0.8f, 1.3f);
            if (far) {
                scatterArea.min = l.boundary->min - Vec2(kBeyondRing);
                scatterArea.max = l.boundary->max + Vec2(kBeyondRing);
                scatterArea.hole = true;
                scatterArea.holeMin = l.boundary->min - Vec2(1.5f);
                scatterArea.holeMax = l.boundary->max + Vec2(1.5f);
            } else {
                scatterArea.min = l.boundary->min + Vec2(2);
                scatterArea.max = l.boundary->max - Vec2(2);
                scatterArea.clear = 4;  // a verge between the course and the first trunks
            }
            DetailGroupData group;
            group.kind = s.kind;
            group.collider = far ? DetailCollider::None : DetailCollider::Solid;
            group.beyond = far;
            ScatterItems(scatterArea, keep, ground, group);
            out.push_back(std::move(group));
        }
    }
}

}  // namespace detail_place
}  // namespace game
