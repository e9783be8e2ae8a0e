#pragma once

#include "sdk/adnet/full_screen_ad.h"

namespace sdk::adnet {

class RewardedAd : public FullScreenAd {
  public:
    RewardedAd(std::string adUnitId, std::optional<ResponseInfo> response)
        : FullScreenAd(AdFormat::Rewarded, std::move(adUnitId), std::move(response)) {}

    static void Load(const std::string& adUnitId, const AdRequest& request,
                     std::function<void(std::shared_ptr<RewardedAd>, const LoadAdError*)> done) {
        LoadAs<RewardedAd>(AdFormat::Rewarded, adUnitId, request, std::move(done));
    }
    // onUserEarnedReward runs once, when the player has watched the video to the end.
    void Show(std::function<void(Reward)> onUserEarnedReward) {
        ShowWith(std::move(onUserEarnedReward));
    }
};

}  // namespace sdk::adnet
