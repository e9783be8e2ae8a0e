// Every line the ad manager writes for an ad's events, compared against the table of texts, and
// whether it is written at once or at the next frame update.
#include "sdk/adnet/app_open_ad.h"
#include "sdk/adnet/banner_view.h"
#include "sdk/adnet/interstitial_ad.h"
#include "sdk/adnet/rewarded_ad.h"
#include "sdk/adnet/rewarded_interstitial_ad.h"
#include "tests/game/ads/ads_fixture.h"

namespace game::testing {
namespace {

using sdk::adnet::AdError;
using sdk::adnet::AdValue;

// The expected lines show the first two values, as in "paid 42 EUR."; the third appears in none of
// them.
const AdValue kPaid{42, "EUR", 3};
const AdError kError{7, "sdk.adnet", "broken"};
// Must match how kError is written out, field for field. It is built before either table, because
// the tables are created inside functions at their first call.
const std::string kErrorText = "Code: 7, Domain: sdk.adnet, Message: broken";

// One table row. The event name picks what to raise and also labels the trace when a check fails.
struct EventLine {
    const char* event;  // paid, impression, clicked, opened, closed, failed
    std::string line;
    bool error;
};

struct FormatLines {
    const char* format;
    // True when the line is absent right after the event and appears once a frame has run; false
    // when it is already there as the event returns.
    bool queued;
    std::vector<EventLine> lines;
};

// The static table is built once and outlives its callers, so a test can hold rows by reference.
// Interstitial and rewarded lines are queued, while app open and rewarded interstitial lines are
// written at once.
const std::vector<FormatLines>& FullScreenTable() {
    static const std::vector<FormatLines> table{
        {"interstitial",
         true,
         {{"paid", "Interstitial ad paid 42 EUR.", false},
          {"impression", "Interstitial ad recorded an impression.", false},
          {"clicked", "Interstitial ad was clicked.", false},
          {"opened", "Interstitial ad full screen content opened.", false},
          {"closed", "Interstitial ad full screen content closed.", false},
          {"failed",
           "Interstitial ad failed to open full screen content with error : " + kErrorText, true}}},
        {"rewarded",
         true,
         {{"paid", "Rewarded ad paid 42 EUR.", false},
          {"impression", "Rewarded ad recorded an impression.", false},
          {"clicked", "Rewarded ad was clicked.", false},
          {"opened", "Rewarded ad full screen content opened.", false},
          {"closed", "Rewarded ad full screen content closed.", false},
          {"failed", "Rewarded ad failed to open full screen content with error : " + kErrorText,
           true}}},
        {"app open",
         false,
         {{"paid", "App open ad paid 42 EUR.", false},
          {"impression", "App open ad recorded an impression.", false},
          {"clicked", "App open ad was clicked.", false},
          {"opened", "App open ad full screen content opened.", false},
          {"closed", "App open ad full screen content closed.", false},
          {"failed", "App open ad failed to open full screen content with error : " + kErrorText,
           true}}},
        {"rewarded interstitial",
         false,
         {{"paid", "Rewarded interstitial ad paid 42 EUR.", false},
          {"impression", "Rewarded interstitial ad recorded an impression.", false},
          {"clicked", "Rewarded interstitial ad was clicked.", false},
          {"opened", "Rewarded interstitial ad full screen content opened.", false},
          {"closed", "Rewarded interstitial ad full screen content closed.", false},
          {"failed",
           "Rewarded interstitial ad failed to open full screen content with error : " + kErrorText,
           true}}},
    };
    return table;
}

// Turns a row's event name into the matching SDK event. The names must agree with the table
// exactly: an unmatched name raises nothing, and CheckLine then fails because no line was written.
void Raise(sdk::adnet::FullScreenAd& ad, const std::string& event) {
    if (event == "paid") ad.OnAdPaid.Emit(kPaid);
    if (event == "impression") ad.OnAdImpressionRecorded.Emit();
    if (event == "clicked") ad.OnAdClicked.Emit();
    if (event == "opened") ad.OnAdFullScreenContentOpened.Emit();
    if (event == "closed") ad.OnAdFullScreenContentClosed.Emit();
    if (event == "failed") ad.OnAdFullScreenContentFailed.Emit(kError);
}

class EventLinesTest : public AdsTest {
  protected:
    // Reads the log before and after one frame to tell a line written at once from a queued one.
    // For a queued row the first reading is empty and the second holds the line; otherwise the
    // first reading already has it.
    void CheckLine(const EventLine& e, bool queued, const std::function<void()>& raise) {
        SCOPED_TRACE(e.event);
        const std::size_t mark = Mark();
        raise();
        const auto atOnce = Since(mark);
        Frames(1);
        const auto after = Since(mark);
        // Guards after[0]. A failure here leaves only this function, so the caller's loop goes on
        // with the next row.
        ASSERT_FALSE(after.empty());
        // Only the first line is compared; lines that follow it do not matter here.
        EXPECT_EQ(after[0], e.line);
        EXPECT_EQ(atOnce.empty(), queued);
        EXPECT_EQ(IsErrorLine(e.line), e.error);
        // Six seconds outlast both the 1 s wait after a close and the 5 s wait after a failed open
        // that interstitial and rewarded ads have before reloading. Otherwise those lines could
        // land in the next row's check.
        RunFor(6);  // let any reload that follows settle
    }
};

TEST_F(EventLinesTest, FullScreenFormats) {
    BootLoaded();
    // The rewarded interstitial gets its own load request, and 0.6 s gives it time to answer. With
    // no ad in place, the ASSERT in the loop would end the test.
    manager->LoadRewardedInterstitialAd();
    RunFor(0.6);
    for (const FormatLines& f : FullScreenTable()) {
        SCOPED_TRACE(f.format);
        for (const EventLine& e : f.lines) {
            // Fetched anew for each row, since a reload after "closed" or "failed" replaces the
            // manager's ad. The shared pointer also keeps the ad alive while its event runs.
            std::shared_ptr<sdk::adnet::FullScreenAd> ad;
            const std::string name = f.format;
            if (name == "interstitial") ad = manager->_interstitialAd;
            if (name == "rewarded") ad = manager->_rewardedAd;
            if (name == "app open") ad = manager->_appOpenAd;
            if (name == "rewarded interstitial") ad = manager->_rewardedInterstitialAd;
            ASSERT_TRUE(ad);
            CheckLine(e, f.queued, [&] { Raise(*ad, e.event); });
        }
    }
}

// Rows must stay in the order standard, medium, top right, because the Banners test pairs them by
// index with its own two lists. Wording varies within a format, for instance "top right view was
// clicked." but "top right Banner view full screen content closed.", so each text is spelled out.
const std::vector<FormatLines>& BannerTable() {
    static const std::vector<FormatLines> table{
        {"standard",
         true,
         {{"failed", "Banner view failed to load an ad with error : " + kErrorText, true},
          {"paid", "Banner view paid 42 EUR.", false},
          {"impression", "Banner view recorded an impression.", false},
          {"clicked", "Banner view was clicked.", false},
          {"opened", "Banner view full screen content opened.", false},
          {"closed", "Banner view full screen content closed.", false}}},
        {"medium",
         false,
         {{"failed", "Medium Banner view failed to load an ad with error : " + kErrorText, true},
          {"paid", "Medium Banner view paid 42 EUR.", false},
          {"impression", "Medium Banner view recorded an impression.", false},
          {"clicked", "Medium Banner view was clicked.", false},
          {"opened", "Medium Banner view full screen content opened.", false},
          {"closed", "Medium Banner view full screen content closed.", false}}},
        {"top right",
         true,
         {{"failed", "top right Banner view failed to load an ad with error : " + kErrorText, true},
          {"paid", "top right view paid 42 EUR.", false},
          {"impression", "top right view recorded an impression.", false},
          {"clicked", "top right view was clicked.", false},
          {"opened", "top right view full screen content opened.", false},
          {"closed", "top right Banner view full screen content closed.", false}}},
    };
    return table;
}

TEST_F(EventLinesTest, Banners) {
    Boot([](auto& s) {
        s.initLatency = 1000;
        s.responseInfo = false;  // the loaded lines end after the colon
    });
    manager->CreateBannerView();
    manager->CreateMediumBannerView();
    manager->CreateTopRightBannerView();
    // Copies of the shared pointers keep the three views alive for the whole loop, whatever the
    // manager does with its own.
    const std::pair<const char*, std::shared_ptr<sdk::adnet::BannerView>> views[] = {
        {"standard", manager->_bannerView},
        {"medium", manager->_mediumBannerView},
        {"top right", manager->_topRightBannerView}};
    const std::pair<const char*, std::string> loadedLines[] = {
        {"standard", "Banner view loaded an ad with response : "},
        {"medium", "Medium Banner view loaded an ad with response : "},
        {"top right", "top right Banner view loaded an ad with response : "}};
    // One index runs through three lists: i = 1 takes the medium rows, the medium view and the
    // medium loaded line.
    for (std::size_t i = 0; i < BannerTable().size(); ++i) {
        const FormatLines& f = BannerTable()[i];
        SCOPED_TRACE(f.format);
        sdk::adnet::BannerView& view = *views[i].second;
        // Here "loaded" serves only as a trace label, since the lambda emits the event itself. The
        // queued setting is the one the format's other rows use.
        CheckLine({"loaded", loadedLines[i].second, false}, f.queued,
                  [&] { view.OnBannerAdLoaded.Emit(); });
        for (const EventLine& e : f.lines) {
            CheckLine(e, f.queued, [&] {
                const std::string ev = e.event;
                if (ev == "failed") view.OnBannerAdLoadFailed.Emit(kError);
                if (ev == "paid") view.OnAdPaid.Emit(kPaid);
                if (ev == "impression") view.OnAdImpressionRecorded.Emit();
                if (ev == "clicked") view.OnAdClicked.Emit();
                if (ev == "opened") view.OnAdFullScreenContentOpened.Emit();
                if (ev == "closed") view.OnAdFullScreenContentClosed.Emit();
            });
        }
    }

    // The adaptive banner listens to its load events only, handled at once.
    manager->RequestAdaptiveBanner();
    // No frame runs after the request, so the view must exist as soon as RequestAdaptiveBanner
    // returns.
    sdk::adnet::BannerView& adaptive = *manager->_adaptiveBannerView;
    CheckLine({"loaded", "adaptive Banner view loaded an ad with response : ", false}, false,
              [&] { adaptive.OnBannerAdLoaded.Emit(); });
    // The failure text is the same as the standard banner's, without the word "adaptive".
    CheckLine({"failed", "Banner view failed to load an ad with error : " + kErrorText, true},
              false, [&] { adaptive.OnBannerAdLoadFailed.Emit(kError); });
    // Marked after the two load checks so that their lines are not counted. The frame below gives
    // a queued line its chance, so an empty result rules out both ways of writing.
    const std::size_t mark = Mark();
    adaptive.OnAdClicked.Emit();
    adaptive.OnAdPaid.Emit(kPaid);
    Frames(1);
    EXPECT_TRUE(Since(mark).empty());
}

}  // namespace
}  // namespace game::testing
