// The message popup on its own canvas: the eighteen kinds' texts and actions, the three layouts,
// showing and closing with their tweens, the pause rule and the click sound.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "game/ads/ad_controller.h"
#include "game/menu/menu.h"
#include "game/popup/pop_up_manager.h"

namespace game {
namespace {

using PM = PopUpManager;

// Gives a test its own engine with one popup on a bare canvas, and neither a Menu nor an ad
// controller. Tests that need one of those create it themselves, so the others exercise the popup
// alone.
class PopUpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::Clear();
        engine::Prefs::Use(nullptr);
        // The menu's statics and the ad controller's instance are not members of the engine, so
        // they are cleared here before the popup is built.
        Menu::ResetStatics();
        AdController::instance.Reset();
        engine::Object& canvas = engine::Object::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        popup = &BuildPopUp(canvas);
    }
    // Resets the menu's statics again, so that a reward amount set by a test does not reach the
    // next suite.
    void TearDown() override { Menu::ResetStatics(); }
    // Steps whole frames of 1/60 s. Adding 0.5 before the cast rounds the count, so a product that
    // lands just under a whole number does not lose a frame: 0.3 s gives 18 frames.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            engine.Frame(1.0 / 60);
    }
    // Counts the listeners bound to the button, which shows whether a message attached an action
    // without having to click it.
    std::size_t Codes(const engine::Ref<engine::Button>& b) { return b->onClick.ListenerCount(); }
    bool Active(const engine::Ref<engine::Object>& o) { return o->ActiveSelf(); }
    engine::Object& RetryObj() { return popup->retryBtn->GetObject(); }
    // Counts the click objects among the roots at this moment. Earlier ones may still be there, so
    // callers compare a count before with one after.
    std::size_t Clicks() {
        std::size_t n = 0;
        for (engine::Object* r : engine.AllRoots())
            n += r->name == "ButtonClick" ? 1 : 0;
        return n;
    }

    engine::Engine engine;
    // Points at the component on the canvas, which belongs to the engine, so it is good only while
    // that object lives.
    PM* popup = nullptr;
};

