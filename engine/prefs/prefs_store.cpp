#include "engine/prefs/prefs_store.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, form TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kHasTable =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";
constexpr const char* kSelectAll = "SELECT key, form, value FROM prefs";
constexpr const char* kPut = "INSERT OR REPLACE INTO prefs (key, form, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

// Result codes that mean the file is damaged or is not a database; only these make the store
// set the file aside. Everything else (permissions, locks, full disk) leaves the file alone.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// A text pointer SQLite accepts for an empty view: a null pointer would bind SQL NULL.
const char* TextOf(std::string_view text) {
    return text.data() ? text.data() : "";
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &local);
    return buf;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    out += std::string(suffix);
    return out;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Moves the database and its -wal and -shm files to "<file>.broken-<stamp>" (plus "-wal",
// "-shm"), never over an earlier set-aside copy. Returns the new database path, or an empty
// path with `error` set when the database itself could not be moved.
fs::path SetAside(const fs::path& file, std::string& error) {
    const std::string stamp = Timestamp();
    fs::path target = WithSuffix(file, ".broken-" + stamp);
    for (int n = 2;
         Exists(target) || Exists(WithSuffix(target, "-wal")) || Exists(WithSuffix(target, "-shm"));
         ++n) {
        target = WithSuffix(file, ".broken-" + stamp + "-" + std::to_string(n));
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = WithSuffix(file, suffix);
        if (!Exists(side)) continue;
        fs::rename(side, WithSuffix(target, suffix), ec);
        if (ec) {
            // A stale log left beside the fresh database would be replayed into it.
            Log::Error("prefs: could not move " + side.string() + " aside (" + ec.message() +
                       "); removing it");
            fs::remove(side, ec);
        }
    }
    return target;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    bool broken = false;
    std::string error;
    if (!store->Connect(":memory:", broken, error)) {
        // Only an out-of-memory condition gets here; the cache still serves the run.
        Log::Error("prefs: could not create an in-memory database (" + error + ")");
        store->Disconnect(false);
    }
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& dbFile) {
    const std::string name = dbFile.string();
    std::error_code ec;
    if (dbFile.has_parent_path()) fs::create_directories(dbFile.parent_path(), ec);
    if (ec) {
        Log::Error("prefs: cannot create the directory " + dbFile.parent_path().string() + " (" +
                   ec.message() + "); preferences are kept in memory for this run");
        return OpenInMemory();
    }

    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->file_ = dbFile;
    bool broken = false;
    std::string error;
    if (store->Connect(name, broken, error)) return store;
    store->Disconnect(true);

    if (!broken) {
        Log::Error("prefs: cannot open the database " + name + " (" + error +
                   "); preferences are kept in memory for this run");
        return OpenInMemory();
    }

    std::string moveError;
    const fs::path moved = SetAside(dbFile, moveError);
    if (moved.empty()) {
        Log::Error("prefs: the database " + name + " is damaged (" + error +
                   ") and could not be moved aside (" + moveError +
                   "); preferences are kept in memory for this run");
        return OpenInMemory();
    }
    Log::Error("prefs: the database " + name + " is damaged (" + error + "); moved it to " +
               moved.string() + " and started with empty preferences");

    if (store->Connect(name, broken, error)) return store;
    store->Disconnect(false);
    Log::Error("prefs: cannot create a fresh database " + name + " (" + error +
               "); preferences are kept in memory for this run");
    return OpenInMemory();
}

PrefsStore::~PrefsStore() {
    Disconnect(false);
}

bool PrefsStore::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

bool PrefsStore::Connect(const std::string& name, bool& broken, std::string& error) {
    broken = false;
    cache_.clear();
    const auto fail = [&](int rc) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        broken = IsDamage(rc);
        return false;
    };

    int rc =
        sqlite3_open_v2(name.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // The quick check reads every page, so it also catches files that are not databases.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    std::string verdict;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        if (verdict.empty()) {
            const auto* text = sqlite3_column_text(check, 0);
            verdict = text ? reinterpret_cast<const char*>(text) : "";
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) return fail(rc);
    if (verdict != "ok") {
        error = "quick check: " + verdict;
        broken = true;
        return false;
    }

    // Load before anything is written, so that a file set aside is exactly as it was found.
    if (!Load(broken, error)) return false;

    if (!Exec("PRAGMA journal_mode=WAL", error) || !Exec("PRAGMA synchronous=NORMAL", error) ||
        !Exec(kCreateTable, error)) {
        broken = IsDamage(sqlite3_extended_errcode(db_));
        return false;
    }

    rc = sqlite3_prepare_v3(db_, kPut, -1, SQLITE_PREPARE_PERSISTENT, &putStmt_, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db_, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &deleteStmt_, nullptr);
    }
    if (rc != SQLITE_OK) return fail(rc);
    return true;
}

