// The window's frame driver: opens the window, the renderer and the sound device, then runs the
// game's frames with real time until the stop condition, the end of the scenario or a quit.

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/adaptive_scale.h"
#include "app/game_session.h"
#include "app/options.h"
#include "app/run_game.h"
#include "app/scenario.h"
#include "app/window_subsystem.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/clip_synth.h"
#include "engine/platform/sdl_audio.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/render_interpolation.h"
#include "engine/render/renderer.h"
#include "engine/ui/screen.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();  // as the program's statics are made
// The first frames build programs and caches: too slow to judge the resolution by.
constexpr long kWarmUpFrames = 30;

WindowContext* gActive = nullptr;
WindowRunStats gStats;

// A software rasteriser allocates and frees its binning memory every frame. Handing it back
// to the system each time costs page faults when it is taken again and, with the
// rasteriser's threads running on other cores, a TLB flush on each of them: the allocator
// keeps what is freed instead.
void KeepFreedMemory() {
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest it takes
#endif
}

// Hands one engine's sound to the device the window keeps for the whole run, so that a restart
// of the game (a new engine) does not reopen the device.
class SharedAudio : public engine::AudioBackend {
  public:
    explicit SharedAudio(engine::SdlAudio& device) : device_(device) {}
    ~SharedAudio() override { device_.StopAll(); }
    void Play(const engine::AudioPlayRequest& r) override { device_.Play(r); }
    void Stop(engine::AudioHandle s) override { device_.Stop(s); }
    void Ended(engine::AudioHandle s) override { device_.Ended(s); }
    void Pause(engine::AudioHandle s) override { device_.Pause(s); }
    void Resume(engine::AudioHandle s) override { device_.Resume(s); }
    void SetVolume(engine::AudioHandle s, float v) override { device_.SetVolume(s, v); }
    void SetPitch(engine::AudioHandle s, float p) override { device_.SetPitch(s, p); }
    void SetMasterVolume(float v) override { device_.SetMasterVolume(v); }

  private:
    engine::SdlAudio& device_;
};

bool ParseSize(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w >= 160 && h >= 120 && w <= 16384 &&
           h <= 16384;
}

