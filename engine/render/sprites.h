#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/icon_painter.h"
#include "engine/ui/color.h"

namespace engine {

// How a sprite name is drawn. The widget's colour tints whatever the sprite draws.
//   ""                  a plain rectangle of the widget's colour
//   "panel_*", "card_*" rounded panels (cards carry a soft shadow)
//   "button_<colour>"   a glossy rounded button in that colour (green, red, yellow, blue,
//                       purple, orange, grey, white); "button_round" is a round one
//   "circle", "disc"    a filled circle; "ring" a ring (radial fills run along it)
//   "knob"              a slider knob; "*track*" a pill-shaped groove
//   "loading_bg", "*_bg", "backdrop"  a full-page backdrop: a soft gradient with a pattern
//   "icon_*" and the other picture names (see IconLibrary::Names)  a picture drawn in code
// An unknown name is drawn as a rounded rectangle of the widget's colour.
struct SpriteLook {
    enum class Kind { Plain, RoundedRect, Disc, Ring, Picture, Backdrop };
    Kind kind = Kind::Plain;
    Color base = Color::white;  // multiplied by the widget's colour
    float radius = 0.22f;       // corner radius, a share of the shorter side
    int style = 0;              // 0 flat, 1 button, 2 panel
    float shadow = 0;           // drop shadow strength
    float thickness = 0.16f;    // ring thickness, a share of the diameter
    std::string picture;        // the picture's name in the library
};

SpriteLook LookOf(std::string_view sprite);

// The pictures drawn in code, by name, painted on first use into cells of one RGBA atlas (wide
// pictures take several cells in a row, tall ones several rows; names for the same picture share
// its cells). The atlas holds the pictures asked for so far, in the order they were first asked
// for, each in the first place in reading order where its cells are free: it starts one row of
// cells tall and doubles when a picture finds no room, and then every picture is placed and
// painted anew as it is asked for again (Generation). A picture the game asked to be painted
// again (RepaintPicture) is painted anew in its cells the next time it is asked for. The library
// keeps no pixels once the renderer has taken what was painted.
class IconLibrary {
  public:
    static constexpr int kCell = 128;
    static constexpr int kGrid = 16;
    static constexpr int kAtlasSize = kCell * kGrid;  // the atlas's width

    struct Entry {
        bool found = false;
        Vec2 uv0{0, 0}, uv1{0, 0};  // lower-left and upper-right in the atlas
        float aspect = 1;           // width over height
    };
    // A picture painted and not yet taken: its place in the atlas, in texels from the top left,
    // and its RGBA pixels, top row first.
    struct Painted {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };

    // The picture, painted now if it is new or asked to be painted again; found is false for a
    // name without a picture. Asking for a picture may grow the atlas: the entries given before
    // are then void.
    const Entry& Get(const std::string& name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();

    // The atlas's height in texels: its rows of cells.
    int Height() const { return rows_ * kCell; }
    // Counts the atlas's growths: on a new one, the places and entries given before are void
    // (and the pictures taken before are no longer in the atlas).
    int Generation() const { return generation_; }
    // The pictures painted since the last call; the library keeps none of their pixels.
    std::vector<Painted> TakePainted() { return std::move(painted_); }
    std::size_t Count() const { return entries_.size(); }

  private:
    // The first cell of a block that many cells wide and tall, the atlas grown when it has no
    // room.
    int Place(int wide, int tall);
    void Grow();
    struct Known {
        Entry entry;
        std::size_t index = 0;  // in Pictures
    };
    void Paint(std::size_t index);

    std::unordered_map<std::string, Known> entries_;
    std::vector<Painted> painted_;
    // Each registered picture's first cell (-1 while not placed) and the version of it painted,
    // in the order of Pictures.
    std::vector<int> cells_;
    std::vector<long> versions_;
    std::vector<bool> used_;  // the cells taken, row by row
    int rows_ = 1;
    int generation_ = 0;
};

// A picture drawn in code: how wide it is (width over height), how to paint it and how many
// cells tall it is (a cell is IconLibrary::kCell texels).
struct PictureDef {
    const char* name;
    const char* words;  // matched in a sprite name ("|" separates alternatives)
    float aspect;
    void (*paint)(IconPainter&);
    int rows = 1;
};
// Hands over the game's pictures, once a process before anything is drawn (later calls change
// nothing). Names and words are the game's string literals.
void SetPictures(std::vector<PictureDef> pictures);
// The picture for a sprite name (case-insensitive; "icon_" and similar prefixes ignored):
// exact names first, then the first picture whose word the name contains; null for none.
const PictureDef* FindPicture(std::string_view name);
const std::vector<PictureDef>& Pictures();
// Asks for the picture of that name (as FindPicture finds it) to be painted again when it is next
// drawn: one painted from what the game holds at the time (a level's map) after that changed.
void RepaintPicture(std::string_view name);
// How often the registered picture at that index of Pictures was asked to be painted again.
long PictureVersion(std::size_t index);
// The font letters in pictures are cut from (null: pictures without letters).
class FontAtlas;
void SetPictureFont(FontAtlas* font);
// A letter of that font's bold (or regular) face as a shape for IconPainter, its ink box centred
// at c and `height` tall; nothing at all while no font is set.
IconPainter::Shape PictureLetter(std::uint32_t cp, Vec2 c, float height, bool bold = true);

}  // namespace engine
