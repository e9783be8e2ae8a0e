// The relief of a level: reading its terrain, making the heights and standing the level on them.
// Sections:
//   heights    rolling ground, hand-given rows, hills, levelling, the rim
//   reading    the "terrain" object of a level file
//   placing    everything of the level stood on the ground
#include "content/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/json_reader.h"
#include "content/level_data.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// ---- heights ----------------------------------------------------------------------------------

std::uint32_t Mix(std::uint32_t h) {
    // Scrambles the bits so that neighbouring inputs give unrelated outputs. The products wrap
    // modulo 2^32, which is well defined for unsigned numbers; the same input gives the same
    // result on any platform, so a seed keeps its relief.
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// The value of lattice point (ix, iz): from -1 to 1.
double Lattice(std::uint32_t seed, std::int64_t ix, std::int64_t iz) {
    // Keeping the low 32 bits gives negative lattice points a definite value too: -1 becomes
    // 0xffffffff.
    const auto x = static_cast<std::uint32_t>(ix & 0xffffffff);
    const auto z = static_cast<std::uint32_t>(iz & 0xffffffff);
    // The nesting makes the order of the coordinates count, so the relief is not mirrored across
    // the diagonal x = z.
    const std::uint32_t h = Mix(seed ^ Mix(x * 0x9e3779b1u ^ Mix(z + 0x632be5abu)));
    // A hash of 0 maps to -1 and the largest, 4294967295, to 1.
    return static_cast<double>(h) / 4294967295.0 * 2 - 1;
}

double Smooth(double t) {
    return t * t * (3 - 2 * t);
}

// Smooth value noise with one lattice point a unit.
double ValueNoise(std::uint32_t seed, double x, double z) {
    // Floor rather than a plain cast, which would round towards zero: x = -0.3 belongs to cell -1
    // with a fraction of 0.7.
    const double fx = std::floor(x), fz = std::floor(z);
    const auto ix = static_cast<std::int64_t>(fx), iz = static_cast<std::int64_t>(fz);
    const double u = Smooth(x - fx), v = Smooth(z - fz);
    const double a = Lattice(seed, ix, iz), b = Lattice(seed, ix + 1, iz);
    const double c = Lattice(seed, ix, iz + 1), d = Lattice(seed, ix + 1, iz + 1);
    // Blends the four corners along x on both sides of the cell, then along z. A blend of values
    // from -1 to 1 stays in that range, which RollingNoise relies on.
    const double near = a + (b - a) * u, far = c + (d - c) * u;
    return near + (far - near) * v;
}

// A cubic that passes through p1 at t = 0 and p2 at t = 1; p0 and p3 just shape the slopes there.
// It may overshoot the numbers: 0, 1, 1, 0 gives 1.125 halfway.
double CatmullRom(double p0, double p1, double p2, double p3, double t) {
    return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                  (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
}

// The hand-given rows at x, z: smooth between the numbers, the edge's beyond them.
double RowsAt(const HeightRowsData& d, double x, double z) {
    // Rows run along z and the numbers in a row along x. Needs at least 2 by 2 numbers, all rows
    // as long as the first; ReadRows checks the rows.
    const int cols = static_cast<int>(d.rows.front().size());
    const int rows = static_cast<int>(d.rows.size());
    const double gx = std::clamp((x - d.min.x) / d.cell, 0.0, cols - 1.0);
    const double gz = std::clamp((z - d.min.y) / d.cell, 0.0, rows - 1.0);
    // The last column belongs to the cell before it: with 5 columns, gx = 4 gives i = 3 and a
    // fraction of 1, so i + 1 stays a real column.
    const int i = std::min(static_cast<int>(gx), cols - 2);
    const int j = std::min(static_cast<int>(gz), rows - 2);
    // The curve needs a neighbour on each side of the cell; outside the grid the edge number is
    // repeated.
    const auto at = [&](int r, int c) {
        return static_cast<double>(d.rows[static_cast<std::size_t>(std::clamp(r, 0, rows - 1))]
                                         [static_cast<std::size_t>(std::clamp(c, 0, cols - 1))]);
    };
    // Four curves along x, one for each row around the point, then one along z through their
    // results.
    double across[4];
    for (int k = 0; k < 4; ++k) {
        const int r = j - 1 + k;
        across[k] = CatmullRom(at(r, i - 1), at(r, i), at(r, i + 1), at(r, i + 2), gx - i);
    }
    return CatmullRom(across[0], across[1], across[2], across[3], gz - j);
}

// The distance from p to the nearest point of the segment a to b; `along` receives the metres from
// a to that point. A segment of no length counts as the point a, which avoids a division by zero.
double SegmentDistance(Vec2 p, Vec2 a, Vec2 b, double* along = nullptr) {
    const Vec2 ab = b - a;
    const double l2 = glm::dot(ab, ab);
    const double t = l2 > 0 ? std::clamp(glm::dot(p - a, ab) / l2, 0.0, 1.0) : 0.0;
    if (along) *along = t * std::sqrt(l2);
    const double dx = p.x - (a.x + ab.x * t), dz = p.y - (a.y + ab.y * t);
    return std::sqrt(dx * dx + dz * dz);
}

// A round hill, or a ridge with round ends when `to` is given. The profile is half a cosine wave:
// a height of 10 with a radius of 40 gives 10 on the line, 5 at 20 m and 0 at 40 m. Past the
// radius the cosine would rise again, hence the early zero. A negative height digs a hollow.
double HillAt(const HillData& h, Vec2 p) {
    const double d = SegmentDistance(p, h.at, h.to.value_or(h.at));
    if (d >= h.radius) return 0;
    return h.height * 0.5 * (1 + std::cos(3.14159265358979323846 * d / h.radius));
}

// 1 within `radius`, down to 0 at `radius` + `blend`.
double Weight(double d, double radius, double blend) {
    // With radius 10 and blend 8, a distance of 12 gives 0.84375 and 14 gives 0.5. A blend of 0
    // makes a sharp edge, and the second test returns before the division by it.
    if (d <= radius) return 1;
    if (blend <= 0 || d >= radius + blend) return 0;
    return 1 - Smooth((d - radius) / blend);
}

// Heights are stored row after row: i counts along x, j along z. There is no bounds check, so
// callers keep both inside the grid.
float& NodeRef(engine::HeightGrid& g, int i, int j) {
    return g.heights[static_cast<std::size_t>(j) * static_cast<std::size_t>(g.columns) +
                     static_cast<std::size_t>(i)];
}

Vec2 NodeAt(const engine::HeightGrid& g, int i, int j) {
    return g.origin + Vec2(static_cast<float>(i), static_cast<float>(j)) * g.spacing;
}

// Each cross-section of the ground along the path levelled, at the height the path's centre
// line has there, smoothed along the way.
void LevelCourse(engine::HeightGrid& g, const std::vector<Vec2>& path, double width, double blend) {
    // A width of 0 switches the levelling off, and a single point gives no direction to level
    // along.
    if (path.size() < 2 || width <= 0) return;
    // arc[k] is the distance travelled along the path on reaching point k.
    std::vector<double> arc(path.size(), 0);
    for (std::size_t k = 1; k < path.size(); ++k)
        arc[k] = arc[k - 1] + glm::length(path[k] - path[k - 1]);
    // The centre line's heights a metre apart, then their running mean over a width each way.
    const int samples = static_cast<int>(std::floor(arc.back())) + 1;
    std::vector<double> raw(static_cast<std::size_t>(samples));
    std::size_t seg = 1;
    for (int s = 0; s < samples; ++s) {
        // The samples go forwards, so `seg` never needs to step back and the path is walked once.
        while (seg + 1 < path.size() && arc[seg] < s)
            ++seg;
        // Two equal points in a row make a segment of no length; t is then 0 instead of a division
        // by zero.
        const double len = arc[seg] - arc[seg - 1];
        const double t = len > 0 ? std::clamp((s - arc[seg - 1]) / len, 0.0, 1.0) : 0.0;
        const Vec2 p = glm::mix(path[seg - 1], path[seg], static_cast<float>(t));
        // All heights are sampled before any node is changed, so the levelling does not feed on
        // its own result.
        raw[static_cast<std::size_t>(s)] = g.HeightAt(p.x, p.y);
    }
    // The mean takes in `reach` samples each way, at least 4: a width of 6 averages up to 13
    // heights, a width of 2 up to 9.
    const int reach = std::max(4, static_cast<int>(std::lround(width)));
    std::vector<double> mean(raw.size());
    for (int s = 0; s < samples; ++s) {
        double sum = 0;
        int n = 0;
        // Near the ends the window is cut short, and dividing by the samples really counted keeps
        // the mean from sinking there.
        for (int k = std::max(0, s - reach); k <= std::min(samples - 1, s + reach); ++k) {
            sum += raw[static_cast<std::size_t>(k)];
            ++n;
        }
        mean[static_cast<std::size_t>(s)] = sum / n;
    }
    const double half = width / 2;
    const engine::HeightGrid before = g;
    for (int j = 0; j < g.rows; ++j) {
        for (int i = 0; i < g.columns; ++i) {
            const Vec2 p = NodeAt(before, i, j);
            double best = 1e30, bestArc = 0;
            // Each node looks for the nearest segment of the whole path, so the work grows with
            // nodes times segments; LayOnTerrain limits the path's points and length beforehand.
            // Where the path comes back near itself the nearer pass sets the height, the earlier
            // one on a tie.
            for (std::size_t k = 1; k < path.size(); ++k) {
                double along = 0;
                const double d = SegmentDistance(p, path[k - 1], path[k], &along);
                if (d < best) {
                    best = d;
                    bestArc = arc[k - 1] + along;
                }
            }
            const double w = Weight(best, half, blend);
            if (w <= 0) continue;
            // The path's last part of a metre has no sample of its own: with 21 samples, 20.6 is
            // held at 20.
            const double at = std::clamp(bestArc, 0.0, samples - 1.0);
            const auto s0 = static_cast<std::size_t>(std::floor(at));
            const std::size_t s1 = std::min(s0 + 1, mean.size() - 1);
            const double target = mean[s0] + (mean[s1] - mean[s0]) * (at - static_cast<double>(s0));
            float& h = NodeRef(g, i, j);
            // Nodes within half the width take the target height outright; across the blend the
            // old height comes back gradually.
            h = static_cast<float>(h + (target - h) * w);
        }
    }
}

// The area levelled at the height the ground has come to there, or tilted with the slope of the
// hills there (`natural`: before any levelling).
void Flatten(engine::HeightGrid& g, const engine::HeightGrid& natural, const FlatData& f) {
    // A radius of 0 turns the area off, even when its blend is larger than 0.
    if (f.radius <= 0) return;
    // Unless a height is given, it is read from the grid as levelled so far, so an area on the
    // course joins the course's height.
    const double centre = f.height ? *f.height : g.HeightAt(f.at.x, f.at.y);
    double gx = 0, gz = 0;
    if (f.tilt) {
        const engine::HeightGrid& n = natural;
        // The slope is measured across points r metres to either side, at least one cell apart
        // from the middle so that they do not fall within the same cell's detail. With a radius of
        // 10 and cells of 3, r is 5; heights of 2 and 4 there give a slope of 0.2.
        const float r = std::max(f.radius * 0.5f, g.spacing);
        gx = (n.HeightAt(f.at.x + r, f.at.y) - n.HeightAt(f.at.x - r, f.at.y)) / (2.0 * r);
        gz = (n.HeightAt(f.at.x, f.at.y + r) - n.HeightAt(f.at.x, f.at.y - r)) / (2.0 * r);
    }
    const double reach = f.radius + f.blend;
    // Just the nodes in the square around the area are visited, cut to the grid. For an area
    // wholly outside the grid the first index passes the last and the loops do nothing.
    const int i0 =
        std::max(0, static_cast<int>(std::floor((f.at.x - reach - g.origin.x) / g.spacing)));
    const int i1 = std::min(g.columns - 1,
                            static_cast<int>(std::ceil((f.at.x + reach - g.origin.x) / g.spacing)));
    const int j0 =
        std::max(0, static_cast<int>(std::floor((f.at.y - reach - g.origin.y) / g.spacing)));
    const int j1 = std::min(g.rows - 1,
                            static_cast<int>(std::ceil((f.at.y + reach - g.origin.y) / g.spacing)));
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const Vec2 p = NodeAt(g, i, j);
            const double w = Weight(glm::length(p - f.at), f.radius, f.blend);
            if (w <= 0) continue;
            // A plane through the middle at height `centre`; without `tilt` both slopes are 0 and
            // it is level.
            const double target = centre + gx * (p.x - f.at.x) + gz * (p.y - f.at.y);
            float& h = NodeRef(g, i, j);
            h = static_cast<float>(h + (target - h) * w);
        }
    }
}

}  // namespace

