/*
 * Bakes font glyphs into a single texture on demand and decodes the UTF-8 text that is drawn with
 * them. Load reads both faces and derives their metrics. GetGlyph then answers from the cache or,
 * on a miss, renders a distance field, gets a spot from Place, copies the pixels in and widens the
 * range of dirty rows. TakeDirty hands that range to the caller and clears it. When no spot is
 * left, Reset empties atlas and cache together and raises the generation, which makes texture
 * coordinates fetched earlier invalid.
 */
#include "engine/render/font_atlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define TRAILPARK_MAP_FILES 1
#endif

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {
namespace {

// A font file's bytes: mapped where the system can, so that only the tables and outlines of the
// glyphs baked are ever read into memory; read whole otherwise.
class FontFile {
  public:
    FontFile() = default;
    // The destructor unmaps the region, so a copy would unmap it a second time.
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile() {
#ifdef TRAILPARK_MAP_FILES
        if (mapped_) munmap(mapped_, size_);
#endif
    }
    bool Open(const std::string& path) {
#ifdef TRAILPARK_MAP_FILES
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st {};
            // mmap rejects a length of zero, and only a regular file has a size that can be relied
            // on here.
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
                void* m = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ,
                               MAP_PRIVATE, fd, 0);
                if (m != MAP_FAILED) {
                    mapped_ = m;
                    size_ = static_cast<std::size_t>(st.st_size);
                }
            }
            // The mapping stays valid after its descriptor is closed. If mapping failed, control
            // falls through to the stream read below.
            close(fd);
            if (mapped_) return true;
        }
#endif
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        read_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !read_.empty();
    }
    const unsigned char* Data() const {
        return mapped_ ? static_cast<const unsigned char*>(mapped_) : read_.data();
    }

  private:
    void* mapped_ = nullptr;
    std::size_t size_ = 0;
    std::vector<unsigned char> read_;
};

}  // namespace

// The stbtt_fontinfo keeps a pointer into the bytes of data, so both must live and die together.
struct FontAtlas::Face {
    FontFile data;
    stbtt_fontinfo info{};
    float scale = 1;                         // font units to baked pixels
    float ascent = 0, descent = 0, gap = 0;  // per em pixel
};

FontAtlas::FontAtlas() : pixels_(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0) {}
// Defined here because unique_ptr needs the complete Face to delete it.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(std::string& error) {
    const char* env = std::getenv("TRAILPARK_FONT_DIR");
    const std::string dir = env ? env : "/usr/share/fonts/truetype/dejavu";
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    // Index 0 is regular and 1 is bold, the order every lookup by the bold flag relies on. loaded_
    // is set only after both succeed, so a half-finished load is never used.
    for (int i = 0; i < 2; ++i) {
        auto face = std::make_unique<Face>();
        const std::string path = dir + "/" + files[i];
        if (!face->data.Open(path)) {
            error = "cannot read the font " + path;
            return false;
        }
        if (!stbtt_InitFont(&face->info, face->data.Data(),
                            stbtt_GetFontOffsetForIndex(face->data.Data(), 0))) {
            error = "not a font: " + path;
            return false;
        }
        face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kBakeEm);
        int a = 0, d = 0, g = 0;
        stbtt_GetFontVMetrics(&face->info, &a, &d, &g);
        // Dividing by kBakeEm turns baked pixels into fractions of the em: with 2048 units to the
        // em, 1024 units become 1024 * 42 / 2048 / 42 = 0.5.
        face->ascent = static_cast<float>(a) * face->scale / kBakeEm;
        face->descent = static_cast<float>(d) * face->scale / kBakeEm;
        face->gap = static_cast<float>(g) * face->scale / kBakeEm;
        faces_[i] = std::move(face);
    }
    loaded_ = true;
    return true;
}

void FontAtlas::Reset() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    shelfX_ = 1;
    shelfY_ = 1;
    shelfH_ = 0;
    dirty_ = true;
    dirtyFirst_ = 0;
    dirtyLast_ = kAtlasSize - 1;
    ++generation_;
}

// Fills shelves from left to right, leaving one free pixel between glyphs and at the borders so
// that filtering doesn't pick up a neighbour. With glyphs of 30 by 40, the 33rd lands at x = 993;
// the next would start at 1024, so it opens a new shelf at x = 1, y = 1 + 40 + 1 = 42.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

