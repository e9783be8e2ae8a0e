// The key-value save store on SQLite: opened with an integrity check (a damaged file is set aside),
// read into memory, its tables mended to their shape, read-only when it cannot be written, and
// every write committed at once or held in order until the file takes it.
// Sections:
//   statements and limits   the SQL text, busy timeouts
//   file helpers            checks, timestamps, setting a damaged file aside
//   table shapes            FindTable, MendSql, MendTables
//   opening                 Open, Connect, ReadOnly, PrepareWriting, Reconnect, Disconnect
//   reads                   GetInt, GetString, HasKey
//   writes                  SetInt, SetString, DeleteKey, Put, Hold, StorePending, Flush,
//                           DropOldestBlob
//   blobs                   GetBlob, BlobKeys, SetBlob, DeleteBlob, PutBlob, WithReader
#include "engine/prefs/prefs_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/regular_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Our two tables: how each is made, its columns, and what a row of it cannot do without.
struct TableSpec {
    const char* name;
    const char* definition;  // after "CREATE TABLE <name> "
    std::array<std::string_view, 3> columns;
    const char* required;
};
constexpr TableSpec kPrefsTable{
    "prefs",
    "(key TEXT PRIMARY KEY NOT NULL, form TEXT NOT NULL, value) WITHOUT ROWID",
    {"key", "form", "value"},
    "key IS NOT NULL AND form IS NOT NULL",
};
// Blobs are large: an ordinary rowid table keeps them out of the key's b-tree pages.
constexpr TableSpec kBlobsTable{
    "blobs",
    "(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)",
    {"key", "value"},
    "key IS NOT NULL AND value IS NOT NULL",
};

constexpr const char* kSelectAll = "SELECT key, form, value FROM prefs";
constexpr const char* kSelectOldestFirst = "SELECT key, form, value FROM prefs ORDER BY rowid";
constexpr const char* kPut = "INSERT OR REPLACE INTO prefs (key, form, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kPutBlob = "INSERT OR REPLACE INTO blobs (key, value) VALUES (?1, ?2)";
constexpr const char* kDeleteBlob = "DELETE FROM blobs WHERE key = ?1";
// Only the size of a blob larger than asked for is read: length() of a blob reads no content.
constexpr const char* kSelectBlob =
    "SELECT typeof(value), length(value), "
    "CASE WHEN typeof(value) = 'blob' AND length(value) <= ?2 THEN value END "
    "FROM blobs WHERE key = ?1";
constexpr const char* kBlobKeys = "SELECT key FROM blobs ORDER BY key";

// A write waits this long at most for another process's lock, so no frame stalls on it; the
// write is held and retried instead. Opening and closing may wait a little longer.
constexpr int kWriteBusyMs = 2;
constexpr int kOpenBusyMs = 200;
constexpr int kCloseBusyMs = 2000;

