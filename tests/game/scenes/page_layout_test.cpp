// Every page of the two scenes at the four window shapes the game supports (4:3, 16:10, 16:9 and
// 19.5:9), checked from the widget tree the renderer draws: nothing that shows is cut by the
// window's edge, no two widgets the pointer can work overlap, each of them is finger-sized, text
// fits its box, and no text runs under a button or over another text. Every page of the scenes'
// page tables is checked: those a button opens by pressing it, the game's own by a case below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/font_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/screen.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/ad_controller.h"
#include "game/menu/level_buttons.h"
#include "game/menu/menu.h"
#include "game/menu/pop_up_offers.h"
#include "game/play/game_manager.h"
#include "game/popup/pop_up_manager.h"
#include "game/progress/game_data.h"
#include "game/progress/game_settings.h"
#include "game/ride/speed_control.h"
#include "game/scenes/page_table.h"
#include "game/scenes/scenes.h"
#include "game/vehicle/controller_choice.h"
#include "game/vehicle/mobile_buttons.h"
#include "sdk/drive/drive_settings.h"
#include "tests/game/pad_focus_check.h"
#include "tests/game/ride/on_deck.h"

namespace game {
namespace {

using engine::Object;
using engine::Rect;

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {
    {"4:3", 800, 600}, {"16:10", 1440, 900}, {"16:9", 1280, 720}, {"19.5:9", 2340, 1080}};

// The smallest side of a control, in canvas units: the canvas always holds the 1920 × 1080
// reference, so this is at least 7 % of the reference height on every shape.
constexpr float kFingerUnits = 80;

class PageLayoutTest;
struct Page {
    const char* name;
    int scene;  // kBootSceneIndex, kMenuSceneIndex or kInGameSceneIndex
    std::function<void(PageLayoutTest&)> open;
    int level = 1;  // the level an "InGame" row plays
};

bool Overlap(const Rect& a, const Rect& b, float slack = 1) {
    return a.min.x + slack < b.Max().x && b.min.x + slack < a.Max().x &&
           a.min.y + slack < b.Max().y && b.min.y + slack < a.Max().y;
}
bool Related(const Object& a, const Object& b) {
    return &a == &b || a.IsChildOf(b) || b.IsChildOf(a);
}

class PageLayoutTest : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        std::string error;
        fontLoaded_ = Font().Load(error);
    }
    static engine::FontAtlas& Font() {
        static engine::FontAtlas atlas;
        return atlas;
    }

    void TearDown() override {
        engine_.reset();
        ControllerChoice::SetRunChoice(std::nullopt);
        ControllerChoice::Activate(false);
        engine::Time::SetTimeScale(1);
        Menu::ResetStatics();
        GameData::ResetStaticsForTests();
        engine::Prefs::Use(nullptr);
        engine::Screen::SetSize(1920, 1080);
    }

    // A fresh run at the window size, on a fresh save, in the page's scene.
    void Start(const Shape& shape, const Page& page) {
        engine_.reset();
        engine::Log::Clear();
        engine::Prefs::Use(nullptr);
        GameData::ResetStaticsForTests();
        Menu::ResetStatics();
        PopUpManager::instance.Reset();
        PopUpOffers::instance.Reset();
        AdController::instance.Reset();
        engine_ = std::make_unique<engine::Engine>();
        engine::Screen::SetSize(shape.width, shape.height);  // after the engine: it starts at 1080p
        RegisterScenes(*engine_);
        GameData::SetLevel(page.level);
        GameData::SetVehicleNo(1);
        GameData::SetCarMode(1);
        engine_->LoadSceneNow(page.scene);
        Run(1);  // the first page has come in
    }

