/*
 * Turns argv into an Options value or an error text. Built-in options are matched first, then
 * those that subsystems added to a process-wide list, so they must register before parsing.
 * Built-in numbers are checked as they are read; registered checks run in a second pass over the
 * finished Options. The help is built from the same list, and a refusal takes its usage line from
 * that help, so the layout of the help matters to the errors too. A separate slot holds the
 * running game's options.
 */
#include "app/options.h"

#include <algorithm>
#include <sstream>

#include "engine/prefs/data_dir.h"

namespace app {
namespace {

struct ExtraOption {
    std::string name;
    bool takesValue;
    std::string help;
    // May be empty, and then any value is accepted: ParseOptions skips it, since calling an empty
    // std::function throws.
    OptionCheck check;
};

// Built on first use, so registering works however early it happens. Entries stay for the life of
// the process.
std::vector<ExtraOption>& ExtraOptions() {
    static std::vector<ExtraOption> options;
    return options;
}

// The built-in number options. A headless frame is a millisecond to a second (the running time
// a run stops at barely moves by a shorter one); a run stops at most after a year of running
// time or a billion frames, so a typing slip does not make one that never ends.
constexpr NumberRange kFrameTime{0.001, 1, false, false, "seconds"};
// 31,536,000 seconds. Zero is allowed, since aboveMin is false.
constexpr NumberRange kRunSeconds{0, 365.0 * 24 * 3600, false, false, "seconds"};
// The upper end also fits a 32-bit long, which the cast in ParseOptions relies on.
constexpr NumberRange kRunFrames{0, 1e9, true};

}  // namespace

// The first registration of a name wins and a repeat is dropped. ParseOptions does not stop at the
// first match, so two entries of one name would each take a value from the command line.
void RegisterOption(std::string name, bool takesValue, std::string help, OptionCheck check) {
    for (const auto& o : ExtraOptions()) {
        if (o.name == name) return;
    }
    ExtraOptions().push_back({std::move(name), takesValue, std::move(help), std::move(check)});
}

OptionCheck InRange(NumberRange range) {
    return InRange([range](const Options&) { return range; });
}

OptionCheck InRange(std::function<NumberRange(const Options&)> range) {
    // The range is worked out when the check runs, not when the option is registered, so it sees
    // the finished options. For a whole range of 1 to 22, "7" gives "" and "99" gives the text of
    // RefusalOf.
    return [range = std::move(range)](const std::string& value, const Options& all) {
        const NumberRange r = range(all);
        return ParseNumber(value, r) ? std::string() : RefusalOf(value, r);
    };
}

std::string OptionRefusal(std::string_view name, const std::string& why) {
    std::string usage = UsageLine(name);
    usage.erase(0, usage.find_first_not_of(' '));
    return std::string(name) + " " + why + "\nusage: trailpark " + usage;
}

// Searches freshly built help for a line that begins with the name. The blank after the name keeps
// "--frame" from matching "--frame-time". A name without a line, such as "--help", comes back
// bare.
std::string UsageLine(std::string_view name) {
    std::istringstream help(HelpText());
    const std::string start = "  " + std::string(name) + " ";
    for (std::string line; std::getline(help, line);) {
        if (line.rfind(start, 0) == 0) return line;
    }
    return "  " + std::string(name);
}

namespace {
std::optional<Options>& Current() {
    static std::optional<Options> options;
    return options;
}
}  // namespace

// Points into the stored copy, so the object given to SetCurrentOptions need not live on. The
// pointer is good until ClearCurrentOptions; a later SetCurrentOptions changes what it points to.
const Options* CurrentOptions() {
    return Current() ? &*Current() : nullptr;
}

void SetCurrentOptions(const Options& options) {
    Current() = options;
}

void ClearCurrentOptions() {
    Current().reset();
}

// A flag that was given returns "", not nullopt, so test for presence rather than for text. Of an
// option given twice, the first value is returned.
std::optional<std::string> Options::Extra(std::string_view name) const {
    for (const auto& [n, v] : extra) {
        if (n == name) return v;
    }
    return std::nullopt;
}

// Gives nullopt for a flag as well as for an absent option, because "" is not a number.
std::optional<double> Options::Number(std::string_view name) const {
    const auto v = Extra(name);
    return v ? ParseNumber(*v) : std::nullopt;
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves the loop's own index on, so the value is not read again as an option. The next
        // argument is taken whatever it looks like: "--script --verbose" names a file "--verbose".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = OptionRefusal(arg, "needs a value");
                return false;
            }
            out = argv[++i];
            return true;
        };
        // A built-in number option's value, in its range.
        auto number = [&](const NumberRange& range) -> std::optional<double> {
            std::string v;
            if (!value(v)) return std::nullopt;
            const auto d = ParseNumber(v, range);
            if (!d) error = OptionRefusal(arg, RefusalOf(v, range));
            return d;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a later bad option still refuses the whole command
            // line.
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--dump-state") {
            o.dumpState = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--frame-time") {
            const auto d = number(kFrameTime);
            if (!d) return std::nullopt;
            o.frameTime = *d;
        } else if (arg == "--seconds") {
            o.seconds = number(kRunSeconds);
            // Tests whether there is a value, not whether it is zero: "--seconds 0" passes.
            if (!o.seconds) return std::nullopt;
        } else if (arg == "--frames") {
            const auto d = number(kRunFrames);
            if (!d) return std::nullopt;
            o.frames = static_cast<long>(*d);
        } else if (arg == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = OptionRefusal(arg, "takes a directory, not \"\"");
                return std::nullopt;
            }
            o.dataDir = v;
        } else if (arg == "--script") {
            if (!value(v)) return std::nullopt;
            o.script = v;
        } else {
            bool known = false;
            for (const auto& e : ExtraOptions()) {
                if (e.name != arg) continue;
                known = true;
                if (e.takesValue) {
                    if (!value(v)) return std::nullopt;
                } else {
                    v.clear();
                }
                o.extra.emplace_back(arg, v);
            }
            if (!known) {
                // A stray word without dashes ends up here too.
                error = "unknown option \"" + arg + "\" (see --help)";
                return std::nullopt;
            }
        }
    }
    // Checked once everything is read: a range may depend on another option.
    for (const auto& [name, value] : o.extra) {
        for (const auto& e : ExtraOptions()) {
            if (e.name != name || !e.check) continue;
            // The check of a flag is called with "".
            if (std::string why = e.check(value, o); !why.empty()) {
                error = OptionRefusal(name, why);
                return std::nullopt;
            }
        }
    }
    return o;
}

std::string HelpText() {
    std::string text =
        "usage: trailpark [options]\n"
        "\n"
        "  --headless          run without a window or sound device, as fast as the machine goes\n"
        "  --frame-time S      headless frame length in seconds (default 1/60)\n"
        "  --seconds S         stop after S seconds of running time\n"
        "  --frames N          stop after N frames\n"
        "  --data-dir DIR      keep the save data in DIR\n"
        "  --script FILE       play a scenario file (see README)\n"
        "  --dump-state        print the game state as JSON on stdout at the end\n"
        "  --verbose           echo information lines of the log to stderr too (errors always)\n";
    for (const auto& e : ExtraOptions()) {
        std::string left = "  " + e.name + (e.takesValue ? " V" : "");
        // Pads to column 22, where the built-in help texts start, and leaves at least one blank
        // after a longer name. UsageLine needs that blank to find the line.
        left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
        text += left + e.help + "\n";
    }
    // This is the default place even when --data-dir was given, as the help does not look at the
    // parsed options.
    text += "\nSave data: " + (engine::DefaultDataDir() / engine::kPrefsFileName).string() +
            " (override with --data-dir).\n";
    return text;
}

}  // namespace app