bool PrefsStore::Load(bool& broken, std::string& error) {
    sqlite3_stmt* exists = nullptr;
    int found = 0;
    if (sqlite3_prepare_v2(db_, kHasTable, -1, &exists, nullptr) == SQLITE_OK &&
        sqlite3_step(exists) == SQLITE_ROW) {
        found = sqlite3_column_int(exists, 0);
    }
    sqlite3_finalize(exists);
    if (!found) return true;

    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        // A prefs table of another shape cannot be read as ours: set the file aside too.
        error = sqlite3_errmsg(db_);
        broken = true;
        return false;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const int keyBytes = sqlite3_column_bytes(select, 0);
        const auto* form = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        if (!key || !form) continue;
        Value value;
        if (std::string_view(form) == "int" && sqlite3_column_type(select, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (v < INT_MIN || v > INT_MAX) continue;
            value.form = Form::Int;
            value.intValue = static_cast<int>(v);
        } else if (std::string_view(form) == "text") {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            const int textBytes = sqlite3_column_bytes(select, 2);
            value.form = Form::Text;
            if (text) value.textValue.assign(text, static_cast<std::size_t>(textBytes));
        } else {
            continue;
        }
        cache_.emplace(std::string(key, static_cast<std::size_t>(keyBytes)), std::move(value));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        broken = IsDamage(rc);
        return false;
    }
    return true;
}

void PrefsStore::Disconnect(bool keepFileAsIs) {
    sqlite3_finalize(putStmt_);
    sqlite3_finalize(deleteStmt_);
    putStmt_ = deleteStmt_ = nullptr;
    if (!db_) return;
    // A damaged file is moved aside exactly as found: no checkpoint folds its log into it.
    if (keepFileAsIs) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int PrefsStore::GetInt(std::string_view key, int def) const {
    const auto it = cache_.find(key);
    return it != cache_.end() && it->second.form == Form::Int ? it->second.intValue : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    const auto it = cache_.find(key);
    if (it != cache_.end() && it->second.form == Form::Text) return it->second.textValue;
    return std::string(def);
}

bool PrefsStore::HasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Value v;
    v.form = Form::Int;
    v.intValue = value;
    Write(key, v);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Value v;
    v.form = Form::Text;
    v.textValue = value;
    Write(key, v);
}

void PrefsStore::Write(std::string_view key, const Value& value) {
    const auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second = value;
    } else {
        cache_.emplace(std::string(key), value);
    }
    if (!putStmt_) return;

    sqlite3_bind_text(putStmt_, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    const std::string_view form = FormName(value.form);
    sqlite3_bind_text(putStmt_, 2, form.data(), static_cast<int>(form.size()), SQLITE_STATIC);
    if (value.form == Form::Int) {
        sqlite3_bind_int(putStmt_, 3, value.intValue);
    } else {
        sqlite3_bind_text(putStmt_, 3, TextOf(value.textValue),
                          static_cast<int>(value.textValue.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(putStmt_);
    sqlite3_reset(putStmt_);
    if (rc != SQLITE_DONE) ReportWriteError(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return;
    cache_.erase(it);
    if (!deleteStmt_) return;
    sqlite3_bind_text(deleteStmt_, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(deleteStmt_);
    sqlite3_reset(deleteStmt_);
    if (rc != SQLITE_DONE) ReportWriteError(key);
}

void PrefsStore::ReportWriteError(std::string_view key) {
    Log::Error("prefs: could not store \"" + std::string(key) + "\" in " +
               (IsInMemory() ? std::string("memory") : file_.string()) + " (" +
               sqlite3_errmsg(db_) + ")");
}

std::vector<PrefsStore::Entry> PrefsStore::Entries() const {
    std::vector<Entry> out;
    out.reserve(cache_.size());
    for (const auto& [key, value] : cache_) {
        out.push_back({key, value.form, value.intValue, value.textValue});
    }
    return out;
}

}  // namespace engine
