// The parts of the 3D view that only software rasterisers get: contact shadows in place of the
// shadow map, and a sky painted once into a cube instead of at every pixel of every frame, drawn
// only where the floor cannot be.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/render/gl_util.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shaders.h"
#include "engine/render/sky.h"
#include "engine/render/sky_shell.h"
#include "engine/render/static_batches.h"

namespace engine {
namespace {

constexpr int kSkyBoxSize = 128;
// A caster this far above the ground below it casts no shadow; nearer, a fainter one.
constexpr float kShadowFadeHeight = 5;
// Shadows fade out between these distances from the camera (metres along the ground): farther
// ones are a few pixels that still cost their faces.
constexpr float kShadowFadeStart = 60;
constexpr float kShadowReach = 90;

// The top of the highest ground surface under a point and not above it (a little leeway for
// what stands on it), or a very low number when there is none.
float GroundBelow(const std::vector<Bounds>& grounds, const Vec3& point) {
    float best = -1e30f;
    for (const Bounds& b : grounds) {
        if (point.x < b.min.x || point.x > b.max.x || point.z < b.min.z || point.z > b.max.z)
            continue;
        if (b.max.y <= point.y + 0.3f) best = std::max(best, b.max.y);
    }
    return best;
}

bool Round(Primitive p) {
    return p == Primitive::Sphere || p == Primitive::Cylinder || p == Primitive::Capsule ||
           p == Primitive::Cone || p == Primitive::Torus;
}

// The matrix that takes the unit box onto a caster's own shape bounds.
Mat4 ProxyMatrix(const MeshInstance& m) {
    if (m.primitive != Primitive::Convex || !m.convexPoints || m.convexPoints->empty())
        return m.world;
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : *m.convexPoints) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return m.world * glm::translate(Mat4(1), (lo + hi) * 0.5f) *
           glm::scale(Mat4(1), glm::max(hi - lo, Vec3(1e-3f)));
}

// The convex outline (counter-clockwise, seen from above) of points on the ground plane.
std::vector<glm::vec2> ConvexOutline(std::vector<glm::vec2> points) {
    std::sort(points.begin(), points.end(), [](const glm::vec2& a, const glm::vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// The shape's corners (a box) or two rings of eight (a cylinder), in the world.
std::vector<Vec3> ShadowCorners(const Mat4& proxy, bool round) {
    std::vector<Vec3> corners;
    for (float y : {-0.5f, 0.5f}) {
        if (round) {
            for (int i = 0; i < 8; ++i) {
                const float a = static_cast<float>(i) * 0.785398163f;
                corners.emplace_back(proxy * Vec4(0.5f * std::cos(a), y, 0.5f * std::sin(a), 1));
            }
        } else {
            for (float x : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f})
                    corners.emplace_back(proxy * Vec4(x, y, z, 1));
        }
    }
    return corners;
}

}  // namespace

std::vector<Vec3> ContactShadowOnItsSlope(const Mat4& proxy, bool round, const Vec3& sunDir) {
    const Vec3 up = glm::normalize(Vec3(proxy[1]));
    if (up.y > 0.9995f || up.y < 0.5f) return {};
    const Vec3 base(proxy * Vec4(0, -0.5f, 0, 1));
    const float facing = std::max(glm::dot(sunDir, up), 0.25f);
    std::vector<glm::vec2> points;
    for (const Vec3& p : ShadowCorners(proxy, round)) {
        const Vec3 q = p - sunDir * (std::max(glm::dot(p - base, up), 0.0f) / facing);
        points.emplace_back(q.x, q.z);
    }
    std::vector<Vec3> out;
    for (const glm::vec2& h : ConvexOutline(std::move(points)))
        out.emplace_back(h.x, base.y - (up.x * (h.x - base.x) + up.z * (h.y - base.z)) / up.y, h.y);
    return out;
}

std::vector<glm::vec2> ContactShadowOutline(const Mat4& proxy, bool round, float ground,
                                            const Vec3& sunDir) {
    // Each corner moved along the sunlight down onto the ground.
    std::vector<glm::vec2> points;
    for (const Vec3& p : ShadowCorners(proxy, round)) {
        const float run = std::max(p.y - ground, 0.0f) / std::max(sunDir.y, 0.25f);
        points.emplace_back(p.x - sunDir.x * run, p.z - sunDir.z * run);
    }
    return ConvexOutline(std::move(points));
}

GLsizei SceneRenderer::ContactShadows(const Vec3& cameraPos, float fogDistance,
                                      const Vec3& sunDir) {
    std::vector<Bounds> grounds;
    if (statics_) {
        for (const StaticBatches::Group& g : statics_->Groups())
            if (g.ground) grounds.push_back(g.bounds);
    }
    contactVertices_.clear();
    std::vector<const MeshInstance*> casters;
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        const MeshInstance& m = instances_[i];
        const Bounds b = BoundsOf(m.world, m.primitive == Primitive::Plane);
        if (IsGroundShape(m, b.max - b.min)) {
            if (!merged_[i]) grounds.push_back(b);
        } else if (m.castShadows && m.color.a >= 0.999f) {
            casters.push_back(&m);
        }
    }
    const float reach = std::min(std::max(fogDistance, 50.0f), kShadowReach);
    const float fadeStart = std::min(kShadowFadeStart, reach * 0.7f);
    for (const MeshInstance* m : casters) {
        const Mat4 proxy = ProxyMatrix(*m);
        const Bounds b = BoundsOf(proxy, false);
        const Vec3 c = b.Center();
        const float away = glm::length(Vec3(c.x, 0, c.z) - Vec3(cameraPos.x, 0, cameraPos.z));
        if (away >= reach) continue;
        float ground = GroundBelow(grounds, Vec3(c.x, b.min.y, c.z));
        // Nothing below (relief, whose bounds stand above it): right under it, on the slope it
        // leans with.
        const bool under = ground < -1e29f;
        if (under) ground = b.min.y;
        const float strength =
            (1 - std::clamp((b.min.y - ground) / kShadowFadeHeight, 0.0f, 1.0f)) *
            (1 - std::clamp((away - fadeStart) / (reach - fadeStart), 0.0f, 1.0f));
        if (strength < 0.05f) continue;
        std::vector<Vec3> outline;
        if (under) outline = ContactShadowOnItsSlope(proxy, Round(m->primitive), sunDir);
        if (outline.empty()) {
            for (const glm::vec2& p :
                 ContactShadowOutline(proxy, Round(m->primitive), ground, sunDir))
                outline.emplace_back(p.x, ground, p.y);
        }
        // A fan of triangles on the ground, each vertex with the shadow's strength.
        for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
            for (const Vec3& p : {outline[0], outline[i], outline[i + 1]})
                contactVertices_.insert(contactVertices_.end(), {p.x, p.y + 0.01f, p.z, strength});
        }
    }
    return static_cast<GLsizei>(contactVertices_.size() / 4);
}