// Adds layers of noise, each with half the height and half the wavelength of the one before: 60,
// 30 and 15 m with weights 1, 0.5 and 0.25. Dividing by the weights' sum, 1.75 here, keeps the
// result within -1 to 1, so the amplitude is a true limit. Each layer has its own seed, or all of
// them would share the same lattice values around the origin. The wavelength must not be 0.
double RollingNoise(std::uint32_t seed, int octaves, double wavelength, double x, double z) {
    double sum = 0, weights = 0, amp = 1, freq = 1 / wavelength;
    for (int o = 0; o < octaves; ++o) {
        sum += amp *
               ValueNoise(seed + static_cast<std::uint32_t>(o) * 1013904223u, x * freq, z * freq);
        weights += amp;
        amp *= 0.5;
        freq *= 2;
    }
    return weights > 0 ? sum / weights : 0;
}

// Builds the grid in a fixed order: rows, noise and hills are added up, then the course, the
// flats, the start and the bay are levelled, and the rim comes last. Each levelling works on the
// result of those before it, so where areas overlap the later one prevails, and the bay overrides
// the others.
engine::HeightGrid MakeHeights(const TerrainData& t, Vec2 areaMin, Vec2 areaMax, Vec2 start,
                               Vec2 bay, float bayRadius, const std::vector<Vec2>& path) {
    const Vec2 extent = areaMax - areaMin;
    // Nodes stand at both ends, so 60 m in cells of 3 needs 21. The small allowance stops a
    // rounding error in the division from adding a column. An extent of 61 m takes 22 nodes and
    // reaches 2 m past areaMax.
    const int columns = std::max(2, static_cast<int>(std::ceil(extent.x / t.cell - 1e-4)) + 1);
    const int rows = std::max(2, static_cast<int>(std::ceil(extent.y / t.cell - 1e-4)) + 1);
    engine::HeightGrid g = engine::HeightGrid::Flat(columns, rows, t.cell, areaMin);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const Vec2 p = NodeAt(g, i, j);
            double h = 0;
            if (t.rows) h += RowsAt(*t.rows, p.x, p.y);
            if (t.amplitude > 0)
                h += t.amplitude * RollingNoise(t.seed, t.octaves, t.wavelength, p.x, p.y);
            for (const HillData& hill : t.hills)
                h += HillAt(hill, p);
            NodeRef(g, i, j) = static_cast<float>(h);
        }
    }
    // Kept for the tilted areas: once the course is levelled, the hills' own slope can no longer
    // be read from g.
    const engine::HeightGrid natural = g;
    LevelCourse(g, path, t.courseWidth, t.courseBlend);
    for (const FlatData& f : t.flats)
        Flatten(g, natural, f);
    // The place comes from the level's start, not from the terrain object; a copy is changed
    // because t is const.
    FlatData s = t.start;
    s.at = start;
    Flatten(g, natural, s);
    FlatData b = t.bay;
    b.at = bay;
    // The caller has worked out the radius already; the one in t.bay may be negative, and Flatten
    // would then skip the bay.
    b.radius = bayRadius;
    Flatten(g, natural, b);
    // Scales the heights down to 0 at the border. With a rim of 12, a node 6 m inside keeps half
    // its height and one 3 m inside about 0.16 of it. This applies to levelled ground as well, so
    // a start or bay nearer the border than the rim is lowered with the rest.
    if (t.rim > 0) {
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                const Vec2 p = NodeAt(g, i, j);
                // Nodes past areaMax give a negative distance, which the clamp below turns into 0.
                const double edge =
                    std::min({p.x - areaMin.x, areaMax.x - p.x, p.y - areaMin.y, areaMax.y - p.y});
                NodeRef(g, i, j) *= static_cast<float>(Smooth(std::clamp(edge / t.rim, 0.0, 1.0)));
            }
        }
    }
    return g;
}

