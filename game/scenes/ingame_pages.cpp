// The widget trees of the "InGame" scene: the in-level controls with the gear lever, and every
// page of the level (pause, time-up, crash continue, level failed, level complete, minutes
// reward, loading) with their resting states: pages that tween in rest at scale zero, the
// others are inactive. Object names are unique in the scene (docs/ingame-names.md).
// Sections (each starts with a "// ---- NAME" line):
//   helpers                   rectangles, button binding, veils, boards, page jingles
//   the in-level controls     the gear lever and the heads-up display
//   pages                     pause, time-up, crash, failed, complete (with its offers),
//                             minutes reward, loading
//   the page table            every page and part of the canvas, one row each, in order
//   the canvas                BuildInGameCanvas: every row built under one canvas
#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ads/ad_controller.h"
#include "game/kit/widget_kit.h"
#include "game/level/level_sounds.h"
#include "game/play/bay_arrow.h"
#include "game/play/coin_continue_look.h"
#include "game/play/controls_hint.h"
#include "game/play/game_manager.h"
#include "game/play/hud_counters.h"
#include "game/play/level_banner.h"
#include "game/popup/pop_up_manager.h"
#include "game/scenes/controls_choice.h"
#include "game/scenes/ingame_builders.h"
#include "game/scenes/ingame_props.h"
#include "game/scenes/page_table.h"
#include "game/scenes/settings_page.h"
#include "game/vehicle/gear_cue.h"
#include "game/vehicle/gear_manager.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
namespace pal = kit::palette;

constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kBottomRight{1, 0};
constexpr Color kShadow{0.05f, 0.08f, 0.18f, 0.85f};
constexpr Color kHudBack{0.06f, 0.1f, 0.22f, 0.72f};

// ---- helpers --------------------------------------------------------------------------------

// Presses run actions of the level controller (or another component) while it is alive.
using kit::Bind;

// Keeps a veil over the whole screen while its page scales in and out: it undoes the page's
// scale and darkens as the page grows.
class WholeScreenVeil : public engine::Component {
  public:
    float alpha = 0.6f;
    void LateUpdate() override {
        const Object* page = GetObject().Parent();
        const Vec3 s = page ? page->LocalScale() : Vec3(1);
        if (s.x <= 1e-3f || s.y <= 1e-3f) return;  // nothing of the page shows
        GetObject().SetLocalScale({1 / s.x, 1 / s.y, 1});
        if (auto* image = GetObject().GetComponent<engine::Image>())
            image->color.a = alpha * std::min(1.0f, s.x);
    }
};

// A dark veil over the whole screen behind a page; it catches the pointer so that nothing
// beneath the page can be pressed.
void Veil(Object& page, float alpha = 0.6f) {
    Object& veil = kit::Fill(page, "Veil");
    veil.AddComponent<engine::Image>().color = pal::dark.WithAlpha(alpha);
    veil.AddComponent<WholeScreenVeil>().alpha = alpha;
}

// A rounded panel with a ribbon title; returns the panel.
Object& Board(Object& page, const std::string& title, Vec2 size, Color ribbon) {
    engine::Image& box = kit::Picture(page, "Box", {0, -20}, size, "panel_round", pal::panel);
    Object& b = box.GetObject();
    engine::Image& band =
        kit::Picture(b, "Ribbon", {0, size.y * 0.5f}, {size.x * 0.8f, 150}, "ribbon", ribbon);
    kit::Label(band.GetObject(), "Title", {0, 8}, {size.x * 0.8f, 120}, title, 72, pal::white);
    return b;
}

engine::Button& Action(Object& parent, const std::string& name, Vec2 pos, Vec2 size,
                       const char* sprite, Color color, const std::string& caption,
                       int fontSize = 48) {
    return kit::MakeButton(parent, name, pos, size, sprite, color, caption, fontSize);
}

// A number shown twice: a dark border text behind the plain one.
void Number(Object& parent, const std::string& name, Vec2 pos, engine::Ref<engine::Text>& plain,
            engine::Ref<engine::Text>& border, Color color) {
    border = &kit::Label(parent, name + "BorderTxt", pos + Vec2(4, -4), {420, 90}, "0", 64, kShadow,
                         engine::TextAnchor::MiddleLeft);
    plain = &kit::Label(parent, name + "Txt", pos, {420, 90}, "0", 64, color,
                        engine::TextAnchor::MiddleLeft);
}