    void Run(double seconds) {
        const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5));
        for (int i = 0; i < frames; ++i)
            engine_->Frame(1.0 / 60);
    }
    Menu& M() { return *Menu::instance; }
    GameManager& Gm() { return *GameManager::instance; }
    // An object by its name, or by a path from an object of that name ("Box/Ok").
    Object& Find(const std::string& name) {
        const std::size_t slash = name.find('/');
        Object* o = engine_->FindObject(name.substr(0, slash), true);
        if (o && slash != std::string::npos) o = o->Find(name.substr(slash + 1));
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }

    // Everything the checks report about the page now.
    void Check(const std::string& where) {
        const Rect screen{{0, 0},
                          {static_cast<float>(engine::Screen::Width()),
                           static_cast<float>(engine::Screen::Height())}};
        EXPECT_FALSE(engine::Log::Contains("no main button")) << where << ": a page row names one";
        const std::vector<engine::ui::DrawItem> drawn = engine::ui::CollectDrawList();
        CheckInsideTheWindow(where, drawn, screen);
        const std::vector<Object*> controls = ReachableControls(screen);
        CheckControls(where, controls);
        if (fontLoaded_) CheckTexts(where, drawn, controls, screen);
        CheckTheMapIsClear(where, drawn);
    }

    // The lucky panel's reward badges stand over their boxes in the 3D view, apart from the
    // panel's widgets: its ribbon, its bottom line, its buttons and its message.
    void ExpectLuckyPanelApart() {
        const char* const widgets[] = {"TiteLuckyPanel/Ribbon", "BottomTextLuckyPanel/Band",
                                       "LuckyBtn", "UnluckyBtn", "TextForBetterThenNExtTime"};
        for (int n = 1; n <= 3; ++n) {
            const Object& badge = Find("RewardNo" + std::to_string(n));
            if (!badge.ActiveInHierarchy()) continue;
            for (const char* name : widgets) {
                const Object& w = Find(name);
                if (!w.ActiveInHierarchy()) continue;
                if (auto* text = w.GetComponent<engine::Text>(); text && text->text.empty())
                    continue;
                EXPECT_FALSE(Overlap(engine::ui::ScreenRect(badge), engine::ui::ScreenRect(w)))
                    << badge.Path() << " overlaps " << w.Path();
            }
        }
        const Rect band = engine::ui::ScreenRect(Find("BottomTextLuckyPanel/Band"));
        for (const char* button : {"LuckyBtn", "UnluckyBtn"}) {
            const Object& b = Find(button);
            if (b.ActiveInHierarchy()) {
                EXPECT_FALSE(Overlap(band, engine::ui::ScreenRect(b))) << button << " overlaps "
                                                                       << "the bottom line";
            }
        }
    }

  private:
    // A scroll view's content moves under its viewport; its widgets may run past the edge.
    bool Scrolls(const Object& o) {
        for (engine::ScrollRect* s : engine_->FindObjectsOfType<engine::ScrollRect>()) {
            if (s->content && o.IsChildOf(*s->content)) return true;
        }
        return false;
    }

    // Whatever shows is wholly inside the window or wholly outside it (a page moved away).
    void CheckInsideTheWindow(const std::string& where,
                              const std::vector<engine::ui::DrawItem>& drawn, const Rect& screen) {
        for (const engine::ui::DrawItem& d : drawn) {
            if (d.graphic->color.a <= 0.01f) continue;
            const Rect& r = d.screenRect;
            if (!Overlap(r, screen, 0) || Scrolls(d.graphic->GetObject())) continue;
            const bool inside = r.min.x >= -1 && r.min.y >= -1 && r.Max().x <= screen.Max().x + 1 &&
                                r.Max().y <= screen.Max().y + 1;
            EXPECT_TRUE(inside) << where << ": " << d.graphic->GetObject().Path()
                                << " is cut by the window's edge";
        }
    }

    // The HUD's map, where it shows, lies over nothing else of the in-level controls (the HUD, a
    // ride's panel, the frame counter): it keeps to a corner that every driving panel, ride panel
    // and reminder leaves free, and the bay arrow slides off it. The pages come over all of them.
    void CheckTheMapIsClear(const std::string& where,
                            const std::vector<engine::ui::DrawItem>& drawn) {
        const auto map = std::find_if(drawn.begin(), drawn.end(), [](const auto& d) {
            return d.graphic->GetObject().name == "MapPicture";
        });
        if (map == drawn.end()) return;
        const Object& panel = map->graphic->GetObject();  // and the marks on it
        for (const engine::ui::DrawItem& d : drawn) {
            const Object& o = d.graphic->GetObject();
            if (&o == &panel || o.IsChildOf(panel)) continue;
            const Object* layer = &o;
            while (layer->Parent() && layer->Parent()->Parent())
                layer = layer->Parent();
            const bool controls = layer->name == "HUD" || layer->name == "FpsCounter" ||
                                  layer->name.rfind("RideHud", 0) == 0;
            if (!controls) continue;
            if (d.graphic->color.a <= 0.01f) continue;
            EXPECT_FALSE(Overlap(map->screenRect, d.screenRect))
                << where << ": the map lies over " << o.Path();
        }
    }

    // The buttons, sliders, pedals and wheels a press can reach: drawn, interactable and on top at
    // their centre.
    std::vector<Object*> ReachableControls(const Rect& screen) {
        std::vector<Object*> out;
        std::vector<Object*> candidates;
        for (engine::Selectable* s : engine_->FindObjectsOfType<engine::Selectable>()) {
            if (s->IsInteractable()) candidates.push_back(&s->GetObject());
        }
        for (engine::Component* c : engine_->FindObjectsOfType<engine::Component>()) {
            if (dynamic_cast<engine::IPointerHandler*>(c) && c->IsActiveAndEnabled())
                candidates.push_back(&c->GetObject());
        }
        for (Object* candidate : candidates) {
            Object& o = *candidate;
            const Rect r = engine::ui::ScreenRect(o);
            if (!Overlap(r, screen, 0) || Scrolls(o)) continue;
            Object* hit = engine::ui::HitTest(r.Center());
            if (hit && (hit == &o || hit->IsChildOf(o))) out.push_back(&o);
        }
        return out;
    }

    // The narrow side of what a finger presses, in units of the 1920 × 1080 reference fitted to
    // the screen (a layer on another reference is measured the same way): a slider is held by
    // its handle.
    static float FingerSide(const Object& control) {
        const float fit = std::min(static_cast<float>(engine::Screen::Width()) / 1920,
                                   static_cast<float>(engine::Screen::Height()) / 1080);
        const Rect r = engine::ui::ScreenRect(control);
        float side = std::min(r.size.x, r.size.y);
        if (auto* slider = control.GetComponent<engine::Slider>(); slider && slider->handleRect) {
            const Rect handle = engine::ui::ScreenRect(*slider->handleRect);
            side = std::min(std::max(r.size.x, r.size.y),
                            std::max(side, std::min(handle.size.x, handle.size.y)));
        }
        return side / fit;
    }

    void CheckControls(const std::string& where, const std::vector<Object*>& controls) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const Rect a = engine::ui::ScreenRect(*controls[i]);
            EXPECT_GE(FingerSide(*controls[i]), kFingerUnits)
                << where << ": " << controls[i]->Path() << " is too small for a finger";
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                if (Related(*controls[i], *controls[j])) continue;
                EXPECT_FALSE(Overlap(a, engine::ui::ScreenRect(*controls[j])))
                    << where << ": " << controls[i]->Path() << " overlaps " << controls[j]->Path();
            }
        }
    }

    // The page a widget belongs to: its ancestor right under its canvas.
    static const Object* PageOf(const Object& widget) {
        const Object* o = &widget;
        while (o->Parent() && o->Parent()->Parent())
            o = o->Parent();
        return o;
    }

    // Text laid out as the renderer lays it out: it fits its box once shrunk, and its lines run
    // under no control but its own and over no other text.
    void CheckTexts(const std::string& where, const std::vector<engine::ui::DrawItem>& drawn,
                    const std::vector<Object*>& controls, const Rect& screen) {
        struct Shown {
            Object* object;
            std::string text;
            Rect bounds;
        };
        std::vector<Shown> texts;
        std::map<const Object*, std::size_t> order;  // of each drawn object, back to front
        for (std::size_t i = 0; i < drawn.size(); ++i)
            order[&drawn[i].graphic->GetObject()] = i;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const engine::ui::DrawItem& d = drawn[i];
            auto* text = dynamic_cast<engine::Text*>(d.graphic);
            if (!text || text->text.empty() || text->color.a <= 0.01f) continue;
            if (!Overlap(d.screenRect, screen, 0) || Scrolls(text->GetObject())) continue;
            // Text under a page on top (its veil catches the pointer there) is out of play; a
            // control of its own page drawn over it is an overlap, which the check below reports.
            const Object* above = engine::ui::HitTest(d.screenRect.Center());
            const bool underOwnControl =
                above && PageOf(*above) == PageOf(text->GetObject()) &&
                std::any_of(controls.begin(), controls.end(),
                            [&](const Object* c) { return above == c || above->IsChildOf(*c); });
            if (above && !underOwnControl && !text->GetObject().IsChildOf(*above) &&
                order.count(above) && order[above] > i)
                continue;
            engine::TextStyle style;
            style.size = static_cast<float>(text->fontSize) * d.pixelsPerUnit * std::abs(d.scale.y);
            if (style.size < 1) continue;
            style.bold = text->bold;
            style.alignment = text->alignment;
            const engine::TextBlock block =
                engine::LayoutText(Font(), text->text, d.screenRect, style);
            const Rect& box = d.screenRect;
            EXPECT_TRUE(block.bounds.size.x <= box.size.x * 1.02f + 1 &&
                        block.bounds.size.y <= box.size.y * 1.2f + 1)
                << where << ": \"" << text->text << "\" (" << text->GetObject().Path()
                << ") does not fit its box";
            // A text laid out in lines keeps them: none is wrapped again (a key from what it
            // does, say).
            const int lines =
                1 + static_cast<int>(std::count(text->text.begin(), text->text.end(), '\n'));
            if (lines > 1) {
                EXPECT_EQ(block.lines, lines) << where << ": \"" << text->text << "\" ("
                                              << text->GetObject().Path() << ") wraps";
            }
            texts.push_back({&text->GetObject(), text->text, block.bounds});
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (Object* c : controls) {
                if (texts[i].object->IsChildOf(*c)) continue;
                EXPECT_FALSE(Overlap(texts[i].bounds, engine::ui::ScreenRect(*c), 2))
                    << where << ": \"" << texts[i].text << "\" runs under " << c->Path();
            }
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                if (texts[i].text == texts[j].text) continue;  // a text and its border
                EXPECT_FALSE(Overlap(texts[i].bounds, texts[j].bounds, 2))
                    << where << ": \"" << texts[i].text << "\" overlaps \"" << texts[j].text
                    << "\"";
            }
        }
    }

    std::unique_ptr<engine::Engine> engine_;
    static inline bool fontLoaded_ = false;
};

