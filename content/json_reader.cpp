/*
 * Turns content files into checked values, and whatever does not fit into a ContentError that
 * names the file, the field and what was expected. Text passes through ReadFile and Parse, which
 * bound its size and nesting; a reader is then wrapped round the top object, and Object and
 * Objects give readers for the objects inside it. Each reader carries the path that led to it, so
 * an error deep in a file still tells its full place. The typed methods share one pattern: Has,
 * then the kind, then the range, where null counts as missing. A fallback stands in for a missing
 * field, never for a wrong one.
 */
#include "content/json_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/core/regular_file.h"

namespace game {

// The path is empty for the top of a file. Refusing anything but an object here lets the other
// methods look up keys without checking the kind of the value again.
JsonReader::JsonReader(const nlohmann::json& value, std::string file, std::string path)
    : value_(value), file_(std::move(file)), path_(std::move(path)) {
    if (!value_.is_object()) {
        throw ContentError(file_ + ": " + (path_.empty() ? std::string("(top)") : path_) +
                           ": expected an object, found " + Kind(value_));
    }
}

nlohmann::json JsonReader::ParseFile(const std::string& path, const std::string& shownName) {
    return Parse(ReadFile(path, shownName), shownName);
}

std::string JsonReader::ReadFile(const std::string& path, const std::string& shownName) {
    std::error_code ec;
    // With an error code this does not throw. A path that cannot be looked at gets an unknown
    // status, which does not count as existing, so it ends in the same message as a missing file.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        throw ContentError(shownName + ": (file): expected a readable file at " + path);
    }
    if (!std::filesystem::is_regular_file(status)) {
        // A device, a pipe or a folder could be endless or block the game.
        throw ContentError(shownName + ": (file): expected a regular file at " + path);
    }
    // Opened without blocking and checked again once open: a pipe put in the file's place since
    // the look above is refused rather than waited on.
    std::string why;
    std::optional<std::string> text = engine::ReadRegularFile(path, kMaxContentBytes, &why);
    if (!text) {
        // The size is asked just to choose the message. The call must come before the test of ec,
        // which it sets: on failure it returns the largest number there is, which would otherwise
        // read as a file too big.
        if (std::filesystem::file_size(path, ec) > kMaxContentBytes && !ec) {
            throw ContentError(shownName + ": (file): expected at most " +
                               std::to_string(kMaxContentBytes) + " bytes, found more");
        }
        throw ContentError(shownName + ": (file): expected a readable file at " + path + " (" +
                           why + ")");
    }
    return std::move(*text);
}

nlohmann::json JsonReader::Parse(const std::string& text, const std::string& shownName) {
    // Checked here as well, since text can be handed to Parse without having come through
    // ReadFile.
    if (text.size() > kMaxContentBytes) {
        throw ContentError(shownName + ": (file): expected at most " +
                           std::to_string(kMaxContentBytes) + " bytes, found more");
    }
    // The parser calls this as it goes, so throwing ends the parse at the first value nested too
    // deep, before the rest is built. Returning true keeps the value.
    const auto depthLimit = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxContentDepth) {
            throw ContentError(shownName + ": (file): expected at most " +
                               std::to_string(kMaxContentDepth) + " levels of nesting");
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text, depthLimit);
    } catch (const nlohmann::json::exception& e) {
        // Parse errors, and numbers beyond what a double holds (1e999).
        throw ContentError(shownName + ": (file): expected JSON, " + e.what());
    }
}

// Worded to follow "found " in a message, article included. Arrays give their length, as a wrong
// length is often the very error: "found an array of 2 elements".
std::string JsonReader::Kind(const nlohmann::json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a flag";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) {
        return "an array of " + std::to_string(v.size()) +
               (v.size() == 1 ? " element" : " elements");
    }
    return "an object";
}

// A reader at "materials[2]" asked for "radius" gives "materials[2].radius"; at the top of a file
// the key stands alone.
std::string JsonReader::Where(const char* key) const {
    return path_.empty() ? std::string(key) : path_ + "." + key;
}

