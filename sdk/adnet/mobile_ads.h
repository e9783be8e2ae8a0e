#pragma once

#include <functional>

#include "sdk/adnet/ad_types.h"

namespace sdk::adnet {

// The network's global operations.
class MobileAds {
  public:
    // With true, every later event and callback of the network is raised on the engine's main
    // thread (the simulated network has no thread of its own; the choice is recorded).
    static void SetRaiseAdEventsOnMainThread(bool raise);
    static bool RaiseAdEventsOnMainThread();

    // Starts the network; done runs once, with the status, or with null when it failed.
    static void Initialize(std::function<void(const InitializationStatus*)> done);

    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static const RequestConfiguration& GetRequestConfiguration();
};

// The main-thread queue: an action queued now runs at the next frame update, on the main thread.
class MainThreadQueue {
  public:
    static void Enqueue(std::function<void()> action);
};

}  // namespace sdk::adnet
