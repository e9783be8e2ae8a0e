#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The command line of the trailpark executable.
struct Options {
    bool headless = false;
    bool help = false;
    double frameTime = 1.0 / 60.0;  // headless frame length in seconds
    std::optional<double> seconds;  // stop after this much running time
    std::optional<long> frames;     // stop after this many frames
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> script;
    bool dumpState = false;
    bool verbose = false;  // echo log lines to stderr
    // Options added by later subsystems keep their raw form here: name -> value ("" for flags).
    std::vector<std::pair<std::string, std::string>> extra;

    std::optional<std::string> Extra(std::string_view name) const;
};

// Parses argv. On a malformed command line returns nullopt and sets error.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);

std::string HelpText();

// Extra options a subsystem understands: name (with the leading "--"), whether it takes a
// value, and a line of help. Register before parsing.
void RegisterOption(std::string name, bool takesValue, std::string help);

// The command line of the running game, for boot hooks that act on their options; null when the
// session was not started from a command line (tests).
const Options* CurrentOptions();
void SetCurrentOptions(const Options& options);

}  // namespace app