void OpenLevelPage(PageLayoutTest& t) {
    t.M().OnPlayAtMenu();
    t.Run(1.5);
}
void OpenVehiclePage(PageLayoutTest& t) {
    OpenLevelPage(t);
    t.M().OnLevelClick(1, t.Find("Level1").GetComponent<LevelButtons>());
    t.Run(1.5);
}
void Touch(PageLayoutTest& t, int mode) {
    ControllerChoice::SetRunChoice(sdk::drive::ControllerType::Mobile);
    ControllerChoice::Activate(true);
    ControllerChoice::Apply();
    MobileButtons::agent->ChangeController(mode);
    t.Run(0.5);
}

// The vehicle on the ride's deck, where the ride's panel comes up.
void Board(PageLayoutTest& t) {
    ASSERT_TRUE(PutOnDeck(t.Gm()));
    t.Run(1);
    ASSERT_TRUE(t.Find("RideHud14").ActiveInHierarchy());
}

void OpenLucky(PageLayoutTest& t) {
    t.Run(3.5);  // the level's banner has gone, as it has long before a level ends
    t.Gm().HideAllInGameContent();  // as the level's end does
    t.Gm().isPageThere = true;
    t.Gm().canShowLuckyPanel = true;
    t.Gm().CheckForLuckyPanelElseLoadMenu();
    t.Run(1.5);
    t.ExpectLuckyPanelApart();
}
// A box tapped: it bursts and reports its number, and the panel settles.
void PickLucky(PageLayoutTest& t, int box, double settle) {
    OpenLucky(t);
    t.Gm().exploder[static_cast<std::size_t>(box)]->SendMessage("ExplodeNow", {}, false);
    t.Gm().ShowRewards(box);
    t.Run(settle);
    t.ExpectLuckyPanelApart();
}

