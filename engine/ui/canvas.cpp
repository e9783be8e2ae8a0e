/*
 * Works out how many pixels one canvas unit covers on the current screen, and from that the canvas
 * size in units; neither result is cached, so each call follows a resized screen.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/screen.h"

namespace engine {

float Canvas::ScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    if (scaleMode == ScaleMode::FitReference) {
        return std::min(static_cast<float>(Screen::Width()) / referenceResolution.x,
                        static_cast<float>(Screen::Height()) / referenceResolution.y);
    }
    const float logW = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms lets opposite ratios cancel: a screen of twice the reference width and
    // half its height gives logs 1 and -1, and at match 0.5 a factor of 1.
    return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::Size() const {
    const float f = ScaleFactor();
    return Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / f;
}

bool Canvas::IsRootCanvas() const {
    const Object* parent = GetObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

void Canvas::Awake() {
    // Called for their effect alone: Get brings each service into being.
    PointerRouter::Get();
    FocusNavigator::Get();
}

}  // namespace engine
