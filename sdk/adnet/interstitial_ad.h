/*
 * Ties the shared full-screen ad machinery to the interstitial format; the base class creates this
 * type on a fill and runs the show.
 */
#pragma once

#include "sdk/adnet/full_screen_ad.h"

namespace sdk::adnet {

class InterstitialAd : public FullScreenAd {
  public:
    InterstitialAd(std::string adUnitId, std::optional<ResponseInfo> response)
        : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId), std::move(response)) {}

    static void Load(
        const std::string& adUnitId, const AdRequest& request,
        std::function<void(std::shared_ptr<InterstitialAd>, const LoadAdError*)> done) {
        LoadAs<InterstitialAd>(AdFormat::Interstitial, adUnitId, request, std::move(done));
    }
    // The null argument means that no reward callback exists for this format.
    void Show() { ShowWith(nullptr); }
};

}  // namespace sdk::adnet