// ---- reading ----------------------------------------------------------------------------------

namespace {

constexpr Range kHeightRange{-1000, 1000};
constexpr Range kReachRange{0, 5000};

// `f` brings the defaults, and absent fields keep them. `placed` is false for the start and the
// bay, whose places the level itself gives.
FlatData ReadFlat(const JsonReader& r, FlatData f, bool placed) {
    if (placed) f.at = r.Vector2("at");
    f.radius = r.Number("radius", f.radius, kReachRange);
    f.blend = r.Number("blend", f.blend, kReachRange);
    // Left unset when absent, which tells Flatten to take the height from the ground.
    if (r.Has("height")) f.height = r.Number("height", kHeightRange);
    f.tilt = r.Flag("tilt", f.tilt);
    return f;
}

HeightRowsData ReadRows(const JsonReader& r) {
    HeightRowsData d;
    d.min = r.Vector2("min");
    d.cell = r.Number("cell", Range{0.5, 1000});
    d.rows = r.NumberRows("rows", 2, kMaxTerrainSide, kHeightRange);
    // RowsAt interpolates between two neighbouring rows, so a single one is not enough.
    if (d.rows.size() < 2) r.Fail("rows", "at least 2 rows of heights");
    if (d.rows.size() > static_cast<std::size_t>(kMaxTerrainSide))
        r.Fail("rows", "at most " + std::to_string(kMaxTerrainSide) + " rows of heights");
    // RowsAt takes the column count from the first row, and a shorter row would be read past its
    // end. The message names the row counting from 0.
    for (std::size_t k = 1; k < d.rows.size(); ++k) {
        if (d.rows[k].size() != d.rows.front().size()) {
            throw ContentError(r.File() + ": " + r.Where("rows") + "[" + std::to_string(k) +
                               "]: expected " + std::to_string(d.rows.front().size()) +
                               " heights as in the first row, found " +
                               std::to_string(d.rows[k].size()));
        }
    }
    return d;
}

}  // namespace

