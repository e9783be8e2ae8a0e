#include "engine/render/static_batches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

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

void Put(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

bool IsGround(const MeshInstance& m, const Vec3& ext) {
    return m.primitive == Primitive::Plane || std::max(ext.x, ext.z) > 40;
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
    return m.source && !m.movable && m.color.a >= 0.999f && m.pattern != Pattern::ParkingSpot;
}

std::uint64_t StaticBatches::Hash(const MeshInstance& m) {
    std::uint64_t h = 1469598103934665603ull;
    h = Mix(h, &m.world, sizeof m.world);
    h = Mix(h, &m.color, sizeof m.color);
    h = Mix(h, &m.secondColor, sizeof m.secondColor);
    h = Mix(h, &m.emissive, sizeof m.emissive);
    const int kind[3] = {static_cast<int>(m.primitive), static_cast<int>(m.pattern), m.castShadows};
    h = Mix(h, kind, sizeof kind);
    const float f[3] = {m.patternScale, m.glossiness, m.shapeParam};
    h = Mix(h, f, sizeof f);
    return Mix(h, &m.convexKey, sizeof m.convexKey);
}

const MeshData& StaticBatches::Mesh(const MeshInstance& m) {
    const std::uint64_t key = MeshKeyOf(m);
    auto it = meshes_.find(key);
    if (it == meshes_.end()) it = meshes_.emplace(key, BuildMeshOf(m)).first;
    return it->second;
}

void StaticBatches::Update(const std::vector<MeshInstance>& instances, std::vector<bool>& merged) {
    ++frame_;
    merged.assign(instances.size(), false);
    std::uint64_t signature = 1469598103934665603ull;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const MeshInstance& m = instances[i];
        if (!Mergeable(m)) continue;
        const std::uint64_t h = Hash(m);
        Track& t = tracks_[m.source];
        if (t.hash != h || t.seen != frame_ - 1) {
            t.hash = h;
            t.stable = 0;
        } else if (t.stable < kStableFrames) {
            ++t.stable;
        }
        t.seen = frame_;
        if (t.stable >= kStableFrames) {
            merged[i] = true;
            signature = Mix(signature, &h, sizeof h);
        }
    }
    // Shapes that went away are forgotten.
    std::erase_if(tracks_, [this](const auto& kv) { return kv.second.seen != frame_; });
    if (signature != signature_) {
        signature_ = signature;
        Rebuild(instances, merged);
    }
}

void StaticBatches::Rebuild(const std::vector<MeshInstance>& instances,
                            const std::vector<bool>& merged) {
    Clear();
    ++rebuilds_;
    struct Building {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        Bounds bounds{Vec3(1e30f), Vec3(-1e30f)};
        int instances = 0;
    };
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
        const bool ground = IsGround(m, hi - lo);
        Building& b =
            building[{cx, cz, ground, static_cast<int>(m.pattern), m.castShadows && !ground}];
        b.bounds.min = glm::min(b.bounds.min, lo);
        b.bounds.max = glm::max(b.bounds.max, hi);
        ++b.instances;
        const auto base = static_cast<std::uint32_t>(b.vertices.size());
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m.world));
        for (const MeshVertex& v : mesh.vertices) {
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
            b.vertices.push_back(out);
        }
        for (std::uint32_t index : mesh.indices)
            b.indices.push_back(base + index);
    }
    for (auto& [key, b] : building) {
        Group g;
        g.ground = std::get<2>(key);
        g.pattern = std::get<3>(key);
        g.casters = std::get<4>(key);
        g.top = b.bounds.max.y;
        g.bounds = b.bounds;
        g.instances = b.instances;
        g.indices = static_cast<GLsizei>(b.indices.size());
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
        groups_.push_back(g);
    }
    // The ground highest first, after everything else.
    std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
        if (a.ground != b.ground) return !a.ground;
        return a.ground && a.top > b.top;
    });
}

}  // namespace engine
