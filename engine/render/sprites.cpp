/*
 * Turns a sprite's name into a way to draw it, and packs named pictures into an atlas that grows.
 * LookOf tests fragments of the lower-cased name in a fixed order, then tries the picture library,
 * then settles for a soft rectangle. IconLibrary::Get finds a picture, has Place reserve cells for
 * it and Paint queue its pixels in painted_, and caches the texture coordinates. When no room is
 * left, Grow doubles the rows and forgets every placement, so coordinates from an earlier
 * generation_ no longer hold.
 */
#include "engine/render/sprites.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/render/icon_painter.h"

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII, hence the cast to unsigned char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Has(const std::string& s, const char* word) {
    return s.find(word) != std::string::npos;
}

struct NamedColor {
    const char* name;
    Color color;
};

// The button colours of the game's palette: bright and a little warm.
const NamedColor kButtonColors[] = {
    {"green", {0.30f, 0.78f, 0.30f, 1}}, {"red", {0.93f, 0.30f, 0.27f, 1}},
    {"yellow", {1.0f, 0.78f, 0.16f, 1}}, {"orange", {1.0f, 0.58f, 0.15f, 1}},
    {"blue", {0.22f, 0.58f, 0.95f, 1}},  {"purple", {0.62f, 0.38f, 0.90f, 1}},
    {"pink", {0.96f, 0.42f, 0.68f, 1}},  {"grey", {0.62f, 0.66f, 0.72f, 1}},
    {"gray", {0.62f, 0.66f, 0.72f, 1}},  {"white", {1, 1, 1, 1}},
    {"dark", {0.22f, 0.25f, 0.32f, 1}},  {"black", {0.15f, 0.16f, 0.2f, 1}},
    {"cyan", {0.2f, 0.8f, 0.9f, 1}},
};

// The cells a picture takes across and down.
struct Cells {
    int wide, tall;
};
// The width follows from the clamped height: aspect 1.5 with 2 rows gives 3 by 2 cells, if kGrid
// allows. Place relies on the upper clamp, since a picture wider than kGrid would never fit
// however many rows were added.
Cells CellsOf(const PictureDef& d) {
    constexpr int kGrid = IconLibrary::kGrid;
    const int tall = std::clamp(d.rows, 1, kGrid);
    return {
        std::clamp(static_cast<int>(std::lround(d.aspect * static_cast<float>(tall))), 1, kGrid),
        tall};
}

}  // namespace

// The first matching test wins, so their order is part of the result: "circle_button" is a button
// with radius 0.5, not a disc.
SpriteLook LookOf(std::string_view sprite) {
    SpriteLook look;
    if (sprite.empty()) return look;
    const std::string s = Lower(sprite);
    if (Has(s, "button")) {
        look.kind = SpriteLook::Kind::RoundedRect;
        look.style = 1;
        look.shadow = 0.28f;
        look.radius = Has(s, "round") || Has(s, "circle") ? 0.5f : 0.3f;
        // There is no break, so the last match in the table wins: "button_dark_blue" comes out
        // dark, because "dark" stands after "blue".
        for (const NamedColor& c : kButtonColors) {
            if (Has(s, c.name)) look.base = c.color;
        }
        return look;
    }
    if (Has(s, "knob") || Has(s, "handle") || Has(s, "thumb")) {
        look.kind = SpriteLook::Kind::RoundedRect;
        look.style = 1;
        look.radius = 0.5f;
        look.shadow = 0.35f;
        return look;
    }
    if (s == "circle" || s == "disc" || s == "dot" || Has(s, "circle_fill")) {
        look.kind = SpriteLook::Kind::Disc;
        return look;
    }
    if (Has(s, "ring") && !Has(s, "ribbon")) {
        look.kind = SpriteLook::Kind::Ring;
        look.thickness = Has(s, "thin") ? 0.08f : 0.16f;
        return look;
    }
    if (Has(s, "track") || Has(s, "slot") || Has(s, "groove")) {
        look.kind = SpriteLook::Kind::RoundedRect;
        look.radius = 0.5f;
        return look;
    }
    // Comes before the panel test, so "panel_bg" becomes a Backdrop and not a rounded panel.
    if (Has(s, "loading") || Has(s, "backdrop") || Has(s, "_bg") || Has(s, "splash") || s == "bg" ||
        s == "background") {
        look.kind = SpriteLook::Kind::Backdrop;
        return look;
    }
    if (Has(s, "card")) {
        look.kind = SpriteLook::Kind::RoundedRect;
        look.style = 2;
        look.radius = 0.12f;
        look.shadow = 0.3f;
        return look;
    }
    // Shape and finish are chosen separately: "progress_bar_flat" gets radius 0.5 from "bar", and
    // style 0 with no shadow from "flat".
    if (Has(s, "panel") || Has(s, "frame") || Has(s, "bar") || Has(s, "box_round") ||
        Has(s, "rounded") || Has(s, "pill") || Has(s, "bg_round")) {
        look.kind = SpriteLook::Kind::RoundedRect;
        look.style = Has(s, "flat") ? 0 : 2;
        look.radius = Has(s, "pill") || Has(s, "bar") ? 0.5f : 0.2f;
        look.shadow = Has(s, "flat") ? 0.0f : 0.18f;
        return look;
    }
    if (Has(s, "square") || s == "white" || s == "rect") {
        return look;  // a plain rectangle
    }
    if (IconLibrary::Has(sprite)) {  // as written: camel case splits words
        look.kind = SpriteLook::Kind::Picture;
        look.picture = std::string(sprite);
        return look;
    }
    // Unknown: a soft rounded rectangle reads better than a hard one.
    look.kind = SpriteLook::Kind::RoundedRect;
    look.radius = 0.18f;
    return look;
}

