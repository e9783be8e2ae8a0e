#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_api.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/scene_renderer.h"

namespace engine {

// Static geometry merged into a few vertex buffers: every shape that has not changed for a
// while (and rides on no moving body) is baked, in world space with its colours, into one buffer
// per pattern, so that the whole still part of a level goes out in a handful of draw calls. A
// software rasteriser pays a price for every instance it draws, so this matters there most.
class StaticBatches {
  public:
    struct Group {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indices = 0;
        Bounds bounds;  // world space, for culling
        int pattern = 0;
        bool ground = false;
        bool casters = false;
        float bottom = 0;   // lowest point, for drawing the ground laid on other ground first
        int instances = 0;  // shapes merged into it
    };

    // Frames a shape must stay the same before it is merged.
    static constexpr int kStableFrames = 30;
    // Merged geometry is gathered by squares of the ground this wide, so that what is out of
    // view can be left out.
    static constexpr float kCellSize = 128;
    // The longest edge of a merged ground triangle: its corners light and haze it, so it may not
    // be much longer; a software rasteriser pays for each triangle in each tile it touches, so
    // not much shorter either.
    static constexpr float kGroundCell = 64;

    // Coarse: round shapes with fewer faces, as the renderer draws them.
    explicit StaticBatches(bool coarse = false) : coarse_(coarse) {}
    ~StaticBatches();
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;

    // Looks at this frame's shapes: sets merged[i] for those the groups draw, and rebuilds the
    // groups when the set of merged shapes (or any of them) changed.
    void Update(const std::vector<MeshInstance>& instances, std::vector<bool>& merged);
    const std::vector<Group>& Groups() const { return groups_; }
    int Rebuilds() const { return rebuilds_; }

    // Whether a shape may ever be merged (opaque, still, with a pattern in world space, drawn at
    // any distance).
    static bool Mergeable(const MeshInstance& m);
    static std::uint64_t Hash(const MeshInstance& m);

  private:
    struct Track {
        std::uint64_t hash = 0;
        int stable = 0;
        std::int64_t seen = -1;
    };
    void Rebuild(const std::vector<MeshInstance>& instances, const std::vector<bool>& merged);
    void Clear();
    const MeshData& Mesh(const MeshInstance& m);

    std::unordered_map<const void*, Track> tracks_;
    std::map<std::uint64_t, MeshData> meshes_;
    std::vector<Group> groups_;
    std::uint64_t signature_ = 0;
    std::int64_t frame_ = 0;
    int rebuilds_ = 0;
    bool coarse_ = false;
};

}  // namespace engine
