#include "app/run_game.h"

#include <cstdio>
#include <filesystem>

#include "app/game_session.h"
#include "app/parse.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "engine/core/log.h"
#include "engine/prefs/data_dir.h"
#include "engine/ui/screen.h"

namespace app {
namespace {
// Empty until SetWindowDriver fills it, and RunGame takes an empty driver as having no window. A
// function-local static exists whenever it is first asked for, even during static initialisation.
FrameDriver& WindowDriver() {
    static FrameDriver driver;
    return driver;
}
}  // namespace

void SetWindowDriver(FrameDriver driver) {
    WindowDriver() = std::move(driver);
}

bool StopConditionReached(const Options& o) {
    if (o.frames && engine::Time::FrameCount() >= *o.frames) return true;
    // The small slack absorbs rounding in the summed frame times: sixty frames of 1/60 s may add
    // up to just under 1, and "--seconds 1" would then run one frame too many.
    if (o.seconds && engine::Time::UnscaledTime() + 1e-7 >= *o.seconds) return true;
    return false;
}

// No value means carry on. A finished scenario ends the run with 0 even when --frames or --seconds
// has not been reached.
std::optional<int> TickScenario(ScenarioRunner* scenario) {
    if (!scenario) return std::nullopt;
    switch (scenario->Tick()) {
        case ScenarioRunner::State::Failed:
            std::fprintf(stderr, "scenario failed: %s\n", scenario->Failure().c_str());
            return 1;
        case ScenarioRunner::State::Finished:
            return 0;
        case ScenarioRunner::State::Running:
            return std::nullopt;
    }
    return std::nullopt;
}

int RunHeadless(const Options& options, GameSession& session, ScenarioRunner* scenario) {
    // Without a stop condition or a scenario a headless run would never end.
    const bool bounded = options.frames || options.seconds || scenario;
    const double limit = bounded ? 0 : 60.0;
    // The frame has the window's size when one is asked for: the layout follows it as a
    // window's does (held every frame: a restarted engine starts at its own size).
    int width = 0, height = 0;
    const auto size = options.Extra("--window-size");
    const bool sized = size && ParseSize(*size, width, height);
    for (;;) {
        if (sized) engine::Screen::SetSize(width, height);
        if (auto status = TickScenario(scenario)) return *status;
        if (StopConditionReached(options)) return 0;
        if (limit > 0 && engine::Time::UnscaledTime() >= limit) return 0;
        session.Frame(options.frameTime);
        if (session.Engine().QuitRequested()) return 0;
    }
}

// A data directory given on the command line must be one the game can keep its save in: an
// existing directory, or a place one can be made.
bool UsableDataDir(const std::filesystem::path& dir, std::string& error) {
    // The error_code overloads report failure instead of throwing. If ec is clear and the path is
    // still no directory, something else already has that name, which picks the second message.
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) std::filesystem::create_directories(dir, ec);
    if (!ec && std::filesystem::is_directory(dir, ec)) return true;
    error = "--data-dir \"" + dir.string() + "\" is not a directory the save data can be kept in" +
            (ec ? " (" + ec.message() + ")" : std::string(" (it is a file)"));
    return false;
}

int RunGame(const Options& options) {
    // Errors reach the player by default (a save set aside, a file that cannot be written).
    engine::Log::SetEcho(options.verbose ? engine::Log::Echo::All : engine::Log::Echo::Errors);
    SetCurrentOptions(options);
    std::string error;
    if (options.dataDir && !UsableDataDir(*options.dataDir, error)) {
        std::fprintf(stderr, "trailpark: %s\n", error.c_str());
        return 2;
    }
    GameSession session(options.dataDir.value_or(engine::DefaultDataDir()));
    session.Boot();
    // A boot hook can refuse the start, for example when --vehicle is beyond the stored set; no
    // frame has been run by this loop yet.
    if (!session.StartRefusal().empty()) {
        std::fprintf(stderr, "trailpark: %s\n", session.StartRefusal().c_str());
        return 2;
    }
    const bool headless = options.headless || !WindowDriver();
    if (!options.headless && !WindowDriver()) {
        std::fprintf(stderr, "trailpark: this build has no window yet; running headless\n");
    }
    // A state dump also goes to stdout, so scene lines would mix with its text.
    if (headless && !options.script && !options.dumpState) {
        // A person watching a headless run sees the scene changes.
        session.Engine().onSceneLoaded = [](const std::string& name) {
            std::printf("%.2f s: scene %s\n", engine::Time::UnscaledTime(), name.c_str());
            std::fflush(stdout);
        };
    }

    std::unique_ptr<ScenarioRunner> scenario;
    if (options.script) {
        scenario = std::make_unique<ScenarioRunner>(session);
        if (!scenario->Load(*options.script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    const int status = headless ? RunHeadless(options, session, scenario.get())
                                : WindowDriver()(options, session, scenario.get());
    if (options.dumpState && session.Running()) {
        std::printf("%s\n", StateDump::Text().c_str());
    }
    return status;
}

}  // namespace app
