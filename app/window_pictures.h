#pragma once

#include <string>

#include "app/window_subsystem.h"
#include "engine/ui/rect.h"

namespace app {

// Measures of a picture, for the window tests.
struct PictureStats {
    float meanLuminance = 0;
    float luminanceSpread = 0;  // standard deviation, 0 to 1
    int distinctColors = 0;     // after rounding each channel to 4 bits
};

// A region of a picture by name: "all", "top" (the upper sixth), "middle", "bottom" (the lower
// sixth); a rectangle in screen pixels (origin bottom-left) otherwise. False for an unknown name.
bool NamedRegion(const Picture& p, const std::string& name, engine::Rect& out);

PictureStats Analyze(const Picture& p, const engine::Rect& region);
// Not one flat colour: some spread of brightness and a good number of colours.
bool NotBlank(const PictureStats& s);
// Mean difference of two pictures of one size over a region, per channel, 0 to 1.
float MeanDifference(const Picture& a, const Picture& b, const engine::Rect& region);

// Where two pictures differ: pixels changed inside a rectangle and outside it.
struct DiffCount {
    long inside = 0;
    long outside = 0;
};
DiffCount CountDifferences(const Picture& a, const Picture& b, const engine::Rect& rect,
                           int threshold = 24);

}  // namespace app
