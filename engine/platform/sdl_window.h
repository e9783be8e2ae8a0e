#pragma once

#include <functional>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

// The game's window: an SDL window with an OpenGL ES 3.0 context, resizable, high-DPI aware,
// with a fullscreen toggle and vsync. Sizes are in drawable pixels (the GL viewport), which on a
// high-DPI screen are more than the window's points.
class SdlWindow {
  public:
    struct Config {
        std::string title = "trailpark";
        int width = 1280;  // window points
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;  // adaptive where the driver has it, else plain
        bool hidden = false;
        // Called with the desktop's size in pixels (0 x 0 when unknown) once the display is
        // open and before the window and its context are made: the largest the window can
        // become, for settings the driver reads once.
        std::function<void(int width, int height)> beforeWindow;
    };

    // Opens the window, or returns null with the reason in error. A machine without a display
    // is reported as such (error starts with "no display").
    static std::unique_ptr<SdlWindow> Open(const Config& config, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    int DrawableWidth() const { return drawableW_; }
    int DrawableHeight() const { return drawableH_; }
    // Drawable pixels per window point (2 on a typical high-DPI screen).
    float PixelScale() const { return pixelScale_; }

    // Handles the window's own events (size, fullscreen key, focus, minimise, close). Returns
    // true when the event was the window's and nothing else needs it.
    bool HandleEvent(const SDL_Event& event);
    void ToggleFullscreen();
    bool Fullscreen() const { return fullscreen_; }
    void SetVsync(bool on);
    // "adaptive", "on" or "off": what the driver granted.
    const std::string& VsyncMode() const { return vsyncMode_; }
    // The refresh rate of the screen the window is on, in Hz; 0 when not known.
    int RefreshRate() const;

    bool CloseRequested() const { return closeRequested_; }
    void ClearCloseRequest() { closeRequested_ = false; }
    // Focus lost or window minimised: the game goes to the background.
    bool InBackground() const { return !focused_ || minimized_; }
    bool Minimized() const { return minimized_; }
    // Called when InBackground flips (true: to the background).
    std::function<void(bool)> onBackground;
    // Called with the new drawable size.
    std::function<void(int, int)> onResize;

    void Swap();
    SDL_Window* Handle() const { return window_; }
    const std::string& RendererName() const { return rendererName_; }
    // Whether the GL context is a software rasteriser (llvmpipe and friends).
    bool SoftwareRenderer() const { return software_; }

  private:
    SdlWindow() = default;
    void RefreshSize();
    void SetBackgroundState(bool focused, bool minimized);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int drawableW_ = 1;
    int drawableH_ = 1;
    float pixelScale_ = 1;
    bool fullscreen_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool closeRequested_ = false;
    bool software_ = false;
    std::string vsyncMode_ = "off";
    std::string rendererName_;
};

}  // namespace engine
