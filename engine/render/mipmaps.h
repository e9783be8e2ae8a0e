#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/gl_api.h"

namespace engine {

// Halves an RGBA (or single-channel) picture with a 2 × 2 box filter; odd sizes drop the last
// row or column.
std::vector<std::uint8_t> HalveImage(const std::vector<std::uint8_t>& pixels, int width, int height,
                                     int channels);

// Uploads rows [firstRow, lastRow] of the bound 2D texture's level 0 and the matching rows of its
// smaller levels, made on the CPU down to maxLevel. (glGenerateMipmap on a software rasteriser
// compiles a shader on first use, which costs a noticeable pause.) Rows are widened to whole
// blocks of 2^maxLevel.
void UploadWithMipmaps(const std::vector<std::uint8_t>& level0, int width, int height, int channels,
                       int firstRow, int lastRow, int maxLevel);

}  // namespace engine
