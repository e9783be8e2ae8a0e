/*
 * Reads each link from the preferences on every call, so a changed setting counts from the next
 * one. An empty entry gives the default silently, while text that fails the web address test is
 * logged first.
 */
#include "game/progress/store_links.h"

#include "engine/core/external_link.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace game {
namespace {

std::string Setting(const char* key, const char* fallback) {
    const std::string stored = engine::Prefs::GetString(key);
    if (stored.empty()) return fallback;
    if (engine::IsWebAddress(stored)) return stored;
    engine::Log::Error(std::string("The setting ") + key + " is not a web address; " + fallback +
                       " is used");
    return fallback;
}

}  // namespace

std::string GameStorePage() {
    return Setting(kStorePageKey, kDefaultStorePage);
}

std::string DeveloperPage() {
    return Setting(kDeveloperPageKey, kDefaultDeveloperPage);
}

}  // namespace game
