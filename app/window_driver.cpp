// The window's frame driver: opens the window, the renderer and the sound device, then runs the
// game's frames with real time until the stop condition, the end of the scenario or a quit.
// Sections:
//   set-up helpers     the allocator setting, the window size option
//   open               OpenWindow, StartRun: window, renderer, sound, the first frame
//   step               StepFrame: PollEvents, DrawFrame, CountFrame, StartAudioLate
//   finish             SumUp, FinishRun: timing report, screenshot, closing down
//   entry points       RunWindow, the active window, captures, RegisterWindowSubsystem

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/adaptive_scale.h"
#include "app/frame_pacer.h"
#include "app/game_session.h"
#include "app/graphics_quality.h"
#include "app/options.h"
#include "app/parse.h"
#include "app/rasteriser_threads.h"
#include "app/resident_code.h"
#include "app/run_game.h"
#include "app/scenario.h"
#include "app/web_loop.h"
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
#include "engine/prefs/data_dir.h"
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

// The engine's input backend in a window: the SDL events arrive through the driver's own pump,
// so this one only hands the game's rumbles to the pads.
class PadRumble : public engine::InputBackend {
  public:
    explicit PadRumble(engine::SdlInput& input) : input_(input) {}
    void Poll(engine::InputState&) override {}
    void Rumble(float low, float high, double seconds) override {
        input_.Rumble(low, high, seconds);
    }

  private:
    engine::SdlInput& input_;
};

void UsePads(WindowContext& context) {
    if (context.input && engine::Engine::HasCurrent()) {
        engine::Input::SetBackend(std::make_unique<PadRumble>(*context.input));
    }
}

std::string CheckSize(const std::string& value, const Options&) {
    int w = 0, h = 0;
    if (ParseSize(value, w, h)) return {};
    return "takes WIDTHxHEIGHT, 160x120 to 16384x16384, not \"" + value + "\"";
}

// One window run: what it opened, how it paces and draws, and what it counted.
struct WindowRun {
    WindowRun(const Options& o, GameSession& s, ScenarioRunner* sc)
        : options(o), session(s), scenario(sc) {}
    const Options& options;
    GameSession& session;
    ScenarioRunner* scenario;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::Renderer> renderer;  // made once there is a GL context
    // The sound device opens after the first frame is on the screen: finding out that there
    // is none can take a while.
    std::unique_ptr<engine::SdlAudio> audio;
    bool audioTried = false;
    // The pages of files handed back beside the first frame, done before the sound device
    // loads its libraries.
    std::future<std::size_t> droppedPages;
    engine::SdlInput input;
    WindowContext context;
    std::optional<FramePacer> pacer;  // once the window says what vsync it granted
    int maxFps = -1;                  // --max-fps, -1 when not given
    int cap = kDefaultFrameCap;       // the frame cap of the frame drawn last (0: none)
    FrameIntervals intervals;         // between the starts of the frames after the first second
    double steadyCpu = 0;             // the processor time used when the steady frames began
    Clock::time_point lastStart{};
    bool fixedStep = false;  // the game advances by --frame-time, not by the clock
    int drawEvery = 1;       // --draw-every: one frame in this many drawn while a scenario waits
    // On a software rasteriser the 3D view's resolution follows the frame time (the widgets
    // stay sharp); --render-scale fixes it instead.
    bool adaptive = false;
    bool report = false;
    AdaptiveScale scale;
    double scaleSum = 0;
    long drawCalls = 0;
    long widgetDrawCalls = 0;
    long triangles = 0;
    Clock::time_point firstFrame{}, steadyStart{}, last{};
    // The scene the steady figures are of: they start again one second into each new scene,
    // so that the boot screen (its frames cost a fraction of the menu's) is not counted.
    const engine::Scene* scene = nullptr;
    Clock::time_point sceneStart{};
    bool presentPending = false;  // a frame submitted and not yet presented
    // The renderer's settings, and what the player's graphics choice is worked out from.
    engine::Renderer::Options rendererOptions;
    bool software = false;
    bool fullLightingOption = false;
    int status = 0;
};

