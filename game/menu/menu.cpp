// Menu: scene life, the main menu and settings pages, the back key and the exit page, and the
// operations every front-end page shares.
#include "game/menu/menu.h"

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/external_link.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/screen.h"
#include "game/ads/call_backs_controller.h"
#include "game/level/click_sound.h"
#include "game/menu/menu_tweens.h"
#include "game/popup/pop_up_manager.h"
#include "game/progress/game_data.h"
#include "game/progress/store_links.h"
#include "sdk/billing/billing_service.h"

namespace game {
namespace {

// Presses the set tab of a car mode as a pointer would; its highlight (tapType) is its child.
void PressSetTab(const std::vector<engine::Ref<engine::Object>>& highlights, int carMode) {
    // A negative mode becomes a huge index here and fails the bounds check below, so it presses
    // nothing.
    const auto i = static_cast<std::size_t>(carMode);
    engine::Object* glow = i < highlights.size() ? highlights[i].Get() : nullptr;
    engine::Object* tab = glow ? glow->Parent() : nullptr;
    auto* button = tab ? tab->GetComponent<engine::Button>() : nullptr;
    if (button && button->IsInteractable()) button->Click();
}

}  // namespace

engine::Ref<Menu> Menu::instance;
// An alias, not a copy: the 1000 assigned in ResetStatics is written straight into the popup's own
// number.
int& Menu::currentDoubleCoins = PopUpManager::subscriptionCoins;
int Menu::countSBig = 0;
int Menu::dealShowCount = 0;

void Menu::ResetStatics() {
    instance.Reset();
    currentDoubleCoins = 1000;
    countSBig = 0;
    dealShowCount = 0;
}

std::vector<int> Menu::DefaultLevelWatchCount() {
    // Indexed by level number: level 2 takes 2 videos and level 22, the last entry, takes 9.
    // Entries 0 and 1 are 0.
    return {0, 0, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9};
}

std::vector<std::string> Menu::DefaultLoadingTips() {
    return {
        "Always choose fastest vehicles to complete on time",
        "Use of Seat Belt Safety Restraint Saves Lives",
        "Wearing your seat belt is legally required and for good reason",
        "Wear Your Seat Belt While Driving",
        "Upgrade your  vehicle for better performance ",
        "Rate if you like the game, Rating will help improve the game ",
        "Follow us on facebook to get new free games",
        "Subscribe to our channel for tip and trick for game play",
    };
}

void Menu::Awake() {
    // A screen narrower than 1.4 : 1 is tablet-shaped (the main camera fills the screen).
    if (engine::Screen::Aspect() < 1.4f) {
        // For example, 4:3 (1.33) swaps to the tablet objects, while 16:9 (1.78) keeps the scene
        // as laid out.
        for (const auto& o : phoneObj)
            if (o) o->SetActive(false);
        for (const auto& o : tabObj)
            if (o) o->SetActive(true);
    }
    instance = this;
    CallBacksController::menuReward.Connect(*this, [this] { OnCallBackVideo(); });
    PopUpManager::watchForDouble.Connect(*this, [this] { OnWatchForDouble(); });
    PopUpManager::openShop.Connect(*this, [this] { OnShop(); });
    // Purchases and restores reported while the menu is loaded are granted here.
    sdk::billing::Service().onPurchasedItem.Connect(
        *this, [this](int item) { OnCallBackPurchasedItem(item); });
}

void Menu::Start() {
    CheckBgMusic();
    UpdateCurrency();
    // "Com" opens the scene on the level page instead of the main menu. The mark is cleared below,
    // so it works for one load only.
    if (GameData::GetComeFrom() == "Com") {
        TweenLevelSelection();
    } else {
        TweenMenu();
    }
    GameData::SetComeFrom("");
    currentPlayerIndex = GameData::GetVehicleNo();
    SetCarIndex();
}

void Menu::Update() {
    // The pad works every page of the menu. Its B presses the back button of the page on screen
    // (the one its prompt marks); the back key, and B on a page without one, toggle the exit
    // page.
    engine::FocusNavigator::Get().suspended = false;
    const bool padBack = engine::Input::GetGamepadButtonDown(engine::GamepadButton::B);
    // The two branches exclude each other, so one press of B cannot both close a page and toggle
    // the exit page.
    if (padBack && engine::BackButton::PressShown(true)) {
        // the page went back
    } else if (engine::Input::BackPressed()) {
        HandleExitPage();
    }
    // The shoulder buttons press the vehicle page's set tabs, which also show or take away the
    // notice of a set still closed.
    if (OnPage(MenuPageId::PlayerSelection)) {
        if (engine::Input::GetGamepadButtonDown(engine::GamepadButton::LeftShoulder))
            PressSetTab(tapType, 1);
        if (engine::Input::GetGamepadButtonDown(engine::GamepadButton::RightShoulder))
            PressSetTab(tapType, 2);
    }
}

// ---- main menu and settings ----

void Menu::TweenMenu() {
    EnterPage(MenuPageId::Menu);
    ShowAdvanceAd();
    if (title_Menu) tweens::Scale(*title_Menu, 1, 0.25f, 0);
    if (bottom_Menu) tweens::Move(*bottom_Menu, {0, 0, 0}, 0.25f, 0.2f);
}

void Menu::DeTweenMenu() {
    if (title_Menu) tweens::Scale(*title_Menu, 0, 0.15f, 0);
    if (bottom_Menu) tweens::Move(*bottom_Menu, {0, -450, 0}, 0.15f, 0);
}

void Menu::TweenSettings() {
    EnterPage(MenuPageId::Settings);
    if (settingPanel) tweens::Scale(*settingPanel, 1, 0.25f, 0);
}

void Menu::DeTweenSettings() {
    if (settingPanel) tweens::Scale(*settingPanel, 0, 0.15f, 0);
}

// Arrive schedules every in-operation by name, so a pending call under a row's `in` name, or under
// "TweenPage" for rows without one, means a page is still on its way. LoadGame sets loading_ and
// does not clear it, which keeps page actions blocked while it waits to load the scene.
bool Menu::InTransition() const {
    if (loading_ || IsInvoking("TweenPage")) return true;
    for (const MenuPage& page : pages)
        if (page.in && IsInvoking(page.in)) return true;
    return false;
}

// Other never matches, so rows with that id can be reached only by name or by root.
const MenuPage* Menu::PageOf(MenuPageId page) const {
    for (const MenuPage& p : pages)
        if (p.name && p.id == page && page != MenuPageId::Other) return &p;
    return nullptr;
}

const MenuPage* Menu::PageNamed(std::string_view name) const {
    for (const MenuPage& p : pages)
        if (p.name && name == p.name) return &p;
    return nullptr;
}

const MenuPage* Menu::PageWithRoot(std::string_view root) const {
    for (const MenuPage& p : pages)
        if (root == p.root) return &p;
    return nullptr;
}

// The row's position in the table is also its index in pageRoots, found by pointer distance. The
// argument must therefore be an element of `pages` itself; a copied row would give a meaningless
// index.
engine::Object* Menu::RootOf(const MenuPage& page) const {
    const auto i = static_cast<std::size_t>(&page - pages.data());
    return i < pageRoots.size() ? pageRoots[i].Get() : nullptr;
}

void Menu::EnterPage(MenuPageId page) {
    if (const MenuPage* p = PageOf(page)) currentPage = p->name;
}

// A row without an out-operation has its root shrunk to 0, the reverse of what TweenPage does.
void Menu::Leave(const MenuPage& page) {
    if (page.out) {
        (this->*page.out)();
    } else if (engine::Object* root = RootOf(page)) {
        tweens::Scale(*root, 0, 0.15f, 0);
    }
}

// TweenPage is called by name without an argument, so the page it should bring in waits in
// comingPage_. There is a single slot: a second Arrive before the delay ends would replace the
// first page, which the InTransition checks in OpenPage and ClosePage prevent.
void Menu::Arrive(const MenuPage& page, float delay) {
    if (page.in) {
        Invoke(page.in, delay);
        return;
    }
    comingPage_ = &page;
    Invoke("TweenPage", delay);
}

// Either side may be null and is then skipped: the other page still leaves or arrives.
void Menu::ChangePage(const MenuPage* from, const MenuPage* to, float delay) {
    if (from) Leave(*from);
    if (to) Arrive(*to, delay);
}

void Menu::ChangePage(MenuPageId from, MenuPageId to, float delay) {
    ChangePage(PageOf(from), PageOf(to), delay);
}

// Through the delay of a page change currentPage still names the leaving page, because only the
// in-operation replaces it. This therefore stays true for the old page until the new one starts to
// come in.
bool Menu::OnPage(MenuPageId page) const {
    const MenuPage* p = PageOf(page);
    return p && currentPage == p->name;
}

void Menu::OpenPage(std::string_view name) {
    // Checked before the click sound, so an ignored tap is also silent.
    if (InTransition()) return;
    const MenuPage* page = PageNamed(name);
    if (!page) return;
    OnClick();
    // `from` holds a root's name, not a page's name, hence the lookup by root. A page without one
    // opens over whatever is showing.
    ChangePage(page->from ? PageWithRoot(page->from) : nullptr, page, 0.25f);
}

void Menu::ClosePage(std::string_view name) {
    if (InTransition()) return;
    const MenuPage* page = PageNamed(name);
    if (!page) return;
    OnClick();
    ChangePage(page, page->from ? PageWithRoot(page->from) : nullptr, 0.25f);
}

void Menu::TweenPage() {
    const MenuPage* page = comingPage_;
    // Cleared before use, so a call with no page pending does nothing.
    comingPage_ = nullptr;
    if (!page) return;
    currentPage = page->name;
    if (engine::Object* root = RootOf(*page)) tweens::Scale(*root, 1, 0.25f, 0);
}

void Menu::OnSettingOpen() {
    if (InTransition()) return;
    OnClick();
    ChangePage(MenuPageId::Menu, MenuPageId::Settings, 0.25f);
}

void Menu::OnSettingsClose() {
    if (InTransition()) return;
    ChangePage(MenuPageId::Settings, MenuPageId::Menu, 0.25f);
}

// The row's own back operation comes first; a row with neither `back` nor `in` goes through
// ClosePage. A row that has `in` but no `back` stays where it is, and so does a currentPage that
// matches no row.
void Menu::HandleBackEvent() {
    OnClick();
    const MenuPage* page = PageNamed(currentPage);
    if (!page) return;
    if (page->back) {
        (this->*page->back)();
    } else if (!page->in) {
        ClosePage(page->name);
    }
}

void Menu::HandleExitPage() {
    // Judged in the hierarchy, so an exit page that is switched on under an inactive parent counts
    // as hidden.
    if (exitPage && exitPage->ActiveInHierarchy()) {
        HideExitPage();
    } else {
        ShowExitPage();
    }
}

void Menu::ShowExitPage() {
    if (exitPage) exitPage->SetActive(true);
}

void Menu::HideExitPage() {
    if (exitPage) exitPage->SetActive(false);
}

void Menu::OnQuit() {
    engine::Game().Quit();
}

void Menu::OnClaimDailyReward() {
    TweenMenu();
    UpdateCurrency();
}

void Menu::OnMoreGame() {
    engine::OpenExternalLink(moreGamesUrl.empty() ? DeveloperPage() : moreGamesUrl);
}

// ---- shared ----

void Menu::OnClick() {
    if (!GameData::IsSoundOn()) return;
    engine::Object* click = CreateClickSound();
    if (!click) return;
    // Placed at the main camera when there is one; otherwise it plays from where it was created.
    if (const engine::Camera* main = engine::Camera::Main()) click->SetPosition(main->Position());
    // Kept across scene loads, so a click that leads to another scene is not cut off.
    engine::Game().DontDestroyOnLoad(*click);
}

// The answer is always true; what the call adds is the click sound.
bool Menu::IsClickAble() {
    OnClick();
    return true;
}

void Menu::UpdateCurrency() {
    const std::string coins = std::to_string(GameData::GetCoins());
    for (const auto& t : coinsTxt)
        if (t) t->text = coins;
}

void Menu::CheckBgMusic() {
    if (!bgSource) return;
    bgSource->loop = true;
    // The source itself is enabled or disabled, so calling this again after the music setting
    // changes is enough to apply it.
    bgSource->SetEnabled(GameData::IsMusicOn());
}

void Menu::ShowAdvanceAd() {
    // Tested before the increment: the first main-menu opening sees 0 and starts nothing, the
    // second to fourth see 1 to 3 and start the routine, and from the fifth on it is skipped.
    // Returning from another page counts as an opening too, since TweenMenu calls this each time.
    if (countSBig >= 1 && countSBig <= 3) StartRoutine(ShowAd("", 0, 0));
    ++countSBig;
}

engine::Routine Menu::ShowAd(std::string /*text*/, float /*a*/, float /*b*/) {
    co_await engine::WaitSeconds{0};
}

}  // namespace game