// A press of a pad button, which makes the pad the device used last, and half a second.
void PressPad(PageLayoutTest& t, engine::GamepadButton b) {
    engine::ScriptedInput pad;
    pad.PressGamepadButton(b);
    t.Run(0.1);
    pad.ReleaseGamepadButton(b);
    t.Run(0.5);
}

// A row of either scene's page table, as the test reaches it.
struct Row {
    const char* root;
    const char* from;
    const char* opener;
    bool atStart;
};
std::vector<Row> RowsOf(int scene) {
    std::vector<Row> rows;
    if (scene == kMenuSceneIndex) {
        for (const MenuPage& p : MenuScenePages())
            rows.push_back({p.root, p.from, p.opener, p.atStart});
    } else {
        for (const LevelPage& p : LevelScenePages())
            rows.push_back({p.root, p.from, p.opener, p.atStart});
    }
    return rows;
}

// Brings up the page of that root the way the player does: its `from` page first, then a press
// on its opener.
void Reach(PageLayoutTest& t, int scene, const std::string& root) {
    for (const Row& row : RowsOf(scene)) {
        if (row.root != root || !row.opener) continue;
        if (row.from) Reach(t, scene, row.from);
        t.Find(row.opener).GetComponent<engine::Button>()->Click();
        t.Run(1.5);
        // Up: active, not scaled to nothing, not moved off the screen.
        const Object& page = t.Find(row.root);
        const engine::Vec3 scale = page.LocalScale(), at = page.LocalPosition();
        EXPECT_TRUE(page.ActiveInHierarchy() && scale.x > 0.5f && std::abs(at.x) < 1000)
            << row.opener << " does not bring up " << row.root;
        return;
    }
}

