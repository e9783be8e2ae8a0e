#pragma once

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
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
    BillingService();
    BillingService(const BillingService&) = delete;
    BillingService& operator=(const BillingService&) = delete;

    // Raised with every purchased or restored item. The scene controller that grants items
    // connects here with itself as the owner.
    engine::Signal<int> onPurchasedItem;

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

    // The main-thread step: reports the queued items through onPurchasedItem; while nothing is
    // connected they stay queued.
    void Deliver();

  private:
    void OpenDialog(const Product& product);
    void CloseDialog();

    std::vector<int> queue_;
    std::optional<int> pending_;
    engine::Ref<engine::Object> dialog_;
};

// The current engine's billing service.
BillingService& Service();

}  // namespace sdk::billing
