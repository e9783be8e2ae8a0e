// The settings page of both scenes and the frames-a-second counter.
// Sections (each starts with a "// ---- NAME ----" line):
//   the entries      what each row shows and how a press changes it
//   the page         rows, close button, the caption refresher
//   the two scenes   the menu's page and the pause page's
//   the counter      frames a second
#include "game/scenes/settings_page.h"

#include <array>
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

std::string Percent(float share) {
    // Rounds instead of cutting off: a share of 0.746 reads 75%, where the cast alone would give
    // 74%.
    return std::to_string(static_cast<int>(std::lround(share * 100))) + "%";
}

// The controls choice first (it is the vehicle package's, not one of GameSettings'), then one
// row for each of the player's settings, in their table's order.
constexpr std::size_t kRowCount = 1 + std::size(kSettings);
// Setting i lands in row i + 1, behind the controls row. Each row points into kSettings instead of
// copying from it, and a setting gets the less and more buttons only when its form is Number.
constexpr std::array<SettingsEntry, kRowCount> MakeEntries() {
    std::array<SettingsEntry, kRowCount> rows{};
    rows[0] = {"Controls", "CONTROLS", false, nullptr};
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        const Setting& s = kSettings[i];
        rows[i + 1] = {s.id, s.label, s.form == Setting::Form::Number, &s};
    }
    return rows;
}
constexpr std::array<SettingsEntry, kRowCount> kEntries = MakeEntries();
constexpr std::size_t kLeftColumn = 6;  // the first six rows on the left, the rest on the right
// With the controls row counted, there is room for eleven settings. A seventh row in a column
// would sit at y = 250 - 600 = -350, over the close button at -355, so one setting too many stops
// the build here.
static_assert(kRowCount <= 2 * kLeftColumn, "the board holds six rows in each of its columns");

// What the row shows now.
std::string Shown(const SettingsEntry& e) {
    // The controls row has no Setting behind it, so this test has to come before the pointer is
    // followed.
    if (!e.setting) {
        return ControllerChoice::Current() == sdk::drive::ControllerType::Mobile ? "TOUCH"
                                                                                 : "KEYS & PAD";
    }
    const Setting& s = *e.setting;
    switch (s.form) {
        case Setting::Form::Flag:
            return OnOff(GS::Flag(s));
        case Setting::Form::Choice:
            return std::string(s.choices[static_cast<std::size_t>(GS::Choice(s))].shown);
        // Numbers leave the switch for the percentage below; a stored 0.8 reads 80%.
        case Setting::Form::Number:
            break;
    }
    return Percent(GS::Number(s));
}

// A press: +1 the next choice or more, -1 less; stored and put into effect at once.
void Change(const SettingsEntry& e, int step) {
    // The controls choice has two values, so the step's direction is ignored and a press switches
    // to the other one. Where there is no touch panel to update, the choice is switched all the
    // same.
    if (!e.setting) {
        ControllerChoice::Toggle();
        if (MobileButtons* panel = MobileButtons::agent.Get()) panel->ApplyControllerType();
        return;
    }
    // The step comes first because the effect calls below are handed no value: they have to find
    // the new one already in the settings.
    GS::Step(*e.setting, step);
    switch (e.setting->effect) {
        case Setting::Effect::None:
            break;
        case Setting::Effect::Driving:
            SettingsEffects::ApplyDriving();
            break;
        case Setting::Effect::Camera:
            SettingsEffects::ApplyCamera();
            break;
        case Setting::Effect::Volumes:
            SettingsEffects::ApplyVolumes();
            break;
    }
}

// ---- the page ----

// Keeps every row's caption on its setting (a setting may change elsewhere: a key, a script).
class SettingsCaptions : public engine::Component {
  public:
    std::vector<std::pair<const SettingsEntry*, engine::Ref<engine::Text>>> rows;
    // Brings the captions up to date as the page is switched on, without waiting for the next
    // Update.
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    // Compares each row's text with what its setting shows now and writes only on a difference,
    // since this runs every frame. A row whose text object is gone is skipped.
    void Refresh() {
        for (auto& [entry, ref] : rows) {
            engine::Text* t = ref.Get();
            if (!t) continue;
            std::string want = Shown(*entry);
            if (t->text != want) t->text = std::move(want);
        }
    }
};

