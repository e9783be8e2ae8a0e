#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The root of a widget tree. Its rectangle is the whole screen in canvas units: with
// ScaleWithScreenSize the canvas keeps close to its reference resolution by scaling with the
// screen, matching width and height by matchWidthOrHeight (0 width, 1 height, 0.5 between on a
// logarithmic scale); with FitReference the whole reference rectangle always shows, one unit
// being the smaller of the two pixel ratios, so the canvas grows past the reference along the
// screen's longer side (a layout made for the reference then holds at every shape); with
// ConstantPixelSize one canvas unit is scaleFactor pixels.
// Canvases draw in sortOrder (higher on top; equal orders in scene order). A canvas inside
// another canvas's tree is laid out as an ordinary widget of that tree.
class Canvas : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, FitReference };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;  // ConstantPixelSize only
    int sortOrder = 0;

    // Pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The canvas rectangle's size in canvas units.
    Vec2 Size() const;
    // No canvas above it: it starts a widget tree of its own.
    bool IsRootCanvas() const;

    // A scene with a canvas gets pointer routing and the gamepad's focus.
    void Awake() override;
};

}  // namespace engine
