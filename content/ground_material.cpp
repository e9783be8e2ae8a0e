// The ground's materials: their looks, reading them from a level, and where each lies on a
// terrain's grid.
#include "content/ground_material.h"

#include <algorithm>
#include <cmath>

#include "content/json_reader.h"
#include "content/level_data.h"
#include "content/terrain.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

// Takes a colour as 0xRRGGBB and gives each channel from 0 to 1, always opaque: 0x9A7550 has red
// 0x9A, 154 / 255, about 0.60.
constexpr Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            1};
}

float SmoothStep(float a, float b, float v) {
    // The floor under the divisor lets a and b be equal, as with a blend of 0: the curve then
    // becomes a step, still 0 at a itself.
    const float t = std::clamp((v - a) / std::max(b - a, 1e-6f), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Positive when b lies counter-clockwise of a, negative when clockwise, and 0 when they are
// parallel.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// How far p lies outside a convex outline (either winding): 0 inside.
float DistanceOutside(const std::vector<Vec2>& outline, Vec2 p) {
    // Twice the signed area of the outline; its sign tells the winding, so the side test below
    // holds for outlines listed either way round.
    float area = 0;
    for (std::size_t k = 0; k < outline.size(); ++k)
        area += Cross(outline[k], outline[(k + 1) % outline.size()]);
    const float side = area >= 0 ? 1.0f : -1.0f;
    bool inside = true;
    float nearest = 1e30f;
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const Vec2 a = outline[k], b = outline[(k + 1) % outline.size()];
        // A point exactly on an edge gives 0 here and so counts as inside.
        if (side * Cross(b - a, p - a) < 0) inside = false;
        const Vec2 ab = b - a;
        // Clamped to the edge's two ends, so that past a corner the distance is to the corner and
        // not to the edge's endless line. The floor under the divisor covers an edge of no length.
        const float t =
            std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::length(p - (a + ab * t)));
    }
    return inside ? 0 : nearest;
}

// Lays `share` of material m over what a node holds.
void Lay(std::array<float, kGroundMaterials>& node, GroundMaterial m, float share) {
    // Shrinking what is there by 1 - share before adding keeps a node's sum at 1. Gravel at 0.25
    // over pure dirt leaves dirt 0.75 and gravel 0.25; grass at 0.5 over that gives 0.375, 0.125
    // and 0.5. It needs a share of at most 1.
    if (share <= 0) return;
    for (float& s : node)
        s *= 1 - share;
    node[static_cast<std::size_t>(m)] += share;
}

// How much of a patch lies at a node.
float PatchShare(const MaterialPatchData& p, const engine::HeightGrid& g, int i, int j) {
    // The disc, the noise and the slope multiply, so a node must meet all those the patch sets. A
    // patch that sets none keeps a share of 1 and covers the whole terrain.
    const Vec2 at = g.origin + Vec2(static_cast<float>(i), static_cast<float>(j)) * g.spacing;
    float share = 1;
    // With a radius of 10 and a blend of 4 the share is 1 up to 10 m from the centre, a half at 12
    // m and 0 from 14 m.
    if (p.at) share *= 1 - SmoothStep(p.radius, p.radius + p.blend, glm::length(at - *p.at));
    if (p.cover > 0) {
        const auto n = static_cast<float>(0.5 + 0.5 * RollingNoise(p.seed, 3, p.size,
                                                                   static_cast<double>(at.x),
                                                                   static_cast<double>(at.y)));
        // The cover is a threshold on the noise, not a measured area: 0.3 puts the edge at 0.7. A
        // blend of 4 over a size of 30 softens it by 0.133, so the share rises from 0.567 to
        // 0.833. The clamp keeps some softness even with a blend of 0.
        const float edge = 1 - p.cover, soft = std::clamp(p.blend / p.size, 0.02f, 0.3f);
        share *= SmoothStep(edge - soft, edge + soft, n);
    }
    if (p.steeper > 0) {
        // The normal's y is the cosine of the slope. Rounding can push it just past 1, where acos
        // gives NaN, hence the clamp.
        const float slope = glm::degrees(std::acos(std::clamp(g.NodeNormal(i, j).y, -1.0f, 1.0f)));
        // Fades over a fixed 6 degrees, whatever the blend: for a limit of 30 it is 0 at 27, a
        // half at 30 and 1 at 33.
        share *= SmoothStep(p.steeper - 3, p.steeper + 3, slope);
    }
    return share;
}

