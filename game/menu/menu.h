#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menu/menu_pages.h"

namespace engine {
class Button;
}

namespace game {

class LevelButtons;

// The controller of the "Menu" scene: its pages (the scene's page table, menu_pages.h) and the exit
// page, the coin counters, the background music, level selection, vehicle selection and unlocking,
// the store with its purchase grants, the menu's rewarded-video handler and the limited deal. A
// page change plays the leaving page's out-tweens (DeTween...) and runs the next page's
// in-operation (Tween...) as a delayed call by name; the in-operation sets currentPage.
//
// The sources are split by concern: menu.cpp (scene life, pages, shared operations),
// menu_levels.cpp, menu_vehicles.cpp, menu_store.cpp and menu_rewards.cpp.
class Menu : public engine::Component {
  public:
    // ---- per-process statics ----
    static engine::Ref<Menu> instance;
    // 1000 at start; the popup's subscription message shows it (the popup keeps the number).
    static int& currentDoubleCoins;
    static int countSBig;        // main-menu openings in this process
    static int dealShowCount;    // vehicle-page openings in this process
    static void ResetStatics();  // as at process start

    // ---- pages and shared (menu.cpp) ----
    std::vector<engine::Ref<engine::Object>> phoneObj;
    std::vector<engine::Ref<engine::Object>> tabObj;
    std::vector<engine::Ref<engine::Text>> coinsTxt;
    engine::Ref<engine::AudioSource> bgSource;
    std::string currentPage;
    std::string lastPage;
    engine::Ref<engine::Object> title_Menu;
    engine::Ref<engine::Object> bottom_Menu;
    engine::Ref<engine::Object> settingPanel;
    engine::Ref<engine::Object> exitPage;
    std::string moreGamesUrl;  // empty: the developer page setting (game/progress/store_links.h)
    // The scene's page table and each row's root, in its order, set by the scene as it is laid
    // out (a menu made without them has no page to change to).
    std::span<const MenuPage> pages;
    std::vector<engine::Ref<engine::Object>> pageRoots;

    // ---- level selection (menu_levels.cpp) ----
    std::vector<int> levelWatchCount = DefaultLevelWatchCount();
    engine::Ref<engine::Object> levelSelectPage;
    engine::Ref<engine::Object> bottomPage_LS;
    engine::Ref<engine::Object> top_LS;
    engine::Ref<engine::RectTransform> contentLevelSelection;
    bool isSetAlready = false;
    engine::Ref<LevelButtons> CurrentlevelBtn;
    int levelToUnlock = 0;
    engine::Ref<engine::Object> loadingPage;
    engine::Ref<engine::Text> loadingMsg;
    std::vector<std::string> msg = DefaultLoadingTips();

    // ---- vehicle selection (menu_vehicles.cpp) ----
    // Coin price and unlocking videos by vehicle number (entry 0 unused): price and watchNTime
    // for the rally set, retroPrice and retroWatchNTime for the retro set. The layout fills them
    // from the vehicle catalogue, as it does the models; these defaults are the shipped ones.
    std::vector<int> price = {0,      0,      50000,  80000,  120000, 140000,
                              150000, 200000, 250000, 300000, 320000};
    std::vector<int> retroPrice = {0, 0, 50000, 80000, 120000, 140000};
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Object> topBa_Playerr;
    engine::Ref<engine::Object> playPS;
    engine::Ref<engine::Button> buyPS, watchPS;  // the locked vehicle's
    engine::Ref<engine::Object> unlockItem;
    engine::Ref<engine::Object> lockItem;
    engine::Ref<engine::Object> nextPlayerBtn;
    engine::Ref<engine::Object> prePlayerBtn;
    engine::Ref<engine::Object> cam;  // carries the animator with the integer "Index"
    engine::Ref<engine::Object> defaultCar;
    engine::Ref<engine::Object> messagePlayerUnlock;
    int indexRallycar = 1;
    int indexRetroCar = 1;
    std::vector<engine::Ref<engine::Object>> tapType;
    std::vector<engine::Ref<engine::Object>> rallyCars;
    std::vector<engine::Ref<engine::Object>> retroCars;
    int currentPlayerIndex = 0;
    std::vector<int> watchNTime = {0, 5, 6, 8, 10, 10, 10, 10, 10, 10, 10};
    std::vector<int> retroWatchNTime = {0, 5, 6, 8, 10, 10};
    engine::Ref<engine::Text> watchToUnlockCarNText;
    int watchCount_ = 0;
    int watchCount = 0;  // videos of the level and vehicle flows in this visit

