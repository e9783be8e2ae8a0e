#include "engine/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Form = PrefsStore::Form;

// A fresh directory per test, removed afterwards.
class PrefsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("trailpark_prefs_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        Log::Clear();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Db() const { return dir_ / kPrefsFileName; }

    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (e.path().filename().string().find(".broken-") != std::string::npos) {
                out.push_back(e.path());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteAll(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    fs::path dir_;
};

// ---- Reads, writes and forms ---------------------------------------------------------------

TEST(PrefsStoreTest, AbsentKeysYieldDefaults) {
    auto store = PrefsStore::OpenInMemory();
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_EQ(store->GetInt("Coins"), 0);
    EXPECT_EQ(store->GetInt("Coins", 42), 42);
    EXPECT_EQ(store->GetString("Sound"), "");
    EXPECT_EQ(store->GetString("Sound", "On"), "On");
    EXPECT_TRUE(store->Entries().empty());
}

TEST(PrefsStoreTest, WrongFormReadsYieldTheDefault) {
    auto store = PrefsStore::OpenInMemory();
    store->SetString("n", "5");
    store->SetInt("t", 7);
    EXPECT_EQ(store->GetInt("n", -1), -1);
    EXPECT_EQ(store->GetString("t", "def"), "def");
    EXPECT_TRUE(store->HasKey("n"));
    EXPECT_TRUE(store->HasKey("t"));

    // Writing the other form replaces the entry's form.
    store->SetInt("n", 9);
    EXPECT_EQ(store->GetInt("n", -1), 9);
    EXPECT_EQ(store->GetString("n", "def"), "def");
}

TEST(PrefsStoreTest, EmptyTextIsStoredNotAbsent) {
    auto store = PrefsStore::OpenInMemory();
    store->SetString("ComeFrom", "");
    EXPECT_TRUE(store->HasKey("ComeFrom"));
    EXPECT_EQ(store->GetString("ComeFrom", "x"), "");
}

TEST(PrefsStoreTest, DeleteKeyRemovesTheEntry) {
    auto store = PrefsStore::OpenInMemory();
    store->SetInt("a", 1);
    store->DeleteKey("a");
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 3), 3);
}

TEST(PrefsStoreTest, EntriesAreSortedByKeyWithTheirForms) {
    auto store = PrefsStore::OpenInMemory();
    store->SetString("b", "two");
    store->SetInt("c", 3);
    store->SetInt("a", 1);
    store->SetInt("a", 11);
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].form, Form::Int);
    EXPECT_EQ(entries[0].intValue, 11);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].form, Form::Text);
    EXPECT_EQ(entries[1].textValue, "two");
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(PrefsStore::FormName(entries[1].form), "text");
    EXPECT_EQ(PrefsStore::FormName(entries[2].form), "int");
}

// ---- Durability ----------------------------------------------------------------------------

// Values that are awkward for SQL or for type affinity, written to a file and read back by a
// new store: quotes and SQL text go only through bound parameters, digits stored as text stay
// text, integers keep their full range.
TEST_F(PrefsFileTest, EntriesSurviveReopenWithTheirForms) {
    const std::string sqlish = "it's'; DROP TABLE prefs; --";
    const std::string withNul("a\0b", 3);
    {
        auto store = PrefsStore::Open(Db());
        ASSERT_FALSE(store->IsInMemory());
        store->SetInt("Coins", 250);
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetString("digits", "42");
        store->SetString("empty", "");
        store->SetString(sqlish, sqlish);
        store->SetString(withNul, withNul);
        store->SetString("unicode \xC3\xA9", "\xE2\x9C\x93");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }
    auto store = PrefsStore::Open(Db());
    EXPECT_EQ(store->GetInt("Coins"), 250);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetString("digits"), "42");
    EXPECT_EQ(store->GetInt("digits", -1), -1);
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString(sqlish), sqlish);
    EXPECT_EQ(store->GetString(withNul), withNul);
    EXPECT_EQ(store->GetString("unicode \xC3\xA9"), "\xE2\x9C\x93");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->Entries().size(), 8u);
    EXPECT_FALSE(Log::Contains("prefs:"));
}

TEST_F(PrefsFileTest, OpenCreatesMissingParentDirectories) {
    const fs::path nested = dir_ / "a" / "b" / kPrefsFileName;
    {
        auto store = PrefsStore::Open(nested);
        store->SetInt("x", 1);
    }
    EXPECT_TRUE(fs::exists(nested));
    EXPECT_EQ(PrefsStore::Open(nested)->GetInt("x"), 1);
}

