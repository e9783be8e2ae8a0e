// The "Menu" scene, laid out in code: the showroom (camera, turntable and vehicle models) and the
// front end's canvas with its pages (the page table below): the main menu, the settings panel and
// page, the level and vehicle pages, the store, the offer panels, the popup, the exit page and the
// loading page. Every button carries a unique object name (docs/scenario-names.md).
// Sections (each starts with a "// ---- NAME ----" line):
//   small scene-only behaviours   components only this scene uses
//   layout helpers                edge bars, the coins counter, icon buttons, the badge text
//   the showroom                  camera poses and the turntable
//   pages                         main menu, settings, level cards and page, vehicle page,
//                                 store, offers, exit page, loading page, showroom models
//   the page table                every page and part of the canvas, one row each, in order
//   the scene                     BuildMenuScene: what the scene holds and in what order
#include <algorithm>
#include <memory>
#include <string>

#include "content/art/level_pictures.h"
#include "content/level_data.h"
#include "content/vehicle_catalogue.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/kit/widget_kit.h"
#include "game/level/click_sound.h"
#include "game/menu/level_buttons.h"
#include "game/menu/level_record_caption.h"
#include "game/menu/menu.h"
#include "game/menu/menu_music.h"
#include "game/menu/pop_up_offers.h"
#include "game/menu/showroom_models.h"
#include "game/menu/sound_settings.h"
#include "game/popup/pop_up_manager.h"
#include "game/progress/game_data.h"
#include "game/scenes/controls_card.h"
#include "game/scenes/controls_choice.h"
#include "game/scenes/page_table.h"
#include "game/scenes/scenes.h"
#include "game/scenes/settings_page.h"
#include "game/vehicle/input_controller_mobile.h"
#include "game/vehicle/rotation_controller.h"
#include "game/vehicle/settings_effects.h"
#include "sdk/billing/products.h"