// Opens the window and the renderer; false (and the exit status in run.status) when either
// cannot start.
bool OpenWindow(WindowRun& run) {
    const Options& options = run.options;
    engine::SdlWindow::Config config;
    if (auto size = options.Extra("--window-size")) ParseSize(*size, config.width, config.height);
    config.fullscreen = options.Extra("--fullscreen").has_value();
    config.vsync = !options.Extra("--no-vsync").has_value();
    // The cap the first frames run at (the game may set its own rate once it starts), for the
    // largest the window can become: the thread count holds for the whole run, and a window
    // made fullscreen or maximised later must keep up too.
    config.beforeWindow = [&config, &options](int desktopW, int desktopH) {
        const auto fps = options.Number("--max-fps");
        ChooseRasteriserThreads(std::max(config.width, desktopW), std::max(config.height, desktopH),
                                FrameCap(fps ? static_cast<int>(*fps) : -1, 0));
    };
    std::string error;
    run.window = engine::SdlWindow::Open(config, error);
    if (!run.window) {
        if (error.rfind("no display", 0) == 0) {
            std::fprintf(stderr,
                         "trailpark: no display to open a window on; run with --headless "
                         "(or under xvfb-run)\n");
        } else {
            std::fprintf(stderr, "trailpark: %s; run with --headless to play without a window\n",
                         error.c_str());
        }
        run.status = 1;
        return false;
    }
    const bool software = run.window->SoftwareRenderer();
    engine::Renderer::Options ro;
    ro.shadows = !options.Extra("--no-shadows").has_value();
    // A software rasteriser gets the lighter settings.
    ro.msaaSamples = software ? 0 : 4;
#ifdef __EMSCRIPTEN__
    ro.msaaSamples = 0;  // WebGL 2 blits no multisampled picture onto the page's own
#endif
    ro.shadowMapSize = software ? 512 : 2048;
    run.software = software;
    run.fullLightingOption = options.Extra("--full-lighting").has_value();
    ro.lite = LiteLighting(game::GameSettings::GraphicsQuality(), software, run.fullLightingOption);
    // Next to the save data: a later run loads its programs instead of compiling them.
    ro.programCache = options.dataDir.value_or(engine::DefaultDataDir()) / "program-cache";
    run.rendererOptions = ro;
    if (software) KeepFreedMemory();
    run.renderer = std::make_unique<engine::Renderer>();
    if (!run.renderer->Init(ro, error)) {
        std::fprintf(stderr, "trailpark: the renderer cannot start: %s\n", error.c_str());
        run.status = 1;
        return false;
    }
#ifndef __EMSCRIPTEN__
    // The driver's compiler has set itself up, touching most of its code once: only what the
    // programs' compiles touch comes back (level 1 at 1280 x 720 holds 99 MB, not 133). It
    // takes a few milliseconds, beside the first frame; nothing loads a library meanwhile.
    if (software) run.droppedPages = std::async(std::launch::async, DropUnwrittenFilePages);
#endif
    return true;
}

// The run's settings once the window is open, and the window lent to the game.
void StartRun(WindowRun& run) {
    const Options& options = run.options;
    run.audioTried = options.Extra("--mute").has_value();
    run.context = WindowContext{run.window.get(), run.renderer.get(), nullptr};
    GameSession& session = run.session;
    run.window->onBackground = [&session](bool background) {
        if (session.Running()) session.Engine().SetApplicationPaused(background);
    };
    run.fixedStep = options.Extra("--fixed-step").has_value();
    if (auto n = options.Number("--draw-every")) run.drawEvery = static_cast<int>(*n);
    run.adaptive = run.window->SoftwareRenderer();
    if (auto rs = options.Number("--render-scale")) {
        run.renderer->SetRenderScale(static_cast<float>(*rs));
        run.adaptive = false;
    }
    run.report = options.Extra("--report-timing").has_value();
    run.pacer.emplace(run.window->VsyncMode() != "off", run.window->RefreshRate());
    if (auto fps = options.Number("--max-fps")) run.maxFps = static_cast<int>(*fps);
    if (run.report) {
        std::printf("window open, renderer ready %.1f ms after start\n",
                    window_detail::MillisecondsSinceStart());
    }
    gStats = WindowRunStats{};
    gStats.renderer = run.window->RendererName();
    gStats.vsync = run.window->VsyncMode();
    run.last = Clock::now();
}