TerrainData ReadTerrain(const JsonReader& r) {
    TerrainData t;
    // The upper limit is the largest 32-bit signed number, so the cast to unsigned changes no
    // value.
    t.seed = static_cast<std::uint32_t>(r.Has("seed") ? r.Integer("seed", 0, 2147483647) : 1);
    t.amplitude = r.Number("amplitude", 0, Range{0, 100});
    t.wavelength = r.Number("wavelength", 60, Range{2, 5000});
    t.octaves = r.Has("octaves") ? r.Integer("octaves", 1, 6) : 3;
    if (auto rows = r.OptionalObject("heights")) t.rows = ReadRows(*rows);
    // Checks the length of a list before its items are read; an absent list passes.
    const auto most = [&](const char* key) {
        if (r.Has(key) && r.Objects(key).size() > static_cast<std::size_t>(kMaxTerrainFeatures))
            r.Fail(key, "at most " + std::to_string(kMaxTerrainFeatures) + " of them");
    };
    most("hills");
    most("flats");
    for (const JsonReader& h : r.Objects("hills")) {
        HillData hill;
        hill.at = h.Vector2("at");
        if (h.Has("to")) hill.to = h.Vector2("to");
        // The minimum also keeps HillAt from dividing by a radius of 0.
        hill.radius = h.Number("radius", Range{0.5, 5000});
        hill.height = h.Number("height", Range{-100, 100});
        t.hills.push_back(hill);
    }
    for (const JsonReader& f : r.Objects("flats"))
        t.flats.push_back(ReadFlat(f, FlatData{}, true));
    // The defaults held in TerrainData are passed in, so a file may change one field of the start
    // or the bay and keep the rest.
    if (auto s = r.OptionalObject("start")) t.start = ReadFlat(*s, t.start, false);
    if (auto b = r.OptionalObject("bay")) t.bay = ReadFlat(*b, t.bay, false);
    if (auto c = r.OptionalObject("course")) {
        t.courseWidth = c->Number("width", Range{0, 100});
        t.courseBlend = c->Number("blend", 8, Range{0, 100});
    }
    if (auto a = r.OptionalObject("area")) {
        t.areaMin = a->Vector2("min");
        t.areaMax = a->Vector2("max");
        // Both corners are set together, which lets LayOnTerrain test areaMin alone. Equal
        // coordinates are refused, as the area would have no extent.
        if (t.areaMin->x >= t.areaMax->x || t.areaMin->y >= t.areaMax->y)
            a->Fail("max", "a corner beyond min in x and z");
    }
    t.cell = r.Number("cell", 3, Range{0.5, 20});
    t.margin = r.Number("margin", 10, Range{0, 500});
    t.rim = r.Number("rim", 12, Range{0, 500});
    t.color = r.Colour("color", t.color);
    // Falls back to the colour read just above, so the two lines must stay in this order.
    t.secondColor = r.Colour("second", t.color);
    // The index of the name is cast straight to the enum, so SurfacePatternNames must list the
    // patterns in the enum's order.
    t.pattern = static_cast<engine::Pattern>(
        r.Choice("pattern", SurfacePatternNames(), static_cast<int>(t.pattern)));
    t.patternScale = r.Number("patternScale", t.patternScale, Range{0.001, 1000});
    ReadTerrainMaterials(r, t);
    return t;
}

