// The settings page of both scenes and the frames-a-second counter.
// Sections (each starts with a "// ---- NAME ----" line):
//   the entries      what each row shows and how a press changes it
//   the page         rows, close button, the caption refresher
//   the two scenes   the menu's page and the pause page's
//   the counter      frames a second
#include "game/scenes/settings_page.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/kit/widget_kit.h"
#include "game/level/click_sound.h"
#include "game/menu/menu.h"
#include "game/play/game_manager.h"
#include "game/progress/game_settings.h"
#include "game/vehicle/controller_choice.h"
#include "game/vehicle/mobile_buttons.h"
#include "game/vehicle/settings_effects.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec2;
using GS = GameSettings;
namespace pal = kit::palette;

// ---- the entries ----

std::string OnOff(bool on) {
    return on ? "ON" : "OFF";
}

// Rounds to the nearest whole percent instead of cutting, so a float a hair below its true value
// does not show one percent too little; 0.75 gives "75%".
std::string Percent(float share) {
    return std::to_string(static_cast<int>(std::lround(share * 100))) + "%";
}

// A number one step further, on the step's grid (so that repeated steps do not drift); the
// step is a whole fraction of 1.
float Stepped(float value, int step, float size) {
    // 0.1f is not exactly a tenth, so the step is turned into a whole count per unit and the
    // result is divided by that.
    const float perUnit = std::round(1 / size);  // 10 tenths, 4 quarters: exact divisions
    // A volume of 0.7 with step 1 gives round(7 + 1) / 10 = 0.8. A value off the grid lands on it:
    // 0.33 in quarters gives round(1.32 + 1) / 4 = 0.5. No range is applied here; the result goes
    // to the setter as it is.
    return std::round(value * perUnit + static_cast<float>(step)) / perUnit;
}

constexpr float kSensitivityStep = 0.25f;
constexpr float kVolumeStep = 0.1f;

std::string CameraName() {
    switch (GS::Camera()) {
        case GS::CameraView::ChaseFar:
            return "FAR CHASE";
        case GS::CameraView::TopDown:
            return "TOP-DOWN";
        case GS::CameraView::Orbit:
            return "ORBIT";
        case GS::CameraView::Driver:
            return "DRIVER";
        // Takes the plain chase view and any value without a case of its own, so the row always
        // has a caption.
        default:
            return "CHASE";
    }
}

std::string QualityName() {
    switch (GS::GraphicsQuality()) {
        case GS::Quality::Light:
            return "LIGHT";
        case GS::Quality::Full:
            return "FULL";
        default:
            return "AUTO";
    }
}

