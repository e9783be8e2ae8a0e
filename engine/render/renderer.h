#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/scene_renderer.h"
#include "engine/render/ui_renderer.h"

namespace engine {

// The whole picture of a frame: the 3D view of the current engine's scene from its main camera,
// then its widget trees on top. Needs a current OpenGL ES 3.0 context.
class Renderer {
  public:
    struct Options {
        bool shadows = true;
        int shadowMapSize = 2048;
        bool lite = false;    // cheaper lighting, for software rasterisers
        int msaaSamples = 0;  // 0: draw straight into the window
        // Where built programs are kept for the next run (none when empty).
        std::filesystem::path programCache;
    };
    struct Stats {
        int drawCalls = 0;
        int widgetDrawCalls = 0;  // of those, the widgets'
        long triangles = 0;
        int instances = 0;
        int particles = 0;
        int uiQuads = 0;
        float renderScale = 1;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(const Options& options, std::string& error);
    // Draws a frame into the window's framebuffer of that size (drawable pixels): Prepare, then
    // Submit.
    void DrawFrame(int width, int height);
    // The work of a frame that needs no driver: what is seen, in what order, the widgets' quads.
    // It may run while the driver still finishes the frame before (nothing in between may
    // change the game).
    void Prepare(int width, int height);
    // Hands the prepared frame to the driver.
    void Submit(int width, int height);
    // The pixels of the frame just drawn (before the buffers are swapped): RGBA, top row first.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;
    const Stats& LastStats() const { return stats_; }
    // The 3D view may be drawn at a share of the window's resolution (0.5 to 1) and stretched
    // to it; the widgets are always drawn at full resolution.
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale_; }

    SceneRenderer& Scene() { return scene_; }
    UiRenderer& Ui() { return ui_; }

  private:
    // The framebuffer the 3D view goes into at this size (0: the window's).
    unsigned SceneTarget(int width, int height);
    // Hands back the framebuffer of a scaled view once the view is drawn into the window again:
    // its colour and depth are most of the window's size again.
    void ReleaseSceneTarget();
    // The 3D view's size in a window of this size; whether it is drawn off the window.
    bool ViewSize(int width, int height, int& sw, int& sh) const;

    Options options_;
    float renderScale_ = 1;
    SceneRenderer scene_;
    UiRenderer ui_;
    Stats stats_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    unsigned colorTex_ = 0;        // the scaled view's colour, when it is not multisampled
    unsigned presentProgram_ = 0;  // stretches the scaled view onto the window
    unsigned presentVao_ = 0;
    int targetW_ = 0, targetH_ = 0, targetSamples_ = -1;
};

// Writes RGBA pixels (top row first) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace engine
