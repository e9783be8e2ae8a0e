// The lucky boxes that may follow a completed level, the purchases the billing service reports
// while the level scene is loaded, the subscription thank-you and the store-page links.
#include <array>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/external_link.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "game/play/play_random.h"
#include "game/popup/pop_up_manager.h"
#include "game/progress/game_data.h"
#include "game/progress/store_links.h"

namespace game {
namespace {

// Box k takes the position that box kShuffle[r - 1][k - 1] had before the shuffle.
constexpr int kShuffle[6][3] = {{1, 2, 3}, {2, 1, 3}, {3, 2, 1}, {3, 1, 2}, {1, 3, 2}, {2, 3, 1}};
// Box 3 loses wherever the shuffle puts it, since the number belongs to the box and not to its
// place on screen. LuckyStage::LinesFor tests the same 3 as a literal, so the two have to change
// together.
constexpr int kLosingBox = 3;

// An index outside the list gives null, just as an entry without an object does, so callers need
// one test for both and a scene with shorter lists is tolerated.
engine::Object* Entry(const GameManager::ObjList& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].Get()
                                                       : nullptr;
}

void SetActiveAll(const GameManager::ObjList& list, bool active) {
    for (const auto& o : list) {
        if (engine::Object* obj = o.Get()) obj->SetActive(active);
    }
}

engine::TweenOptions Ease(float time, float delay, const char* easing) {
    engine::TweenOptions o;
    o.time = time;
    o.delay = delay;
    o.easing = easing;
    return o;
}

// The reward display's caption stops being drawn; its picture stays.
void HideCaption(engine::Object* display) {
    if (!display) return;
    if (auto* text = display->GetComponentInChildren<engine::Text>(true)) text->SetEnabled(false);
}

void Message(PopUpManager::TypeOfMessage kind) {
    // The popup belongs to the level scene; without it the grant still stands.
    if (PopUpManager* popup = PopUpManager::instance.Get())
        popup->SetMessage(PopUpManager::ok, kind);
}

}  // namespace

// Deals the three boxes out over their own three places. The positions are all copied before a box
// moves, because moving them one by one would overwrite places still to be read. With a draw of 4
// the row is {3, 1, 2}: box 1 goes where box 3 stood, box 2 where box 1 stood and box 3 where box
// 2 stood.
void GameManager::SwipeTheLuckyBoxes() {
    std::array<engine::Vec3, 4> before{};
    for (int i = 1; i <= 3; ++i) {
        if (engine::Object* box = Entry(luckyBoxes, i))
            before[static_cast<std::size_t>(i)] = box->LocalPosition();
    }
    // The range has to match the rows of kShuffle, which is indexed with the draw less one. The
    // six rows are the six possible orders of three boxes, so each order is equally likely.
    std::uniform_int_distribution<int> draw(1, 6);
    lastShuffle = draw(PlayRandom());
    for (int k = 1; k <= 3; ++k) {
        if (engine::Object* box = Entry(luckyBoxes, k))
            box->SetLocalPosition(
                before[static_cast<std::size_t>(kShuffle[lastShuffle - 1][k - 1])]);
    }
}

// Takes the pick and splits into two paths. A winning box is brought to the middle alone and its
// buttons come up at once; the losing box hands over to ShowLuckyReward, which opens all three
// boxes before it offers its buttons.
void GameManager::ShowRewards(int currentNo) {
    // Entry 0 of the box lists is not used: a prop of the level itself reports 0 when tapped.
    if (currentNo < 1 || currentNo > 3) return;
    // Stored first because others depend on it: OnLucky and OnUnlucky find the reward display by
    // it, and LuckyStage changes its lines and takes the pad's spots away once it is no longer 0.
    luckyNo = currentNo;
    if (engine::Object* display = Entry(rewardNo, currentNo)) display->SetActive(true);
    if (currentNo == kLosingBox) {
        StartRoutine(ShowLuckyReward());
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        if (i == currentNo) continue;
        if (engine::Object* other = Entry(luckyBoxes, i)) other->SetActive(false);
    }
    engine::Object* box = Entry(luckyBoxes, currentNo);
    // Only x and y are tweened, so the box keeps its depth. It starts from wherever the shuffle
    // left it, after a quarter of a second.
    if (box && middlePos.Alive()) {
        const engine::Vec3 middle = middlePos->LocalPosition();
        engine::MoveLocalXY(*box, {middle.x, middle.y}, Ease(1, 0.25f, "bounce"));
    }
    SetActiveAll(luckyBtns, true);
}

