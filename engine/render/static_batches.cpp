#include "engine/render/static_batches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/hash.h"
#include "engine/render/shaders.h"

namespace engine {
namespace {

// One merged vertex: world position and normal, texture coordinates, the shape's colours and
// pattern settings (what instances carry per instance).
struct Vertex {
    float pos[3];
    float normal[3];
    float uv[2];
    float color[4];
    float color2[4];
    float emissive[4];
    float params[4];
};

constexpr std::size_t kVertexFloats = sizeof(Vertex) / sizeof(float);
static_assert(sizeof(Vertex) == kVertexFloats * sizeof(float));

// The ground's triangles split into n × n smaller ones (n from the longest edge): what a
// software rasteriser works out at the vertices, the haze with distance, then stays right
// across wide ground. Both halves of a rectangle have the same edges, so they split alike.
void SplitLongTriangles(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices,
                        float maxEdge) {
    std::vector<std::uint32_t> out;
    out.reserve(indices.size());
    const std::size_t triangles = indices.size() / 3;
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vertex corner[3] = {vertices[indices[t * 3]], vertices[indices[t * 3 + 1]],
                                  vertices[indices[t * 3 + 2]]};
        float longest = 0, shortest = 1e30f;
        for (int e = 0; e < 3; ++e) {
            const float* a = corner[e].pos;
            const float* b = corner[(e + 1) % 3].pos;
            const float length = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
            longest = std::max(longest, length);
            shortest = std::min(shortest, length);
        }
        // Only the wide faces seen from above: sides and narrow strips keep their few faces.
        const bool wide = corner[0].normal[1] > 0.7f && shortest >= maxEdge;
        const int n = wide ? std::clamp(static_cast<int>(std::ceil(longest / maxEdge)), 1, 32) : 1;
        if (n == 1) {
            out.insert(out.end(), indices.begin() + static_cast<std::ptrdiff_t>(t * 3),
                       indices.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3));
            continue;
        }
        // Row i, column j of the grid of points i + j <= n: weights (n-i-j, i, j) / n.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        auto at = [&](int i, int j) {
            return base + static_cast<std::uint32_t>(i * (n + 1) - i * (i - 1) / 2 + j);
        };
        for (int i = 0; i <= n; ++i) {
            for (int j = 0; j + i <= n; ++j) {
                const float w[3] = {static_cast<float>(n - i - j) / static_cast<float>(n),
                                    static_cast<float>(i) / static_cast<float>(n),
                                    static_cast<float>(j) / static_cast<float>(n)};
                float mixed[kVertexFloats] = {};
                for (int c = 0; c < 3; ++c) {
                    float f[kVertexFloats];
                    std::memcpy(f, &corner[c], sizeof f);
                    for (std::size_t k = 0; k < kVertexFloats; ++k)
                        mixed[k] += f[k] * w[c];
                }
                Vertex v{};
                std::memcpy(&v, mixed, sizeof v);
                vertices.push_back(v);
            }
        }
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j + i < n; ++j) {
                out.insert(out.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
                if (i + j + 1 < n)
                    out.insert(out.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        }
    }
    indices = std::move(out);
}

bool IsGround(const MeshInstance& m) {
    const Bounds b = BoundsOf(m.world, m.primitive == Primitive::Plane);
    return IsGroundShape(m, b.max - b.min);
}

void Put(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

}  // namespace

StaticBatches::~StaticBatches() {
    Clear();
}

