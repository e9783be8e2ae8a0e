// Fuzzes the opening of a save: the bytes are the database file the game finds in its data
// directory. The store must always open, read what it can, and keep a write it reports done:
// after a write and a reopen the value is there (unless the store runs from memory). Writes are
// driven through the store's holding too: one held behind another connection's lock lands once
// the lock goes, and on a file left no room for a run, the run is dropped and the small writes
// behind it land. The fuzz folder can always be written, so nothing may stay held.
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

namespace fs = std::filesystem;

namespace {

using Bytes = engine::PrefsStore::Bytes;

rlimit unlimited{};
void (*fuzzerOnFileSize)(int) = SIG_DFL;
bool sizeLimited = false;

// A write past the limit fails (EFBIG) while it is set, instead of ending the process; libFuzzer
// watches for SIGXFSZ the rest of the time.
void LimitFileSize(rlim_t bytes) {
    fuzzerOnFileSize = signal(SIGXFSZ, SIG_IGN);
    rlimit capped = unlimited;
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
    sizeLimited = true;
}

void LiftFileSizeLimit() {
    if (!sizeLimited) return;
    setrlimit(RLIMIT_FSIZE, &unlimited);
    signal(SIGXFSZ, fuzzerOnFileSize);
    sizeLimited = false;
}

void Require(bool ok, const char* what) {
    if (ok) return;
    LiftFileSizeLimit();  // the finding must be writable
    std::fprintf(stderr, "save opening: %s\n", what);
    std::abort();
}

// In memory where the machine has a tmpfs for it: the store's syncs there cost nothing, which
// makes several times the inputs a second.
fs::path Folder() {
    static const fs::path folder = [] {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path p = base / ("trailpark-fuzz-save-" + std::to_string(getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

std::uintmax_t SizeOf(const fs::path& p) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(p, ec);
    return ec ? 0 : size;
}

Bytes Pattern(std::size_t n, std::uint8_t seed) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 8));
    return out;
}

// The database's page size as SQLite reads it from the header (1 means 65536).
std::size_t PageSize(const fs::path& db) {
    std::ifstream in(db, std::ios::binary);
    unsigned char header[18] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const std::size_t size = static_cast<std::size_t>(header[16]) << 8 | header[17];
    if (size == 1) return 65536;
    return size >= 512 && size <= 32768 ? size : 4096;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(engine::Log::Echo::None);
    getrlimit(RLIMIT_FSIZE, &unlimited);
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
    bool stored = false, noRoom = false;
    std::string deletedBlob;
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
        const std::vector<std::string> blobs = store->BlobKeys();
        for (const std::string& key : blobs)
            store->GetBlob(key, 1 << 20);
        store->SetInt("fuzz.int", 7);
        store->SetString("fuzz.text", "seven");
        store->DeleteKey("Coins");
        store->SetBlob("fuzz.blob", Pattern(3000, 1));
        if (!blobs.empty() && blobs.front().rfind("fuzz.", 0) != 0) {
            deletedBlob = blobs.front();
            store->DeleteBlob(deletedBlob);
        }
        stored = !store->IsInMemory();
        Require(!stored || !store->HasPending(), "a write held on a file that takes writes");

        if (stored) {
            // Held behind another connection's lock: stored once it goes.
            sqlite3* other = nullptr;
            if (sqlite3_open(file.c_str(), &other) == SQLITE_OK &&
                sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
                store->SetInt("fuzz.locked", 1);
                store->SetBlob("fuzz.locked", Pattern(100, 2));
                sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            sqlite3_close(other);
            Require(store->Flush(), "writes held behind a lock that went");

            // Room left for a few pages more than the files hold: a run larger than that is
            // dropped, and the small writes behind it land.
            const std::size_t room = 48 * (PageSize(file) + 24);
            const std::uintmax_t largest = std::max(
                {SizeOf(file), SizeOf(fs::path(file) += "-wal"), SizeOf(fs::path(file) += "-shm")});
            const auto limit = static_cast<rlim_t>(largest + room);
            if (unlimited.rlim_max == RLIM_INFINITY || limit <= unlimited.rlim_max) {
                LimitFileSize(limit);
                store->SetBlob("fuzz.run",
                               Pattern(static_cast<std::size_t>(largest + 2 * room), 3));
                store->SetInt("fuzz.after", 8);
                Require(!store->HasPending(), "a small write held behind a run without room");
                LiftFileSizeLimit();
                noRoom = true;
            }
        }
    }
    if (stored) {
        auto again = engine::PrefsStore::Open(file);
        Require(again->GetInt("fuzz.int") == 7, "a stored number lost at reopening");
        Require(again->GetString("fuzz.text") == "seven", "a stored text lost at reopening");
        Require(!again->HasKey("Coins"), "a deleted entry back at reopening");
        Require(again->GetBlob("fuzz.blob") == Pattern(3000, 1), "a stored blob lost at reopening");
        Require(again->GetInt("fuzz.locked") == 1, "a held number lost at reopening");
        Require(again->GetBlob("fuzz.locked") == Pattern(100, 2), "a held blob lost at reopening");
        Require(deletedBlob.empty() || !again->GetBlob(deletedBlob), "a deleted blob back");
        if (noRoom) {
            Require(again->GetInt("fuzz.after") == 8, "a write behind a dropped run lost");
            Require(!again->GetBlob("fuzz.run"), "a run stored that had no room");
        }
    }
    engine::Log::Clear();
    return 0;
}