// Takes the first free block, scanning row by row, marks it used and returns its top left cell as
// row * kGrid + column. If nothing fits it grows the atlas and scans again, which unplaces every
// other picture.
int IconLibrary::Place(int wide, int tall) {
    auto free = [&](int row, int col) {
        // Checked before used_ is read: it keeps the index in range and stops a block from
        // wrapping into the next row.
        if (col + wide > kGrid || row + tall > rows_) return false;
        for (int r = row; r < row + tall; ++r)
            for (int c = col; c < col + wide; ++c)
                if (used_[static_cast<std::size_t>(r * kGrid + c)]) return false;
        return true;
    };
    for (;;) {
        used_.resize(static_cast<std::size_t>(rows_ * kGrid), false);
        for (int at = 0; at < rows_ * kGrid; ++at) {
            if (!free(at / kGrid, at % kGrid)) continue;
            for (int r = at / kGrid; r < at / kGrid + tall; ++r)
                for (int c = at % kGrid; c < at % kGrid + wide; ++c)
                    used_[static_cast<std::size_t>(r * kGrid + c)] = true;
            return at;
        }
        Grow();
    }
}

// Cached coordinates were scaled to the old height and queued pixels aim at old cells, so both are
// dropped along with the placements. Pictures come back one at a time, each placed and painted
// again by its next Get.
void IconLibrary::Grow() {
    rows_ *= 2;
    ++generation_;
    entries_.clear();
    painted_.clear();
    cells_.assign(cells_.size(), -1);
    used_.assign(static_cast<std::size_t>(rows_ * kGrid), false);
}

bool IconLibrary::Has(std::string_view name) {
    return FindPicture(name) != nullptr;
}

std::vector<std::string> IconLibrary::Names() {
    std::vector<std::string> names;
    for (const PictureDef& d : Pictures())
        names.emplace_back(d.name);
    return names;
}

// The reference points into entries_, which Grow clears, so a later Get for another name can
// invalidate it; copy the entry to keep it longer.
const IconLibrary::Entry& IconLibrary::Get(const std::string& name) {
    if (auto it = entries_.find(name); it != entries_.end()) {
        const Known& k = it->second;
        // A picture whose version has moved on is repainted into the cells it already has, so its
        // cached coordinates stay the same.
        if (k.entry.found && versions_[k.index] != PictureVersion(k.index)) Paint(k.index);
        return k.entry;
    }
    Known k;
    const PictureDef* def = FindPicture(name);
    // An unknown name is stored as a default entry, so asking again ends at the lookup above.
    if (!def) return entries_[name].entry;
    k.index = static_cast<std::size_t>(def - Pictures().data());
    if (cells_.size() < Pictures().size()) {
        cells_.resize(Pictures().size(), -1);
        versions_.resize(Pictures().size(), 0);
    }
    const auto [wide, tall] = CellsOf(*def);
    if (cells_[k.index] < 0) {
        cells_[k.index] = Place(wide, tall);
        Paint(k.index);
    }
    const int x = (cells_[k.index] % kGrid) * kCell;
    const int y = (cells_[k.index] / kGrid) * kCell;
    const int width = kCell * wide, height = kCell * tall;
    const float invW = 1.0f / static_cast<float>(kAtlasSize);
    // Read after Place, which may have grown the atlas.
    const float invH = 1.0f / static_cast<float>(Height());
    // Half a texel in so that filtering never reaches the next cell.
    Entry& e = k.entry;
    e.found = true;
    // uv0 takes the bottom edge of the block and uv1 the top, so v runs from larger to smaller
    // between them.
    e.uv0 = {(static_cast<float>(x) + 0.5f) * invW, (static_cast<float>(y + height) - 0.5f) * invH};
    e.uv1 = {(static_cast<float>(x + width) - 0.5f) * invW, (static_cast<float>(y) + 0.5f) * invH};
    // This is the shape in whole cells, not the picture's own figure: aspect 1.4 with one row
    // rounds to 1 by 1 and gives 1.0.
    e.aspect = static_cast<float>(wide) / static_cast<float>(tall);
    return (entries_[name] = k).entry;
}

// Needs cells_[index] to be set already, as the queued rectangle is worked out from it. Recording
// the version last is what lets Get notice a later change.
void IconLibrary::Paint(std::size_t index) {
    const PictureDef& def = Pictures()[index];
    const auto [wide, tall] = CellsOf(def);
    IconPainter painter(kCell * wide, kCell * tall);
    def.paint(painter);
    painted_.push_back({(cells_[index] % kGrid) * kCell, (cells_[index] / kGrid) * kCell,
                        kCell * wide, kCell * tall, painter.Pixels()});
    versions_[index] = PictureVersion(index);
}

}  // namespace engine
