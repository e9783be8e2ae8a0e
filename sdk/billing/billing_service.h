#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "sdk/billing/products.h"

namespace sdk::billing {

// The billing service, simulated on this machine: purchase and restore requests by item number,
// a confirm step the player answers in a dialog, and one callback per purchased or restored item
// on the main thread (in the main-thread step of the frame after the answer). Owned
// non-consumables are recorded in the save database, so a restore finds them after a restart.
//
// One service per engine (engine::Engine::Service). Reach it with billing::Service().
class BillingService {
  public:
    using Listener = std::function<void(int item)>;

    BillingService();
    BillingService(const BillingService&) = delete;
    BillingService& operator=(const BillingService&) = delete;

    // The scene controller that grants items registers its handler here; the handler lives as
    // long as its owner component (a dead owner's handler is dropped). One handler per owner: a
    // second call replaces the first.
    void AddListener(engine::Component& owner, Listener listener);
    void RemoveListener(const engine::Component& owner);
    std::size_t ListenerCount() const;

    // Starts a purchase: the confirm dialog opens and the item is reported once the player
    // approves. Refused with a logged error (returns false) for an item number outside 1 to 16,
    // a product not on sale, or while another purchase waits for its answer. An owned
    // non-consumable is reported again without asking.
    bool Purchase(int item);
    // Reports every owned non-consumable, in item order.
    void Restore();

    // The confirm step.
    std::optional<int> PendingItem() const { return pending_; }
    bool Approve();  // false when no purchase waits
    bool Cancel();   // false when no purchase waits
    // The dialog's root object while a purchase waits (null otherwise).
    engine::Object* Dialog() const { return dialog_.Get(); }

    bool IsOwned(int item) const;
    // Items waiting for the next main-thread step.
    const std::vector<int>& Queued() const { return queue_; }

    // The main-thread step: reports the queued items to every live handler; while there is none
    // they stay queued.
    void Deliver();

  private:
    struct Entry {
        engine::Ref<engine::Component> owner;
        Listener listener;
    };
    void OpenDialog(const Product& product);
    void CloseDialog();

    std::vector<Entry> listeners_;
    std::vector<int> queue_;
    std::optional<int> pending_;
    engine::Ref<engine::Object> dialog_;
};

// The current engine's billing service.
BillingService& Service();

}  // namespace sdk::billing
