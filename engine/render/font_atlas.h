#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// The game's two faces (DejaVu Sans and DejaVu Sans Bold) as signed-distance glyphs in one
// single-channel atlas, baked on first use. Sizes below are per pixel of font size (the em), y
// up from the baseline; multiply by the font size in pixels.
class FontAtlas {
  public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakeEm = 42;  // glyphs are baked at this size
    static constexpr int kPadding = 6;    // distance field reach around a glyph, in baked pixels

    struct Glyph {
        bool empty = true;  // nothing to draw (a space)
        float advance = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the quad around the pen position
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // its place in the atlas
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Loads the faces from the usual font folder (or TRAILPARK_FONT_DIR).
    bool Load(std::string& error);
    bool Loaded() const { return loaded_; }

    // A glyph, baked now if it is new; a missing character gives the face's fallback glyph.
    const Glyph& GetGlyph(std::uint32_t codepoint, bool bold);
    float Kerning(std::uint32_t left, std::uint32_t right, bool bold) const;
    float Ascent(bool bold) const;
    float Descent(bool bold) const;  // negative: below the baseline
    float LineHeight(bool bold) const;

    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // True once after the atlas changed (the renderer then uploads it), with the rows changed.
    bool TakeDirty(int& firstRow, int& lastRow);
    // Bumped when the atlas was full and began again: glyphs looked up before are stale.
    int Generation() const { return generation_; }
    std::size_t GlyphCount() const { return glyphs_.size(); }

  private:
    struct Face;
    bool Place(int w, int h, int& x, int& y);
    void Reset();

    std::unique_ptr<Face> faces_[2];
    bool loaded_ = false;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    bool dirty_ = true;
    int dirtyFirst_ = 0, dirtyLast_ = kAtlasSize - 1;
    int generation_ = 0;
};

// Decodes UTF-8 (bad bytes become U+FFFD).
std::vector<std::uint32_t> DecodeUtf8(const std::string& text);

}  // namespace engine
