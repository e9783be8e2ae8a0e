#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace game {

// The game's progress store: every value the game keeps across restarts is one preference
// entry under a fixed key (this class's keys are the save format), read and written only
// through engine::Prefs. Absent entries read as the defaults below; an entry of the other
// form (text where an integer is expected, or the reverse) reads as absent.
//
// Per-run values shared by the scenes are static fields reached through accessors returning
// references (GameData::starCollected() = 3). All eight are one block that is initialised
// together on the first call of any accessor, so startTime holds the game time of that first
// use; scene loads never reset them. ResetStaticsForTests() drops the block, and the
// next accessor call initialises it afresh.
// It is also a scene component type with no behaviour of its own: a scene may carry one, and
// its start hook does nothing.
class GameData : public engine::Component {
  public:
    void Start() override {}

    // Per-run statics, in declared order, with their initial values.
    static int& offerCount();              // 1
    static int& currentOffer();            // 1
    static engine::Vec3& savedposition();  // (0, 0, 0)
    static engine::Quat& savedRotation();  // (0, 0, 0, 0) in x, y, z, w
    static int& vipBonus();                // 1
    static float& startTime();             // game time at first use
    static int& starCollected();           // 0
    static int& currentMode();             // 1
    static void ResetStaticsForTests();

    // "Coins", 0 when absent.
    static int GetCoins();
    static void SetCoins(int coins);
    // Adds to "Coins" (or takes away, for a negative amount), held at the ends of int.
    static void AddCoins(std::int64_t amount);
    // "CarMode", 1 when absent: 1 the rally set, anything else the retro set.
    static int GetCarMode();
    static void SetCarMode(int mode);
    // "Mode", 1 when absent; SetMode also sets currentMode.
    static int GetMode();
    static void SetMode(int modeVal);
    // "Level"; a stored 0 or an absent entry reads as 1.
    static int GetLevel();
    static void SetLevel(int no);
    // "Level" as stored, 0 when absent.
    static int GetStoredLevel();
    // "Vehicle"; a stored 0 or an absent entry reads as 1.
    static int GetVehicleNo();
    static void SetVehicleNo(int no);
    // "TotalScore", 0 when absent.
    static int GetTotalScore();
    static void SetTotalScore(int totalScore);

    // "LevelBest<level>OffMode<mode>", stored unconditionally.
    static int GetLevelBest(int level, int mode);
    static void SetLevelBest(int levelBest, int level, int mode);
    // "CurrentLevelStar<level>OfMode<mode>", stored unconditionally.
    static int GetCurrentLevelStar(int levelNo, int mode);
    static void SetCurrentLevelStar(int levelNo, int noOfStar, int mode);
    // "IsLevelUnlock<level>OfMode<mode>" == "true"; levels below 2 are always open.
    static bool IsLevelUnlock(int levelNo, int mode);
    static void UnlockLevel(int levelNo, int mode);
    // "IsVehicleUnlock<vehicle>OfMode<car mode>" == "true"; vehicles below 2 are always open.
    static bool IsVehicleUnlock(int vehicleNo, int mode);
    static void UnLockVehicle(int vehicleNo, int mode);
    // "WatchNTypeOf<index><reward kind>": videos watched toward one item ("Level", "Car").
    static int AlreadyWatchVideo(int ofIndex, std::string_view typeOfReward);
    static void SetAlreadyWatchVideo(int ofIndex, int count, std::string_view typeOfReward);
    // "IsPurchasedItem<name>" == "true" ("Levels", "Jeeps").
    static bool IsPurchasedItem(std::string_view typeOfPurchase);
    static void SetPurchasedItem(std::string_view typeOfPurchase, std::string_view toVal);
    // "IsItem<item number>Purchased" == "true". Instance members that use no instance state; the
    // item number parameter is itemNo, as a leading underscore before a capital is reserved.
    bool GetIsItemPurchased(int itemNo) const;
    void SetIsItemPurchasedTo(std::string_view lockVal, int itemNo) const;

    // "CanSavedPlayer" == "true": the vehicle has passed a save point in the running level.
    static bool canSavePlayer();
    static void SetCanSavePlayerTo(std::string_view val);
    // Copies a save point's world placement into savedposition / savedRotation (not stored).
    static void SetSavePointData(const engine::Object& obj);
    static void SetSavePointData(const engine::Vec3& worldPosition,
                                 const engine::Quat& worldRotation);

    // Integer flags, yes exactly when the stored integer is 1.
    static bool IsCarSession();
    static void SetCarSessionTo(int val);
    static bool IsVIPSession();
    static void SetVIPSession(int val);  // val 1 also makes vipBonus 2 for the run
    static bool IsVIP();
    static void SetVIPTo(int val);  // val 1 also makes vipBonus 2 for the run
    static int GetVIPVAL();         // 2 when IsVIP, else 1 ("IsVIPSession" is not consulted)

    // Text flags, yes exactly when the stored text is "true".
    static bool IsNeverRate();
    static void SetNeverRate();
    static bool IsRated();
    static void SetIsRated();

    // "SteeringPos"; a stored 0 or an absent entry reads as -1.
    static int SteeringPos();
    static void ChangeSteeringTo(int val);
    // "ComeFrom", empty when absent; "Com" after going on from a completed level.
    static std::string GetComeFrom();
    static void SetComeFrom(std::string_view val);

    // The sound settings "Sound" and "Music": on exactly when the stored text is "On" (so off
    // when absent); stored as "On" or "Off".
    static bool IsSoundOn();
    static void SetSoundOn(bool on);
    // "Sound" holds exactly "Off" (the player turned it off; absent is not off here).
    static bool IsSoundOff();
    static bool IsMusicOn();
    static void SetMusicOn(bool on);
    // "OneTimeSoundCheck" and "OneTimeMusicCheck": set (1) once the first start has turned the
    // sound or the music on; any stored number but 0 counts as set.
    static bool SoundChecked();
    static void SetSoundChecked();
    static bool MusicChecked();
    static void SetMusicChecked();
};

}  // namespace game
