/*
 * Holds the facade's current store pointer and owns the in-memory store used as fallback.
 */
#include "engine/prefs/prefs.h"

#include <memory>

namespace engine {
namespace {
std::unique_ptr<PrefsStore>& Fallback() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}
PrefsStore* current = nullptr;
}  // namespace

void Prefs::Use(PrefsStore* store) {
    if (store) {
        current = store;
        return;
    }
    // Assigning frees any earlier fallback, along with its entries.
    Fallback() = PrefsStore::OpenInMemory();
    current = Fallback().get();
}

PrefsStore& Prefs::Store() {
    if (!current) Use(nullptr);
    return *current;
}

}  // namespace engine
