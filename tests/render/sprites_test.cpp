#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/font_atlas.h"
#include "engine/render/icon_painter.h"
#include "engine/render/sprites.h"

namespace engine {
namespace {

TEST(Sprites, NamesMapToTheirLooks) {
    using Kind = SpriteLook::Kind;
    // The picture column holds the name of the definition finally reached, which can differ from
    // the sprite's own words: icon_timer ends at clock and icon_vip at crown. It is empty for
    // looks that use no picture. The last row shows that an unknown name falls back to a rounded
    // rectangle.
    const struct {
        const char* sprite;
        Kind kind;
        const char* picture;
    } cases[] = {
        {"", Kind::Plain, ""},
        {"panel_round", Kind::RoundedRect, ""},
        {"card_level", Kind::RoundedRect, ""},
        {"button_green", Kind::RoundedRect, ""},
        {"knob", Kind::RoundedRect, ""},
        {"gear_track", Kind::RoundedRect, ""},
        {"ring", Kind::Ring, ""},
        {"loading_bg", Kind::Backdrop, ""},
        {"icon_star", Kind::Picture, "star"},
        {"icon_coin", Kind::Picture, "coin"},
        {"icon_timer", Kind::Picture, "clock"},
        {"icon_vip", Kind::Picture, "crown"},
        {"icon_sound_off", Kind::Picture, "sound_off"},
        {"icon_sound_on", Kind::Picture, "sound_on"},
        {"arrow_uturn", Kind::Picture, "arrow_uturn"},
        {"arrow_park", Kind::Picture, "arrow_park"},
        {"ribbon", Kind::Picture, "ribbon"},
        {"iconStarEmpty", Kind::Picture, "star_empty"},
        {"no_such_sprite_here", Kind::RoundedRect, ""},
    };
    for (const auto& c : cases) {
        const SpriteLook look = LookOf(c.sprite);
        EXPECT_EQ(look.kind, c.kind) << c.sprite;
        // The look's picture is a key for FindPicture, so the test follows it to the definition
        // and compares that name.
        if (c.kind == Kind::Picture) {
            const PictureDef* def = FindPicture(look.picture);
            ASSERT_NE(def, nullptr) << c.sprite;
            EXPECT_STREQ(def->name, c.picture) << c.sprite;
        }
    }
}

TEST(Sprites, ButtonsTakeTheColourInTheirName) {
    const SpriteLook green = LookOf("button_green");
    const SpriteLook red = LookOf("button_red");
    // Comparing channels checks the hue while leaving the exact shade free to change.
    EXPECT_GT(green.base.g, green.base.r);
    EXPECT_GT(red.base.r, red.base.g);
    EXPECT_EQ(LookOf("button_round").radius, 0.5f);
}

TEST(Sprites, WordsMatchWholeWordStartsOnly) {
    // "cup" is no up-arrow, "loading" no video advert, "gold" a coin.
    EXPECT_STREQ(FindPicture("icon_cup")->name, "trophy");
    EXPECT_EQ(FindPicture("loading"), nullptr);
    EXPECT_STREQ(FindPicture("icon_gold")->name, "coin");
    EXPECT_STREQ(FindPicture("icon_settings")->name, "settings");
    EXPECT_EQ(FindPicture(""), nullptr);
}

TEST(IconPainter, FillsShapesWithSoftEdges) {
    IconPainter p(64, 64);
    // The rim passes through the middle of pixel column 48.
    p.Fill(IconPainter::Circle({0.5f, 0.5f}, 16.5f / 64), Color{1, 0, 0, 1});
    const auto& px = p.Pixels();
    auto alpha = [&](int x, int y) {
        return px[(static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4 + 3];
    };
    // Centre and corner lie far from the rim, so they must be fully covered and fully clear.
    EXPECT_EQ(alpha(32, 32), 255);
    EXPECT_EQ(alpha(2, 2), 0);
    // At the rim the edge is part covered.
    const int edge = alpha(32 + 16, 32);
    // A rim through the middle of the pixel covers about half of it, near 128 of 255; the wide
    // bounds leave room for how the edge is softened.
    EXPECT_GT(edge, 40);
    EXPECT_LT(edge, 220);
    // Premultiplied: red never exceeds alpha.
    for (std::size_t i = 0; i < px.size(); i += 4)
        ASSERT_LE(px[i], px[i + 3]);
}

TEST(IconPainter, ShadesWithAColourOfItsOwnAndThePixelsFollowEveryChange) {
    IconPainter p(8, 8);
    p.Fill(IconPainter::Box({0.5f, 0.5f}, {1, 1}), Color{1, 0, 0, 1});
    EXPECT_EQ(p.Pixels()[0], 255);  // red, asked for before the next change
    // Blue at half cover over the left half only.
    p.Shade([](Vec2 u) { return u.x < 0.5f ? Color{0, 0, 1, 0.5f} : Color::clear; });
    const auto& px = p.Pixels();
    EXPECT_EQ(px[0], 128);      // left: red half covered
    EXPECT_EQ(px[2], 128);      // and blue over it
    EXPECT_EQ(px[3], 255);      // still opaque
    EXPECT_EQ(px[7 * 4], 255);  // right: red as it was
    EXPECT_EQ(px[7 * 4 + 2], 0);
}

TEST(Sprites, TheGamesPicturesAreHandedOverOnlyOnce) {
    const std::size_t count = Pictures().size();
    ASSERT_GT(count, 0u);  // the game's, handed over before the first test
    // A second hand-over must change nothing: the count stays the same and the new name cannot be
    // found.
    SetPictures({{"other", "other", 1, [](IconPainter&) {}}});
    EXPECT_EQ(Pictures().size(), count);
    EXPECT_EQ(FindPicture("other"), nullptr);
}

TEST(IconLibrary, EveryPictureDrawsSomethingAndFitsItsCells) {
    // Letters in pictures come from the game's font, as in the game.
    FontAtlas font;
    std::string error;
    if (font.Load(error)) SetPictureFont(&font);
    IconLibrary lib;
    // In the reverse order of their list, asked for again after each growth of the atlas (as a
    // frame is laid out again).
    std::vector<std::string> names = IconLibrary::Names();
    std::reverse(names.begin(), names.end());
    for (int pass = 0; pass < 8; ++pass) {
        const int generation = lib.Generation();
        for (const std::string& name : names) {
            const IconLibrary::Entry& e = lib.Get(name);
            ASSERT_TRUE(e.found) << name << " does not fit in the atlas";
            EXPECT_GE(e.aspect, 1.0f) << name;
        }
        if (lib.Generation() == generation) break;
    }
    const int height = lib.Height();
    EXPECT_LT(height, IconLibrary::kAtlasSize) << "the atlas is taller than its pictures need";
    std::vector<IconLibrary::Painted> painted = lib.TakePainted();
    ASSERT_EQ(painted.size(), names.size());
    EXPECT_TRUE(lib.TakePainted().empty());
    for (const std::string& name : names) {
        // Painted where its entry says.
        const IconLibrary::Entry& e = lib.Get(name);
        const auto at = std::count_if(painted.begin(), painted.end(), [&](const auto& p) {
            return std::abs(e.uv0.x * IconLibrary::kAtlasSize - (p.x + 0.5f)) < 0.01f &&
                   std::abs(e.uv1.y * static_cast<float>(height) - (p.y + 0.5f)) < 0.01f;
        });
        EXPECT_EQ(at, 1) << name;
    }
    for (std::size_t i = 0; i < painted.size(); ++i) {
        const IconLibrary::Painted& p = painted[i];
        SCOPED_TRACE(i);
        // In the atlas, overlapping no other picture.
        EXPECT_LE(p.x + p.width, IconLibrary::kAtlasSize);
        EXPECT_LE(p.y + p.height, height);
        for (std::size_t j = 0; j < i; ++j) {
            const IconLibrary::Painted& q = painted[j];
            const bool apart = p.x >= q.x + q.width || q.x >= p.x + p.width ||
                               p.y >= q.y + q.height || q.y >= p.y + p.height;
            EXPECT_TRUE(apart) << "overlaps the picture painted " << j << "th";
        }
        ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(p.width) * p.height * 4);
        long covered = 0;
        for (std::size_t k = 3; k < p.rgba.size(); k += 4)
            covered += p.rgba[k] > 128;
        const long area = static_cast<long>(p.width) * p.height;
        EXPECT_GT(covered, area / 20) << "(nearly) empty";
        EXPECT_LT(covered, area) << "fills its whole cell";
    }
    // Painted once: asking again, or by another name of the same picture, paints nothing.
    lib.Get(names.front());
    const IconLibrary::Entry alias = lib.Get("icon_" + names.front());
    EXPECT_TRUE(alias.found);
    EXPECT_EQ(alias.uv0, lib.Get(names.front()).uv0);
    EXPECT_TRUE(lib.TakePainted().empty());
    EXPECT_FALSE(lib.Get("no picture by this name").found);
    SetPictureFont(nullptr);
}

// The atlas holds what was asked for: one row of cells for a few pictures, twice the rows once
// they fill it, and then each picture is placed and painted anew as it is asked for again.
TEST(IconLibrary, TheAtlasGrowsWithThePicturesAskedFor) {
    IconLibrary lib;
    std::vector<std::string> square;
    for (const PictureDef& d : Pictures()) {
        if (std::lround(d.aspect) <= 1) square.emplace_back(d.name);
    }
    ASSERT_GT(square.size(), static_cast<std::size_t>(IconLibrary::kGrid));
    const IconLibrary::Entry first = lib.Get(square[0]);
    for (int i = 1; i < IconLibrary::kGrid; ++i)
        lib.Get(square[static_cast<std::size_t>(i)]);
    EXPECT_EQ(lib.Height(), IconLibrary::kCell);
    EXPECT_EQ(lib.Generation(), 0);
    EXPECT_EQ(lib.TakePainted().size(), static_cast<std::size_t>(IconLibrary::kGrid));

    const IconLibrary::Entry& more = lib.Get(square[IconLibrary::kGrid]);
    EXPECT_TRUE(more.found);
    EXPECT_EQ(lib.Height(), 2 * IconLibrary::kCell);
    EXPECT_EQ(lib.Generation(), 1);
    // The new one is placed first; the one before comes after it, painted once more.
    const IconLibrary::Entry again = lib.Get(square[0]);
    EXPECT_NEAR(again.uv0.x * IconLibrary::kAtlasSize, IconLibrary::kCell + 0.5f, 0.01f);
    EXPECT_NEAR(again.uv0.y * static_cast<float>(lib.Height()), IconLibrary::kCell - 0.5f, 0.01f);
    EXPECT_NE(again.uv0.y, first.uv0.y);
    std::vector<IconLibrary::Painted> painted = lib.TakePainted();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[1].x, IconLibrary::kCell);
    EXPECT_EQ(painted[1].y, 0);
}

// A picture painted from what the game holds (the level's map) is painted anew in its own cells
// when it is next asked for after the game asks for it, once; a tall one takes a block of cells.
TEST(IconLibrary, APictureAskedForAgainIsRepaintedOnceInItsCells) {
    IconLibrary lib;
    const IconLibrary::Entry first = lib.Get("course_map");
    ASSERT_TRUE(first.found);
    EXPECT_FLOAT_EQ(first.aspect, 1);
    EXPECT_EQ(lib.Height(), 2 * IconLibrary::kCell) << "grown to hold its two rows";
    std::vector<IconLibrary::Painted> painted = lib.TakePainted();
    ASSERT_EQ(painted.size(), 1u);
    const IconLibrary::Painted was = painted[0];
    EXPECT_EQ(was.width, 2 * IconLibrary::kCell);  // two cells across and down
    EXPECT_EQ(was.height, 2 * IconLibrary::kCell);
    lib.Get("course_map");
    EXPECT_TRUE(lib.TakePainted().empty());

    RepaintPicture("course_map");
    RepaintPicture("no picture by this name");  // nothing happens
    EXPECT_EQ(lib.Get("course_map").uv0, first.uv0);
    painted = lib.TakePainted();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].x, was.x);
    EXPECT_EQ(painted[0].y, was.y);
    lib.Get("course_map");
    // A square one beside it, in the first free cell of the top row.
    const IconLibrary::Entry star = lib.Get("star");
    EXPECT_NEAR(star.uv0.x * IconLibrary::kAtlasSize, 2 * IconLibrary::kCell + 0.5f, 0.01f);
    painted = lib.TakePainted();
    ASSERT_EQ(painted.size(), 1u) << "only the star, painted for the first time";
}

}  // namespace
}  // namespace engine
