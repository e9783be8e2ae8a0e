// The engine's list of pictures drawn in code: the game hands its pictures over at start, and
// sprite names are matched against them here.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/render/font_atlas.h"
#include "engine/render/icon_painter.h"
#include "engine/render/sprites.h"

namespace engine {
namespace {

// Not owned here. While it is null or not loaded, PictureLetter gives a shape that covers nothing.
FontAtlas* gFont = nullptr;

// Filled once with a non-empty list and not changed after, so the pointers FindPicture returns and
// the indexes PictureVersion takes stay valid.
std::vector<PictureDef>& Registered() {
    static std::vector<PictureDef> pictures;
    return pictures;
}

// Repaint counts, index for index with Registered(). It stays empty until the first repaint, and a
// missing entry counts as 0.
std::vector<long>& Versions() {
    static std::vector<long> versions;
    return versions;
}

// Only the first prefix found in list order goes, and only once: "Btn-Icon Play" becomes
// "btn_icon_play", then "icon_play".
std::string Normalize(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : s)
        if (c == '-' || c == ' ') c = '_';
    for (const char* prefix : {"icon_", "ic_", "img_", "spr_", "sprite_", "btn_", "ui_"}) {
        if (s.rfind(prefix, 0) == 0) {
            s = s.substr(std::strlen(prefix));
            break;
        }
    }
    return s;
}

// Digits separate words just as underscores do and are dropped, so "star2_big" gives "star" and
// "big", and "10" gives no tokens.
std::vector<std::string> Tokens(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == '_' || std::isdigit(static_cast<unsigned char>(c))) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// The word's tokens appear in a row in the name, each as the start of a name token.
bool Matches(const std::vector<std::string>& name, const std::vector<std::string>& word) {
    // An empty word would pass the loop below without a comparison and so match every name.
    if (word.empty() || word.size() > name.size()) return false;
    for (std::size_t i = 0; i + word.size() <= name.size(); ++i) {
        bool all = true;
        for (std::size_t k = 0; k < word.size() && all; ++k)
            all = name[i + k].rfind(word[k], 0) == 0;
        if (all) return true;
    }
    return false;
}

}  // namespace

void SetPictureFont(FontAtlas* font) {
    gFont = font;
}

// A letter of the bold face as a shape, its ink box centred at c and `height` tall.
IconPainter::Shape PictureLetter(std::uint32_t cp, Vec2 c, float height, bool bold) {
    // Shapes are signed distances, negative inside, so a constant 1 lies outside everywhere.
    if (!gFont || !gFont->Loaded()) return [](Vec2) { return 1.0f; };
    const FontAtlas::Glyph g = gFont->GetGlyph(cp, bold);
    if (g.empty) return [](Vec2) { return 1.0f; };
    const int pad = FontAtlas::kPadding;
    // The glyph quad includes the padding; the ink sits inside it.
    const float padEm = static_cast<float>(pad) / FontAtlas::kBakeEm;
    const float inkH = (g.y1 - g.y0) - 2 * padEm;
    const float inkW = (g.x1 - g.x0) - 2 * padEm;
    // The floor keeps a glyph without ink height from dividing by zero.
    const float scale = height / std::max(inkH, 1e-3f);  // units per em
    // From the centre back by half the ink, then by the padding, which gives the corner of the
    // whole quad.
    const Vec2 origin = c - Vec2(inkW, inkH) * scale * 0.5f - Vec2(padEm, padEm) * scale;
    // The shape keeps this pointer and reads the pixels at each call, so the font must outlive it.
    const std::vector<std::uint8_t>* px = &gFont->Pixels();
    const float size = static_cast<float>(FontAtlas::kAtlasSize);
    const float spanX = g.x1 - g.x0;
    const float spanY = g.y1 - g.y0;
    const float distScale = 128.0f / static_cast<float>(pad);  // stored units per baked pixel
    return [=](Vec2 p) {
        const Vec2 local = (p - origin) / scale;  // em units from the quad's corner
        const float fx = local.x / spanX;
        const float fy = local.y / spanY;
        // Beyond the quad there are no samples. A rough positive distance keeps the point outside,
        // for example 0.25 at height 2.
        if (fx < 0 || fx > 1 || fy < 0 || fy > 1) return 0.05f + height * 0.1f;
        // The half texel shift puts whole numbers at texel centres, as the blend below expects.
        const float u = (g.u0 + (g.u1 - g.u0) * fx) * size - 0.5f;
        const float v = (g.v0 + (g.v1 - g.v0) * fy) * size - 0.5f;
        // Stopping at size - 2 keeps the neighbour at x0 + 1 within the atlas.
        const int x0 = std::clamp(static_cast<int>(std::floor(u)), 0, FontAtlas::kAtlasSize - 2);
        const int y0 = std::clamp(static_cast<int>(std::floor(v)), 0, FontAtlas::kAtlasSize - 2);
        const float tx = std::clamp(u - static_cast<float>(x0), 0.0f, 1.0f);
        const float ty = std::clamp(v - static_cast<float>(y0), 0.0f, 1.0f);
        auto at = [&](int x, int y) {
            return static_cast<float>((*px)[static_cast<std::size_t>(y) * FontAtlas::kAtlasSize +
                                            static_cast<std::size_t>(x)]);
        };
        const float s = (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) +
                        (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
        // 128 is the outline and higher values are inside: a stored 192 gives minus half the
        // padding, in baked pixels.
        const float bakedPx = -(s - 128.0f) / distScale;
        return bakedPx / FontAtlas::kBakeEm * scale;
    };
}

void SetPictures(std::vector<PictureDef> pictures) {
    // The first non-empty list wins and later calls are ignored, since replacing it would leave
    // old pointers and repaint counts wrong.
    if (Registered().empty()) Registered() = std::move(pictures);
}

const std::vector<PictureDef>& Pictures() {
    return Registered();
}

void RepaintPicture(std::string_view name) {
    const PictureDef* def = FindPicture(name);
    if (!def) return;
    // FindPicture points into this same vector, so the difference is the index.
    const auto index = static_cast<std::size_t>(def - Registered().data());
    if (Versions().size() <= index) Versions().resize(Registered().size(), 0);
    ++Versions()[index];
}

long PictureVersion(std::size_t index) {
    return index < Versions().size() ? Versions()[index] : 0;
}

// Exact names are tried over the whole list before any words, so a loose match cannot hide an
// exact one. Among word matches the earliest registered picture wins.
const PictureDef* FindPicture(std::string_view name) {
    // Split camel case too: "iconStarEmpty" reads as icon_star_empty.
    std::string snake;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // Only a capital after a small letter splits, so "HUDIcon" stays one word. This must run
        // before Normalize, which lowers the case.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
            std::islower(static_cast<unsigned char>(name[i - 1]))) {
            snake += '_';
        }
        snake += c;
    }
    const std::string s = Normalize(snake);
    // A bare prefix such as "icon_" ends up empty here.
    if (s.empty()) return nullptr;
    for (const PictureDef& d : Registered()) {
        if (s == d.name) return &d;
    }
    const std::vector<std::string> tokens = Tokens(s);
    for (const PictureDef& d : Registered()) {
        // Alternatives are parted by '|': "coin|gold_bar" is tried as "coin", then as "gold"
        // followed by "bar".
        const std::string words = d.words;
        std::size_t start = 0;
        for (;;) {
            const std::size_t bar = words.find('|', start);
            const std::string w =
                words.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            if (Matches(tokens, Tokens(w))) return &d;
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
    }
    return nullptr;
}

}  // namespace engine