engine::Routine GameManager::ShowLuckyReward() {
    co_await engine::WaitSeconds{0.55};
    for (int i = 1; i <= 3; ++i) {
        co_await engine::WaitSeconds{0.55};
        if (engine::Object* box = Entry(exploder, i)) box->SendMessage("ExplodeNow", {}, false);
        if (engine::Object* display = Entry(rewardNo, i)) display->SetActive(true);
    }
    co_await engine::WaitSeconds{1};
    SetActiveAll(unluckyBtns, true);
    if (engine::Text* text = textForBetterThenNExtTime.Get()) text->text = "Better Luck Next Time";
}

void GameManager::OnLucky() {
    engine::Object* display = Entry(rewardNo, luckyNo);
    HideCaption(display);
    if (display) engine::ScaleTo(*display, {100, 100, 100}, Ease(3, 0, "linear"));
    if (engine::Object* title = titeLuckyPanel.Get())
        engine::MoveLocalY(*title, 470, Ease(1, 0, "bounce"));
    if (engine::Object* bottom = bottomTextLuckyPanel.Get())
        engine::MoveLocalY(*bottom, -470, Ease(1, 0, "bounce"));
    // Both sets of buttons go before LoadMenu is started, so that a second press cannot start the
    // routine again.
    DisableLuckButtons();
    StartRoutine(LoadMenu());
}

void GameManager::OnUnlucky() {
    HideCaption(Entry(rewardNo, luckyNo));
    for (int i = 1; i <= 3; ++i) {
        engine::Object* box = Entry(luckyBoxes, i);
        // The box's parent is scaled, not the box itself, so whatever else hangs under that parent
        // shrinks with it. A missing box gives a null parent and is passed over.
        if (engine::Object* parent = box ? box->Parent() : nullptr)
            engine::ScaleTo(*parent, {0, 0, 0}, Ease(0.2f, 0, "linear"));
    }
    StartRoutine(LoadMenu());
}

void GameManager::DisableLuckButtons() {
    SetActiveAll(luckyBtns, false);
    SetActiveAll(unluckyBtns, false);
}

// Item numbers come in pairs where two products grant the same thing: 2 and 15 unlock the levels,
// 3 and 16 the vehicles. The popup is optional in each case, so a grant never depends on it.
void GameManager::OnCallBackPurchasedItem(int _itemNo) {
    switch (_itemNo) {
        case 1:
            Message(PopUpManager::noAdsPurchased);
            break;
        case 2:
        case 15:
            // Runs over levels 0 to 19 with 1 and then 2 as the second argument, 40 calls in all.
            // A larger set of levels needs this bound raised too.
            for (int level = 0; level <= 19; ++level) {
                GameData::UnlockLevel(level, 1);
                GameData::UnlockLevel(level, 2);
            }
            GameData::SetPurchasedItem("Levels", "true");
            Message(PopUpManager::unlockAllLevelPurchased);
            break;
        case 3:
        case 16:
            Message(PopUpManager::unlockAllPlayerPurchased);
            GameData::SetPurchasedItem("Jeeps", "true");
            // The method is named by a string, so renaming it means changing this text as well.
            // The "Jeeps" purchase is already recorded by then; the unlocking of the single
            // vehicles follows 0.35 s later.
            Invoke("CallBackUnlockAllVehiclePurchased", 0.35f);
            break;
        default:
            // Coin packs and bundles are granted by the menu's handler only.
            break;
    }
}

void GameManager::CallBackUnlockAllVehiclePurchased() {
    for (int vehicle = 0; vehicle <= 19; ++vehicle) {
        GameData::UnLockVehicle(vehicle, 1);
        GameData::UnLockVehicle(vehicle, 2);
    }
}

void GameManager::CallBackOnYouTubeSubscripe() {
    if (PopUpManager* popup = PopUpManager::instance.Get())
        popup->SetMessage(PopUpManager::ok, PopUpManager::youtubsubsSucc);
}

void GameManager::OnMoreGame() {
    engine::OpenExternalLink(DeveloperPage());
}

}  // namespace game
