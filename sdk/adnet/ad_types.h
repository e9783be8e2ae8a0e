#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk::adnet {

// The formats the network serves.
enum class AdFormat { Interstitial, Rewarded, AppOpen, RewardedInterstitial, Banner };
const char* FormatName(AdFormat format);

// Why a load or a show did not work. Its text form is what a game writes to its log.
struct AdError {
    int code = 0;
    std::string domain = "sdk.adnet";
    std::string message;

    std::string ToString() const;
};
using LoadAdError = AdError;

// Error codes the simulated network reports.
namespace error_code {
inline constexpr int kInternal = 0;
inline constexpr int kInvalidRequest = 1;
inline constexpr int kNoFill = 3;
inline constexpr int kAlreadyShown = 11;
inline constexpr int kNotReady = 12;
inline constexpr int kAnotherAdShowing = 13;
inline constexpr int kShowFailed = 14;
}  // namespace error_code

// What an impression earned: value in micros of the currency.
struct AdValue {
    std::int64_t value = 0;
    std::string currencyCode;
    int precision = 0;  // 0 unknown, 1 estimated, 2 publisher provided, 3 precise
};

// The reward of a rewarded format.
struct Reward {
    double amount = 0;
    std::string type;
};

// A description of the network's answer to one request.
struct ResponseInfo {
    std::string responseId;
    std::string adapter;
    std::string adUnitId;

    std::string ToString() const;
};

// One ad request: extras are key/value pairs passed to the network (e.g. "collapsible").
struct AdRequest {
    std::map<std::string, std::string> extras;
};

// A banner's size in canvas units of the banner layer.
struct AdSize {
    static constexpr int FullWidth = -1;

    int width = 320;
    int height = 50;
    bool adaptive = false;

    static AdSize Banner() { return {320, 50, false}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    // An anchored adaptive banner for the current orientation: as wide as asked (FullWidth: the
    // whole screen), with the height the network picks for that width.
    static AdSize CurrentOrientationAnchoredAdaptive(int width);

    bool operator==(const AdSize&) const = default;
};

// Where a banner sits on the screen.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
const char* PositionName(AdPosition position);

// Start-up state of one mediation adapter.
enum class AdapterState { NotReady = 0, Ready = 1 };
const char* AdapterStateName(AdapterState state);

struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;
    int latencyMillis = 0;
};

// What initialisation reports: the adapters by name, when the network could tell.
class InitializationStatus {
  public:
    InitializationStatus() = default;
    explicit InitializationStatus(std::optional<std::map<std::string, AdapterStatus>> adapters)
        : adapters_(std::move(adapters)) {}
    const std::optional<std::map<std::string, AdapterStatus>>& AdapterStatusMap() const {
        return adapters_;
    }

  private:
    std::optional<std::map<std::string, AdapterStatus>> adapters_;
};

// Settings applied to every later request.
struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

}  // namespace sdk::adnet
