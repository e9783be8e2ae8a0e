// Scenario commands that script the simulated ad network and play the player's part in front
// of an advert.
#include <algorithm>
#include <functional>
#include <map>

#include "app/ads_subsystem.h"
#include "app/parse.h"
#include "app/scenario.h"
#include "engine/core/log.h"
#include "game/ads/ad_controller.h"
#include "game/ads/admob_manager.h"
#include "sdk/adnet/app_open_ad.h"
#include "sdk/adnet/interstitial_ad.h"
#include "sdk/adnet/rewarded_ad.h"
#include "sdk/adnet/rewarded_interstitial_ad.h"

namespace app {
namespace {
using Args = ScenarioRunner::Args;
using Step = ScenarioRunner::Step;
using sdk::adnet::AdFormat;
using sdk::adnet::Simulation;

constexpr double kCloseTimeout = 60;  // seconds an ad-close waits for a closable advert

// Matches the whole word, case included, and gives nothing for an unknown one. Banner is accepted
// here, so a command that cannot serve banners has to refuse it itself, as WaitAd does.
std::optional<AdFormat> ParseFormat(const std::string& text) {
    static const std::map<std::string, AdFormat> names{
        {"interstitial", AdFormat::Interstitial},
        {"rewarded", AdFormat::Rewarded},
        {"app-open", AdFormat::AppOpen},
        {"rewarded-interstitial", AdFormat::RewardedInterstitial},
        {"banner", AdFormat::Banner},
    };
    const auto it = names.find(text);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

// The way back from ParseFormat: ExpectOverlay compares these words with the scenario's text, so a
// word changed here must change in ParseFormat and in the usage texts too.
const char* FormatWord(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "app-open";
        case AdFormat::RewardedInterstitial:
            return "rewarded-interstitial";
        case AdFormat::Banner:
            break;
    }
    return "banner";
}

// The member pointer picks the setting, so one function serves both ad-fill-rate and ad-latency.
// The number goes to a local first: a refused argument ends the step with the old setting
// untouched.
Step SetNumber(const Args& a, const NumberRange& range,
               double sdk::adnet::SimulationSettings::*field) {
    double v = 0;
    if (auto bad = a.Number(0, range, v)) return *bad;
    Simulation::Settings().*field = v;
    return {};
}

// The yes/no counterpart of SetNumber. A word that ParseYesNo does not know fails the step before
// anything is stored.
Step SetFlag(const Args& a, bool sdk::adnet::SimulationSettings::*field) {
    const auto v = ads_detail::ParseYesNo(a[0]);
    if (!v) return Step::Fail("takes yes or no, not \"" + a[0] + "\"");
    Simulation::Settings().*field = *v;
    return {};
}

// Exact log lines written since the last ad-mark: the ad manager writes many lines more than
// once, so a scenario checks the ones that follow a step.
std::uint64_t& LogMark() {
    // Starts at 0, so before the first ad-mark the checks cover every line the log still holds.
    static std::uint64_t mark = 0;
    return mark;
}

Step AdMark(const Args&, ScenarioRunner&) {
    // The count of lines written so far is also the number of the next line, so the marked range
    // starts with whatever is logged after this step.
    LogMark() = engine::Log::Written();
    return {};
}

// Looks for a line equal to the whole text, not one that merely contains it. Only lines the log
// still holds can be found.
bool LineSinceMark(const std::string& text) {
    const auto& lines = engine::Log::Lines();
    // The mark counts all lines ever written, while lines holds only the latest, so the mark is
    // turned into an index. With 1000 written and 200 held, lines[0] is number 800: a mark of 950
    // starts the search at index 150, a mark of 700 at index 0.
    const std::uint64_t first = engine::Log::Written() - lines.size();  // number of lines[0]
    // Compared before subtracting, as the numbers are unsigned and a mark older than lines[0]
    // would wrap round to a huge index.
    const std::size_t from = LogMark() > first ? static_cast<std::size_t>(LogMark() - first) : 0;
    // A mark with nothing written after it gives an index equal to the size, and the loop does not
    // run. The min holds the start there even if the mark is ahead of the log's count.
    for (std::size_t i = std::min(from, lines.size()); i < lines.size(); ++i) {
        if (lines[i].text == text) return true;
    }
    return false;
}

// Judges the log as it stands and does not wait, so the line must have been written before this
// step runs.
Step ExpectAdLine(const Args& a, ScenarioRunner&) {
    const std::string text = a.Rest(0);
    if (LineSinceMark(text)) return {};
    return Step::Fail("no line \"" + text + "\" since the last ad-mark");
}

Step ExpectNoAdLine(const Args& a, ScenarioRunner&) {
    const std::string text = a.Rest(0);
    if (!LineSinceMark(text)) return {};
    return Step::Fail("a line \"" + text + "\" was written since the last ad-mark");
}

// Presses close at once if the advert allows it, and otherwise leaves the runner a condition to
// wait on.
Step AdClose(const Args&, ScenarioRunner&) {
    if (Simulation::PressClose()) return {};
    Step st;
    // The condition does the pressing itself: it turns true on the press that worked, so no
    // further press is needed after the wait.
    st.waitUntil = [] { return Simulation::PressClose(); };
    st.waitUntilTimeout = kCloseTimeout;
    return st;
}

// Unlike ad-close this does not wait: the advert must already be on the screen.
Step AdClick(const Args&, ScenarioRunner&) {
    if (!Simulation::ClickAd()) return Step::Fail("no advert on the screen");
    return {};
}

Step ExpectOverlay(const Args& a, ScenarioRunner&) {
    const auto overlay = Simulation::Overlay();
    // No overlay becomes the word none, so a scenario checks for an empty screen with the same
    // command and the same comparison.
    const std::string found = overlay ? FormatWord(overlay->format) : "none";
    if (a[0] != found) return Step::Fail("expected advert " + a[0] + ", found " + found);
    return {};
}

// Whether the ad manager holds a showable ad of the format.
bool Ready(AdFormat f) {
    // Fetched afresh on each call, since WaitAd asks again and again. A missing manager counts as
    // not ready, so the wait goes on rather than failing.
    const game::AdmobManager* m = game::AdmobManager::instance.Get();
    if (!m) return false;
    switch (f) {
        case AdFormat::Interstitial:
            return m->_interstitialAd && m->_interstitialAd->CanShowAd();
        case AdFormat::Rewarded:
            // Rewarded ads go by the manager's own answer, where the other formats are asked
            // through the ad object after a null check.
            return m->isRewardLoaded();
        case AdFormat::AppOpen:
            return m->_appOpenAd && m->_appOpenAd->CanShowAd();
        case AdFormat::RewardedInterstitial:
            return m->_rewardedInterstitialAd && m->_rewardedInterstitialAd->CanShowAd();
        case AdFormat::Banner:
            break;
    }
    return false;
}

Step WaitAd(const Args& a, ScenarioRunner&) {
    const auto f = ParseFormat(a[0]);
    // Banner is refused because Ready is false for it whatever happens, and the wait could only
    // run out. The empty case is tested first, as *f may not be read then.
    if (!f || *f == AdFormat::Banner) {
        return Step::Fail("takes interstitial, rewarded, app-open or rewarded-interstitial");
    }
    Step st;
    // The format is copied into the condition, because f is gone by the time the runner calls it.
    st.waitUntil = [format = *f] { return Ready(format); };
    st.waitUntilTimeout = 30;
    // A timeout of 0 would wait for ever: it is above 0.
    if (a.Count() > 1) {
        // The number is written straight into the step's timeout, replacing the default of 30:
        // "wait-ad rewarded 5" waits up to 5 seconds. A refused number returns its own failing
        // step and st is dropped.
        if (auto bad = a.Number(1, {0, kDuration.max, false, true, "seconds"}, st.waitUntilTimeout))
            return *bad;
    }
    return st;
}

// Banner is allowed here, unlike in wait-ad. Both words are checked before the simulation is told
// anything, so a bad answer scripts nothing.
Step ScriptLoad(const Args& a, ScenarioRunner&) {
    const auto f = ParseFormat(a[0]);
    if (!f) return Step::Fail("no ad format \"" + a[0] + "\"");
    static const std::map<std::string, sdk::adnet::LoadOutcome> outcomes{
        {"fill", sdk::adnet::LoadOutcome::Fill},
        {"no-fill", sdk::adnet::LoadOutcome::NoFill},
        {"neither", sdk::adnet::LoadOutcome::Neither},
    };
    const auto it = outcomes.find(a[1]);
    if (it == outcomes.end()) return Step::Fail("the answer is fill, no-fill or neither");
    Simulation::ScriptLoad(*f, it->second);
    return {};
}

// Works as ad-close does: it answers a form that is already up, or else waits up to 10 seconds
// with a condition that gives the answer as soon as one can be given.
Step Consent(const Args& a, ScenarioRunner&) {
    if (a[0] != "accept" && a[0] != "reject") return Step::Fail("takes accept or reject");
    const bool consent = a[0] == "accept";
    if (Simulation::AnswerConsentForm(consent)) return {};
    Step st;
    st.waitUntil = [consent] { return Simulation::AnswerConsentForm(consent); };
    st.waitUntilTimeout = 10;
    return st;
}

// Null when there is no controller, so callers check the result before using it.
game::AdController* Facade() {
    return game::AdController::instance.Get();
}

// Takes the type as a number, the form in which the state dump prints rewardType. The argument is
// parsed before the facade is looked up, so a malformed one is reported even when there is no
// facade.
Step ShowRewardAd(const Args& a, ScenarioRunner&) {
    const auto v = ParseInt(a[0]);
    if (!v) return Step::BadArgument("takes a reward type, not \"" + a[0] + "\"");
    game::AdController* f = Facade();
    if (!f) return Step::Fail("no ad facade");
    f->ShowRewardAd(static_cast<game::RewardType>(*v));
    return {};
}

// The facade's operations without an argument, by name.
const std::map<std::string, void (game::AdController::*)()>& FacadeOperations() {
    using C = game::AdController;
    // The keys repeat the method names letter for letter, LoadRewardlAd included, and a scenario
    // must spell them so. A new operation needs a line here to be reachable. ShowRewardAd takes an
    // argument, does not fit this pointer type, and has its own command.
    static const std::map<std::string, void (C::*)()> ops{
        {"LoadInterstitialAd", &C::LoadInterstitialAd},
        {"ShowInterstitialAd", &C::ShowInterstitialAd},
        {"LoadRewardlAd", &C::LoadRewardlAd},
        {"LoadBannerAd", &C::LoadBannerAd},
        {"ShowBannerAd", &C::ShowBannerAd},
        {"HideBannerAd", &C::HideBannerAd},
        {"DestroyBannerAd", &C::DestroyBannerAd},
        {"LoadMediumBannerAd", &C::LoadMediumBannerAd},
        {"ShowMediumBannerAd", &C::ShowMediumBannerAd},
        {"HideMediumBannerAd", &C::HideMediumBannerAd},
        {"DestroyMediumBannerAd", &C::DestroyMediumBannerAd},
        {"ShowTopRightBannerAd", &C::ShowTopRightBannerAd},
        {"HideTopRightBannerAd", &C::HideTopRightBannerAd},
        {"LoadAdaptiveBannerAd", &C::LoadAdaptiveBannerAd},
        {"HideAdaptiveBannerAd", &C::HideAdaptiveBannerAd},
        {"DestroyAdaptiveBannerAd", &C::DestroyAdaptiveBannerAd},
        {"LoadCollapsibleBannerAd", &C::LoadCollapsibleBannerAd},
        {"ShowAppOpenAd", &C::ShowAppOpenAd},
        {"ShowAppOpen", &C::ShowAppOpen},
        {"RequestAppOpen", &C::RequestAppOpen},
        {"LoadRewardedInterstitialAd", &C::LoadRewardedInterstitialAd},
        {"ShowRewardedInterstitialAd", &C::ShowRewardedInterstitialAd},
    };
    return ops;
}

// Finds the method by name and calls it through its member pointer. The step succeeds once the
// call returns: what the advert does afterwards is for later steps to check.
Step CallFacade(const Args& a, ScenarioRunner&) {
    const auto& ops = FacadeOperations();
    const auto it = ops.find(a[0]);
    if (it == ops.end()) return Step::Fail("the ad facade has no operation \"" + a[0] + "\"");
    game::AdController* f = Facade();
    if (!f) return Step::Fail("no ad facade");
    (f->*(it->second))();
    return {};
}

}  // namespace

namespace ads_detail {

// Each entry gives the command's name, its usage text, the fewest and most arguments, and the
// handler. The handlers index their arguments relying on these counts: ScriptLoad reads a[1]
// because ad-next-load takes exactly two, while WaitAd checks Count() for its optional second.
void RegisterAdCommands() {
    using S = sdk::adnet::SimulationSettings;
    ScenarioRunner::Register("ad-fill-rate", "ad-fill-rate P", 1, 1,
                             [](const Args& a, ScenarioRunner&) {
                                 return SetNumber(a, {0, 1}, &S::fillRate);
                             });
    ScenarioRunner::Register(
        "ad-latency", "ad-latency SECONDS", 1, 1,
        [](const Args& a, ScenarioRunner&) { return SetNumber(a, kDuration, &S::loadLatency); });
    ScenarioRunner::Register(
        "ad-fail-show", "ad-fail-show yes|no", 1, 1,
        [](const Args& a, ScenarioRunner&) { return SetFlag(a, &S::failShow); });
    ScenarioRunner::Register(
        "watch-rewarded", "watch-rewarded yes|no", 1, 1,
        [](const Args& a, ScenarioRunner&) { return SetFlag(a, &S::rewardWatched); });
    ScenarioRunner::Register(
        "ad-auto-close", "ad-auto-close yes|no", 1, 1,
        [](const Args& a, ScenarioRunner&) { return SetFlag(a, &S::autoClose); });
    ScenarioRunner::Register("ad-mark", "ad-mark", 0, 0, AdMark);
    // No upper limit on arguments, because a log line with spaces arrives as several words that
    // Rest(0) takes together.
    ScenarioRunner::Register("expect-ad-line", "expect-ad-line TEXT", 1, SIZE_MAX, ExpectAdLine);
    ScenarioRunner::Register("expect-no-ad-line", "expect-no-ad-line TEXT", 1, SIZE_MAX,
                             ExpectNoAdLine);
    ScenarioRunner::Register("ad-close", "ad-close", 0, 0, AdClose);
    ScenarioRunner::Register("ad-click", "ad-click", 0, 0, AdClick);
    ScenarioRunner::Register(
        "expect-ad-overlay",
        "expect-ad-overlay none|interstitial|rewarded|app-open|rewarded-interstitial", 1, 1,
        ExpectOverlay);
    ScenarioRunner::Register("wait-ad", "wait-ad FORMAT [TIMEOUT]", 1, 2, WaitAd);
    ScenarioRunner::Register("ad-next-load", "ad-next-load FORMAT fill|no-fill|neither", 2, 2,
                             ScriptLoad);
    ScenarioRunner::Register("consent", "consent accept|reject", 1, 1, Consent);
    ScenarioRunner::Register("show-reward-ad", "show-reward-ad TYPE", 1, 1, ShowRewardAd);
    ScenarioRunner::Register("ad-facade", "ad-facade OPERATION", 1, 1, CallFacade);
}

}  // namespace ads_detail
}  // namespace app