void StaticBatches::Clear() {
    for (Group& g : groups_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    groups_.clear();
}

bool StaticBatches::Mergeable(const MeshInstance& m) {
    // The parking bay is painted by its own size, which only instances carry.
    return m.source && !m.movable && m.color.a >= 0.999f && m.pattern != Pattern::ParkingSpot &&
           m.drawDistance <= 0;
}

std::uint64_t StaticBatches::Hash(const MeshInstance& m) {
    std::uint64_t h = kHashSeed;
    h = HashBytes(h, &m.world, sizeof m.world);
    h = HashBytes(h, &m.color, sizeof m.color);
    h = HashBytes(h, &m.secondColor, sizeof m.secondColor);
    h = HashBytes(h, &m.emissive, sizeof m.emissive);
    const int kind[4] = {static_cast<int>(m.primitive), static_cast<int>(m.pattern), m.castShadows,
                         m.rough};
    h = HashBytes(h, kind, sizeof kind);
    const float f[4] = {m.patternScale, m.glossiness, m.shapeParam, m.part};
    h = HashBytes(h, f, sizeof f);
    return HashBytes(h, &m.convexKey, sizeof m.convexKey);
}

const MeshData& StaticBatches::Mesh(const MeshInstance& m) {
    const std::uint64_t key = MeshKeyOf(m);
    auto it = meshes_.find(key);
    if (it == meshes_.end()) it = meshes_.emplace(key, BuildMeshOf(m, coarse_)).first;
    return it->second;
}

void StaticBatches::Update(const std::vector<MeshInstance>& instances, std::vector<bool>& merged) {
    ++frame_;
    merged.assign(instances.size(), false);
    std::uint64_t signature = kHashSeed;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const MeshInstance& m = instances[i];
        if (!Mergeable(m)) continue;
        const std::uint64_t h = Hash(m);
        Track& t = tracks_[m.source];
        const bool firstSeen = t.seen < 0;
        if (firstSeen && IsGround(m)) {
            // The ground is merged when first seen: it hardly ever moves, and a software
            // rasteriser draws it right only merged (its wide faces split up).
            t.hash = h;
            t.stable = kStableFrames;
        } else if (t.hash != h || t.seen != frame_ - 1) {
            t.hash = h;
            t.stable = 0;
        } else if (t.stable < kStableFrames) {
            ++t.stable;
        }
        t.seen = frame_;
        if (t.stable >= kStableFrames) {
            merged[i] = true;
            signature = HashBytes(signature, &h, sizeof h);
        }
    }
    // Shapes that went away are forgotten.
    std::erase_if(tracks_, [this](const auto& kv) { return kv.second.seen != frame_; });
    if (signature != signature_) {
        signature_ = signature;
        Rebuild(instances, merged);
    }
}

namespace {

// A merged group while it is built: its world-space vertices and indices.
struct Building {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    Bounds bounds{Vec3(1e30f), Vec3(-1e30f)};
    int instances = 0;
};

// The shape's mesh in the world, with its colours and pattern on every vertex.
void AddShape(Building& b, const MeshInstance& m, const MeshData& mesh) {
    const auto base = static_cast<std::uint32_t>(b.vertices.size());
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m.world));
    const bool painted = mesh.paint.size() == mesh.vertices.size();
    const bool detailed = mesh.detail.size() == mesh.vertices.size();
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const MeshVertex& v = mesh.vertices[i];
        Vertex out{};
        const Vec3 p = Vec3(m.world * Vec4(v.position, 1));
        const Vec3 n = glm::normalize(normalMatrix * v.normal);
        std::memcpy(out.pos, &p, sizeof out.pos);
        std::memcpy(out.normal, &n, sizeof out.normal);
        out.uv[0] = v.uv.x;
        out.uv[1] = v.uv.y;
        Put(out.color, m.color);
        Put(out.color2, m.secondColor);
        Put(out.emissive, m.emissive);
        out.params[0] = static_cast<float>(m.pattern);
        out.params[1] = m.patternScale;
        out.params[2] = m.glossiness;
        out.params[3] = 0;
        if (painted) {
            // What the programs do with a painted vertex, baked in.
            const VertexPaint& p = mesh.paint[i];
            const Color c{m.color.r * p.color.x, m.color.g * p.color.y, m.color.b * p.color.z,
                          m.color.a};
            Put(out.color, c);
            if (p.gloss >= 0) out.params[2] = p.gloss;
            if (p.glow > 0 && m.emissive.a <= 0) Put(out.emissive, Color{c.r, c.g, c.b, p.glow});
        }
        if (detailed) std::memcpy(out.color2, &mesh.detail[i], sizeof out.color2);
        b.vertices.push_back(out);
    }
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        // Only the part the shape draws.
        if (painted && std::abs(mesh.paint[mesh.indices[t]].part - m.part) >= 0.5f) continue;
        for (std::size_t k = 0; k < 3; ++k)
            b.indices.push_back(base + mesh.indices[t + k]);
    }
}