TEST_F(PopUpTest, EveryKindWritesItsTextsAndBindsItsAction) {
    struct Case {
        PM::TypeOfMessage kind;
        const char *title, *top, *middle, *bottom;
        int yesActions, retryActions;
    };
    const Case cases[] = {
        {PM::levelisUnlock_Succ, "AWESOME", "CONGRATULATIONS!", "You just unlock a new Level",
         "Would you like to share about this with friends", 1, 0},
        {PM::playerIsUnlock_Succ, "AWESOME", "CONGRATULATIONS!", "You just unlock a new Jeeps",
         "Would you like to share about this with friends", 1, 0},
        {PM::insufficentCoins, "OOPS!", "INSUFFICIENT COINS!", "You have insufficient Coins",
         "Would you like to get some Coins for free or purchase ?", 1, 0},
        {PM::GetCoins_Succ, "AWESOME", "CONGRATULATIONS!", "You just reward some Coins",
         "Watch again to get 1000 Coins ?", 1, 0},
        {PM::GetGems_Succ, "AWESOME", "CONGRATULATIONS!", "You just reward some Gems",
         "Would you like to get some more free GEMS ?", 1, 0},
        {PM::pleaseWait, "LOADING", "PLEASE WAIT!", "If Video don\u2019t load please click retry\n",
         "", 0, 1},
        {PM::unlockAllLevelPurchased, "AWESOME", "CONGRATULATIONS!", "You just unlock all Levels",
         "Thanks for purchasing", 0, 0},
        {PM::unlockAllPlayerPurchased, "AWESOME", "CONGRATULATIONS!",
         "You just unlock all Vehicles", "Thanks for purchasing", 0, 0},
        {PM::purchasedCoins, "AWESOME", "CONGRATULATIONS!", "Successfully get coins",
         "Thanks for purchasing", 0, 0},
        {PM::noAdsPurchased, "AWESOME", "CONGRATULATIONS!", "Successfully purchased No Ads",
         "Thanks for purchasing", 0, 0},
        {PM::insufficentGems, "OOPS!", "INSUFFICIENT GEMS!", "You have insufficient Gems",
         "Would you like to get some Gems for free or purchase ?", 1, 0},
        {PM::facebookloginSucc, "AWESOME", "CONGRATULATIONS!",
         "You just reward 250 coins for first time login", "", 1, 0},
        {PM::googleloginsucc, "AWESOME", "CONGRATULATIONS!",
         "You just reward 250 coins for first time login", "", 1, 0},
        {PM::youtubsubsSucc, "AWESOME", "CONGRATULATIONS!",
         "You just rewarded some 1000 coins for subscribing our channel", "", 1, 0},
        {PM::inAppDealAvailable, "LIMITED DEAL", "BEST DEAL FOR YOU!",
         "Limited deal available for coins", "Would you like to check once ?", 1, 0},
        {PM::erroininapp, "OOPS!", "TRY AGAIN!", "Somethings went wrong", "", 0, 0},
        {PM::restorePurchasesSucc, "AWESOME", "CONGRATULATIONS!", "In-App Restore Successfully",
         "Thanks for purchasing", 0, 0},
        {PM::unlockEveryThingSucc, "AWESOME", "CONGRATULATIONS!",
         "You just unlock all Levels and Jeeps", "Thanks for purchasing", 0, 0},
    };
    int next = 0;  // the kinds run from 0 with no gap
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(static_cast<int>(c.kind), next++);
        // The same popup goes through all the kinds, so the counts below also prove that the
        // previous action is taken off: pleaseWait follows a kind with a yes action and must leave
        // none, and the kind after it must leave no retry action.
        popup->SetMessage(PM::yesNo, c.kind);
        EXPECT_EQ(popup->titleTxt->text, c.title);
        EXPECT_EQ(popup->destTTxt->text, c.top);
        EXPECT_EQ(popup->destMTxt->text, c.middle);
        EXPECT_EQ(popup->destBTxt->text, c.bottom);
        EXPECT_EQ(Codes(popup->yesBtn), static_cast<std::size_t>(c.yesActions));
        EXPECT_EQ(Codes(popup->retryBtn), static_cast<std::size_t>(c.retryActions));
        // The OK and No buttons do close the popup when clicked, but that is not counted as a
        // listener here, so a message must leave both counts at zero.
        EXPECT_EQ(Codes(popup->okBtn), 0u);
        EXPECT_EQ(Codes(popup->noBtn), 0u);
    }
    // The number after the last case is no kind of the popup's: it keeps the last texts, so the
    // table holds every kind there is.
    popup->SetMessage(PM::yesNo, static_cast<PM::TypeOfMessage>(next));
    // After the loop next is 18, one past the last row, so the middle text must still be that of
    // the row at index 17.
    EXPECT_EQ(popup->destMTxt->text, std::end(cases)[-1].middle);
    EXPECT_EQ(Codes(popup->yesBtn), 0u);
}

// One popup is taken through the layouts in turn, so a layout must also hide what the one before
// it showed. The number 7 is no layout and leaves all three hidden.
TEST_F(PopUpTest, EachLayoutShowsOnlyItsButtons) {
    struct Case {
        int layout;
        bool ok, yesNo, retry;
    };
    const Case cases[] = {{0, true, false, false},
                          {1, false, true, false},
                          {2, false, false, true},
                          {7, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        popup->SetMessage(static_cast<PM::TypeOfButton>(c.layout), PM::erroininapp);
        EXPECT_EQ(Active(popup->okGroup), c.ok);
        EXPECT_EQ(Active(popup->yesNoGroup), c.yesNo);
        EXPECT_EQ(RetryObj().ActiveSelf(), c.retry);
        EXPECT_TRUE(popup->IsShown());  // it opens whatever the layout
    }
}

TEST_F(PopUpTest, TheRetryButtonAsksForAVideoAndThePopupStays) {
    engine::Object& ads = engine::Object::Create("AdController");
    auto& facade = ads.AddComponent<AdController>();
    facade.SetEnabled(false);
    // SetUp cleared this static, and the popup reaches the facade through it, so it is set by
    // hand.
    AdController::instance = &facade;
    popup->SetMessage(PM::retry, PM::pleaseWait);
    Run(0.5);
    popup->retryBtn->Click();
    // The reward type is the trace the request leaves on the facade.
    EXPECT_EQ(facade.rewardType, RewardType::FrontEnd);
    // Half a second is enough for a closing tween to finish, so a scale still at 1 shows that none
    // was started.
    Run(0.5);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->GetObject().LocalScale().x, 1);
    EXPECT_EQ(popup->titleTxt->text, "LOADING");

    // The next message takes the video action away from the retry button.
    popup->SetMessage(PM::yesNo, PM::GetCoins_Succ);
    EXPECT_EQ(Codes(popup->retryBtn), 0u);
    // Put back to None, so that a request from the next click would be visible.
    facade.rewardType = RewardType::None;
    popup->retryBtn->Click();
    EXPECT_EQ(facade.rewardType, RewardType::None);
}