    // ---- store and rewards (menu_store.cpp, menu_rewards.cpp) ----
    engine::Ref<engine::Object> storePage;
    engine::Ref<engine::Object> topBar_Store;
    engine::Ref<engine::Object> bottomBar_Store;
    std::string rewardFor;
    bool isRestorePurchases = false;

    int videoRewardsReceived = 0;  // routed rewards, for diagnostics

    static std::vector<int> DefaultLevelWatchCount();
    static std::vector<std::string> DefaultLoadingTips();

    // ---- scene life ----
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- pages (menu.cpp) ----
    void TweenMenu();
    void DeTweenMenu();
    void TweenSettings();
    void DeTweenSettings();
    void OnSettingOpen();
    void OnSettingsClose();
    // A page of the table without operations of its own: OpenPage plays the click, its `from`
    // page's out-tweens and TweenPage after 0.25 s; ClosePage (also its back button) the click,
    // its own out-tween and its `from` page's in-operation after 0.25 s. TweenPage is their
    // in-operation by name: the page comes in scaled up and its name is currentPage.
    void OpenPage(std::string_view name);
    void ClosePage(std::string_view name);
    void TweenPage();
    void HandleBackEvent();
    void HandleExitPage();
    void ShowExitPage();
    void HideExitPage();
    void OnQuit();
    void OnClaimDailyReward();
    void OnMoreGame();

    // ---- shared (menu.cpp) ----
    void OnClick();
    bool IsClickAble();
    void UpdateCurrency();
    void CheckBgMusic();
    void ShowAdvanceAd();
    engine::Routine ShowAd(std::string text, float a, float b);

    // Kept for the buttons and callbacks that name them; they do nothing.
    void OnRate() {}
    void OnShare() {}
    void OnLeaderBoard() {}
    void OnAchievements() {}
    void SendDataToGoogle() {}
    void SignInGoogle() {}
    void SignInFacebook() {}
    void OnCallBackSignWithGoogle() {}
    void OnCallBackSignWithFacebook() {}
    void OnSignIn() {}
    void CallBackInvite() {}
    void ShowGPlus() {}
    void HideGPlus() {}
    void ShowBanner() {}
    void HideBanner() {}
    void ShowCBigAd() {}
    void ShowExitPage2() {}
    void CheckTap() {}
    void SetAvailablityList() {}

    // ---- level selection (menu_levels.cpp) ----
    void OnPlayAtMenu();
    void TweenLevelSelection();
    void DeTweenLevelSelection();
    void OnLevelSeletionClose();
    void SetPosition();
    void OnLevelClick(int levelNo, LevelButtons* button);
    void CallBackUnlockLevelByVideo();
    engine::Routine LoadGame();

    // ---- vehicle selection (menu_vehicles.cpp) ----
    void SetCarIndex();
    int GetCurrentPlayerIndex() const;
    void TweenPlayerSelection();
    void DeTweenPlayerSelection();
    void CheckPlayerDetail();
    void OnNextPlayer();
    void OnPrePlayer();
    void OnTapCars(int carMode);
    void SetCarMode();
    void SetPlayerButtons();
    void OnPlayAt_Player();
    void OnPlayerSelectionClose();
    void BuyCarusingCoins();
    void OnWatchToUnlockCar();
    void UnlockUpgradeByVideo(int nTime);
    void CallBackUnlockAllVehiclePurchased();

    // ---- store (menu_store.cpp) ----
    void OnShop();
    void OnShopClose();
    void TweenStore();
    void DeTweenStore();
    void PurchaseItem(int itemNo);
    void RestorePurchases();
    void OnCallBackPurchasedItem(int itemNo);
    void CallBackPurchasedCoins();
    void CallBackOnYouTubeSubscripe();
    void LoadInAppPopup();
    void CheckForOffer();
    void OnNoAds() {}
    void OnVip() {}
    void OnUnlockVechiclePurchase() {}
    void OnCoinsPurchase() {}
    void YouTubeScribeClick() {}
    void FreeCredit() {}
    void CloseStorePopCallBack() {}