constexpr Vec2 kBoardSize{1500, 860};
constexpr float kColumnX = 370;
// Row n of a column is at y = 250 - 100n, so six rows run from 250 down to -250. The last one's
// lower edge, about -292, stays just above the close button's top at -305.
constexpr float kFirstRowY = 250, kRowStep = 100;
constexpr Vec2 kChoiceSize{310, 84}, kStepSize{84, 84};

// Makes one button that applies `step` to its entry. The listener keeps the entry's address, so
// the entry has to outlive the button, as the elements of kEntries do; the captions are held by a
// Ref and checked at each press.
engine::Button& Press(Object& parent, const std::string& name, Vec2 pos, Vec2 size,
                      const char* sprite, engine::Color color, const std::string& caption,
                      const SettingsEntry& entry, int step, SettingsCaptions& captions) {
    engine::Button& b = kit::MakeButton(parent, name, pos, size, sprite, color, caption, 40);
    engine::Ref<SettingsCaptions> ref(&captions);
    const SettingsEntry* e = &entry;
    b.onClick.AddLayoutListener([ref, e, step] {
        CreateClickSound();
        Change(*e, step);
        // Shows the new value within the press itself instead of at the next Update.
        if (SettingsCaptions* c = ref.Get()) c->Refresh();
    });
    return b;
}

// Places the label left of `at` and the control right of it. Both kinds of control take about the
// same width: the single button spans at.x + 15 to + 325, the less, value and more group at.x + 18
// to + 322.
void Row(Object& board, const SettingsEntry& e, Vec2 at, SettingsCaptions& captions) {
    kit::Label(board, "OptLabel" + std::string(e.id), {at.x - 170, at.y}, {300, 80},
               std::string(e.label), 40, pal::dark, engine::TextAnchor::MiddleLeft);
    const std::string id = "Opt" + std::string(e.id);
    engine::Text* value = nullptr;
    if (e.stepper) {
        Press(board, id + "Less", {at.x + 60, at.y}, kStepSize, "button_round", pal::orange, "-", e,
              -1, captions);
        // Starts empty; the first Refresh after the row is registered below fills it in.
        value = &kit::Label(board, id + "Value", {at.x + 170, at.y}, {130, 80}, "", 40, pal::dark);
        Press(board, id + "More", {at.x + 280, at.y}, kStepSize, "button_round", pal::green, "+", e,
              1, captions);
    } else {
        // The caption is the setting's value (a button makes its text child for a caption).
        engine::Button& b = Press(board, id, {at.x + 170, at.y}, kChoiceSize, "button_blue",
                                  pal::blue, Shown(e), e, 1, captions);
        value = b.GetObject().Find("Text")->GetComponent<engine::Text>();
    }
    // Registering the text is what keeps it current: Refresh goes through this list alone.
    captions.rows.emplace_back(&e, value);
}

// ---- the two scenes ----

void ScaledIn(Object& page, bool in) {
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
        // Only the backing is switched, not the object this component sits on, so Update keeps
        // running while the counter is hidden and can bring it back.
        if (engine::Object* b = backing.Get(); b && b->ActiveSelf() != on) b->SetActive(on);
        if (!on) return;
        elapsed_ += engine::Time::UnscaledDeltaTime();
        ++frames_;
        if (elapsed_ < 0.5) return;
        char buf[24];
        // Divides by the time really elapsed, not by the half second aimed at: 31 frames in 0.51 s
        // give 60.8, shown as "61 FPS".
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

Object& BuildSettingsPage(Object& parent, std::function<void()> onClose) {
    Object& page = kit::Fill(parent, "OptionsPage");
    kit::Fill(page, "Veil").AddComponent<engine::Image>().color = pal::dark.WithAlpha(0.7f);
    engine::Image& box = kit::Picture(page, "Box", {0, -10}, kBoardSize, "panel_round", pal::panel);
    Object& board = box.GetObject();
    engine::Image& ribbon = kit::Picture(board, "Ribbon", {0, kBoardSize.y * 0.5f}, {720, 130},
                                         "ribbon", pal::deepBlue);
    kit::Label(ribbon.GetObject(), "Title", {0, 6}, {700, 110}, "SETTINGS", 64);
    // Added before the rows, because every button's listener takes a reference to it and every row
    // adds its text to it.
    auto& captions = board.AddComponent<SettingsCaptions>();
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const bool left = i < kLeftColumn;
        // Entry 7, for example, goes to the right column as row 1, at x = 370 and y = 150.
        const std::size_t row = left ? i : i - kLeftColumn;
        Row(board, kEntries[i],
            {left ? -kColumnX : kColumnX, kFirstRowY - kRowStep * static_cast<float>(row)},
            captions);
    }
    engine::Button& close = kit::MarkBack(kit::MakeButton(board, "OptClose", {0, -355}, {320, 100},
                                                          "button_green", pal::green, "DONE", 50));
    close.onClick.AddLayoutListener([onClose = std::move(onClose)] {
        // An empty onClose is allowed; the button then does nothing.
        if (onClose) onClose();
    });
    return page;
}