// Sleeps until the frame's start plus the frame rate's period.
void Pace(Clock::time_point frameStart, int targetFps) {
    if (targetFps <= 0) return;
    const auto period = std::chrono::duration<double>(1.0 / targetFps);
    const auto until = frameStart + std::chrono::duration_cast<Clock::duration>(period);
    while (Clock::now() + std::chrono::milliseconds(2) < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    while (Clock::now() < until) {
    }
}

int RunWindow(const Options& options, GameSession& session, ScenarioRunner* scenario) {
    engine::SdlWindow::Config config;
    if (auto size = options.Extra("--window-size")) {
        if (!ParseSize(*size, config.width, config.height)) {
            std::fprintf(stderr, "trailpark: --window-size takes WIDTHxHEIGHT, not \"%s\"\n",
                         size->c_str());
            return 2;
        }
    }
    config.fullscreen = options.Extra("--fullscreen").has_value();
    const bool uncapped = options.Extra("--no-vsync").has_value();
    config.vsync = !uncapped;
    std::string error;
    auto window = engine::SdlWindow::Open(config, error);
    if (!window) {
        if (error.rfind("no display", 0) == 0) {
            std::fprintf(stderr,
                         "trailpark: no display to open a window on; run with --headless "
                         "(or under xvfb-run)\n");
        } else {
            std::fprintf(stderr, "trailpark: %s; run with --headless to play without a window\n",
                         error.c_str());
        }
        return 1;
    }
    engine::Renderer renderer;
    engine::Renderer::Options ro;
    ro.shadows = !options.Extra("--no-shadows").has_value();
    // A software rasteriser gets the lighter settings.
    ro.msaaSamples = window->SoftwareRenderer() ? 0 : 4;
    ro.shadowMapSize = window->SoftwareRenderer() ? 512 : 2048;
    ro.lite = window->SoftwareRenderer() && !options.Extra("--full-lighting");
    if (window->SoftwareRenderer()) KeepFreedMemory();
    if (!renderer.Init(ro, error)) {
        std::fprintf(stderr, "trailpark: the renderer cannot start: %s\n", error.c_str());
        return 1;
    }
    // The sound device opens after the first frame is on the screen: finding out that there
    // is none can take a while.
    std::unique_ptr<engine::SdlAudio> audio;
    bool audioTried = options.Extra("--mute").has_value();
    engine::SdlInput input;
    WindowContext context{window.get(), &renderer, nullptr};
    gActive = &context;
    struct Reset {
        ~Reset() { gActive = nullptr; }
    } reset;

    window->onBackground = [&](bool background) {
        if (session.Running()) session.Engine().SetApplicationPaused(background);
    };
    const bool fixedStep = options.Extra("--fixed-step").has_value();
    // On a software rasteriser the 3D view's resolution follows the frame time (the widgets stay
    // sharp); --render-scale fixes it instead.
    bool adaptive = window->SoftwareRenderer();
    if (auto rs = options.Extra("--render-scale")) {
        char* end = nullptr;
        const float v = std::strtof(rs->c_str(), &end);
        if (rs->empty() || *end != '\0' || v < 0.5f || v > 1.0f) {
            std::fprintf(stderr, "trailpark: --render-scale takes 0.5 to 1, not \"%s\"\n",
                         rs->c_str());
            return 2;
        }
        renderer.SetRenderScale(v);
        adaptive = false;
    }
    AdaptiveScale scale;
    double scaleSum = 0;
    const bool report = options.Extra("--report-timing").has_value();
    if (report) {
        std::printf("window open, renderer ready %.1f ms after start\n",
                    window_detail::MillisecondsSinceStart());
    }
    gStats = WindowRunStats{};
    gStats.renderer = window->RendererName();
    gStats.vsync = window->VsyncMode();
    long drawCalls = 0;
    long triangles = 0;
    Clock::time_point firstFrame{}, steadyStart{};
    Clock::time_point last = Clock::now();
    bool presentPending = false;  // a frame submitted and not yet presented
    int status = 0;
    for (;;) {
        const Clock::time_point frameStart = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (window->HandleEvent(e)) continue;
            input.HandleEvent(e, engine::Input::State());
        }
        if (window->CloseRequested()) break;
        input.SetViewport(window->DrawableWidth(), window->DrawableHeight(), window->PixelScale());
        engine::Screen::SetSize(window->DrawableWidth(), window->DrawableHeight());
        if (auto s = TickScenario(scenario)) {
            status = *s;
            break;
        }
        if (StopConditionReached(options)) break;
        if (!session.Running()) break;
        engine::Screen::SetSize(window->DrawableWidth(), window->DrawableHeight());
        double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        dt = fixedStep ? options.frameTime : std::clamp(dt, 0.0, 0.1);
        session.Frame(dt);
        if (session.Engine().QuitRequested()) break;
        if (window->Minimized()) {
            if (std::exchange(presentPending, false)) window->Swap();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            continue;
        }
        // The frame before is presented only now, once this one is prepared: the game's step
        // and the preparation run while the rasteriser finishes it.
        renderer.Prepare(window->DrawableWidth(), window->DrawableHeight());
        if (std::exchange(presentPending, false)) window->Swap();
        renderer.Submit(window->DrawableWidth(), window->DrawableHeight());
        if (gStats.frames == 0) {
            window->Swap();  // the first frame shows at once
        } else {
            glFlush();  // handed over, so that the rasteriser starts on its last draws now
            presentPending = true;
        }
        drawCalls += renderer.LastStats().drawCalls;
        triangles += renderer.LastStats().triangles;
        scaleSum += renderer.LastStats().renderScale;
        if (adaptive && gStats.frames >= kWarmUpFrames) {
            const int fps = engine::Time::TargetFrameRate();
            const double budget = 1.0 / (fps > 0 ? fps : (uncapped ? 120 : 60));
            scale.AddFrame(std::chrono::duration<double>(Clock::now() - frameStart).count(),
                           budget);
            renderer.SetRenderScale(scale.Scale());
            adaptive = !scale.Settled();
        }
        if (gStats.frames > 0 && Clock::now() - firstFrame >= std::chrono::seconds(1)) {
            if (gStats.steadyFrames++ == 0) steadyStart = Clock::now();
        }
        if (gStats.frames++ == 0) {
            firstFrame = Clock::now();
            gStats.firstFrameMs = window_detail::MillisecondsSinceStart();
            if (report) {
                std::printf("first frame drawn %.1f ms after start\n", gStats.firstFrameMs);
                std::fflush(stdout);
            }
        }
        if (!audioTried) {
            audioTried = true;
            audio = engine::SdlAudio::Open(error);
            if (audio) {
                context.audio = audio.get();
                engine::Audio::SetBackend(std::make_unique<SharedAudio>(*audio));
            } else {
                engine::Log::Info("No sound device (" + error + "); playing without sound");
            }
        }
        if (!uncapped) Pace(frameStart, engine::Time::TargetFrameRate());
    }
    if (presentPending) window->Swap();
    if (gStats.frames > 0) {
        gStats.seconds = std::chrono::duration<double>(Clock::now() - firstFrame).count();
        if (gStats.steadyFrames > 0)
            gStats.steadySeconds =
                std::chrono::duration<double>(Clock::now() - steadyStart).count();
        gStats.drawCallsPerFrame =
            static_cast<double>(drawCalls) / static_cast<double>(gStats.frames);
        gStats.trianglesPerFrame =
            static_cast<double>(triangles) / static_cast<double>(gStats.frames);
        gStats.renderScale = scaleSum / static_cast<double>(gStats.frames);
        if (report && gStats.steadySeconds > 0) {
            std::printf("after the first second: %.1f frames a second\n",
                        static_cast<double>(gStats.steadyFrames - 1) / gStats.steadySeconds);
        }
        if (report) {
            std::printf(
                "%ld frames in %.2f s: %.1f frames a second, %.1f draw calls and %.0f triangles a "
                "frame, 3D view at %.0f %% (%s)\n",
                gStats.frames, gStats.seconds,
                gStats.seconds > 0 ? static_cast<double>(gStats.frames - 1) / gStats.seconds : 0.0,
                gStats.drawCallsPerFrame, gStats.trianglesPerFrame, gStats.renderScale * 100,
                gStats.renderer.c_str());
        }
    }
    if (auto shot = options.Extra("--screenshot"); shot && session.Running()) {
        if (auto pic = CapturePicture()) {
            if (!engine::WritePng(*shot, pic->width, pic->height, pic->rgba, error)) {
                std::fprintf(stderr, "trailpark: %s\n", error.c_str());
                if (status == 0) status = 1;
            }
        }
    }
    // The game's sounds go before the device does.
    if (session.Running()) engine::Audio::SetBackend(nullptr);
    return status;
}

}  // namespace