// The order here is the order on the page. The id goes into the names of the row's objects, and
// the flag picks a "-" and "+" pair over a single button. A single button passes step 1, which its
// change function ignores, since it toggles or cycles. Changes that must reach running objects
// store the setting first and apply it after.
constexpr SettingsEntry kEntries[] = {
    {"Controls", "CONTROLS", false,
     [] {
         return std::string(ControllerChoice::Current() == sdk::drive::ControllerType::Mobile
                                ? "TOUCH"
                                : "KEYS & PAD");
     },
     [](int) {
         // The choice is switched before the panel is told to apply it; with no panel present,
         // only the choice changes.
         ControllerChoice::Toggle();
         if (MobileButtons* panel = MobileButtons::agent.Get()) panel->ApplyControllerType();
     }},
    {"Steering", "STEERING", true, [] { return Percent(GS::Steering()); },
     [](int step) {
         GS::SetSteering(Stepped(GS::Steering(), step, kSensitivityStep));
         SettingsEffects::ApplyDriving();
     }},
    {"Tilt", "TILT", true, [] { return Percent(GS::Tilt()); },
     [](int step) {
         GS::SetTilt(Stepped(GS::Tilt(), step, kSensitivityStep));
         SettingsEffects::ApplyDriving();
     }},
    {"Camera", "CAMERA", false, CameraName,
     [](int) {
         GS::SetCamera(GS::NextCamera(GS::Camera()));
         SettingsEffects::ApplyCamera();
     }},
    {"Quality", "GRAPHICS", false, QualityName,
     [](int) {
         // Cycles by number, so it relies on the three qualities being 0, 1 and 2: from 2, (2 + 1)
         // % 3 goes back to 0. A fourth quality needs the 3 changed too.
         GS::SetGraphicsQuality(
             static_cast<GS::Quality>((static_cast<int>(GS::GraphicsQuality()) + 1) % 3));
     }},
    {"ShowFps", "FRAMES/S", false, [] { return OnOff(GS::ShowFps()); },
     [](int) { GS::SetShowFps(!GS::ShowFps()); }},
    {"Sensors", "SENSORS", false, [] { return OnOff(GS::Sensors()); },
     [](int) { GS::SetSensors(!GS::Sensors()); }},
    {"Guide", "BAY GUIDE", false, [] { return OnOff(GS::Guide()); },
     [](int) { GS::SetGuide(!GS::Guide()); }},
    {"Ghost", "GHOST", false, [] { return OnOff(GS::Ghost()); },
     [](int) { GS::SetGhost(!GS::Ghost()); }},
    {"Music", "MUSIC", true, [] { return Percent(GS::MusicVolume()); },
     [](int step) {
         GS::SetMusicVolume(Stepped(GS::MusicVolume(), step, kVolumeStep));
         SettingsEffects::ApplyVolumes();
     }},
    {"Effects", "EFFECTS", true, [] { return Percent(GS::EffectsVolume()); },
     [](int step) {
         GS::SetEffectsVolume(Stepped(GS::EffectsVolume(), step, kVolumeStep));
         SettingsEffects::ApplyVolumes();
     }},
};
// Six rows end at y 250 - 5 * 100 = -250. A seventh would sit at -350, level with the DONE button
// at -355.
constexpr std::size_t kLeftColumn = 6;  // the first six rows on the left, the rest on the right

// ---- the page ----

// Keeps every row's caption on its setting (a setting may change elsewhere: a key, a script).
class SettingsCaptions : public engine::Component {
  public:
    // Filled by Row while the page is built. The entries point into kEntries, which lives as long
    // as the program; a text that is gone is skipped.
    std::vector<std::pair<const SettingsEntry*, engine::Ref<engine::Text>>> rows;
    // A page switched back on shows current values at once, without waiting for its next Update.
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh() {
        for (auto& [entry, ref] : rows) {
            engine::Text* t = ref.Get();
            if (!t) continue;
            std::string want = entry->value();
            // Runs every frame, so the text is written only when the caption really differs.
            if (t->text != want) t->text = std::move(want);
        }
    }
};

constexpr Vec2 kBoardSize{1500, 860};
// Distance of each column from the board's middle. A row reaches from 320 left of its column to
// 325 right of it, so the columns span -690 to -45 and 50 to 695, inside the board's 750 either
// way.
constexpr float kColumnX = 370;
constexpr float kFirstRowY = 250, kRowStep = 100;
constexpr Vec2 kChoiceSize{310, 84}, kStepSize{84, 84};

// Makes a button that changes one entry by a fixed step. The entry must outlive the button,
// because the listener keeps a pointer to it; the captions are held through a Ref and looked up
// again at each press.
engine::Button& Press(Object& parent, const std::string& name, Vec2 pos, Vec2 size,
                      const char* sprite, engine::Color color, const std::string& caption,
                      const SettingsEntry& entry, int step, SettingsCaptions& captions) {
    engine::Button& b = kit::MakeButton(parent, name, pos, size, sprite, color, caption, 40);
    engine::Ref<SettingsCaptions> ref(&captions);
    const SettingsEntry* e = &entry;
    b.onClick.AddLayoutListener([ref, e, step] {
        CreateClickSound();
        e->change(step);
        // Shows the new value right with the press; this has to come after the change.
        if (SettingsCaptions* c = ref.Get()) c->Refresh();
    });
    return b;
}

