// Command-line options of the simulated ad network, applied when the game boots, so that a
// player of the desktop build sees ads behave as on a phone.
#include <cstdio>

#include "app/ads_subsystem.h"
#include "app/game_session.h"
#include "app/options.h"
#include "app/parse.h"
#include "engine/core/log.h"

namespace app {

// Starts from the defaults of SimulationSettings and changes only what the command line names.
// Messages are appended to error, so the caller passes an empty string and then tests whether it
// still is.
sdk::adnet::SimulationSettings AdSettingsFromOptions(const Options* options, std::string& error) {
    using ads_detail::ParseYesNo;
    sdk::adnet::SimulationSettings s;
    // Has to come before --ad-auto-close is read below, which overrides it in either direction.
    // Testing for null first keeps the headless flag from being read through a null pointer.
    s.autoClose = !options || options->headless;
    if (!options) return s;
    // Collects every bad value instead of stopping at the first, parted by "; ". With "maybe"
    // given to --ad-auto-close it adds: --ad-auto-close takes yes or no, not "maybe".
    auto bad = [&error](const std::string& option, const std::string& value,
                        const std::string& wanted) {
        if (!error.empty()) error += "; ";
        error += option + " takes " + wanted + ", not \"" + value + "\"";
    };
    // The numbers and choices were checked when the command line was parsed (a bad one refuses
    // it); options made another way are still named here and left at their defaults.
    if (auto p = options->Number("--ad-fill-rate")) s.fillRate = *p;
    if (auto p = options->Number("--ad-latency")) s.loadLatency = *p;
    // For the two options without a value, being present is what counts; there is no text to
    // parse.
    if (options->Extra("--ad-fail-show")) s.failShow = true;
    if (options->Extra("--ad-init-fail")) s.initFails = true;
    if (auto v = options->Extra("--ad-reward-watched")) {
        if (auto b = ParseYesNo(*v)) {
            s.rewardWatched = *b;
        } else {
            bad("--ad-reward-watched", *v, "yes or no");
        }
    }
    if (auto v = options->Extra("--ad-auto-close")) {
        if (auto b = ParseYesNo(*v)) {
            s.autoClose = *b;
        } else {
            bad("--ad-auto-close", *v, "yes or no");
        }
    }
    if (auto v = options->Extra("--ad-consent")) {
        // The text is checked before the assignment, so a misspelt word keeps the default rather
        // than counting as "not-required".
        if (*v == "required" || *v == "not-required") {
            s.consentRequired = *v == "required";
        } else {
            bad("--ad-consent", *v, "required or not-required");
        }
    }
    if (auto p = options->Number("--ad-seed")) s.seed = static_cast<std::uint64_t>(*p);
    return s;
}

namespace ads_detail {
namespace {

// A choice option's check: refused on the command line, as a number out of range is.
OptionCheck Choice(bool (*takes)(const std::string&), std::string wanted) {
    return [takes, wanted = std::move(wanted)](const std::string& v, const Options&) {
        return takes(v) ? std::string() : "takes " + wanted + ", not \"" + v + "\"";
    };
}

bool IsYesNo(const std::string& v) {
    return ParseYesNo(v).has_value();
}

bool IsConsent(const std::string& v) {
    return v == "required" || v == "not-required";
}

}  // namespace

void RegisterAdOptions() {
    RegisterOption("--ad-fill-rate", true, "ads: chance 0 to 1 that an ad request is filled (1)",
                   InRange({0, 1, false, false, "a chance"}));
    RegisterOption("--ad-latency", true, "ads: seconds from an ad request to its answer (0.5)",
                   InRange(kDuration));
    RegisterOption("--ad-fail-show", false, "ads: full-screen ads fail to open");
    RegisterOption("--ad-reward-watched", true,
                   "ads: yes|no, the player watches rewarded videos to the end (yes)",
                   Choice(IsYesNo, "yes or no"));
    RegisterOption("--ad-auto-close", true,
                   "ads: yes|no, full-screen ads close themselves (yes headless, no in a window)",
                   Choice(IsYesNo, "yes or no"));
    RegisterOption("--ad-consent", true,
                   "ads: required|not-required, whether a consent form is asked for (required)",
                   Choice(IsConsent, "required or not-required"));
    RegisterOption("--ad-init-fail", false, "ads: the ad network fails to initialise");
    // Seeds up to 2^53, which a double holds exactly.
    RegisterOption("--ad-seed", true, "ads: seed of the simulated network's choices (1)",
                   InRange({0, 9007199254740992.0, true}));
    GameSession::AddBootHook([](GameSession&) {
        std::string error;
        const auto settings = AdSettingsFromOptions(CurrentOptions(), error);
        if (!error.empty()) {
            std::fprintf(stderr, "trailpark: %s (ignored)\n", error.c_str());
            engine::Log::Error(error);
        }
        sdk::adnet::Simulation::Configure(settings);
    });
}

}  // namespace ads_detail
}  // namespace app
