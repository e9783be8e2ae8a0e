/*
 * Makes smaller copies of a picture on the CPU and sends a band of rows, level by level, to the
 * bound texture. UploadWithMipmaps widens the band to block boundaries, cuts it out of level 0,
 * then alternates between uploading it and shrinking it with HalveImage.
 */
#include "engine/render/mipmaps.h"

#include <algorithm>

namespace engine {

std::vector<std::uint8_t> HalveImage(const std::vector<std::uint8_t>& px, int w, int h, int ch) {
    const int hw = std::max(w / 2, 1);
    const int hh = std::max(h / 2, 1);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(hw) * static_cast<std::size_t>(hh) *
                                  static_cast<std::size_t>(ch));
    auto at = [&](int x, int y, int c) {
        // Matters when a side is 1 long: the output still has one pixel there, and the second
        // sample at 2 * x + 1 would lie outside, so the edge pixel counts twice.
        x = std::min(x, w - 1);
        y = std::min(y, h - 1);
        return static_cast<int>(px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                    static_cast<std::size_t>(x)) *
                                       static_cast<std::size_t>(ch) +
                                   static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < hh; ++y) {
        for (int x = 0; x < hw; ++x) {
            for (int c = 0; c < ch; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest: 10, 10, 11, 11 sum to 42 and give 11. Four times 255
                // still gives 255, so the byte can't overflow.
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(hw) +
                     static_cast<std::size_t>(x)) *
                        static_cast<std::size_t>(ch) +
                    static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

void UploadWithMipmaps(const std::vector<std::uint8_t>& level0, int width, int height, int channels,
                       int firstRow, int lastRow, int maxLevel) {
    const GLenum format = channels == 4 ? GL_RGBA : GL_RED;
    const int block = 1 << maxLevel;
    // With maxLevel 3, rows 20 to 21 become 16 to 23. Because the start is a multiple of the
    // block, y halves exactly at each level (16, 8, 4, 2) and the rows averaged together are the
    // same pairs as in a whole-picture pass.
    firstRow = std::max(0, firstRow / block * block);
    lastRow = std::min(height - 1, (lastRow / block + 1) * block - 1);
    const std::size_t rowBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // The band of rows, then its halves.
    std::vector<std::uint8_t> band(
        level0.begin() + static_cast<std::ptrdiff_t>(firstRow * rowBytes),
        level0.begin() + static_cast<std::ptrdiff_t>((lastRow + 1) * rowBytes));
    int w = width;
    int rows = lastRow - firstRow + 1;
    int y = firstRow;
    // Rows are tightly packed. With an alignment of 4, a single-channel row whose width is not a
    // multiple of 4 would be read as if padded, shifting the rows after it. The value set back at
    // the end is OpenGL's default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0; level <= maxLevel; ++level) {
        // Replaces part of an existing level, so storage for the levels must have been allocated
        // beforehand.
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, y, w, rows, format, GL_UNSIGNED_BYTE, band.data());
        if (level == maxLevel || w < 2 || rows < 2) break;
        band = HalveImage(band, w, rows, channels);
        w /= 2;
        rows /= 2;
        y /= 2;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace engine
