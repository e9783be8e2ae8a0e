#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/parse.h"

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
    // An extra option's value as a number (checked against its range when it was parsed).
    std::optional<double> Number(std::string_view name) const;
};

// Parses argv. On a malformed command line returns nullopt and sets error.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);

std::string HelpText();

// Checks an option's value once the whole command line is read: "" when it is good, else what
// the option takes ("takes a number from 0.5 to 1, not \"2\"").
using OptionCheck = std::function<std::string(const std::string& value, const Options& all)>;

// Extra options a subsystem understands: name (with the leading "--"), whether it takes a
// value, a line of help, and the check of its value. Register before parsing. A value the
// check refuses refuses the command line, with the option's usage line.
void RegisterOption(std::string name, bool takesValue, std::string help, OptionCheck check = {});
// The check of a number option: finite and in the range, which may depend on the other options
// or on the content (the number of levels).
OptionCheck InRange(NumberRange range);
OptionCheck InRange(std::function<NumberRange(const Options&)> range);
// The option's line of the help ("  --render-scale V    window: ..."), for errors.
std::string UsageLine(std::string_view name);
// An option refused: "--level takes a whole number from 1 to 22, not "99"" and its usage line.
std::string OptionRefusal(std::string_view name, const std::string& why);

// The command line of the running game, for boot hooks that act on their options; null when the
// session was not started from a command line (tests).
const Options* CurrentOptions();
void SetCurrentOptions(const Options& options);
void ClearCurrentOptions();

}  // namespace app
