/*
 * Puts a frame together: the 3D view goes straight into the window, or into an offscreen
 * framebuffer that is then resolved or stretched onto it, and the widgets follow at the window's
 * own size. ViewSize makes that choice for both halves of the frame from the sample count and the
 * render scale, so these must hold still between Prepare and Submit. SceneTarget keeps the
 * offscreen framebuffer from frame to frame until the size or the sample count changes. The call
 * counters run from Prepare to the end of Submit, where they become the frame's stats.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/render/gl_api.h"
#include "engine/render/gl_util.h"
#include "engine/render/program_cache.h"

namespace engine {

Renderer::Renderer() = default;

namespace {

// One triangle covers the window without a vertex buffer: vertices 0, 1 and 2 give p = (0,0),
// (2,0) and (0,2), so clip positions (-1,-1), (3,-1) and (-1,3). Inside the window vUv runs from 0
// to 1.
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
out vec4 outColor;
void main() { outColor = texture(uView, vUv); }
)";

}  // namespace

// Deletes GL objects, so the context they were made in must still be current.
Renderer::~Renderer() {
    ReleaseSceneTarget();
    gl::DeleteProgram(presentProgram_);
    if (presentVao_) glDeleteVertexArrays(1, &presentVao_);
}

bool Renderer::Init(const Options& options, std::string& error) {
    options_ = options;
    gl::ProgramCache::Use(options.programCache);
    SceneRenderer::Options so;
    so.shadows = options.shadows;
    so.shadowMapSize = options.shadowMapSize;
    so.lite = options.lite;
    if (!scene_.Init(so, error)) return false;
    if (!ui_.Init(error)) return false;
    return true;
}

// The scale is stored even with multisampling on, but ViewSize ignores it then.
void Renderer::SetRenderScale(float scale) {
    renderScale_ = std::clamp(scale, 0.5f, 1.0f);
}

unsigned Renderer::SceneTarget(int width, int height) {
    const bool scaled = width != targetW_ || height != targetH_;
    const int samples = options_.msaaSamples;
    if (fbo_ && !scaled && samples == targetSamples_) return fbo_;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int n = std::min(samples, maxSamples);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth takes the same sample count as the colour below, as a framebuffer with mixed counts is
    // incomplete. With n at 0 this is plain single-sample storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (n > 0) {
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    } else {
        // A texture, drawn onto the window by a shader of ours: a software rasteriser's own
        // scaling blit compiles a shader of its own on first use, a noticeable pause.
        if (colorTex_) glDeleteTextures(1, &colorTex_);
        // glTexStorage2D fixes a texture's size for good, so a new size needs a new texture.
        glGenTextures(1, &colorTex_);
        glBindTexture(GL_TEXTURE_2D, colorTex_);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Without clamping, the linear filter would blend the opposite edge into the window's
        // border pixels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Smooth edges and a scaled view are niceties: draw straight into the window instead.
        options_.msaaSamples = 0;
        // ViewSize goes offscreen for either setting, so both are reset; the next Submit then
        // finds the view in the window and releases what was made here.
        renderScale_ = 1;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetW_ = width;
    targetH_ = height;
    // The count asked for, not the clamped n: with 8 asked and 4 supported, storing 4 would never
    // match and the target would be rebuilt every frame.
    targetSamples_ = samples;
    return fbo_;
}

void Renderer::ReleaseSceneTarget() {
    if (!fbo_) return;
    glDeleteFramebuffers(1, &fbo_);
    GLuint rbs[] = {color_, depth_};
    glDeleteRenderbuffers(2, rbs);
    if (colorTex_) glDeleteTextures(1, &colorTex_);
    // Zeroed names make SceneTarget generate new ones and a second release do nothing.
    fbo_ = color_ = depth_ = colorTex_ = 0;
    targetW_ = targetH_ = 0;
    targetSamples_ = -1;
}

void Renderer::DrawFrame(int width, int height) {
    Prepare(width, height);
    Submit(width, height);
}

bool Renderer::ViewSize(int width, int height, int& sw, int& sh) const {
    // A multisampled view resolves only at its own size: it is never scaled.
    const float scale = options_.msaaSamples > 0 ? 1.0f : renderScale_;
    const bool offscreen = options_.msaaSamples > 0 || scale < 0.999f;
    // A 1920 by 1080 window at 0.75 gives 1440 by 810; the floor of 1 keeps a tiny window from
    // asking for empty storage.
    sw = offscreen ? std::max(1, static_cast<int>(std::lround(width * scale))) : width;
    sh = offscreen ? std::max(1, static_cast<int>(std::lround(height * scale))) : height;
    return offscreen;
}

void Renderer::Prepare(int width, int height) {
    gl::Calls() = {};
    int sw = 0, sh = 0;
    ViewSize(width, height, sw, sh);
    scene_.Prepare(sw, sh);
    ui_.Prepare(width, height);
}

void Renderer::Submit(int width, int height) {
    int sw = 0, sh = 0;
    const bool offscreen = ViewSize(width, height, sw, sh);
    if (!offscreen) ReleaseSceneTarget();
    const unsigned target = offscreen ? SceneTarget(sw, sh) : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, target ? sw : width, target ? sh : height);
    // glClear obeys the write masks: with depth writes left off by earlier drawing, the old depth
    // would stay.
    glDepthMask(GL_TRUE);
    // The sky covers whatever the scene leaves: only the depth (and the stencil that keeps
    // shadows from doubling) needs clearing.
    glStencilMask(0xff);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    scene_.Submit();
    if (target && options_.msaaSamples > 0) {
        // Resolved onto the window.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Binds the window for reading and drawing again, so the widgets land on it.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    } else if (target) {
        // Stretched onto the window.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        if (!presentProgram_) {
            std::string error;
            presentProgram_ = gl::BuildProgram(kPresentVertex, kPresentFragment, error);
            // Holds no attributes: the vertex shader works from gl_VertexID alone.
            glGenVertexArrays(1, &presentVao_);
        }
        // The triangle must replace every pixel whatever state the scene left. Only the offscreen
        // depth was cleared, so a depth test here would compare with the window's stale depth.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(presentProgram_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, colorTex_);
        glBindVertexArray(presentVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        gl::CountDraw(1);
    }
    // Read after the stretching draw is counted, so that draw belongs to the scene: 41 here and 53
    // after the widgets make 12 widget calls.
    const int sceneCalls = gl::Calls().drawCalls;
    ui_.Submit();
    stats_.drawCalls = gl::Calls().drawCalls;
    stats_.widgetDrawCalls = stats_.drawCalls - sceneCalls;
    stats_.triangles = gl::Calls().triangles;
    stats_.instances = scene_.InstancesDrawn();
    stats_.particles = scene_.ParticlesDrawn();
    stats_.uiQuads = static_cast<int>(ui_.Quads());
    // The share really drawn, after rounding: 1367 pixels at 0.5 become 684, about 0.5004. It is 1
    // when the offscreen target failed.
    stats_.renderScale = target ? static_cast<float>(sw) / static_cast<float>(width) : 1.0f;
    gl::ReleaseCompiler();
}

std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL reads bottom row first; pictures are stored top row first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle; with 5 rows, 0 and 4, then 1 and 3, while row
    // 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = px.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = px.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    for (std::size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;  // the window is opaque
    return px;
}

}  // namespace engine