void AddJingle(Object& page, const char* clip) {
    auto& src = page.AddComponent<engine::AudioSource>();
    src.clip = engine::AudioClipLibrary::Get().Find(clip);
    src.playOnAwake = true;
    src.SetEnabled(false);  // switched on when the page comes up
}

// ---- the in-level controls -------------------------------------------------------------------

GearCue& BuildGearLever(Object& hud, GameManager& gm) {
    engine::Image& lever = kit::Picture(hud, "GearLever", {-150, 520}, {230, 470}, "panel_round",
                                        kHudBack, kBottomRight);
    Object& l = lever.GetObject();
    auto& gear = l.AddComponent<GearManager>();
    kit::Picture(l, "GearTrack", {20, 0}, {40, 300}, "gear_track", pal::dark);
    kit::Picture(l, "GearDogleg", {48, -90}, {70, 30}, "gear_track", pal::dark);
    const auto marker = [&](const char* name, Vec2 at) -> Object& {
        Object& m = kit::Widget(l, name, {0, 0}, {10, 10});
        m.SetLocalPosition({at.x, at.y, 0});
        return m;
    };
    gear.pointP = &marker("PointP", {20, 130});
    gear.pointD = &marker("PointD", {20, 10});
    gear.pointBtw = &marker("PointBtw", {75, -50});
    gear.pointR = &marker("PointR", {75, -130});
    engine::Image& knob = kit::Picture(l, "GearKnob", {0, 0}, {90, 90}, "gear_knob", pal::orange);
    knob.GetObject().SetLocalPosition({20, 10, 0});
    knob.raycastTarget = false;
    gear.gearObj = &knob.GetObject();

    const auto button = [&](const char* name, const char* letter, Vec2 at, Color color,
                            void (GearManager::*op)(), engine::Key key,
                            engine::GamepadButton pad) -> Object& {
        engine::Button& b = Action(l, name, at, {86, 86}, "button_round", color, letter, 52);
        auto& shortcut = b.GetObject().AddComponent<engine::KeyShortcut>();
        shortcut.key = key;
        shortcut.pad = pad;
        kit::PromptBelow(b.GetObject(), std::string(engine::KeyName(key)),
                         std::string(engine::GamepadButtonName(pad)));
        Bind(b, gear, op);
        return b.GetObject();
    };
    // A glowing ring behind a button that the next step presses.
    const auto glow = [&](const char* name, Vec2 at) -> Object& {
        engine::Image& ring = kit::Picture(l, name, at, {104, 104}, "ring", pal::yellow);
        ring.raycastTarget = false;
        ring.GetObject().SetActive(false);
        return ring.GetObject();
    };
    auto& cue = l.AddComponent<GearCue>();
    cue.lever = &gear;
    cue.parkGlow = &glow("GearPCue", {-65, 130});
    cue.driveGlow = &glow("GearDCue", {-65, 10});
    if (gm.parkingImage) cue.checkShown = &gm.parkingImage->GetObject();
    // Keys on the desktop: P park, F forward (D steers), R reverse; on a pad Y parks and the
    // d-pad's up and down shift forward and back (the stick steers).
    cue.parkButton = &button("GearP", "P", {-65, 130}, pal::red, &GearManager::OnParkPadal,
                             engine::Key::P, engine::GamepadButton::Y);
    cue.driveButton = &button("GearD", "D", {-65, 10}, pal::green, &GearManager::OnDrive,
                              engine::Key::F, engine::GamepadButton::DpadUp);
    button("GearR", "R", {-65, -130}, pal::deepBlue, &GearManager::OnReverse, engine::Key::R,
           engine::GamepadButton::DpadDown);
    gm.InGameContent.emplace_back(&lever);
    return cue;
}

// The coins picked up in the level, under the star counter.
void BuildCoinsPanel(Object& hud, GameManager& gm) {
    engine::Image& panel = kit::Picture(hud, "CoinsPanel", {-190, -216}, {300, 100}, "panel_round",
                                        kHudBack, kTopRight);
    panel.raycastTarget = false;
    Object& c = panel.GetObject();
    kit::Picture(c, "CoinIcon", {-85, 0}, {72, 72}, "icon_coin", pal::white).raycastTarget = false;
    engine::Text& coins = kit::Label(c, "CoinCount", {40, 0}, {160, 90}, "0", 58, pal::yellow);
    c.AddComponent<CoinCounter>().text = &coins;
    gm.InGameContent.emplace_back(&panel);
}