// A missing field gives index 0, dirt, without an error, so callers check Has first wherever a
// missing material means something else.
GroundMaterial MaterialByName(const JsonReader& r, const char* key) {
    return static_cast<GroundMaterial>(r.Choice(key, GroundMaterialNames(), 0));
}

}  // namespace

// The index of a name is cast straight to the enum, so a new material needs its place here, in the
// enum, in kGroundMaterials and in the table of LookOf alike.
const std::vector<std::string>& GroundMaterialNames() {
    static const std::vector<std::string> names{"dirt", "gravel", "grass", "sand",
                                                "snow", "mud",    "tarmac"};
    return names;
}

const GroundLook& LookOf(GroundMaterial m) {
    // Detail: blades, pebbles, ripples and clods, grain.
    static const GroundLook looks[kGroundMaterials] = {
        {Hex(0x9A7550),
         Hex(0x80603F),
         {0, 0.18f, 0.32f, 0.3f},
         0.04f,
         {0.62f, 0.5f, 0.36f, 0.5f},
         true},
        {Hex(0x9C968C),
         Hex(0x858079),
         {0, 0.75f, 0, 0.25f},
         0.06f,
         {0.7f, 0.68f, 0.64f, 0.4f},
         false},
        {Hex(0x5E9A3C), Hex(0x7BA84A), {0.6f, 0, 0.08f, 0.2f}, 0.03f, Color::clear, true},
        {Hex(0xD9BE8A),
         Hex(0xC8A874),
         {0, 0.05f, 0.45f, 0.18f},
         0.04f,
         {0.86f, 0.76f, 0.58f, 0.55f},
         true},
        {Hex(0xEEF2F6), Hex(0xDCE5EF), {0, 0, 0.2f, 0.1f}, 0.25f, {0.95f, 0.97f, 1, 0.5f}, true},
        {Hex(0x5B4632),
         Hex(0x4A3828),
         {0, 0.08f, 0.4f, 0.25f},
         0.35f,
         {0.35f, 0.27f, 0.2f, 0.45f},
         true},
        {Hex(0x4A4D52), Hex(0x55585C), {0, 0.18f, 0, 0.35f}, 0.12f, Color::clear, true},
    };
    // A value outside the enum gets the look at the nearer end of the table rather than a read
    // past it.
    return looks[std::clamp(static_cast<int>(m), 0, kGroundMaterials - 1)];
}

// Depends on nothing but the material and the place, as the noise's seed and size are fixed; that
// is what makes neighbouring surfaces of one material match.
Color GroundColourAt(GroundMaterial m, float x, float z) {
    const GroundLook& look = LookOf(m);
    // Noise of 0 gives the even mix. The factor of 0.6 instead of 0.5 lets the mix reach the full
    // variation already at a noise of about 0.83, and the clamp below holds it there.
    const auto n = static_cast<float>(
        0.5 + 0.6 * RollingNoise(97, 2, 40, static_cast<double>(x), static_cast<double>(z)));
    const float t = std::clamp(n, 0.0f, 1.0f);
    return {look.color.r + (look.variation.r - look.color.r) * t,
            look.color.g + (look.variation.g - look.color.g) * t,
            look.color.b + (look.variation.b - look.color.b) * t, 1};
}

// Nodes lie row by row, j counting rows. Indices past the border give the border's node, which
// SharesAt relies on when it asks for i + 1 or j + 1. The grid must have at least one column and
// one row.
const std::array<float, kGroundMaterials>& MaterialGrid::Node(int i, int j) const {
    i = std::clamp(i, 0, columns - 1);
    j = std::clamp(j, 0, rows - 1);
    return shares[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns) +
                  static_cast<std::size_t>(i)];
}

std::array<float, kGroundMaterials> MaterialGrid::SharesAt(float x, float z) const {
    const float gx = std::clamp((x - origin.x) / spacing, 0.0f, static_cast<float>(columns - 1));
    const float gz = std::clamp((z - origin.y) / spacing, 0.0f, static_cast<float>(rows - 1));
    // The cell stops one short of the last node, so that the far border is reached with a fraction
    // of 1: with 5 columns, gx = 4 gives i = 3 and u = 1. A single column gives i = 0 and u = 0.
    const int i = std::min(static_cast<int>(gx), std::max(columns - 2, 0));
    const int j = std::min(static_cast<int>(gz), std::max(rows - 2, 0));
    const float u = gx - static_cast<float>(i), v = gz - static_cast<float>(j);
    std::array<float, kGroundMaterials> out{};
    // Blends along x on the two rows, then between them. The four weights add up to 1, so shares
    // that sum to 1 at the nodes still do here.
    for (std::size_t m = 0; m < out.size(); ++m) {
        const float near = Node(i, j)[m] + (Node(i + 1, j)[m] - Node(i, j)[m]) * u;
        const float far = Node(i, j + 1)[m] + (Node(i + 1, j + 1)[m] - Node(i, j + 1)[m]) * u;
        out[m] = near + (far - near) * v;
    }
    return out;
}