// Result codes that mean the file is damaged or is not a database; only these make the store
// set the file aside. Everything else (permissions, locks, full disk) leaves the file alone.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The file takes no more bytes: a full disk, or a write past the file-size limit.
bool IsNoRoom(int rc) {
    return (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_FSYNC;
}

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A "file:" URI for the path with `query`, percent-encoding what a URI would read otherwise.
std::string UriOf(const fs::path& file, std::string_view query) {
    std::string out = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    out += '?';
    out += query;
    return out;
}

int QueryInt(sqlite3* db, const char* sql, int fallback) {
    sqlite3_stmt* stmt = nullptr;
    int value = fallback;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        value = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return value;
}

// Runs a query with one text parameter, handing each row to `row`; SQLITE_OK when all were read.
int EachRow(sqlite3* db, const std::string& sql, std::string_view param,
            const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, param.data(), static_cast<int>(param.size()), SQLITE_STATIC);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            row(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(db);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

// What the file holds under one of our table names: nothing; our table (our columns and no
// others, the key its one primary key column); something else that has our columns, whose rows
// can be copied into ours (a table without its key or with more columns, a view); or something
// without them.
enum class Shape { Absent, Ours, Readable, Foreign };
struct TableFound {
    Shape shape = Shape::Absent;
    bool view = false;
    bool rowid = false;  // its rows can be read in the order they were written
};

int FindTable(sqlite3* db, const TableSpec& t, TableFound& found) {
    found = {};
    std::string type;
    int rc = EachRow(db, "SELECT type FROM sqlite_master WHERE lower(name) = ?1", t.name,
                     [&](sqlite3_stmt* row) { type = ColumnText(row, 0); });
    if (rc != SQLITE_OK || type.empty()) return rc;
    int columns = 0, ours = 0, keys = 0;
    bool keyIsKey = false;
    rc = EachRow(db, "SELECT lower(name), pk FROM pragma_table_info(?1)", t.name,
                 [&](sqlite3_stmt* row) {
                     const std::string name = ColumnText(row, 0);
                     ++columns;
                     if (std::find(t.columns.begin(), t.columns.end(), name) != t.columns.end())
                         ++ours;
                     if (sqlite3_column_int(row, 1) > 0) {
                         ++keys;
                         keyIsKey = name == "key";
                     }
                 });
    found.view = type == "view";
    if ((rc & 0xff) == SQLITE_ERROR) {
        // Its columns cannot be worked out (a view of a table gone): nothing can be read from it.
        found.shape = Shape::Foreign;
        return SQLITE_OK;
    }
    if (rc != SQLITE_OK) return rc;
    const int wanted = static_cast<int>(
        std::count_if(t.columns.begin(), t.columns.end(), [](auto c) { return !c.empty(); }));
    if (ours < wanted) {
        found.shape = Shape::Foreign;
    } else if (type == "table" && columns == wanted && keys == 1 && keyIsKey) {
        found.shape = Shape::Ours;
    } else {
        found.shape = Shape::Readable;
        sqlite3_stmt* probe = nullptr;
        found.rowid = type == "table" &&
                      sqlite3_prepare_v2(db, ("SELECT rowid FROM " + std::string(t.name)).c_str(),
                                         -1, &probe, nullptr) == SQLITE_OK;
        sqlite3_finalize(probe);
    }
    return SQLITE_OK;
}

// The statements that rebuild a table of another shape as ours, in one transaction: the newest
// row of each key is kept where its rows have our columns.
std::string MendSql(const TableSpec& t, const TableFound& found) {
    const std::string name = t.name, mended = name + "_mended";
    std::string columns;
    for (const std::string_view c : t.columns) {
        if (c.empty()) continue;
        if (!columns.empty()) columns += ", ";
        columns += c;
    }
    std::string sql = "BEGIN IMMEDIATE; DROP TABLE IF EXISTS " + mended + "; CREATE TABLE " +
                      mended + " " + t.definition + ";";
    if (found.shape == Shape::Readable) {
        sql += "INSERT OR REPLACE INTO " + mended + " SELECT " + columns + " FROM " + name +
               " WHERE " + t.required + (found.rowid ? " ORDER BY rowid;" : ";");
    }
    sql += (found.view ? "DROP VIEW " : "DROP TABLE ") + name + "; ALTER TABLE " + mended +
           " RENAME TO " + name + "; COMMIT";
    return sql;
}

// The integrity check reads every page, so it also catches files that are not databases; unlike
// the quick check it also finds rows out of their key's order, which look fine when read in turn
// but hide a key from the writes that look it up (a deleted entry would come back).
bool IntegrityCheck(sqlite3* db, bool& broken, std::string& error) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
            if (verdict.empty()) {
                const auto* text = sqlite3_column_text(check, 0);
                verdict = text ? reinterpret_cast<const char*>(text) : "";
            }
        }
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        // A file this SQLite cannot make sense of at all (a schema format it does not know) fails
        // with a plain error rather than a damage code, and is as unreadable.
        broken = IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR;
        return false;
    }
    if (verdict != "ok") {
        error = "integrity check: " + verdict;
        broken = true;
        return false;
    }
    return true;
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