// The window's events to the window and the input; false when the window is to close.
bool PollEvents(WindowRun& run) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (run.window->HandleEvent(e)) continue;
        run.input.HandleEvent(e, engine::Input::State());
    }
#ifdef __EMSCRIPTEN__
    run.input.PollBrowserTriggers(engine::Input::State());
#endif
    return !run.window->CloseRequested();
}

// Draws the frame. The frame before is presented only now, once this one is prepared: the
// game's step and the preparation run while the rasteriser finishes it.
void DrawFrame(WindowRun& run) {
    engine::SdlWindow& window = *run.window;
    const int w = window.DrawableWidth(), h = window.DrawableHeight();
    run.renderer->Prepare(w, h);
    if (std::exchange(run.presentPending, false)) window.Swap();
    run.renderer->Submit(w, h);
    if (gStats.frames == 0) {
        window.Swap();  // the first frame shows at once
    } else {
        // The frame's one hand-over: the rasteriser works on it while the next frame's step and
        // preparation run.
        glFlush();
        run.presentPending = true;
    }
}

// What the frame cost and drew; the adaptive resolution learns from it.
void CountFrame(WindowRun& run, Clock::time_point frameStart) {
    const engine::Renderer::Stats& stats = run.renderer->LastStats();
    run.drawCalls += stats.drawCalls;
    run.widgetDrawCalls += stats.widgetDrawCalls;
    run.triangles += stats.triangles;
    run.scaleSum += stats.renderScale;
    if (run.adaptive && gStats.frames >= kWarmUpFrames) {
        const double budget = 1.0 / (run.cap > 0 ? run.cap : 120);
        run.scale.AddFrame(std::chrono::duration<double>(Clock::now() - frameStart).count(),
                           budget);
        run.renderer->SetRenderScale(run.scale.Scale());
        run.adaptive = !run.scale.Settled();
    }
    if (const engine::Scene* scene = &run.session.Engine().ActiveScene(); scene != run.scene) {
        run.scene = scene;
        run.sceneStart = Clock::now();
        gStats.steadyFrames = 0;
        run.intervals = FrameIntervals{};
    }
    if (gStats.frames > 0 && Clock::now() - run.sceneStart >= std::chrono::seconds(1)) {
        if (gStats.steadyFrames++ == 0) {
            run.steadyStart = Clock::now();
            run.steadyCpu = ProcessCpuSeconds();
        } else {
            run.intervals.Add(std::chrono::duration<double>(frameStart - run.lastStart).count());
        }
    }
    run.lastStart = frameStart;
    if (gStats.frames++ == 0) {
        run.firstFrame = Clock::now();
        gStats.firstFrameMs = window_detail::MillisecondsSinceStart();
        if (run.report) {
            std::printf("first frame drawn %.1f ms after start\n", gStats.firstFrameMs);
            std::fflush(stdout);
        }
    }
}

// Opens the sound device once the first frame is on the screen.
void StartAudioLate(WindowRun& run) {
    if (run.droppedPages.valid()) run.droppedPages.get();
    if (run.audioTried) return;
    run.audioTried = true;
    std::string error;
    run.audio = engine::SdlAudio::Open(error);
    if (run.audio) {
        run.context.audio = run.audio.get();
        engine::Audio::SetBackend(std::make_unique<SharedAudio>(*run.audio));
    } else {
        engine::Log::Info("No sound device (" + error + "); playing without sound");
    }
}

// The player's graphics choice takes effect at once: a change of lighting makes the renderer
// anew with the other settings (the first frame after it uploads the shapes again).
void FollowGraphicsQuality(WindowRun& run) {
    const bool lite =
        LiteLighting(game::GameSettings::GraphicsQuality(), run.software, run.fullLightingOption);
    if (lite == run.rendererOptions.lite) return;
    engine::Renderer::Options ro = run.rendererOptions;
    ro.lite = lite;
    run.rendererOptions = ro;  // tried once, kept either way
    auto next = std::make_unique<engine::Renderer>();
    std::string error;
    if (!next->Init(ro, error)) {
        engine::Log::Error("The renderer cannot change its lighting: " + error);
        return;
    }
    next->SetRenderScale(run.renderer->RenderScale());
    run.renderer = std::move(next);
    run.context.renderer = run.renderer.get();
}

