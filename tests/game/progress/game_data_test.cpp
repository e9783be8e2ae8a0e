/*
 * Checks how progress is kept: what GameData's setters write to the preferences store, under which
 * exact key and in which form, and what its getters make of absent, mistyped or unusual entries.
 * Most tests are tables of a key with its getter and setter, run against an empty store for each
 * row so that the single entry written can be inspected. The remaining tests cover values held in
 * statics, which live apart from the store, start together at first use and last until reset.
 * Since they read the game clock when they start, the fixture resets store, statics and clock
 * alike.
 */
#include "game/progress/game_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"

namespace game {
namespace {

using engine::Prefs;
using Form = engine::PrefsStore::Form;

// Every test starts from a fresh install: an empty store and statics not yet initialised.
class GameDataTest : public ::testing::Test {
  protected:
    // The statics start at their first use and then take the current game time, so the clock has
    // to be back at its start before a test touches any of them.
    void SetUp() override {
        Prefs::Use(nullptr);
        GameData::ResetStaticsForTests();
        engine::Time::Reset();
    }
    // Statics and clock belong to the process, not the fixture, and would otherwise leak into
    // whatever test runs next.
    void TearDown() override {
        GameData::ResetStaticsForTests();
        engine::Time::Reset();
    }

    // The one entry the store holds; fails the test when there is not exactly one.
    static engine::PrefsStore::Entry OnlyEntry() {
        const auto entries = Prefs::Store().Entries();
        EXPECT_EQ(entries.size(), 1u);
        // EXPECT_EQ records a failure but lets the function go on, and front() on an empty vector
        // is undefined, hence the empty entry as a fallback.
        return entries.empty() ? engine::PrefsStore::Entry{} : entries.front();
    }
};

// ---- Integer entries -----------------------------------------------------------------------

struct IntCase {
    // The exact text the entry is saved under. Changing a key in the game would make existing
    // saves read as absent.
    const char* key;
    int freshValue;                // what the getter gives on a fresh install
    std::function<int()> get;      // reads the entry
    std::function<void(int)> set;  // writes the entry
};

TEST_F(GameDataTest, IntegerEntriesUseTheirKeysAndDefaults) {
    // The small lambdas fix the level, mode or kind and pass on only the value. Mind the argument
    // order they bridge: SetLevelBest takes the value first, while SetCurrentLevelStar and
    // SetAlreadyWatchVideo take it second.
    const IntCase cases[] = {
        {"Coins", 0, GameData::GetCoins, GameData::SetCoins},
        {"CarMode", 1, GameData::GetCarMode, GameData::SetCarMode},
        {"Mode", 1, GameData::GetMode, GameData::SetMode},
        {"Level", 1, GameData::GetLevel, GameData::SetLevel},
        {"Vehicle", 1, GameData::GetVehicleNo, GameData::SetVehicleNo},
        {"TotalScore", 0, GameData::GetTotalScore, GameData::SetTotalScore},
        {"SteeringPos", -1, GameData::SteeringPos, GameData::ChangeSteeringTo},
        {"LevelBest3OffMode1", 0, [] { return GameData::GetLevelBest(3, 1); },
         [](int v) { GameData::SetLevelBest(v, 3, 1); }},
        {"CurrentLevelStar3OfMode1", 0, [] { return GameData::GetCurrentLevelStar(3, 1); },
         [](int v) { GameData::SetCurrentLevelStar(3, v, 1); }},
        {"WatchNTypeOf5Car", 0, [] { return GameData::AlreadyWatchVideo(5, "Car"); },
         [](int v) { GameData::SetAlreadyWatchVideo(5, v, "Car"); }},
        {"WatchNTypeOf2Level", 0, [] { return GameData::AlreadyWatchVideo(2, "Level"); },
         [](int v) { GameData::SetAlreadyWatchVideo(2, v, "Level"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // An empty store for every row; OnlyEntry would otherwise also see the entries of the rows
        // before.
        Prefs::Use(nullptr);
        EXPECT_EQ(c.get(), c.freshValue);

        // None of the defaults is 3, so reading 3 back cannot be a default in disguise.
        c.set(3);
        const auto entry = OnlyEntry();
        EXPECT_EQ(entry.key, c.key);
        EXPECT_EQ(entry.form, Form::Int);
        EXPECT_EQ(entry.intValue, 3);
        EXPECT_EQ(c.get(), 3);

        // Negative numbers are kept as they are, without clamping.
        c.set(-7);
        EXPECT_EQ(c.get(), -7);

        // Text under an integer key reads as absent.
        Prefs::SetString(c.key, "3");
        EXPECT_EQ(c.get(), c.freshValue);
    }
}

// Level, vehicle and steering position treat a stored 0 as absent; the others keep it.
TEST_F(GameDataTest, StoredZeroReadsAsTheDefaultForLevelVehicleAndSteering) {
    GameData::SetLevel(0);
    GameData::SetVehicleNo(0);
    GameData::ChangeSteeringTo(0);
    GameData::SetCarMode(0);
    GameData::SetMode(0);
    EXPECT_EQ(GameData::GetLevel(), 1);
    EXPECT_EQ(GameData::GetVehicleNo(), 1);
    EXPECT_EQ(GameData::SteeringPos(), -1);
    // The default of these two is 1, so the 0 read back is the stored one.
    EXPECT_EQ(GameData::GetCarMode(), 0);
    EXPECT_EQ(GameData::GetMode(), 0);
    // The fallback of 99 shows that the 0 really is in the store: the replacement by 1 happens on
    // reading, not on writing.
    EXPECT_EQ(Prefs::GetInt("Level", 99), 0);
    EXPECT_EQ(GameData::GetStoredLevel(), 0);  // the level timer's reading
}

// The last write wins, even when it is worse: 3 stars followed by 2 reads as 2, and a score of 900
// followed by 100 reads as 100. A caller that wants to keep the best must compare before it
// writes.
TEST_F(GameDataTest, BestAndStarsAreStoredUnconditionally) {
    GameData::SetCurrentLevelStar(4, 3, 1);
    GameData::SetCurrentLevelStar(4, 2, 1);
    EXPECT_EQ(GameData::GetCurrentLevelStar(4, 1), 2);
    GameData::SetLevelBest(900, 4, 1);
    GameData::SetLevelBest(100, 4, 1);
    EXPECT_EQ(GameData::GetLevelBest(4, 1), 100);
}

// Composite keys: plain concatenation with decimal numbers, "OffMode" only in the best score.
TEST_F(GameDataTest, CompositeKeysFollowTheSaveFormat) {
    struct Case {
        std::function<void()> write;
        const char* key;
    };
    // Each row writes once and names the key that must result. Numbers go in as printed, sign
    // included: level -2 in mode 12 gives "LevelBest-2OffMode12".
    const Case cases[] = {
        {[] { GameData::SetLevelBest(10, 2, 1); }, "LevelBest2OffMode1"},
        {[] { GameData::SetCurrentLevelStar(2, 1, 1); }, "CurrentLevelStar2OfMode1"},
        {[] { GameData::UnlockLevel(3, 1); }, "IsLevelUnlock3OfMode1"},
        {[] { GameData::UnLockVehicle(4, 2); }, "IsVehicleUnlock4OfMode2"},
        {[] { GameData::SetAlreadyWatchVideo(5, 3, "Car"); }, "WatchNTypeOf5Car"},
        {[] { GameData::SetPurchasedItem("Levels", "true"); }, "IsPurchasedItemLevels"},
        {[] { GameData().SetIsItemPurchasedTo("true", 7); }, "IsItem7Purchased"},
        {[] { GameData::SetLevelBest(1, -2, 12); }, "LevelBest-2OffMode12"},
        {[] { GameData::UnlockLevel(105, -1); }, "IsLevelUnlock105OfMode-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Prefs::Use(nullptr);
        c.write();
        // Only the key matters here; OnlyEntry also fails the row if a setter writes a second
        // entry.
        EXPECT_EQ(OnlyEntry().key, c.key);
    }
}

// ---- Yes/no entries ------------------------------------------------------------------------

struct TextFlagCase {
    // Key the flag is stored under, with any level, vehicle, item and mode numbers already filled
    // in.
    const char* key;
    std::function<bool()> read;
    std::function<void()> setTrue;  // the game's own way of setting the flag
};

// These flags are stored as text, and only an exact "true" counts as yes. Absent entries, other
// spellings and integers all read as no.
TEST_F(GameDataTest, TextFlagsAreYesOnlyForTheTextTrue) {
    const TextFlagCase cases[] = {
        {"IsLevelUnlock2OfMode1", [] { return GameData::IsLevelUnlock(2, 1); },
         [] { GameData::UnlockLevel(2, 1); }},
        {"IsVehicleUnlock3OfMode2", [] { return GameData::IsVehicleUnlock(3, 2); },
         [] { GameData::UnLockVehicle(3, 2); }},
        {"IsPurchasedItemJeeps", [] { return GameData::IsPurchasedItem("Jeeps"); },
         [] { GameData::SetPurchasedItem("Jeeps", "true"); }},
        {"IsItem16Purchased", [] { return GameData().GetIsItemPurchased(16); },
         [] { GameData().SetIsItemPurchasedTo("true", 16); }},
        {"CanSavedPlayer", GameData::canSavePlayer, [] { GameData::SetCanSavePlayerTo("true"); }},
        {"IsNeverRate", GameData::IsNeverRate, GameData::SetNeverRate},
        {"IsRated", GameData::IsRated, GameData::SetIsRated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Prefs::Use(nullptr);
        // With nothing stored, each flag reads as no.
        EXPECT_FALSE(c.read());

        c.setTrue();
        const auto entry = OnlyEntry();
        EXPECT_EQ(entry.key, c.key);
        EXPECT_EQ(entry.form, Form::Text);
        EXPECT_EQ(entry.textValue, "true");
        EXPECT_TRUE(c.read());

        // The comparison is exact: a capital letter or a trailing space is enough to turn the
        // answer into no.
        for (const char* other : {"True", "yes", "false", "", "true "}) {
            Prefs::SetString(c.key, other);
            EXPECT_FALSE(c.read()) << '"' << other << '"';
        }
        // The integer takes the place of the text under the same key, and a getter that asks for
        // text does not accept it.
        Prefs::SetInt(c.key, 1);
        EXPECT_FALSE(c.read()) << "integer 1";
    }
}

// The setters do not check the text they are given. "maybe" is stored as it stands, and like
// "false" or "no" it simply reads as not set.
TEST_F(GameDataTest, TextSettersStoreTheGivenText) {
    GameData::SetCanSavePlayerTo("false");
    EXPECT_EQ(Prefs::GetString("CanSavedPlayer"), "false");
    EXPECT_FALSE(GameData::canSavePlayer());
    GameData().SetIsItemPurchasedTo("maybe", 3);
    EXPECT_EQ(Prefs::GetString("IsItem3Purchased"), "maybe");
    GameData::SetPurchasedItem("Levels", "no");
    EXPECT_FALSE(GameData::IsPurchasedItem("Levels"));
}

struct IntFlagCase {
    const char* key;
    std::function<bool()> read;
    // Takes an int, not a bool, so the test can also write numbers that are neither 0 nor 1.
    std::function<void(int)> write;
};

// The counterpart of the text flags: here only the integer 1 means yes. Other numbers, including 2
// and -1, mean no, and so does the text "1".
TEST_F(GameDataTest, IntegerFlagsAreYesOnlyForTheIntegerOne) {
    const IntFlagCase cases[] = {
        {"IsCarSession", GameData::IsCarSession, GameData::SetCarSessionTo},
        {"IsVIPSession", GameData::IsVIPSession, GameData::SetVIPSession},
        {"IsVIP", GameData::IsVIP, GameData::SetVIPTo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Prefs::Use(nullptr);
        EXPECT_FALSE(c.read());
        c.write(1);
        EXPECT_EQ(OnlyEntry().key, c.key);
        EXPECT_EQ(Prefs::GetInt(c.key), 1);
        EXPECT_TRUE(c.read());
        for (int other : {0, 2, -1}) {
            c.write(other);
            EXPECT_FALSE(c.read()) << other;
        }
        Prefs::SetString(c.key, "1");
        EXPECT_FALSE(c.read()) << "text 1";
    }
}

// Levels and vehicles below 2 are open without any entry, in every mode, whatever is stored.
TEST_F(GameDataTest, FirstLevelsAndVehiclesAreAlwaysOpen) {
    for (int mode : {1, 2, 7}) {
        for (int n : {-5, 0, 1}) {
            EXPECT_TRUE(GameData::IsLevelUnlock(n, mode)) << n << " mode " << mode;
            EXPECT_TRUE(GameData::IsVehicleUnlock(n, mode)) << n << " mode " << mode;
        }
        // Number 2 is the first that needs an unlock entry of its own.
        EXPECT_FALSE(GameData::IsLevelUnlock(2, mode));
        EXPECT_FALSE(GameData::IsVehicleUnlock(2, mode));
    }
    // Even an explicit "false" cannot close level 1 or vehicle 0, because numbers below 2 are open
    // whatever is stored.
    Prefs::SetString("IsLevelUnlock1OfMode1", "false");
    Prefs::SetString("IsVehicleUnlock0OfMode2", "false");
    EXPECT_TRUE(GameData::IsLevelUnlock(1, 1));
    EXPECT_TRUE(GameData::IsVehicleUnlock(0, 2));
    // Still just the two entries written above, so asking about an unlock stores nothing.
    EXPECT_TRUE(Prefs::Store().Entries().size() == 2u);
}

// The mode is part of the key. Unlocking level 5 in mode 1 writes "IsLevelUnlock5OfMode1", which a
// question about mode 2 never looks at.
TEST_F(GameDataTest, UnlocksAreKeptPerMode) {
    GameData::UnlockLevel(5, 1);
    GameData::UnLockVehicle(3, 2);
    EXPECT_TRUE(GameData::IsLevelUnlock(5, 1));
    EXPECT_FALSE(GameData::IsLevelUnlock(5, 2));
    EXPECT_TRUE(GameData::IsVehicleUnlock(3, 2));
    EXPECT_FALSE(GameData::IsVehicleUnlock(3, 1));
}

// An absent entry, a stored empty text and an integer under the key all read as the empty text, so
// callers cannot tell these cases apart.
TEST_F(GameDataTest, FreshInstallComeFromIsEmptyAndStoresText) {
    EXPECT_EQ(GameData::GetComeFrom(), "");
    GameData::SetComeFrom("Com");
    EXPECT_EQ(Prefs::GetString("ComeFrom"), "Com");
    EXPECT_EQ(GameData::GetComeFrom(), "Com");
    GameData::SetComeFrom("");
    EXPECT_EQ(GameData::GetComeFrom(), "");
    Prefs::SetInt("ComeFrom", 1);
    EXPECT_EQ(GameData::GetComeFrom(), "");
}

struct SettingCase {
    const char* key;
    std::function<bool()> isOn;
    // Takes a bool and leaves the choice of the stored text, "On" or "Off", to GameData.
    std::function<void(bool)> set;
    const char* checkKey;  // its one-time flag
    std::function<bool()> checked;
    std::function<void()> setChecked;
};

// The sound settings are on only for the text "On" (off when absent) and stored as "On" or
// "Off"; their one-time flags are set by any stored number but 0.
TEST_F(GameDataTest, SoundSettingsAreOnOnlyForTheTextOn) {
    const SettingCase cases[] = {
        {"Sound", GameData::IsSoundOn, GameData::SetSoundOn, "OneTimeSoundCheck",
         GameData::SoundChecked, GameData::SetSoundChecked},
        {"Music", GameData::IsMusicOn, GameData::SetMusicOn, "OneTimeMusicCheck",
         GameData::MusicChecked, GameData::SetMusicChecked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Prefs::Use(nullptr);
        // Nothing stored means off, so sound and music stay off until something writes "On".
        EXPECT_FALSE(c.isOn());
        c.set(true);
        const auto entry = OnlyEntry();
        EXPECT_EQ(entry.key, c.key);
        EXPECT_EQ(entry.form, Form::Text);
        EXPECT_EQ(entry.textValue, "On");
        EXPECT_TRUE(c.isOn());
        c.set(false);
        EXPECT_EQ(Prefs::GetString(c.key), "Off");
        EXPECT_FALSE(c.isOn());
        for (const char* other : {"on", "ON", "On ", "true", ""}) {
            Prefs::SetString(c.key, other);
            EXPECT_FALSE(c.isOn()) << '"' << other << '"';
        }

        // Only the ride's stop sound asks the other way round: is it turned off?
        if (std::string(c.key) == "Sound") {
            Prefs::SetString("Sound", "Off");
            EXPECT_TRUE(GameData::IsSoundOff());
            // IsSoundOff is not the opposite of IsSoundOn. It asks for exactly "Off", so for "off"
            // or an empty text both answer no.
            for (const char* other : {"On", "off", ""}) {
                Prefs::SetString("Sound", other);
                EXPECT_FALSE(GameData::IsSoundOff()) << '"' << other << '"';
            }
        }

        // The one-time flag has its own key, so switching the setting on and off above has not
        // touched it.
        EXPECT_FALSE(c.checked());
        c.setChecked();
        EXPECT_EQ(Prefs::GetInt(c.checkKey), 1);
        EXPECT_TRUE(c.checked());
        // Unlike the flags that need exactly 1, any number other than 0 counts here, negative ones
        // included.
        Prefs::SetInt(c.checkKey, -3);
        EXPECT_TRUE(c.checked());
        Prefs::SetInt(c.checkKey, 0);
        EXPECT_FALSE(c.checked());
    }
}

// ---- VIP and statics -----------------------------------------------------------------------

TEST_F(GameDataTest, VipSettersRaiseTheBonusForTheRestOfTheRun) {
    // The bonus is a static that starts at 1. Writing 2 does not make a VIP and leaves it alone,
    // writing 1 raises it to 2, and writing 0 afterwards clears the stored flag but not the bonus.
    // GetVIPVAL follows the stored flag instead and is back at 1.
    EXPECT_EQ(GameData::vipBonus(), 1);
    GameData::SetVIPTo(2);
    EXPECT_EQ(GameData::vipBonus(), 1);
    GameData::SetVIPTo(1);
    GameData::SetVIPTo(0);
    EXPECT_FALSE(GameData::IsVIP());
    EXPECT_EQ(GameData::GetVIPVAL(), 1);
    EXPECT_EQ(GameData::vipBonus(), 2);

    // Brings the bonus back to 1 while the store keeps its entries, so the session flag can be
    // seen raising it on its own.
    GameData::ResetStaticsForTests();
    GameData::SetVIPSession(1);
    EXPECT_EQ(GameData::vipBonus(), 2);
    EXPECT_TRUE(GameData::IsVIPSession());
    EXPECT_EQ(GameData::GetVIPVAL(), 1);  // the session flag does not count here
    // With the VIP flag itself stored as 1, GetVIPVAL gives 2.
    GameData::SetVIPTo(1);
    EXPECT_EQ(GameData::GetVIPVAL(), 2);
}

TEST_F(GameDataTest, SetModeAlsoSetsTheCurrentMode) {
    EXPECT_EQ(GameData::currentMode(), 1);
    // One call writes the stored mode and the run's static together.
    GameData::SetMode(3);
    EXPECT_EQ(GameData::currentMode(), 3);
    EXPECT_EQ(GameData::GetMode(), 3);
    // Setting the stored value directly leaves the run's mode alone.
    Prefs::SetInt("Mode", 5);
    EXPECT_EQ(GameData::currentMode(), 3);
}

TEST_F(GameDataTest, StaticsStartWithTheirInitialValues) {
    // The clock is set before any static is touched, because the first access below fixes
    // startTime.
    engine::Time::S().time = 12.5;
    engine::Time::S().realtime = 40;  // running time, more than the game's: not this clock
    EXPECT_EQ(GameData::offerCount(), 1);
    EXPECT_EQ(GameData::currentOffer(), 1);
    EXPECT_EQ(GameData::savedposition(), engine::Vec3(0, 0, 0));
    // All four parts are zero, which is not the identity rotation (that has w = 1). It is no
    // usable rotation until a save point has been recorded.
    const engine::Quat r = GameData::savedRotation();
    EXPECT_EQ(r.x, 0.f);
    EXPECT_EQ(r.y, 0.f);
    EXPECT_EQ(r.z, 0.f);
    EXPECT_EQ(r.w, 0.f);
    EXPECT_EQ(GameData::vipBonus(), 1);
    EXPECT_FLOAT_EQ(GameData::startTime(), 12.5f);
    EXPECT_EQ(GameData::starCollected(), 0);
    EXPECT_EQ(GameData::currentMode(), 1);
}

// All statics are initialised together at the first use of any of them, so startTime holds
// the game time of that first use even when it is read much later; they then keep their values
// until reset.
TEST_F(GameDataTest, StaticsAreInitialisedTogetherAtFirstUse) {
    engine::Time::S().time = 3.0;
    // The accessor returns a reference. This write is the first use of any static, so it also
    // fixes startTime at 3.0 although startTime itself is not mentioned.
    GameData::starCollected() = 3;
    engine::Time::S().time = 9.0;
    EXPECT_FLOAT_EQ(GameData::startTime(), 3.0f);
    EXPECT_EQ(GameData::starCollected(), 3);

    // startTime is an ordinary variable after its start and can be overwritten like the others.
    GameData::startTime() = 7.0f;
    GameData::offerCount() += 2;
    EXPECT_FLOAT_EQ(GameData::startTime(), 7.0f);
    EXPECT_EQ(GameData::offerCount(), 3);

    GameData::ResetStaticsForTests();
    // The clock moves after the reset and before the next access. The 20.0 read below shows that
    // the reset does not start the statics itself; the next use does.
    engine::Time::S().time = 20.0;
    EXPECT_EQ(GameData::offerCount(), 1);
    EXPECT_EQ(GameData::starCollected(), 0);
    EXPECT_FLOAT_EQ(GameData::startTime(), 20.0f);
}

// The statics are per run, not per store: switching stores (a new data directory, a scene
// load) leaves them as they were.
TEST_F(GameDataTest, StaticsSurviveAChangeOfStore) {
    GameData::currentOffer() = 2;
    // Swaps in an empty store, which would lose the 2 if it were kept there.
    Prefs::Use(nullptr);
    EXPECT_EQ(GameData::currentOffer(), 2);
}

TEST_F(GameDataTest, SavePointDataIsCopiedAndNotPersisted) {
    const engine::Vec3 p(1.5f, -2.f, 30.f);
    const engine::Quat q(0.5f, 0.5f, 0.5f, 0.5f);
    GameData::SetSavePointData(p, q);
    // Exact comparison is fine here, as the values are copied without any arithmetic.
    EXPECT_EQ(GameData::savedposition(), p);
    EXPECT_EQ(GameData::savedRotation(), q);
    // A save point lives only in the statics, so it does not outlast the run.
    EXPECT_TRUE(Prefs::Store().Entries().empty());
}

// A save point placed under a moved and turned parent: its world placement is what counts.
TEST_F(GameDataTest, SavePointDataTakesTheObjectsWorldPlacement) {
    // The fixture has no engine, and this is the only test here that builds scene objects.
    engine::Engine engine;
    engine::Object& parent = engine::Object::Create("Checkpoints");
    // Shift and turn of the parent make world and local placement clearly different, so storing
    // the wrong one cannot pass.
    parent.SetPosition(engine::Vec3(10, 0, 0));
    parent.SetEulerAngles(engine::Vec3(0, 90, 0));
    engine::Object& point = engine::Object::Create("SavePoint1", &parent);
    point.SetLocalPosition(engine::Vec3(0, 1, 5));
    point.SetLocalEulerAngles(engine::Vec3(0, 45, 0));

    GameData::SetSavePointData(point);
    const engine::Vec3 p = GameData::savedposition();
    const engine::Quat q = GameData::savedRotation();
    EXPECT_NEAR(glm::distance(p, point.Position()), 0.f, 1e-5f);
    EXPECT_GT(glm::distance(p, point.LocalPosition()), 1.f);
    // A quaternion and its negative describe the same rotation, so the dot product is compared by
    // its absolute value; 1 means equal rotations.
    EXPECT_NEAR(std::abs(glm::dot(q, point.Rotation())), 1.f, 1e-5f);
    // The world turn is 90 + 45 = 135 degrees against 45 locally. For that 90 degree difference
    // the dot product is about 0.71, well below the limit.
    EXPECT_LT(std::abs(glm::dot(q, point.LocalRotation())), 0.99f);
}

}  // namespace
}  // namespace game