// The arrow at the screen's edge towards the parking bay, while the bay is out of view and the
// timer (with the other in-level controls) shows.
void BuildBayArrow(Object& hud, Object& timer) {
    engine::Image& arrow =
        kit::Picture(hud, "BayArrow", {0, 0}, {110, 110}, "arrow_up", pal::yellow);
    arrow.raycastTarget = false;
    arrow.GetObject().SetActive(false);
    auto& pointer = hud.AddComponent<BayArrow>();
    pointer.arrow = &arrow.GetObject();
    pointer.shownWith = &timer;
    // It keeps clear of the panels at the edges and of every control of the HUD.
    for (const char* name : {"TimerPanel", "StarsPanel", "CoinsPanel", "GearLever", "MapPanel"}) {
        if (Object* o = hud.Find(name)) pointer.keepClear.emplace_back(o);
    }
    for (engine::Selectable* s : hud.GetComponentsInChildren<engine::Selectable>(true))
        pointer.keepClear.emplace_back(&s->GetObject());
}

// The first level's reminder of the next step: a slim strip at the bottom of the view, between
// the steering buttons and the handbrake of the touch panel.
constexpr Vec2 kHintSize{530, 96};

void BuildControlsHint(Object& hud, Object& timer, GearCue& cue) {
    Object& holder = kit::Widget(hud, "ControlsHint", {0, 62}, kHintSize, kBottom);
    auto& hint = holder.AddComponent<ControlsHint>();
    hint.shownWith = &timer;
    hint.cue = &cue;
    engine::Image& panel =
        kit::Picture(holder, "ControlsHintPanel", {0, 0}, kHintSize, "panel_round", kHudBack);
    panel.raycastTarget = false;  // the view stays free
    Object& p = panel.GetObject();
    hint.text =
        &kit::Label(p, "ControlsHintText", {0, 0}, kHintSize - Vec2(30, 10), "", 30, pal::white);
    p.SetActive(false);
    hint.panel = &p;
}

Object& BuildHud(Object& canvas, GameManager& gm) {
    Object& hud = kit::Fill(canvas, "HUD");

    engine::Image& timer =
        kit::Picture(hud, "TimerPanel", {0, -80}, {360, 120}, "panel_round", kHudBack, kTop);
    Object& t = timer.GetObject();
    engine::Image& clock =
        kit::Picture(t, "TimerIcon", {-120, 0}, {72, 72}, "icon_timer", pal::yellow);
    clock.raycastTarget = false;
    gm.timerText = &kit::Label(t, "TimerText", {30, 0}, {240, 110}, "0:00", 76, pal::white);
    // The hint arrow under the timer; its pictures carry their own round backing.
    Object& dir = kit::Widget(t, "DirectionImage", {0, -160}, {150, 150});
    auto& raw = dir.AddComponent<engine::RawImage>();
    raw.color = pal::white;
    raw.raycastTarget = false;
    raw.SetEnabled(false);  // until the first hint
    gm.directionImage = &raw;
    gm.dImage = {"arrow_up", "arrow_left", "arrow_right", "arrow_uturn", "arrow_park"};
    gm.InGameContent.emplace_back(&timer);
    gm.ingameImages.emplace_back(&clock);

    engine::Button& pause =
        Action(hud, "PauseBtn", {100, -100}, {130, 130}, "button_round", pal::orange, "", 40);
    kit::Rect(pause.GetObject()).SetAnchor(kTopLeft);
    kit::Picture(pause.GetObject(), "Icon", {0, 0}, {70, 70}, "icon_pause", pal::white)
        .raycastTarget = false;
    Bind(pause, gm, [](GameManager& g) { g.OnPauseBtn(); });
    kit::Prompt(pause.GetObject(), "Esc", "Start");
    gm.InGameContent.emplace_back(pause.GetObject().GetComponent<engine::Image>());

    // The star count, and under it the stars still on the course.
    engine::Image& starsPanel = kit::Picture(hud, "StarsPanel", {-190, -88}, {300, 136},
                                             "panel_round", kHudBack, kTopRight);
    Object& s = starsPanel.GetObject();
    kit::Picture(s, "StarIcon", {-85, 14}, {76, 76}, "icon_star", pal::yellow).raycastTarget =
        false;
    engine::Text& stars = kit::Label(s, "StarCount", {40, 16}, {160, 84}, "3", 62, pal::white);
    gm.ingameImages.emplace_back(s.Find("StarIcon")->GetComponent<engine::Image>());
    auto& counter = s.AddComponent<StarCounter>();
    counter.text = &stars;
    counter.toFind =
        &kit::Label(s, "StarsToFind", {0, -44}, {270, 36}, "", 26, pal::yellow.WithAlpha(0.9f));
    gm.InGameContent.emplace_back(&starsPanel);
    BuildCoinsPanel(hud, gm);

    // The parking progress ring in the middle of the screen, shown while the check runs.
    engine::Image& ring = kit::Picture(hud, "ParkingRing", {0, 40}, {240, 240}, "ring", pal::green);
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::Image::FillMethod::Radial;
    ring.SetFillAmount(0);
    ring.raycastTarget = false;
    kit::Label(ring.GetObject(), "Letter", {0, 0}, {200, 200}, "P", 110, pal::white);
    ring.GetObject().SetActive(false);
    gm.parkingImage = &ring;

    GearCue& cue = BuildGearLever(hud, gm);
    BuildDrivingPanel(hud, gm);
    BuildParkingAids(hud);
    BuildCourseMap(hud, timer.GetObject());
    BuildBayArrow(hud, timer.GetObject());
    BuildControlsHint(hud, timer.GetObject(), cue);
    return hud;
}