// ---- placing ----------------------------------------------------------------------------------

namespace {

// Course surfaces (tracks, pads, discs at the joints, lines) are laid on the ground and follow
// it; everything else stands on it.
bool IsSurface(const ShapeData& s) {
    // A solid shape is never a surface, however thin. An upright cylinder counts as a disc up to
    // 0.05 thick.
    if (s.solid) return false;
    if (s.primitive == engine::Primitive::Plane) return true;
    return s.primitive == engine::Primitive::Cylinder && s.axis == engine::Axis::Y &&
           s.size.y <= 0.05f;
}

// The lowest ground under a shape's footprint (its middle, corners and sides): a piece on a slope
// sinks into it on the high side rather than floating on the low one.
float GroundUnder(const engine::HeightGrid& g, const ShapeData& s) {
    // Only the turn about the vertical is applied to the footprint; the other two angles are
    // ignored.
    const float c = std::cos(glm::radians(s.rotation.y)), sn = std::sin(glm::radians(s.rotation.y));
    const float hx = 0.5f * s.size.x, hz = 0.5f * s.size.z;
    float low = 1e30f;
    // Nine points: -1, 0 and 1 times the half size in each direction. If the ground under them
    // runs from 1.0 to 1.4, the shape stands at 1.0 and its high side is 0.4 deep in the slope.
    for (int a = -1; a <= 1; ++a) {
        for (int b = -1; b <= 1; ++b) {
            const float lx = a * hx, lz = b * hz;
            low = std::min(
                low, g.HeightAt(s.position.x + c * lx + sn * lz, s.position.z - sn * lx + c * lz));
        }
    }
    return low;
}

// The y of a shape is its height above the ground until it is stood here; adding keeps that gap.
// Standing the same shape twice would raise it twice.
void Stand(const engine::HeightGrid& g, ShapeData& s) {
    if (IsSurface(s)) {
        s.draped = true;
        s.position.y += g.HeightAt(s.position.x, s.position.z);
    } else {
        s.position.y += GroundUnder(g, s);
    }
}

void Stand(const engine::HeightGrid& g, Vec3& p) {
    p.y += g.HeightAt(p.x, p.z);
}

// The up direction of the ground under the bay, from the heights at its four corners.
Vec3 BayUp(const engine::HeightGrid& g, const ParkingSpotData& p) {
    // Uses the bay's x, z, turn and size but not its y, so it gives the same answer before and
    // after the bay is stood on the ground.
    const float c = std::cos(glm::radians(p.yaw)), s = std::sin(glm::radians(p.yaw));
    const auto corner = [&](float dx, float dz) {
        const float x = p.position.x + c * dx + s * dz, z = p.position.z - s * dx + c * dz;
        return Vec3(x, g.HeightAt(x, z), z);
    };
    const float hx = p.size.x * 0.5f, hz = p.size.y * 0.5f;
    // The cross product of the two diagonals is square to both, which balances the four corners
    // even when they do not lie in one plane.
    Vec3 n = glm::cross(corner(hx, hz) - corner(-hx, -hz), corner(-hx, hz) - corner(hx, -hz));
    // In this order of corners the product points down: on level ground its y is -8 * hx * hz, so
    // it is turned over.
    if (n.y < 0) n = -n;
    // A bay of no size has no diagonals; straight up is used rather than normalizing a zero
    // vector.
    return glm::length(n) > 1e-6f ? glm::normalize(n) : Vec3(0, 1, 0);
}

}  // namespace

