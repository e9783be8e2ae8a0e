#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sky.h"
#include "game/level/level_controller.h"

namespace engine {
class Object;
class Image;
class RawImage;
class Text;
class Button;
class AudioSource;
}  // namespace engine

namespace game {

// The level controller of the "InGame" scene: it places the chosen vehicle in the chosen level,
// runs the countdown, pauses and resumes, decides when the level is won (parking or the finish
// line), scores it, handles time-up and crashes with their continue offers, and leaves the scene
// behind the loading page. Its sources are split by concern:
//   game_manager.cpp           scene start, vehicle placement, in-level controls, hooks
//   game_manager_timer.cpp     countdown, five-second warning, direction hints
//   game_manager_leave.cpp     pause, back key, click, loading routines, interstitial
//   game_manager_parking.cpp   parking spot, parking check, finish trigger
//   game_manager_complete.cpp  completion, score, level-complete page and its buttons
//   game_manager_failure.cpp   time-up and crash continues, level failed
//   game_manager_rewards.cpp   rewarded-video dispatch and the minutes reward
//   game_manager_input.cpp     driving panel layout by steering mode, engine and brake sounds
//   game_manager_lucky.cpp     the lucky boxes, purchases reported in the level, links
// Fields are set where the scene is laid out (references) or kept by the operations (state).
class GameManager : public LevelController {
  public:
    static engine::Ref<GameManager> instance;

    using ObjRef = engine::Ref<engine::Object>;
    using ObjList = std::vector<ObjRef>;

    // ---- fields, in declared order -------------------------------------------------------
    bool isPageThere = false;  // an end-of-level page is up
    ObjRef canvasPages;
    engine::SkyMaterial skybox1 = engine::SkyMaterial::Day();      // even levels
    engine::SkyMaterial skybox2 = engine::SkyMaterial::Evening();  // odd levels
    ObjRef startCarSound;                                          // with an audio source
    ObjList Levels;                       // level content by level number (entry 0 unused)
    std::vector<engine::Template> rally;  // vehicle templates of car mode 1, by vehicle number
    std::vector<engine::Template> retro;  // vehicle templates of the other car mode
    ObjList carPos;                       // start placement by level number
    ObjRef player;                        // the vehicle created for this run
    engine::Ref<engine::RawImage> directionImage;
    std::vector<std::string> dImage;  // direction pictures by direction number
    ObjRef pausePanel;
    std::vector<engine::Ref<engine::Image>> InGameContent;
    ObjRef inview;
    std::vector<engine::Ref<engine::Image>> ingameImages;
    // Running game time at which the countdown (re)started. Game time grows without bound, so
    // it is kept in double precision.
    double _startTime = 0;
    bool stopTimer = true;
    float levelTime = 60;
    float currentTime = 0;
    engine::Ref<engine::Text> timerText;
    engine::RoutineHandle beapCouritne;
    bool isStartedBeap = false;
    engine::Ref<engine::Text> scoreTxt, scoreBorderTxt, levelbestborderTxt, totalborderTxt,
        levelbestTxt, totalTxt;
    ObjList stars;
    ObjRef saveMePanel;
    std::string rewardFor;
    ObjList rewardNo;
    ObjList luckyBoxes;
    ObjList exploder;
    int luckyNo = 0;
    ObjRef middlePos;
    ObjList luckyBtns;
    ObjList unluckyBtns;
    engine::Ref<engine::Text> textForBetterThenNExtTime;
    ObjRef titeLuckyPanel;
    ObjRef bottomTextLuckyPanel;
    ObjRef levelFailedObj;  // with an audio source
    engine::Ref<engine::AudioSource> crashSound;
    ObjRef crashCollider;  // the obstacle of the last crash, hidden until a continue
    ObjRef saveMeCrash;
    ObjRef noThanksSC;
    ObjRef LevelCompletedPanel;  // with an audio source
    ObjRef levelcleared;
    ObjRef gamewin;
    ObjRef ratebyWin;
    ObjRef blackFadeCom;
    engine::Template fireEffectPref;
    ObjRef middleContent;
    ObjRef bottomContent;
    ObjRef playLC;
    ObjRef playExit;
    int animatedScore = 0, animatedBestScore = 0, animatedTotalScore = 0;
    ObjRef ifNoVip;  // with an animator
    ObjRef ifVip;    // with an animator
    bool canShowLuckyPanel = false;
    ObjRef minutesRewards;
    ObjRef coinsAnimationPack;
    ObjRef luckyPanel;
    bool isFront = false, isback = false, isMiddle = false, isStay = false;
    ObjRef brakeNormal;
    engine::Ref<engine::Button> steeringBtn, accelBtn, arrowBtn;
    float parkStartTime = 0;
    engine::Ref<engine::Image> parkingImage;
    engine::RoutineHandle parkingRoutine;
    ObjRef loadingPanel;
    std::vector<std::string> msg{
        "Always choose fastest vehicles to complete on time",
        "Use of Seat Belt Safety Restraint Saves Lives",
        "Wearing your seat belt is legally required and for good reason",
        "Wear Your Seat Belt While Driving",
        "Upgrade your  vehicle for better performance ",
        "Rate if you like the game, Rating will help improve the game ",
        "Follow us on facebook to get new free games",
        "Subscribe to our channel for tip and trick for game play",
    };
    engine::Ref<engine::Text> loadingMsg;
    engine::Ref<engine::AudioSource> brakeSource, acceleration;
    bool isPressedAccel = false;
    engine::RoutineHandle accelRoutine;
    ObjRef freecredit_LS, youtubeSubs_LS;

