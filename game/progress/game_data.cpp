/*
 * Keeps the player's progress and settings in two places: lasting values go to the engine's Prefs
 * under string keys, and a few session values live in memory in one lazily built Statics. Getters
 * of lasting values ask Prefs on each call, with no cache between. Keys for levels and vehicles
 * carry the mode, so progress is kept per mode. The setters for the mode and the VIP flags also
 * update a session value, and a change to them has to keep both sides in mind.
 */
#include "game/progress/game_data.h"

#include "engine/core/math.h"

#include <optional>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"

namespace game {
namespace {

using engine::Prefs;

struct Statics {
    int offerCount = 1;
    int currentOffer = 1;
    engine::Vec3 savedposition{0, 0, 0};
    engine::Quat savedRotation{0, 0, 0, 0};
    int vipBonus = 1;
    // Game time, the clock the minutes reward is checked against.
    float startTime = static_cast<float>(engine::Time::GameTime());
    int starCollected = 0;
    int currentMode = 1;
};

std::optional<Statics>& StaticsSlot() {
    static std::optional<Statics> statics;
    return statics;
}

// Building on first use means startTime holds the game time of the first access to one of these
// values, not of program start. After ResetStaticsForTests the next access builds a fresh set; a
// reference taken before the reset must not be used after it.
Statics& S() {
    auto& slot = StaticsSlot();
    if (!slot) slot.emplace();
    return *slot;
}

std::string Num(int n) {
    return std::to_string(n);
}

// Flags are stored as text and only the exact word counts: "True" or "1" reads as false.
bool IsTrue(std::string_view key) {
    return Prefs::GetString(key) == "true";
}
bool IsOne(std::string_view key) {
    return Prefs::GetInt(key) == 1;
}

// Changing the spelling of a key would orphan the values saved under it. This one says "OffMode"
// where the keys below say "OfMode": level 3 in mode 2 gives "LevelBest3OffMode2" but
// "CurrentLevelStar3OfMode2".
std::string LevelBestKey(int level, int mode) {
    return "LevelBest" + Num(level) + "OffMode" + Num(mode);
}
std::string LevelStarKey(int level, int mode) {
    return "CurrentLevelStar" + Num(level) + "OfMode" + Num(mode);
}
std::string LevelUnlockKey(int level, int mode) {
    return "IsLevelUnlock" + Num(level) + "OfMode" + Num(mode);
}
std::string VehicleUnlockKey(int vehicle, int mode) {
    return "IsVehicleUnlock" + Num(vehicle) + "OfMode" + Num(mode);
}
std::string WatchKey(int index, std::string_view reward) {
    return "WatchNTypeOf" + Num(index) + std::string(reward);
}
std::string PurchaseKey(std::string_view name) {
    return "IsPurchasedItem" + std::string(name);
}
std::string ItemKey(int item) {
    return "IsItem" + Num(item) + "Purchased";
}

}  // namespace

int& GameData::offerCount() {
    return S().offerCount;
}
int& GameData::currentOffer() {
    return S().currentOffer;
}
engine::Vec3& GameData::savedposition() {
    return S().savedposition;
}
engine::Quat& GameData::savedRotation() {
    return S().savedRotation;
}
int& GameData::vipBonus() {
    return S().vipBonus;
}
float& GameData::startTime() {
    return S().startTime;
}
int& GameData::starCollected() {
    return S().starCollected;
}
int& GameData::currentMode() {
    return S().currentMode;
}
void GameData::ResetStaticsForTests() {
    StaticsSlot().reset();
}

int GameData::GetCoins() {
    return Prefs::GetInt("Coins");
}
void GameData::SetCoins(int coins) {
    Prefs::SetInt("Coins", coins);
}

// A sum past the range of int stops at the limit instead of wrapping round. A negative amount
// takes coins away; checking that there are enough is left to the caller.
void GameData::AddCoins(std::int64_t amount) {
    SetCoins(engine::SaturatingAdd(GetCoins(), amount));
}

int GameData::GetCarMode() {
    return Prefs::GetInt("CarMode", 1);
}
void GameData::SetCarMode(int mode) {
    Prefs::SetInt("CarMode", mode);
}

int GameData::GetMode() {
    return Prefs::GetInt("Mode", 1);
}
// Writes both copies of the mode. The one in memory is not loaded from Prefs: with 2 stored, a new
// run has GetMode() at 2 and currentMode() at 1 until it is set.
void GameData::SetMode(int modeVal) {
    Prefs::SetInt("Mode", modeVal);
    currentMode() = modeVal;
}

// Gives the raw value, so 0 stays 0. GetLevel reads the same key but turns 0 into 1, which hides
// the difference.
int GameData::GetStoredLevel() {
    return Prefs::GetInt("Level");
}

int GameData::GetLevel() {
    const int level = Prefs::GetInt("Level");
    return level == 0 ? 1 : level;
}
void GameData::SetLevel(int no) {
    Prefs::SetInt("Level", no);
}

int GameData::GetVehicleNo() {
    const int vehicle = Prefs::GetInt("Vehicle");
    return vehicle == 0 ? 1 : vehicle;
}
void GameData::SetVehicleNo(int no) {
    Prefs::SetInt("Vehicle", no);
}

int GameData::GetTotalScore() {
    return Prefs::GetInt("TotalScore");
}
void GameData::SetTotalScore(int totalScore) {
    Prefs::SetInt("TotalScore", totalScore);
}

int GameData::GetLevelBest(int level, int mode) {
    return Prefs::GetInt(LevelBestKey(level, mode));
}
// Overwrites without comparing, so the caller decides whether the value is a new best. The value
// comes first here but second in SetCurrentLevelStar; all are ints, so a swap still compiles.
void GameData::SetLevelBest(int levelBest, int level, int mode) {
    Prefs::SetInt(LevelBestKey(level, mode), levelBest);
}

int GameData::GetCurrentLevelStar(int levelNo, int mode) {
    return Prefs::GetInt(LevelStarKey(levelNo, mode));
}
void GameData::SetCurrentLevelStar(int levelNo, int noOfStar, int mode) {
    Prefs::SetInt(LevelStarKey(levelNo, mode), noOfStar);
}

// Numbers below 2 need no stored flag, so level 1 is open in each mode from the start. From 2 up,
// UnlockLevel must have run for the same mode.
bool GameData::IsLevelUnlock(int levelNo, int mode) {
    return levelNo < 2 || IsTrue(LevelUnlockKey(levelNo, mode));
}
void GameData::UnlockLevel(int levelNo, int mode) {
    Prefs::SetString(LevelUnlockKey(levelNo, mode), "true");
}

bool GameData::IsVehicleUnlock(int vehicleNo, int mode) {
    return vehicleNo < 2 || IsTrue(VehicleUnlockKey(vehicleNo, mode));
}
void GameData::UnLockVehicle(int vehicleNo, int mode) {
    Prefs::SetString(VehicleUnlockKey(vehicleNo, mode), "true");
}

int GameData::AlreadyWatchVideo(int ofIndex, std::string_view typeOfReward) {
    return Prefs::GetInt(WatchKey(ofIndex, typeOfReward));
}
void GameData::SetAlreadyWatchVideo(int ofIndex, int count, std::string_view typeOfReward) {
    Prefs::SetInt(WatchKey(ofIndex, typeOfReward), count);
}

bool GameData::IsPurchasedItem(std::string_view typeOfPurchase) {
    return IsTrue(PurchaseKey(typeOfPurchase));
}
// Only the text "true" marks the item as bought; storing any other value takes the purchase back.
void GameData::SetPurchasedItem(std::string_view typeOfPurchase, std::string_view toVal) {
    Prefs::SetString(PurchaseKey(typeOfPurchase), toVal);
}

bool GameData::GetIsItemPurchased(int itemNo) const {
    return IsTrue(ItemKey(itemNo));
}
void GameData::SetIsItemPurchasedTo(std::string_view lockVal, int itemNo) const {
    Prefs::SetString(ItemKey(itemNo), lockVal);
}

bool GameData::canSavePlayer() {
    return IsTrue("CanSavedPlayer");
}
void GameData::SetCanSavePlayerTo(std::string_view val) {
    Prefs::SetString("CanSavedPlayer", val);
}

void GameData::SetSavePointData(const engine::Object& obj) {
    SetSavePointData(obj.Position(), obj.Rotation());
}
void GameData::SetSavePointData(const engine::Vec3& worldPosition,
                                const engine::Quat& worldRotation) {
    savedposition() = worldPosition;
    savedRotation() = worldRotation;
}

bool GameData::IsCarSession() {
    return IsOne("IsCarSession");
}
void GameData::SetCarSessionTo(int val) {
    Prefs::SetInt("IsCarSession", val);
}

bool GameData::IsVIPSession() {
    return IsOne("IsVIPSession");
}
void GameData::SetVIPSession(int val) {
    // The bonus in memory starts at 1 in each run, so the stored flag alone does not raise it. A 0
    // clears the flag and leaves the bonus as it is.
    if (val == 1) vipBonus() = 2;
    Prefs::SetInt("IsVIPSession", val);
}

bool GameData::IsVIP() {
    return IsOne("IsVIP");
}
void GameData::SetVIPTo(int val) {
    if (val == 1) vipBonus() = 2;
    Prefs::SetInt("IsVIP", val);
}
// Looks at the IsVIP flag alone, not at the VIP session. As it reads the stored flag, it gives 2
// right after a restart, when vipBonus() is still 1.
int GameData::GetVIPVAL() {
    return IsVIP() ? 2 : 1;
}

bool GameData::IsNeverRate() {
    return IsTrue("IsNeverRate");
}
void GameData::SetNeverRate() {
    Prefs::SetString("IsNeverRate", "true");
}
bool GameData::IsRated() {
    return IsTrue("IsRated");
}
void GameData::SetIsRated() {
    Prefs::SetString("IsRated", "true");
}

// A stored 0 reads as -1, so callers never get 0.
int GameData::SteeringPos() {
    const int pos = Prefs::GetInt("SteeringPos");
    return pos == 0 ? -1 : pos;
}
void GameData::ChangeSteeringTo(int val) {
    Prefs::SetInt("SteeringPos", val);
}

std::string GameData::GetComeFrom() {
    return Prefs::GetString("ComeFrom");
}
void GameData::SetComeFrom(std::string_view val) {
    Prefs::SetString("ComeFrom", val);
}

bool GameData::IsSoundOn() {
    return Prefs::GetString("Sound") == "On";
}
// Not the opposite of IsSoundOn: while neither word is stored, both are false.
bool GameData::IsSoundOff() {
    return Prefs::GetString("Sound") == "Off";
}
void GameData::SetSoundOn(bool on) {
    Prefs::SetString("Sound", on ? "On" : "Off");
}
bool GameData::IsMusicOn() {
    return Prefs::GetString("Music") == "On";
}
void GameData::SetMusicOn(bool on) {
    Prefs::SetString("Music", on ? "On" : "Off");
}
bool GameData::SoundChecked() {
    return Prefs::GetInt("OneTimeSoundCheck") != 0;
}
void GameData::SetSoundChecked() {
    Prefs::SetInt("OneTimeSoundCheck", 1);
}
bool GameData::MusicChecked() {
    return Prefs::GetInt("OneTimeMusicCheck") != 0;
}
void GameData::SetMusicChecked() {
    Prefs::SetInt("OneTimeMusicCheck", 1);
}

}  // namespace game