// The level's number and title: a banner when the level starts, fading out, and a line over the
// pause page's board. The banner stays clear of the timer's direction arrow and, between the
// side columns, of the ride panel; a long title shrinks to fit.
Object& BuildLevelBanner(Object& canvas, GameManager&) {
    Object& hud = *canvas.Find("HUD");
    engine::Image& back =
        kit::Picture(hud, "LevelBanner", {0, -390}, {620, 100}, "panel_round", kHudBack, kTop);
    back.raycastTarget = false;
    auto& banner = back.GetObject().AddComponent<LevelBanner>();
    banner.backing = &back;
    banner.title =
        &kit::Label(back.GetObject(), "LevelTitle", {0, 0}, {590, 90}, "", 50, pal::white);
    Object& pause = *canvas.Find("PausePanel");
    banner.pauseTitle =
        &kit::Label(pause, "PauseLevelTitle", {0, 430}, {1400, 90}, "", 56, pal::white);
    return back.GetObject();
}

// ---- pages -------------------------------------------------------------------------------

Object& BuildPausePage(Object& canvas, GameManager& gm) {
    Object& page = kit::Fill(canvas, "PausePanel");
    Veil(page, 0.7f);
    Object& box = Board(page, "PAUSED", {820, 640}, pal::deepBlue);
    engine::Button& resume =
        Action(box, "ResumeBtn", {0, 150}, {520, 110}, "button_green", pal::green, "RESUME");
    Bind(kit::MarkBack(resume, "Esc"), gm, [](GameManager& g) { g.OnHidePause(); });
    Bind(Action(box, "RetryPauseBtn", {0, 25}, {520, 110}, "button_yellow", pal::yellow, "RESTART"),
         gm, [](GameManager& g) { g.OnRetryPause(); });
    Bind(Action(box, "HomePauseBtn", {0, -100}, {520, 110}, "button_blue", pal::deepBlue, "HOME"),
         gm, [](GameManager& g) { g.OnHomePause(); });
    BuildControlsChoice(box, "ControlsPauseBtn", {0, -225}, {520, 110});
    // The controls of the device used last: the keys, or the pad's buttons once a pad is used.
    // Two lines, broken between two keys, so that no key is parted from what it does.
    engine::Text& help =
        kit::Label(page, "ControlsHelp", {0, -410}, {1560, 90}, "", 28, pal::white);
    auto& helpText = help.GetObject().AddComponent<engine::ButtonPrompt>();
    helpText.keyText =
        "W/S: drive, brake   A/D: steer   Space: handbrake   Shift: boost\n"
        "P/F/R: gear   C: camera   Esc: pause";
    helpText.padText =
        "Triggers: drive, brake   Stick: steer   A: handbrake   X: boost\n"
        "Y/Up/Down: gear   Back: camera   Start: pause";
    help.text = helpText.keyText;
    page.SetActive(false);
    gm.pausePanel = &page;
    return page;
}