void ReadTerrainMaterials(const JsonReader& r, TerrainData& t) {
    if (r.Has("material")) t.material = MaterialByName(r, "material");
    if (r.Has("materials") &&
        r.Objects("materials").size() > static_cast<std::size_t>(kMaxTerrainFeatures))
        r.Fail("materials", "at most " + std::to_string(kMaxTerrainFeatures) + " of them");
    for (const JsonReader& m : r.Objects("materials")) {
        // Raised on the terrain's own reader, so that the message names its field and not the
        // patch. An empty list of patches passes without a material.
        if (!t.material) r.Fail("material", "the terrain's own material under its patches");
        MaterialPatchData p;
        // Without this check a patch that forgot its material would silently become dirt.
        if (!m.Has("material")) m.Fail("material", "one of the ground materials");
        p.material = MaterialByName(m, "material");
        if (m.Has("at")) p.at = m.Vector2("at");
        p.radius = m.Number("radius", p.radius, Range{0, 5000});
        p.cover = m.Number("cover", 0, Range{0, 1});
        // PatchShare divides by the size, so it may not come down to 0.
        p.size = m.Number("size", p.size, Range{2, 5000});
        p.seed = static_cast<std::uint32_t>(m.Has("seed") ? m.Integer("seed", 0, 2147483647) : 1);
        p.steeper = m.Number("steeper", 0, Range{0, 89});
        p.blend = m.Number("blend", p.blend, Range{0, 500});
        t.materials.push_back(p);
    }
}

// None is kept apart from dirt: a piece without a material is skipped by MakeMaterialGrid and
// GroundMaterialAt.
std::optional<GroundMaterial> ReadPieceMaterial(const JsonReader& r) {
    if (!r.Has("material")) return std::nullopt;
    return MaterialByName(r, "material");
}