// Always throws, so callers go on to use the field after it without a return of their own.
void JsonReader::Fail(const char* key, const std::string& expected) const {
    std::string found = "missing";
    // Asks contains rather than Has, so that a field written as null is reported as "found null"
    // and not as missing.
    if (value_.contains(key)) found = "found " + Kind(value_.at(key));
    throw ContentError(file_ + ": " + Where(key) + ": expected " + expected + ", " + found);
}

// A field set to null counts as not there: optional readers then take their fallback and required
// ones fail.
bool JsonReader::Has(const char* key) const {
    return value_.contains(key) && !value_.at(key).is_null();
}

// For a missing key the library's own exception comes out, without the file or the path, so
// callers ask Has first.
const nlohmann::json& JsonReader::Field(const char* key) const {
    return value_.at(key);
}

namespace {
std::string NumberText(double v) {
    char buf[32];
    // Six significant digits, so 2147483647 would show as 2.14748e+09; Integer writes its numbers
    // out in full instead.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
std::string RangeText(Range r) {
    return "from " + NumberText(r.min) + " to " + NumberText(r.max);
}
// Stands for "no range asked" as well: Number compares against it to leave the limits out of its
// message.
constexpr Range kFloatRange{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
}  // namespace

float JsonReader::ToFloat(const nlohmann::json& n, const std::string& where,
                          const std::string& expected, Range range) const {
    // Read as a double so that the checks see the number as written. 1e39 is a fine double but is
    // refused as a float, and 1.00000001 is refused against a maximum of 1 though it would round
    // to 1.
    const double v = n.get<double>();
    const auto fail = [&](const std::string& why) {
        throw ContentError(file_ + ": " + where + ": expected " + expected + ", " + why);
    };
    if (!std::isfinite(v)) fail("found a number that is not finite");
    if (v < kFloatRange.min || v > kFloatRange.max) {
        fail("found " + NumberText(v) + ", which a float cannot hold");
    }
    if (v < range.min || v > range.max) fail("found " + NumberText(v));
    return static_cast<float>(v);
}

float JsonReader::Number(const char* key) const {
    return Number(key, kFloatRange);
}

// A missing or null field gives the fallback; one of the wrong kind still fails in the call to
// Number.
float JsonReader::Number(const char* key, float fallback) const {
    return Has(key) ? Number(key) : fallback;
}

float JsonReader::Number(const char* key, Range range) const {
    const std::string expected = range.min == kFloatRange.min && range.max == kFloatRange.max
                                     ? "a number"
                                     : "a number " + RangeText(range);
    if (!Has(key) || !Field(key).is_number()) Fail(key, expected);
    return ToFloat(Field(key), Where(key), expected, range);
}

// The fallback is returned as it is, not checked against the range, so callers can use one from
// outside it to mean "not given".
float JsonReader::Number(const char* key, float fallback, Range range) const {
    return Has(key) ? Number(key, range) : fallback;
}

int JsonReader::Integer(const char* key) const {
    return Integer(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int JsonReader::Integer(const char* key, int fallback) const {
    return Has(key) ? Integer(key) : fallback;
}

int JsonReader::Integer(const char* key, int min, int max) const {
    const bool anyInt =
        min == std::numeric_limits<int>::min() && max == std::numeric_limits<int>::max();
    const std::string expected =
        anyInt ? std::string("a whole number")
               : "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // Goes by how the number is written: 3 is a whole number, while 3.0 is held as a floating one
    // and refused.
    if (!Has(key) || !Field(key).is_number_integer()) Fail(key, expected);
    const auto& v = Field(key);
    const bool inRange = v.is_number_unsigned()
                             ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                             : v.get<std::int64_t>() >= min && v.get<std::int64_t>() <= max;
    if (!inRange) {
        throw ContentError(file_ + ": " + Where(key) + ": expected " + expected + ", found " +
                           v.dump());
    }
    return static_cast<int>(v.get<std::int64_t>());
}

// Takes JSON's true and false alone; 1 or "true" is an error rather than being converted.
bool JsonReader::Flag(const char* key, bool fallback) const {
    if (!Has(key)) return fallback;
    if (!Field(key).is_boolean()) Fail(key, "true or false");
    return Field(key).get<bool>();
}

std::string JsonReader::Text(const char* key) const {
    if (!Has(key) || !Field(key).is_string()) Fail(key, "a string");
    return Field(key).get<std::string>();
}

std::string JsonReader::Text(const char* key, const std::string& fallback) const {
    return Has(key) ? Text(key) : fallback;
}

// Defined here and not in the header, so it is instantiated by its uses in this file, for 2 and 3
// numbers through Vector2 and Vector. Another length needs a use here too.
template <std::size_t N>
std::array<float, N> JsonReader::Numbers(const char* key, Range range) const {
    // The shape of the array first; each element's message gives the range.
    const std::string expected = "an array of " + std::to_string(N) + " numbers";
    if (!Has(key)) Fail(key, expected);
    const auto& a = Field(key);
    // The length must match exactly: extra numbers are refused rather than dropped.
    if (!a.is_array() || a.size() != N) Fail(key, expected);
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::string where = Where(key) + "[" + std::to_string(i) + "]";
        if (!a[i].is_number()) {
            throw ContentError(file_ + ": " + where + ": expected a number " + RangeText(range) +
                               ", found " + Kind(a[i]));
        }
        // The place includes the index, so a bad second number of "at" is reported at "at[1]".
        out[i] = ToFloat(a[i], where, "a number " + RangeText(range), range);
    }
    return out;
}

// The one range holds for all three components.
engine::Vec3 JsonReader::Vector(const char* key, Range range) const {
    const auto n = Numbers<3>(key, range);
    return {n[0], n[1], n[2]};
}

engine::Vec3 JsonReader::Vector(const char* key, engine::Vec3 fallback, Range range) const {
    return Has(key) ? Vector(key, range) : fallback;
}

engine::Vec2 JsonReader::Vector2(const char* key, Range range) const {
    const auto n = Numbers<2>(key, range);
    return {n[0], n[1]};
}

engine::Vec2 JsonReader::Vector2(const char* key, engine::Vec2 fallback, Range range) const {
    return Has(key) ? Vector2(key, range) : fallback;
}

engine::Color JsonReader::Colour(const char* key) const {
    static const char* kExpected = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]";
    if (!Has(key)) Fail(key, kExpected);
    const auto& v = Field(key);
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // The mark and three or four pairs of digits, so 7 or 9 characters; the short form of
        // three digits is refused.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(key, kExpected);
        // Alpha stays 1 when the text or the array gives three channels.
        float ch[4] = {0, 0, 0, 1};
        // Steps over the pairs, i + 1 skipping the mark: in "#FF8000", i = 2 reads "80" into
        // channel 1, 128 / 255 or about 0.50.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            const std::string byte = s.substr(i + 1, 2);
            char* end = nullptr;
            const long n = std::strtol(byte.c_str(), &end, 16);
            if (!end || *end != '\0') Fail(key, kExpected);
            ch[i / 2] = static_cast<float>(n) / 255.0f;
        }
        return {ch[0], ch[1], ch[2], ch[3]};
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float ch[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string where = Where(key) + "[" + std::to_string(i) + "]";
            if (!v[i].is_number()) {
                throw ContentError(file_ + ": " + where +
                                   ": expected a channel from 0 to 1, found " + Kind(v[i]));
            }
            // Channels in an array run from 0 to 1, so one written on the scale of 0 to 255, such
            // as 128, is refused.
            ch[i] = ToFloat(v[i], where, "a channel from 0 to 1", Range{0, 1});
        }
        return {ch[0], ch[1], ch[2], ch[3]};
    }
    // Reached for any other kind and for arrays of another length; as Fail throws, nothing needs
    // returning.
    Fail(key, kExpected);
}

