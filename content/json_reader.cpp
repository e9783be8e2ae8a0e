#include "content/json_reader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace game {

JsonReader::JsonReader(const nlohmann::json& value, std::string file, std::string path)
    : value_(value), file_(std::move(file)), path_(std::move(path)) {
    if (!value_.is_object()) {
        throw ContentError(file_ + ": " + (path_.empty() ? std::string("(top)") : path_) +
                           ": expected an object, found " + Kind(value_));
    }
}

nlohmann::json JsonReader::ParseFile(const std::string& path, const std::string& shownName) {
    std::ifstream in(path);
    if (!in) throw ContentError(shownName + ": (file): expected a readable file at " + path);
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(shownName + ": (file): expected JSON, " + e.what());
    }
}

std::string JsonReader::Kind(const nlohmann::json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a flag";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array of " + std::to_string(v.size());
    return "an object";
}

std::string JsonReader::Where(const char* key) const {
    return path_.empty() ? std::string(key) : path_ + "." + key;
}

void JsonReader::Fail(const char* key, const std::string& expected) const {
    std::string found = "missing";
    if (value_.contains(key)) found = "found " + Kind(value_.at(key));
    throw ContentError(file_ + ": " + Where(key) + ": expected " + expected + ", " + found);
}

bool JsonReader::Has(const char* key) const {
    return value_.contains(key) && !value_.at(key).is_null();
}

const nlohmann::json& JsonReader::Field(const char* key) const {
    return value_.at(key);
}

float JsonReader::Number(const char* key) const {
    if (!Has(key) || !Field(key).is_number()) Fail(key, "a number");
    const double v = Field(key).get<double>();
    if (!std::isfinite(v)) Fail(key, "a finite number");
    return static_cast<float>(v);
}

float JsonReader::Number(const char* key, float fallback) const {
    return Has(key) ? Number(key) : fallback;
}

int JsonReader::Integer(const char* key) const {
    if (!Has(key) || !Field(key).is_number_integer()) Fail(key, "a whole number");
    return Field(key).get<int>();
}

int JsonReader::Integer(const char* key, int fallback) const {
    return Has(key) ? Integer(key) : fallback;
}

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

engine::Vec3 JsonReader::Vector(const char* key) const {
    if (!Has(key)) Fail(key, "an array of 3 numbers");
    const auto& a = Field(key);
    if (!a.is_array() || a.size() != 3) Fail(key, "an array of 3 numbers");
    engine::Vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!a[static_cast<std::size_t>(i)].is_number()) Fail(key, "an array of 3 numbers");
        v[i] = a[static_cast<std::size_t>(i)].get<float>();
    }
    return v;
}

engine::Vec3 JsonReader::Vector(const char* key, engine::Vec3 fallback) const {
    return Has(key) ? Vector(key) : fallback;
}

engine::Vec2 JsonReader::Vector2(const char* key) const {
    if (!Has(key)) Fail(key, "an array of 2 numbers");
    const auto& a = Field(key);
    if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number()) {
        Fail(key, "an array of 2 numbers");
    }
    return {a[0].get<float>(), a[1].get<float>()};
}

engine::Vec2 JsonReader::Vector2(const char* key, engine::Vec2 fallback) const {
    return Has(key) ? Vector2(key) : fallback;
}

engine::Color JsonReader::Colour(const char* key) const {
    static const char* kExpected = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]";
    if (!Has(key)) Fail(key, kExpected);
    const auto& v = Field(key);
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(key, kExpected);
        float ch[4] = {0, 0, 0, 1};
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
            if (!v[i].is_number()) Fail(key, kExpected);
            ch[i] = v[i].get<float>();
            if (ch[i] < 0 || ch[i] > 1) Fail(key, kExpected);
        }
        return {ch[0], ch[1], ch[2], ch[3]};
    }
    Fail(key, kExpected);
}

engine::Color JsonReader::Colour(const char* key, engine::Color fallback) const {
    return Has(key) ? Colour(key) : fallback;
}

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
        throw ContentError(file_ + ": " + Where(key) + ": expected one of " + list + ", found \"" +
                           s + "\"");
    }
    Fail(key, "one of " + list);
}

JsonReader JsonReader::Object(const char* key) const {
    if (!Has(key) || !Field(key).is_object()) Fail(key, "an object");
    return JsonReader(Field(key), file_, Where(key));
}

std::optional<JsonReader> JsonReader::OptionalObject(const char* key) const {
    if (!Has(key)) return std::nullopt;
    return Object(key);
}

std::vector<JsonReader> JsonReader::Objects(const char* key, bool required) const {
    std::vector<JsonReader> out;
    if (!Has(key)) {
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
        out.emplace_back(a[i], file_, at);
    }
    return out;
}

std::vector<std::vector<float>> JsonReader::NumberRows(const char* key, std::size_t min,
                                                       std::size_t max) const {
    std::vector<std::vector<float>> rows;
    if (!Has(key) || !Field(key).is_array()) Fail(key, "an array of points");
    const auto& a = Field(key);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string at = Where(key) + "[" + std::to_string(i) + "]";
        const auto& row = a[i];
        const std::string want = "an array of " + std::to_string(min) +
                                 (max > min ? " to " + std::to_string(max) : "") + " numbers";
        if (!row.is_array() || row.size() < min || row.size() > max) {
            throw ContentError(file_ + ": " + at + ": expected " + want + ", found " + Kind(row));
        }
        std::vector<float> values;
        for (const auto& n : row) {
            if (!n.is_number()) {
                throw ContentError(file_ + ": " + at + ": expected " + want + ", found " + Kind(n) +
                                   " in it");
            }
            values.push_back(n.get<float>());
        }
        rows.push_back(std::move(values));
    }
    return rows;
}

}  // namespace game