// SQLite would block on a pipe in the database's place, or read a device for ever: only regular
// files are opened. Such a database goes aside as a damaged one does; a side file alone, since
// it cannot have held any of the database's log. False (logged) when one could not be moved.
bool MoveIrregularAside(const fs::path& file) {
    if (IsIrregularFile(file)) {
        std::string error;
        const fs::path moved = SetAside(file, error);
        if (moved.empty()) {
            Log::Error("prefs: " + file.string() + " is not a regular file and could not be " +
                       "moved aside (" + error + "); preferences are kept in memory for this run");
            return false;
        }
        Log::Error("prefs: " + file.string() + " is not a regular file; moved it to " +
                   moved.string() + " and started with empty preferences");
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = WithSuffix(file, suffix);
        if (!IsIrregularFile(side)) continue;
        const fs::path moved = WithSuffix(side, ".broken-" + Timestamp());
        std::error_code ec;
        fs::rename(side, moved, ec);
        if (ec) {
            Log::Error("prefs: " + side.string() + " is not a regular file and could not be " +
                       "moved aside (" + ec.message() + "); preferences are kept in memory " +
                       "for this run");
            return false;
        }
        Log::Error("prefs: " + side.string() + " is not a regular file; moved it to " +
                   moved.string());
    }
    return true;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    bool broken = false;
    std::string error;
    if (!store->Connect(":memory:", broken, error) || !store->PrepareWriting(error, kOpenBusyMs)) {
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

    if (!MoveIrregularAside(dbFile)) return OpenInMemory();

    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->file_ = dbFile;
    const auto held = [&](const std::string& what) {
        Log::Error("prefs: " + what + "; changes are held in memory and stored as soon as the " +
                   "file can be written");
        store->heldReported_ = true;
        return std::move(store);
    };
    bool broken = false;
    std::string error;
    if (store->Connect(name, broken, error)) {
        if (store->PrepareWriting(error, kOpenBusyMs)) return store;
        store->Disconnect(false);
        return held("cannot write the database " + name + " (" + error +
                    "); its entries were read");
    }
    store->Disconnect(true);

    if (!broken) {
        std::string readError;
        if (store->ReadOnly(readError)) {
            return held("cannot write the database " + name + " (" + error +
                        "); its entries were read");
        }
        store->fileRead_ = false;
        return held("cannot read the database " + name + " (" + error +
                    "); starting with empty preferences");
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

    if (store->Connect(name, broken, error) && store->PrepareWriting(error, kOpenBusyMs))
        return store;
    store->Disconnect(false);
    store->cache_.clear();
    return held("cannot create a fresh database " + name + " (" + error + ")");
}

PrefsStore::~PrefsStore() {
    if (HasPending()) {
        // Leaving is the last chance to store what is held: worth a longer wait on a lock.
        if (db_) sqlite3_busy_timeout(db_, kCloseBusyMs);
        if (!Flush()) {
            Log::Error("prefs: " + std::to_string(pending_.size() + pendingBlobs_.size()) +
                       " held changes could not be stored in " + file_.string());
        }
    }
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
    const int rc =
        sqlite3_open_v2(name.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        broken = IsDamage(rc);
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyMs);
    // Load before anything is written, so that a file set aside is exactly as it was found.
    return IntegrityCheck(db_, broken, error) && Load(cache_, broken, error);
}

bool PrefsStore::ReadOnly(std::string& error) {
    // Read-only first; then ignoring locks, for a file another process holds locked or whose
    // directory does not let a reader make its shared-memory file.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        int rc =
            sqlite3_open_v2(UriOf(file_, query).c_str(), &db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        bool broken = false;
        if (rc == SQLITE_OK) {
            std::swap(db, db_);
            sqlite3_busy_timeout(db_, kOpenBusyMs);
            const bool read = IntegrityCheck(db_, broken, error) && Load(cache_, broken, error);
            std::swap(db, db_);
            sqlite3_close_v2(db);
            if (read) return true;
        } else {
            error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close_v2(db);
        }
        cache_.clear();
    }
    return false;
}

bool PrefsStore::Load(std::map<std::string, Value, std::less<>>& into, bool& broken,
                      std::string& error) {
    TableFound table;
    int rc = FindTable(db_, kPrefsTable, table);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        broken = IsDamage(rc);
        return false;
    }
    if (table.shape == Shape::Absent) return true;
    if (table.shape == Shape::Foreign) {
        // A prefs table without our columns cannot be read as ours: set the file aside too.
        error = "the prefs table is not one of the game's";
        broken = true;
        return false;
    }
    sqlite3_stmt* select = nullptr;
    // Without its primary key a table may hold a key more than once: the newest row wins.
    rc = sqlite3_prepare_v2(db_, table.rowid ? kSelectOldestFirst : kSelectAll, -1, &select,
                            nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        broken = !IsBusy(rc);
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
        into.insert_or_assign(std::string(key, static_cast<std::size_t>(keyBytes)),
                              std::move(value));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        broken = IsDamage(rc);
        return false;
    }
    return true;
}

bool PrefsStore::PrepareWriting(std::string& error, int busyMs) {
    sqlite3_busy_timeout(db_, busyMs);
    // The journal mode answers with the mode in force: a file that cannot change it (read-only)
    // says so only there.
    sqlite3_stmt* mode = nullptr;
    std::string journal;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode);
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(mode, 0);
        journal = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        error = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(mode);
    if (rc != SQLITE_ROW) return false;
    if (journal != "wal" && !(IsInMemory() && journal == "memory")) {
        error = "the journal stays in " + journal + " mode: the file or its directory is read-only";
        return false;
    }
    if (!Exec("PRAGMA synchronous=NORMAL", error) || !MendTables(error)) return false;
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kPut, &putStmt_},
        {kDelete, &deleteStmt_},
        {kPutBlob, &putBlobStmt_},
        {kDeleteBlob, &deleteBlobStmt_},
    };
    for (const auto& [sql, stmt] : statements) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) break;
    }
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    sqlite3_busy_timeout(db_, kWriteBusyMs);
    return true;
}