engine::Color JsonReader::Colour(const char* key, engine::Color fallback) const {
    return Has(key) ? Colour(key) : fallback;
}

// Gives the index in the choices, which callers may cast to an enum, so the order of the list
// matters. The fallback is such an index too, used for a missing field; an unknown text is an
// error.
int JsonReader::Choice(const char* key, const std::vector<std::string>& choices,
                       int fallback) const {
    if (!Has(key)) return fallback;
    std::string list;
    for (const auto& c : choices)
        list += (list.empty() ? "\"" : ", \"") + c + "\"";
    const auto& v = Field(key);
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        for (std::size_t i = 0; i < choices.size(); ++i) {
            if (choices[i] == s) return static_cast<int>(i);
        }
        // Thrown here instead of through Fail, which would say just "found a string" and hide the
        // misspelt text.
        throw ContentError(file_ + ": " + Where(key) + ": expected one of " + list + ", found \"" +
                           s + "\"");
    }
    Fail(key, "one of " + list);
}

// Keeps the order of the file and any repeats. A missing field and an empty array both give an
// empty list, so callers cannot tell them apart.
std::vector<int> JsonReader::Choices(const char* key,
                                     const std::vector<std::string>& choices) const {
    std::vector<int> out;
    if (!Has(key)) return out;
    std::string list;
    for (const auto& c : choices)
        list += (list.empty() ? "\"" : ", \"") + c + "\"";
    const auto& a = Field(key);
    if (!a.is_array()) Fail(key, "an array of texts, each one of " + list);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string at = Where(key) + "[" + std::to_string(i) + "]";
        if (!a[i].is_string()) {
            throw ContentError(file_ + ": " + at + ": expected one of " + list + ", found " +
                               Kind(a[i]));
        }
        const std::string s = a[i].get<std::string>();
        const auto it = std::find(choices.begin(), choices.end(), s);
        if (it == choices.end()) {
            throw ContentError(file_ + ": " + at + ": expected one of " + list + ", found \"" + s +
                               "\"");
        }
        out.push_back(static_cast<int>(it - choices.begin()));
    }
    return out;
}

