// Menu: the vehicle page: the two vehicle sets on the turntable, stepping, prices, buying with
// coins, unlocking by videos and opening every vehicle after a purchase.
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/ads/ad_controller.h"
#include "game/menu/menu.h"
#include "game/menu/menu_tweens.h"
#include "game/popup/pop_up_manager.h"
#include "game/progress/game_data.h"

namespace game {
namespace {

const engine::Vec3 kTurntableSpot{0.2f, 1.48f, 0.69f};
const engine::Vec3 kPanelOpen{0, 0, 0};
const engine::Vec3 kPanelAway{0, -250, 0};

// A read that tolerates any index: outside the list it gives the fallback, by default 0 for a
// number and an empty Ref for an object. Callers can therefore pass a stored index or car mode
// unchecked.
template <class T>
T At(const std::vector<T>& list, int index, T fallback = {}) {
    return index >= 0 && index < static_cast<int>(list.size())
               ? list[static_cast<std::size_t>(index)]
               : fallback;
}

void SetActive(engine::Object* obj, bool active) {
    if (obj) obj->SetActive(active);
}

}  // namespace

// A stored number beyond the shown set (another set's number, a hand-edited save) shows the
// set's last vehicle.
int Menu::ClampToSet(int vehicleNo, int carMode) const {
    // The inner max keeps the upper bound from falling below 1, which std::clamp requires; an
    // empty set gives 1. With eight entries in the list, 9 becomes 7 and 0 becomes 1.
    return std::clamp(vehicleNo, 1, std::max(1, SetSize(carMode)));
}

// Takes the saved vehicle into the index of the current set only; the other set keeps its own. A
// mode other than 1 counts as the second set.
void Menu::SetCarIndex() {
    const int stored = ClampToSet(GameData::GetVehicleNo(), GameData::GetCarMode() == 1 ? 1 : 2);
    if (GameData::GetCarMode() == 1) {
        indexRallycar = stored;
    } else {
        indexRetroCar = stored;
    }
}

int Menu::GetCurrentPlayerIndex() const {
    return GameData::GetCarMode() == 1 ? indexRallycar : indexRetroCar;
}

engine::Object* Menu::ShownModel(int carMode) const {
    return carMode == 1 ? At(rallyCars, indexRallycar).Get() : At(retroCars, indexRetroCar).Get();
}

// The highest vehicle number of the set, not the length of its list: numbers start at 1 and entry
// 0 is not a vehicle.
int Menu::SetSize(int carMode) const {
    const auto& models = carMode == 1 ? rallyCars : retroCars;
    return models.empty() ? 0 : static_cast<int>(models.size()) - 1;
}

int Menu::PriceOf(int vehicleNo) const {
    return At(GameData::GetCarMode() == 1 ? price : retroPrice, vehicleNo);
}

int Menu::VideosOf(int vehicleNo) const {
    return At(GameData::GetCarMode() == 1 ? watchNTime : retroWatchNTime, vehicleNo);
}

void Menu::SetCamIndex(int index) {
    if (!cam) return;
    if (auto* animator = cam->GetComponent<engine::Animator>())
        animator->SetInteger("Index", index);
}

void Menu::SetWatchCaption(int remaining) {
    if (watchToUnlockCarNText) watchToUnlockCarNText->text = std::to_string(remaining) + "X";
}

void Menu::TweenPlayerSelection() {
    // Comes before CheckForOffer at the end, which gives way while the message popup is up; the
    // other way round both could open together.
    LoadInAppPopup();
    // ShowroomFraming frames the default car for as long as it is active, so it has to go before
    // the chosen vehicle is framed.
    if (defaultCar) defaultCar->SetActive(false);
    SetCamIndex(1);
    // CheckForOffer below asks which page is current, so the page must be entered first.
    EnterPage(MenuPageId::PlayerSelection);
    if (topBa_Playerr) tweens::Move(*topBa_Playerr, {0, 0, 0}, 0.25f, 0);
    for (const auto* o : {&playPS, &nextPlayerBtn, &prePlayerBtn})
        if (*o) tweens::Scale(**o, 1, 0.25f, 0);
    CheckPlayerDetail();
    CheckForOffer();
}

void Menu::DeTweenPlayerSelection() {
    SetCamIndex(0);
    if (topBa_Playerr) tweens::Move(*topBa_Playerr, {0, 250, 0}, 0.25f, 0);
    for (const auto* o : {&playPS, &nextPlayerBtn, &prePlayerBtn})
        if (*o) tweens::Scale(**o, 0, 0.25f, 0);
    // Either panel may be the one in view, so both are sent away without asking whether the
    // vehicle is locked.
    if (unlockItem) tweens::Move(*unlockItem, kPanelAway, 0.25f, 0);
    if (lockItem) tweens::Move(*lockItem, kPanelAway, 0.25f, 0);
}

// Brings the page in line with the current set, index and unlock state, and runs after each change
// to one of them. It shows the current model but hides no other: a caller that changes the index
// or set hides the old model first.
void Menu::CheckPlayerDetail() {
    const int m = GameData::GetCarMode();
    int& shown = m == 1 ? indexRallycar : indexRetroCar;
    // Written back through the reference, so GetCurrentPlayerIndex and the stepping buttons work
    // on a number within the set.
    shown = ClampToSet(shown, m == 1 ? 1 : 2);
    const int i = GetCurrentPlayerIndex();
    const bool open = GameData::IsVehicleUnlock(i, m);
    if (unlockItem) tweens::Move(*unlockItem, open ? kPanelOpen : kPanelAway, 0.25f, 0);
    if (lockItem) tweens::Move(*lockItem, open ? kPanelAway : kPanelOpen, 0.25f, 0);
    engine::Object* model = m == 1 ? At(rallyCars, i).Get() : At(retroCars, i).Get();
    if (model) {
        model->SetLocalPosition(kTurntableSpot);
        // A model made hidden gets its parts at its first activation, so a vehicle costs its
        // meshes only once it is looked at.
        model->SetActive(true);
    }
    if (priceText) priceText->text = std::to_string(PriceOf(i));
    // The pad's focus comes to the locked vehicle's BUY when the coins pay for it, else to the
    // videos that open it.
    const bool affordable = GameData::GetCoins() >= PriceOf(i);
    if (engine::Button* buy = buyPS.Get()) buy->padFirst = affordable;
    if (engine::Button* watch = watchPS.Get()) watch->padFirst = !affordable;
    // Videos still to watch: 3 needed with 1 already stored leaves 2, and the caption reads "2X".
    watchCount_ = VideosOf(i) - GameData::AlreadyWatchVideo(i, "Car");
    SetWatchCaption(watchCount_);
}

void Menu::OnNextPlayer() {
    OnClick();
    const bool rally = GameData::GetCarMode() == 1;
    int& k = rally ? indexRallycar : indexRetroCar;
    if (k >= SetSize(rally ? 1 : 2)) return;
    // Hidden before the index moves, because ShownModel reads the index: after the step it would
    // name the new model and the old one would stay on the turntable.
    SetActive(ShownModel(1), false);
    SetActive(ShownModel(2), false);
    ++k;
    CheckPlayerDetail();
}

void Menu::OnPrePlayer() {
    OnClick();
    const bool rally = GameData::GetCarMode() == 1;
    int& k = rally ? indexRallycar : indexRetroCar;
    // The clamp in CheckPlayerDetail keeps the index at 1 or more, so testing for equality is
    // enough.
    if (k == 1) return;
    SetActive(ShownModel(1), false);
    SetActive(ShownModel(2), false);
    --k;
    CheckPlayerDetail();
}

void Menu::OnTapCars(int carMode) {
    OnClick();
    SetActive(ShownModel(1), false);
    SetActive(ShownModel(2), false);
    // Each set keeps its own index, so tapping back returns to the vehicle last shown there.
    GameData::SetCarMode(carMode);
    for (const auto& t : tapType)
        if (t) t->SetActive(false);
    SetActive(At(tapType, carMode).Get(), true);
    CheckPlayerDetail();
}

// Changes no mode: it lights the tapType entry whose index is the stored car mode and turns the
// others off.
void Menu::SetCarMode() {
    for (const auto& t : tapType)
        if (t) t->SetActive(false);
    SetActive(At(tapType, GameData::GetCarMode()).Get(), true);
}

void Menu::SetPlayerButtons() {
    // The second set waits for level 5 of level mode 1; until that is unlocked, the message takes
    // the place of both the play and the buy panel.
    if (GameData::GetCarMode() == 2 && !GameData::IsLevelUnlock(5, 1)) {
        if (messagePlayerUnlock) messagePlayerUnlock->SetActive(true);
        if (unlockItem) unlockItem->SetActive(false);
        if (lockItem) lockItem->SetActive(false);
    }
}

void Menu::OnPlayAt_Player() {
    if (InTransition()) return;
    // PLAY slides away as a locked vehicle comes in; a press meanwhile plays nothing.
    if (!GameData::IsVehicleUnlock(GetCurrentPlayerIndex(), GameData::GetCarMode())) return;
    OnClick();
    // Stepping through the vehicles changes only the index; the choice is saved here, when the
    // player goes on to play.
    GameData::SetVehicleNo(GetCurrentPlayerIndex());
    DeTweenPlayerSelection();
    StartRoutine(LoadGame());
}

void Menu::OnPlayerSelectionClose() {
    if (InTransition()) return;
    // The delay outlasts the 0.25 s out-tweens, so the vehicle page has left before the level page
    // comes in.
    ChangePage(MenuPageId::PlayerSelection, MenuPageId::LevelSelection, 0.465f);
}

void Menu::BuyCarusingCoins() {
    const int i = GetCurrentPlayerIndex();
    const int m = GameData::GetCarMode();
    const int cost = PriceOf(i);
    // An owned vehicle is not sold twice.
    if (GameData::IsVehicleUnlock(i, m)) return;
    // Exactly the price is enough: 5000 coins buy a vehicle at 5000 and leave 0.
    if (GameData::GetCoins() < cost) return;
    GameData::SetCoins(GameData::GetCoins() - cost);
    GameData::UnLockVehicle(i, m);
    UpdateCurrency();
    if (auto* popup = PopUpManager::instance.Get()) {
        popup->SetMessage(PopUpManager::yesNo, PopUpManager::playerIsUnlock_Succ);
    }
    CheckPlayerDetail();
}

void Menu::OnWatchToUnlockCar() {
    UnlockUpgradeByVideo(VideosOf(GetCurrentPlayerIndex()));
}

void Menu::UnlockUpgradeByVideo(int nTime) {
    const int i = GetCurrentPlayerIndex();
    // Set before the video is requested, since OnCallBackVideo picks the reward by this word.
    rewardFor = "Car";
    if (auto* ads = AdController::instance.Get()) ads->ShowRewardAd(RewardType::FrontEnd);
    watchCount_ = nTime - GameData::AlreadyWatchVideo(i, "Car");
    SetWatchCaption(watchCount_);
    if (auto* popup = PopUpManager::instance.Get()) {
        // This popup also keeps the chain of videos going: StillWantsNextVideo gives up on a
        // vehicle's next video once the popup is closed.
        popup->SetMessage(PopUpManager::retry, PopUpManager::pleaseWait);
    }
}

// Counts watchCount up to watchCount_, the number still needed when the run began. For three
// videos with none stored, the first two are saved, lower the caption to 2X and 1X and ask for the
// next after 0.5 s; the third unlocks the vehicle.
void Menu::OnCarVideoWatched() {
    const int i = GetCurrentPlayerIndex();
    ++watchCount;
    if (watchCount < watchCount_) {
        GameData::SetAlreadyWatchVideo(
            i, engine::SaturatingAdd(GameData::AlreadyWatchVideo(i, "Car"), 1), "Car");
        Invoke("ShowNextRewardVideo", 0.5f);
    } else {
        auto* popup = PopUpManager::instance.Get();
        // The please-wait popup is closed before the success message is set on the same popup
        // manager.
        if (popup) popup->OnClosePopUP();
        GameData::UnLockVehicle(i, GameData::GetCarMode());
        // With no reward pending, a further video callback gives nothing.
        rewardFor = "";
        if (popup) popup->SetMessage(PopUpManager::yesNo, PopUpManager::playerIsUnlock_Succ);
        // The count is not tied to a vehicle, so it must start from zero for the next one.
        watchCount = 0;
        CheckPlayerDetail();
    }
    SetWatchCaption(VideosOf(i) - GameData::AlreadyWatchVideo(i, "Car"));
}

void Menu::CallBackUnlockAllVehiclePurchased() {
    // A fixed range over both sets, not taken from SetSize; it covers vehicle numbers up to 19.
    for (int v = 0; v <= 19; ++v) {
        GameData::UnLockVehicle(v, 1);
        GameData::UnLockVehicle(v, 2);
    }
    // The call arrives by name after a delay, when the player may have left; on another page the
    // refresh would bring a panel and a model into view.
    if (OnPage(MenuPageId::PlayerSelection)) CheckPlayerDetail();
}

}  // namespace game