    // Rewarded-video rewards routed to this controller, and interstitials asked of the ad
    // facade (for tests and the state dump).
    int videoRewardsReceived = 0;
    int interstitialsAsked = 0;
    // The level and vehicle whose content is on screen: the stored numbers, or 1 when the
    // stored number has no content.
    int shownLevel = 0;
    // The level on screen: the stored one, or the level played instead when the stored one has
    // no content. Completion scores, unlocks and goes on from this one.
    int PlayedLevel() const;
    int shownVehicle = 0;

    // ---- engine hooks ----------------------------------------------------------------------
    void Awake() override;
    void Start() override;  // the scene start
    void Update() override;
    void SetCrashCollider(engine::Object& obstacle) override { crashCollider = &obstacle; }

    // ---- level lifecycle and timer -----------------------------------------------------------
    void StartGame() override;
    void StartTimer();
    void SetCar();
    void SetSkyBox();
    // A level that brings its own light (night, dusk) shows the sky its number picks in it.
    void SetLevelSky();
    void ShowDirection(int d) override;
    void OnPauseBtn();
    void OnHidePause();
    void OnHomePause();
    void OnRetryPause();
    void OnHomeCom();
    void OnClick();
    void CheckSound();
    void HideAllInGameContent();
    void ShowAllInGameContent();
    void SetTimer();
    void TimerHandler();
    void HandleBackEvent();
    // The vehicle is being driven (no page, pause or crash offer is up): the pad drives it and
    // the pad's focus rests (game_manager_pad.cpp).
    bool Driving() const;
    void UpdatePad();
    void BeamFiveSecond();
    engine::Routine BeapNow();
    void CheckForLevelFailedByTime();
    std::string GetTimeTaken();
    engine::Routine ShowAd(std::string at, float xval, float yval);
    engine::Routine LoadMenu();
    engine::Routine LoadLevelAgain();
    // Hooks kept for the scene's bindings; they do nothing.
    void HideGPlus() {}
    void ShowGPlus() {}
    void HideBanner() {}
    void ShowBanner() {}
    void ShowCBannerAd() {}
    void ChangeCBannerPos(const std::string& /*type*/) {}
    void SendDataToGoogle() {}
    void SetAvailablityList() {}
    void UpdateCurrency() {}
    void CheckExtraComponentToActive() {}

    // ---- parking, completion and scoring -------------------------------------------------
    void OnPark(const std::string& currentCol) override;
    void OnNotPark(const std::string& currentCol) override;
    void StopParking();
    void OnParkGear() override;
    bool StandsInSpot() const override { return isStay; }
    engine::Routine CheckForParking();
    void OnFinished() override;
    engine::Routine LoadLevelCompleteWithEffect();
    void LoadEffect();
    void OnLevelCompleted();
    void UnLockNextLevel();
    // The level being played is the last one of the game: its completion is the game won.
    static bool IsLastLevel();
    void SetScore();
    void TweenLevelCompleted();
    void DeTweenLevelCompleted();
    engine::Routine Scoring();
    engine::Routine BestScoring();
    engine::Routine TotalScoring();
    void OnPlayCom();
    void OnRetryCom();
    void OnRateNormal();
    void OnRateByWin() {}
    void SubmitScoreToLead() {}
    void UnLockAch() {}

    // ---- failure and continue ------------------------------------------------------------
    void OnSaveMe();
    void OnUseCoinsToContinue();
    void OnWatchToContinue();
    void OnCloseSaveMe();
    void SaveFor20Sec();
    void LevelFailedByCrash() override;
    void TweenSaveMeCrash();
    void DeTweenSaveMeCrash();
    void OnSaveMeCrash();
    void OnCancleSaveMeCrash();
    void OnSaveMeCallBackContinue();
    void ShowLevelFailed();
    void OnRetryFail();
    void OnHomeFail();

    // ---- rewards -------------------------------------------------------------------------
    // Grants what rewardFor names after a rewarded video was watched to the end.
    void OnCallBackVideo();
    void OnClaim10Min();
    void XCoinsClaim();
    engine::Routine AnimateCoins();
    void CheckForLuckyPanelElseLoadMenu();
    void OnWatchToGetCoins();