// The coin continue greys out with too few coins and, pressed then, says so under the buttons.
void CoinContinueNotice(Object& box, engine::Button& coins) {
    auto& look = coins.GetObject().AddComponent<CoinContinueLook>();
    look.backing = coins.GetObject().GetComponent<engine::Image>();
    look.onColor = pal::yellow;
    engine::Text& notice =
        kit::Label(box, "NotEnoughCoins", {0, -125}, {800, 60}, "Not enough coins", 40, pal::red);
    notice.GetObject().SetActive(false);
    look.notice = &notice;
    Bind(coins, look, [](CoinContinueLook& l) { l.OnPressed(); });
}

Object& BuildTimeUpPage(Object& canvas, GameManager& gm) {
    Object& page = kit::Fill(canvas, "SaveMePanel");
    Veil(page);
    Object& box = Board(page, "TIME UP!", {900, 700}, pal::red);
    kit::Label(box, "Offer", {0, 150}, {800, 100}, "Need more time? Get +1:00", 52, pal::dark);
    engine::Button& coins = Action(box, "CoinsContinueBtn", {-190, -30}, {330, 150},
                                   "button_yellow", pal::yellow, "", 48);
    kit::Picture(coins.GetObject(), "Coin", {-90, 0}, {80, 80}, "icon_coin", pal::white)
        .raycastTarget = false;
    kit::Label(coins.GetObject(), "Price", {40, 0}, {180, 120}, "200", 60, pal::dark);
    CoinContinueNotice(box, coins);  // first: it reads the balance before the payment
    Bind(coins, gm, [](GameManager& g) { g.OnUseCoinsToContinue(); });
    engine::Button& video =
        Action(box, "VideoContinueBtn", {190, -30}, {330, 150}, "button_green", pal::green, "", 48);
    kit::Picture(video.GetObject(), "Video", {-90, 0}, {80, 80}, "icon_video", pal::white)
        .raycastTarget = false;
    kit::Label(video.GetObject(), "Caption", {40, 0}, {200, 120}, "FREE", 56, pal::white);
    // The video button records the purpose and asks for the video; the reward comes back
    // through the reward router to OnCallBackVideo.
    Bind(video, gm, [](GameManager& g) {
        g.OnWatchToContinue();
        if (AdController* ads = AdController::instance.Get())
            ads->ShowRewardAd(RewardType::InLevel);
    });
    Bind(Action(box, "CloseSaveMeBtn", {0, -220}, {360, 110}, "button_red", pal::red, "NO THANKS",
                42),
         gm, [](GameManager& g) { g.OnCloseSaveMe(); });
    page.SetLocalScale({0, 0, 1});
    gm.saveMePanel = &page;
    return page;
}

Object& BuildCrashPage(Object& canvas, GameManager& gm) {
    Object& page = kit::Fill(canvas, "SaveMeCrash");
    Veil(page);
    Object& box = Board(page, "CRASHED!", {900, 700}, pal::orange);
    kit::Label(box, "Offer", {0, 150}, {820, 100}, "Continue from the last save point?", 48,
               pal::dark);
    engine::Button& video =
        Action(box, "SaveMeCrashBtn", {0, -20}, {520, 160}, "button_green", pal::green, "", 48);
    kit::Picture(video.GetObject(), "Video", {-170, 0}, {90, 90}, "icon_video", pal::white)
        .raycastTarget = false;
    kit::Label(video.GetObject(), "Caption", {50, 0}, {340, 120}, "CONTINUE", 56, pal::white);
    Bind(video, gm, [](GameManager& g) { g.OnSaveMeCrash(); });
    engine::Button& no =
        Action(box, "NoThanksSC", {0, -220}, {360, 110}, "button_red", pal::red, "NO THANKS", 42);
    Bind(no, gm, [](GameManager& g) { g.OnCancleSaveMeCrash(); });
    no.GetObject().SetLocalScale(Vec3(0));
    page.SetLocalScale(Vec3(0));
    gm.saveMeCrash = &page;
    gm.noThanksSC = &no.GetObject();
    return page;
}

