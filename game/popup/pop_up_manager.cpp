/*
 * Fills in and shows the game's single popup, whose widgets BuildPopUp creates and hands over. A
 * caller uses the public SetMessage, which picks the button group, has its overload write the
 * texts and rebind the yes and retry buttons, and then scales the root up. The popup is hidden by
 * scaling it to zero, not by deactivating it, and shown_ keeps the logical state. The yes actions
 * reach other code through the static signals or the ad controller, and then close the popup. The
 * ok, no and close buttons are bound by the layout and are left alone here.
 */
#include "game/popup/pop_up_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "game/ads/ad_controller.h"
#include "game/level/click_sound.h"
#include "game/progress/game_data.h"

namespace game {
namespace {

// Length of the opening and of the closing scale tween.
constexpr float kTweenTime = 0.45f;

// The fixed texts of one message kind. A null middle is turned into an empty string before it is
// written.
struct MessageTexts {
    const char* title;
    const char* top;
    const char* middle;  // kind 13 builds its own
    const char* bottom;
};

// By kind, 0 to 17.
constexpr MessageTexts kTexts[] = {
    {"AWESOME", "CONGRATULATIONS!", "You just unlock a new Level",
     "Would you like to share about this with friends"},
    {"AWESOME", "CONGRATULATIONS!", "You just unlock a new Jeeps",
     "Would you like to share about this with friends"},
    {"OOPS!", "INSUFFICIENT COINS!", "You have insufficient Coins",
     "Would you like to get some Coins for free or purchase ?"},
    {"AWESOME", "CONGRATULATIONS!", "You just reward some Coins",
     "Watch again to get 1000 Coins ?"},
    {"AWESOME", "CONGRATULATIONS!", "You just reward some Gems",
     "Would you like to get some more free GEMS ?"},
    {"LOADING", "PLEASE WAIT!", "If Video don\u2019t load please click retry\n", ""},
    {"AWESOME", "CONGRATULATIONS!", "You just unlock all Levels", "Thanks for purchasing"},
    {"AWESOME", "CONGRATULATIONS!", "You just unlock all Vehicles", "Thanks for purchasing"},
    {"AWESOME", "CONGRATULATIONS!", "Successfully get coins", "Thanks for purchasing"},
    {"AWESOME", "CONGRATULATIONS!", "Successfully purchased No Ads", "Thanks for purchasing"},
    {"OOPS!", "INSUFFICIENT GEMS!", "You have insufficient Gems",
     "Would you like to get some Gems for free or purchase ?"},
    {"AWESOME", "CONGRATULATIONS!", "You just reward 250 coins for first time login", ""},
    {"AWESOME", "CONGRATULATIONS!", "You just reward 250 coins for first time login", ""},
    {"AWESOME", "CONGRATULATIONS!", nullptr, ""},
    {"LIMITED DEAL", "BEST DEAL FOR YOU!", "Limited deal available for coins",
     "Would you like to check once ?"},
    {"OOPS!", "TRY AGAIN!", "Somethings went wrong", ""},
    {"AWESOME", "CONGRATULATIONS!", "In-App Restore Successfully", "Thanks for purchasing"},
    {"AWESOME", "CONGRATULATIONS!", "You just unlock all Levels and Jeeps",
     "Thanks for purchasing"},
};

// A slot that the layout did not fill is skipped, so a popup may lack any of its text lines.
void Write(const engine::Ref<engine::Text>& slot, const std::string& text) {
    if (slot) slot->text = text;
}

void SetActive(const engine::Ref<engine::Object>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

}  // namespace

engine::Ref<PopUpManager> PopUpManager::instance;
engine::Signal<> PopUpManager::watchForDouble;
engine::Signal<> PopUpManager::openShop;
// The amount named in the middle line of the youtubsubsSucc message. It is read when the message
// is set, so a later change does not alter a popup already up.
int PopUpManager::subscriptionCoins = 1000;

void PopUpManager::Awake() {
    instance = this;
}

void PopUpManager::SetMessage(TypeOfButton tB, TypeOfMessage tm) {
    engine::Ref<engine::Object> retryObj;
    if (retryBtn) retryObj = retryBtn->ObjectPtr();
    // Everything goes off first, so that at most one group is left from the switch below. A button
    // kind outside the three cases leaves just the close button.
    SetActive(okGroup, false);
    SetActive(yesNoGroup, false);
    SetActive(retryObj, false);
    switch (static_cast<int>(tB)) {
        case retry:
            SetActive(retryObj, true);
            break;
        case yesNo:
            SetActive(yesNoGroup, true);
            break;
        case ok:
            SetActive(okGroup, true);
            break;
        default:
            break;
    }
    // Only there to satisfy the overload, which points them at the popup's own text slots; nothing
    // reads them afterwards.
    engine::Ref<engine::Text> title, desT, desM, desB;
    SetMessage(title, desT, desM, desB, tm);
    TweenScale(1);
    // Set at once, while the popup is still growing.
    shown_ = true;
    layout_ = static_cast<int>(tB);
}

void PopUpManager::SetMessage(engine::Ref<engine::Text>& title, engine::Ref<engine::Text>& desT,
                              engine::Ref<engine::Text>& desM, engine::Ref<engine::Text>& desB,
                              TypeOfMessage tm) {
    title = titleTxt;
    desT = destTTxt;
    desM = destMTxt;
    desB = destBTxt;
    // Only the actions this code bound go; those of the layout stay.
    if (yesBtn) yesBtn->onClick.RemoveAllListeners();
    if (retryBtn) retryBtn->onClick.RemoveAllListeners();

    // The kind is the index into kTexts, so the table has to keep the order of the enum. A value
    // outside the range stops here, before the table is read but after the old actions were
    // removed.
    const int kind = static_cast<int>(tm);
    if (kind < 0 || kind > unlockEveryThingSucc) return;
    const MessageTexts& t = kTexts[kind];
    std::string middle = t.middle ? t.middle : "";
    // The one kind whose middle line is built at run time, because it names subscriptionCoins.
    if (tm == youtubsubsSucc) {
        middle = "You just rewarded some " + std::to_string(subscriptionCoins) +
                 " coins for subscribing our channel";
    }
    Write(title, t.title);
    Write(desM, middle);
    Write(desT, t.top);
    Write(desB, t.bottom);

    auto bind = [this](const engine::Ref<engine::Button>& button, void (PopUpManager::*action)()) {
        // The action is captured by value, since the parameter is gone by the time the button is
        // pressed.
        if (button) button->onClick.AddListener(*this, [this, action] { (this->*action)(); });
    };
    // The same yes and retry buttons serve every message, so the actions are chosen anew each
    // time. Kinds that reach the default get none from here.
    switch (tm) {
        case levelisUnlock_Succ:
        case playerIsUnlock_Succ:
            if (yesBtn) yesBtn->onClick.AddListener([] {});
            break;
        case insufficentCoins:
        case insufficentGems:
        case inAppDealAvailable:
            bind(yesBtn, &PopUpManager::OnStore);
            break;
        case GetCoins_Succ:
            bind(yesBtn, &PopUpManager::OnWatchToGetCoins);
            break;
        case GetGems_Succ:
            bind(yesBtn, &PopUpManager::OnWatchToGetGmes);
            break;
        case pleaseWait:
            // Retry asks for the video again and does not close the popup.
            bind(retryBtn, &PopUpManager::ShowRewardVideo);
            break;
        case facebookloginSucc:
        case googleloginsucc:
        case youtubsubsSucc:
            bind(yesBtn, &PopUpManager::OnClosePopUP);
            break;
        default:
            break;
    }
}

void PopUpManager::OnClosePopUP() {
    engine::Object& root = GetObject();
    // At time scale 0 the closing tween, which runs on game time, would not move, so the root is
    // shrunk at once. TweenScale(0) is still needed then: it cancels an opening tween on unscaled
    // time that would otherwise grow the popup again.
    if (engine::Time::TimeScale() == 0) root.SetLocalScale({0, 0, 0});
    TweenScale(0);
    // IsShown turns false here, although the popup may still be shrinking for kTweenTime.
    shown_ = false;
    if (GameData::IsSoundOn()) CreateClickSound();
}

void PopUpManager::OnWatchToGetCoins() {
    // Without a listener for the doubled reward no video is asked for, and the popup just closes.
    if (!watchForDouble.Empty()) {
        watchForDouble.Emit();
        // "Watch again" means a video: the double reward comes with it.
        ShowRewardVideo();
    }
    OnClosePopUP();
}

void PopUpManager::OnWatchToGetGmes() {
    if (!watchForDouble.Empty()) {
        watchForDouble.Emit();
        // "Watch again" means a video: the double reward comes with it.
        ShowRewardVideo();
    }
    OnClosePopUP();
}

void PopUpManager::OnStore() {
    engine::Log::Info("PopUp Store");
    // The shop is signalled first, and its listeners run while the popup still counts as shown.
    openShop.Emit();
    OnClosePopUP();
}

void PopUpManager::ShowRewardVideo() {
    // Without an ad controller the request is dropped silently.
    if (auto* ads = AdController::instance.Get()) ads->ShowRewardAd(RewardType::FrontEnd);
}

bool PopUpManager::IsShown() const {
    return shown_;
}

// Scales the root to `to` on x and y: 1 is full size, 0 is hidden. A tween still running is
// cancelled first, so that an opening and a closing never pull at the scale together.
void PopUpManager::TweenScale(float to) {
    engine::Object& root = GetObject();
    engine::CancelTweens(root);
    engine::TweenOptions opts;
    opts.time = kTweenTime;
    opts.easing = "easeOutSine";
    // A message set while the game is paused (a purchase reported over the pause page) comes in
    // on unscaled time: on game time it would wait, unseen and unanswerable, for the resume.
    opts.ignoreTimeScale = to > 0 && engine::Time::TimeScale() == 0;
    engine::ScaleXY(root, {to, to}, opts);
}

}  // namespace game