void SceneRenderer::DrawContactShadows(GLsizei vertices, const Mat4& viewProj, const Vec3& sunDir) {
    if (!contactProgram_) {
        std::string error;
        contactProgram_ =
            gl::BuildProgram(shaders::kContactShadowVertex, shaders::kContactShadowFragment, error);
        if (!contactProgram_) {
            Log::Error("Shadows are off: " + error);
            options_.shadows = false;
            return;
        }
        glGenVertexArrays(1, &contactVao_);
        glGenBuffers(1, &contactVbo_);
        glBindVertexArray(contactVao_);
        glBindBuffer(GL_ARRAY_BUFFER, contactVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glBindVertexArray(0);
    }
    // What a shadowed patch keeps of its lit colour: the sky's light, a little of the sun's;
    // in the picture's gamma.
    const Lighting& l = lighting_;
    const Vec3 lit = l.skyAmbient + l.sunColor * std::max(sunDir.y, 0.0f);
    const Vec3 shaded = l.skyAmbient + l.sunColor * std::max(sunDir.y, 0.0f) * 0.18f;
    const Vec3 tint = glm::sqrt(glm::clamp(shaded / glm::max(lit, Vec3(1e-4f)), 0.0f, 1.0f));
    glUseProgram(contactProgram_);
    glUniformMatrix4fv(gl::Uniform(contactProgram_, "uViewProj"), 1, GL_FALSE,
                       glm::value_ptr(viewProj));
    glUniform3fv(gl::Uniform(contactProgram_, "uShadowTint"), 1, glm::value_ptr(tint));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    // Each pixel is darkened once, however many shadows cover it.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glBindVertexArray(contactVao_);
    glBindBuffer(GL_ARRAY_BUFFER, contactVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(contactVertices_.size() * sizeof(float)),
                 contactVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, vertices);
    ++drawCalls_;
    gl::CountDraw(vertices / 3);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

bool SceneRenderer::DrawSkyShell(const std::optional<SkyFloor>& floor, const Mat4& viewProj,
                                 const Vec3& cameraPos) {
    if (skyShellFailed_) return false;
    if (!floor || !SkyShellCovers(*floor, cameraPos)) return false;
    if (!skyShellProgram_) {
        std::string error;
        skyShellProgram_ =
            gl::BuildProgram(shaders::kSkyShellVertex, shaders::kSkyBoxFragment, error);
        if (!skyShellProgram_) {
            Log::Error("The sky is drawn over the whole view: " + error);
            skyShellFailed_ = true;
            return false;
        }
        glGenVertexArrays(1, &skyShellVao_);
        glGenBuffers(1, &skyShellVbo_);
        glBindVertexArray(skyShellVao_);
        glBindBuffer(GL_ARRAY_BUFFER, skyShellVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
        glBindVertexArray(0);
    }
    if (skySkirtFloor_ != floor) {
        std::vector<Vec3> shell = BuildSkyDome();
        skyDomeVertices_ = static_cast<GLsizei>(shell.size());
        const std::vector<Vec3> skirt = BuildSkySkirt(*floor);
        shell.insert(shell.end(), skirt.begin(), skirt.end());
        skySkirtVertices_ = static_cast<GLsizei>(skirt.size());
        glBindBuffer(GL_ARRAY_BUFFER, skyShellVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shell.size() * sizeof(Vec3)),
                     shell.data(), GL_STATIC_DRAW);
        skySkirtFloor_ = floor;
    }
    const GLuint p = skyShellProgram_;
    glUseProgram(p);
    glUniformMatrix4fv(gl::Uniform(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(gl::Uniform(p, "uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform1i(gl::Uniform(p, "uSkyBox"), 4);
    glBindVertexArray(skyShellVao_);
    // The dome sits round the camera; the skirt stays where the floor is.
    glUniform3fv(gl::Uniform(p, "uOffset"), 1, glm::value_ptr(cameraPos));
    glDrawArrays(GL_TRIANGLES, 0, skyDomeVertices_);
    const Vec3 none(0);
    glUniform3fv(gl::Uniform(p, "uOffset"), 1, glm::value_ptr(none));
    glDrawArrays(GL_TRIANGLES, skyDomeVertices_, skySkirtVertices_);
    drawCalls_ += 2;
    gl::CountDraw((skyDomeVertices_ + skySkirtVertices_) / 3);
    return true;
}

bool SceneRenderer::EnsureSkyBox() {
    if (skyBoxFailed_) return false;
    const SkyMaterial& sky = Sky::Current();
    std::uint64_t key = kHashSeed;
    for (const Color* c :
         {&sky.zenith, &sky.horizon, &sky.groundHaze, &sky.sunColor, &sky.cloudColor})
        key = HashBytes(key, c, sizeof *c);
    key = HashBytes(key, &sky.sunDirection, sizeof sky.sunDirection);
    key = HashBytes(key, &sky.cloudCover, sizeof sky.cloudCover);
    if (skyBoxTex_ && key == skyBoxKey_) return true;
    if (!skyBoxTex_) {
        glGenTextures(1, &skyBoxTex_);
        glBindTexture(GL_TEXTURE_CUBE_MAP, skyBoxTex_);
        glTexStorage2D(GL_TEXTURE_CUBE_MAP, 1, GL_RGBA8, kSkyBoxSize, kSkyBoxSize);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
            glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // The canvas lives only while the faces are painted (the sky changes with the level).
    glGenFramebuffers(1, &skyBoxFbo_);
    glGenRenderbuffers(1, &skyBoxCanvas_);
    glBindRenderbuffer(GL_RENDERBUFFER, skyBoxCanvas_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSkyBoxSize, kSkyBoxSize);
    glBindFramebuffer(GL_FRAMEBUFFER, skyBoxFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, skyBoxCanvas_);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, skyBoxFbo_);
    glViewport(0, 0, kSkyBoxSize, kSkyBoxSize);
    glDisable(GL_DEPTH_TEST);
    const GLuint noise = NoiseTexture();
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, noise);
    glActiveTexture(GL_TEXTURE0);
    // The faces as a cube map looks them up: +x, -x, +y, -y, +z, -z.
    const Vec3 forward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Vec3 up[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    const Mat4 proj = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 10.0f);
    // Each face is painted on a canvas and handed to the cube as pixels: a software rasteriser
    // waits for the frame so far whenever it looks up a texture that has been drawn into.
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSkyBoxSize) * kSkyBoxSize * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, skyBoxTex_);
    bool painted = ok;
    for (int face = 0; face < 6 && painted; ++face) {
        painted = PaintSky(proj * glm::lookAt(Vec3(0), forward[face], up[face]), Vec3(0), 0);
        glReadPixels(0, 0, kSkyBoxSize, kSkyBoxSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, 0, 0,
                        kSkyBoxSize, kSkyBoxSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &skyBoxFbo_);
    glDeleteRenderbuffers(1, &skyBoxCanvas_);
    skyBoxFbo_ = skyBoxCanvas_ = 0;
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glEnable(GL_DEPTH_TEST);
    if (!painted) {
        if (!ok) Log::Error("The sky is drawn the slow way: its faces cannot be painted");
        skyBoxFailed_ = true;
        return false;
    }
    // Later frames draw the cube: the painting program is built again for the next sky.
    gl::DeleteProgram(skyProgram_);
    skyProgram_ = 0;
    skyBoxKey_ = key;
    return true;
}

bool SceneRenderer::DrawSkyBox(const Mat4& viewProj, const Vec3& cameraPos) {
    if (skyBoxFailed_) return false;
    if (!skyBoxProgram_) {
        std::string error;
        skyBoxProgram_ = gl::BuildProgram(shaders::kSkyVertex, shaders::kSkyBoxFragment, error);
        if (!skyBoxProgram_) {
            Log::Error("The sky is drawn the slow way: " + error);
            skyBoxFailed_ = true;
            return false;
        }
    }
    const GLuint p = skyBoxProgram_;
    glUseProgram(p);
    const Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(gl::Uniform(p, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(gl::Uniform(p, "uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform1i(gl::Uniform(p, "uSkyBox"), 4);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    gl::CountDraw(1);
    return true;
}

}  // namespace engine