WindowContext* ActiveWindow() {
    return gActive;
}

const WindowRunStats& LastWindowRun() {
    return gStats;
}

std::optional<Picture> CapturePicture() {
    if (!gActive || !engine::Engine::HasCurrent()) return std::nullopt;
    Picture p;
    p.width = gActive->window->DrawableWidth();
    p.height = gActive->window->DrawableHeight();
    engine::Screen::SetSize(p.width, p.height);
    // Pictures are taken at the window's full resolution.
    const float scale = gActive->renderer->RenderScale();
    gActive->renderer->SetRenderScale(1);
    gActive->renderer->DrawFrame(p.width, p.height);
    p.rgba = gActive->renderer->ReadPixels(p.width, p.height);
    gActive->renderer->SetRenderScale(scale);
    return p;
}

namespace window_detail {
double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - kProcessStart).count();
}
}  // namespace window_detail

void RegisterWindowSubsystem() {
    RegisterOption("--screenshot", true, "window: write a PNG picture of the window at the end");
    RegisterOption("--window-size", true, "window: size in points, WIDTHxHEIGHT (1280x720)");
    RegisterOption("--fullscreen", false, "window: start in fullscreen (F11 toggles)");
    RegisterOption("--no-vsync", false, "window: no vsync and no frame-rate cap");
    RegisterOption("--no-shadows", false, "window: draw without sun shadows");
    RegisterOption("--full-lighting", false,
                   "window: full lighting, shadow map and sky also on a software rasteriser");
    RegisterOption("--render-scale", true,
                   "window: draw the 3D view at this share of the resolution, 0.5 to 1");
    RegisterOption("--mute", false, "window: do not open the sound device");
    RegisterOption("--fixed-step", false,
                   "window: advance the game by --frame-time each frame, not by the clock");
    RegisterOption("--report-timing", false,
                   "window: print the start-up time, frames a second and draw calls");
    SetWindowDriver(RunWindow);
    GameSession::AddBootHook([](GameSession&) {
        const Options* o = CurrentOptions();
        const bool window = o && !o->headless;
        // Every run knows the clips by name; a window run also lends them to the game's own
        // sound names, and needs their samples, made on the side while the window opens.
        engine::RegisterSynthClips(window);
        if (!window) return;
        if (!o->Extra("--mute")) engine::StartSynthesis();
        engine::Game().Service<engine::RenderInterpolation>();
        if (gActive && gActive->audio) {
            engine::Audio::SetBackend(std::make_unique<SharedAudio>(*gActive->audio));
        }
    });
    window_detail::RegisterWindowCommands();
}

}  // namespace app