// Whether this frame is only stepped: with --draw-every, while the scenario waits, all but
// one frame in drawEvery. The scenario's checks draw the pictures they look at themselves.
bool StepOnly(const WindowRun& run) {
    return run.drawEvery > 1 && run.scenario && run.scenario->Waiting() &&
           engine::Time::FrameCount() % run.drawEvery != 0;
}

// One frame of the run; false when the run is over.
bool StepFrame(WindowRun& run) {
    const Clock::time_point frameStart = Clock::now();
    if (!PollEvents(run)) return false;
    engine::SdlWindow& window = *run.window;
    run.input.SetViewport(window.DrawableWidth(), window.DrawableHeight(), window.PixelScale());
    engine::Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
    if (auto s = TickScenario(run.scenario)) {
        run.status = *s;
        return false;
    }
    if (StopConditionReached(run.options) || !run.session.Running()) return false;
    double dt = std::chrono::duration<double>(frameStart - run.last).count();
    run.last = frameStart;
    dt = run.fixedStep ? run.options.frameTime : std::clamp(dt, 0.0, 0.1);
    run.session.Frame(dt);
    FollowGraphicsQuality(run);
    if (run.session.Engine().QuitRequested()) return false;
    if (StepOnly(run)) return true;  // neither drawn nor paced
    if (window.Minimized()) {
        if (std::exchange(run.presentPending, false)) window.Swap();
#ifndef __EMSCRIPTEN__
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
#endif
        return true;
    }
    DrawFrame(run);
    CountFrame(run, frameStart);
    StartAudioLate(run);
    run.cap = FrameCap(run.maxFps, engine::Time::TargetFrameRate());
#ifndef __EMSCRIPTEN__  // the page paces the browser's frames (app/web_loop.cpp)
    // Sleeps to the next frame's deadline when the swap does not hold the frames back.
    std::this_thread::sleep_until(run.pacer->Next(frameStart, Clock::now(), run.cap));
#endif
    return true;
}

// The run's figures, printed with --report-timing.
void SumUp(WindowRun& run) {
    if (gStats.frames == 0) return;
    const auto frames = static_cast<double>(gStats.frames);
    gStats.seconds = std::chrono::duration<double>(Clock::now() - run.firstFrame).count();
    if (gStats.steadyFrames > 0) {
        gStats.steadySeconds =
            std::chrono::duration<double>(Clock::now() - run.steadyStart).count();
        if (gStats.steadySeconds > 0)
            gStats.cpuCores = (ProcessCpuSeconds() - run.steadyCpu) / gStats.steadySeconds;
    }
    gStats.intervalP50Ms = run.intervals.Percentile(0.50) * 1000;
    gStats.intervalP95Ms = run.intervals.Percentile(0.95) * 1000;
    gStats.intervalP99Ms = run.intervals.Percentile(0.99) * 1000;
    const ResidentMemory memory = ReadResidentMemory();
    gStats.residentMb = memory.now / (1024 * 1024);
    gStats.peakResidentMb = memory.peak / (1024 * 1024);
    gStats.frameCap = run.cap;
    gStats.paced = run.cap > 0 && run.pacer->SwapReturnsAtOnce();
    gStats.drawCallsPerFrame = static_cast<double>(run.drawCalls) / frames;
    gStats.widgetDrawCallsPerFrame = static_cast<double>(run.widgetDrawCalls) / frames;
    gStats.trianglesPerFrame = static_cast<double>(run.triangles) / frames;
    gStats.renderScale = run.scaleSum / frames;
    if (!run.report) return;
    if (gStats.steadySeconds > 0) {
        std::printf(
            "after the first second: %.1f frames a second, %.2f s of processor time a "
            "second; frame intervals p50 %.1f ms, p95 %.1f ms, p99 %.1f ms\n",
            static_cast<double>(gStats.steadyFrames - 1) / gStats.steadySeconds, gStats.cpuCores,
            gStats.intervalP50Ms, gStats.intervalP95Ms, gStats.intervalP99Ms);
    }
    std::printf("frame cap %s%s, vsync %s; resident memory %.1f MB (at most %.1f MB)\n",
                run.cap > 0 ? std::to_string(run.cap).c_str() : "none",
                gStats.paced ? " (paced by sleeping)" : "", gStats.vsync.c_str(), gStats.residentMb,
                gStats.peakResidentMb);
    std::printf(
        "%ld frames in %.2f s: %.1f frames a second, %.1f draw calls and %.0f triangles a "
        "frame, 3D view at %.0f %% (%s); %.1f of the draw calls are the widgets'\n",
        gStats.frames, gStats.seconds, gStats.seconds > 0 ? (frames - 1) / gStats.seconds : 0.0,
        gStats.drawCallsPerFrame, gStats.trianglesPerFrame, gStats.renderScale * 100,
        gStats.renderer.c_str(), gStats.widgetDrawCallsPerFrame);
}