// The pages that the game brings up by itself (no button opens them), by their rows' roots, and
// the states of a page beside its plain one. Every page a button opens, and what is up when a
// scene starts, is checked from the page tables without a case here.
const Page kCases[] = {
    // The form asks under the boot screen's title, which stays in sight.
    {"boot screen with the consent form", kBootSceneIndex,
     [](PageLayoutTest& t) {
         t.Run(0.7);
         EXPECT_FALSE(Overlap(engine::ui::ScreenRect(t.Find("ConsentPanel")),
                              engine::ui::ScreenRect(t.Find("BootTitle"))))
             << "the consent form hides the boot screen's title";
     }},
    {"vehicle page, retro set", kMenuSceneIndex,
     [](PageLayoutTest& t) {
         OpenVehiclePage(t);
         t.M().OnTapCars(2);
         t.Run(0.5);
     }},
    {"Offers: all levels", kMenuSceneIndex,
     [](PageLayoutTest& t) {
         OpenLevelPage(t);
         PopUpOffers::instance->ShowMessage(PopUpType::unlockAllLevels, "");
         t.Run(1);
     }},
    {"Offers: all vehicles", kMenuSceneIndex,
     [](PageLayoutTest& t) {
         OpenVehiclePage(t);
         PopUpOffers::instance->ShowMessage(PopUpType::unlockAllJeep, "");
         t.Run(1);
     }},
    {"PopUp", kMenuSceneIndex,
     [](PageLayoutTest& t) {
         PopUpManager::instance->SetMessage(PopUpManager::yesNo, PopUpManager::inAppDealAvailable);
         t.Run(1);
     }},
    {"FpsCounter", kMenuSceneIndex,
     [](PageLayoutTest& t) {
         GameSettings::SetShowFps(true);
         t.Run(1);
     }},
    // The buttons' prompts name the pad's buttons once it is used.
    {"HUD with the pad's prompts", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         PressPad(t, engine::GamepadButton::X);
         ASSERT_EQ(t.Find("GearR").Find("Prompt")->GetComponent<engine::Text>()->text, "Down");
     }},
    {"PausePanel with the pad's prompts", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         PressPad(t, engine::GamepadButton::Start);
         ASSERT_TRUE(t.Find("PausePanel").ActiveInHierarchy());
     }},
    {"HUD, touch buttons", kInGameSceneIndex, [](PageLayoutTest& t) { Touch(t, 0); }},
    {"HUD, touch wheel", kInGameSceneIndex, [](PageLayoutTest& t) { Touch(t, 2); }},
    {"HUD with a ride, on the deck", kInGameSceneIndex, [](PageLayoutTest& t) { Board(t); }, 14},
    {"HUD with a ride, the pad in hand", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         Board(t);
         PressPad(t, engine::GamepadButton::X);
         EXPECT_EQ(t.Find("RideLine").GetComponent<engine::Text>()->text,
                   "LB or RB picks a line, Right sends the cart");
     },
     14},
    {"HUD with a ride, touch wheel", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         Touch(t, 2);
         Board(t);
     },
     14},
    {"HUD with a ride, riding", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         Board(t);
         FindRideSlider("LongLine")->SetValue(3);
         t.Run(1.5);
     },
     14},
    {"HUD with the map of the last level", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         Touch(t, 0);
         EXPECT_TRUE(t.Find("MapPanel").ActiveInHierarchy()) << "the map shows";
     },
     22},
    {"SaveMePanel", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         t.Gm().levelTime = 1;
         t.Run(4);
     }},
    {"SaveMeCrash", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         GameData::SetCanSavePlayerTo("true");
         t.Gm().LevelFailedByCrash();
         t.Run(7);
     }},
    {"LevelFailed", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         t.Gm().LevelFailedByCrash();
         t.Run(4);
     }},
    {"LevelCompletedPanel", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         t.Gm().OnLevelCompleted();
         t.Run(9);
     }},
    {"MinutesRewards", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         t.Gm().isPageThere = true;  // the level is over
         t.Gm().minutesRewards->SetLocalScale({1, 1, 1});
         t.Run(0.2);
     }},
    {"LuckyPanel before a pick", kInGameSceneIndex, [](PageLayoutTest& t) { OpenLucky(t); }},
    {"LuckyPanel after a winning pick", kInGameSceneIndex,
     [](PageLayoutTest& t) { PickLucky(t, 1, 1.5); }},
    {"LuckyPanel after the losing pick", kInGameSceneIndex,
     [](PageLayoutTest& t) { PickLucky(t, 3, 3.5); }},
    {"PopUp", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         t.Gm().OnPauseBtn();
         PopUpManager::instance->SetMessage(PopUpManager::ok, PopUpManager::pleaseWait);
         t.Run(1);
     }},
    {"LoadingPanel", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         t.Gm().StartRoutine(t.Gm().LoadMenu());
         t.Run(1);
     }},
    {"FpsCounter", kInGameSceneIndex,
     [](PageLayoutTest& t) {
         GameSettings::SetShowFps(true);
         t.Run(0.5);
     }},
};