// The new reader takes over the file's name and the longer path, so its own errors need nothing
// from the caller.
JsonReader JsonReader::Object(const char* key) const {
    if (!Has(key) || !Field(key).is_object()) Fail(key, "an object");
    return JsonReader(Field(key), file_, Where(key));
}

// Optional covers just a missing or null field; a value of another kind still fails in Object.
std::optional<JsonReader> JsonReader::OptionalObject(const char* key) const {
    if (!Has(key)) return std::nullopt;
    return Object(key);
}

std::vector<JsonReader> JsonReader::Objects(const char* key, bool required) const {
    std::vector<JsonReader> out;
    if (!Has(key)) {
        // Unless required, a missing field reads the same as an empty array. When required, an
        // empty array still passes.
        if (required) Fail(key, "an array of objects");
        return out;
    }
    const auto& a = Field(key);
    if (!a.is_array()) Fail(key, "an array of objects");
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string at = Where(key) + "[" + std::to_string(i) + "]";
        if (!a[i].is_object()) {
            throw ContentError(file_ + ": " + at + ": expected an object, found " + Kind(a[i]));
        }
        // The index goes into the child's path, which lets an error say which of many like objects
        // is wrong.
        out.emplace_back(a[i], file_, at);
    }
    return out;
}

// Rows may differ in length, from min to max numbers each, so callers must look at a row's size
// before using its optional ones. The number of rows is not checked: an empty array gives no rows.
std::vector<std::vector<float>> JsonReader::NumberRows(const char* key, std::size_t min,
                                                       std::size_t max, Range range) const {
    std::vector<std::vector<float>> rows;
    if (!Has(key) || !Field(key).is_array()) Fail(key, "an array of points");
    const auto& a = Field(key);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string at = Where(key) + "[" + std::to_string(i) + "]";
        const auto& row = a[i];
        // With a min of 2 and a max of 3 this reads "an array of 2 to 3 numbers"; when both are
        // equal the second is left out.
        const std::string want = "an array of " + std::to_string(min) +
                                 (max > min ? " to " + std::to_string(max) : "") + " numbers";
        if (!row.is_array() || row.size() < min || row.size() > max) {
            throw ContentError(file_ + ": " + at + ": expected " + want + ", found " + Kind(row));
        }
        std::vector<float> values;
        for (std::size_t k = 0; k < row.size(); ++k) {
            const std::string where = at + "[" + std::to_string(k) + "]";
            if (!row[k].is_number()) {
                throw ContentError(file_ + ": " + where + ": expected a number " +
                                   RangeText(range) + ", found " + Kind(row[k]));
            }
            values.push_back(ToFloat(row[k], where, "a number " + RangeText(range), range));
        }
        rows.push_back(std::move(values));
    }
    return rows;
}

}  // namespace game
