// Reading a level's detail: its settings, its rows along the course's edges and its groups
// placed by hand, and the theme's plants about them; leaving out any item that would stand in
// the course's way.
#include "content/level_detail.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "content/detail_place.h"
#include "content/json_reader.h"
#include "content/level_data.h"

namespace game {

using detail_place::Flat;
using detail_place::FreeGround;
using detail_place::KeepOff;
using detail_place::Random;
using engine::Vec2;

namespace detail_place {

// Marks the ground an item covers as used: one disc for a plant or rock, a row of discs for a
// fence or kerb.
void TakeItem(FreeGround& ground, DetailKind kind, const DetailItem& item) {
    const float r = DetailRadius(kind) * item.scale;
    if (!IsDetailRun(kind)) {
        ground.Take(Flat(item.position), r);
        return;
    }
    const Vec2 dir{std::sin(glm::radians(item.yaw)), std::cos(glm::radians(item.yaw))};
    // One disc per metre from end to end, so an 8 m run takes nine. The small slack keeps rounding
    // from losing the last one, and the 0.5 m least radius makes neighbouring discs meet.
    for (float along = -item.length / 2; along <= item.length / 2 + 1e-3f; along += 1)
        ground.Take(Flat(item.position) + dir * along, std::max(r, 0.5f));
}

// Draws random spots in the area and keeps those with room, until `count` items stand or the tries
// run out. Kept items take their ground at once, so later ones keep off them.
void ScatterItems(const ScatterArea& scatterArea, const KeepOff& keep, FreeGround& ground,
                  DetailGroupData& group) {
    Random rnd(scatterArea.seed);
    const DetailMargins margins = MarginsOf(group.collider);
    // The scatter's own clearance comes on top of the margins that the group's collider asks for.
    const DetailMargins wider{margins.path + scatterArea.clear, margins.bay + scatterArea.clear,
                              margins.start + scatterArea.clear};
    int placed = 0;
    // At most 30 tries per wanted item, so a crowded area ends with fewer items and not with an
    // endless loop: 100 items get 3000 tries.
    for (int tries = 0; placed < scatterArea.count && tries < scatterArea.count * 30; ++tries) {
        DetailItem item;
        const Vec2 at{rnd.Between(scatterArea.min.x, scatterArea.max.x),
                      rnd.Between(scatterArea.min.y, scatterArea.max.y)};
        item.scale = rnd.Between(scatterArea.scale.x, scatterArea.scale.y);
        item.yaw = rnd.Between(0, 360);
        item.tilt = group.kind == DetailKind::Rock ? rnd.Between(-20, 20) : 0;
        const float r = DetailRadius(group.kind) * item.scale;
        // The hole is widened by the item's radius, so that its whole disc stays outside and not
        // just its centre.
        if (scatterArea.hole && at.x > scatterArea.holeMin.x - r &&
            at.x < scatterArea.holeMax.x + r && at.y > scatterArea.holeMin.y - r &&
            at.y < scatterArea.holeMax.y + r)
            continue;
        if (keep.Room(at, wider) < r || !ground.Free(at, r)) continue;
        item.position = {at.x, 0, at.y};
        ground.Take(at, r);
        group.items.push_back(item);
        ++placed;
    }
}

}  // namespace detail_place

namespace {

// Reads "scale" as a pair [least, most]; equal values are allowed and give every item the same
// size.
Vec2 ScaleRange(const JsonReader& r, Vec2 fallback) {
    const Vec2 s = r.Vector2("scale", fallback, Range{0.1, 10});
    if (s.x > s.y) r.Fail("scale", "[least, most] with the least first");
    return s;
}

// The seed is read from 0 upwards, so the cast to unsigned keeps its value.
std::uint32_t SeedOf(const JsonReader& r, std::uint32_t fallback) {
    return r.Has("seed") ? static_cast<std::uint32_t>(r.Integer("seed", 0, INT_MAX)) : fallback;
}

// Works out the area to scatter over, then leaves the placing to ScatterItems. An "area" object
// comes first, and only without one does "where" choose between the two sides of the level's
// boundary.
void Scatter(const JsonReader& s, const LevelData& l, const KeepOff& keep, FreeGround& ground,
             DetailGroupData& group) {
    detail_place::ScatterArea scatterArea;
    scatterArea.count = s.Integer("count", 1, 5000);
    scatterArea.seed = SeedOf(s, 1);
    scatterArea.clear = s.Number("clear", 6, Range{0, 500});
    scatterArea.scale = ScaleRange(s, {0.8f, 1.25f});
    const std::string where = s.Text("where", "inside");
    if (auto area = s.OptionalObject("area")) {
        scatterArea.min = area->Vector2("min");
        scatterArea.max = area->Vector2("max");
        if (scatterArea.min.x >= scatterArea.max.x || scatterArea.min.y >= scatterArea.max.y)
            area->Fail("max", "a corner beyond min in x and z");
    } else if (!l.boundary) {
        s.Fail("where", "an \"area\", or a level boundary to scatter by");
    } else if (where == "inside") {
        // Centres stay 2 m inside the boundary.
        scatterArea.min = l.boundary->min + Vec2(2);
        scatterArea.max = l.boundary->max - Vec2(2);
    } else if (where == "outside") {
        const float ring = s.Number("ring", 20, Range{1, detail_place::kDetailRing});
        scatterArea.min = l.boundary->min - Vec2(ring);
        scatterArea.max = l.boundary->max + Vec2(ring);
        // The outer box covers the course as well, so the boundary, grown by 1.5 m, is cut out of
        // it and only the ring between the two is left.
        scatterArea.hole = true;
        scatterArea.holeMin = l.boundary->min - Vec2(1.5f);
        scatterArea.holeMax = l.boundary->max + Vec2(1.5f);
    } else {
        s.Fail("where", "\"inside\" or \"outside\"");
    }
    detail_place::ScatterItems(scatterArea, keep, ground, group);
}

// Items every `spacing` metres along the solution path, `offset` metres to its sides, on free
// ground (a row passes by what is built beside the course).
void Along(const JsonReader& a, const LevelData& l, const FreeGround& ground,
           DetailGroupData& group) {
    const DetailKind kind = group.kind;
    const float offset = a.Number("offset", Range{0, 500});
    const float spacing = a.Number("spacing", Range{0.5, 1000});
    const float jitter = a.Number("jitter", 0, Range{0, 100});
    const int sides = a.Choice("sides", {"both", "left", "right"}, 0);
    const Vec2 scale = ScaleRange(a, {1, 1});
    Random rnd(SeedOf(a, 1));
    // Carrying the distance over keeps the spacing even round corners. With a spacing of 10 and a
    // first segment of 12, an item stands at 5; the next would be at 15, so it comes 3 m into the
    // second segment.
    float carried = spacing * 0.5f;  // distance to the next item along the path
    for (std::size_t i = 1; i < l.solution.size(); ++i) {
        const Vec2 p = Flat(l.solution[i - 1].position), q = Flat(l.solution[i].position);
        const float length = glm::length(q - p);
        // Repeated points have no direction to divide out; skipping them leaves the carried
        // distance as it was.
        if (length < 1e-3f) continue;
        const Vec2 dir = (q - p) / length, right{dir.y, -dir.x};
        float d = carried;
        for (; d < length; d += spacing) {
            for (int side : {-1, 1}) {
                // Side -1 is the left and 1 the right of the driving direction: heading along +z,
                // `right` is +x. The index follows the choices above, 1 for "left" and 2 for
                // "right".
                if ((sides == 1 && side > 0) || (sides == 2 && side < 0)) continue;
                DetailItem item;
                const Vec2 at = p + dir * (d + rnd.Between(-jitter, jitter)) +
                                right * (static_cast<float>(side) * offset +
                                         rnd.Between(-jitter, jitter) * 0.5f);
                item.position = {at.x, 0, at.y};
                item.scale = rnd.Between(scale.x, scale.y);
                // Fences and kerbs turn to follow the path; anything else gets a random heading.
                item.yaw = IsDetailRun(kind) ? glm::degrees(std::atan2(dir.x, dir.y))
                                             : rnd.Between(0, 360);
                // Up to a spacing of 8 m the runs meet end to end on a straight without jitter. A
                // spacing of 12 leaves gaps of 4 m between runs of 8 m.
                item.length = IsDetailRun(kind) ? std::min(spacing, 8.0f) : 0;
                item.tilt = kind == DetailKind::Rock ? rnd.Between(-20, 20) : 0;
                // Half the length is added so that the disc covers the run whichever way it
                // points: an 8 m fence at scale 1 needs 4.2 m free. The ground is only asked about
                // here; ReadDetail takes it once the item has passed Clear.
                if (ground.Free(at, DetailRadius(kind) * item.scale + item.length / 2))
                    group.items.push_back(item);
            }
        }
        carried = d - length;
    }
}

// For plants and rocks the points are the items themselves; for fences and kerbs they are the
// corners of a line that is filled with runs.
void Line(const JsonReader& g, DetailGroupData& group) {
    const auto rows = g.NumberRows("line", 2, 2);
    if (rows.size() < 2 && IsDetailRun(group.kind)) g.Fail("line", "at least 2 points");
    if (!IsDetailRun(group.kind)) {
        for (const auto& row : rows)
            group.items.push_back({{row[0], 0, row[1]}, 0, 1, 0, 0});
        return;
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Vec2 a{rows[i - 1][0], rows[i - 1][1]}, b{rows[i][0], rows[i][1]};
        const float length = glm::length(b - a);
        // Each segment is cut into equal runs of at most 8 m. One of 20 m gives ceil(2.5) = 3 runs
        // of about 6.67 m, centred at 1/6, 1/2 and 5/6 of its length.
        const int runs = std::max(1, static_cast<int>(std::ceil(length / 8)));
        const float yaw = glm::degrees(std::atan2(b.x - a.x, b.y - a.y));
        for (int k = 0; k < runs; ++k) {
            const float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(runs);
            const Vec2 mid = glm::mix(a, b, t);
            group.items.push_back(
                {{mid.x, 0, mid.y}, yaw, 1, length / static_cast<float>(runs), 0});
        }
    }
}

// A row is [x, z], then optionally scale and yaw: [5, 8, 2] puts an item of scale 2 at x 5, z 8,
// facing yaw 0.
void At(const JsonReader& g, DetailGroupData& group) {
    for (const auto& row : g.NumberRows("at", 2, 4)) {
        DetailItem item;
        item.position = {row[0], 0, row[1]};
        item.scale = row.size() > 2 ? row[2] : 1;
        if (!(item.scale >= 0.1f && item.scale <= 10)) g.Fail("at", "scales from 0.1 to 10");
        item.yaw = row.size() > 3 ? row[3] : 0;
        // A fence or kerb placed by itself has no line to take its length from, so the scale sets
        // it: 4 m at scale 1, 8 m at scale 2.
        item.length = IsDetailRun(group.kind) ? 4 * item.scale : 0;
        group.items.push_back(item);
    }
}

DetailGroupData GroupOf(const JsonReader& g, DetailCollider fallback) {
    DetailGroupData group;
    // Choice would fall back to index 0, a tree, for an absent field, so a missing kind has to be
    // refused first.
    if (!g.Has("kind")) g.Fail("kind", "one of the kinds of detail");
    group.kind = static_cast<DetailKind>(g.Choice("kind", DetailKindNames(), 0));
    group.collider = static_cast<DetailCollider>(
        g.Choice("collider", DetailColliderNames(), static_cast<int>(fallback)));
    return group;
}

// The area the detail may stand on: the boundary and its ring, or round the path.
std::pair<Vec2, Vec2> DetailArea(const LevelData& l) {
    // Reaches 1 m past the widest ring that Scatter accepts, so the centres of items scattered
    // outside the boundary still fall within the area.
    if (l.boundary)
        return {l.boundary->min - Vec2(detail_place::kDetailRing + 1),
                l.boundary->max + Vec2(detail_place::kDetailRing + 1)};
    // The limits start inside out, so that the first point sets both.
    Vec2 lo(1e30f), hi(-1e30f);
    for (const WaypointData& w : l.solution) {
        lo = glm::min(lo, Flat(w.position));
        hi = glm::max(hi, Flat(w.position));
    }
    return {lo - Vec2(60), hi + Vec2(60)};
}

}  // namespace

// GroupOf and ReadDetail cast indices from this list to DetailKind, so its order must be that of
// the enum.
const std::vector<std::string>& DetailKindNames() {
    static const std::vector<std::string> names{"tree",  "pine", "snowpine", "bush",
                                                "shrub", "rock", "fence",    "kerb"};
    return names;
}

const std::vector<std::string>& DetailColliderNames() {
    static const std::vector<std::string> names{"none", "solid", "obstacle"};
    return names;
}

const std::vector<std::string>& DetailThemeNames() {
    static const std::vector<std::string> names{"green", "dry", "arid", "snow", "town"};
    return names;
}

// Detail without a collider has margins of its own; solid and obstacle detail share the others.
DetailMargins MarginsOf(DetailCollider collider) {
    return collider == DetailCollider::None ? kDetailMarginsDrawn : kDetailMarginsSolid;
}

// The radius in metres at scale 1; callers multiply it by the item's scale. For fences and kerbs
// it covers the thickness only, and the length is added separately.
float DetailRadius(DetailKind kind) {
    switch (kind) {
        case DetailKind::Tree:
            return 1.6f;
        case DetailKind::Pine:
        case DetailKind::SnowPine:
            return 1.3f;
        case DetailKind::Bush:
        case DetailKind::Shrub:
        case DetailKind::Rock:
            return 0.8f;
        case DetailKind::Fence:
            return 0.2f;
        case DetailKind::Kerb:
            return 0.25f;
    }
    return 1;
}

bool IsDetailRun(DetailKind kind) {
    return kind == DetailKind::Fence || kind == DetailKind::Kerb;
}

// Places all the detail of a level and adds it to level.detail. It needs the level's course
// already read, as both the areas to keep off and the free ground are built from it. A level
// without a "detail" object still gets its theme's plants, at density 1.
void ReadDetail(const JsonReader& r, LevelData& level) {
    const std::optional<JsonReader> d = r.OptionalObject("detail");
    float density = 1;
    auto seed = static_cast<std::uint32_t>(level.number);
    DetailTheme theme = DetailThemeOf(level);
    std::vector<DetailKind> kinds;
    if (d) {
        density = d->Number("density", 1, Range{0, 4});
        seed = SeedOf(*d, seed);
        theme = static_cast<DetailTheme>(
            d->Choice("theme", DetailThemeNames(), static_cast<int>(theme)));
        for (int k : d->Choices("kinds", DetailKindNames())) {
            // The theme's plants are scattered singly, while a run needs a direction and a length.
            if (IsDetailRun(static_cast<DetailKind>(k)))
                d->Fail("kinds",
                        "plants and rocks (fences and kerbs go in \"edges\" or \"groups\")");
            kinds.push_back(static_cast<DetailKind>(k));
        }
    }
    const KeepOff keep = detail_place::KeepOffOf(level);
    const auto [areaMin, areaMax] = DetailArea(level);
    FreeGround ground(level, areaMin, areaMax);

    // What the file places comes first; the theme's plants stand beside it.
    std::vector<DetailGroupData> groups;
    if (d) {
        for (const JsonReader& e : d->Objects("edges")) {
            DetailGroupData group = GroupOf(e, DetailCollider::Obstacle);
            Along(e, level, ground, group);
            groups.push_back(std::move(group));
        }
        for (const JsonReader& g : d->Objects("groups")) {
            DetailGroupData group = GroupOf(g, DetailCollider::None);
            if (auto s = g.OptionalObject("scatter")) {
                Scatter(*s, level, keep, ground, group);
            } else if (auto a = g.OptionalObject("along")) {
                Along(*a, level, ground, group);
            } else if (g.Has("line")) {
                Line(g, group);
            } else if (g.Has("at")) {
                At(g, group);
            } else {
                g.Fail("kind", "a group placed by \"scatter\", \"along\", \"line\" or \"at\"");
            }
            groups.push_back(std::move(group));
        }
    }
    // The groups are filtered in file order, edges first. An item that fails Clear is dropped
    // before it takes any ground, so it doesn't push the theme's plants away.
    std::size_t total = 0;
    for (DetailGroupData& group : groups) {
        std::vector<DetailItem> kept;
        for (const DetailItem& item : group.items) {
            if (!detail_place::Clear(keep, group, item)) continue;
            detail_place::TakeItem(ground, group.kind, item);
            kept.push_back(item);
        }
        group.items = std::move(kept);
    }
    // The theme needs a boundary to scatter by. It goes after the filter so that it finds the
    // ground of the kept items taken; a density of 0 leaves just what the file places.
    if (level.boundary && density > 0)
        detail_place::ScatterTheme(level, theme, kinds, density, seed, keep, ground, groups);
    for (DetailGroupData& group : groups) {
        for (DetailItem& item : group.items) {
            const float reach = DetailRadius(group.kind) * item.scale + item.length / 2;
            // Until now the items lay at height 0. The height is asked for with the item's reach,
            // half its length included, and not for its centre alone.
            item.position.y = ground.HeightAt(Flat(item.position), reach);
        }
        // Counted before the group is moved away. Groups left without items are not passed on.
        total += group.items.size();
        if (group.items.empty()) continue;
        level.detail.push_back(std::move(group));
    }
    // The limit covers the file's items and the theme's together, so a high density can go over it
    // too. Throwing here refuses the whole level.
    if (total > static_cast<std::size_t>(kMaxDetailItems))
        r.Fail("detail", "at most " + std::to_string(kMaxDetailItems) + " items in all");
}

}  // namespace game