// The cases of both scenes: one for each scene as it starts, one for each page a button opens,
// and kCases. A page that nothing brings up fails here, naming its row.
std::vector<Page> AllCases() {
    std::vector<Page> cases;
    for (const int scene : {kMenuSceneIndex, kInGameSceneIndex}) {
        const bool menu = scene == kMenuSceneIndex;
        cases.push_back({menu ? "menu as it starts" : "level as it starts", scene,
                         [menu](PageLayoutTest& t) { t.Run(menu ? 1 : 0.5); }});
        for (const Row& row : RowsOf(scene)) {
            if (row.opener) {
                cases.push_back(
                    {row.root, scene, [scene, root = std::string(row.root)](PageLayoutTest& t) {
                         Reach(t, scene, root);
                     }});
                continue;
            }
            const bool hasCase =
                std::any_of(std::begin(kCases), std::end(kCases), [&](const Page& c) {
                    return c.scene == scene && std::string(c.name).rfind(row.root, 0) == 0;
                });
            EXPECT_TRUE(row.atStart || hasCase)
                << row.root << ": no button opens it and no case here brings it up";
        }
    }
    cases.insert(cases.end(), std::begin(kCases), std::end(kCases));
    return cases;
}

TEST_F(PageLayoutTest, EveryPageHoldsAtEveryWindowShape) {
    for (const Page& page : AllCases()) {
        for (const Shape& shape : kShapes) {
            const std::string where = std::string(page.name) + " at " + shape.name + " (" +
                                      std::to_string(shape.width) + "x" +
                                      std::to_string(shape.height) + ")";
            SCOPED_TRACE(where);
            Start(shape, page);
            page.open(*this);
            Check(where);
        }
    }
}

