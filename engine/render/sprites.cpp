#include "engine/render/sprites.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/render/icon_painter.h"

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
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

}  // namespace

SpriteLook LookOf(std::string_view sprite) {
    SpriteLook look;
    if (sprite.empty()) return look;
    const std::string s = Lower(sprite);
    if (Has(s, "button")) {
        look.kind = SpriteLook::Kind::RoundedRect;
        look.style = 1;
        look.shadow = 0.28f;
        look.radius = Has(s, "round") || Has(s, "circle") ? 0.5f : 0.3f;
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

int IconLibrary::Place(int cells) {
    for (;;) {
        int first = nextCell_;
        if (first % kGrid + cells > kGrid) first = (first / kGrid + 1) * kGrid;  // one row each
        if (first + cells <= rows_ * kGrid) {
            nextCell_ = first + cells;
            return first;
        }
        Grow();
    }
}

void IconLibrary::Grow() {
    rows_ *= 2;
    ++generation_;
    entries_.clear();
    painted_.clear();
    cells_.assign(cells_.size(), -1);
    nextCell_ = 0;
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

const IconLibrary::Entry& IconLibrary::Get(const std::string& name) {
    if (auto it = entries_.find(name); it != entries_.end()) return it->second;
    Entry e;
    const PictureDef* def = FindPicture(name);
    if (!def) return entries_[name] = e;
    const auto index = static_cast<std::size_t>(def - Pictures().data());
    if (cells_.size() < Pictures().size()) cells_.resize(Pictures().size(), -1);
    const int cells = std::clamp(static_cast<int>(std::lround(def->aspect)), 1, kGrid);
    const int width = kCell * cells;
    if (cells_[index] < 0) {
        const int first = Place(cells);
        cells_[index] = first;
        IconPainter painter(width, kCell);
        def->paint(painter);
        painted_.push_back(
            {(first % kGrid) * kCell, (first / kGrid) * kCell, width, kCell, painter.Pixels()});
    }
    const int x = (cells_[index] % kGrid) * kCell;
    const int y = (cells_[index] / kGrid) * kCell;
    const float invW = 1.0f / static_cast<float>(kAtlasSize);
    const float invH = 1.0f / static_cast<float>(Height());
    // Half a texel in so that filtering never reaches the next cell.
    e.found = true;
    e.uv0 = {(static_cast<float>(x) + 0.5f) * invW, (static_cast<float>(y + kCell) - 0.5f) * invH};
    e.uv1 = {(static_cast<float>(x + width) - 0.5f) * invW, (static_cast<float>(y) + 0.5f) * invH};
    e.aspect = static_cast<float>(cells);
    return entries_[name] = e;
}

}  // namespace engine
