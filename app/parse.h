#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace app {

// A whole text as a finite number; nullopt for anything else ("", "1.5x", "nan").
inline std::optional<double> ParseNumber(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || !end || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A whole text as a 32-bit integer; nullopt for anything else.
inline std::optional<int> ParseInt(const std::string& text) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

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
