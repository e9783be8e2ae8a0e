/*
 * Forwards each call to the current engine's Runtime, which holds all the state, so nothing is
 * kept here between calls. Overlay and banner states come back as copies made at that moment,
 * while the settings and the call log are references into the Runtime.
 */
#include "sdk/adnet/simulation.h"

#include "sdk/adnet/ad_overlay.h"
#include "sdk/adnet/banner_view.h"
#include "sdk/adnet/full_screen_ad.h"
#include "sdk/adnet/runtime.h"

namespace sdk::adnet {

SimulationSettings& Simulation::Settings() {
    return Runtime::Get().settings;
}

void Simulation::Configure(const SimulationSettings& settings) {
    Runtime& rt = Runtime::Get();
    rt.settings = settings;
    // Comes after the assignment so that the generator restarts from the new seed; editing
    // Settings() in place restarts nothing.
    rt.Reseed();
}

void Simulation::ScriptLoad(AdFormat format, LoadOutcome outcome) {
    Runtime::Get().ScriptLoad(format, outcome);
}

std::optional<OverlayState> Simulation::Overlay() {
    Runtime& rt = Runtime::Get();
    if (!rt.Overlay()) return std::nullopt;
    return rt.Overlay()->State(rt.Now());
}

bool Simulation::PressClose() {
    return Runtime::Get().CloseOverlay();
}

bool Simulation::ClickAd() {
    Runtime& rt = Runtime::Get();
    if (!rt.Overlay()) return false;
    auto ad = rt.Overlay()->Ad();
    rt.Record(std::string(FormatName(ad->Format())) + ".Click");
    // The click is logged at once but the event is handed to RaiseLater, so true does not mean
    // that handlers have run.
    ad->RaiseLater([](FullScreenAd& a) { a.OnAdClicked.Emit(); });
    return true;
}

std::vector<BannerState> Simulation::Banners() {
    std::vector<BannerState> out;
    for (const auto& b : Runtime::Get().Banners())
        out.push_back(b->State());
    return out;
}

bool Simulation::ConsentFormShown() {
    return Runtime::Get().ConsentFormView() != nullptr;
}

bool Simulation::AnswerConsentForm(bool consent) {
    return Runtime::Get().AnswerConsentForm(consent);
}

const std::vector<std::string>& Simulation::Calls() {
    return Runtime::Get().Calls();
}

std::size_t Simulation::QueuedActions() {
    return Runtime::Get().QueuedActions();
}

}  // namespace sdk::adnet
