/*
 * Carries an item number from a purchase request to the game's handler. Purchase parks it in
 * pending_ and opens the dialog; Approve moves it to queue_, Cancel drops it, and the frame hook's
 * Deliver emits what is queued. Items already owned and restored ones skip the dialog and go
 * straight to the queue.
 */
#include "sdk/billing/billing_service.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace sdk::billing {

BillingService::BillingService() {
    // Captures this, so the service must keep its address for as long as the hook can run.
    engine::Engine::Current().AddHook(engine::FramePhase::MainThreadQueue, [this] { Deliver(); });
}

BillingService& Service() {
    return engine::Engine::Current().Service<BillingService>();
}

bool BillingService::IsOwned(int item) const {
    const Product* p = FindProduct(item);
    return p && !p->consumable && engine::Prefs::GetInt(OwnedKey(item)) == 1;
}

bool BillingService::Purchase(int item) {
    const Product* product = FindProduct(item);
    if (!product) {
        engine::Log::Error("Billing: no product for item " + std::to_string(item));
        return false;
    }
    if (!product->onSale) {
        engine::Log::Error("Billing: item " + std::to_string(item) + " is not on sale");
        return false;
    }
    if (pending_) {
        engine::Log::Error("Billing: item " + std::to_string(*pending_) +
                           " is still waiting for confirmation");
        return false;
    }
    if (IsOwned(item)) {
        // The store answers "already owned"; the item is reported again so that the game can
        // grant what it may have lost.
        engine::Log::Info("Billing: item " + std::to_string(item) + " is already owned");
        queue_.push_back(item);
        return true;
    }
    pending_ = item;
    engine::Log::Info("Billing: confirm purchase of item " + std::to_string(item));
    OpenDialog(*product);
    return true;
}

bool BillingService::Approve() {
    if (!pending_) return false;
    const int item = *pending_;
    pending_.reset();
    CloseDialog();
    // The product is found here because Purchase sets pending_ only after looking it up. Ownership
    // is stored before the item is queued, so a handler that asks IsOwned about a non-consumable
    // already gets true; a consumable leaves no record and can be bought again.
    if (!FindProduct(item)->consumable) engine::Prefs::SetInt(OwnedKey(item), 1);
    engine::Log::Info("Billing: purchased item " + std::to_string(item));
    queue_.push_back(item);
    return true;
}

bool BillingService::Cancel() {
    if (!pending_) return false;
    const int item = *pending_;
    pending_.reset();
    CloseDialog();
    engine::Log::Info("Billing: purchase of item " + std::to_string(item) + " cancelled");
    return true;
}

// Duplicates are not filtered: two calls before a delivery report each owned item twice.
void BillingService::Restore() {
    int found = 0;
    for (const Product& p : Catalogue()) {
        if (IsOwned(p.item)) {
            queue_.push_back(p.item);
            ++found;
        }
    }
    engine::Log::Info("Billing: restored " + std::to_string(found) + " items");
}

void BillingService::Deliver() {
    // With no handler (between scenes) the items wait, as unacknowledged purchases do.
    if (queue_.empty() || onPurchasedItem.Empty()) return;
    // A handler may start another purchase or restore: those wait for the next frame.
    const std::vector<int> items = std::move(queue_);
    // Handlers that buy or restore append to this emptied queue, not to the list being looped
    // over, so the loop's iterators stay valid.
    queue_.clear();
    for (int item : items)
        onPurchasedItem.Emit(item);
}

}  // namespace sdk::billing
