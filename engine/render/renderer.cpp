#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/gl_util.h"

namespace engine {

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    GLuint rbs[] = {msaaColor_, msaaDepth_};
    glDeleteRenderbuffers(2, rbs);
}

bool Renderer::Init(const Options& options, std::string& error) {
    options_ = options;
    SceneRenderer::Options so;
    so.shadows = options.shadows;
    so.shadowMapSize = options.shadowMapSize;
    auto t0 = std::chrono::steady_clock::now();
    if (!scene_.Init(so, error)) return false;
    auto t1 = std::chrono::steady_clock::now();
    if (!ui_.Init(error)) return false;
    auto t2 = std::chrono::steady_clock::now();
    if (std::getenv("TP_STATS"))
        std::printf("scene init %.1f ui init %.1f\n",
                    std::chrono::duration<double, std::milli>(t1 - t0).count(),
                    std::chrono::duration<double, std::milli>(t2 - t1).count());
    return true;
}

void Renderer::EnsureTarget(int width, int height) {
    if (options_.msaaSamples <= 0) return;
    if (msaaFbo_ && width == targetW_ && height == targetH_) return;
    if (!msaaFbo_) {
        glGenFramebuffers(1, &msaaFbo_);
        glGenRenderbuffers(1, &msaaColor_);
        glGenRenderbuffers(1, &msaaDepth_);
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int samples = std::min(options_.msaaSamples, maxSamples);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        options_.msaaSamples = 0;  // smooth edges are a nicety; draw without them
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetW_ = width;
    targetH_ = height;
}

void Renderer::DrawFrame(int width, int height) {
    gl::Calls().drawCalls = 0;
    EnsureTarget(width, height);
    const bool msaa = options_.msaaSamples > 0 && msaaFbo_;
    glBindFramebuffer(GL_FRAMEBUFFER, msaa ? msaaFbo_ : 0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.5f, 0.7f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    static const char* skip = std::getenv("TP_SKIP");
    static const bool prof = std::getenv("TP_PROFILE") != nullptr;
    static double acc[3] = {0, 0, 0};
    static int n = 0;
    auto t0 = std::chrono::steady_clock::now();
    if (prof) glFinish();
    auto t1 = std::chrono::steady_clock::now();
    if (!skip || !std::strstr(skip, "scene")) scene_.Draw(width, height);
    if (prof) glFinish();
    auto t2 = std::chrono::steady_clock::now();
    if (!skip || !std::strstr(skip, "ui")) ui_.Draw(width, height);
    if (prof) glFinish();
    auto t3 = std::chrono::steady_clock::now();
    if (prof) {
        acc[0] += std::chrono::duration<double, std::milli>(t1 - t0).count();
        acc[1] += std::chrono::duration<double, std::milli>(t2 - t1).count();
        acc[2] += std::chrono::duration<double, std::milli>(t3 - t2).count();
        if (++n % 100 == 0) {
            std::printf("clear %.2f scene %.2f ui %.2f ms\n", acc[0] / 100, acc[1] / 100,
                        acc[2] / 100);
            acc[0] = acc[1] = acc[2] = 0;
        }
    }
    if (msaa) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    stats_.drawCalls = gl::Calls().drawCalls;
    stats_.instances = scene_.InstancesDrawn();
    stats_.particles = scene_.ParticlesDrawn();
    stats_.uiQuads = static_cast<int>(ui_.Quads());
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