// The write is committed before SetInt returns: a process killed right after it loses nothing,
// and the store runs in WAL mode (the log file exists while the store is open).
TEST_F(PrefsFileTest, WriteSurvivesSigkillRightAfterItReturns) {
    {
        auto store = PrefsStore::Open(Db());
        store->SetInt("Coins", 10);
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = PrefsStore::Open(Db());
        store->SetInt("Coins", 777);
        store->SetString("ComeFrom", "Com");
        const bool wal = fs::exists(fs::path(Db()) += "-wal");
        if (!wal) _exit(3);
        kill(getpid(), SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = PrefsStore::Open(Db());
    EXPECT_EQ(store->GetInt("Coins"), 777);
    EXPECT_EQ(store->GetString("ComeFrom"), "Com");
    EXPECT_FALSE(Log::Contains("prefs:"));
}

// ---- Damaged files -------------------------------------------------------------------------

struct BrokenCase {
    const char* name;
    // Leaves a damaged database at the given path.
    void (*make)(const fs::path& db);
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

void MakeGarbage(const fs::path& db) {
    std::ofstream(db, std::ios::binary) << std::string(3000, 'x');
    std::ofstream(fs::path(db) += "-wal", std::ios::binary) << "not a log";
    std::ofstream(fs::path(db) += "-shm", std::ios::binary) << "not an index";
}

void MakeTruncated(const fs::path& db) {
    {
        auto store = PrefsStore::Open(db);
        for (int i = 0; i < 300; ++i)
            store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    fs::resize_file(db, fs::file_size(db) / 2);
}

void MakeForeignSchema(const fs::path& db) {
    // Another program's table under the same name: not readable as ours.
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, "CREATE TABLE prefs (a INTEGER); INSERT INTO prefs VALUES (1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
}

void MakeKeysOutOfOrder(const fs::path& db) {
    // A damage that reads fine row by row: one key's bytes changed so that it sorts before the
    // keys stored ahead of it, which hides keys from the lookups of later writes.
    PrefsStore::Open(db)->SetInt("Coins", 5);
    PrefsStore::Open(db)->SetInt("Level", 3);
    std::string bytes;
    {
        std::ifstream in(db, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto at = bytes.find("Level");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find("Level", at + 1), std::string::npos);
    bytes[at] = 'A';
    std::ofstream(db, std::ios::binary | std::ios::trunc) << bytes;
}

void MakeUnknownSchemaFormat(const fs::path& db) {
    // A header whose schema format no SQLite knows: "unsupported file format".
    PrefsStore::Open(db)->SetInt("Coins", 5);
    std::fstream file(db, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(44);
    file.write("\xff\xff\xff\xff", 4);
}

class PrefsBrokenFileTest : public PrefsFileTest,
                            public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(PrefsBrokenFileTest, IsSetAsideLoggedAndReplacedByAFreshDatabase) {
    fs::create_directories(dir_);
    GetParam().make(Db());
    const std::string originalBytes = ReadAll(Db());
    Log::Clear();

    auto store = PrefsStore::Open(Db());
    ASSERT_FALSE(store->IsInMemory());
    EXPECT_TRUE(store->Entries().empty());

    const auto moved = SetAsideFiles();
    ASSERT_FALSE(moved.empty());
    const fs::path movedDb = moved.front();
    EXPECT_EQ(movedDb.filename().string().rfind("prefs.db.broken-", 0), 0u) << movedDb;
    EXPECT_TRUE(ReadAll(movedDb) == originalBytes) << "the set-aside file was changed";

    ASSERT_EQ(Log::Lines().size(), 1u);
    const auto& line = Log::Lines().front();
    EXPECT_EQ(line.level, Log::Level::Error);
    EXPECT_NE(line.text.find(Db().string()), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(movedDb.string()), std::string::npos) << line.text;

    // The fresh database works and persists.
    store->SetInt("Coins", 5);
    store.reset();
    EXPECT_EQ(PrefsStore::Open(Db())->GetInt("Coins"), 5);
    EXPECT_EQ(SetAsideFiles().size(), moved.size());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsBrokenFileTest,
    ::testing::Values(BrokenCase{"Garbage", MakeGarbage}, BrokenCase{"Truncated", MakeTruncated},
                      BrokenCase{"ForeignSchema", MakeForeignSchema},
                      BrokenCase{"KeysOutOfOrder", MakeKeysOutOfOrder},
                      BrokenCase{"UnknownSchemaFormat", MakeUnknownSchemaFormat}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, GarbageLogAndIndexMoveWithTheDatabase) {
    fs::create_directories(dir_);
    MakeGarbage(Db());
    auto store = PrefsStore::Open(Db());
    const auto moved = SetAsideFiles();
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(ReadAll(fs::path(moved[0])), std::string(3000, 'x'));
    EXPECT_EQ(moved[1], fs::path(moved[0]) += "-shm");
    EXPECT_EQ(moved[2], fs::path(moved[0]) += "-wal");
    EXPECT_EQ(ReadAll(moved[2]), "not a log");
}

// Two damaged opens within the same second keep both set-aside copies.
TEST_F(PrefsFileTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    fs::create_directories(dir_);
    WriteAll(Db(), std::string(1000, 'a'));
    PrefsStore::Open(Db()).reset();
    fs::remove(fs::path(Db()) += "-wal");
    fs::remove(fs::path(Db()) += "-shm");
    WriteAll(Db(), std::string(1000, 'b'));
    PrefsStore::Open(Db()).reset();

    std::vector<std::string> contents;
    for (const auto& p : SetAsideFiles()) {
        const std::string name = p.filename().string();
        if (name.ends_with("-wal") || name.ends_with("-shm")) continue;
        contents.push_back(ReadAll(p));
    }
    std::sort(contents.begin(), contents.end());
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0], std::string(1000, 'a'));
    EXPECT_EQ(contents[1], std::string(1000, 'b'));
}

// Something other than a regular file where the save or its log belongs: SQLite would block on
// a pipe before the first frame, or read and write a device for ever. It is moved aside with
// an error, and the game plays and keeps its progress in a fresh database in its place. Each
// case runs in a child with an alarm, so that a store that blocks fails the case instead of
// hanging the test.
TEST_F(PrefsFileTest, SomethingOtherThanAFileInTheSavesPlaceIsMovedAside) {
    struct Case {
        const char* name;
        const char* at;  // the suffix of the database's name it is put at
        void (*make)(const fs::path& p);
    };
    const Case cases[] = {
        {"a pipe as the database", "",
         [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a pipe as its log", "-wal",
         [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a device", "", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a directory", "", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path odd = fs::path(Db()) += c.at;
        c.make(odd);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            alarm(10);
            auto store = PrefsStore::Open(Db());
            store->SetInt("Coins", 12);
            const bool logged = Log::Contains(odd.string()) && Log::Contains("not a regular file");
            _exit(store->IsInMemory() || store->HasPending() ? 3 : logged ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the store blocked or crashed (signal "
                                       << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Db())));
        EXPECT_EQ(PrefsStore::Open(Db())->GetInt("Coins"), 12);
        EXPECT_EQ(SetAsideFiles().size(), 1u);
    }
}

// When the file cannot be used at all, the run goes on in memory with a logged error.
TEST_F(PrefsFileTest, UnusablePathFallsBackToMemory) {
    fs::create_directories(dir_);
    WriteAll(dir_ / "file", "a plain file");
    auto store = PrefsStore::Open(dir_ / "file" / kPrefsFileName);
    EXPECT_TRUE(store->IsInMemory());
    store->SetInt("Coins", 3);
    EXPECT_EQ(store->GetInt("Coins"), 3);
    EXPECT_TRUE(Log::Contains((dir_ / "file").string()));
    EXPECT_TRUE(SetAsideFiles().empty());
}

// ---- Files that cannot take writes now ----------------------------------------------------

// A second connection to the same file, as another process would hold it.
class OtherConnection {
  public:
    explicit OtherConnection(const fs::path& db) {
        EXPECT_EQ(sqlite3_open(db.c_str(), &db_), SQLITE_OK);
    }
    ~OtherConnection() { sqlite3_close(db_); }
    void Exec(const char* sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }
    // key -> value as text, as the file holds them now.
    std::map<std::string, std::string> Entries() {
        std::map<std::string, std::string> out;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        }
        sqlite3_finalize(stmt);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
};

std::size_t ErrorLines() {
    return static_cast<std::size_t>(
        std::count_if(Log::Lines().begin(), Log::Lines().end(),
                      [](const Log::Line& l) { return l.level == Log::Level::Error; }));
}

using Entries = std::map<std::string, std::string>;

// Writes made while another process holds the write lock return at once, are held in order and
// reach the file, the latest value of each key, as soon as the lock goes; one error says so.
TEST_F(PrefsFileTest, WritesHeldWhileLockedReachTheFileInOrderOnceItGoes) {
    auto store = PrefsStore::Open(Db());
    store->SetInt("A", 1);
    OtherConnection other(Db());
    other.Exec("BEGIN EXCLUSIVE");

    const auto start = std::chrono::steady_clock::now();
    store->SetInt("B", 2);
    store->SetInt("C", 3);
    store->SetInt("B", 5);
    store->SetString("D", "d");
    store->DeleteKey("D");
    EXPECT_FALSE(store->Flush());
    // A write waits milliseconds on the lock, not the seconds of a busy timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));

    EXPECT_TRUE(store->HasPending());
    EXPECT_EQ(store->GetInt("B"), 5);
    EXPECT_EQ(ErrorLines(), 1u);
    other.Exec("COMMIT");
    EXPECT_EQ(other.Entries(), (Entries{{"A", "1"}}));

    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPending());
    EXPECT_EQ(other.Entries(), (Entries{{"A", "1"}, {"B", "5"}, {"C", "3"}}));
    EXPECT_TRUE(Log::Contains("held changes are stored"));

    // Back to normal: a write is committed before it returns.
    store->SetInt("E", 4);
    EXPECT_FALSE(store->HasPending());
    EXPECT_EQ(other.Entries().at("E"), "4");
}

TEST_F(PrefsFileTest, WritesStillHeldWhenTheStoreClosesAreStoredIfTheLockGoesInTime) {
    auto store = PrefsStore::Open(Db());
    {
        OtherConnection other(Db());
        other.Exec("BEGIN EXCLUSIVE");
        store->SetInt("Coins", 40);
        other.Exec("ROLLBACK");
    }
    ASSERT_TRUE(store->HasPending());
    store.reset();
    EXPECT_EQ(PrefsStore::Open(Db())->GetInt("Coins"), 40);
}

// Makes the test directory read-only for the store: as root (whom permissions do not stop) by
// running as another user until the scope ends, else by taking the write bits away.
class ReadOnlyScope {
  public:
    explicit ReadOnlyScope(const fs::path& dir) : dir_(dir) {
        if (geteuid() == 0) {
            asRoot_ = true;
            fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
            EXPECT_EQ(seteuid(65534), 0);
        } else {
            fs::permissions(
                dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
        }
    }
    void End() {
        if (ended_) return;
        ended_ = true;
        if (asRoot_) {
            EXPECT_EQ(seteuid(0), 0);
        } else {
            fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
        }
    }
    ~ReadOnlyScope() { End(); }

  private:
    fs::path dir_;
    bool asRoot_ = false;
    bool ended_ = false;
};

// A save the game can read but not write is read; changes are kept in memory with one error,
// and written when the file can be written again. Each case leaves the file unwritable in its
// own way and gives a way to make it writable again.
TEST_F(PrefsFileTest, AReadableSaveThatCannotBeWrittenIsReadAndWrittenLater) {
    fs::create_directories(dir_);
    {
        auto store = PrefsStore::Open(Db());
        store->SetInt("Coins", 5);
        store->SetString("IsLevelUnlock2OfMode1", "true");
    }
    ReadOnlyScope readOnly(dir_);
    Log::Clear();
    auto store = PrefsStore::Open(Db());
    EXPECT_EQ(store->GetInt("Coins"), 5);
    EXPECT_EQ(store->GetString("IsLevelUnlock2OfMode1"), "true");
    store->SetInt("Coins", 6);
    store->SetInt("Level", 2);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(ErrorLines(), 1u) << Log::Lines().front().text;
    EXPECT_EQ(store->GetInt("Coins"), 6);

    readOnly.End();
    EXPECT_TRUE(store->Flush());
    store.reset();
    auto again = PrefsStore::Open(Db());
    EXPECT_EQ(again->GetInt("Coins"), 6);
    EXPECT_EQ(again->GetInt("Level"), 2);
    EXPECT_EQ(again->GetString("IsLevelUnlock2OfMode1"), "true");
}

// A rollback-journal file (an older save, another tool) locked by another process at start.
TEST_F(PrefsFileTest, ARollbackJournalSaveLockedAtStartIsReadAndWrittenOnceUnlocked) {
    fs::create_directories(dir_);
    OtherConnection other(Db());
    other.Exec("PRAGMA journal_mode=DELETE");
    other.Exec(
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, form TEXT NOT NULL, value) WITHOUT "
        "ROWID;"
        "INSERT INTO prefs VALUES ('Coins', 'int', 70), ('Sound', 'text', 'On')");
    other.Exec("BEGIN EXCLUSIVE");

    auto store = PrefsStore::Open(Db());
    EXPECT_EQ(store->GetInt("Coins"), 70);
    EXPECT_EQ(store->GetString("Sound"), "On");
    store->SetInt("Coins", 71);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(ErrorLines(), 1u);
    EXPECT_TRUE(SetAsideFiles().empty());

    other.Exec("COMMIT");
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(other.Entries(), (Entries{{"Coins", "71"}, {"Sound", "On"}}));
}

// An older or hand-edited table without its primary key holds a key more than once: the newest
// row is the value, and the table is mended to one row per key.
TEST_F(PrefsFileTest, ATableWithoutItsPrimaryKeyIsReadNewestFirstAndMended) {
    fs::create_directories(dir_);
    {
        OtherConnection other(Db());
        other.Exec(
            "CREATE TABLE prefs (key TEXT, form TEXT, value);"
            "INSERT INTO prefs VALUES ('Coins', 'int', 1), ('Level', 'int', 3), "
            "('Coins', 'int', 2), ('Coins', 'int', 9)");
    }
    {
        auto store = PrefsStore::Open(Db());
        EXPECT_EQ(store->GetInt("Coins"), 9);
        EXPECT_EQ(store->GetInt("Level"), 3);
        store->SetInt("Coins", 10);
    }
    EXPECT_EQ(PrefsStore::Open(Db())->GetInt("Coins"), 10);
    OtherConnection other(Db());
    EXPECT_EQ(other.Entries(), (Entries{{"Coins", "10"}, {"Level", "3"}}));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT count(*) FROM prefs", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 2);
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

// Other shapes of the prefs table that still have its columns are mended too, the entries kept:
// one with a column more that writes do not fill, one keyed by two columns without a rowid.
TEST_F(PrefsFileTest, APrefsTableOfAnotherShapeWithOurColumnsIsMendedNotSetAside) {
    const char* const shapes[] = {
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, form TEXT, value, made INTEGER NOT NULL);"
        "INSERT INTO prefs VALUES ('Coins', 'int', 9, 1), ('Level', 'int', 3, 1)",
        "CREATE TABLE prefs (key TEXT, form TEXT, value, PRIMARY KEY (key, form)) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES ('Coins', 'int', 9), ('Level', 'int', 3)",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        OtherConnection(Db()).Exec(shape);
        {
            auto store = PrefsStore::Open(Db());
            EXPECT_EQ(store->GetInt("Coins"), 9);
            store->SetInt("Coins", 10);
            EXPECT_FALSE(store->HasPending());
        }
        EXPECT_TRUE(SetAsideFiles().empty());
        EXPECT_EQ(OtherConnection(Db()).Entries(), (Entries{{"Coins", "10"}, {"Level", "3"}}));
    }
}

// ---- Facade and data directory -------------------------------------------------------------

TEST(PrefsFacadeTest, RoutesToTheInstalledStoreOrAFreshMemoryStore) {
    auto mine = PrefsStore::OpenInMemory();
    Prefs::Use(mine.get());
    Prefs::SetInt("Coins", 9);
    Prefs::SetString("Sound", "On");
    EXPECT_EQ(mine->GetInt("Coins"), 9);
    EXPECT_EQ(&Prefs::Store(), mine.get());
    EXPECT_EQ(Prefs::GetString("Sound"), "On");
    EXPECT_EQ(Prefs::GetInt("Sound", -2), -2);

    Prefs::Use(nullptr);
    EXPECT_NE(&Prefs::Store(), mine.get());
    EXPECT_FALSE(Prefs::HasKey("Coins"));
    Prefs::SetInt("Coins", 1);
    EXPECT_EQ(Prefs::GetInt("Coins"), 1);
    EXPECT_EQ(mine->GetInt("Coins"), 9);
}

class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        const char* names[] = {"XDG_DATA_HOME", "HOME"};
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) {
                setenv(names[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(names[i]);
            }
        }
    }
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataDirTest, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        fs::path expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/trailpark"},
        {"", "/home/tester/.local/share/trailpark"},
        {nullptr, "/home/tester/.local/share/trailpark"},
    };
    setenv("HOME", "/home/tester", 1);
    for (const auto& c : cases) {
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace engine