// The reference stays valid while other glyphs are added, as unordered_map doesn't move its
// elements, but a call that triggers Reset ends it.
const FontAtlas::Glyph& FontAtlas::GetGlyph(std::uint32_t cp, bool bold) {
    const std::uint64_t key = (static_cast<std::uint64_t>(bold) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    // The empty glyph is cached too, so Load has to come before the first lookup of a character.
    if (!loaded_) return glyphs_[key] = g;
    Face& f = *faces_[bold ? 1 : 0];
    const int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, index, &adv, &lsb);
    g.advance = static_cast<float>(adv) * f.scale / kBakeEm;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline has the value 128 and each pixel outward takes off 128 / 6, so 3 pixels outside
    // gives 64 and 6 pixels gives 0. A glyph without an outline yields null and keeps only its
    // advance.
    unsigned char* sdf = stbtt_GetGlyphSDF(&f.info, f.scale, index, kPadding, 128,
                                           128.0f / kPadding, &w, &h, &xoff, &yoff);
    if (sdf && w > 0 && h > 0) {
        int x = 0, y = 0;
        if (!Place(w, h, x, y)) {
            // Full: begin again with only what is asked from now on.
            stbtt_FreeSDF(sdf, nullptr);
            Reset();
            return GetGlyph(cp, bold);
        }
        for (int row = 0; row < h; ++row) {
            std::memcpy(&pixels_[static_cast<std::size_t>(y + row) * kAtlasSize +
                                 static_cast<std::size_t>(x)],
                        sdf + static_cast<std::ptrdiff_t>(row) * w, static_cast<std::size_t>(w));
        }
        const float inv = 1.0f / static_cast<float>(kAtlasSize);
        g.empty = false;
        g.x0 = static_cast<float>(xoff) / kBakeEm;
        g.x1 = static_cast<float>(xoff + w) / kBakeEm;
        // The offsets count downward from the baseline, hence the sign change: yoff = -36 and h =
        // 48 give y1 = 36 / 42 and y0 = -12 / 42. The quad includes the padding.
        g.y1 = static_cast<float>(-yoff) / kBakeEm;  // top, y up
        g.y0 = static_cast<float>(-yoff - h) / kBakeEm;
        g.u0 = static_cast<float>(x) * inv;
        g.u1 = static_cast<float>(x + w) * inv;
        g.v0 = static_cast<float>(y + h) * inv;  // bottom row
        g.v1 = static_cast<float>(y) * inv;      // top row
        dirty_ = true;
        dirtyFirst_ = std::min(dirtyFirst_, y);
        dirtyLast_ = std::max(dirtyLast_, y + h - 1);
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return glyphs_[key] = g;
}

float FontAtlas::Kerning(std::uint32_t left, std::uint32_t right, bool bold) const {
    if (!loaded_) return 0;
    const Face& f = *faces_[bold ? 1 : 0];
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           f.scale / kBakeEm;
}

float FontAtlas::Ascent(bool bold) const {
    return loaded_ ? faces_[bold ? 1 : 0]->ascent : 0.8f;
}
float FontAtlas::Descent(bool bold) const {
    return loaded_ ? faces_[bold ? 1 : 0]->descent : -0.2f;
}
float FontAtlas::LineHeight(bool bold) const {
    if (!loaded_) return 1.15f;
    const Face& f = *faces_[bold ? 1 : 0];
    // Descent is negative, so subtracting it adds the depth below the baseline.
    return f.ascent - f.descent + f.gap;
}

bool FontAtlas::TakeDirty(int& firstRow, int& lastRow) {
    const bool d = dirty_;
    firstRow = dirtyFirst_;
    lastRow = dirtyLast_;
    dirty_ = false;
    // An inverted range is the neutral start for the min and max in GetGlyph; it is also what a
    // caller receives when nothing has changed.
    dirtyFirst_ = kAtlasSize;
    dirtyLast_ = -1;
    return d;
}

std::vector<std::uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A stray continuation byte or a sequence cut off by the end of the string costs one byte
        // and gives one replacement character.
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The lead byte supplies the top bits and each further byte adds six: E2 82 AC goes 0x2,
        // 0x82, 0x20AC.
        std::uint32_t cp = len == 1   ? c
                           : len == 2 ? (c & 0x1Fu)
                           : len == 3 ? (c & 0x0Fu)
                                      : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so E2 41 42 still yields A and B
        // after the replacement character.
        i += ok ? static_cast<std::size_t>(len) : 1;
    }
    return out;
}

}  // namespace engine