// The gamepad on every page of the game, the pad in hand (X does nothing on any page): the focus
// starts where this table says (the page's main button; "none" where the pad drives or nothing can
// be pressed), and from there the d-pad walks every widget of the page in reading order. A page
// of the cases above without a row here fails, naming where its focus starts.
TEST_F(PageLayoutTest, EveryPageGivesThePadAFirstFocusAndTheDpadWalksIt) {
    constexpr int kBoot = kBootSceneIndex, kMenu = kMenuSceneIndex, kLevel = kInGameSceneIndex;
    const std::map<std::pair<int, std::string>, std::string> firstFocus = {
        {{kBoot, "boot screen with the consent form"}, "ConsentAccept"},
        {{kMenu, "menu as it starts"}, "MenuPlay"},
        {{kMenu, "Settings"}, "SoundToggle"},
        {{kMenu, "OptionsPage"}, "OptClose"},
        {{kMenu, "LevelSelection"}, "Level1"},
        {{kMenu, "PlayerSelection"}, "VehiclePlay"},
        {{kMenu, "vehicle page, retro set"}, "VehiclePlay"},
        {{kMenu, "Shop"}, "ShopItem1"},
        {{kMenu, "ExitPage"}, "ExitCancel"},
        {{kMenu, "Offers: all levels"}, "LevelsOfferClose"},
        {{kMenu, "Offers: all vehicles"}, "VehiclesOfferClose"},
        {{kMenu, "PopUp"}, "PopUpYes"},
        {{kMenu, "FpsCounter"}, "MenuPlay"},
        {{kMenu, "Loading"}, "none"},
        // While the vehicle is driven the pad drives it; the ride's sliders are the shoulders'
        // and the d-pad's left and right (RidePanelLink).
        {{kLevel, "level as it starts"}, "none"},
        {{kLevel, "HUD with the pad's prompts"}, "none"},
        {{kLevel, "HUD, touch buttons"}, "none"},
        {{kLevel, "HUD, touch wheel"}, "none"},
        {{kLevel, "HUD with a ride, on the deck"}, "none"},
        {{kLevel, "HUD with a ride, the pad in hand"}, "none"},
        {{kLevel, "HUD with a ride, touch wheel"}, "none"},
        {{kLevel, "HUD with a ride, riding"}, "none"},
        {{kLevel, "HUD with the map of the last level"}, "none"},
        {{kLevel, "FpsCounter"}, "none"},
        {{kLevel, "PausePanel"}, "ResumeBtn"},
        {{kLevel, "PausePanel with the pad's prompts"}, "ResumeBtn"},
        {{kLevel, "OptionsPage"}, "OptClose"},
        {{kLevel, "SaveMePanel"}, "VideoContinueBtn"},
        {{kLevel, "SaveMeCrash"}, "SaveMeCrashBtn"},
        {{kLevel, "LevelFailed"}, "RetryFailBtn"},
        {{kLevel, "LevelCompletedPanel"}, "PlayLC"},
        {{kLevel, "MinutesRewards"}, "ClaimMinutesBtn"},
        {{kLevel, "LuckyPanel before a pick"}, "GiftSpotMiddle"},
        {{kLevel, "LuckyPanel after a winning pick"}, "LuckyBtn"},
        {{kLevel, "LuckyPanel after the losing pick"}, "UnluckyBtn"},
        {{kLevel, "PopUp"}, "PopUpOk"},
        {{kLevel, "LoadingPanel"}, "none"},
    };
    const Shape& shape = kShapes[2];
    for (const Page& page : AllCases()) {
        SCOPED_TRACE(page.name);
        Start(shape, page);
        page.open(*this);
        if (HasFatalFailure()) return;
        engine::ScriptedInput pad;
        pad.PressGamepadButton(engine::GamepadButton::X);
        Run(1.0 / 60);
        pad.ReleaseGamepadButton(engine::GamepadButton::X);
        Run(0.2);
        const Object* focus = engine::FocusNavigator::Get().Focused();
        const std::string got = focus ? focus->name : "none";
        const auto row = firstFocus.find({page.scene, page.name});
        if (row == firstFocus.end()) {
            ADD_FAILURE() << "no first focus listed; it starts on " << got;
            continue;
        }
        EXPECT_EQ(got, row->second);
        if (focus)
            testing::ExpectPadFocusOrder(
                pad, [this] { Run(1.0 / 60); }, page.name);
    }
}

}  // namespace
}  // namespace game
