/*
 * Ties the shared full-screen ad machinery to the app-open format; loading, the one-time show and
 * the events all run in the base class.
 */
#pragma once

#include "sdk/adnet/full_screen_ad.h"

namespace sdk::adnet {

class AppOpenAd : public FullScreenAd {
  public:
    AppOpenAd(std::string adUnitId, std::optional<ResponseInfo> response)
        : FullScreenAd(AdFormat::AppOpen, std::move(adUnitId), std::move(response)) {}

    static void Load(const std::string& adUnitId, const AdRequest& request,
                     std::function<void(std::shared_ptr<AppOpenAd>, const LoadAdError*)> done) {
        LoadAs<AppOpenAd>(AdFormat::AppOpen, adUnitId, request, std::move(done));
    }
    // No reward callback is passed on, because this format has none to offer.
    void Show() { ShowWith(nullptr); }
};

}  // namespace sdk::adnet