// The terrain's heights must be made before this is called, since their grid gives the layout and
// their normals the slopes; without them the result is null.
std::shared_ptr<const MaterialGrid> MakeMaterialGrid(const LevelData& level) {
    if (!level.terrain || !level.terrain->material || !level.terrain->heights) return nullptr;
    const TerrainData& t = *level.terrain;
    const engine::HeightGrid& g = *t.heights;
    auto grid = std::make_shared<MaterialGrid>();
    grid->columns = g.columns;
    grid->rows = g.rows;
    grid->spacing = g.spacing;
    grid->origin = g.origin;
    std::array<float, kGroundMaterials> base{};
    base[static_cast<std::size_t>(*t.material)] = 1;
    grid->shares.assign(static_cast<std::size_t>(g.columns) * static_cast<std::size_t>(g.rows),
                        base);
    // Unlike MaterialGrid::Node this does not clamp, so the loops below must stay within the grid.
    const auto node = [&](int i, int j) -> std::array<float, kGroundMaterials>& {
        return grid->shares[static_cast<std::size_t>(j) * static_cast<std::size_t>(g.columns) +
                            static_cast<std::size_t>(i)];
    };
    for (const MaterialPatchData& p : t.materials) {
        for (int j = 0; j < g.rows; ++j)
            for (int i = 0; i < g.columns; ++i)
                Lay(node(i, j), p.material, PatchShare(p, g, i, j));
    }
    // The course surfaces, each only over the nodes near it: first what lies round their
    // outlines, the last of the file first, then what lies inside them in the file's order. A
    // track laid over its wider border so keeps the border's material round it and its own
    // inside.
    struct Surface {
        GroundMaterial material;
        std::vector<Vec2> outline;
        int i0, i1, j0, j1;
    };
    constexpr float reach = kSurfaceMaterialMargin + kSurfaceMaterialBlend;
    std::vector<Surface> surfaces;
    for (const ShapeData& s : level.ground) {
        if (!s.draped || !s.material) continue;
        Surface f{*s.material, SurfaceOutline(s), 0, 0, 0, 0};
        Vec2 lo(1e30f), hi(-1e30f);
        for (const Vec2 p : f.outline) {
            lo = glm::min(lo, p - Vec2(reach));
            hi = glm::max(hi, p + Vec2(reach));
        }
        // Rounds down at the near side and up at the far side, then cuts to the grid. With nodes 2
        // m apart from 0, a box from 5 to 11 covers nodes 2 to 6. A surface wholly off the grid
        // gets a first index above its last, and its loops do not run.
        const auto first = [&](float v, float origin) {
            return std::max(0, static_cast<int>(std::floor((v - origin) / g.spacing)));
        };
        const auto last = [&](float v, float origin, int count) {
            return std::min(count - 1, static_cast<int>(std::ceil((v - origin) / g.spacing)));
        };
        f.i0 = first(lo.x, g.origin.x);
        f.i1 = last(hi.x, g.origin.x, g.columns);
        f.j0 = first(lo.y, g.origin.y);
        f.j1 = last(hi.y, g.origin.y, g.rows);
        surfaces.push_back(std::move(f));
    }
    const auto lay = [&](const Surface& f, bool inside) {
        for (int j = f.j0; j <= f.j1; ++j) {
            for (int i = f.i0; i <= f.i1; ++i) {
                const Vec2 at =
                    g.origin + Vec2(static_cast<float>(i), static_cast<float>(j)) * g.spacing;
                const float d = DistanceOutside(f.outline, at);
                // A node is laid by a surface in one of the two passes, never both; the outline
                // itself counts as inside.
                if ((d <= 0) != inside) continue;
                // Inside, d is 0 and the share 1, which replaces all that lay there. Outside it
                // stays 1 up to 1 m, is a half at 2.5 m and 0 from 4 m.
                Lay(node(i, j), f.material, 1 - SmoothStep(kSurfaceMaterialMargin, reach, d));
            }
        }
    };
    // For a border listed before its track, this pass lays the track's margin and then the
    // border's over it; the next pass covers the margin that falls within the border, then lays
    // the track itself.
    for (auto it = surfaces.rbegin(); it != surfaces.rend(); ++it)
        lay(*it, false);
    for (const Surface& f : surfaces)
        lay(f, true);
    return grid;
}

std::optional<GroundMaterial> GroundMaterialAt(const LevelData& level, float x, float z) {
    // Topmost means last in the level's list: heights are not compared.
    for (auto it = level.ground.rbegin(); it != level.ground.rend(); ++it) {
        if (!it->material) continue;
        const bool flat = it->draped || it->primitive == engine::Primitive::Box ||
                          it->primitive == engine::Primitive::Plane;
        if (flat && DistanceOutside(SurfaceOutline(*it), {x, z}) <= 0) return it->material;
    }
    if (!level.terrain || !level.terrain->materialGrid) return std::nullopt;
    const auto shares = level.terrain->materialGrid->SharesAt(x, z);
    // On a tie the material that comes first in the enum wins.
    const auto most = std::max_element(shares.begin(), shares.end());
    return static_cast<GroundMaterial>(most - shares.begin());
}

std::vector<Vec2> SurfaceOutline(const ShapeData& s) {
    std::vector<Vec2> pts;
    const Vec2 c{s.position.x, s.position.z};
    if (s.primitive == engine::Primitive::Cylinder) {
        // The corners lie on the rim, so the straight sides cut inside it by up to 0.9 percent of
        // the radius.
        constexpr int kSides = 24;
        for (int k = 0; k < kSides; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / kSides;
            pts.push_back(c + Vec2(0.5f * s.size.x * std::cos(a), 0.5f * s.size.z * std::sin(a)));
        }
        return pts;
    }
    const float cy = std::cos(glm::radians(s.rotation.y)),
                sy = std::sin(glm::radians(s.rotation.y));
    const float hx = 0.5f * s.size.x, hz = 0.5f * s.size.z;
    // Turned by the yaw alone. At 90 degrees a corner's offset along +x comes to lie along -z.
    for (const Vec2 d : {Vec2(-hx, -hz), Vec2(hx, -hz), Vec2(hx, hz), Vec2(-hx, hz)})
        pts.push_back(c + Vec2(cy * d.x + sy * d.y, -sy * d.x + cy * d.y));
    return pts;
}

}  // namespace game
