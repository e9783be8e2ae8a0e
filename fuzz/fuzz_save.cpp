// Fuzzes the opening of a save: the bytes are the database file the game finds in its data
// directory. The store must always open, read what it can, and keep a write it reports done:
// after a write and a reopen the value is there (unless the store runs from memory or still
// holds the write).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

namespace fs = std::filesystem;

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "save opening: %s\n", what);
    std::abort();
}

fs::path Folder() {
    static const fs::path folder = [] {
        fs::path p =
            fs::temp_directory_path() / ("trailpark-fuzz-save-" + std::to_string(getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(engine::Log::Echo::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = Folder();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bool stored = false;
    {
        auto store = engine::PrefsStore::Open(file);
        Require(store != nullptr, "no store");
        for (const auto& e : store->Entries()) {
            Require(store->HasKey(e.key), "an entry that its key does not find");
            if (e.form == engine::PrefsStore::Form::Int) {
                Require(store->GetInt(e.key, -1) == e.intValue, "an entry read back differently");
            } else {
                Require(store->GetString(e.key, "?") == e.textValue,
                        "an entry read back differently");
            }
        }
        store->SetInt("fuzz.int", 7);
        store->SetString("fuzz.text", "seven");
        store->DeleteKey("Coins");
        stored = !store->IsInMemory() && !store->HasPending();
    }
    if (stored) {
        auto again = engine::PrefsStore::Open(file);
        Require(again->GetInt("fuzz.int") == 7, "a stored number lost at reopening");
        Require(again->GetString("fuzz.text") == "seven", "a stored text lost at reopening");
        Require(!again->HasKey("Coins"), "a deleted entry back at reopening");
    }
    engine::Log::Clear();
    return 0;
}
