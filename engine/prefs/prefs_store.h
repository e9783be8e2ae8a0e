#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value preferences store: integer and text entries in one SQLite table
// (key, form, value).
//
// Reads never touch the database: every entry is loaded into memory when the store opens, and
// reads are served from that copy. Every write goes to the copy and is committed to the
// database before it returns (WAL journal, synchronous NORMAL), so a killed or crashed process
// loses nothing it had stored; a power loss may roll back only the last commits.
//
// A write the database cannot take now (another process holds its lock, the directory is
// read-only, the disk is full) is held in order with the writes after it; one error line says
// so, and Flush, called every frame, stores them all in one transaction as soon as the file
// takes writes again. No write waits on a lock for more than a few milliseconds.
//
// A database file that fails SQLite's integrity check at open, or that cannot be read as a
// database at all, is moved aside together with its -wal and -shm files under the name
// "<file>.broken-<YYYYMMDDTHHMMSS>"; an error line naming both paths goes to the log, and the
// store starts with a fresh empty database in its place. A file that can be read but not
// written is read (read-only, or ignoring a lock held by another process) and its writes are
// held as above. A prefs table whose key is not its primary key (an older or hand-edited file)
// is read keeping the newest row of each key and mended in place. When the directory cannot be
// made at all, the store keeps its entries in memory only for the run. Open therefore always
// returns a usable store.
//
// Beside the entries, a second table ("blobs": key, bytes) keeps binary entries too large to
// hold in memory for the whole run (recorded runs). They are read from the file when asked for
// and written, committed or held, exactly as the entries are: a held blob is stored in the same
// transaction as the held entries, and reads see it until then.
class PrefsStore {
  public:
    enum class Form { Int, Text };

    struct Entry {
        std::string key;
        Form form = Form::Int;
        int intValue = 0;       // meaningful when form is Int
        std::string textValue;  // meaningful when form is Text
    };

    // Opens (creating when needed) the database file and its parent directory.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dbFile);
    // A store that lives in memory only; nothing survives the store.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Reading an entry of the other form yields the default.
    int GetInt(std::string_view key, int def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    // Binary entries, in the blobs table. GetBlob is nullopt when the key has none (or the file
    // cannot be read); an empty blob is a stored value.
    using Bytes = std::vector<std::uint8_t>;
    std::optional<Bytes> GetBlob(std::string_view key) const;
    void SetBlob(std::string_view key, std::span<const std::uint8_t> bytes);
    void DeleteBlob(std::string_view key);
    // The keys of all stored blobs, sorted (byte order).
    std::vector<std::string> BlobKeys() const;

    // Stores the held writes, if any; true when nothing is held afterwards.
    bool Flush();
    bool HasPending() const { return !pending_.empty() || !pendingBlobs_.empty(); }

    // All entries, sorted by key (byte order).
    std::vector<Entry> Entries() const;

    // The database file; empty for a store kept in memory only.
    const std::filesystem::path& File() const { return file_; }
    bool IsInMemory() const { return file_.empty(); }

    static std::string_view FormName(Form form) { return form == Form::Int ? "int" : "text"; }

  private:
    struct Value {
        Form form = Form::Int;
        int intValue = 0;
        std::string textValue;
    };

    PrefsStore() = default;

    // Opens `name` (a file path or ":memory:") read-write and loads it. Returns false with
    // `broken` set when the database is damaged or not a database; `error` describes the failure.
    bool Connect(const std::string& name, bool& broken, std::string& error);
    // Reads the file without writing to it (read-only, then ignoring locks); false when even
    // that fails.
    bool ReadOnly(std::string& error);
    bool Load(std::map<std::string, Value, std::less<>>& into, bool& broken, std::string& error);
    // Journal, schema (mended if needed) and statements, waiting up to busyMs on a lock.
    bool PrepareWriting(std::string& error, int busyMs);
    bool Reconnect(std::string& error);  // opens the file again to store held writes
    void Disconnect(bool keepFileAsIs);
    bool Exec(const char* sql, std::string& error);
    int Put(std::string_view key, const std::optional<Value>& value);  // SQLite result code
    int PutBlob(std::string_view key, const std::optional<Bytes>& bytes);
    void WriteBlob(std::string_view key, std::optional<Bytes> bytes);
    // Runs `read` on a connection to the file: the open one, or a read-only one for a file that
    // is not open for writing. False when there is none.
    bool WithReader(const std::function<void(sqlite3*)>& read) const;
    int StorePending(std::string& error);  // every held write in one transaction
    void Write(std::string_view key, std::optional<Value> value);
    void Hold(std::string_view key, std::optional<Value> value, int rc);
    void Held(std::string_view key, int rc);  // reports the first held write, drops a lost file

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* putStmt_ = nullptr;
    sqlite3_stmt* deleteStmt_ = nullptr;
    sqlite3_stmt* putBlobStmt_ = nullptr;
    sqlite3_stmt* deleteBlobStmt_ = nullptr;
    std::map<std::string, Value, std::less<>> cache_;
    // Writes the file has not taken yet, the latest per key (nullopt: a deletion).
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    std::map<std::string, std::optional<Bytes>, std::less<>> pendingBlobs_;
    bool fileRead_ = true;    // the cache holds what the file held at open
    bool needsMend_ = false;  // the table's key is not its primary key
    bool heldReported_ = false;
};

}  // namespace engine
