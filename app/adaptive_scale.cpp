#include "app/adaptive_scale.h"

#include <algorithm>

namespace app {

void AdaptiveScale::AddFrame(double seconds, double budget) {
    if (settled_) return;
    windowCost_ += seconds;
    if (++windowFrames_ < kWindowFrames) return;
    const double cost = windowCost_ / windowFrames_;
    windowCost_ = 0;
    windowFrames_ = 0;
    Decide(cost, budget);
}

void AdaptiveScale::Decide(double cost, double budget) {
    const bool full = scale_ >= 0.999f;
    if (full) fullCost_ = cost;
    const bool over = cost > budget * 1.05;
    if (full && over && !probed_) {
        probed_ = true;
        scale_ = kMin;
        return;
    }
    if (scale_ <= kMin + 0.001f && fullCost_ > 0 && cost >= fullCost_ * 0.9) {
        // The smallest view saves less than a tenth: not worth its blur.
        scale_ = 1;
        settled_ = true;
        return;
    }
    // A scale found over budget is not stepped back up to for a while, so that the view does
    // not swing between two sizes.
    if (++ceilingAge_ > kCeilingWindows) ceiling_ = kNoCeiling;
    if (over) {
        ceiling_ = scale_;
        ceilingAge_ = 0;
        scale_ -= 0.05f;
    } else if (cost < budget * 0.7 && scale_ + 0.05f < ceiling_ - 0.001f) {
        scale_ += 0.05f;
    }
    scale_ = std::clamp(scale_, kMin, 1.0f);
}

}  // namespace app