// Lays one row around the point given and registers its value text with the captions. With a
// stepper, the value's 130 units lie between the two buttons: they end at 102 and start again at
// 238, the value covers 105 to 235.
void Row(Object& board, const SettingsEntry& e, Vec2 at, SettingsCaptions& captions) {
    kit::Label(board, std::string("OptLabel") + e.id, {at.x - 170, at.y}, {300, 80}, e.label, 40,
               pal::dark, engine::TextAnchor::MiddleLeft);
    const std::string id = std::string("Opt") + e.id;
    engine::Text* value = nullptr;
    if (e.stepper) {
        Press(board, id + "Less", {at.x + 60, at.y}, kStepSize, "button_round", pal::orange, "-", e,
              -1, captions);
        // Left empty here; the next Refresh after the row is registered fills it.
        value = &kit::Label(board, id + "Value", {at.x + 170, at.y}, {130, 80}, "", 40, pal::dark);
        Press(board, id + "More", {at.x + 280, at.y}, kStepSize, "button_round", pal::green, "+", e,
              1, captions);
    } else {
        // The caption is the setting's value (a button makes its text child for a caption).
        engine::Button& b = Press(board, id, {at.x + 170, at.y}, kChoiceSize, "button_blue",
                                  pal::blue, e.value(), e, 1, captions);
        value = b.GetObject().Find("Text")->GetComponent<engine::Text>();
    }
    captions.rows.emplace_back(&e, value);
}

// ---- the two scenes ----

void ScaledIn(Object& page, bool in) {
    // Scale 0 hides the page but leaves it active, unlike SetActive(false) on the pause page.
    page.SetLocalScale(in ? engine::Vec3(1) : engine::Vec3(0));
}

// ---- the counter ----

// Frames a second over the last half second, on unscaled time.
class FpsCounter : public engine::Component {
  public:
    engine::Ref<engine::Object> backing;
    engine::Ref<engine::Text> text;
    void Update() override {
        const bool on = GS::ShowFps();
        // The holder with this component stays active and only the backing is switched. Were the
        // counter on the backing itself, switching it off would also stop the Update that has to
        // switch it on again.
        if (engine::Object* b = backing.Get(); b && b->ActiveSelf() != on) b->SetActive(on);
        // While off, the partial sums stay as they are and counting goes on from them later.
        if (!on) return;
        elapsed_ += engine::Time::UnscaledDeltaTime();
        ++frames_;
        if (elapsed_ < 0.5) return;
        char buf[24];
        // Divides by the time really passed, not by 0.5, as the last frame overshoots: 31 frames
        // in 0.516 s give "60 FPS". The check above keeps the divisor from being zero.
        std::snprintf(buf, sizeof buf, "%.0f FPS", static_cast<double>(frames_) / elapsed_);
        if (engine::Text* t = text.Get()) t->text = buf;
        elapsed_ = 0;
        frames_ = 0;
    }

  private:
    double elapsed_ = 0;
    int frames_ = 0;
};

}  // namespace

std::span<const SettingsEntry> SettingsEntries() {
    return kEntries;
}

