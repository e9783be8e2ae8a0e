/*
 * Carries the load and show steps shared by the full-screen formats. SendLoad fixes the outcome,
 * and after the load latency either has the format's maker build the ad or passes on an error.
 * ShowWith hands the ad to an overlay owned by the runtime, and its results reach the game as
 * signals raised in a later frame.
 */
#include "sdk/adnet/full_screen_ad.h"

#include "sdk/adnet/ad_overlay.h"
#include "sdk/adnet/runtime.h"

namespace sdk::adnet {

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnitId,
                           std::optional<ResponseInfo> response)
    : format_(format), adUnitId_(std::move(adUnitId)), response_(std::move(response)) {}

// Silences events raised through RaiseLater but does not take an ad off the screen. The runtime's
// CloseOverlay emits the closed signal directly, so that one still arrives after Destroy.
void FullScreenAd::Destroy() {
    if (destroyed_) return;
    Runtime::Get().Record(std::string(FormatName(format_)) + ".Destroy");
    destroyed_ = true;
}

void FullScreenAd::RaiseLater(std::function<void(FullScreenAd&)> raise) {
    // The strong reference keeps the ad alive until the event has run, even if the game drops its
    // handle meanwhile.
    Runtime::Get().Schedule(0, [self = shared_from_this(), raise = std::move(raise)] {
        if (!self->destroyed_) raise(*self);
    });
}

void FullScreenAd::ShowWith(std::function<void(Reward)> onReward) {
    Runtime& rt = Runtime::Get();
    rt.Record(std::string(FormatName(format_)) + ".Show");
    if (destroyed_) return;  // released: it raises nothing any more
    auto fail = [this](int code, std::string message) {
        RaiseLater([error = AdError{code, "sdk.adnet", std::move(message)}](FullScreenAd& ad) {
            ad.OnAdFullScreenContentFailed.Emit(error);
        });
    };
    if (shown_) {
        fail(error_code::kAlreadyShown, "The ad has already been shown.");
        return;
    }
    if (rt.Overlay()) {
        fail(error_code::kAnotherAdShowing, "Another full-screen ad is already showing.");
        return;
    }
    // Set only after the overlay check, so an ad refused because another is showing can be shown
    // later. The simulated failure below does use the ad up.
    shown_ = true;
    if (rt.settings.failShow) {
        fail(error_code::kShowFailed, "The ad could not be shown (simulated failure).");
        return;
    }
    rt.OpenOverlay(std::make_unique<AdOverlay>(shared_from_this(), std::move(onReward), rt.settings,
                                               rt.Now()));
    const AdValue value = rt.settings.paid;
    RaiseLater([](FullScreenAd& ad) { ad.OnAdFullScreenContentOpened.Emit(); });
    RaiseLater([](FullScreenAd& ad) { ad.OnAdImpressionRecorded.Emit(); });
    RaiseLater([value](FullScreenAd& ad) { ad.OnAdPaid.Emit(value); });
}

void FullScreenAd::SendLoad(
    AdFormat format, const std::string& adUnitId, const AdRequest& request, Maker make,
    std::function<void(std::shared_ptr<FullScreenAd>, const LoadAdError*)> done) {
    Runtime& rt = Runtime::Get();
    std::string call = std::string(FormatName(format)) + ".Load " + adUnitId;
    for (const auto& [k, v] : request.extras)
        call += " " + k + "=" + v;
    rt.Record(std::move(call));
    if (adUnitId.empty()) {
        rt.Schedule(rt.settings.loadLatency, [done] {
            // The error lives only during the call, so a receiver that needs it later must copy
            // it.
            const LoadAdError e{error_code::kInvalidRequest, "sdk.adnet", "Invalid ad unit id."};
            done(nullptr, &e);
        });
        return;
    }
    // Drawn at the request, so changes to the settings or the script during the latency do not
    // affect this load.
    const LoadOutcome outcome = rt.NextOutcome(format);
    auto response = rt.MakeResponse(adUnitId);
    rt.Schedule(rt.settings.loadLatency,
                [outcome, response, make = std::move(make), done = std::move(done)] {
                    switch (outcome) {
                        case LoadOutcome::Fill:
                            done(make(response), nullptr);
                            break;
                        case LoadOutcome::NoFill: {
                            const LoadAdError e{error_code::kNoFill, "sdk.adnet", "No fill."};
                            done(nullptr, &e);
                            break;
                        }
                        // Both arguments are null here, so a receiver cannot infer an ad from a
                        // missing error.
                        case LoadOutcome::Neither:
                            done(nullptr, nullptr);
                            break;
                    }
                });
}

}  // namespace sdk::adnet