// The group's buffers and vertex array.
void Upload(const Building& b, StaticBatches::Group& g) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(Vertex)),
                 b.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(b.indices.size() * sizeof(std::uint32_t)),
                 b.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    auto attrib = [&](GLuint loc, int n, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attrib(shaders::kPosition, 3, offsetof(Vertex, pos));
    attrib(shaders::kNormal, 3, offsetof(Vertex, normal));
    attrib(shaders::kUv, 2, offsetof(Vertex, uv));
    attrib(shaders::kColor, 4, offsetof(Vertex, color));
    attrib(shaders::kColor2, 4, offsetof(Vertex, color2));
    attrib(shaders::kEmissive, 4, offsetof(Vertex, emissive));
    attrib(shaders::kParams, 4, offsetof(Vertex, params));
    // The model and normal matrices are the identity: their arrays stay off and the
    // renderer sets their constant values.
    for (GLuint a = shaders::kModel0; a < shaders::kColor; ++a)
        glDisableVertexAttribArray(a);
    glBindVertexArray(0);
}

}  // namespace

void StaticBatches::Rebuild(const std::vector<MeshInstance>& instances,
                            const std::vector<bool>& merged) {
    Clear();
    ++rebuilds_;
    // By square of the ground, ground or not, pattern, shadow casting.
    std::map<std::tuple<int, int, bool, int, bool>, Building> building;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        if (!merged[i]) continue;
        const MeshInstance& m = instances[i];
        const MeshData& mesh = Mesh(m);
        if (mesh.indices.empty()) continue;
        Vec3 lo(1e30f), hi(-1e30f);
        for (const MeshVertex& v : mesh.vertices) {
            const Vec3 p = Vec3(m.world * Vec4(v.position, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const Vec3 centre = (lo + hi) * 0.5f;
        const auto cx = static_cast<int>(std::floor(centre.x / kCellSize));
        const auto cz = static_cast<int>(std::floor(centre.z / kCellSize));
        // The ground casts no shadow on anything worth the cost of drawing it into the map.
        const bool ground = IsGroundShape(m, hi - lo);
        Building& b =
            building[{cx, cz, ground, static_cast<int>(m.pattern), m.castShadows && !ground}];
        b.bounds.min = glm::min(b.bounds.min, lo);
        b.bounds.max = glm::max(b.bounds.max, hi);
        ++b.instances;
        AddShape(b, m, mesh);
    }
    for (auto& [key, b] : building) {
        if (std::get<2>(key)) SplitLongTriangles(b.vertices, b.indices, kGroundCell);
        Group g;
        g.ground = std::get<2>(key);
        g.pattern = std::get<3>(key);
        g.casters = std::get<4>(key);
        g.bottom = b.bounds.min.y;
        g.bounds = b.bounds;
        g.instances = b.instances;
        g.indices = static_cast<GLsizei>(b.indices.size());
        Upload(b, g);
        groups_.push_back(g);
    }
    // The ground after everything else, what lies on other ground first: the lowest point of a
    // track laid on a field, flat or with hills and dips, is above the field's.
    std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
        if (a.ground != b.ground) return !a.ground;
        return a.ground && a.bottom > b.bottom;
    });
}

}  // namespace engine