// Makes the height grid and then shifts the level's items from heights above flat ground to
// heights on the relief. The level must have a terrain, and its start, bay, solution and items
// must be read already. Run it once for a level, since most heights are added to and not set.
void LayOnTerrain(LevelData& level, const JsonReader& r) {
    TerrainData& t = *level.terrain;
    Vec2 lo{0}, hi{0};
    // An area given in the file goes before the boundary, and the margin is then not added.
    if (t.areaMin) {
        lo = *t.areaMin;
        hi = *t.areaMax;
    } else if (level.boundary) {
        lo = level.boundary->min - Vec2(t.margin);
        hi = level.boundary->max + Vec2(t.margin);
    } else {
        r.Fail("area",
               "the ground's extent {\"min\": [x, z], \"max\": [x, z]} (the level has no "
               "boundary)");
    }
    // The same count as in MakeHeights, checked as a double before it is cast to int or any grid
    // is allocated. 600 m in cells of 3 comes to 201 points a side.
    const double columns = std::ceil((hi.x - lo.x) / t.cell - 1e-4) + 1;
    const double rows = std::ceil((hi.y - lo.y) / t.cell - 1e-4) + 1;
    if (columns > kMaxTerrainSide || rows > kMaxTerrainSide) {
        char found[96];
        std::snprintf(found, sizeof found, "found %g m (%.0f by %.0f points)", t.cell, columns,
                      rows);
        throw ContentError(r.File() + ": " + r.Where("cell") + ": expected a cell that keeps the " +
                           "grid within " + std::to_string(kMaxTerrainSide) + " points a side, " +
                           found);
    }
    std::vector<Vec2> path;
    float length = 0;
    for (const WaypointData& w : level.solution) {
        path.emplace_back(w.position.x, w.position.z);
        if (path.size() > 1) length += glm::length(path.back() - path[path.size() - 2]);
    }
    // The limits hold just when the course is levelled; with a width of 0 the path may be of any
    // length.
    if (t.courseWidth > 0 &&
        (path.size() > static_cast<std::size_t>(kMaxCoursePoints) || length > kMaxCourseLength)) {
        r.Fail("course", "a solution path of at most " + std::to_string(kMaxCoursePoints) +
                             " points and 20 km to level the ground along");
    }
    const ParkingSpotData& bay = level.parking;
    // A negative radius means "work it out": half the bay's diagonal and 1.5 m more, so a bay of 3
    // by 4 m gets 2.5 + 1.5 = 4 m. A radius of 0 is kept and leaves the bay unlevelled.
    const float bayRadius = t.bay.radius >= 0 ? t.bay.radius : 0.5f * glm::length(bay.size) + 1.5f;
    auto grid = std::make_shared<engine::HeightGrid>(
        MakeHeights(t, lo, hi, {level.startPosition.x, level.startPosition.z},
                    {bay.position.x, bay.position.z}, bayRadius, path));
    const engine::HeightGrid& g = *grid;
    // The terrain shares ownership of the grid, so it outlives this function.
    t.heights = grid;

    Stand(g, level.startPosition);
    for (ShapeData& s : level.ground)
        Stand(g, s);
    for (ShapeData& s : level.obstacles)
        Stand(g, s);
    level.parking.up = BayUp(g, level.parking);
    Stand(g, level.parking.position);
    for (Vec3& p : level.stars)
        Stand(g, p);
    for (Vec3& p : level.coins)
        Stand(g, p);
    for (SavePointData& s : level.savePoints)
        Stand(g, s.volume.position);
    for (DirectionData& d : level.directions)
        Stand(g, d.volume.position);
    for (MoverData& m : level.movers) {
        // The destination moves by as much as the body did, which keeps the mover's path as the
        // file gave it: a body raised by 1.5 has its destination raised by 1.5, whatever the
        // ground is there.
        const float before = m.body.position.y;
        Stand(g, m.body);
        m.destination.y += m.body.position.y - before;
        Stand(g, m.trigger.position);
    }
    for (ButtonData& b : level.buttons) {
        Stand(g, b.plate.position);
        Stand(g, b.gate.hinge);
    }
    if (level.finish) Stand(g, level.finish->position);
    for (PropData& p : level.props)
        Stand(g, p.position);
    // Set rather than added to: a waypoint lies right on the ground and any height it had is
    // dropped.
    for (WaypointData& w : level.solution)
        w.position.y = g.HeightAt(w.position.x, w.position.z);
    // A track is raised as a whole by the ground at its start; its pieces are laid from there and
    // do not follow the relief.
    if (level.ride) {
        for (TrackData& track : level.ride->tracks)
            Stand(g, track.position);
    }
}

}  // namespace game
