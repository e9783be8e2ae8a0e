/*
 * Reads and writes the player's settings, turning a row of kSettings into one preference entry and
 * back. The row's form picks the accessor, and the named helpers in the header all end in these
 * same accessors. Nothing is cached, so each read goes to Prefs and sees the latest write. The
 * compile-time checks come first because the functions below index and divide by what the rows
 * hold without testing it again.
 */
#include "game/progress/game_settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/compat.h"
#include "engine/prefs/prefs.h"

namespace game {
namespace {

using engine::Prefs;
using CameraView = GameSettings::CameraView;
using Quality = GameSettings::Quality;
using Form = Setting::Form;
using Range = Setting::Range;

// Enum values are used as indexes into these arrays, so a view or quality added on one side alone
// must stop the build.
static_assert(std::size(settings::kCameraViews) == GameSettings::kCameraViewCount);
static_assert(std::size(settings::kQualities) == 3);
// Name() indexes the arrays directly while CameraFromName() and QualityFromName() search the row's
// choices; both must be the same array for a name to convert back to its value.
static_assert(SettingRow("Camera").choices.data() == settings::kCameraViews);
static_assert(SettingRow("Quality").choices.data() == settings::kQualities);

// Every row can be read and stepped: ids and keys are unique, a number has a range holding
// its default and a step, a choice has its default among its choices.
constexpr bool RowsAreWhole() {
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        const Setting& s = kSettings[i];
        if (s.id.empty() || s.key.rfind("tp.settings.", 0) != 0) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kSettings[j].id == s.id || kSettings[j].key == s.key) return false;
        switch (s.form) {
            case Form::Flag:
                if (s.byDefault != 0 && s.byDefault != 1) return false;
                break;
            case Form::Choice:
                // An empty choice list fails here too, which keeps the modulo in Step() from
                // dividing by zero.
                if (s.byDefault < 0 || s.byDefault >= static_cast<float>(s.choices.size()))
                    return false;
                break;
            case Form::Number:
                // Step() divides by the step, so zero cannot pass.
                if (s.range.min > s.byDefault || s.byDefault > s.range.max || s.step <= 0)
                    return false;
                break;
        }
    }
    return true;
}
static_assert(RowsAreWhole(), "every setting has a unique id and key and a usable default");

// A sentinel no setting stores, to tell an integer entry from an absent or text one.
constexpr int kNoInt = INT_MIN;

float Clamp(float v, Range r) {
    return std::clamp(v, r.min, r.max);
}

std::optional<int> ChoiceNamed(const Setting& s, std::string_view name) {
    for (std::size_t i = 0; i < s.choices.size(); ++i)
        if (s.choices[i].stored == name) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace

bool GameSettings::Flag(const Setting& s) {
    const int v = Prefs::GetInt(s.key, kNoInt);
    // An integer other than 0 or 1 counts as unreadable: a stored 7 reads as on for "Guide" and
    // off for "ShowFps".
    if (v == 0) return false;
    if (v == 1) return true;
    return s.byDefault != 0;
}

void GameSettings::SetFlag(const Setting& s, bool on) {
    Prefs::SetInt(s.key, on ? 1 : 0);
}

int GameSettings::Choice(const Setting& s) {
    return ChoiceNamed(s, Prefs::GetString(s.key)).value_or(static_cast<int>(s.byDefault));
}

void GameSettings::SetChoice(const Setting& s, int index) {
    if (index < 0 || index >= static_cast<int>(s.choices.size()))
        index = static_cast<int>(s.byDefault);
    // Storing the name and not the index lets the choices be reordered without changing what an
    // existing save means.
    Prefs::SetString(s.key, s.choices[static_cast<std::size_t>(index)].stored);
}

float GameSettings::Number(const Setting& s) {
    const int asInt = Prefs::GetInt(s.key, kNoInt);
    // An integer entry is held in range as well: 3 under the steering key reads as 2.5.
    if (asInt != kNoInt) return Clamp(static_cast<float>(asInt), s.range);
    const std::string text = Prefs::GetString(s.key);
    float v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = engine::FromChars(text.data(), end, v);
    // The whole text has to be a number, so "1.5x" gives the default and not 1.5.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return s.byDefault;
    return Clamp(v, s.range);
}

bool GameSettings::SetNumber(const Setting& s, float v) {
    // This precedes the clamp, which would turn an infinity into an end of the range and let a NaN
    // through.
    if (!std::isfinite(v)) return false;
    v = Clamp(v, s.range);
    std::array<char, 32> buf{};
    const auto [ptr, ec] = engine::ToChars(buf.data(), buf.data() + buf.size(), v);
    if (ec != std::errc()) return false;
    Prefs::SetString(s.key, std::string_view(buf.data(), static_cast<size_t>(ptr - buf.data())));
    return true;
}

void GameSettings::Step(const Setting& s, int step) {
    switch (s.form) {
        case Form::Flag:
            SetFlag(s, !Flag(s));
            break;
        case Form::Choice:
            // The step argument plays no part for flags and choices; with three qualities, index 2
            // goes to 0.
            SetChoice(s, (Choice(s) + 1) % static_cast<int>(s.choices.size()));
            break;
        case Form::Number: {
            const float perUnit = std::round(1 / s.step);  // 10 tenths, 4 quarters: exact
            // Rounding happens in whole steps: 1.1 with step 0.25 becomes 4.4 + 1 = 5.4, then 5,
            // then 1.25. At the end of the range SetNumber() holds the result, so 2.5 stepped up
            // stays 2.5.
            SetNumber(s, std::round(Number(s) * perUnit + static_cast<float>(step)) / perUnit);
            break;
        }
    }
}

std::string_view GameSettings::Name(CameraView view) {
    // A negative value turns into a huge unsigned one, so the single comparison below catches both
    // ends and falls back to the first name.
    const auto i = static_cast<size_t>(view);
    return settings::kCameraViews[i < std::size(settings::kCameraViews) ? i : 0].stored;
}

std::optional<CameraView> GameSettings::CameraFromName(std::string_view name) {
    // An unknown name gives nullopt here, where Choice() would give the default.
    const auto i = ChoiceNamed(SettingRow("Camera"), name);
    return i ? std::optional(static_cast<CameraView>(*i)) : std::nullopt;
}

std::string_view GameSettings::Name(Quality quality) {
    const auto i = static_cast<size_t>(quality);
    return settings::kQualities[i < std::size(settings::kQualities) ? i : 0].stored;
}

std::optional<Quality> GameSettings::QualityFromName(std::string_view name) {
    const auto i = ChoiceNamed(SettingRow("Quality"), name);
    return i ? std::optional(static_cast<Quality>(*i)) : std::nullopt;
}

GameSettings::CameraView GameSettings::NextCamera(CameraView view) {
    return static_cast<CameraView>((static_cast<int>(view) + 1) % kCameraViewCount);
}

}  // namespace game