namespace game {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
namespace pal = kit::palette;

// BuildLevelPage makes a card for each number from 1 to this one, whether or not the level loaded.
// A level with a higher number gets no card until this is raised.
constexpr int kLevelSlots = 22;  // the scroll positions fit 22 cards

// "22 LEVELS": the number of levels that ship.
std::string ShippedLevelsText() {
    // Counts the library's list and not the card slots, so the badge can show a smaller number
    // than the level page has cards.
    return std::to_string(LevelLibrary::Get().All().size()) + " LEVELS";
}
// From one card's left edge to the next; with cards 210 wide it leaves a gap of 20.
constexpr float kCardSpacing = 230;
constexpr Vec2 kCardSize{210, 500};
constexpr float kContentPadding = 60;
// Where the models stand: the height is the top of the turntable's disk, 1.44 + 0.04. The floor,
// the pedestal and the disk repeat the same x and z as plain numbers in BuildShowroom, so moving
// the spot means changing those too.
const Vec3 kTurntableSpot{0.2f, 1.48f, 0.69f};

// ---- small scene-only behaviours ----

// Turns the showroom's turntable slowly.
class TurntableSpin : public engine::Component {
  public:
    // At 18 degrees a second a full turn takes 20 seconds.
    float degreesPerSecond = 18;
    void Update() override {
        Object& o = GetObject();
        Vec3 e = o.LocalEulerAngles();
        // Changes the local yaw alone. The player's drag turns the parent object, so the two
        // rotations add up and neither overwrites the other.
        e.y += degreesPerSecond * engine::Time::DeltaTime();
        o.SetLocalEulerAngles(e);
    }
};

// Fills the loading bar over the 4.5 s of the loading routine.
class LoadingBarFill : public engine::Component {
  public:
    // Must not be zero, since each frame's step is divided by it. It has to be kept in step with
    // the length of the loading routine, which this component does not ask for.
    float seconds = 4.5f;
    // Empties the bar each time the page is shown, so a second loading does not start from where
    // the last one ended.
    void OnEnable() override {
        if (auto* image = GetComponent<engine::Image>()) image->SetFillAmount(0);
    }
    void Update() override {
        if (auto* image = GetComponent<engine::Image>()) {
            // Adds the frame's share of the whole time: a frame of 0.045 s adds one hundredth.
            // Only frames in which the bar is active count.
            image->SetFillAmount(image->FillAmount() + engine::Time::DeltaTime() / seconds);
        }
    }
};

// Shows the name of the vehicle on the turntable, from the catalogue, while the vehicle page's
// buttons are shown (its plate grows and shrinks with them).
class ShownVehicleName : public engine::Component {
  public:
    // The plate behind the text, which is the label's parent. It is optional: without it the name
    // is still kept up to date.
    engine::Ref<Object> plate;
    void Update() override {
        const Menu* menu = Menu::instance.Get();
        auto* text = GetComponent<engine::Text>();
        // Until the menu exists the text is left as it is.
        if (!menu || !text) return;
        // The plate has no animation of its own. It copies the scale of the next button, which
        // starts at zero, so plate and button appear together.
        if (plate && menu->nextPlayerBtn) plate->SetLocalScale(menu->nextPlayerBtn->LocalScale());
        const int mode = GameData::GetCarMode();
        // A vehicle missing from the catalogue is shown by its set and number, such as "RALLY 3".
        // In this fallback any mode other than 1 reads as retro.
        const VehicleEntry* v = VehicleCatalogue::Get().Find(mode, menu->GetCurrentPlayerIndex());
        text->text = v ? v->name
                       : std::string(mode == 1 ? "RALLY " : "RETRO ") +
                             std::to_string(menu->GetCurrentPlayerIndex());
    }
};

// Keeps its object at the scale of another one, so that it comes and goes with it.
class FollowScale : public engine::Component {
  public:
    engine::Ref<Object> leader;
    // Done in LateUpdate so that a scale the leader was given in this frame's Update is copied in
    // the same frame and the two do not drift apart.
    void LateUpdate() override {
        if (leader) GetObject().SetLocalScale(leader->LocalScale());
    }
};

// ---- layout helpers ----

// A bar across the full width at the top (or bottom) of its parent.
Object& EdgeBar(Object& parent, std::string name, bool top, float height) {
    Object& bar = kit::Fill(parent, std::move(name));
    auto& rt = kit::Rect(bar);
    // Both anchors lie on the same edge, from the left side to the right, and the pivot lies on
    // that edge too. A width of 0 in sizeDelta therefore means the parent's full width, and the
    // height grows inwards from the edge.
    rt.SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
    rt.pivot = {0.5f, top ? 1.0f : 0.0f};
    rt.sizeDelta = {0, height};
    return bar;
}

// Returns the number's label and not the bar, because callers collect the labels in menu.coinsTxt.
// A caller that needs the whole counter takes the label's parent.
engine::Text& CoinsCounter(Object& parent, std::string name, Vec2 pos, Vec2 anchor) {
    engine::Image& back = kit::Picture(parent, name + "Bar", pos, {330, 90}, "panel_round",
                                       pal::dark.WithAlpha(0.75f), anchor);
    kit::Picture(back.GetObject(), "Coin", {-120, 0}, {70, 70}, "icon_coin", pal::yellow);
    // The name is moved here, in its last use, after the bar's name has been made from it.
    return kit::Label(back.GetObject(), std::move(name), {30, 0}, {230, 80}, "0", 46, pal::yellow);
}

engine::Button& IconButton(Object& parent, std::string name, Vec2 pos, Vec2 size,
                           std::string sprite, engine::Color color, std::string icon,
                           std::string caption, Vec2 anchor = {0.5f, 0.5f}) {
    engine::Button& b = kit::MakeButton(parent, std::move(name), pos, size, std::move(sprite),
                                        color, {}, 40, anchor);
    Object& o = b.GetObject();
    // The icon is half the button's height. Without a caption it sits in the centre; with one it
    // moves up 18 to make room. On a button 200 high that is an icon of 100 and a caption 64 below
    // the centre.
    kit::Picture(o, "Icon", {0, caption.empty() ? 0.0f : 18.0f}, {size.y * 0.5f, size.y * 0.5f},
                 std::move(icon), pal::white);
    if (!caption.empty()) {
        kit::Label(o, "Caption", {0, -size.y * 0.32f}, {size.x, 40}, std::move(caption), 30);
    }
    return b;
}

// "15 VEHICLES": both sets of the catalogue.
std::string VehiclesBadge() {
    const VehicleCatalogue& c = VehicleCatalogue::Get();
    return std::to_string(c.Rally().size() + c.Retro().size()) + " VEHICLES";
}

// ---- the showroom ----

struct Showroom {
    // Both objects belong to the scene; these are just pointers to hand them on, the camera to the
    // menu and the turntable to BuildModels.
    Object* camera = nullptr;
    Object* turntable = nullptr;
};

// Two fixed poses and one number that picks between them: whoever sets Index to 0 or 1 sends the
// camera to that pose over 0.6 s.
std::shared_ptr<engine::AnimatorController> CameraPoses() {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimState front;
    front.name = "Front";
    front.pose.localPosition = {3.5f, 3.6f, -6.5f};
    front.pose.localEuler = {11.4f, -24.6f, 0};
    front.blendTime = 0.6f;
    engine::AnimState garage;
    garage.name = "Turntable";
    garage.pose.localPosition = {0.2f, 3.4f, -6.6f};
    garage.pose.localEuler = {11.0f, 0, 0};
    garage.blendTime = 0.6f;
    // The transitions below name their target by its place in this list, so the order must stay: 0
    // is Front and 1 is Turntable.
    c->states = {front, garage};
    // The source of both is -1, which is no place in the list of states, so neither is tied to the
    // state the camera is in. Index alone decides where it goes.
    c->transitions = {{-1, 0, {{"Index", engine::AnimCondition::Op::Equals, 0}}},
                      {-1, 1, {{"Index", engine::AnimCondition::Op::Equals, 1}}}};
    c->ints["Index"] = 0;
    return c;
}

Showroom BuildShowroom() {
    Showroom s;
    Object& cam = Object::Create("MenuCamera");
    cam.tag = "MainCamera";
    cam.AddComponent<engine::Camera>().mainCamera = true;
    cam.AddComponent<engine::Animator>().controller = CameraPoses();
    cam.AddComponent<ShowroomFraming>().turntableSpot = kTurntableSpot;
    // The same position and angles as the Front pose, which Index 0 selects at the start, so the
    // camera does not glide in when the scene opens. Change both together.
    cam.SetLocalPosition({3.5f, 3.6f, -6.5f});
    cam.SetLocalEulerAngles({11.4f, -24.6f, 0});
    s.camera = &cam;

    Object& ground = Object::Create("Ground");
    auto& grass = ground.AddComponent<engine::MeshRenderer>();
    grass.primitive = engine::Primitive::Plane;
    grass.size = {200, 1, 200};
    grass.color = {0.36f, 0.66f, 0.28f, 1};
    grass.pattern = engine::Pattern::Grass;
    grass.patternScale = 4;

    Object& floor = Object::Create("ShowroomFloor");
    auto& tiles = floor.AddComponent<engine::MeshRenderer>();
    tiles.primitive = engine::Primitive::Cylinder;
    tiles.size = {14, 0.1f, 14};
    tiles.color = {0.85f, 0.85f, 0.88f, 1};
    tiles.secondColor = {0.6f, 0.6f, 0.65f, 1};
    tiles.pattern = engine::Pattern::Tiles;
    tiles.patternScale = 1.5f;
    // The round parts stack without gaps: the floor fills 0 to 0.1, the pedestal 0.1 to 1.4 and
    // the disk 1.4 to 1.48, which is the height of kTurntableSpot. A change to one thickness moves
    // everything above it.
    floor.SetLocalPosition({0.2f, 0.05f, 0.69f});

    Object& pedestal = Object::Create("Pedestal");
    auto& base = pedestal.AddComponent<engine::MeshRenderer>();
    base.primitive = engine::Primitive::Cylinder;
    base.size = {6.4f, 1.3f, 6.4f};
    base.color = {0.2f, 0.22f, 0.27f, 1};
    base.glossiness = 0.7f;
    pedestal.SetLocalPosition({0.2f, 0.75f, 0.69f});

    // A drag anywhere turns the turntable round (on top of its slow spin): the player looks the
    // vehicle over from every side.
    Object& drag = Object::Create("ShowroomDrag");
    auto& turn = drag.AddComponent<RotationController>();
    turn.clamXMin = turn.minimumX = -360;
    turn.clamXMax = turn.maximumX = 360;
    turn.minimumY = turn.maximumY = 0;  // round the vertical axis only
    turn.sensitivityX = 4;
    drag.AddComponent<InputControllerMobile>();
    // A child of the drag object, so that the slow spin and the player's drag each have a
    // transform of their own.
    Object& turntable = Object::Create("Turntable", &drag);
    turntable.AddComponent<TurntableSpin>();
    // The disk hangs under the turntable, as the models do, so its stripes turn with the vehicle
    // that stands on it.
    Object& disk = Object::Create("Disk", &turntable);
    auto& top = disk.AddComponent<engine::MeshRenderer>();
    top.primitive = engine::Primitive::Cylinder;
    top.size = {6.0f, 0.08f, 6.0f};
    top.color = pal::orange;
    top.secondColor = pal::yellow;
    top.pattern = engine::Pattern::Stripes;
    top.glossiness = 0.8f;
    disk.SetLocalPosition({0.2f, 1.44f, 0.69f});
    s.turntable = &turntable;

    // A few cones and barrels around the showroom for colour.
    const Vec3 props[] = {{-5, 0, 3}, {5.5f, 0, 4}, {-4, 0, -2}, {6, 0, -1.5f}};
    int i = 0;
    for (const Vec3& at : props) {
        Object& cone = Object::Create("Cone" + std::to_string(++i));
        auto& m = cone.AddComponent<engine::MeshRenderer>();
        m.primitive = engine::Primitive::Cone;
        m.size = {0.6f, 0.9f, 0.6f};
        m.color = pal::orange;
        m.secondColor = pal::white;
        m.pattern = engine::Pattern::Stripes;
        // Half the cone's height of 0.9 is added, so that its base stands on the ground at 0.
        cone.SetLocalPosition(at + Vec3(0, 0.45f, 0));
    }
    return s;
}

// ---- pages ----

Object& BuildMainMenu(Object& canvas, Menu& menu) {
    Object& page = kit::Fill(canvas, "MainMenu");

    engine::Image& title =
        kit::Picture(page, "Title", {0, -185}, {1000, 250}, "panel_round", pal::orange, {0.5f, 1});
    // Kept above the turntable, so that the tallest vehicle's roof shows under it.
    kit::Label(title.GetObject(), "TitleText", {0, 30}, {960, 130}, "TRAIL PARK", 110, pal::white);
    kit::Label(title.GetObject(), "Subtitle", {0, -75}, {900, 60}, "OFF-ROAD PARKING", 44,
               pal::yellow);
    // The title starts at scale zero, and whatever hangs from it is hidden as well, until the menu
    // grows it. The badges below depend on this.
    title.GetObject().SetLocalScale({0, 0, 0});
    menu.title_Menu = &title.GetObject();

    // The main menu's counter leaves with the title, so that it does not show through the other
    // pages' top bars.
    engine::Text& coins = CoinsCounter(page, "MenuCoins", {-200, -70}, {1, 1});
    // Gathers the coin labels of the pages that show a counter, so that the menu can write one
    // balance to all of them.
    menu.coinsTxt.push_back(&coins);
    // The label's parent is the counter's bar. Scaling the bar and not the label hides the backing
    // and the coin along with the number.
    Object& coinsBar = *coins.GetObject().Parent();
    coinsBar.SetLocalScale({0, 0, 0});
    coinsBar.AddComponent<FollowScale>().leader = &title.GetObject();

    Object& bottom = kit::Widget(page, "BottomBar", {0, 150}, {1800, 240}, {0.5f, 0});
    // Replaces the place given in the line above: the bar starts from here and the menu, which
    // receives it next, moves it into view.
    bottom.SetLocalPosition({0, -450, 0});
    menu.bottom_Menu = &bottom;
    kit::Bind(IconButton(bottom, "MenuSettings", {-640, 0}, {220, 200}, "button_blue",
                         pal::deepBlue, "icon_settings", "SETTINGS"),
              menu, &Menu::OnSettingOpen);
    kit::Bind(IconButton(bottom, "MenuShop", {-380, 0}, {220, 200}, "button_yellow", pal::orange,
                         "icon_cart", "STORE"),
              menu, &Menu::OnShop);
    kit::Bind(kit::MakeButton(bottom, "MenuPlay", {0, 10}, {440, 220}, "button_green", pal::green,
                              "PLAY", 96),
              menu, &Menu::OnPlayAtMenu);
    kit::Bind(IconButton(bottom, "MenuMoreGames", {380, 0}, {220, 200}, "button_purple",
                         pal::purple, "icon_games", "MORE"),
              menu, &Menu::OnMoreGame);
    kit::Bind(IconButton(bottom, "MenuExit", {640, 0}, {220, 200}, "button_red", pal::red,
                         "icon_close", "EXIT"),
              menu, &Menu::ShowExitPage);

    // Wide screens have room for the side badges; tablet-shaped ones get one badge instead. Both
    // hang from the title, so that they come and go with it.
    Object& t = title.GetObject();
    // The badges reach 770 + 150 = 920 to each side of the middle, just inside the 960 of a layout
    // 1920 wide. A narrower view would cut them, which is why the tablet badge exists.
    Object& badges = kit::Widget(t, "SideBadges", {0, -290}, {1100, 110});
    engine::Image& left =
        kit::Picture(badges, "LevelsBadge", {-770, 0}, {300, 110}, "panel_round", pal::deepBlue);
    kit::Picture(left.GetObject(), "Star", {-100, 0}, {70, 70}, "icon_star", pal::yellow);
    kit::Label(left.GetObject(), "Text", {35, 0}, {200, 90}, ShippedLevelsText(), 38);
    engine::Image& right =
        kit::Picture(badges, "VehiclesBadge", {770, 0}, {300, 110}, "panel_round", pal::deepBlue);
    kit::Label(right.GetObject(), "Text", {0, 0}, {280, 90}, VehiclesBadge(), 38);
    // The wide badges go into phoneObj and the single one into tabObj, so that the menu can show
    // one group and hide the other. As built, the wide group is on and the single badge is off.
    menu.phoneObj.push_back(&badges);

    engine::Image& tablet =
        kit::Picture(t, "TabletBadge", {0, -220}, {640, 90}, "panel_round", pal::deepBlue);
    // Uses the same two functions as the side badges, so both layouts show the same numbers.
    kit::Label(tablet.GetObject(), "Text", {0, 0}, {620, 80},
               ShippedLevelsText() + "  -  " + VehiclesBadge(), 38);
    tablet.GetObject().SetActive(false);
    menu.tabObj.push_back(&tablet.GetObject());
    return page;
}

// Needs menu.bgSource to be set, and its object to carry a SoundBaseOnSlider already.
// BuildMenuScene does both before it builds the pages.
Object& BuildSettings(Object& canvas, Menu& menu) {
    Object& music = menu.bgSource->GetObject();
    engine::Image& panel =
        kit::Picture(canvas, "Settings", {0, 0}, {960, 820}, "panel_round", pal::panel);
    Object& p = panel.GetObject();
    p.SetLocalScale({0, 0, 0});
    menu.settingPanel = &p;
    engine::Image& ribbon =
        kit::Picture(p, "Ribbon", {0, 370}, {620, 120}, "ribbon", pal::deepBlue);
    kit::Label(ribbon.GetObject(), "Title", {0, 0}, {600, 110}, "SETTINGS", 64);

    // The component that switches the sound sits on the button's own object, and the button is
    // bound straight to it; the menu takes no part. The music button below works in the same way.
    engine::Button& sound =
        kit::MakeButton(p, "SoundToggle", {-190, 90}, {200, 200}, "icon_sound_on", pal::green);
    kit::Bind(sound, sound.GetObject().AddComponent<SoundOnOff>(), &SoundOnOff::SwitchSound);
    kit::Label(p, "SoundLabel", {-190, -40}, {260, 60}, "SOUND", 44, pal::dark);

    engine::Button& musicBtn =
        kit::MakeButton(p, "MusicToggle", {190, 90}, {200, 200}, "icon_music_on", pal::green);
    kit::Bind(musicBtn, musicBtn.GetObject().AddComponent<MusicOnOff>(), &MusicOnOff::SwitchMusic);
    kit::Label(p, "MusicLabel", {190, -40}, {260, 60}, "MUSIC", 44, pal::dark);

    // The music volume slider drives the music source through SoundBaseOnSlider.
    kit::Label(p, "VolumeLabel", {-300, -140}, {300, 60}, "VOLUME", 36, pal::dark);
    engine::Image& track = kit::Picture(p, "MusicVolume", {80, -140}, {480, 40}, "panel_round",
                                        pal::dark.WithAlpha(0.3f));
    auto& slider = track.GetObject().AddComponent<engine::Slider>();
    Object& fill = kit::Fill(track.GetObject(), "Fill");
    fill.AddComponent<engine::Image>().color = pal::orange;
    Object& handle = kit::Widget(track.GetObject(), "Handle", {0, 0}, {90, 90});
    auto& knob = handle.AddComponent<engine::Image>();
    knob.sprite = "knob";
    knob.color = pal::white;
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    // Set before the listener is added, so building the panel does not itself send a volume change
    // to the music through it.
    slider.SetValue(1);
    // The music's own component does the work: it is told which slider to read, and the listener
    // just asks it to read again when the value changes.
    auto* volume = music.GetComponent<SoundBaseOnSlider>();
    volume->speedSlider = &slider;
    // A reference that can be tested is captured instead of the pointer, because the music object
    // is not part of the canvas and may be gone when the slider moves.
    engine::Ref<SoundBaseOnSlider> volumeRef(volume);
    slider.onValueChanged.AddLayoutListener([volumeRef](float) {
        if (auto* v = volumeRef.Get()) v->ChangeOfVolue();
    });

    BuildControlsChoice(p, "ControlsBtn", {0, -225}, {520, 100});

    // MarkBack hands the button back, so it can wrap the call here. It marks the button that
    // leaves the page, and the other pages use it for theirs.
    kit::Bind(kit::MarkBack(kit::MakeButton(p, "SettingsClose", {0, -335}, {320, 110},
                                            "button_green", pal::green, "DONE", 52)),
              menu, &Menu::OnSettingsClose);
    return p;
}

// The level's best time, between its name and its stars, once it has one.
void AddLevelRecordCaption(Object& open, int level) {
    // The component is added to the open card and not to the chip, so that hiding the chip does
    // not switch off the component that decides about it.
    auto& caption = open.AddComponent<LevelRecordCaption>();
    caption.levelNo = level;
    Object& chip = kit::Widget(open, "RecordTime", {0, -62}, {150, 36});
    // The clock would otherwise catch touches meant for the card, whose whole area is the button
    // that starts the level.
    kit::Picture(chip, "Clock", {-48, 0}, {32, 32}, "icon_clock", pal::deepBlue).raycastTarget =
        false;
    caption.timeText =
        &kit::Label(chip, "RecordTimeTxt", {14, 0}, {110, 36}, "", 28, pal::deepBlue);
    caption.chip = &chip;
}

// The card's star slots: one for each star the level can earn (the three it starts with and
// its star pickups), in one row up to four, else in two.
void StarSlots(Object& open, LevelButtons& lb, int slots) {
    // Up to four stars fit in one row. Five give two rows with three places each: three stars at x
    // -60, 0 and 60, then two at -30 and 30, each row centred by itself.
    const int rows = slots > 4 ? 2 : 1;
    // Rounds up, so that an odd star goes into the first row: (5 + 2 - 1) / 2 = 3.
    const int perRow = (slots + rows - 1) / rows;
    // Keeps a row within 196 of the card's width of 210. Three stars keep the full 60, while four
    // are drawn closer together at 49.
    const float spacing = std::min(60.0f, 196.0f / static_cast<float>(perRow));
    // Two rows use smaller stars, and the spacing less 4 keeps neighbours from touching: four in
    // one row are 49 apart and 45 wide.
    const float size = std::min(rows == 1 ? 56.0f : 40.0f, spacing - 4);
    for (int s = 0; s < slots; ++s) {
        const int row = s / perRow;
        // The last row may be shorter than the first. Its own count is needed to centre it.
        const int inRow = row == 0 ? perRow : slots - perRow;
        const float x =
            (static_cast<float>(s % perRow) - static_cast<float>(inRow - 1) * 0.5f) * spacing;
        const Vec2 at{x, rows == 1 ? -110.0f : -104.0f - 42.0f * static_cast<float>(row)};
        // The pale slot lies under the yellow star at the same spot, so a star that is switched
        // off leaves its empty place visible.
        kit::Picture(open, "StarSlot" + std::to_string(s + 1), at, {size, size}, "icon_star",
                     pal::dark.WithAlpha(0.25f));
        engine::Image& star = kit::Picture(open, "Star" + std::to_string(s + 1), at, {size, size},
                                           "icon_star", pal::yellow);
        // Only the yellow stars are listed, in order, so entry 0 is the first star; the slots stay
        // on whatever has been earned.
        lb.stars.push_back(&star.GetObject());
    }
}

// A card, from the top: the level's caption, a picture of its plan (under the locked shade while
// it is locked), and on the open card its name on a line of its own, the best time, the stars
// and the best score.
void BuildLevelCard(Object& content, const LevelData& level, int starSlots) {
    const int n = level.number;
    // The centre of the card, measured from the content's left edge: padding, the cards before it,
    // and half a card. Level 1 is at 60 + 0 + 105 = 165 and level 2 at 395. BuildUnavailableCard
    // uses the same sum.
    const float x = kContentPadding + static_cast<float>(n - 1) * kCardSpacing + 105;
    // The page table refers to "Level1" by this name, both as the way to the vehicle page and as
    // the level page's main button, so the pattern must not change alone.
    engine::Button& card = kit::MakeButton(content, "Level" + std::to_string(n), {x, 0}, kCardSize,
                                           "card_level", pal::white, {}, 40, {0, 0.5f});
    Object& c = card.GetObject();
    // No handler is bound in this function. The card's button and the watch button are handed to
    // this component together with the open and locked parts.
    auto& lb = c.AddComponent<LevelButtons>();
    lb.levelNo = n;
    lb.playBtn = &card;
    // An empty path means there is no plan picture for the level; the card is then made without
    // one.
    if (const std::string plan = LevelPlanPicture(n); !plan.empty())
        kit::Picture(c, "Plan", {0, 75}, {150, 150}, plan, pal::white).raycastTarget = false;

    Object& open = kit::Fill(c, "Unlock");
    lb.unlockObj = &open;
    kit::Label(open, "Name", {0, -22}, {196, 36}, level.title, 26, pal::deepBlue);
    StarSlots(open, lb, starSlots);
    // With two rows the lower stars end at -166, so the score moves down from -168 to -190 to stay
    // clear of them.
    const float bestY = starSlots > 4 ? -190.0f : -168.0f;
    kit::Label(open, "BestLabel", {0, bestY}, {190, 30}, "BEST", 24, pal::dark);
    lb.levelBest = &kit::Label(open, "Best", {0, bestY - 36}, {190, 40}, "0", 32, pal::orange);
    AddLevelRecordCaption(open, n);

    // Made after the plan and the open part, so its shade is drawn over both of them. The heading
    // is made later still and stays bright.
    Object& locked = kit::Fill(c, "Lock");
    locked.AddComponent<engine::Image>().color = pal::dark.WithAlpha(0.55f);
    lb.lockObj = &locked;
    kit::Picture(locked, "LockIcon", {0, 75}, {84, 84}, "icon_lock", pal::white);
    engine::Button& watch = kit::MakeButton(locked, "Level" + std::to_string(n) + "Watch",
                                            {0, -150}, {180, 90}, "button_yellow", pal::orange);
    lb.watchbtn = &watch;
    kit::Picture(watch.GetObject(), "Video", {-55, 0}, {50, 50}, "icon_video", pal::white);
    lb.watchText = &kit::Label(watch.GetObject(), "WatchText", {20, 0}, {130, 80}, "", 28);

    // The caption goes over the locked shade, so that it reads as well on a locked card.
    engine::Image& head =
        kit::Picture(c, "Head", {0, 200}, {190, 80}, "panel_round", pal::deepBlue);
    lb.levelText = &kit::Label(head.GetObject(), "LevelText", {0, 0}, {190, 70}, "", 38);
}

// A card for a level whose file is missing or damaged: shown, greyed and not playable; why is
// in the log.
void BuildUnavailableCard(Object& content, int level, const std::string& problem) {
    // The reason goes to the log each time the menu is built; the card itself just says that the
    // level is not available.
    engine::Log::Error("Menu: level " + std::to_string(level) + " is not available: " + problem);
    const float x = kContentPadding + static_cast<float>(level - 1) * kCardSpacing + 105;
    // A picture and not a button, with a name of its own, so that nothing looking for "Level7"
    // takes it for a playable card. It fills the level's usual place and the row keeps its
    // numbering without a hole.
    engine::Image& card =
        kit::Picture(content, "Level" + std::to_string(level) + "Unavailable", {x, 0}, kCardSize,
                     "card_level", pal::white.WithAlpha(0.5f), {0, 0.5f});
    // A drag that begins on this card goes through to the scroll view behind it.
    card.raycastTarget = false;
    kit::Label(card.GetObject(), "Number", {0, 60}, {190, 150}, std::to_string(level), 100,
               pal::deepBlue.WithAlpha(0.5f));
    kit::Label(card.GetObject(), "Text", {0, -90}, {200, 120}, "NOT\nAVAILABLE", 34, pal::deepBlue);
}

Object& BuildLevelPage(Object& canvas, Menu& menu) {
    Object& page = kit::Fill(canvas, "LevelSelection");
    // The page stays active but starts far to the right of the 1920 wide layout; the menu slides
    // it in. Its two bars are shifted as well, upwards and downwards, so that they can come in by
    // themselves.
    page.SetLocalPosition({7000, 0, 0});
    menu.levelSelectPage = &page;

    Object& top = EdgeBar(page, "TopBar", true, 150);
    top.AddComponent<engine::Image>().color = pal::deepBlue.WithAlpha(0.85f);
    top.SetLocalPosition({0, 250, 0});
    menu.top_LS = &top;
    kit::Bind(kit::MarkBack(IconButton(top, "LevelBack", {100, -75}, {130, 120}, "button_red",
                                       pal::red, "icon_back", "", {0, 1})),
              menu, &Menu::OnLevelSeletionClose);
    kit::Label(top, "Title", {0, -75}, {800, 120}, "SELECT LEVEL", 72, pal::white,
               engine::TextAnchor::MiddleCenter, true, {0.5f, 1});
    kit::Bind(IconButton(top, "LevelShop", {-480, -75}, {130, 120}, "button_yellow", pal::orange,
                         "icon_cart", "", {1, 1}),
              menu, &Menu::OnShop);
    menu.coinsTxt.push_back(&CoinsCounter(top, "LevelCoins", {-220, -75}, {1, 1}));

    Object& view = kit::Widget(page, "Scroll", {0, -10}, {0, 580}, {0, 0.5f});
    // Stretches the view across the page. The width of 0 given above then adds nothing to the
    // parent's width, and the height stays 580.
    kit::Rect(view).SetAnchors({0, 0.5f}, {1, 0.5f});
    view.AddComponent<engine::Image>().color = engine::Color::clear;  // catches drags
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.vertical = false;
    // 120 + 22 * 230 = 5180. The last card ends at 5100, which leaves the padding of 60 and one
    // gap of 20 after it.
    const float width = 2 * kContentPadding + kLevelSlots * kCardSpacing;
    Object& content = kit::Widget(view, "Content", {0, 0}, {width, 560}, {0, 0.5f});
    // With the pivot on the left edge the content's position is that of its left end, so at 0 the
    // row begins with level 1.
    kit::Rect(content).pivot = {0, 0.5f};
    scroll.content = &content;
    menu.contentLevelSelection = &kit::Rect(content);
    const LevelLibrary& levels = LevelLibrary::Get();
    // Goes by level number and not through the library's list, so a level that failed to load
    // still gets a card in its place.
    for (int level = 1; level <= kLevelSlots; ++level) {
        if (const LevelData* data = levels.Level(level)) {
            // Three stars belong to every level and each star pickup adds one: a level with two
            // pickups shows five slots.
            BuildLevelCard(content, *data, 3 + static_cast<int>(data->stars.size()));
        } else {
            BuildUnavailableCard(content, level, levels.Problem(level));
        }
    }

    Object& bottom = EdgeBar(page, "BottomBar", false, 130);
    bottom.AddComponent<engine::Image>().color = pal::deepBlue.WithAlpha(0.85f);
    bottom.SetLocalPosition({0, -250, 0});
    menu.bottomPage_LS = &bottom;
    kit::Label(bottom, "Hint", {0, 65}, {1600, 100},
               "Finish a level to open the next one - or watch videos to unlock it now", 40,
               pal::white, engine::TextAnchor::MiddleCenter, true, {0.5f, 0});
    return page;
}

// The set tabs; each carries its highlight (tapType[1] and tapType[2]).
void VehicleSetTabs(Object& top, Menu& menu) {
    // Indexed by the mode itself, so entry 0 stays empty and must be tested before use.
    menu.tapType.resize(3);
    // Any stored value other than 1 counts as the retro set, so one of the two tabs is lit from
    // the start whatever was saved.
    const int stored = GameData::GetCarMode() == 1 ? 1 : 2;
    for (int mode = 1; mode <= 2; ++mode) {
        engine::Button& tab = kit::MakeButton(
            top, mode == 1 ? "RallyTab" : "RetroTab", {mode == 1 ? -170.0f : 170.0f, -75},
            {320, 110}, "button_blue", pal::sky, mode == 1 ? "RALLY" : "RETRO", 50, {0.5f, 1});
        engine::Image& glow = kit::Picture(tab.GetObject(), "Highlight", {0, -62}, {300, 14},
                                           "panel_round", pal::yellow);
        // Keeps the highlight from catching touches; they belong to the tab it lies on.
        glow.raycastTarget = false;
        glow.GetObject().SetActive(mode == stored);
        menu.tapType[static_cast<std::size_t>(mode)] = &glow.GetObject();
        if (mode == 1) {
            kit::Bind(tab, menu, [](Menu& m) {
                m.OnTapCars(1);
                // The rally set needs no level: its panels come back if the retro notice hid them.
                if (m.messagePlayerUnlock) m.messagePlayerUnlock->SetActive(false);
                if (m.unlockItem) m.unlockItem->SetActive(true);
                if (m.lockItem) m.lockItem->SetActive(true);
            });
        } else {
            // The set is switched first, so that the buttons are then worked out for the retro set
            // and not for the one being left.
            kit::Bind(tab, menu, [](Menu& m) {
                m.OnTapCars(2);
                m.SetPlayerButtons();
            });
        }
    }
}

// The vehicle page's top bar: back, the set tabs and the coins (the store button follows the
// name plate).
Object& VehicleTopBar(Object& page, Menu& menu) {
    Object& top = EdgeBar(page, "TopBar", true, 150);
    top.AddComponent<engine::Image>().color = pal::deepBlue.WithAlpha(0.85f);
    top.SetLocalPosition({0, 250, 0});
    menu.topBa_Playerr = &top;
    kit::Bind(kit::MarkBack(IconButton(top, "VehicleBack", {100, -75}, {130, 120}, "button_red",
                                       pal::red, "icon_back", "", {0, 1})),
              menu, &Menu::OnPlayerSelectionClose);
    VehicleSetTabs(top, menu);
    menu.coinsTxt.push_back(&CoinsCounter(top, "VehicleCoins", {-220, -75}, {1, 1}));
    // Handed back because BuildVehiclePage adds the store button to this bar later.
    return top;
}

// The name of the vehicle on the turntable, on a plate that comes and goes with the buttons.
void VehicleNamePlate(Object& page) {
    engine::Image& plate = kit::Picture(page, "NamePlate", {0, -215}, {640, 90}, "panel_round",
                                        pal::dark.WithAlpha(0.6f), {0.5f, 1});
    // A drag that starts on the plate is not held up by it.
    plate.raycastTarget = false;
    plate.GetObject().SetLocalScale({0, 0, 0});
    // The component sits on the label, whose text it writes every frame, while the plate it scales
    // is the label's parent. The text can therefore start empty.
    kit::Label(plate.GetObject(), "VehicleName", {0, 0}, {620, 80}, "", 52, pal::white)
        .GetObject()
        .AddComponent<ShownVehicleName>()
        .plate = &plate.GetObject();
}

// The buttons that step through the set.
void VehicleSteppers(Object& page, Menu& menu) {
    engine::Button& next = IconButton(page, "NextVehicle", {-130, 0}, {170, 170}, "button_round",
                                      pal::orange, "icon_next", "", {1, 0.5f});
    next.GetObject().SetLocalScale({0, 0, 0});
    kit::Bind(next, menu, &Menu::OnNextPlayer);
    // The name plate copies this button's scale as well, so the button must be given to the menu
    // for the name to appear.
    menu.nextPlayerBtn = &next.GetObject();
    engine::Button& prev = IconButton(page, "PrevVehicle", {130, 0}, {170, 170}, "button_round",
                                      pal::orange, "icon_prev", "", {0, 0.5f});
    prev.GetObject().SetLocalScale({0, 0, 0});
    kit::Bind(prev, menu, &Menu::OnPrePlayer);
    menu.prePlayerBtn = &prev.GetObject();
}

// The open vehicle's panel holds the play button, so a locked vehicle never offers play.
void VehicleOpenPanel(Object& page, Menu& menu) {
    engine::Image& open = kit::Picture(page, "UnlockPanel", {0, 125}, {1000, 210}, "panel_round",
                                       pal::dark.WithAlpha(0.7f), {0.5f, 0});
    // Starts lowered; the menu is given the panel and raises it. The locked panel below starts
    // from the same place, since the two take turns at the same spot.
    open.GetObject().SetLocalPosition({0, -250, 0});
    menu.unlockItem = &open.GetObject();
    kit::Label(open.GetObject(), "Ready", {-230, 0}, {500, 100}, "READY TO DRIVE", 52, pal::white);
    engine::Button& play = kit::MakeButton(open.GetObject(), "VehiclePlay", {270, 0}, {380, 170},
                                           "button_green", pal::green, "PLAY", 80);
    // Hidden by its own scale, apart from the panel's position, so the menu can bring it in after
    // the panel.
    play.GetObject().SetLocalScale({0, 0, 0});
    kit::Bind(play, menu, &Menu::OnPlayAt_Player);
    menu.playPS = &play.GetObject();
}

// A locked vehicle's panel: its price, the buy button and the videos that open it.
void VehicleLockPanel(Object& page, Menu& menu) {
    engine::Image& locked = kit::Picture(page, "LockPanel", {0, 125}, {1200, 210}, "panel_round",
                                         pal::dark.WithAlpha(0.7f), {0.5f, 0});
    Object& l = locked.GetObject();
    l.SetLocalPosition({0, -250, 0});
    menu.lockItem = &l;
    kit::Picture(l, "LockIcon", {-520, 0}, {110, 110}, "icon_lock", pal::white);
    kit::Picture(l, "Coin", {-400, 0}, {70, 70}, "icon_coin", pal::yellow);
    // The price and the video count are placeholders here. BuildModels stores the real figures by
    // vehicle number, and the menu writes those of the vehicle on show.
    menu.priceText = &kit::Label(l, "VehiclePrice", {-220, 0}, {300, 100}, "0", 56, pal::yellow,
                                 engine::TextAnchor::MiddleLeft);
    engine::Button& buy = kit::MakeButton(l, "VehicleBuy", {120, 0}, {280, 150}, "button_green",
                                          pal::green, "BUY", 64);
    kit::Bind(buy, menu, &Menu::BuyCarusingCoins);
    menu.buyPS = &buy;
    engine::Button& watch =
        kit::MakeButton(l, "VehicleWatch", {430, 0}, {300, 150}, "button_yellow", pal::orange);
    kit::Bind(watch, menu, &Menu::OnWatchToUnlockCar);
    menu.watchPS = &watch;
    kit::Picture(watch.GetObject(), "Video", {-80, 0}, {80, 80}, "icon_video", pal::white);
    menu.watchToUnlockCarNText =
        &kit::Label(watch.GetObject(), "WatchCount", {40, 0}, {180, 120}, "", 56);
}

// Over both panels while the retro set is still closed.
void RetroSetNotice(Object& page, Menu& menu) {
    engine::Image& notice = kit::Picture(page, "RetroLocked", {0, 125}, {1100, 150}, "panel_round",
                                         pal::red, {0.5f, 0});
    kit::Label(notice.GetObject(), "Text", {0, 0}, {1060, 130},
               "Finish Level 5 to unlock the retro set", 50);
    // Off until the menu finds the retro set closed. The rally tab's handler switches it off again
    // and brings back the two panels.
    notice.GetObject().SetActive(false);
    menu.messagePlayerUnlock = &notice.GetObject();
}

// The page's parts in the order they are made (and drawn).
Object& BuildVehiclePage(Object& canvas, Menu& menu) {
    Object& page = kit::Fill(canvas, "PlayerSelection");
    Object& top = VehicleTopBar(page, menu);
    VehicleNamePlate(page);
    kit::Bind(IconButton(top, "VehicleShop", {-480, -75}, {130, 120}, "button_yellow", pal::orange,
                         "icon_cart", "", {1, 1}),
              menu, &Menu::OnShop);
    VehicleSteppers(page, menu);
    VehicleOpenPanel(page, menu);
    VehicleLockPanel(page, menu);
    RetroSetNotice(page, menu);
    return page;
}
Object& BuildStore(Object& canvas, Menu& menu) {
    Object& page = kit::Fill(canvas, "Shop");
    page.AddComponent<engine::Image>().color = pal::sky;
    // Kept active but out of view to the right; the menu slides it in as it does the level page.
    page.SetLocalPosition({2500, 0, 0});
    menu.storePage = &page;

    Object& top = EdgeBar(page, "TopBar", true, 150);
    top.AddComponent<engine::Image>().color = pal::deepBlue;
    top.SetLocalPosition({0, 258, 0});
    menu.topBar_Store = &top;
    kit::Bind(kit::MarkBack(IconButton(top, "ShopBack", {100, -75}, {130, 120}, "button_red",
                                       pal::red, "icon_back", "", {0, 1})),
              menu, &Menu::OnShopClose);
    kit::Label(top, "Title", {0, -75}, {800, 120}, "STORE", 80, pal::white,
               engine::TextAnchor::MiddleCenter, true, {0.5f, 1});
    menu.coinsTxt.push_back(&CoinsCounter(top, "ShopCoins", {-220, -75}, {1, 1}));

    // One card per product on sale: bundles on the upper row, coin packs below.
    const int upper[] = {1, 2, 3, 9, 15, 16};
    const int lower[] = {4, 5, 6, 7, 8};
    auto card = [&](int item, Vec2 at) {
        // Each number in the two lists must be a product that FindProduct knows, because the
        // result is read at once without a test.
        const sdk::billing::Product* p = sdk::billing::FindProduct(item);
        // What can be bought again and again is a coin pack, so this one flag picks the coin icon
        // and its colour.
        const bool coins = p->consumable;
        // From item 15 on a product is a deal: its card is yellow and carries a red flag. In the
        // lists above these are 15 and 16.
        const bool deal = item >= 15;
        engine::Button& b = kit::MakeButton(page, "ShopItem" + std::to_string(item), at, {280, 320},
                                            "card_shop", deal ? pal::yellow : pal::panel);
        Object& o = b.GetObject();
        kit::Picture(o, "Icon", {0, 60}, {120, 120},
                     coins ? "icon_coin" : (item == 1 ? "icon_noads" : "icon_star"),
                     coins ? pal::yellow : pal::orange);
        kit::Label(o, "Title", {0, -40}, {260, 80}, std::string(p->title), 30, pal::dark);
        engine::Image& tag =
            kit::Picture(o, "PriceTag", {0, -115}, {200, 64}, "button_green", pal::green);
        kit::Label(tag.GetObject(), "Price", {0, 0}, {200, 60}, std::string(p->price), 36);
        if (deal) {
            engine::Image& flag =
                kit::Picture(o, "Deal", {90, 140}, {120, 50}, "panel_round", pal::red);
            kit::Label(flag.GetObject(), "Text", {0, 0}, {120, 50}, "DEAL", 30);
        }
        // The number is captured by value, because the lambda outlives this call and its
        // parameter.
        kit::Bind(b, menu, [item](Menu& m) { m.PurchaseItem(item); });
    };
    // Six cards at x -750, -450 and so on to 750. They are 280 wide and 300 apart, which leaves
    // gaps of 20.
    for (int i = 0; i < 6; ++i)
        card(upper[i], {-750.0f + 300.0f * static_cast<float>(i), 170});
    // Five cards in the same columns end at 450; the sixth column, at 750, is taken by the free
    // coins card below.
    for (int i = 0; i < 5; ++i)
        card(lower[i], {-750.0f + 300.0f * static_cast<float>(i), -190});
    engine::Button& free =
        kit::MakeButton(page, "ShopFreeCoins", {750, -190}, {280, 320}, "card_shop", pal::green);
    kit::Picture(free.GetObject(), "Icon", {0, 60}, {120, 120}, "icon_video", pal::white);
    kit::Label(free.GetObject(), "Title", {0, -60}, {260, 120}, "FREE\n500 COINS", 36);
    kit::Bind(free, menu, &Menu::OnWatchToGetCoins);
    kit::Bind(free, menu, &Menu::ShowRewardVideo);

    Object& bottom = EdgeBar(page, "BottomBar", false, 130);
    bottom.AddComponent<engine::Image>().color = pal::deepBlue;
    bottom.SetLocalPosition({0, -258, 0});
    menu.bottomBar_Store = &bottom;
    kit::Bind(kit::MakeButton(bottom, "ShopRestore", {0, 65}, {440, 100}, "button_blue", pal::sky,
                              "RESTORE PURCHASES", 36, {0.5f, 0}),
              menu, &Menu::RestorePurchases);
    return page;
}

Object& BuildOffers(Object& canvas, Menu&) {
    Object& root = kit::Fill(canvas, "Offers");
    auto& offers = root.AddComponent<PopUpOffers>();
    struct Offer {
        const char* name;
        PopUpType type;
        const char* header;
        const char* description;
        const char* price;
    };
    // The prices here are plain text for the buttons. They are not looked up in the products as
    // the store's are, so a change of price has to be made here too.
    const Offer list[] = {
        {"LevelsOffer", PopUpType::unlockAllLevels, "UNLOCK ALL LEVELS",
         "Play every level right now - no waiting, no videos", "$2.99"},
        {"VehiclesOffer", PopUpType::unlockAllJeep, "UNLOCK ALL VEHICLES",
         "Every rally truck and retro car is yours", "$3.99"},
    };
    for (const Offer& o : list) {
        Object& panel = kit::Fill(root, o.name);
        panel.AddComponent<engine::Image>().color = pal::dim;
        // Each offer is a full-screen panel at scale zero, so both exist from the start and
        // neither is seen until one is grown.
        panel.SetLocalScale({0, 0, 0});
        engine::Image& box =
            kit::Picture(panel, "Box", {0, 0}, {1000, 600}, "panel_round", pal::panel);
        Object& b = box.GetObject();
        engine::Image& ribbon = kit::Picture(b, "Ribbon", {0, 260}, {760, 130}, "ribbon", pal::red);
        PopUpData data;
        data.popUpType = o.type;
        data.popUpContent = &panel;
        data.headerText =
            &kit::Label(ribbon.GetObject(), "Header", {0, 0}, {740, 120}, o.header, 56);
        kit::Picture(b, "Icon", {0, 90}, {170, 170}, "icon_star", pal::yellow);
        data.descriptionText =
            &kit::Label(b, "Description", {0, -40}, {900, 80}, o.description, 40, pal::dark);
        // The button names are built from the offer's name, giving "LevelsOfferBuy" and
        // "LevelsOfferClose". The page table lists the close buttons by these names.
        const std::string name = o.name;
        // Both offers bind the same two handlers, and nothing here says which offer was tapped;
        // PopUpOffers must know which one it has up.
        kit::Bind(kit::MakeButton(b, name + "Buy", {150, -200}, {340, 130}, "button_green",
                                  pal::green, std::string("BUY ") + o.price, 48),
                  offers, &PopUpOffers::Buy);
        kit::Bind(kit::MarkBack(kit::MakeButton(b, name + "Close", {-200, -200}, {240, 130},
                                                "button_red", pal::red, "LATER", 44)),
                  offers, &PopUpOffers::Close);
        // Added once the panel and both labels are filled in, since the list stores the entry as
        // it is at this moment.
        offers.popUpList.push_back(data);
    }
    return root;
}

Object& BuildExitPage(Object& canvas, Menu& menu) {
    Object& page = kit::Fill(canvas, "ExitPage");
    // The dimming image covers the whole page and lies between the question and the menu behind
    // it.
    page.AddComponent<engine::Image>().color = pal::dim;
    engine::Image& box = kit::Picture(page, "Box", {0, 0}, {900, 480}, "panel_round", pal::panel);
    kit::Label(box.GetObject(), "Question", {0, 100}, {820, 160}, "Leave the park already?", 60,
               pal::dark);
    kit::Bind(kit::MakeButton(box.GetObject(), "ExitQuit", {-180, -120}, {300, 130}, "button_red",
                              pal::red, "QUIT", 56),
              menu, &Menu::OnQuit);
    kit::Bind(kit::MarkBack(kit::MakeButton(box.GetObject(), "ExitCancel", {180, -120}, {300, 130},
                                            "button_green", pal::green, "STAY", 56)),
              menu, &Menu::HideExitPage);
    // Switched off as a whole and not moved or scaled like the sliding pages, so showing it is a
    // matter of switching it on.
    page.SetActive(false);
    menu.exitPage = &page;
    return page;
}

Object& BuildLoadingPage(Object& canvas, Menu& menu) {
    Object& page = kit::Fill(canvas, "Loading");
    page.AddComponent<engine::Image>().color = pal::deepBlue;
    kit::Label(page, "Title", {0, 120}, {1200, 160}, "LOADING...", 110, pal::white);
    engine::Image& track =
        kit::Picture(page, "Track", {0, -20}, {1000, 50}, "panel_round", pal::dark.WithAlpha(0.5f));
    engine::Image& bar = kit::Picture(track.GetObject(), "LoadingBar", {0, 0}, {1000, 50},
                                      "panel_round", pal::green);
    // A filled image is cut off at its fill amount without being squeezed, so the bar, which is as
    // large as its track, uncovers the track's length as the amount rises.
    bar.type = engine::Image::Type::Filled;
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    bar.GetObject().AddComponent<LoadingBarFill>();
    menu.loadingMsg = &kit::Label(page, "LoadingTip", {0, -160}, {1600, 120}, "", 44, pal::yellow);
    BuildControlsCard(page, {0, -375});
    // Switched off after the bar has its component, so that showing the page enables the component
    // and starts the bar from empty.
    page.SetActive(false);
    menu.loadingPage = &page;
    return page;
}

// One model, price and video count per vehicle of each set of the catalogue, by vehicle number
// (entry 0 unused).
void BuildModels(Menu& menu, Object& turntable) {
    const VehicleCatalogue& catalogue = VehicleCatalogue::Get();
    // Fills three lists of one set in step. Each has one entry more than the set, so a vehicle's
    // number is its index in all three.
    const auto build = [&](int mode, const char* prefix, std::vector<engine::Ref<Object>>& models,
                           std::vector<int>& price, std::vector<int>& videos) {
        const std::vector<VehicleEntry>& set = catalogue.Set(mode);
        models.assign(set.size() + 1, nullptr);
        price.assign(set.size() + 1, 0);
        videos.assign(set.size() + 1, 0);
        // The catalogue's set counts from 0 and the menu's lists from 1: vehicle 1 is set[0] and
        // goes into models[1].
        for (std::size_t v = 1; v <= set.size(); ++v) {
            Object& car = BuildShowroomModel(&turntable, prefix + std::to_string(v), mode,
                                             static_cast<int>(v), false);
            // A position under the turntable, so the model turns with it. All the models share
            // this one spot, so no more than one can be on show at a time.
            car.SetLocalPosition(kTurntableSpot);
            models[v] = &car;
            price[v] = set[v - 1].price;
            videos[v] = set[v - 1].videos;
        }
    };
    build(1, "Rally", menu.rallyCars, menu.price, menu.watchNTime);
    build(2, "Retro", menu.retroCars, menu.retroPrice, menu.retroWatchNTime);
    // A separate copy of the first rally vehicle, made besides the one in the set's list, so the
    // menu can switch it without touching that list.
    Object& shown = BuildShowroomModel(&turntable, "DefaultCar", 1, 1);
    shown.SetLocalPosition(kTurntableSpot);
    menu.defaultCar = &shown;
}

// ---- the page table ----

// The scene's pages and the other parts of its canvas, in the order they are laid out (and
// drawn). A page is one row here and its builder.
constexpr MenuPage kPages[] = {
    {.root = "MainMenu",
     .build = BuildMainMenu,
     .atStart = true,
     .name = "Menu",
     .id = MenuPageId::Menu,
     .in = "TweenMenu",
     .out = &Menu::DeTweenMenu,
     .fromStore = 0.25f,
     .mainButtons = {"BottomBar/MenuPlay"}},
    {.root = "Settings",
     .build = BuildSettings,
     .from = "MainMenu",
     .opener = "MenuSettings",
     .name = "Settings",
     .id = MenuPageId::Settings,
     .in = "TweenSettings",
     .out = &Menu::DeTweenSettings,
     .back = &Menu::OnSettingsClose,
     .fromStore = 0.25f,
     .mainButtons = {"SoundToggle"}},
    // The player's settings, opened from the settings panel and closed back to it.
    {.root = "OptionsPage",
     .build = BuildMenuSettingsPage,
     .from = "Settings",
     .opener = "OptMoreBtn",
     .name = "Options",
     .mainButtons = {"Box/OptClose"}},
    {.root = "LevelSelection",
     .build = BuildLevelPage,
     .from = "MainMenu",
     .opener = "MenuPlay",
     .name = "LevelSelection",
     .id = MenuPageId::LevelSelection,
     .in = "TweenLevelSelection",
     .out = &Menu::DeTweenLevelSelection,
     .back = &Menu::OnLevelSeletionClose,
     .fromStore = 0.3f,
     // The stored level's card once the page comes up (Menu::TweenLevelSelection).
     .mainButtons = {"Scroll/Content/Level1"}},
    {.root = "PlayerSelection",
     .build = BuildVehiclePage,
     .from = "LevelSelection",
     .opener = "Level1",
     .name = "PlayerSelection",
     .id = MenuPageId::PlayerSelection,
     .in = "TweenPlayerSelection",
     .out = &Menu::DeTweenPlayerSelection,
     .back = &Menu::OnPlayerSelectionClose,
     .fromStore = 0.3f,
     // PLAY for an owned vehicle; for a locked one BUY or WATCH, whichever the coins allow
     // (Menu::CheckPlayerDetail).
     .mainButtons = {"UnlockPanel/VehiclePlay", "LockPanel/VehicleBuy", "LockPanel/VehicleWatch"}},
    {.root = "Shop",
     .build = BuildStore,
     .from = "MainMenu",
     .opener = "MenuShop",
     .name = "Shop",
     .id = MenuPageId::Shop,
     .in = "TweenStore",
     .out = &Menu::DeTweenStore,
     .back = &Menu::OnShopClose,
     .mainButtons = {"ShopItem1"}},
    // An offer comes up by itself: its main button is the one that closes it.
    {.root = "Offers",
     .build = BuildOffers,
     .mainButtons = {"LevelsOffer/Box/LevelsOfferClose", "VehiclesOffer/Box/VehiclesOfferClose"}},
    {.root = "PopUp",
     .build = [](Object& canvas, Menu&) -> Object& { return BuildPopUp(canvas).GetObject(); },
     .mainButtons = {"Panel/OkGroup/PopUpOk", "Panel/YesNoGroup/PopUpYes", "Panel/PopUpRetry"}},
    {.root = "ExitPage",
     .build = BuildExitPage,
     .from = "MainMenu",
     .opener = "MenuExit",
     .mainButtons = {"Box/ExitCancel"}},
    {.root = "Loading",
     .build = BuildLoadingPage,
     .from = "PlayerSelection",
     .opener = "VehiclePlay"},
    {.root = "FpsCounter",
     .build = [](Object& canvas, Menu&) -> Object& { return BuildFpsCounter(canvas); }},
};

// Each page the menu's operations name is here once, with its operations; a page they do not
// name comes from a page and has none.
constexpr bool PagesAreWhole() {
    // Relies on Other being the last id and on the ids before it running from 0 without gaps.
    for (int id = 0; id < static_cast<int>(MenuPageId::Other); ++id) {
        int rows = 0;
        for (const MenuPage& p : kPages)
            rows += p.name && p.id == static_cast<MenuPageId>(id) ? 1 : 0;
        // Zero rows means a page was left out and two means it was entered twice; either one stops
        // the build. Rows without a name are not counted.
        if (rows != 1) return false;
    }
    for (const MenuPage& p : kPages) {
        // A named page with the id Other, such as the options page, must say which page it comes
        // from and must have no operations of its own.
        if (p.name && p.id == MenuPageId::Other && (p.in || p.out || p.back || !p.from))
            return false;
        // The ways in and out are required, but the way back is not: the main menu has none, as
        // there is no page behind it.
        if (p.name && p.id != MenuPageId::Other && (!p.in || !p.out)) return false;
    }
    return true;
}
// GCC's sanitiser builds cannot test member pointers at compile time; the normal build checks.
#ifndef __SANITIZE_ADDRESS__
static_assert(PagesAreWhole(), "every page the menu names has one row with its operations");
#endif

}  // namespace

