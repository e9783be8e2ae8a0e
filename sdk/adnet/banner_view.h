#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "sdk/adnet/ad_types.h"
#include "sdk/adnet/simulation.h"

namespace engine {
class Object;
}

namespace sdk::adnet {

// A banner view: a rectangle of its size at its screen position, displayed once an ad has loaded
// into it (no show call needed) until it is hidden or destroyed. The network keeps every view
// until it is destroyed, whether or not the game still holds it.
class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size,
                                              AdPosition position);
    BannerView(int id, std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    engine::Signal<> OnBannerAdLoaded;
    engine::Signal<LoadAdError> OnBannerAdLoadFailed;
    engine::Signal<AdValue> OnAdPaid;
    engine::Signal<> OnAdImpressionRecorded;
    engine::Signal<> OnAdClicked;
    engine::Signal<> OnAdFullScreenContentOpened;
    engine::Signal<> OnAdFullScreenContentClosed;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    const std::optional<ResponseInfo>& GetResponseInfo() const { return response_; }

    // The player presses the banner: it reports the click and opens and closes its landing page.
    void Click();

    int Id() const { return id_; }
    const std::string& AdUnitId() const { return adUnitId_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    bool IsLoaded() const { return loaded_; }
    bool IsLoading() const { return loading_; }
    bool IsHidden() const { return hidden_; }
    bool IsDestroyed() const { return destroyed_; }
    bool IsVisible() const { return loaded_ && !hidden_ && !destroyed_; }
    const AdRequest& LastRequest() const { return request_; }
    engine::Object* Widget() const;
    BannerState State() const;

  private:
    void Record(const std::string& what) const;
    void Refresh();
    void RaiseLater(std::function<void(BannerView&)> raise);

    int id_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    AdRequest request_;
    std::optional<ResponseInfo> response_;
    std::uint64_t loadSeq_ = 0;
    bool loading_ = false;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    engine::Ref<engine::Object> widget_;
};

}  // namespace sdk::adnet
