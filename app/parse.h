#pragma once

// The one number parser of the command line, the scenario language and the window driver:
// a whole text as a finite number, optionally checked against a range.

#include <optional>
#include <string>

namespace app {

// The values a number may take.
struct NumberRange {
    double min = 0;
    double max = 0;
    bool whole = false;             // whole numbers only
    bool aboveMin = false;          // min itself is refused (a frame of no length)
    const char* what = "a number";  // how the refusal names the number ("seconds")

    bool Contains(double v) const;
    // "a whole number from 1 to 22", "seconds above 0 and up to 1".
    std::string Describe() const;
};

// A duration a scenario or the command line may ask for: up to an hour (a longer one is a typo
// or a run that never ends).
inline constexpr NumberRange kDuration{0, 3600, false, false, "seconds"};

// A whole text as a finite number; nullopt for anything else ("", " 1", "1.5x", "nan", "1e999").
std::optional<double> ParseNumber(const std::string& text);
// The same, and in the range.
std::optional<double> ParseNumber(const std::string& text, const NumberRange& range);
// A whole text as a 32-bit integer; nullopt for anything else.
std::optional<int> ParseInt(const std::string& text);
// The refusal of a text that is not a number of the range: takes RANGE, not "TEXT".
std::string RefusalOf(const std::string& text, const NumberRange& range);
// WIDTHxHEIGHT, each side a whole number from 160 (120 high) to 16384, into w and h.
bool ParseSize(const std::string& text, int& w, int& h);

// The same, into out when the text is one; false (out untouched) otherwise.
inline bool ToNumber(const std::string& text, double& out) {
    const auto v = ParseNumber(text);
    if (v) out = *v;
    return v.has_value();
}
inline bool ToInt(const std::string& text, int& out) {
    const auto v = ParseInt(text);
    if (v) out = *v;
    return v.has_value();
}

}  // namespace app
