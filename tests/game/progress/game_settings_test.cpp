/*
 * Checks how game settings read from and write to Prefs: which stored values are accepted, which
 * fall back to a default, and what a setter leaves behind. Tables pair a key with its getter and
 * setter; the tests loop over them, plant raw values with Store and read them back through the
 * getter. A later test walks GameSettings::All() the same way, so it needs no key list of its own.
 * Prefs is shared static state, so the loops call Prefs::Use(nullptr) before planting a value, to
 * start from an empty store.
 */
#include "game/progress/game_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "engine/prefs/prefs.h"

namespace game {
namespace {

using engine::Prefs;
using CameraView = GameSettings::CameraView;
using Quality = GameSettings::Quality;

class GameSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { Prefs::Use(nullptr); }
    void TearDown() override { Prefs::Use(nullptr); }
};

// What a key holds before the read: nothing, an integer or a text.
using Stored = std::variant<std::monostate, int, std::string>;

// An empty Stored matches neither branch and writes nothing. It doesn't delete the key either, so
// "absent" holds only if the store was reset first.
void Store(std::string_view key, const Stored& s) {
    if (const int* i = std::get_if<int>(&s)) Prefs::SetInt(key, *i);
    if (const auto* t = std::get_if<std::string>(&s)) Prefs::SetString(key, *t);
}

// def is what the getter must return for any stored value other than the integers 0 and 1.
struct Flag {
    std::string_view key;
    bool def;
    std::function<bool()> get;
    std::function<void(bool)> set;
};

const Flag kFlags[] = {
    {"tp.settings.sensors", true, GameSettings::Sensors, GameSettings::SetSensors},
    {"tp.settings.guide", true, GameSettings::Guide, GameSettings::SetGuide},
    {"tp.settings.ghost", true, GameSettings::Ghost, GameSettings::SetGhost},
    {"tp.settings.showFps", false, GameSettings::ShowFps, GameSettings::SetShowFps},
};

TEST_F(GameSettingsTest, FlagsReadOnlyZeroAndOneAndStoreThem) {
    struct Case {
        Stored stored;
        std::optional<bool> expected;  // nullopt: the flag's default
    };
    // 2 and -1 show that a flag isn't simply "non-zero is on", and the text "1" that flags don't
    // parse text, though the numbers below do.
    const Case cases[] = {
        {std::monostate{}, std::nullopt},
        {0, false},
        {1, true},
        {2, std::nullopt},
        {-1, std::nullopt},
        {std::string("1"), std::nullopt},
    };
    for (const Flag& f : kFlags) {
        for (const Case& c : cases) {
            Prefs::Use(nullptr);
            Store(f.key, c.stored);
            // index() gives the kind of value (0 absent, 1 integer, 2 text), not the row of the
            // table.
            EXPECT_EQ(f.get(), c.expected.value_or(f.def)) << f.key << " case " << c.stored.index();
        }
        // The opposite of the default goes first: the last case left the flag reading its default,
        // so a setter that did nothing would fail here.
        for (bool on : {!f.def, f.def}) {
            f.set(on);
            EXPECT_EQ(f.get(), on) << f.key;
            // The fallback -5 is neither 0 nor 1, so a key that was never written can't pass.
            EXPECT_EQ(Prefs::GetInt(f.key, -5), on ? 1 : 0) << f.key;
        }
    }
}

struct Number {
    std::string_view key;
    GameSettings::Range range;
    std::function<float()> get;
    std::function<bool(float)> set;
};

const Number kNumbers[] = {
    {"tp.settings.steering", GameSettings::kSensitivityRange, GameSettings::Steering,
     GameSettings::SetSteering},
    {"tp.settings.tilt", GameSettings::kSensitivityRange, GameSettings::Tilt,
     GameSettings::SetTilt},
    {"tp.settings.musicVolume", GameSettings::kVolumeRange, GameSettings::MusicVolume,
     GameSettings::SetMusicVolume},
    {"tp.settings.effectsVolume", GameSettings::kVolumeRange, GameSettings::EffectsVolume,
     GameSettings::SetEffectsVolume},
};

TEST_F(GameSettingsTest, NumbersDefaultToOneAndAreHeldInRangeOnRead) {
    // Min and Max are resolved per row, because sensitivities and volumes have different ranges;
    // value counts only for Want::Value.
    enum class Want { Value, Min, Max };
    struct Case {
        Stored stored;
        Want want;
        float value = 0;
    };
    // Finite numbers outside the range are clamped, but "inf" and "nan" give the default of 1, as
    // does text with anything after the number ("0.5x"). Plain integers are read as numbers too,
    // so 0 is clamped to the minimum.
    const Case cases[] = {
        {std::monostate{}, Want::Value, 1.0f},
        {std::string("1"), Want::Value, 1.0f},
        {std::string("0.5"), Want::Value, 0.5f},
        {std::string("99"), Want::Max},
        {std::string("-3"), Want::Min},
        {std::string("nan"), Want::Value, 1.0f},
        {std::string("inf"), Want::Value, 1.0f},
        {std::string("0.5x"), Want::Value, 1.0f},
        {std::string(""), Want::Value, 1.0f},
        {std::string("fast"), Want::Value, 1.0f},
        {1, Want::Value, 1.0f},
        {0, Want::Min},
        {std::numeric_limits<int>::max(), Want::Max},
    };
    for (const Number& n : kNumbers) {
        for (const Case& c : cases) {
            Prefs::Use(nullptr);
            Store(n.key, c.stored);
            const float want = c.want == Want::Min   ? n.range.min
                               : c.want == Want::Max ? n.range.max
                                                     : c.value;
            EXPECT_FLOAT_EQ(n.get(), want) << n.key << " case " << c.stored.index();
        }
    }
}

TEST_F(GameSettingsTest, NumberSettersStoreWhatReadsBackAndRefuseNonFinite) {
    for (const Number& n : kNumbers) {
        Prefs::Use(nullptr);
        EXPECT_TRUE(n.set(0.75f)) << n.key;
        EXPECT_FLOAT_EQ(n.get(), 0.75f) << n.key;
        EXPECT_EQ(Prefs::GetString(n.key), "0.75") << n.key;
        // Out of range is not a failure: the setter returns true and clamps.
        EXPECT_TRUE(n.set(50.0f)) << n.key;  // held at the top
        EXPECT_FLOAT_EQ(n.get(), n.range.max) << n.key;
        // Reads the raw text, since the getter clamps as well and would hide an unclamped 50 in
        // the store.
        EXPECT_FLOAT_EQ(std::stof(Prefs::GetString(n.key)), n.range.max) << n.key;
        // A refused value must leave the earlier one in place, here the maximum stored just above.
        for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
            EXPECT_FALSE(n.set(bad)) << n.key;
            EXPECT_FLOAT_EQ(n.get(), n.range.max) << n.key << " kept";
        }
    }
}