Object& BuildFailedPage(Object& canvas, GameManager& gm) {
    Object& page = kit::Fill(canvas, "LevelFailed");
    Veil(page, 0.7f);
    Object& box = Board(page, "LEVEL FAILED", {900, 620}, pal::red);
    kit::Label(box, "Line", {0, 110}, {800, 100}, "Don't give up, try again!", 52, pal::dark);
    Bind(Action(box, "RetryFailBtn", {-190, -110}, {330, 140}, "button_green", pal::green, "RETRY"),
         gm, [](GameManager& g) { g.OnRetryFail(); });
    engine::Button& home =
        Action(box, "HomeFailBtn", {190, -110}, {330, 140}, "button_blue", pal::deepBlue, "HOME");
    Bind(home, gm, [](GameManager& g) { g.OnHomeFail(); });
    kit::Prompt(home.GetObject(), "Esc", "B");  // the back key goes home from the page
    AddJingle(page, kJingleFail);
    page.SetLocalScale({0, 0, 1});
    gm.levelFailedObj = &page;
    return page;
}

std::shared_ptr<const engine::AnimatorController> PulseMachine() {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimState pulse{"Pulse", {}, 0};
    pulse.pulseAmount = 0.08f;
    pulse.pulsePeriod = 1.1f;
    c->states = {pulse};
    return c;
}

// The bottom strip of the level-complete board, under the buttons that bounce in: the VIP badge
// on the left, under home and retry, and RATE US on the right, under NEXT, so that neither
// covers a button, even at the top of the badge's pulse.
constexpr float kStripY = -372;
constexpr Vec2 kBadgeAt{-265, kStripY};
constexpr Vec2 kBadgeSize{520, 100};
constexpr Vec2 kRateAt{250, kStripY};
constexpr Vec2 kRateSize{380, 100};

Object& Offer(Object& parent, const char* name, const char* caption, Color color) {
    engine::Image& badge = kit::Picture(parent, name, kBadgeAt, kBadgeSize, "panel_round", color);
    kit::Picture(badge.GetObject(), "Icon", {-205, 0}, {76, 76}, "icon_vip", pal::white)
        .raycastTarget = false;
    kit::Label(badge.GetObject(), "Text", {40, 0}, {420, 90}, caption, 40, pal::white);
    Object& o = badge.GetObject();
    o.AddComponent<engine::Animator>().controller = PulseMachine();
    o.SetActive(false);
    return o;
}

// The coins picked up in the level, under the score rows of the level-complete page.
void CoinsEarnedRow(Object& box, float y) {
    kit::Label(box, "CoinsLabel", {-230, y}, {420, 80}, "COINS", 54, pal::dark,
               engine::TextAnchor::MiddleRight);
    kit::Picture(box, "CoinsIcon", {60, y}, {70, 70}, "icon_coin", pal::white).raycastTarget =
        false;
    engine::Text& shown = kit::Label(box, "CoinsEarnedTxt", {310, y}, {420, 80}, "+0", 60,
                                     pal::orange, engine::TextAnchor::MiddleLeft);
    auto& counter = box.AddComponent<CoinCounter>();
    counter.text = &shown;
    counter.prefix = "+";
}

