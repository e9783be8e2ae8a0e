#pragma once

namespace app {

// How many threads a software rasteriser draws with at a frame cap: enough for the cap's pixels
// a second at the window's size with room to spare, and no more, as every thread wakes and
// waits at each frame (at 60 frames of 1280 x 720 on a machine of 15 cores, a quarter of the
// threads cost a tenth of a core less). 0 leaves the rasteriser's own choice, one a core: with
// no cap (fps 0) it draws as many frames as it can.
int RasteriserThreads(int width, int height, int fps, int cores);

// Tells llvmpipe the number above before the window's context is made (other drivers do not
// read it); a number the player set is kept.
void ChooseRasteriserThreads(int width, int height, int fps);

}  // namespace app
