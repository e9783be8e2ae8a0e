#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/prefs_store.h"

namespace engine {

// The preferences facade game code uses: static reads and writes over the current store.
// Until a store is installed with Use, and after Use(nullptr), the facade works on an internal
// store kept in memory, so code and tests run without any file.
class Prefs {
  public:
    // Routes the facade to `store` (not owned; it must outlive its use here). nullptr installs
    // a fresh, empty in-memory store.
    static void Use(PrefsStore* store);
    static PrefsStore& Store();

    static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
    static std::string GetString(std::string_view key, std::string_view def = "") {
        return Store().GetString(key, def);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Store().SetString(key, value);
    }
};

}  // namespace engine
