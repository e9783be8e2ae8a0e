/*
 * Gives the text forms of the ad enums, errors and responses, and works out the size of an
 * adaptive banner from the current screen.
 */
#include "sdk/adnet/ad_types.h"

#include <algorithm>
#include <cmath>

#include "sdk/adnet/ad_widgets.h"

namespace sdk::adnet {

// AdOverlay builds its recorded event names from these, such as "InterstitialAd.Click", so
// changing one changes the records.
const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "InterstitialAd";
        case AdFormat::Rewarded:
            return "RewardedAd";
        case AdFormat::AppOpen:
            return "AppOpenAd";
        case AdFormat::RewardedInterstitial:
            return "RewardedInterstitialAd";
        case AdFormat::Banner:
            return "BannerView";
    }
    return "Ad";
}

const char* PositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    // Reached only by a value outside the enumerators.
    return "Top";
}

const char* AdapterStateName(AdapterState state) {
    return state == AdapterState::Ready ? "Ready" : "NotReady";
}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
}

std::string ResponseInfo::ToString() const {
    return "{ResponseId: " + responseId + ", Adapter: " + adapter + ", AdUnitId: " + adUnitId + "}";
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
    const engine::Vec2 screen = widgets::LayerSize();
    const int full = static_cast<int>(std::lround(screen.x));
    // Zero or a negative width, FullWidth included, means the whole screen; a wider request is cut
    // to it.
    const int w = width <= 0 ? full : std::min(width, full);
    // About 15% of the width, 50 to 90 units, and never above a fifth of the screen's height.
    const int cap = std::max(50, static_cast<int>(screen.y * 0.2f));
    // On a 960 by 540 layer, full width gives 144, cut to 90, while width 400 gives 60. The floor
    // of 50 in cap keeps the upper bound from dropping below the lower one, which std::clamp
    // requires, so on layers under 250 high 50 wins over the fifth.
    const int h = std::clamp(static_cast<int>(std::lround(w * 0.15)), 50, std::min(90, cap));
    return {w, h, true};
}

}  // namespace sdk::adnet