// Builds the page visible, with its captions kept current by one component on the board; each
// caller hides it afterwards. DONE only calls onClose, so hiding the page is the callback's job,
// and an empty callback makes the button do nothing.
Object& BuildSettingsPage(Object& parent, std::function<void()> onClose) {
    Object& page = kit::Fill(parent, "OptionsPage");
    kit::Fill(page, "Veil").AddComponent<engine::Image>().color = pal::dark.WithAlpha(0.7f);
    engine::Image& box = kit::Picture(page, "Box", {0, -10}, kBoardSize, "panel_round", pal::panel);
    Object& board = box.GetObject();
    engine::Image& ribbon = kit::Picture(board, "Ribbon", {0, kBoardSize.y * 0.5f}, {720, 130},
                                         "ribbon", pal::deepBlue);
    kit::Label(ribbon.GetObject(), "Title", {0, 6}, {700, 110}, "SETTINGS", 64);
    auto& captions = board.AddComponent<SettingsCaptions>();
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const bool left = i < kLeftColumn;
        // Rows restart at the top in the right column: entry 7, "Guide", becomes row 1 there, at x
        // 370 and y 250 - 100 = 150.
        const std::size_t row = left ? i : i - kLeftColumn;
        Row(board, kEntries[i],
            {left ? -kColumnX : kColumnX, kFirstRowY - kRowStep * static_cast<float>(row)},
            captions);
    }
    engine::Button& close = kit::MarkBack(kit::MakeButton(board, "OptClose", {0, -355}, {320, 100},
                                                          "button_green", pal::green, "DONE", 50));
    close.onClick.AddLayoutListener([onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
    return page;
}

// Hides the page by scale and hands it to the menu as its options panel; opening and closing then
// both go through the menu's own methods. Without a "Settings" object on the canvas the page
// exists but gets no button here.
void BuildMenuSettingsPage(Object& canvas, Menu& menu) {
    Object& page = BuildSettingsPage(canvas, [ref = engine::Ref<Menu>(&menu)] {
        if (Menu* m = ref.Get()) m->OnOptionsClose();
    });
    ScaledIn(page, false);
    menu.optionsPanel = &page;
    if (Object* panel = canvas.Find("Settings")) {
        kit::Bind(kit::MakeButton(*panel, "OptMoreBtn", {0, 250}, {420, 90}, "button_blue",
                                  pal::blue, "MORE SETTINGS", 40),
                  menu, &Menu::OnOptionsOpen);
    }
}

void BuildPauseSettingsPage(Object& canvas, GameManager& gm) {
    engine::Ref<GameManager> gmRef(&gm);
    // Closing goes back to the pause page, which stays up underneath.
    auto slot = std::make_shared<engine::Ref<Object>>();
    // The callback is needed before the page it hides exists, so it shares a slot that is filled
    // as soon as the build returns.
    Object& page = BuildSettingsPage(canvas, [slot, gmRef] {
        if (GameManager* g = gmRef.Get()) g->OnClick();
        if (Object* p = slot->Get()) p->SetActive(false);
    });
    *slot = &page;
    // Hidden before the search for the pause box, so the page stays out of sight even when there
    // is no box and the function ends early.
    page.SetActive(false);
    engine::Ref<Object> pageRef(&page);
    Object* box = canvas.Find("PausePanel/Box");
    if (!box) return;
    engine::Button& open = kit::MakeButton(*box, "PauseSettingsBtn", {330, 230}, {110, 110},
                                           "button_round", pal::deepBlue);
    // The icon lies over the button and must not catch the presses meant for it.
    kit::Picture(open.GetObject(), "Icon", {0, 0}, {70, 70}, "icon_settings", pal::white)
        .raycastTarget = false;
    open.onClick.AddLayoutListener([pageRef, gmRef] {
        if (GameManager* g = gmRef.Get()) g->OnClick();
        if (Object* p = pageRef.Get()) p->SetActive(true);
    });
}

void BuildFpsCounter(Object& canvas) {
    Object& holder = kit::Fill(canvas, "FpsCounter");
    engine::Image& back =
        kit::Picture(holder, "FpsBack", {110, 32}, {200, 52}, "panel_round", pal::dim, {0, 0});
    // The counter is display only, so presses go through to whatever lies beneath.
    back.raycastTarget = false;
    auto& counter = holder.AddComponent<FpsCounter>();
    counter.backing = &back.GetObject();
    counter.text = &kit::Label(back.GetObject(), "FpsText", {0, 0}, {190, 48}, "", 30, pal::white);
    // Sets the first state from the setting now, so the backing does not show until the first
    // Update when the counter is off.
    back.GetObject().SetActive(GS::ShowFps());
}

}  // namespace game