// SetUp left the ad controller's instance empty, so the click meets a bound action with nobody
// behind it.
TEST_F(PopUpTest, TheRetryButtonDoesNothingWithoutTheAdFacade) {
    popup->SetMessage(PM::retry, PM::pleaseWait);
    popup->retryBtn->Click();  // nothing to ask, nothing breaks
    EXPECT_TRUE(popup->IsShown());
}

// The amount is written into the text when the message is set, not when it is read: 2000 stays on
// show after the static becomes 4000. The table of kinds expects 1000 because SetUp has just reset
// the static.
TEST_F(PopUpTest, TheSubscriptionTextReadsTheRewardWhenShown) {
    Menu::currentDoubleCoins = 2000;
    popup->SetMessage(PM::ok, PM::youtubsubsSucc);
    EXPECT_EQ(popup->destMTxt->text,
              "You just rewarded some 2000 coins for subscribing our channel");
    Menu::currentDoubleCoins = 4000;
    EXPECT_EQ(popup->destMTxt->text,
              "You just rewarded some 2000 coins for subscribing our channel");
}

TEST_F(PopUpTest, TheWatchAndStoreButtonsReachOnlyALiveMenu) {
    // Looks for a line equal to the text, so a longer line that merely holds it does not count.
    const auto logged = [](const std::string& text) {
        for (const auto& l : engine::Log::Lines())
            if (l.text == text) return true;
        return false;
    };
    Menu& menu = engine::Object::Create("Menu").AddComponent<Menu>();
    popup->OnWatchToGetGmes();
    // With a menu alive the request arrives there and leaves its mark in rewardFor.
    EXPECT_EQ(menu.rewardFor, "DCoins");
    popup->OnStore();
    EXPECT_TRUE(logged("Shop Click"));
    // Destroyed at once and not at the end of a frame, since no frame runs before the next calls.
    engine.DestroyImmediate(menu.GetObject());
    // The earlier "Shop Click" has to go, or the check for its absence below would fail.
    engine::Log::Clear();
    popup->OnWatchToGetCoins();  // nobody to ask: it only closes
    popup->OnStore();
    // The popup logs this line itself, menu or not; "Shop Click" appears only when a menu is there
    // to take the call.
    EXPECT_TRUE(logged("PopUp Store"));
    EXPECT_FALSE(logged("Shop Click"));
    EXPECT_FALSE(popup->IsShown());
}

// Valid kinds run from 0 to 17, so 18 and -1 are the nearest numbers outside. The old texts stay,
// but the old yes action is still removed and the layout is still applied, so the OK group comes
// up under the previous message.
TEST_F(PopUpTest, AKindOutOfRangeKeepsTheTextsAndBindsNothing) {
    popup->SetMessage(PM::yesNo, PM::inAppDealAvailable);
    popup->SetMessage(PM::ok, static_cast<PM::TypeOfMessage>(18));
    EXPECT_EQ(popup->titleTxt->text, "LIMITED DEAL");
    EXPECT_EQ(popup->destMTxt->text, "Limited deal available for coins");
    EXPECT_EQ(Codes(popup->yesBtn), 0u);
    EXPECT_TRUE(Active(popup->okGroup));
    popup->SetMessage(PM::ok, static_cast<PM::TypeOfMessage>(-1));
    EXPECT_EQ(popup->titleTxt->text, "LIMITED DEAL");
}

// Only x and y move between 0 and 1, while z stays at 1. At 0.2 s the opening is part way, and by
// 0.5 s it is complete. Closing takes the same two axes back to 0.
TEST_F(PopUpTest, ShowingAndClosingTweenTheScaleOnXAndY) {
    engine::Object& root = popup->GetObject();
    EXPECT_EQ(root.LocalScale(), engine::Vec3(0, 0, 1));
    popup->SetMessage(PM::ok, PM::noAdsPurchased);
    Run(0.2);
    EXPECT_GT(root.LocalScale().x, 0);
    EXPECT_LT(root.LocalScale().x, 1);
    Run(0.3);
    EXPECT_EQ(root.LocalScale(), engine::Vec3(1, 1, 1));
    popup->OnClosePopUP();
    Run(0.5);
    EXPECT_EQ(root.LocalScale(), engine::Vec3(0, 0, 1));
    EXPECT_TRUE(root.ActiveSelf());  // hidden, never deactivated
    EXPECT_FALSE(popup->IsShown());
}

