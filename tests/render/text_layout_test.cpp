/*
 * Lays out strings with LayoutText and checks the glyphs, line count, font size and bounds it
 * returns, then checks the UTF-8 decoder by itself. The layout tests share one FontAtlas, loaded
 * once for the suite, so glyphs cached by one test are still there for the next. They are skipped
 * if the fonts cannot be loaded; the decoder test needs no font and runs regardless. Rectangles
 * are given as a lower corner and a size, with y growing upwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/font_atlas.h"
#include "engine/render/text_layout.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        loaded_ = font().Load(error);
    }
    // Built on first use and kept until the program ends, so a test cannot count on an empty atlas
    // or on a particular generation number.
    static FontAtlas& font() {
        static FontAtlas atlas;
        return atlas;
    }
    void SetUp() override {
        if (!loaded_) GTEST_SKIP() << "DejaVu fonts are not installed";
    }
    static TextBlock Lay(const std::string& text, Rect rect,
                         TextAnchor anchor = TextAnchor::UpperLeft, float size = 20,
                         bool fit = true) {
        TextStyle s;
        s.size = size;
        s.alignment = anchor;
        s.bestFit = fit;
        return LayoutText(font(), text, rect, s);
    }
    static inline bool loaded_ = false;
};

TEST_F(TextLayoutTest, LongTextWrapsAtSpacesInsideTheWidth) {
    const Rect r{{0, 0}, {200, 400}};
    const TextBlock b = Lay("the quick brown fox jumps over the lazy dog again and again", r);
    EXPECT_GT(b.lines, 1);
    EXPECT_FLOAT_EQ(b.fontSize, 20);
    for (const PlacedGlyph& g : b.glyphs) {
        EXPECT_GE(g.pen.x, r.min.x - 1);
        // A glyph's advance is a fraction of the font size, so it is multiplied by the size to
        // find the right edge. One unit of slack is allowed on both sides.
        EXPECT_LE(g.pen.x + g.glyph.advance * g.size, r.Max().x + 1);
    }
}

TEST_F(TextLayoutTest, NewLinesBreakAndAlignmentPlacesTheBlock) {
    const Rect r{{100, 100}, {400, 200}};
    const TextBlock centred = Lay("AB\nCD", r, TextAnchor::MiddleCenter, 30, false);
    EXPECT_EQ(centred.lines, 2);
    EXPECT_NEAR(centred.bounds.Center().x, r.Center().x, 2);
    EXPECT_NEAR(centred.bounds.Center().y, r.Center().y, 2);
    const TextBlock right = Lay("AB", r, TextAnchor::LowerRight, 30, false);
    EXPECT_NEAR(right.bounds.Max().x, r.Max().x, 1);
    // LowerRight means the smallest y, so the block rests on y = 100; the UpperLeft text below
    // reaches up to y = 300.
    EXPECT_NEAR(right.bounds.min.y, r.min.y, 1);
    const TextBlock left = Lay("AB", r, TextAnchor::UpperLeft, 30, false);
    EXPECT_NEAR(left.bounds.min.x, r.min.x, 1);
    EXPECT_NEAR(left.bounds.Max().y, r.Max().y, 1);
}

TEST_F(TextLayoutTest, TextTooBigForItsBoxShrinksToFit) {
    const Rect small{{0, 0}, {120, 40}};
    const TextBlock fitted = Lay("LEVEL COMPLETE", small, TextAnchor::MiddleCenter, 60, true);
    EXPECT_LT(fitted.fontSize, 60);
    // Shrinking stops at 0.4 of the requested size, here 24, with a little slack for rounding.
    EXPECT_GE(fitted.fontSize, 60 * 0.4f - 0.01f);
    const TextBlock overflow = Lay("LEVEL COMPLETE", small, TextAnchor::MiddleCenter, 60, false);
    EXPECT_FLOAT_EQ(overflow.fontSize, 60);
}

TEST_F(TextLayoutTest, RichTextTagsAreNotDrawnAndColourTheirText) {
    const Rect r{{0, 0}, {800, 100}};
    const TextBlock plain = Lay("Get 50 coins", r);
    const TextBlock rich = Lay("Get <color=#ff0000>50</color> <b>coins</b>", r);
    // Equal counts show that the tags add no glyphs and that the text around them loses none.
    ASSERT_EQ(plain.glyphs.size(), rich.glyphs.size());
    int red = 0, bold = 0;
    for (const PlacedGlyph& g : rich.glyphs) {
        red += g.color.r > 0.99f && g.color.g < 0.01f;
        bold += g.bold;
    }
    // The two digits of 50 are red, and the five letters of coins are bold.
    EXPECT_EQ(red, 2);
    EXPECT_EQ(bold, 5);
    // A tag that is not one of ours stays as written.
    EXPECT_EQ(Lay("a<3b", r).glyphs.size(), 4u);
}

TEST_F(TextLayoutTest, GlyphsComeFromTheAtlasAndStartOverWhenItIsFull) {
    FontAtlas& f = font();
    const FontAtlas::Glyph& g = f.GetGlyph('A', false);
    EXPECT_FALSE(g.empty);
    EXPECT_LT(g.u0, g.u1);
    EXPECT_TRUE(f.GetGlyph(' ', false).empty);
    // A space has nothing to draw but must still move the pen on.
    EXPECT_GT(f.GetGlyph(' ', false).advance, 0);
    // Thousands of different characters overflow one atlas: it begins again and lays out anew.
    const int before = f.Generation();
    std::string many;
    for (std::uint32_t cp = 0x4E00; cp < 0x4E00 + 1200; ++cp) {
        // Encodes the code point as three UTF-8 bytes, which is right from 0x800 to 0xFFFF. For
        // example, 0x4E00 becomes E4 B8 80.
        many += static_cast<char>(0xE0 | (cp >> 12));
        many += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (cp & 0x3F));
    }
    Lay(many, {{0, 0}, {4000, 4000}}, TextAnchor::UpperLeft, 20, false);
    EXPECT_GT(f.Generation(), before);
    // Text laid out after the restart must still get all of its glyphs.
    const TextBlock b = Lay("after", {{0, 0}, {400, 100}});
    EXPECT_EQ(b.glyphs.size(), 5u);
}

TEST(Utf8, DecodesAndReplacesBadBytes) {
    EXPECT_EQ(DecodeUtf8("a\xc3\xa9\xe2\x82\xac"), (std::vector<std::uint32_t>{'a', 0xE9, 0x20AC}));
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_EQ(DecodeUtf8("\xff"
                         "b"),
              (std::vector<std::uint32_t>{0xFFFD, 'b'}));
    // A sequence cut short gives one replacement for each of its bytes, not one for the whole.
    EXPECT_EQ(DecodeUtf8("\xe2\x82"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace engine