std::span<const MenuPage> MenuScenePages() {
    // The table lasts as long as the program, so the span may be kept, as the menu does in its
    // pages.
    return kPages;
}

// ---- the scene ----

void BuildMenuScene() {
    // The order matters: the showroom gives the menu its camera and turntable, and the music must
    // be set up before the pages, because the settings panel connects its slider to it.
    RegisterClickSound();
    SettingsEffects::ApplyAll();
    const Showroom showroom = BuildShowroom();

    Object& music = Object::Create("MenuMusic");
    auto& source = music.AddComponent<engine::AudioSource>();
    source.clip = MenuMusicClip();
    source.bus = engine::AudioBus::Music;
    source.loop = true;
    source.playOnAwake = true;
    // It has no slider yet. BuildSettings looks this component up and gives it the volume slider.
    music.AddComponent<SoundBaseOnSlider>();

    Object& menuObj = Object::Create("Menu");
    Menu& menu = menuObj.AddComponent<Menu>();
    menu.cam = showroom.camera;
    // Has to come before the pages are built, since BuildSettings reads it without a test.
    menu.bgSource = &source;
    BuildModels(menu, *showroom.turntable);

    Object& canvas = Object::Create("Canvas");
    // The whole 1920 × 1080 layout shows at every window shape; edge bars reach the edges.
    canvas.AddComponent<engine::Canvas>().scaleMode = engine::Canvas::ScaleMode::FitReference;
    menu.pages = MenuScenePages();
    // Builds the rows in table order, which is also the drawing order, so a later page such as the
    // loading page covers the earlier ones.
    for (const MenuPage& page : menu.pages) {
        Object& root = page.build(canvas, menu);
        // The paths in the table start below the page's root, so "Box/ExitCancel" is looked for
        // inside ExitPage.
        MarkMainButtons(root, page.mainButtons);
        // One root per row in the same order, so that pageRoots[i] belongs to pages[i].
        menu.pageRoots.emplace_back(&root);
    }
}

}  // namespace game