Object& BuildCompletePage(Object& canvas, GameManager& gm) {
    Object& fade = kit::Fill(canvas, "BlackFadeCom");
    fade.AddComponent<engine::Image>().color = pal::dark.WithAlpha(0.75f);
    fade.SetActive(false);
    gm.blackFadeCom = &fade;

    Object& page = kit::Fill(canvas, "LevelCompletedPanel");
    Object& box = Board(page, "", {1180, 860}, pal::green);
    Object& ribbon = *box.Find("Ribbon");
    gm.levelcleared =
        &kit::Label(ribbon, "LevelCleared", {0, 8}, {900, 120}, "LEVEL COMPLETE!", 72, pal::white)
             .GetObject();
    Object& win =
        kit::Label(ribbon, "GameWin", {0, 8}, {900, 120}, "CHAMPION!", 80, pal::yellow).GetObject();
    win.SetActive(false);
    gm.gamewin = &win;

    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2) * 130;
        kit::Picture(box, "StarSlot" + std::to_string(i + 1), {x, 250}, {120, 120}, "icon_star",
                     pal::dark.WithAlpha(0.25f))
            .raycastTarget = false;
        engine::Image& star = kit::Picture(box, "Star" + std::to_string(i + 1), {x, 250},
                                           {120, 120}, "icon_star", pal::yellow);
        star.raycastTarget = false;
        star.GetObject().SetActive(false);
        gm.stars.emplace_back(&star.GetObject());
    }
    const auto row = [&](const char* label, float y, const std::string& name,
                         engine::Ref<engine::Text>& plain, engine::Ref<engine::Text>& border,
                         Color color) {
        kit::Label(box, std::string(label) + "Label", {-230, y}, {420, 90}, label, 54, pal::dark,
                   engine::TextAnchor::MiddleRight);
        Number(box, name, {230, y}, plain, border, color);
    };
    row("SCORE", 140, "Score", gm.scoreTxt, gm.scoreBorderTxt, pal::orange);
    row("BEST", 60, "Levelbest", gm.levelbestTxt, gm.levelbestborderTxt, pal::green);
    row("TOTAL", -20, "Total", gm.totalTxt, gm.totalborderTxt, pal::deepBlue);
    CoinsEarnedRow(box, -100);

    Object& bottom = kit::Widget(box, "BottomContent", {0, -230}, {1100, 200});
    bottom.SetLocalPosition({0, -1400, 0});  // below the screen until it bounces in
    gm.bottomContent = &bottom;
    engine::Button& next =
        Action(bottom, "PlayLC", {250, 0}, {380, 150}, "button_green", pal::green, "NEXT", 60);
    Bind(next, gm, [](GameManager& g) { g.OnPlayCom(); });
    next.GetObject().SetLocalScale(Vec3(0));
    gm.playLC = &next.GetObject();
    Bind(Action(bottom, "RetryCom", {-40, 0}, {150, 150}, "button_yellow", pal::yellow, "", 40), gm,
         [](GameManager& g) { g.OnRetryCom(); });
    kit::Picture(*bottom.Find("RetryCom"), "Icon", {0, 0}, {80, 80}, "icon_retry", pal::dark)
        .raycastTarget = false;
    engine::Button& home =
        Action(bottom, "PlayExit", {-240, 0}, {150, 150}, "button_blue", pal::deepBlue, "", 40);
    kit::Picture(home.GetObject(), "Icon", {0, 0}, {80, 80}, "icon_home", pal::white)
        .raycastTarget = false;
    Bind(home, gm, [](GameManager& g) { g.OnHomeCom(); });
    kit::Prompt(home.GetObject(), "Esc", "B");  // the back key goes home from the page
    home.GetObject().SetActive(false);
    gm.playExit = &home.GetObject();
    engine::Button& rate =
        Action(box, "RateByWin", kRateAt, kRateSize, "button_purple", pal::purple, "RATE US", 48);
    Bind(rate, gm, [](GameManager& g) {
        g.OnRateNormal();
        g.OnRateByWin();
    });
    rate.GetObject().SetActive(false);
    gm.ratebyWin = &rate.GetObject();
    gm.ifVip = &Offer(box, "IfVip", "VIP BONUS: SCORE x2", pal::purple);
    gm.ifNoVip = &Offer(box, "IfNoVip", "GO VIP FOR DOUBLE SCORE", pal::orange);

    AddJingle(page, kJingleWin);
    page.SetLocalScale({0, 0, 1});
    page.SetActive(false);
    gm.LevelCompletedPanel = &page;
    return page;
}

Object& BuildMinutesReward(Object& canvas, GameManager& gm) {
    Object& page = kit::Fill(canvas, "MinutesRewards");
    Veil(page);
    Object& box = Board(page, "FREE COINS!", {860, 640}, pal::yellow);
    kit::Picture(box, "Coin", {-120, 120}, {130, 130}, "icon_coin", pal::white).raycastTarget =
        false;
    kit::Label(box, "Amount", {70, 120}, {300, 130}, "250", 90, pal::orange);
    Bind(Action(box, "ClaimMinutesBtn", {-180, -120}, {320, 140}, "button_green", pal::green,
                "CLAIM"),
         gm, [](GameManager& g) { g.OnClaim10Min(); });
    engine::Button& video = Action(box, "WatchMinutesBtn", {180, -120}, {320, 140}, "button_purple",
                                   pal::purple, "", 48);
    kit::Picture(video.GetObject(), "Video", {-90, 0}, {80, 80}, "icon_video", pal::white)
        .raycastTarget = false;
    kit::Label(video.GetObject(), "Caption", {40, 0}, {200, 120}, "x4", 60, pal::white);
    Bind(video, gm, [](GameManager& g) { g.XCoinsClaim(); });
    page.SetLocalScale(Vec3(0));
    gm.minutesRewards = &page;

    BuildCoinShower(canvas, gm);
    return page;
}

