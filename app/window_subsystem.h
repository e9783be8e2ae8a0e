#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SdlWindow;
class Renderer;
class SdlAudio;
class SdlInput;
}  // namespace engine

namespace app {

// The game in a window: the SDL window with its GL renderer, SDL input and the SDL_mixer sound,
// the window's frame driver, and the window's scenario commands (screenshots and picture
// checks) and options.
void RegisterWindowSubsystem();

// What the window driver runs with while it runs (null otherwise).
struct WindowContext {
    engine::SdlWindow* window = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::SdlAudio* audio = nullptr;  // null without a sound device
    engine::SdlInput* input = nullptr;
};
WindowContext* ActiveWindow();

// A picture of the game as it stands now, drawn afresh: RGBA, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};
std::optional<Picture> CapturePicture();

// Numbers of the last window run, for the benchmark.
struct WindowRunStats {
    long frames = 0;
    double seconds = 0;  // from the first drawn frame to the last
    // The frames after the first second of the scene shown last (when the driver has built
    // what it needs; the boot screen before the menu is left out) and the time they took: the
    // steady rate.
    long steadyFrames = 0;
    double steadySeconds = 0;
    double firstFrameMs = 0;  // from process start to the first drawn frame
    double drawCallsPerFrame = 0;
    double widgetDrawCallsPerFrame = 0;
    double trianglesPerFrame = 0;
    double renderScale = 1;  // mean share of the resolution the 3D view was drawn at
    // Processor time used a second (cores) and the frame intervals' percentiles, both of the
    // steady frames.
    double cpuCores = 0;
    double intervalP50Ms = 0;
    double intervalP95Ms = 0;
    double intervalP99Ms = 0;
    double residentMb = 0;  // at the end of the run
    double peakResidentMb = 0;
    int frameCap = 0;    // 0: none
    bool paced = false;  // the window slept to the cap (the swap did not wait for the screen)
    std::string renderer;
    std::string vsync;
};
const WindowRunStats& LastWindowRun();

namespace window_detail {
void RegisterWindowCommands();
double MillisecondsSinceStart();
}  // namespace window_detail

}  // namespace app
