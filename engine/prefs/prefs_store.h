#pragma once

#include <cstddef>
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
// takes writes again. No write waits on a lock for more than a few milliseconds. When the file
// has no room for what is held (a full disk, a file-size limit), the blobs are what does not
// fit: the oldest held blob is dropped, with one error line naming it, and the rest tried again
// at once, until the small writes behind it land (or only they are left, held as above).
//
// A database file that fails SQLite's integrity check at open, or that cannot be read as a
// database at all, is moved aside together with its -wal and -shm files under the name
// "<file>.broken-<YYYYMMDDTHHMMSS>"; an error line naming both paths goes to the log, and the
// store starts with a fresh empty database in its place. A file that can be read but not
// written is read (read-only, or ignoring a lock held by another process) and its writes are
// held as above. Something other than a regular file in the database's place (a pipe, a
// device, a directory) is moved aside as a damaged file is, before SQLite opens it: reading a
// pipe would block the game before its first frame. When the directory cannot be made at all,
// the store keeps its entries in memory only for the run. Open therefore always returns a
// usable store.
//
// Beside the entries, a second table ("blobs": key, bytes) keeps binary entries too large to
// hold in memory for the whole run (recorded runs). They are read from the file when asked for
// and written, committed or held, exactly as the entries are: a held blob is stored in the same
// transaction as the held entries, and reads see it until then.
//
// Each table's shape is checked at open: a table of another shape (an older or hand-edited
// file: without its primary key, with other columns, a view) is rebuilt in place, keeping the
// newest row of each key where it has our columns; a blobs table without them is rebuilt empty,
// and the entries are kept. Only a prefs table without our columns makes the file unreadable.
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
    // cannot be read); an empty blob is a stored value. A blob of more than maxBytes is not read
    // at all (an error line says so): only its size is looked at.
    using Bytes = std::vector<std::uint8_t>;
    static constexpr std::size_t kAnySize = SIZE_MAX;
    std::optional<Bytes> GetBlob(std::string_view key, std::size_t maxBytes = kAnySize) const;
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

    // A blob write the file has not taken yet (nullopt: a deletion), and when it was written.
    struct HeldBlob {
        std::optional<Bytes> bytes;
        std::uint64_t order = 0;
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
    bool MendTables(std::string& error);  // creates or rebuilds each table to its shape
    bool Reconnect(std::string& error);   // opens the file again to store held writes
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
    // Drops the oldest held blob write, which the file has no room for (`why`); false when no
    // blob write is held.
    bool DropOldestBlob(const std::string& why);
    void Dropped(std::string_view key, std::size_t bytes, const std::string& why);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* putStmt_ = nullptr;
    sqlite3_stmt* deleteStmt_ = nullptr;
    sqlite3_stmt* putBlobStmt_ = nullptr;
    sqlite3_stmt* deleteBlobStmt_ = nullptr;
    std::map<std::string, Value, std::less<>> cache_;
    // Writes the file has not taken yet, the latest per key (nullopt: a deletion).
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    std::map<std::string, HeldBlob, std::less<>> pendingBlobs_;
    std::uint64_t writes_ = 0;  // blob writes so far, for their order
    bool fileRead_ = true;      // the cache holds what the file held at open
    bool heldReported_ = false;
};

}  // namespace engine