    // ---- rewarded videos (menu_rewards.cpp) ----
    // Grants what rewardFor names after a rewarded video was watched to the end.
    void OnCallBackVideo();
    void ShowRewardVideo();
    // The next video of a multi-video unlock, 0.5 s after a reward: the network has seldom
    // loaded it by then, so it starts as soon as it has. A vehicle's unlock waits behind the
    // please-wait popup; after kNextVideoWaitSeconds (or when the player closes the popup) its
    // retry button is the way on. A level's unlock shows no popup and waits while its page is
    // up; after the bound the level's watch button is the way on.
    void ShowNextRewardVideo();
    static constexpr double kNextVideoWaitSeconds = 10;
    void OnWatchForDouble();
    void OnWatchToGetCoins();

    ENGINE_CALLABLE(Menu, TweenMenu, DeTweenMenu, TweenSettings, DeTweenSettings, OnSettingOpen,
                    OnSettingsClose, TweenPage, HandleBackEvent, HandleExitPage, ShowExitPage,
                    HideExitPage, OnQuit, OnClaimDailyReward, OnMoreGame, OnClick, UpdateCurrency,
                    CheckBgMusic, ShowAdvanceAd, OnPlayAtMenu, TweenLevelSelection,
                    DeTweenLevelSelection, OnLevelSeletionClose, CallBackUnlockLevelByVideo,
                    TweenPlayerSelection, DeTweenPlayerSelection, CheckPlayerDetail, OnNextPlayer,
                    OnPrePlayer, OnTapCars, SetCarMode, SetPlayerButtons, OnPlayAt_Player,
                    OnPlayerSelectionClose, BuyCarusingCoins, OnWatchToUnlockCar,
                    UnlockUpgradeByVideo, CallBackUnlockAllVehiclePurchased, OnShop, OnShopClose,
                    TweenStore, DeTweenStore, PurchaseItem, RestorePurchases,
                    OnCallBackPurchasedItem, CallBackPurchasedCoins, CallBackOnYouTubeSubscripe,
                    LoadInAppPopup, CheckForOffer, OnCallBackVideo, ShowRewardVideo,
                    ShowNextRewardVideo, OnWatchForDouble, OnWatchToGetCoins)

    // A page change is under way: an in-operation is scheduled, or the game is loading. Page
    // actions started meanwhile are ignored, so that two pages never end up on screen at once.
    bool InTransition() const;

  private:
    engine::Routine WaitForNextRewardVideo(double giveUpAt, bool levelFlow);
    bool StillWantsNextVideo(bool levelFlow) const;
    engine::RoutineHandle nextVideoWait_;
    // The in-operations' first step: currentPage = the page's name.
    void EnterPage(MenuPageId page);
    // A page change: from's out-tweens now, to's in-operation (by name) after delay.
    void ChangePage(MenuPageId from, MenuPageId to, float delay);
    void ChangePage(const MenuPage* from, const MenuPage* to, float delay);
    bool OnPage(MenuPageId page) const;
    // The row of the page the operations name, or of that name (currentPage's text) or root;
    // null when the table has none.
    const MenuPage* PageOf(MenuPageId page) const;
    const MenuPage* PageNamed(std::string_view name) const;
    const MenuPage* PageWithRoot(std::string_view root) const;
    engine::Object* RootOf(const MenuPage& page) const;
    void Leave(const MenuPage& page);                // its out-tweens
    void Arrive(const MenuPage& page, float delay);  // its in-operation, after delay
    // The shown vehicle of the current set, its model and the video caption.
    engine::Object* ShownModel(int carMode) const;
    // The vehicles of a set (its models, entry 0 aside), and the price and video count of a
    // vehicle of the stored set.
    int SetSize(int carMode) const;
    int ClampToSet(int vehicleNo, int carMode) const;
    int PriceOf(int vehicleNo) const;
    int VideosOf(int vehicleNo) const;
    void SetWatchCaption(int remaining);
    void OnLevelVideoWatched();
    void OnCarVideoWatched();
    void SetCamIndex(int index);

    bool loading_ = false;
    const MenuPage* comingPage_ = nullptr;  // the page TweenPage brings in
};

}  // namespace game
