/*
 * Lays rich text out into positioned glyphs inside a rectangle. Parse turns the tags into a style
 * on every character, Break groups the characters into measured lines, and Layout repeats the
 * breaking at smaller sizes if best fit asks for it, then places the lines by the alignment. Lines
 * hold only index ranges, so the character list must stay unchanged from breaking to placing.
 * LayoutText wraps it all and runs it again when the atlas changed underneath.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

struct Char {
    std::uint32_t cp;
    bool bold;
    Color color;
    // Kept relative so that best fit can shrink the whole text by changing one size, with the
    // proportions between differently sized parts intact.
    float scale;  // of the base size
};

bool ParseColor(const std::string& v, Color& out) {
    static const std::pair<const char*, Color> named[] = {
        {"white", Color::white},          {"black", Color::black}, {"red", Color::red},
        {"green", {0.2f, 0.8f, 0.2f, 1}}, {"blue", Color::blue},   {"yellow", Color::yellow},
        {"orange", {1, 0.6f, 0.1f, 1}},   {"grey", Color::gray},   {"gray", Color::gray},
    };
    for (const auto& [name, c] : named) {
        if (v == name) {
            out = c;
            return true;
        }
    }
    // Only "#rrggbb" and "#rrggbbaa" are left, 7 or 9 characters; the short form is opaque.
    // "#FF0080" gives 1, 0 and 128 / 255, about 0.5.
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    auto hex = [&](std::size_t i) {
        return static_cast<float>(std::strtol(v.substr(i, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    out = {hex(1), hex(3), hex(5), v.size() == 9 ? hex(7) : 1.0f};
    return true;
}

// Splits rich text into characters with their style.
std::vector<Char> Parse(const std::string& text, const TextStyle& style) {
    std::vector<Char> out;
    // Each style is a stack whose bottom is the base style. Closing tags never pop that last
    // element, so back() is valid and a stray closing tag changes nothing.
    std::vector<bool> bold{style.bold};
    std::vector<Color> color{style.color};
    std::vector<float> scale{1.0f};
    const std::vector<std::uint32_t> cps = DecodeUtf8(text);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '<') {
            std::size_t j = i + 1;
            std::string tag;
            // Looks ahead for a tag of at most 31 ASCII characters. If no '>' follows, as in "1 <
            // 2", the '<' is kept as an ordinary character.
            while (j < cps.size() && cps[j] != '>' && cps[j] < 128 && j - i < 32)
                tag += static_cast<char>(cps[j++]);
            if (j < cps.size() && cps[j] == '>') {
                bool known = true;
                Color c;
                if (tag == "b") {
                    bold.push_back(true);
                } else if (tag == "/b") {
                    if (bold.size() > 1) bold.pop_back();
                } else if (tag == "i" || tag == "/i") {
                } else if (tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) {
                    // The tag's alpha is multiplied by the style's, so text that is faded as a
                    // whole fades its coloured parts too.
                    color.push_back(c.WithAlpha(c.a * style.color.a));
                } else if (tag == "/color") {
                    if (color.size() > 1) color.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    const float px = std::strtof(tag.substr(5).c_str(), nullptr);
                    // With a base size of 20, "size=30" gives 1.5. An unusable size still pushes
                    // an element, so that its closing tag has its own to pop.
                    scale.push_back(px > 0 && style.size > 0 ? px / style.size : 1.0f);
                } else if (tag == "/size") {
                    if (scale.size() > 1) scale.pop_back();
                } else {
                    // An unknown tag, or a colour that does not parse, is shown as written: the
                    // '<' is output and reading goes on right after it.
                    known = false;
                }
                if (known) {
                    i = j;
                    continue;
                }
            }
        }
        if (cps[i] == '\r') continue;
        out.push_back({cps[i] == '\t' ? ' ' : cps[i], bold.back(), color.back(), scale.back()});
    }
    return out;
}

struct Line {
    std::size_t begin = 0, end = 0;  // characters [begin, end)
    float width = 0;
    float height = 0;
    float ascent = 0;
};

float Advance(FontAtlas& atlas, const std::vector<Char>& chars, std::size_t i, float size) {
    const Char& c = chars[i];
    float a = atlas.GetGlyph(c.cp, c.bold).advance * size * c.scale;
    // Kerning is looked up within one face, so a pair that changes between regular and bold gets
    // none.
    if (i + 1 < chars.size() && chars[i + 1].bold == c.bold) {
        a += atlas.Kerning(c.cp, chars[i + 1].cp, c.bold) * size * c.scale;
    }
    return a;
}

// Greedy line breaking at spaces (and anywhere inside a word longer than the line).
std::vector<Line> Break(FontAtlas& atlas, const std::vector<Char>& chars, float size,
                        float maxWidth, bool wrap) {
    std::vector<Line> lines;
    Line line;
    float width = 0;
    // SIZE_MAX stands for no space on this line yet.
    std::size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    // Closes the line at end and starts the next one there; callers that drop a newline or a space
    // then move begin past it.
    auto finish = [&](std::size_t end, float w) {
        line.end = end;
        line.width = w;
        lines.push_back(line);
        line = Line{};
        line.begin = end;
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].cp == '\n') {
            finish(i, width);
            line.begin = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float a = Advance(atlas, chars, i, size);
        if (chars[i].cp == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        // A space never causes a break itself, and i > line.begin keeps at least one character on
        // a line, so a character wider than the box cannot produce empty lines endlessly.
        if (wrap && width + a > maxWidth && i > line.begin && chars[i].cp != ' ') {
            // With characters 10 wide and a limit of 50, "ab cdef" overflows at the e: "ab" is
            // finished with width 20, and "cd" moves down, so the new line stands at 20 before the
            // e is added. A space at the very start of the line does not count, since breaking
            // there would leave an empty line.
            if (lastSpace != SIZE_MAX && lastSpace > line.begin) {
                finish(lastSpace, widthAtSpace);
                line.begin = lastSpace + 1;
                // Measure what moved to the new line.
                width = 0;
                for (std::size_t k = line.begin; k < i; ++k)
                    width += Advance(atlas, chars, k, size);
            } else {
                finish(i, width);
                width = 0;
            }
            lastSpace = SIZE_MAX;
        }
        width += a;
    }
    // Runs even for empty text, so there is at least one line; a trailing newline likewise leaves
    // an empty last line.
    finish(chars.size(), width);
    // Line heights from the largest character on each line.
    for (Line& l : lines) {
        float s = 0;
        bool bold = false;
        for (std::size_t k = l.begin; k < l.end; ++k) {
            s = std::max(s, chars[k].scale);
            bold = bold || chars[k].bold;
        }
        // A line without characters keeps the height of normal text, so blank lines take up room.
        if (s == 0) s = 1;
        l.height = atlas.LineHeight(bold) * size * s;
        l.ascent = atlas.Ascent(bold) * size * s;
        // Trailing spaces do not count towards alignment.
        while (l.end > l.begin && chars[l.end - 1].cp == ' ') {
            l.width -= Advance(atlas, chars, l.end - 1, size);
            --l.end;
        }
    }
    return lines;
}

TextBlock Layout(FontAtlas& atlas, const std::string& text, const Rect& rect,
                 const TextStyle& style) {
    TextBlock block;
    const std::vector<Char> chars = Parse(text, style);
    float size = std::max(style.size, 1.0f);
    const float maxW = std::max(rect.size.x, 1.0f);
    const float maxH = std::max(rect.size.y, 1.0f);
    std::vector<Line> lines = Break(atlas, chars, size, maxW, style.wrap);
    auto measure = [&](const std::vector<Line>& ls, float& w, float& h) {
        w = 0;
        h = 0;
        for (const Line& l : ls) {
            w = std::max(w, l.width);
            h += l.height;
        }
    };
    float w = 0, h = 0;
    measure(lines, w, h);
    // Slight overflow is tolerated, 1% in width and 15% in height, before the text is shrunk.
    if (style.bestFit && (w > maxW * 1.01f || h > maxH * 1.15f)) {
        const float floor = style.size * 0.4f;
        // Each step takes 8% off and breaks the lines anew, since a smaller size fits more on a
        // line. From 40 it ends at 16 after at most 11 steps, and that size is kept even if the
        // text still does not fit.
        while (size > floor) {
            size = std::max(floor, size * 0.92f);
            lines = Break(atlas, chars, size, maxW, style.wrap);
            measure(lines, w, h);
            if (w <= maxW * 1.01f && h <= maxH * 1.15f) break;
        }
    }
    block.fontSize = size;
    block.lines = static_cast<int>(lines.size());

    // Relies on the enum's order, three columns to a row: 5 is column 2, row 1, the right middle.
    const int a = static_cast<int>(style.alignment);
    const int col = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;  // 0 upper, 1 middle, 2 lower
    float top = rect.Max().y;
    // y grows upwards. A text 40 high in a box from 0 to 100 starts at 50 + 20 = 70; one taller
    // than the box sticks out equally above and below.
    if (row == 1) top = rect.min.y + rect.size.y / 2 + h / 2;
    if (row == 2) top = rect.min.y + h;
    float y = top;
    // Starts inside out, so that the first line sets both edges.
    float minX = rect.Max().x, maxX = rect.min.x;
    for (const Line& l : lines) {
        // Line height beyond ascent minus descent is shared equally above and below. With ascent
        // 16, descent -4 and height 24, 4 are spare, and the baseline lies 16 + 2 below the line's
        // top.
        const float baseline =
            y - l.ascent - (l.height - (l.ascent - atlas.Descent(false) * size)) / 2;
        float x = rect.min.x;
        if (col == 1) x = rect.min.x + (rect.size.x - l.width) / 2;
        if (col == 2) x = rect.Max().x - l.width;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + l.width);
        for (std::size_t k = l.begin; k < l.end; ++k) {
            const Char& c = chars[k];
            const FontAtlas::Glyph& g = atlas.GetGlyph(c.cp, c.bold);
            if (!g.empty) {
                block.glyphs.push_back({g, {x, baseline}, size * c.scale, c.color, c.bold});
            }
            // Empty glyphs are not output but still move x on. The same Advance measured the line,
            // so the glyphs fill the width used for alignment.
            x += Advance(atlas, chars, k, size);
        }
        y -= l.height;
    }
    // After the loop y is the bottom of the last line. The bounds cover the text itself and can
    // reach outside rect.
    block.bounds = Rect::FromMinMax({minX, y}, {maxX, top});
    return block;
}

}  // namespace

TextBlock LayoutText(FontAtlas& atlas, const std::string& text, const Rect& rect,
                     const TextStyle& style) {
    // A glyph baked late may have started the atlas over: lay out again so that every glyph
    // points into the current atlas.
    const int gen = atlas.Generation();
    // Measuring alone already asks the atlas for glyphs, so the generation has to be read before
    // this pass.
    TextBlock block = Layout(atlas, text, rect, style);
    if (atlas.Generation() != gen) block = Layout(atlas, text, rect, style);
    return block;
}

}  // namespace engine