bool PrefsStore::MendTables(std::string& error) {
    for (const TableSpec* t : {&kPrefsTable, &kBlobsTable}) {
        TableFound found;
        if (FindTable(db_, *t, found) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        if (found.shape == Shape::Ours) continue;
        if (found.shape == Shape::Foreign && t == &kPrefsTable) {
            // Only at open may a file whose entries cannot be read be set aside.
            error = "the prefs table is not one of the game's";
            return false;
        }
        if (found.shape == Shape::Absent) {
            if (!Exec(("CREATE TABLE " + std::string(t->name) + " " + t->definition).c_str(),
                      error)) {
                return false;
            }
            continue;
        }
        const std::string count = "SELECT count(*) FROM " + std::string(t->name);
        const int before = QueryInt(db_, count.c_str(), 0);
        bool mended = Exec(MendSql(*t, found).c_str(), error);
        const int rc = mended ? SQLITE_OK : sqlite3_extended_errcode(db_);
        std::string ignored;
        if (!mended) Exec("ROLLBACK", ignored);
        if (!mended && t == &kBlobsTable && found.shape == Shape::Readable && !IsBusy(rc) &&
            !IsNoRoom(rc)) {
            // Rows that cannot even be copied (a view over what is gone) are not worth the
            // entries' writes: the table starts empty.
            found.shape = Shape::Foreign;
            mended = Exec(MendSql(*t, found).c_str(), error);
            if (!mended) Exec("ROLLBACK", ignored);
        }
        if (!mended) return false;
        const int kept = QueryInt(db_, count.c_str(), 0);
        const std::string what = "prefs: rebuilt the " + std::string(t->name) + " table of " +
                                 file_.string() + " in the game's shape, keeping " +
                                 std::to_string(kept) + " of its " + std::to_string(before) +
                                 " rows";
        // Rows that could not be kept are recorded runs lost: the player learns of it.
        if (found.shape == Shape::Foreign && before > 0) {
            Log::Error(what);
        } else {
            Log::Info(what);
        }
    }
    return true;
}

bool PrefsStore::Reconnect(std::string& error) {
    const int rc =
        sqlite3_open_v2(file_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    bool ok = rc == SQLITE_OK;
    if (!ok) error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (ok) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kWriteBusyMs);
    }
    if (ok && !fileRead_) {
        // What the file held joins the cache under the changes made since.
        std::map<std::string, Value, std::less<>> found;
        bool broken = false;
        ok = Load(found, broken, error);
        if (ok) {
            for (auto& [key, value] : found) {
                if (!pending_.contains(key)) cache_.insert_or_assign(key, std::move(value));
            }
            fileRead_ = true;
        }
    }
    if (ok) ok = PrepareWriting(error, kWriteBusyMs);
    if (!ok) Disconnect(false);
    return ok;
}

void PrefsStore::Disconnect(bool keepFileAsIs) {
    sqlite3_finalize(putStmt_);
    sqlite3_finalize(deleteStmt_);
    sqlite3_finalize(putBlobStmt_);
    sqlite3_finalize(deleteBlobStmt_);
    putStmt_ = deleteStmt_ = putBlobStmt_ = deleteBlobStmt_ = nullptr;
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
    Write(key, std::move(v));
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Value v;
    v.form = Form::Text;
    v.textValue = value;
    Write(key, std::move(v));
}

void PrefsStore::DeleteKey(std::string_view key) {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return;
    cache_.erase(it);
    Write(key, std::nullopt);
}

void PrefsStore::Write(std::string_view key, std::optional<Value> value) {
    if (value) {
        const auto it = cache_.find(key);
        if (it != cache_.end()) {
            it->second = *value;
        } else {
            cache_.emplace(std::string(key), *value);
        }
    }
    if (IsInMemory() && !db_) return;
    if (!HasPending() && putStmt_) {
        const int rc = Put(key, value);
        if (rc != SQLITE_OK) Hold(key, std::move(value), rc);
        return;
    }
    // Later writes queue behind the held ones, so the file takes them in order.
    pending_.insert_or_assign(std::string(key), std::move(value));
    Flush();
}