Object& BuildMenuSettingsPage(Object& canvas, Menu& menu) {
    Object& page = BuildSettingsPage(canvas, [ref = engine::Ref<Menu>(&menu)] {
        if (Menu* m = ref.Get()) m->ClosePage("Options");
    });
    ScaledIn(page, false);
    // The opening button goes on the "Settings" panel, so that panel has to be on the canvas
    // already. Without it the page is still built and returned, but gets no button here.
    if (Object* panel = canvas.Find("Settings")) {
        kit::Bind(kit::MakeButton(*panel, "OptMoreBtn", {0, 250}, {420, 90}, "button_blue",
                                  pal::blue, "MORE SETTINGS", 40),
                  menu, [](Menu& m) { m.OpenPage("Options"); });
    }
    return page;
}

Object& BuildPauseSettingsPage(Object& canvas, GameManager& gm) {
    engine::Ref<GameManager> gmRef(&gm);
    // Closing goes back to the pause page, which stays up underneath.
    auto slot = std::make_shared<engine::Ref<Object>>();
    // The close callback is needed before the page exists, so it shares a slot that is filled once
    // the build returns. The slot holds a Ref, so a press after the page is gone finds null and
    // does nothing to it.
    Object& page = BuildSettingsPage(canvas, [slot, gmRef] {
        if (GameManager* g = gmRef.Get()) g->OnClick();
        if (Object* p = slot->Get()) p->SetActive(false);
    });
    *slot = &page;
    // This page is shown and hidden by its active flag, not by scale, so each opening runs the
    // captions' OnEnable.
    page.SetActive(false);
    engine::Ref<Object> pageRef(&page);
    // The pause page has to be laid out before this one, or the settings page is returned without
    // a button to open it.
    Object* box = canvas.Find("PausePanel/Box");
    if (!box) return page;
    engine::Button& open = kit::MakeButton(*box, "PauseSettingsBtn", {330, 230}, {110, 110},
                                           "button_round", pal::deepBlue);
    // The icon covers the middle of the button; kept out of raycasts, it lets presses there reach
    // the button.
    kit::Picture(open.GetObject(), "Icon", {0, 0}, {70, 70}, "icon_settings", pal::white)
        .raycastTarget = false;
    open.onClick.AddLayoutListener([pageRef, gmRef] {
        if (GameManager* g = gmRef.Get()) g->OnClick();
        if (Object* p = pageRef.Get()) p->SetActive(true);
    });
    return page;
}

Object& BuildFpsCounter(Object& canvas) {
    Object& holder = kit::Fill(canvas, "FpsCounter");
    engine::Image& back =
        kit::Picture(holder, "FpsBack", {110, 32}, {200, 52}, "panel_round", pal::dim, {0, 0});
    back.raycastTarget = false;
    auto& counter = holder.AddComponent<FpsCounter>();
    counter.backing = &back.GetObject();
    counter.text = &kit::Label(back.GetObject(), "FpsText", {0, 0}, {190, 48}, "", 30, pal::white);
    // Sets the backing to the stored choice at once, so it doesn't show until the first Update
    // when the setting is off.
    back.GetObject().SetActive(GS::ShowFps());
    return holder;
}

}  // namespace game
