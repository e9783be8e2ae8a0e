#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/signal.h"
#include "sdk/adnet/ad_types.h"

namespace sdk::adnet {

// What every full-screen format shares: it is loaded once, can be shown once, raises its events
// on the main thread, and is released by Destroy (after which it raises nothing).
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    FullScreenAd(AdFormat format, std::string adUnitId, std::optional<ResponseInfo> response);
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    engine::Signal<AdValue> OnAdPaid;
    engine::Signal<> OnAdImpressionRecorded;
    engine::Signal<> OnAdClicked;
    engine::Signal<> OnAdFullScreenContentOpened;
    engine::Signal<> OnAdFullScreenContentClosed;
    engine::Signal<AdError> OnAdFullScreenContentFailed;

    // True while the ad is loaded and has not been shown or destroyed.
    bool CanShowAd() const { return !destroyed_ && !shown_; }
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    bool WasShown() const { return shown_; }
    const std::optional<ResponseInfo>& GetResponseInfo() const { return response_; }
    AdFormat Format() const { return format_; }
    const std::string& AdUnitId() const { return adUnitId_; }

    // Raises an event at the network's next answer, unless the ad is destroyed by then.
    void RaiseLater(std::function<void(FullScreenAd&)> raise);

  protected:
    // Takes the screen, or reports why it cannot; onReward runs when a rewarded format has been
    // watched to the end.
    void ShowWith(std::function<void(Reward)> onReward);

    // Sends a load request; done runs once, at the answer, with an ad or an error (or neither,
    // when the simulation is told to answer so).
    template <class T>
    static void LoadAs(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                       std::function<void(std::shared_ptr<T>, const LoadAdError*)> done);

  private:
    using Maker = std::function<std::shared_ptr<FullScreenAd>(std::optional<ResponseInfo>)>;
    static void SendLoad(
        AdFormat format, const std::string& adUnitId, const AdRequest& request, Maker make,
        std::function<void(std::shared_ptr<FullScreenAd>, const LoadAdError*)> done);

    AdFormat format_;
    std::string adUnitId_;
    std::optional<ResponseInfo> response_;
    bool shown_ = false;
    bool destroyed_ = false;
};

template <class T>
void FullScreenAd::LoadAs(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                          std::function<void(std::shared_ptr<T>, const LoadAdError*)> done) {
    SendLoad(
        format, adUnitId, request,
        [adUnitId](std::optional<ResponseInfo> r) {
            return std::make_shared<T>(adUnitId, std::move(r));
        },
        [done = std::move(done)](std::shared_ptr<FullScreenAd> ad, const LoadAdError* error) {
            if (done) done(std::static_pointer_cast<T>(std::move(ad)), error);
        });
}

}  // namespace sdk::adnet
