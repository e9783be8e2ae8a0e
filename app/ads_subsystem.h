#pragma once

#include <optional>
#include <string>

#include "sdk/adnet/simulation.h"

namespace app {

struct Options;

// The advertising subsystem of the app: command-line options for the simulated ad network,
// scenario commands that script it, and the "ads" section of the state dump.
void RegisterAdsSubsystem();

// The simulated network's settings for a run: headless runs (and sessions without a command
// line) close full-screen ads by themselves, windowed runs wait for the player. On a bad value
// error names the option and the value is ignored.
sdk::adnet::SimulationSettings AdSettingsFromOptions(const Options* options, std::string& error);

namespace ads_detail {
void RegisterAdOptions();
void RegisterAdCommands();
void RegisterAdDump();
// yes/no, true/false, on/off.
std::optional<bool> ParseYesNo(const std::string& text);
}  // namespace ads_detail

}  // namespace app
