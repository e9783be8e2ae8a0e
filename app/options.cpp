#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/prefs/data_dir.h"

namespace app {
namespace {

struct ExtraOption {
    std::string name;
    bool takesValue;
    std::string help;
};

std::vector<ExtraOption>& ExtraOptions() {
    static std::vector<ExtraOption> options;
    return options;
}

bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

}  // namespace

void RegisterOption(std::string name, bool takesValue, std::string help) {
    for (const auto& o : ExtraOptions()) {
        if (o.name == name) return;
    }
    ExtraOptions().push_back({std::move(name), takesValue, std::move(help)});
}

namespace {
std::optional<Options>& Current() {
    static std::optional<Options> options;
    return options;
}
}  // namespace

const Options* CurrentOptions() {
    return Current() ? &*Current() : nullptr;
}

void SetCurrentOptions(const Options& options) {
    Current() = options;
}

std::optional<std::string> Options::Extra(std::string_view name) const {
    for (const auto& [n, v] : extra) {
        if (n == name) return v;
    }
    return std::nullopt;
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--dump-state") {
            o.dumpState = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--frame-time") {
            double d = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, d) || d <= 0 || d > 1) {
                error = "--frame-time takes seconds between 0 and 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.frameTime = d;
        } else if (arg == "--seconds") {
            double d = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, d) || d < 0) {
                error = "--seconds takes a number of seconds, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seconds = d;
        } else if (arg == "--frames") {
            if (!value(v)) return std::nullopt;
            long n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
                error = "--frames takes a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (arg == "--data-dir") {
            if (!value(v)) return std::nullopt;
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
                error = "unknown option \"" + arg + "\" (see --help)";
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
        "  --verbose           echo the game's log to stderr\n";
    for (const auto& e : ExtraOptions()) {
        std::string left = "  " + e.name + (e.takesValue ? " V" : "");
        left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
        text += left + e.help + "\n";
    }
    text += "\nSave data: " + (engine::DefaultDataDir() / engine::kPrefsFileName).string() +
            " (override with --data-dir).\n";
    return text;
}

}  // namespace app