    // ---- lucky boxes, purchases and links -----------------------------------------------------
    void SwipeTheLuckyBoxes();
    // The tapped box's number (1 to 3; other numbers reveal nothing).
    void ShowRewards(int currentNo) override;
    engine::Routine ShowLuckyReward();
    void OnLucky();
    void OnUnlucky();
    void DisableLuckButtons();
    // Buying goes through the billing service, which reports to OnCallBackPurchasedItem.
    void PurchaseItem(int /*ItemNo*/) {}
    void OnCallBackPurchasedItem(int _itemNo);
    void CallBackUnlockAllVehiclePurchased();
    void CallBackOnYouTubeSubscripe();
    void OnMoreGame();
    // Buttons kept for the scene's bindings; they do nothing.
    void ShowAgainToTryLuck() {}
    void OnUnlockyClaim() {}
    void FreeCredit() {}
    void YouTubeScribeClick() {}
    void OnShare() {}
    void OnLeaderBoard() {}
    void OnAchievements() {}
    // The shuffle row drawn by the last SwipeTheLuckyBoxes (1 to 6; 0 before the first).
    int lastShuffle = 0;

    // ---- driving input wiring ---------------------------------------------------------------
    // Lays out the brake button and the mode buttons for a steering mode (0 buttons, 1 tilt,
    // 2 steering wheel); other indexes change nothing.
    void CheckControl(int index);
    void ChangeController(int index);
    void Accelerat();
    void OnReleaseAccel();
    void OnBrake();
    void OnSwitchCamera();
    void FirstTimeSoundOn();
    engine::Routine IncreaseVolue();
    engine::Routine DownVolue();

    // The level time of the level-time table for a stored "Level" value.
    static float LevelTimeFor(int level);
    // "{0:0}:{1:00}": whole minutes, then whole seconds with two digits.
    static std::string FormatTime(float seconds);
    // The text of timerText, or empty when there is none.
    std::string TimerString() const;
    // The level's pages, in the order the state dump lists them; the scene sets them from its
    // page table (game/scenes/page_table.h).
    std::vector<ObjRef> pages;
    // The pages that are up now (active and not scaled to nothing), by object name.
    std::vector<std::string> ActivePages() const;

    ENGINE_CALLABLE(GameManager, StartGame, StartTimer, SetCar, SetSkyBox, ShowDirection,
                    OnPauseBtn, OnHidePause, OnHomePause, OnRetryPause, OnHomeCom, OnClick,
                    CheckSound, HideAllInGameContent, ShowAllInGameContent, SetTimer, TimerHandler,
                    BeamFiveSecond, CheckForLevelFailedByTime, HideGPlus, ShowGPlus, HideBanner,
                    ShowBanner, ShowCBannerAd, ChangeCBannerPos, SendDataToGoogle,
                    SetAvailablityList, UpdateCurrency, CheckExtraComponentToActive, OnPark,
                    OnNotPark, StopParking, OnParkGear, OnFinished, LoadEffect, OnLevelCompleted,
                    UnLockNextLevel, SetScore, TweenLevelCompleted, DeTweenLevelCompleted,
                    OnPlayCom, OnRetryCom, OnRateNormal, OnRateByWin, SubmitScoreToLead, UnLockAch,
                    OnSaveMe, OnUseCoinsToContinue, OnWatchToContinue, OnCloseSaveMe, SaveFor20Sec,
                    LevelFailedByCrash, TweenSaveMeCrash, DeTweenSaveMeCrash, OnSaveMeCrash,
                    OnCancleSaveMeCrash, OnSaveMeCallBackContinue, ShowLevelFailed, OnRetryFail,
                    OnHomeFail, OnCallBackVideo, OnClaim10Min, XCoinsClaim,
                    CheckForLuckyPanelElseLoadMenu, OnWatchToGetCoins, SwipeTheLuckyBoxes,
                    ShowRewards, OnLucky, OnUnlucky, DisableLuckButtons, PurchaseItem,
                    OnCallBackPurchasedItem, CallBackUnlockAllVehiclePurchased,
                    CallBackOnYouTubeSubscripe, OnMoreGame, ShowAgainToTryLuck, OnUnlockyClaim,
                    FreeCredit, YouTubeScribeClick, OnShare, OnLeaderBoard, OnAchievements)

  private:
    // Makes this the live level controller: `instance` and `live`.
    void Publish();
    // Connects the video rewards, the purchases and the driving panel's CheckControl.
    void ConnectEvents();
    // The time-up continue shared by the coin and video buttons.
    void ContinueAfterTimeUp();
    // A new copy of the chosen vehicle, or null when the lists hold none.
    engine::Object* CreatePlayer();
    // Hands a vehicle to the camera rig and to the vehicle inputs.
    void FollowWithCamera(engine::Object& vehicle);
    // The vehicle template for the stored car mode and vehicle number (vehicle 1 when the
    // number has no template); null when the list is empty.
    const engine::Template* ChosenVehicle();

    bool leavingToNextLevel_ = false;  // the next-level button has been pressed
    bool minutesClaimed_ = false;      // the minutes reward has paid (by its claim or its video)
    void EndMinutesOffer();
};

// Switches on a page's audio source; one that plays on enable starts its jingle.
void PlayPageJingle(engine::Object* page);

}  // namespace game