TEST_F(GameSettingsTest, CameraAndQualityAreStoredByName) {
    EXPECT_EQ(GameSettings::Camera(), CameraView::ChaseNear);
    EXPECT_EQ(GameSettings::GraphicsQuality(), Quality::Auto);
    // The cast relies on the views being numbered from 0 without gaps.
    for (int i = 0; i < GameSettings::kCameraViewCount; ++i) {
        const auto view = static_cast<CameraView>(i);
        GameSettings::SetCamera(view);
        EXPECT_EQ(GameSettings::Camera(), view);
        EXPECT_EQ(Prefs::GetString("tp.settings.camera"), GameSettings::Name(view));
    }
    // Auto comes last so that the check below sees the default stored by name, not left out.
    for (Quality q : {Quality::Light, Quality::Full, Quality::Auto}) {
        GameSettings::SetGraphicsQuality(q);
        EXPECT_EQ(GameSettings::GraphicsQuality(), q);
    }
    EXPECT_EQ(Prefs::GetString("tp.settings.quality"), "auto");

    // Anything but a known name reads as the default.
    for (const Stored& s : {Stored(std::string("Top")), Stored(std::string("")), Stored(2)}) {
        // The integer 2 is refused as well: a stored position doesn't stand in for a name.
        Prefs::Use(nullptr);
        Store("tp.settings.camera", s);
        Store("tp.settings.quality", s);
        EXPECT_EQ(GameSettings::Camera(), CameraView::ChaseNear);
        EXPECT_EQ(GameSettings::GraphicsQuality(), Quality::Auto);
    }
}

// Any row of the table, the ones to come too: absent or unreadable it reads as its default; a
// press on the settings page changes it and stores it under its key; presses come back round
// (flags and choices) or stop at the range's end (numbers).
TEST_F(GameSettingsTest, EveryRowReadsItsDefaultAndStepsThroughWhatItHolds) {
    for (const Setting& s : GameSettings::All()) {
        SCOPED_TRACE(std::string(s.id));
        // Brings all three forms to a float, so one comparison with byDefault serves every row.
        const auto read = [&]() -> float {
            switch (s.form) {
                case Setting::Form::Flag:
                    return GameSettings::Flag(s) ? 1.0f : 0.0f;
                case Setting::Form::Choice:
                    return static_cast<float>(GameSettings::Choice(s));
                case Setting::Form::Number:
                    break;
            }
            return GameSettings::Number(s);
        };
        for (const Stored& junk : {Stored(), Stored(std::string("junk")), Stored(std::string())}) {
            Prefs::Use(nullptr);
            Store(s.key, junk);
            EXPECT_FLOAT_EQ(read(), s.byDefault) << "stored " << junk.index();
        }
        Prefs::Use(nullptr);
        // A volume already at its maximum wouldn't move on a step up, and the check for a change
        // would fail.
        GameSettings::Step(
            s, s.form == Setting::Form::Number ? -1 : 1);  // the volumes start at the top
        EXPECT_NE(read(), s.byDefault);
        EXPECT_TRUE(Prefs::HasKey(s.key));
        // Presses for a full circle: two for a flag, one per choice for a choice. Numbers don't
        // wrap, so 100 is just meant to be enough to reach the top, and any presses left over must
        // keep it there.
        const std::size_t round = s.form == Setting::Form::Flag     ? 2
                                  : s.form == Setting::Form::Choice ? s.choices.size()
                                                                    : 100;
        // Flags and choices start at 1 because the press above counts: with five choices, four
        // more bring back the default.
        for (std::size_t i = s.form == Setting::Form::Number ? 0 : 1; i < round; ++i)
            GameSettings::Step(s, 1);
        EXPECT_FLOAT_EQ(read(), s.form == Setting::Form::Number ? s.range.max : s.byDefault);
    }
}

TEST_F(GameSettingsTest, TheCameraOrderVisitsEveryViewAndComesBack) {
    CameraView v = CameraView::ChaseNear;
    // The starting view stands last, so the fifth call closes the circle. The order is written out
    // by hand, so a view added to the cycle needs its place here.
    const CameraView order[] = {CameraView::ChaseFar, CameraView::TopDown, CameraView::Orbit,
                                CameraView::Driver, CameraView::ChaseNear};
    for (CameraView want : order) {
        v = GameSettings::NextCamera(v);
        EXPECT_EQ(v, want);
    }
}

}  // namespace
}  // namespace game
