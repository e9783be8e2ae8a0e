// The 3D view: meshes uploaded once per shape, instances drawn in batches, the merged still
// geometry, the shadow map, the sky and the particles. The frame is prepared in
// scene_prepare.cpp; this file sends it.
// Sections:
//   helpers       mesh keys, building a mesh for an instance, bounds
//   set-up        Init, the shadow map, uploads, programs
//   drawing       merged geometry, batches
//   Submit        its passes: StartShadows, DrawShadowMap, SetLighting, DrawOpaque, DrawGlass
//   sky and particles
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/frustum.h"
#include "engine/render/gl_util.h"
#include "engine/render/ground_detail.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mipmaps.h"
#include "engine/render/noise_texture.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_interpolation.h"
#include "engine/render/shaders.h"
#include "engine/render/sky.h"
#include "engine/render/sky_shell.h"
#include "engine/render/static_batches.h"

namespace engine {
namespace {

using Mat3 = glm::mat3;
// The noise texture and the ground detail texture both allocate this many levels. Immutable
// storage refuses more levels than the size can halve into, so kGroundDetailSize must be at least
// 256 as well.
constexpr int kNoiseLevels = 9;      // 256 down to 1
// Ten floats make a stride of 40 bytes. The attribute offsets in Init (0, 4 and 8 floats) and the
// order in which DrawParticles appends its values must change together with this.
constexpr int kParticleFloats = 10;  // position and size 4, colour 4, angle and look 2

}  // namespace

// Instances with equal keys share one uploaded mesh, so whatever BuildMeshOf reads to choose a
// shape has to be in the key. The top byte holds the primitive and the lower 56 bits hold what
// varies within it.
std::uint64_t MeshKeyOf(const MeshInstance& m) {
    const auto kind = static_cast<std::uint64_t>(m.primitive);
    const bool round = m.primitive == Primitive::Sphere || m.primitive == Primitive::Cylinder ||
                       m.primitive == Primitive::Cone;
    // Bit 55 sets the rough form apart from the smooth one. Rough on any other primitive changes
    // nothing here, just as BuildMeshOf falls through to the ordinary shape for it.
    if (m.rough && round) return (kind << 56) | (1ull << 55);
    // The mask keeps the content key out of the primitive's byte, so a hull and a model can never
    // collide. Two hulls share a mesh when the low 56 bits of their keys are equal.
    if (m.primitive == Primitive::Convex || m.primitive == Primitive::Model)
        return (kind << 56) ^ (m.convexKey & 0x00ffffffffffffffull);
    // The proportion is rounded to steps of 0.02: 1.5 gives 75, and 1.505 gives 75.25, which also
    // rounds to 75. The first of the two to be uploaded sets the shape for both.
    if (m.primitive == Primitive::Capsule || m.primitive == Primitive::Torus) {
        return (kind << 56) | static_cast<std::uint64_t>(std::lround(m.shapeParam * 50));
    }
    return kind << 56;
}

// Returns an empty mesh for a hull without points or a model without data. Upload then stores an
// index count of 0 and DrawBatches passes over it, so callers need no check of their own.
MeshData BuildMeshOf(const MeshInstance& m, bool coarse) {
    // Coarse round shapes have about half the faces: a software rasteriser pays for each one.
    const int around = coarse ? 12 : 0;
    // Rough comes before coarse: these shapes have so few sides already that the lite renderer
    // uses the same ones.
    if (m.rough) {
        switch (m.primitive) {
            case Primitive::Cylinder:
                return meshes::Cylinder(5);
            case Primitive::Cone:
                return meshes::Cone(6);
            case Primitive::Sphere:
                return meshes::Sphere(3, 6);
            default:
                break;
        }
    }
    switch (m.primitive) {
        case Primitive::Box:
            return meshes::Box();
        case Primitive::Plane:
            return meshes::Plane();
        case Primitive::Cylinder:
            return coarse ? meshes::Cylinder(around) : meshes::Cylinder();
        case Primitive::Cone:
            return coarse ? meshes::Cone(around) : meshes::Cone();
        case Primitive::Sphere:
            return coarse ? meshes::Sphere(7, around) : meshes::Sphere();
        case Primitive::Capsule:
            // A capsule's proportion is held at 1 or more, so 0.4 builds the same mesh as 1. The
            // key is made from the raw value, so the two are still uploaded separately.
            return coarse ? meshes::Capsule(std::max(1.0f, m.shapeParam), 4, around)
                          : meshes::Capsule(std::max(1.0f, m.shapeParam));
        case Primitive::Wedge:
            return meshes::Wedge();
        case Primitive::Torus:
            return coarse ? meshes::Torus(m.shapeParam, 14, 6) : meshes::Torus(m.shapeParam);
        case Primitive::Convex:
            return m.convexPoints ? meshes::ConvexHull(*m.convexPoints) : MeshData{};
        case Primitive::Model:
            return m.model ? m.model->unit : MeshData{};
    }
    return {};
}

// Carries the corners of the unit cube through the matrix and grows a box around them. A scale of
// 2 with a move of 10 along x gives x from 9 to 11. The w of the result is dropped, so the matrix
// must be affine. With flat set, the corners all lie at y = 0, as for a plane.
Bounds BoundsOf(const Mat4& m, bool flat) {
    // The box starts inside out, so that the first corner replaces both ends.
    Bounds b{Vec3(1e30f), Vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the side on one axis: i = 5 has bits 0 and 2 set and gives (0.5,
        // -0.5, 0.5).
        const Vec3 c((i & 1) ? 0.5f : -0.5f, flat ? 0.0f : ((i & 2) ? 0.5f : -0.5f),
                     (i & 4) ? 0.5f : -0.5f);
        const Vec3 p = Vec3(m * Vec4(c, 1));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// A wide shape counts as ground whatever its primitive. The limit is on the larger horizontal side
// and is exclusive: 40 by 40 is not ground, 41 by 2 is.
bool IsGroundShape(const MeshInstance& m, const Vec3& extent) {
    return m.primitive == Primitive::Plane || std::max(extent.x, extent.z) > 40;
}

namespace {

Vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

// Every call here goes to GL, so the context that made these objects must still be current when
// the renderer is destroyed.
SceneRenderer::~SceneRenderer() {
    auto release = [](GpuMesh& m) {
        if (!m.vao) return;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        if (m.paintVbo) glDeleteBuffers(1, &m.paintVbo);
    };
    for (auto& [key, m] : meshes_)
        release(m);
    if (contactVao_) glDeleteVertexArrays(1, &contactVao_);
    if (contactVbo_) glDeleteBuffers(1, &contactVbo_);
    for (GLuint p : scenePrograms_)
        gl::DeleteProgram(p);
    for (GLuint p : {shadowProgram_, skyProgram_, particleProgram_, contactProgram_, skyBoxProgram_,
                     skyShellProgram_})
        gl::DeleteProgram(p);
    if (skyBoxTex_) glDeleteTextures(1, &skyBoxTex_);
    if (skyBoxFbo_) glDeleteFramebuffers(1, &skyBoxFbo_);
    if (skyBoxCanvas_) glDeleteRenderbuffers(1, &skyBoxCanvas_);
    // GL ignores the name 0 when deleting, so the objects that were never made need no test here.
    GLuint buffers[] = {instanceVbo_, particleQuad_, particleVbo_, skyShellVbo_};
    glDeleteBuffers(4, buffers);
    GLuint vaos[] = {skyVao_, particleVao_, skyShellVao_};
    glDeleteVertexArrays(3, vaos);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (noiseTex_) glDeleteTextures(1, &noiseTex_);
    if (detailTex_) glDeleteTextures(1, &detailTex_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
}

// Needs a current GL context. On failure it returns false with the reason in error, and whatever
// was already made is left for the destructor.
bool SceneRenderer::Init(const Options& options, std::string& error) {
    options_ = options;
    // The plain program now; the patterned ones when a pattern first shows.
    if (!SceneProgram(0)) {
        error = "the scene program does not build";
        return false;
    }
    skyProgram_ = gl::BuildProgram(shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!skyProgram_) return false;
    // The shadow and particle programs are built when first needed: start-up stays short.
    glGenBuffers(1, &instanceVbo_);
    // No attributes are set up in this vertex array. PaintSky draws three bare vertices with it,
    // and a core profile refuses to draw with no vertex array bound.
    glGenVertexArrays(1, &skyVao_);

    // Particles: one quad, instanced.
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleQuad_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    // The corners are in triangle strip order, which is how DrawParticles draws them: the second
    // triangle reuses the last two corners of the first.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // An attribute pointer remembers the buffer bound at the moment it is set, so this bind must
    // come before the three pointers below. DrawParticles can then refill the same buffer each
    // frame without pointing again.
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei ps = kParticleFloats * sizeof(float);
    auto at = [](int floats) {
        return reinterpret_cast<const void*>(static_cast<std::size_t>(floats) * sizeof(float));
    };
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ps, at(0));
    // A divisor of 1 moves to the next record once for each particle. Attribute 0 keeps its
    // divisor of 0, so the same four corners are run through again for every particle.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ps, at(4));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, ps, at(8));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);

    return true;
}

// Made when a frame first draws with it (a few milliseconds): the boot screen before the first
// scene has no 3D view and shows sooner without it.
GLuint SceneRenderer::NoiseTexture() {
    if (noiseTex_) return noiseTex_;
    // Made on its own unit, where it is drawn from: the unit in use keeps what it holds.
    GLint unit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glActiveTexture(GL_TEXTURE3);
    glGenTextures(1, &noiseTex_);
    glBindTexture(GL_TEXTURE_2D, noiseTex_);
    const std::vector<std::uint8_t> noise = MakeNoiseTexture();
    // This storage is fixed in size once made: the upload below fills the levels, from 0 to
    // kNoiseLevels - 1, and cannot add one.
    glTexStorage2D(GL_TEXTURE_2D, kNoiseLevels, GL_RGBA8, kNoiseSize, kNoiseSize);
    UploadWithMipmaps(noise, kNoiseSize, kNoiseSize, 4, 0, kNoiseSize - 1, kNoiseLevels - 1);
    // One mip level at a time: blending two costs a software rasteriser twice the lookups.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    options_.lite ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glActiveTexture(static_cast<GLenum>(unit));
    return noiseTex_;
}

// Made when a frame first draws the ground pattern: levels without it never hold it, nor does
// the lite renderer, which works its detail out.
GLuint SceneRenderer::GroundDetailTexture() {
    if (detailTex_) return detailTex_;
    GLint unit = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    // Unit 5 is the one SceneProgram gives to uDetail, and DrawOpaque binds the texture there
    // again each frame.
    glActiveTexture(GL_TEXTURE5);
    glGenTextures(1, &detailTex_);
    glBindTexture(GL_TEXTURE_2D, detailTex_);
    glTexStorage2D(GL_TEXTURE_2D, kNoiseLevels, GL_RGBA8, kGroundDetailSize, kGroundDetailSize);
    UploadWithMipmaps(MakeGroundDetailTexture(), kGroundDetailSize, kGroundDetailSize, 4, 0,
                      kGroundDetailSize - 1, kNoiseLevels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    options_.lite ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glActiveTexture(static_cast<GLenum>(unit));
    return detailTex_;
}

// Looks at the plan's opaque batches and at all merged groups, without a frustum test. A ground
// group behind the camera is therefore enough to have the detail texture made.
bool SceneRenderer::DrawsGround(const Plan& plan) const {
    constexpr int ground = static_cast<int>(Pattern::Ground);
    for (const Batch& b : plan.batches)
        if (b.pattern == ground) return true;
    if (statics_) {
        for (const StaticBatches::Group& g : statics_->Groups())
            if (g.pattern == ground) return true;
    }
    return false;
}

// Does its work once: later calls return at the texture test, even after a failure. It leaves
// framebuffer 0 bound, so the caller has to save its own target and bind it again, as StartShadows
// does.
void SceneRenderer::EnsureShadowMap() {
    if (shadowTex_ || !options_.shadows) return;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, options_.shadowMapSize,
                 options_.shadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Filtered comparisons soften the shadows' edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup now returns the result of a comparison instead of a depth. With LEQUAL, a point at
    // depth 0.4 against a stored 0.5 gives 1 (lit), and one at 0.6 gives 0 (in shadow).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // The framebuffer has depth and no colour attachment, so colour writes and reads are switched
    // off. Desktop GL may otherwise count it as incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Shadows are off: the shadow map cannot be drawn into");
        options_.shadows = false;  // drawn without shadows rather than not at all
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the data into GPU buffers, so the caller may drop it afterwards. It ends with no vertex
// array bound, so a caller that was in the middle of drawing must bind its own again.
SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshData& data) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(shaders::kNormal);
    glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(shaders::kUv);
    glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // The index buffer's binding is stored in the vertex array, unlike that of GL_ARRAY_BUFFER. It
    // must be bound while m.vao is bound and must stay bound until m.vao is released, or draws
    // with this mesh find no indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    // A painted model's colours, gloss and glow by the vertex; other meshes take the
    // attributes' constant values (no change to the shape's own).
    if (!data.paint.empty()) {
        // One index reads both the vertices and the paint, so data.paint needs an entry for each
        // vertex, in the same order.
        glGenBuffers(1, &m.paintVbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.paintVbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.paint.size() * sizeof(VertexPaint)),
                     data.paint.data(), GL_STATIC_DRAW);
        const GLsizei paintStride = sizeof(VertexPaint);
        glEnableVertexAttribArray(shaders::kPaint);
        glVertexAttribPointer(shaders::kPaint, 4, GL_FLOAT, GL_FALSE, paintStride,
                              reinterpret_cast<const void*>(offsetof(VertexPaint, color)));
        glEnableVertexAttribArray(shaders::kGlowPart);
        glVertexAttribPointer(shaders::kGlowPart, 2, GL_FLOAT, GL_FALSE, paintStride,
                              reinterpret_cast<const void*>(offsetof(VertexPaint, glow)));
    }
    // Per-instance attributes come from the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Runs over the attribute locations as one unbroken range, from kModel0 to kParams. Only the
    // enabling and the divisor are set here: the pointers depend on where a batch starts, and
    // PointInstances sets them before each draw.
    for (GLuint a = shaders::kModel0; a <= shaders::kParams; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return m;
}

// Uploads on the first request for a key and returns the stored mesh from then on. Since Upload
// changes the vertex array binding, call this while preparing and not between a bind and its draw.
const SceneRenderer::GpuMesh& SceneRenderer::MeshFor(const MeshInstance& inst) {
    const std::uint64_t key = MeshKeyOf(inst);
    auto it = meshes_.find(key);
    if (it == meshes_.end())
        it = meshes_.emplace(key, Upload(BuildMeshOf(inst, options_.lite))).first;
    return it->second;
}

// Makes instance 0 of the next draw the one at index first, by moving the pointers rather than by
// using a base instance. The mesh's vertex array must already be bound, since the pointers are
// recorded in it.
void SceneRenderer::PointInstances(GLint first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // One record is the model matrix (floats 0 to 15), the normal matrix (16 to 24), then four
    // groups of four starting at 25, 29, 33 and 37. That is 41 floats, and instanceData_ must be
    // filled in the same order.
    const GLsizei stride = kInstanceFloats * sizeof(float);
    auto at = [&](int floats) {
        return reinterpret_cast<const void*>(
            (static_cast<std::size_t>(first) * kInstanceFloats + static_cast<std::size_t>(floats)) *
            sizeof(float));
    };
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(shaders::kModel0 + static_cast<GLuint>(c), 4, GL_FLOAT, GL_FALSE,
                              stride, at(c * 4));
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(shaders::kNormal0 + static_cast<GLuint>(c), 3, GL_FLOAT, GL_FALSE,
                              stride, at(16 + c * 3));
    glVertexAttribPointer(shaders::kColor, 4, GL_FLOAT, GL_FALSE, stride, at(25));
    glVertexAttribPointer(shaders::kColor2, 4, GL_FLOAT, GL_FALSE, stride, at(29));
    glVertexAttribPointer(shaders::kEmissive, 4, GL_FLOAT, GL_FALSE, stride, at(33));
    glVertexAttribPointer(shaders::kParams, 4, GL_FLOAT, GL_FALSE, stride, at(37));
}

// Returns the program for a pattern, built on first use, and leaves it in use with this frame's
// lighting set. A pattern out of range is clamped. The result is 0 only when the plain program
// itself does not build.
GLuint SceneRenderer::SceneProgram(int pattern) {
    pattern = std::clamp(pattern, 0, kPatterns - 1);
    // The lite grass and dirt track are flat colours: one program (each costs a software
    // rasteriser about a megabyte).
    if (options_.lite && pattern == 3) pattern = 2;
    // A reference to the slot, so that assigning to p below also stores the program for the next
    // call.
    GLuint& p = scenePrograms_[pattern];
    if (!p) {
        std::string error;
        const std::string vertex = options_.lite
                                       ? std::string(shaders::kSceneFinish) +
                                             shaders::kSceneInputs + shaders::kLiteSceneVertex
                                       : std::string(shaders::kSceneInputs) + shaders::kSceneVertex;
        const std::string fragment =
            std::string(shaders::kSceneFinish) + shaders::kScenePatterns +
            (options_.lite ? shaders::kLiteSceneFragment : shaders::kSceneFragment);
        // The pattern, the lite switch and the number of lamps are compiled in. A change between
        // lit and unlit therefore needs new programs, which is why SetLighting drops them all when
        // programsLit_ changes.
        p = gl::BuildProgram(vertex.c_str(), fragment.c_str(), error,
                             "#define PATTERN " + std::to_string(pattern) + "\n" +
                                 (options_.lite ? "#define LITE\n" : "") + "#define LAMPS " +
                                 std::to_string(programsLit_ ? LampCount() : 0) + "\n");
        if (!p) {
            Log::Error("Surface pattern " + std::to_string(pattern) + " cannot be drawn: " + error);
            // The plain program is stored in the failed pattern's slot, so the next call finds the
            // slot filled and neither builds nor logs again.
            if (pattern != 0) return p = SceneProgram(0);
            return 0;
        }
        // Uniforms can only be set on the program in use. The units are a property of the program
        // and last as long as it does, so once is enough; they must match those DrawOpaque binds:
        // 2, 3 and 5.
        glUseProgram(p);
        glUniform1i(gl::Uniform(p, "uShadowMap"), 2);
        glUniform1i(gl::Uniform(p, "uNoise"), 3);
        glUniform1i(gl::Uniform(p, "uDetail"), 5);
        // A fresh program holds none of the lighting, even if the slot's earlier program was given
        // it this frame.
        lightingSet_[pattern] = false;
    }
    glUseProgram(p);
    // Lighting is sent at a program's first use after SetLighting and skipped for the rest of the
    // frame. Programs that draw nothing this frame cost nothing.
    if (!lightingSet_[pattern]) {
        const Lighting& l = lighting_;
        glUniformMatrix4fv(gl::Uniform(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(l.viewProj));
        glUniformMatrix4fv(gl::Uniform(p, "uShadowMatrix"), 1, GL_FALSE,
                           glm::value_ptr(shadowMatrix_));
        glUniform3fv(gl::Uniform(p, "uSunDir"), 1, glm::value_ptr(l.sunDir));
        glUniform3fv(gl::Uniform(p, "uSunColor"), 1, glm::value_ptr(l.sunColor));
        glUniform3fv(gl::Uniform(p, "uSkyAmbient"), 1, glm::value_ptr(l.skyAmbient));
        glUniform3fv(gl::Uniform(p, "uGroundAmbient"), 1, glm::value_ptr(l.groundAmbient));
        glUniform3fv(gl::Uniform(p, "uCameraPos"), 1, glm::value_ptr(l.cameraPos));
        glUniform3fv(gl::Uniform(p, "uFogColor"), 1, glm::value_ptr(l.fog));
        glUniform1f(gl::Uniform(p, "uFogDistance"), l.fogDistance);
        glUniform1f(gl::Uniform(p, "uShadowOn"), l.shadows ? 1.0f : 0.0f);
        if (programsLit_) SetLamps(p, l.lamps, LampCount());
        lightingSet_[pattern] = true;
    }
    return p;
}

// Has two uses. In the view it draws either the ground groups or the others and picks their
// programs. In the shadow pass it ignores ground, draws the groups that cast and keeps the shadow
// program the caller has set. The frustum must be that of the pass: the camera's or the light's.
void SceneRenderer::DrawMerged(bool ground, bool shadowPass, const Frustum& view) {
    if (!statics_) return;
    bool identity = false;
    for (const StaticBatches::Group& g : statics_->Groups()) {
        if (shadowPass ? !g.casters : g.ground != ground) continue;
        if (g.indices == 0 || !view.Intersects(g.bounds)) continue;
        if (!shadowPass) SceneProgram(g.pattern);
        // These constants belong to the context and not to a vertex array, so they are set once,
        // before the first group that passes the tests, and hold for the rest of the call.
        if (!identity) {
            // Merged vertices are in world space: identity model and normal matrices.
            for (int c = 0; c < 4; ++c)
                glVertexAttrib4f(shaders::kModel0 + static_cast<GLuint>(c), c == 0, c == 1, c == 2,
                                 c == 3);
            for (int c = 0; c < 3; ++c)
                glVertexAttrib3f(shaders::kNormal0 + static_cast<GLuint>(c), c == 0, c == 1,
                                 c == 2);
            identity = true;
        }
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indices, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
        gl::CountDraw(g.indices / 3);
        if (!shadowPass) instancesDrawn_ += g.instances;
    }
}

// The shadow pass draws only the first casters of each batch, so the batch must list them ahead of
// the rest. With first 10, count 6 and casters 4, the shadow pass draws instances 10 to 13 and the
// view draws 10 to 15.
void SceneRenderer::DrawBatches(const std::vector<Batch>& batches, bool shadowPass) {
    // No pattern is -1, so the first batch drawn always selects its program, whatever was in use
    // before the call.
    int current = -1;
    for (const Batch& b : batches) {
        const GLsizei n = shadowPass ? b.casters : b.count;
        if (n <= 0 || b.mesh->indexCount == 0) continue;
        if (!shadowPass && b.pattern != current) {
            current = b.pattern;
            SceneProgram(current);
        }
        // The vertex array comes first: PointInstances writes into the one that is bound.
        glBindVertexArray(b.mesh->vao);
        PointInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, n);
        ++drawCalls_;
        gl::CountDraw(static_cast<long>(b.mesh->indexCount / 3) * n);
        if (!shadowPass) instancesDrawn_ += n;
    }
}

// The order of the passes matters. StartShadows decides shadowOn_ and DrawShadowMap works out
// shadowMatrix_, both of which the lighting needs. Glass and particles blend with what is behind
// them, so they follow the opaque shapes and the sky.
void SceneRenderer::Submit() {
    if (!plan_) return;
    ReleaseProgramsOfOtherScenes();
    const Plan& plan = *plan_;
    if (!plan.cam) {
        // Nothing looks at the scene (the boot screen, whose page covers the window): its sky's
        // horizon colour, not the sky painted with programs and a cube of its own, which made
        // the game's first frame a tenth slower.
        const Color c = Sky::Current().horizon;
        glClearColor(c.r, c.g, c.b, 1);
        // A clear obeys the depth mask: with writing off, the old depths would stay.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // One upload holds the instances of all batches, and each batch finds its own through first.
    // Giving the buffer new storage each frame lets the driver go on reading last frame's data
    // without a wait.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    // Meshes without paint draw as they are (the values are the context's, not a vertex
    // array's: set once a frame).
    glVertexAttrib4fv(shaders::kPaint, shaders::kNoPaint);
    glVertexAttrib2f(shaders::kGlowPart, 0, 0);
    if (StartShadows(plan)) DrawShadowMap(plan);
    SetLighting(plan);
    DrawOpaque(plan);
    DrawGlass(plan);
    if (plan.cam) DrawParticles(plan.viewProj, plan.view);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}

// Goes by the scene's name, so loading a scene of the same name again keeps its programs. Slot 0,
// the plain program, stays because any scene may need it and other patterns fall back on it.
void SceneRenderer::ReleaseProgramsOfOtherScenes() {
    const std::string& scene = Engine::Current().ActiveScene().name;
    if (scene == programsScene_) return;
    programsScene_ = scene;
    for (int pattern = 1; pattern < kPatterns; ++pattern) {
        gl::DeleteProgram(scenePrograms_[pattern]);
        scenePrograms_[pattern] = 0;
    }
}

// Returns whether this frame gets a shadow map, and makes the map and its program when first
// needed. The sun must stand above y = 0.05, about 3 degrees for a unit direction. A failure
// clears options_.shadows, so later frames do not try again.
bool SceneRenderer::StartShadows(const Plan& plan) {
    // The shadow map around where the camera looks.
    // A software rasteriser pays more for a shadow map's extra pass and its lookup at every
    // pixel than for anything else in the frame: it gets contact shadows instead.
    shadowOn_ = options_.shadows && !options_.lite && plan.cam && plan.sunDir.y > 0.05f;
    if (shadowOn_) {
        GLint targetFbo = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &targetFbo);
        EnsureShadowMap();
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFbo));
        // Read again because EnsureShadowMap switches the option off when the map cannot be drawn
        // into.
        shadowOn_ = options_.shadows;
    }
    if (shadowOn_ && !shadowProgram_) {
        std::string error;
        shadowProgram_ = gl::BuildProgram(shaders::kShadowVertex, shaders::kShadowFragment, error);
        if (!shadowProgram_) {
            Log::Error("Shadows are off: " + error);
            options_.shadows = shadowOn_ = false;
        }
    }
    return shadowOn_;
}

// Draws the casters' depths as the sun sees them and leaves in shadowMatrix_ the way from the
// world to that map. The caller's framebuffer and viewport are put back at the end, since the view
// is drawn into them next.
void SceneRenderer::DrawShadowMap(const Plan& plan) {
    GLint targetFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &targetFbo);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float half = plan.shadowHalf;
    const Vec3 focus = plan.shadowFocus;
    // lookAt breaks down when up runs along the line of sight, which happens with the sun almost
    // overhead, so z takes over there.
    const Vec3 up = std::abs(plan.sunDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The eye stands 120 from the focus towards the sun. With the planes at 1 and 300, the map
    // takes in casters up to 119 nearer the sun than the focus and surfaces up to 180 beyond it.
    Mat4 lightView = glm::lookAt(focus + plan.sunDir * 120.0f, focus, up);
    // Snap to whole texels so that shadows do not crawl as the camera moves.
    const float texel = 2 * half / static_cast<float>(options_.shadowMapSize);
    // The world's origin serves as the fixed point. With half 51.2 and a map of 2048 a texel is
    // 0.05: an origin at 10.03 is 200.6 texels, rounds to 201 and is moved by 0.02 to 10.05. This
    // steadies the shadows only while half stays the same from frame to frame.
    Vec4 o = lightView * Vec4(0, 0, 0, 1);
    lightView = glm::translate(Mat4(1), Vec3(std::round(o.x / texel) * texel - o.x,
                                             std::round(o.y / texel) * texel - o.y, 0)) *
                lightView;
    const Mat4 lightProj = glm::ortho(-half, half, -half, half, 1.0f, 300.0f);
    const Mat4 lightVP = lightProj * lightView;
    // Clip space runs from -1 to 1 but texture coordinates and stored depth run from 0 to 1:
    // halving and adding 0.5 takes -1 to 0 and 1 to 1.
    const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    shadowMatrix_ = bias * lightVP;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, options_.shadowMapSize, options_.shadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a face cast, so that open and flat shapes throw a shadow from either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the light. Without it, rounding makes lit
    // surfaces shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(gl::Uniform(shadowProgram_, "uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightVP));
    DrawBatches(plan.batches, true);
    // These batches are drawn here and not by DrawOpaque. The plan's glass is not drawn into the
    // map, so it casts no shadow.
    DrawBatches(plan.shadowOnly, true);
    DrawMerged(false, true, Frustum::FromMatrix(lightVP));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Gathers the frame's values without sending them; SceneProgram sends them as each program comes
// into use. It must run after StartShadows and before the first scene draw.
void SceneRenderer::SetLighting(const Plan& plan) {
    const SkyMaterial& sky = Sky::Current();
    Lighting& l = lighting_;
    l.viewProj = plan.viewProj;
    l.sunDir = plan.sunDir;
    // The intensity is multiplied in before the squaring, so an intensity of 2 gives four times
    // the light.
    const Vec3 sunColor = Rgb(sky.sunColor) * sky.sunIntensity;
    l.sunColor = sunColor * sunColor;  // the shader lights in linear colours
    const Vec3 amb = Rgb(sky.ambient);
    l.skyAmbient = amb * amb * 0.9f;
    l.groundAmbient = l.skyAmbient * 0.45f;
    l.cameraPos = plan.camPos;
    l.fog = Rgb(sky.groundHaze);
    l.fogDistance = sky.fogDistance;
    l.shadows = shadowOn_;
    l.lamps = plan.lamps;
    if (plan.lit != programsLit_) {
        programsLit_ = plan.lit;
        for (GLuint& program : scenePrograms_) {
            gl::DeleteProgram(program);
            program = 0;
        }
    }
    std::fill(std::begin(lightingSet_), std::end(lightingSet_), false);
}

// Sends three arrays of four floats a lamp: position with the inverse square of the reach, colour
// with the cone's slope, direction with the cone's cosine. The count must be the LAMPS the program
// was built with, so that leftover lamps are overwritten with dark ones.
void SceneRenderer::SetLamps(GLuint program, const std::vector<LampLight>& lamps, int count) {
    // The lamps not there light nothing: no colour, and a reach of a metre.
    float pos[kMostLamps * 4], color[kMostLamps * 4] = {}, spot[kMostLamps * 4];
    count = std::clamp(count, 0, kMostLamps);
    // For a range of 10 the fourth position value is 0.01, which times the squared distance
    // reaches 1 at the range. For a cone cosine of 0.5 the slope is 2 / 0.5 = 4: from the edge at
    // 0.5, the light is full at a cosine of 0.75. The floor of 0.001 keeps a very narrow cone from
    // dividing by zero.
    for (int i = 0; i < count; ++i) {
        const bool on = i < static_cast<int>(lamps.size());
        const LampLight l = on ? lamps[static_cast<std::size_t>(i)] : LampLight{};
        const float* at = glm::value_ptr(l.position);
        std::copy(at, at + 3, pos + i * 4);
        pos[i * 4 + 3] = on ? 1 / (l.range * l.range) : 1;
        if (on) std::copy(glm::value_ptr(l.color), glm::value_ptr(l.color) + 3, color + i * 4);
        // A spot's light rises from nothing at its cone's edge to full halfway to its axis.
        color[i * 4 + 3] = l.cosHalfAngle < -1 ? 1 : 2 / std::max(1 - l.cosHalfAngle, 1e-3f);
        std::copy(glm::value_ptr(l.direction), glm::value_ptr(l.direction) + 3, spot + i * 4);
        spot[i * 4 + 3] = l.cosHalfAngle;
    }
    glUniform4fv(gl::Uniform(program, "uLampPos"), count, pos);
    glUniform4fv(gl::Uniform(program, "uLampColor"), count, color);
    glUniform4fv(gl::Uniform(program, "uLampSpot"), count, spot);
}

void SceneRenderer::DrawOpaque(const Plan& plan) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the world is left-handed
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE2);
    // Without shadows nothing stays bound here, and uShadowOn is sent as 0.
    glBindTexture(GL_TEXTURE_2D, shadowOn_ ? shadowTex_ : 0);
    const GLuint noise = NoiseTexture();
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, noise);
    if (!options_.lite && DrawsGround(plan)) {  // the lite detail is worked out
        const GLuint detail = GroundDetailTexture();
        glActiveTexture(GL_TEXTURE5);
        glBindTexture(GL_TEXTURE_2D, detail);
    }
    glActiveTexture(GL_TEXTURE0);
    // What stands on the ground first, then the ground: it is hidden before it is shaded.
    // A software rasteriser gets the whole frame in one hand-over, after the widgets: each
    // flush in between wakes all its threads and walks every tile once more.
    std::vector<Batch> upright, ground;
    for (const Batch& b : plan.batches)
        (b.ground ? ground : upright).push_back(b);
    // Both lists keep the plan's order, so batches of one pattern that were neighbours stay
    // together and the program changes no more than it must.
    DrawBatches(upright, false);
    DrawMerged(false, false, plan.frustum);
    DrawMerged(true, false, plan.frustum);
    DrawBatches(ground, false);
    if (plan.contact > 0) DrawContactShadows(plan.contact, plan.viewProj, plan.sunDir);
    // The sky comes after everything opaque, so that pixels already covered need not be shaded for
    // it.
    DrawSky(plan.skyFloor, plan.viewProj, plan.camPos);
}

void SceneRenderer::DrawGlass(const Plan& plan) {
    if (plan.glass.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Glass is still tested against the opaque depths but writes none, so one pane does not cut
    // out another behind it. The panes blend in the order of plan.glass.
    glDepthMask(GL_FALSE);
    DrawBatches(plan.glass, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawSky(const std::optional<SkyFloor>& floor, const Mat4& viewProj,
                            const Vec3& cameraPos) {
    // The first frame paints the sky itself: the cube's faces wait for the second, so that
    // the window shows something as soon as it can.
    if (options_.lite && skiesDrawn_++ > 0 && EnsureSkyBox()) {
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_CUBE_MAP, skyBoxTex_);
        glActiveTexture(GL_TEXTURE0);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        // The box is tried only when the shell does not draw. If neither does, the sky is painted
        // directly below.
        const bool drawn =
            DrawSkyShell(floor, viewProj, cameraPos) || DrawSkyBox(viewProj, cameraPos);
        glDepthMask(GL_TRUE);
        if (drawn) return;
    }
    // Unscaled time keeps the sky moving when the game's own time is slowed or stopped.
    if (!PaintSky(viewProj, cameraPos, static_cast<float>(Time::UnscaledTime()))) return;
    ++drawCalls_;
    gl::CountDraw(1);
}

// Returns false when there is no program to paint with. A program that is not there is built
// again, but skyFailed_ allows one failed attempt, so the error is logged once and not every
// frame.
bool SceneRenderer::PaintSky(const Mat4& viewProj, const Vec3& cameraPos, float time) {
    if (!skyProgram_ && !skyFailed_) {
        std::string error;
        skyProgram_ = gl::BuildProgram(shaders::kSkyVertex, shaders::kSkyFragment, error);
        if (!skyProgram_) {
            Log::Error("The sky cannot be drawn: " + error);
            skyFailed_ = true;
        }
    }
    if (!skyProgram_) return false;
    const SkyMaterial& sky = Sky::Current();
    glUseProgram(skyProgram_);
    const GLuint p = skyProgram_;
    // The inverse takes points on the screen back into the world, which gives each pixel its
    // direction from the camera. viewProj must therefore be invertible.
    const Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(gl::Uniform(p, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(gl::Uniform(p, "uCameraPos"), 1, glm::value_ptr(cameraPos));
    const Vec3 zenith = Rgb(sky.zenith), horizon = Rgb(sky.horizon), haze = Rgb(sky.groundHaze);
    const Vec3 sun = Rgb(sky.sunColor), cloud = Rgb(sky.cloudColor);
    const Vec3 sunDir = glm::normalize(sky.sunDirection);
    glUniform3fv(gl::Uniform(p, "uZenith"), 1, glm::value_ptr(zenith));
    glUniform3fv(gl::Uniform(p, "uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(gl::Uniform(p, "uGroundHaze"), 1, glm::value_ptr(haze));
    glUniform3fv(gl::Uniform(p, "uSunDir"), 1, glm::value_ptr(sunDir));
    glUniform3fv(gl::Uniform(p, "uSunColor"), 1, glm::value_ptr(sun));
    glUniform3fv(gl::Uniform(p, "uCloudColor"), 1, glm::value_ptr(cloud));
    glUniform1f(gl::Uniform(p, "uCloudCover"), sky.cloudCover);
    glUniform1f(gl::Uniform(p, "uTime"), time);
    // Relies on the noise texture being bound to unit 3 already; DrawOpaque does so before it
    // draws the sky.
    glUniform1i(gl::Uniform(p, "uNoise"), 3);
    glDepthMask(GL_FALSE);
    // Culling is left off afterwards, so what follows the sky must switch it on if it needs it.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    return true;
}

// Gathers the particles of all systems into one buffer and draws them with a single call. They are
// not sorted by distance: they blend in the order the systems and their particles are listed.
void SceneRenderer::DrawParticles(const Mat4& viewProj, const Mat4& view) {
    particleData_.clear();
    for (ParticleSystem* ps : particles_) {
        const float look = static_cast<float>(ps->look);
        for (const ParticleSystem::Particle& pt : ps->Particles()) {
            const Color c = ps->ColorOf(pt);
            const float size = ps->SizeOf(pt);
            // An alpha of 0.002 is about half a step of an 8-bit channel, so such a particle would
            // not show. Dropping it here saves its upload and its blending.
            if (c.a <= 0.002f || size <= 0) continue;
            particleData_.insert(particleData_.end(), {pt.position.x, pt.position.y, pt.position.z,
                                                       size, c.r, c.g, c.b, c.a, pt.angle, look});
        }
    }
    // Each particle kept adds exactly ten floats, so 250 floats are 25 particles.
    const auto n = static_cast<GLsizei>(particleData_.size() / kParticleFloats);
    particlesDrawn_ = n;
    if (n == 0 || particlesFailed_) return;
    if (!particleProgram_) {
        std::string error;
        particleProgram_ =
            gl::BuildProgram(shaders::kParticleVertex, shaders::kParticleFragment, error);
        if (!particleProgram_) {
            Log::Error("Particles are off: " + error);
            particlesFailed_ = true;
            return;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                 particleData_.data(), GL_STREAM_DRAW);
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(gl::Uniform(particleProgram_, "uViewProj"), 1, GL_FALSE,
                       glm::value_ptr(viewProj));
    // The camera's right and up axes in the world, from the view matrix rows.
    const Vec3 right(view[0][0], view[1][0], view[2][0]);
    // glm indexes the column first, so the second row of the view matrix is read as [0][1],
    // [1][1], [2][1]. The rows of its rotation are the camera's axes, and a quad built along them
    // faces the camera.
    const Vec3 up(view[0][1], view[1][1], view[2][1]);
    glUniform3fv(gl::Uniform(particleProgram_, "uRight"), 1, glm::value_ptr(right));
    glUniform3fv(gl::Uniform(particleProgram_, "uUp"), 1, glm::value_ptr(up));
    glEnable(GL_BLEND);
    // The colour is added as the shader gives it, so the shader must already have multiplied it by
    // alpha. A colour given with alpha 0 is then pure added light. DrawGlass uses the other form,
    // where the blend does the multiplying.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
    ++drawCalls_;
    // A strip of four corners is two triangles for each particle.
    gl::CountDraw(2L * n);
    // Depth writing must be on again before the next clear, which would otherwise leave the depths
    // as they are.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