Object& BuildLoadingPage(Object& canvas, GameManager& gm) {
    Object& page = kit::Fill(canvas, "LoadingPanel");
    page.AddComponent<engine::Image>().color = pal::deepBlue;
    kit::Picture(page, "Backdrop", {0, 0}, {1920, 1080}, "loading_bg", pal::white).raycastTarget =
        false;
    kit::Label(page, "Title", {0, 120}, {1200, 160}, "LOADING...", 110, pal::white);
    gm.loadingMsg = &kit::Label(page, "LoadingTip", {0, -120}, {1600, 120}, "", 44, pal::yellow);
    page.SetActive(false);
    gm.loadingPanel = &page;
    return page;
}

// ---- the page table ------------------------------------------------------------------------

// The level's pages and the other parts of its canvas, in the order they are laid out (and
// drawn). A page is one row here and its builder.
constexpr LevelPage kPages[] = {
    {.root = "HUD", .build = BuildHud, .atStart = true},
    {.root = "PausePanel",
     .build = BuildPausePage,
     .from = "HUD",
     .opener = "PauseBtn",
     .listed = true,
     .mainButtons = {"Box/ResumeBtn"}},
    // The player's settings over the pause page, closed back to it.
    {.root = "OptionsPage",
     .build = BuildPauseSettingsPage,
     .from = "PausePanel",
     .opener = "PauseSettingsBtn",
     .mainButtons = {"Box/OptClose"}},
    {.root = "LevelBanner", .build = BuildLevelBanner, .atStart = true},
    {.root = "SaveMePanel",
     .build = BuildTimeUpPage,
     .listed = true,
     .mainButtons = {"Box/VideoContinueBtn"}},
    {.root = "SaveMeCrash",
     .build = BuildCrashPage,
     .listed = true,
     .mainButtons = {"Box/SaveMeCrashBtn"}},
    {.root = "LevelFailed",
     .build = BuildFailedPage,
     .listed = true,
     .mainButtons = {"Box/RetryFailBtn"}},
    {.root = "LevelCompletedPanel",
     .build = BuildCompletePage,
     .listed = true,
     .mainButtons = {"Box/BottomContent/PlayLC"}},
    {.root = "MinutesRewards",
     .build = BuildMinutesReward,
     .listed = true,
     .mainButtons = {"Box/ClaimMinutesBtn"}},
    {.root = "LuckyPanel",
     .build = BuildLuckyPanel,
     .listed = true,
     // Before a pick the middle box, after it the button that goes on.
     .mainButtons = {"GiftSpotMiddle", "LuckyBtns/LuckyBtn", "UnluckyBtns/UnluckyBtn"}},
    {.root = "PopUp",
     .build = [](Object& canvas, GameManager&) -> Object& {
         return BuildPopUp(canvas).GetObject();
     },
     .mainButtons = {"Panel/OkGroup/PopUpOk", "Panel/YesNoGroup/PopUpYes", "Panel/PopUpRetry"}},
    {.root = "LoadingPanel", .build = BuildLoadingPage, .listed = true},
    {.root = "FpsCounter",
     .build = [](Object& canvas, GameManager&) -> Object& { return BuildFpsCounter(canvas); }},
};

}  // namespace

std::span<const LevelPage> LevelScenePages() {
    return kPages;
}

// ---- the canvas -----------------------------------------------------------------------------

Object& BuildInGameCanvas(GameManager& gm) {
    Object& canvas = Object::Create("Canvas");
    // The whole 1920 × 1080 layout shows at every window shape; edge bars reach the edges.
    canvas.AddComponent<engine::Canvas>().scaleMode = engine::Canvas::ScaleMode::FitReference;
    for (const LevelPage& page : LevelScenePages()) {
        Object& root = page.build(canvas, gm);
        if (page.listed) gm.pages.emplace_back(&root);
        MarkMainButtons(root, page.mainButtons);
    }
    return canvas;
}

}  // namespace game