int PrefsStore::Put(std::string_view key, const std::optional<Value>& value) {
    sqlite3_stmt* stmt = value ? putStmt_ : deleteStmt_;
    sqlite3_bind_text(stmt, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        const std::string_view form = FormName(value->form);
        sqlite3_bind_text(stmt, 2, form.data(), static_cast<int>(form.size()), SQLITE_STATIC);
        if (value->form == Form::Int) {
            sqlite3_bind_int(stmt, 3, value->intValue);
        } else {
            sqlite3_bind_text(stmt, 3, TextOf(value->textValue),
                              static_cast<int>(value->textValue.size()), SQLITE_STATIC);
        }
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
}

void PrefsStore::Hold(std::string_view key, std::optional<Value> value, int rc) {
    pending_.insert_or_assign(std::string(key), std::move(value));
    Held(key, rc);
}

void PrefsStore::Held(std::string_view key, int rc) {
    const std::string error = sqlite3_errmsg(db_);
    if (!heldReported_) {
        Log::Error("prefs: cannot store \"" + std::string(key) + "\" in " + file_.string() +
                   " now (" + error +
                   "); it and the changes after it are held in memory and stored as soon as the "
                   "file takes them");
        heldReported_ = true;
    }
    // A lock goes by itself; anything else may need the file opened afresh.
    if (!IsBusy(rc)) Disconnect(false);
}

int PrefsStore::StorePending(std::string& error) {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        for (const auto& [key, value] : pending_) {
            if ((rc = Put(key, value)) != SQLITE_OK) break;
        }
        if (rc == SQLITE_OK) {
            for (const auto& [key, held] : pendingBlobs_) {
                if ((rc = PutBlob(key, held.bytes)) != SQLITE_OK) break;
            }
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            rc = sqlite3_extended_errcode(db_);
            error = sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return rc;
    }
    error = sqlite3_errmsg(db_);
    return sqlite3_extended_errcode(db_);
}

bool PrefsStore::Flush() {
    if (!HasPending()) return true;
    std::string error;
    if (!db_ && (IsInMemory() || !Reconnect(error))) return false;
    int rc = StorePending(error);
    // What the file has no room for must not keep the writes behind it out.
    while (IsNoRoom(rc) && DropOldestBlob(error))
        rc = StorePending(error);
    if (rc != SQLITE_OK) {
        if (!IsBusy(rc)) Disconnect(false);
        return false;
    }
    pending_.clear();
    pendingBlobs_.clear();
    if (heldReported_) {
        Log::Info("prefs: the held changes are stored in " + file_.string());
        heldReported_ = false;
    }
    return true;
}

bool PrefsStore::DropOldestBlob(const std::string& why) {
    auto oldest = pendingBlobs_.end();
    for (auto it = pendingBlobs_.begin(); it != pendingBlobs_.end(); ++it) {
        // A deletion makes room rather than taking it.
        if (it->second.bytes &&
            (oldest == pendingBlobs_.end() || it->second.order < oldest->second.order)) {
            oldest = it;
        }
    }
    if (oldest == pendingBlobs_.end()) return false;
    Dropped(oldest->first, oldest->second.bytes->size(), why);
    pendingBlobs_.erase(oldest);
    return true;
}

void PrefsStore::Dropped(std::string_view key, std::size_t bytes, const std::string& why) {
    Log::Error("prefs: no room in " + file_.string() + " for the blob \"" + std::string(key) +
               "\" (" + std::to_string(bytes) + " bytes: " + why +
               "); it is dropped, and the file keeps what it held under that key");
}

std::vector<PrefsStore::Entry> PrefsStore::Entries() const {
    std::vector<Entry> out;
    out.reserve(cache_.size());
    for (const auto& [key, value] : cache_) {
        out.push_back({key, value.form, value.intValue, value.textValue});
    }
    return out;
}

// ---- blobs ----

bool PrefsStore::WithReader(const std::function<void(sqlite3*)>& read) const {
    if (db_) {
        read(db_);
        return true;
    }
    if (IsInMemory() || !Exists(file_)) return false;
    // A file the store cannot write (read-only, locked) is still read, as at open.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        const int rc =
            sqlite3_open_v2(UriOf(file_, query).c_str(), &db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK && QueryInt(db, "SELECT count(*) FROM sqlite_master", -1) >= 0) {
            sqlite3_busy_timeout(db, kOpenBusyMs);
            read(db);
            sqlite3_close_v2(db);
            return true;
        }
        sqlite3_close_v2(db);
    }
    return false;
}

