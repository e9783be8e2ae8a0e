/*
 * Offers the network's global calls as a thin layer over the runtime, which holds all the state.
 * Setters record the call and store the value; Initialize answers later through a callback.
 */
#include "sdk/adnet/mobile_ads.h"

#include "sdk/adnet/runtime.h"

namespace sdk::adnet {

void MobileAds::SetRaiseAdEventsOnMainThread(bool raise) {
    Runtime& rt = Runtime::Get();
    rt.Record(std::string("MobileAds.SetRaiseAdEventsOnMainThread ") + (raise ? "true" : "false"));
    rt.raiseAdEventsOnMainThread = raise;
}

bool MobileAds::RaiseAdEventsOnMainThread() {
    return Runtime::Get().raiseAdEventsOnMainThread;
}

void MobileAds::Initialize(std::function<void(const InitializationStatus*)> done) {
    Runtime& rt = Runtime::Get();
    rt.Record("MobileAds.Initialize");
    rt.Schedule(rt.settings.initLatency, [done = std::move(done)] {
        Runtime& r = Runtime::Get();
        r.Record("MobileAds.Initialize complete");
        if (!done) return;
        // Read when the answer is due, not at the call. The completion is recorded above even for
        // a failure or a missing callback.
        if (r.settings.initFails) {
            done(nullptr);
            return;
        }
        // Stays without a value when the settings name no adapters, which is distinct from an
        // empty map.
        std::optional<std::map<std::string, AdapterStatus>> map;
        if (r.settings.adapters) {
            map.emplace();
            for (const auto& [name, state] : *r.settings.adapters) {
                (*map)[name] = {state, state == AdapterState::Ready ? "Ready" : "Not ready", 0};
            }
        }
        // A local object: the pointer given to the callback must not be kept after it returns.
        const InitializationStatus status(std::move(map));
        done(&status);
    });
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
    Runtime& rt = Runtime::Get();
    rt.Record("MobileAds.SetRequestConfiguration testDevices=" +
              std::to_string(configuration.testDeviceIds.size()));
    rt.requestConfiguration = configuration;
}

// Returns a reference to the stored configuration, so a later set shows through it.
const RequestConfiguration& MobileAds::GetRequestConfiguration() {
    return Runtime::Get().requestConfiguration;
}

void MainThreadQueue::Enqueue(std::function<void()> action) {
    Runtime::Get().Enqueue(std::move(action));
}

}  // namespace sdk::adnet