// With the time scale at 0 the popup is hidden without a tween, and all three axes go to 0, where
// the tweened close leaves z at 1.
TEST_F(PopUpTest, ClosingWhilePausedHidesAtOnce) {
    popup->SetMessage(PM::ok, PM::noAdsPurchased);
    Run(0.5);
    engine::Time::SetTimeScale(0);
    popup->OnClosePopUP();
    EXPECT_EQ(popup->GetObject().LocalScale(), engine::Vec3(0, 0, 0));
    // Further frames must not bring it back, so no tween may be left writing to the scale.
    Run(0.5);
    EXPECT_EQ(popup->GetObject().LocalScale(), engine::Vec3(0, 0, 0));
    // The time scale is set through a static call, so the test puts it back to 1.
    engine::Time::SetTimeScale(1);
}

// Half a second of frames at time scale 0 still opens it fully, so the opening must not depend on
// scaled time. A pause screen could not show a message otherwise.
TEST_F(PopUpTest, AMessageSetWhilePausedComesInAllTheSame) {
    engine::Time::SetTimeScale(0);
    popup->SetMessage(PM::ok, PM::noAdsPurchased);
    Run(0.5);
    EXPECT_EQ(popup->GetObject().LocalScale(), engine::Vec3(1, 1, 1));
    engine::Time::SetTimeScale(1);
}

TEST_F(PopUpTest, OkNoAndCloseButtonsCloseWithAClickWhileSoundIsOn) {
    for (const char* sound : {"On", "Off"}) {
        // Both are clicked in the yes/no layout. The OK group is hidden there, yet Click on its
        // button still acts.
        for (const auto* button : {&popup->okBtn, &popup->noBtn}) {
            SCOPED_TRACE(sound);
            engine::Prefs::SetString("Sound", sound);
            popup->SetMessage(PM::yesNo, PM::playerIsUnlock_Succ);
            Run(0.5);
            const std::size_t before = Clicks();
            (*button)->Click();
            // Shown turns false with the click itself, before the closing tween has run a frame.
            EXPECT_FALSE(popup->IsShown());
            EXPECT_EQ(Clicks() - before, std::string(sound) == "On" ? 1u : 0u);
            // Lets the closing finish before the next round opens the popup again.
            Run(0.5);
        }
    }
    popup->SetMessage(PM::ok, PM::noAdsPurchased);
    // The close button is found by its object's name. It works in any layout, here the one with
    // OK.
    engine.FindObject("PopUpClose")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(popup->IsShown());
}

// The table of kinds counts one yes action for this message, but running it neither closes the
// popup nor needs anything else to be present.
TEST_F(PopUpTest, TheYesButtonOfAnUnlockMessageDoesNothing) {
    popup->SetMessage(PM::yesNo, PM::levelisUnlock_Succ);
    popup->yesBtn->Click();
    EXPECT_TRUE(popup->IsShown());
}

// No Menu exists here, so the yes action has nobody to pass its request to and must still close
// the popup.
TEST_F(PopUpTest, WithoutTheMenuTheStoreAndCoinButtonsOnlyClose) {
    const PM::TypeOfMessage kinds[] = {PM::insufficentCoins, PM::inAppDealAvailable,
                                       PM::GetCoins_Succ, PM::GetGems_Succ, PM::googleloginsucc};
    for (PM::TypeOfMessage kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        engine::Log::Clear();
        popup->SetMessage(PM::yesNo, kind);
        popup->yesBtn->Click();
        EXPECT_FALSE(popup->IsShown());
        // Only these two kinds lead to the store and log its line; the other three close without
        // it.
        const bool store = kind == PM::insufficentCoins || kind == PM::inAppDealAvailable;
        EXPECT_EQ(engine::Log::Contains("PopUp Store"), store);
    }
}

// Building a popup makes it the shared instance, even while an earlier one is still alive on its
// own canvas.
TEST_F(PopUpTest, TheLastCreatedPopupIsTheLiveOne) {
    EXPECT_EQ(PM::instance.Get(), popup);
    engine::Object& other = engine::Object::Create("Canvas2");
    other.AddComponent<engine::Canvas>();
    PM& second = BuildPopUp(other);
    EXPECT_EQ(PM::instance.Get(), &second);
}

}  // namespace
}  // namespace game