std::optional<PrefsStore::Bytes> PrefsStore::GetBlob(std::string_view key,
                                                     std::size_t maxBytes) const {
    const auto tooLarge = [&](std::uint64_t size) {
        Log::Error("prefs: the blob \"" + std::string(key) + "\" in " + file_.string() + " holds " +
                   std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                   " it may; it is not read");
        return std::nullopt;
    };
    if (const auto it = pendingBlobs_.find(key); it != pendingBlobs_.end()) {
        const std::optional<Bytes>& held = it->second.bytes;
        if (held && held->size() > maxBytes) return tooLarge(held->size());
        return held;
    }
    std::optional<Bytes> out;
    std::int64_t found = -1;  // the size of a blob too large to read
    WithReader([&](sqlite3* db) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, kSelectBlob, -1, &select, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(select, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int64(select, 2,
                               static_cast<sqlite3_int64>(std::min<std::uint64_t>(
                                   maxBytes, static_cast<std::uint64_t>(INT64_MAX))));
            // A value that is not a blob (a hand-edited file) is none, as an entry of the other
            // form reads as the default.
            if (sqlite3_step(select) == SQLITE_ROW && ColumnText(select, 0) == "blob") {
                if (sqlite3_column_type(select, 2) == SQLITE_NULL) {
                    found = sqlite3_column_int64(select, 1);
                } else {
                    const auto* data =
                        static_cast<const std::uint8_t*>(sqlite3_column_blob(select, 2));
                    const int size = sqlite3_column_bytes(select, 2);
                    out.emplace();
                    if (data && size > 0) out->assign(data, data + size);
                }
            }
        }
        sqlite3_finalize(select);
    });
    if (found >= 0) return tooLarge(static_cast<std::uint64_t>(found));
    return out;
}

std::vector<std::string> PrefsStore::BlobKeys() const {
    std::vector<std::string> keys;
    WithReader([&](sqlite3* db) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, kBlobKeys, -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
                if (key) {
                    keys.emplace_back(key,
                                      static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
                }
            }
        }
        sqlite3_finalize(select);
    });
    // Held writes are what the file will hold.
    for (const auto& [key, held] : pendingBlobs_) {
        const auto at = std::lower_bound(keys.begin(), keys.end(), key);
        const bool there = at != keys.end() && *at == key;
        if (held.bytes && !there) keys.insert(at, key);
        if (!held.bytes && there) keys.erase(at);
    }
    return keys;
}

void PrefsStore::SetBlob(std::string_view key, std::span<const std::uint8_t> bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        Log::Error("prefs: the blob \"" + std::string(key) + "\" is too large to store (" +
                   std::to_string(bytes.size()) + " bytes)");
        return;
    }
    WriteBlob(key, Bytes(bytes.begin(), bytes.end()));
}

void PrefsStore::DeleteBlob(std::string_view key) {
    WriteBlob(key, std::nullopt);
}

void PrefsStore::WriteBlob(std::string_view key, std::optional<Bytes> bytes) {
    const auto hold = [&] {
        pendingBlobs_.insert_or_assign(std::string(key), HeldBlob{std::move(bytes), ++writes_});
    };
    if (IsInMemory() && !db_) {
        // No database at all: the held copy is the only one, for the run.
        hold();
        return;
    }
    if (!HasPending() && putBlobStmt_) {
        const int rc = PutBlob(key, bytes);
        if (rc == SQLITE_OK) return;
        if (bytes && IsNoRoom(rc)) {
            Dropped(key, bytes->size(), sqlite3_errmsg(db_));
            return;
        }
        hold();
        Held(key, rc);
        return;
    }
    hold();
    Flush();
}

int PrefsStore::PutBlob(std::string_view key, const std::optional<Bytes>& bytes) {
    sqlite3_stmt* stmt = bytes ? putBlobStmt_ : deleteBlobStmt_;
    sqlite3_bind_text(stmt, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (bytes) {
        // A zero-length blob with a null pointer would bind SQL NULL, which the table refuses.
        static const std::uint8_t kNone = 0;
        sqlite3_bind_blob(stmt, 2, bytes->empty() ? &kNone : bytes->data(),
                          static_cast<int>(bytes->size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
}

}  // namespace engine
