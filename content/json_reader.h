#pragma once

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

// Reads the fields of one JSON object of a content file, keeping the path to it for the error
// messages. Every read throws ContentError on a missing required field or a field of the wrong
// kind; the loaders catch it at their boundary.
class JsonReader {
  public:
    JsonReader(const nlohmann::json& value, std::string file, std::string path = {});

    // Parses a whole file; throws ContentError naming the file when it cannot be read or parsed.
    static nlohmann::json ParseFile(const std::string& path, const std::string& shownName);

    bool Has(const char* key) const;
    float Number(const char* key) const;
    float Number(const char* key, float fallback) const;
    int Integer(const char* key) const;
    int Integer(const char* key, int fallback) const;
    bool Flag(const char* key, bool fallback) const;
    std::string Text(const char* key) const;
    std::string Text(const char* key, const std::string& fallback) const;
    engine::Vec3 Vector(const char* key) const;
    engine::Vec3 Vector(const char* key, engine::Vec3 fallback) const;
    engine::Vec2 Vector2(const char* key) const;
    engine::Vec2 Vector2(const char* key, engine::Vec2 fallback) const;
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels from 0 to 1.
    engine::Color Colour(const char* key) const;
    engine::Color Colour(const char* key, engine::Color fallback) const;
    // One of the texts in `choices`; its index.
    int Choice(const char* key, const std::vector<std::string>& choices, int fallback) const;

    JsonReader Object(const char* key) const;
    std::optional<JsonReader> OptionalObject(const char* key) const;
    // The objects of an array field (empty when the field is absent and not required).
    std::vector<JsonReader> Objects(const char* key, bool required = false) const;
    // An array of arrays of numbers (each with `min` to `max` numbers).
    std::vector<std::vector<float>> NumberRows(const char* key, std::size_t min,
                                               std::size_t max) const;

    [[noreturn]] void Fail(const char* key, const std::string& expected) const;
    std::string Where(const char* key) const;
    const std::string& File() const { return file_; }

  private:
    const nlohmann::json& Field(const char* key) const;
    static std::string Kind(const nlohmann::json& v);

    const nlohmann::json& value_;
    std::string file_;
    std::string path_;
};

}  // namespace game
