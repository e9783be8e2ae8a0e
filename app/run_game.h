#pragma once

#include <functional>

#include "app/options.h"

namespace app {

class GameSession;
class ScenarioRunner;

// What drives the frames: the headless loop, or the window (registered by the window layer).
// It runs until the stop condition, the end of the scenario or a quit, and returns the exit
// status.
using FrameDriver = std::function<int(const Options&, GameSession&, ScenarioRunner*)>;
void SetWindowDriver(FrameDriver driver);

// Runs the game for a parsed command line; returns the process exit status.
int RunGame(const Options& options);

// The headless driver: fixed frame time, as fast as the machine goes.
int RunHeadless(const Options& options, GameSession& session, ScenarioRunner* scenario);

// True when the options' stop condition (--seconds, --frames) has been reached.
bool StopConditionReached(const Options& options);

// Ticks the scenario before a frame; returns an exit status when the run must end now.
std::optional<int> TickScenario(ScenarioRunner* scenario);

}  // namespace app
