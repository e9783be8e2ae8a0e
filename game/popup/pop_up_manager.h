#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

// The game's one modal message box. A caller names a button layout and a message kind; the popup
// writes the kind's fixed texts, shows the layout's buttons, binds the kind's action to its yes
// (or retry) button and grows onto the screen. It is never deactivated: hidden means scale zero,
// shown scale one on x and y. The component's own object is the popup root that is scaled.
class PopUpManager : public engine::Component {
  public:
    enum TypeOfButton { ok = 0, yesNo = 1, retry = 2 };

    enum TypeOfMessage {
        levelisUnlock_Succ = 0,
        playerIsUnlock_Succ = 1,
        insufficentCoins = 2,
        GetCoins_Succ = 3,
        GetGems_Succ = 4,
        pleaseWait = 5,
        unlockAllLevelPurchased = 6,
        unlockAllPlayerPurchased = 7,
        purchasedCoins = 8,
        noAdsPurchased = 9,
        insufficentGems = 10,
        facebookloginSucc = 11,
        googleloginsucc = 12,
        youtubsubsSucc = 13,
        inAppDealAvailable = 14,
        erroininapp = 15,
        restorePurchasesSucc = 16,
        unlockEveryThingSucc = 17,
    };

    static engine::Ref<PopUpManager> instance;

    // What the popup's buttons ask of the menu controller, which connects to these with itself
    // as the owner when it wakes: the pending reward becomes the double coins; the store opens.
    static engine::Signal<> watchForDouble;
    static engine::Signal<> openShop;
    // The coins the channel-subscription message names: the menu's currentDoubleCoins.
    static int subscriptionCoins;

    engine::Ref<engine::Object> okGroup;
    engine::Ref<engine::Object> yesNoGroup;
    engine::Ref<engine::Text> titleTxt;
    engine::Ref<engine::Text> destTTxt;
    engine::Ref<engine::Text> destMTxt;
    engine::Ref<engine::Text> destBTxt;
    engine::Ref<engine::Button> okBtn;
    engine::Ref<engine::Button> yesBtn;
    engine::Ref<engine::Button> noBtn;
    engine::Ref<engine::Button> retryBtn;

    void Awake() override;

    // Shows the popup with a button layout and a message kind.
    void SetMessage(TypeOfButton tB, TypeOfMessage tm);
    // Points the four slots at the popup's own lines, writes the kind's texts through them and
    // binds the kind's action. A kind outside 0 to 17 writes nothing and binds nothing.
    void SetMessage(engine::Ref<engine::Text>& title, engine::Ref<engine::Text>& desT,
                    engine::Ref<engine::Text>& desM, engine::Ref<engine::Text>& desB,
                    TypeOfMessage tm);

    void OnClosePopUP();
    void OnWatchToGetCoins();
    void OnWatchToGetGmes();
    void OnStore();
    void ShowRewardVideo();
    void OnShare() {}
    void HideAllAds() {}

    // Whether the last call showed the popup (it may still be growing) rather than closed it.
    bool IsShown() const;
    // The layout of the last message shown; -1 before the first.
    int Layout() const { return layout_; }

    ENGINE_CALLABLE(PopUpManager, OnClosePopUP, OnWatchToGetCoins, OnWatchToGetGmes, OnStore,
                    ShowRewardVideo, OnShare, HideAllAds)

  private:
    void TweenScale(float to);
    bool shown_ = false;
    int layout_ = -1;
};

// Lays out the popup's widget tree under a canvas (object "PopUp", hidden at scale zero) and
// returns its controller; the ok, no and close buttons close it.
PopUpManager& BuildPopUp(engine::Object& canvas);

}  // namespace game
