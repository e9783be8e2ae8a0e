#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font_atlas.h"
#include "engine/ui/color.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace engine {

struct TextStyle {
    float size = 14;  // pixels per em
    bool bold = false;
    Color color = Color::black;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;     // break lines at spaces to stay inside the rectangle's width
    bool bestFit = true;  // shrink (to 40 % at most) when the text does not fit the rectangle
};

struct PlacedGlyph {
    FontAtlas::Glyph glyph;
    Vec2 pen{0, 0};  // baseline position in pixels
    float size = 14;
    Color color = Color::black;
    bool bold = false;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    Rect bounds;          // of the laid-out lines, in pixels
    float fontSize = 14;  // after any shrinking
    int lines = 0;
};

// Lays text out in a rectangle (pixels, y up): lines broken at "\n" and, when wrapping, at
// spaces; aligned by the anchor; shrunk to fit when asked. A few rich-text tags are understood
// and not drawn: <b>…</b>, <color=#rrggbb[aa]|name>…</color>, <size=N>…</size>, <i>…</i>.
TextBlock LayoutText(FontAtlas& atlas, const std::string& text, const Rect& rect,
                     const TextStyle& style);

}  // namespace engine
