/*
 * Reads whole texts as numbers and words the refusals. The double and integer parsers share one
 * helper for a leading '+', then require the conversion to stop exactly at the end of the text, so
 * trailing characters fail. Ranges and sizes are built on the double parser.
 */
#include "app/parse.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/compat.h"

namespace app {
namespace {

// A bound as a person writes it: 3600, 0.5, 1e+06.
std::string Short(double v) {
    char buf[32];
    // Ten significant digits write 31536000 in full, without an exponent.
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Where from_chars starts: past a leading '+' (which it does not take); null for "+-1".
const char* SignedStart(const std::string& text) {
    const char* first = text.data();
    if (text.empty() || *first != '+') return first;
    // Without the null, "+-1" would be read as -1. A lone "+" leaves an empty text, which the
    // callers refuse.
    return text.size() > 1 && first[1] == '-' ? nullptr : first + 1;
}

}  // namespace

bool NumberRange::Contains(double v) const {
    // NaN has to go first: it compares false with both bounds.
    if (!std::isfinite(v) || v > max) return false;
    if (aboveMin ? v <= min : v < min) return false;
    return !whole || v == std::floor(v);
}

std::string NumberRange::Describe() const {
    std::string text = whole ? std::string("a whole number") : std::string(what);
    if (aboveMin) return text + " above " + Short(min) + " and up to " + Short(max);
    return text + " from " + Short(min) + " to " + Short(max);
}

std::optional<double> ParseNumber(const std::string& text) {
    // from_chars reads the C locale's form whatever the locale.
    const char* first = SignedStart(text);
    const char* last = text.data() + text.size();
    if (!first) return std::nullopt;
    double v = 0;
    const auto [end, ec] = engine::FromChars(first, last, v);
    if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> ParseNumber(const std::string& text, const NumberRange& range) {
    const auto v = ParseNumber(text);
    if (!v || !range.Contains(*v)) return std::nullopt;
    return v;
}

std::optional<int> ParseInt(const std::string& text) {
    const char* first = SignedStart(text);
    const char* last = text.data() + text.size();
    if (!first) return std::nullopt;
    // Read wide, then held to 32 bits: 3000000000 parses but is refused as above 2147483647.
    long long v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (first == last || ec != std::errc() || end != last || v < INT32_MIN || v > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

bool ParseSize(const std::string& text, int& w, int& h) {
    // Splits at the first 'x', so "800x600x2" fails on "600x2". w and h are written only when both
    // sides are good.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const auto width = ParseNumber(text.substr(0, x), {160, 16384, true});
    const auto height = ParseNumber(text.substr(x + 1), {120, 16384, true});
    if (!width || !height) return false;
    w = static_cast<int>(*width);
    h = static_cast<int>(*height);
    return true;
}

std::string RefusalOf(const std::string& text, const NumberRange& range) {
    return "takes " + range.Describe() + ", not \"" + text + "\"";
}

}  // namespace app
