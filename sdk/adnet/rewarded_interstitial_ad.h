/*
 * Binds the shared full-screen ad code to the rewarded interstitial format: construction and
 * loading both pass that format to the base class, and showing hands it the callback for the
 * earned reward.
 */
#pragma once

#include "sdk/adnet/full_screen_ad.h"

namespace sdk::adnet {

class RewardedInterstitialAd : public FullScreenAd {
  public:
    RewardedInterstitialAd(std::string adUnitId, std::optional<ResponseInfo> response)
        : FullScreenAd(AdFormat::RewardedInterstitial, std::move(adUnitId), std::move(response)) {}

    static void Load(
        const std::string& adUnitId, const AdRequest& request,
        std::function<void(std::shared_ptr<RewardedInterstitialAd>, const LoadAdError*)> done) {
        // Names the same format as the constructor; keep the two in step.
        LoadAs<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, adUnitId, request,
                                       std::move(done));
    }
    void Show(std::function<void(Reward)> onUserEarnedReward) {
        ShowWith(std::move(onUserEarnedReward));
    }
};

}  // namespace sdk::adnet