// Presents the last frame, sums up, writes the --screenshot picture and lets the sound go.
int FinishRun(WindowRun& run) {
    if (run.presentPending) run.window->Swap();
    SumUp(run);
    if (auto shot = run.options.Extra("--screenshot"); shot && run.session.Running()) {
        if (auto pic = CapturePicture()) {
            std::string error;
            if (!engine::WritePng(*shot, pic->width, pic->height, pic->rgba, error)) {
                std::fprintf(stderr, "trailpark: %s\n", error.c_str());
                if (run.status == 0) run.status = 1;
            }
        }
    }
    // The game's sounds go before the device does.
    if (run.session.Running()) engine::Audio::SetBackend(nullptr);
    return run.status;
}

int RunWindow(const Options& options, GameSession& session, ScenarioRunner* scenario) {
    WindowRun run(options, session, scenario);
    if (!OpenWindow(run)) return run.status;
    StartRun(run);
    gActive = &run.context;
    run.context.input = &run.input;
    UsePads(run.context);
    struct Reset {
        ~Reset() { gActive = nullptr; }
    } reset;
#ifdef __EMSCRIPTEN__
    RunInBrowser(session,
                 {[&run] { return StepFrame(run); }, [&run] { return FinishRun(run); },
                  [&run] { return FrameCap(run.maxFps, engine::Time::TargetFrameRate()); }});
#endif
    while (StepFrame(run)) {
    }
    return FinishRun(run);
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
    RegisterOption("--window-size", true,
                   "size in points, WIDTHxHEIGHT (window 1280x720, headless 1920x1080)", CheckSize);
    RegisterOption("--fullscreen", false, "window: start in fullscreen (F11 toggles)");
    RegisterOption("--no-vsync", false, "window: no vsync (the frame cap still holds)");
    RegisterOption("--max-fps", true,
                   "window: frame cap when the swap does not wait for the screen, 0 for none "
                   "(default: the game's target frame rate, else 60)",
                   InRange({0, 1000, true, false, "frames a second"}));
    RegisterOption("--no-shadows", false, "window: draw without sun shadows");
    RegisterOption("--full-lighting", false,
                   "window: full lighting, shadow map and sky also on a software rasteriser");
    RegisterOption("--render-scale", true,
                   "window: draw the 3D view at this share of the resolution, 0.5 to 1",
                   InRange({0.5, 1}));
    RegisterOption("--mute", false, "window: do not open the sound device");
    RegisterOption("--fixed-step", false,
                   "window: advance the game by --frame-time each frame, not by the clock");
    RegisterOption("--draw-every", true,
                   "window: while a scenario waits, draw one frame in N and run the others "
                   "without drawing or pacing (the scenario's checks draw their own pictures)",
                   InRange({1, 1000, true, false, "frames"}));
    RegisterOption("--report-timing", false,
                   "window: print the start-up time, frames a second, frame intervals, "
                   "processor time, memory and draw calls");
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
        if (gActive) UsePads(*gActive);
    });
    window_detail::RegisterWindowCommands();
}

}  // namespace app
