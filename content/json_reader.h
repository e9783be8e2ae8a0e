#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace game {

// A fault in a content file: the message names the file, the field and what was expected,
// e.g. "level_02.json: obstacles[3].size: expected an array of 3 numbers, found a string".
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a content file may be: a regular file of at most this many bytes, nested at most this
// deep (deeper files are refused before anything walks them).
inline constexpr std::size_t kMaxContentBytes = 4u << 20;
inline constexpr int kMaxContentDepth = 32;

// A sane range for a number of a content file, both ends included.
struct Range {
    double min;
    double max;
};
// Ranges shared by the loaders: positions and offsets from the origin, sizes and lengths,
// angles in degrees, speeds in m/s, durations in seconds.
inline constexpr Range kCoordinateRange{-100000, 100000};
inline constexpr Range kSizeRange{0.001, 10000};
inline constexpr Range kAngleRange{-3600, 3600};
inline constexpr Range kSpeedRange{0.001, 200};
inline constexpr Range kDurationRange{0, 3600};

// Reads the fields of one JSON object of a content file, keeping the path to it for the error
// messages. Every read throws ContentError on a missing required field or a field of the wrong
// kind; the loaders catch it at their boundary.
class JsonReader {
  public:
    JsonReader(const nlohmann::json& value, std::string file, std::string path = {});

    // Parses a whole file (only a regular file within kMaxContentBytes) or text; throws
    // ContentError naming the file when it cannot be read or parsed, holds a number a double
    // cannot hold or nests deeper than kMaxContentDepth.
    static nlohmann::json ParseFile(const std::string& path, const std::string& shownName);
    // The text of a file as ParseFile takes it (a file over the cap reads one byte over it, for
    // Parse to refuse); throws as ParseFile does for what is not a readable regular file.
    static std::string ReadFile(const std::string& path, const std::string& shownName);
    static nlohmann::json Parse(const std::string& text, const std::string& shownName);

    bool Has(const char* key) const;
    // Numbers are finite and within what a float holds; the ranged forms also within `range`.
    float Number(const char* key) const;
    float Number(const char* key, float fallback) const;
    float Number(const char* key, Range range) const;
    float Number(const char* key, float fallback, Range range) const;
    // Whole numbers within what an int holds (or within [min, max]).
    int Integer(const char* key) const;
    int Integer(const char* key, int fallback) const;
    int Integer(const char* key, int min, int max) const;
    bool Flag(const char* key, bool fallback) const;
    std::string Text(const char* key) const;
    std::string Text(const char* key, const std::string& fallback) const;
    engine::Vec3 Vector(const char* key, Range range = kCoordinateRange) const;
    engine::Vec3 Vector(const char* key, engine::Vec3 fallback,
                        Range range = kCoordinateRange) const;
    engine::Vec2 Vector2(const char* key, Range range = kCoordinateRange) const;
    engine::Vec2 Vector2(const char* key, engine::Vec2 fallback,
                         Range range = kCoordinateRange) const;
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels from 0 to 1.
    engine::Color Colour(const char* key) const;
    engine::Color Colour(const char* key, engine::Color fallback) const;
    // One of the texts in `choices`; its index.
    int Choice(const char* key, const std::vector<std::string>& choices, int fallback) const;
    // An array of texts each one of `choices`: their indices in order (empty when the field is
    // absent).
    std::vector<int> Choices(const char* key, const std::vector<std::string>& choices) const;

    JsonReader Object(const char* key) const;
    std::optional<JsonReader> OptionalObject(const char* key) const;
    // The objects of an array field (empty when the field is absent and not required).
    std::vector<JsonReader> Objects(const char* key, bool required = false) const;
    // An array of arrays of numbers (each with `min` to `max` numbers).
    std::vector<std::vector<float>> NumberRows(const char* key, std::size_t min, std::size_t max,
                                               Range range = kCoordinateRange) const;

    [[noreturn]] void Fail(const char* key, const std::string& expected) const;
    std::string Where(const char* key) const;
    const std::string& File() const { return file_; }

  private:
    const nlohmann::json& Field(const char* key) const;
    static std::string Kind(const nlohmann::json& v);
    // The number `n` at `where` as a float within `range`; throws naming where and why not.
    float ToFloat(const nlohmann::json& n, const std::string& where, const std::string& expected,
                  Range range) const;
    template <std::size_t N>
    std::array<float, N> Numbers(const char* key, Range range) const;

    const nlohmann::json& value_;
    std::string file_;
    std::string path_;
};

}  // namespace game
