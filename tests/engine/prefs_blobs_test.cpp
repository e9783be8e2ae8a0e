// The store's binary entries: stored beside the key-value entries, read from the file, held
// with the other writes while the file cannot take them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = PrefsStore::Bytes;
using Keys = std::vector<std::string>;

Bytes Pattern(std::size_t n, std::uint8_t seed) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 8));
    return out;
}

class PrefsBlobsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("trailpark_blobs_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        Log::Clear();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Db() const { return dir_ / "prefs.db"; }

    // Runs SQL on a connection of its own, as another process would.
    void Exec(sqlite3* db, const char* sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }

    fs::path dir_;
};

TEST_F(PrefsBlobsTest, BlobsRoundTripBesideTheEntriesAndSurviveReopen) {
    const Bytes big = Pattern(300'000, 7);
    {
        auto store = PrefsStore::Open(Db());
        EXPECT_FALSE(store->GetBlob("run.b").has_value());
        store->SetInt("Coins", 3);
        store->SetBlob("run.b", big);
        store->SetBlob("run.a", Bytes{});  // empty is a value, not an absence
        store->SetBlob("run.c", Pattern(10, 1));
        store->DeleteBlob("run.c");
        store->DeleteBlob("never.there");
        EXPECT_EQ(store->BlobKeys(), (Keys{"run.a", "run.b"}));
        EXPECT_EQ(store->GetBlob("run.b"), big);
        // Blobs are not entries: the entry list (and the state dump) stays small.
        ASSERT_EQ(store->Entries().size(), 1u);
    }
    auto store = PrefsStore::Open(Db());
    EXPECT_EQ(store->GetInt("Coins"), 3);
    EXPECT_EQ(store->GetBlob("run.b"), big);
    ASSERT_TRUE(store->GetBlob("run.a").has_value());
    EXPECT_TRUE(store->GetBlob("run.a")->empty());
    EXPECT_FALSE(store->GetBlob("run.c").has_value());
    EXPECT_EQ(store->BlobKeys(), (Keys{"run.a", "run.b"}));
    EXPECT_FALSE(Log::Contains("prefs:"));
}

TEST_F(PrefsBlobsTest, AStoreInMemoryKeepsBlobsForItsLife) {
    auto store = PrefsStore::OpenInMemory();
    store->SetBlob("k", Pattern(64, 2));
    EXPECT_EQ(store->GetBlob("k"), Pattern(64, 2));
    EXPECT_EQ(store->BlobKeys(), (Keys{"k"}));
}

// A save from before the blobs table opens as it was and gains the table.
TEST_F(PrefsBlobsTest, ASaveWithoutTheBlobsTableOpensAndTakesBlobs) {
    fs::create_directories(dir_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
    Exec(db,
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, form TEXT NOT NULL, value) WITHOUT "
         "ROWID; INSERT INTO prefs VALUES ('Coins', 'int', 9)");
    sqlite3_close(db);

    auto store = PrefsStore::Open(Db());
    EXPECT_EQ(store->GetInt("Coins"), 9);
    EXPECT_TRUE(store->BlobKeys().empty());
    store->SetBlob("run", Pattern(5, 5));
    EXPECT_EQ(PrefsStore::Open(Db())->GetBlob("run"), Pattern(5, 5));
}

// A blobs table of another shape (an older or hand-edited file) is rebuilt at open: the entries
// are kept as they were, each key's newest blob where the table's rows have our columns, and
// every write lands again instead of being held until the game ends.
TEST_F(PrefsBlobsTest, ABlobsTableOfAnotherShapeIsRebuiltAndTakesWrites) {
    struct Case {
        const char* name;
        const char* sql;
        std::optional<Bytes> kept;  // what "run.a" reads after the rebuild
    };
    const Case cases[] = {
        {"other columns",
         "CREATE TABLE blobs (key TEXT PRIMARY KEY, data BLOB);"
         "INSERT INTO blobs VALUES ('run.a', x'0102')",
         std::nullopt},
        {"no primary key",
         "CREATE TABLE blobs (key TEXT, value BLOB);"
         "INSERT INTO blobs VALUES ('run.a', x'01'), ('run.a', x'0203'), (NULL, x'09')",
         Bytes{2, 3}},
        {"a column more that must be set",
         "CREATE TABLE blobs (key TEXT PRIMARY KEY, value BLOB, made INTEGER NOT NULL);"
         "INSERT INTO blobs VALUES ('run.a', x'04', 1)",
         Bytes{4}},
        {"keyed by both columns",
         "CREATE TABLE blobs (key TEXT, value BLOB, PRIMARY KEY (key, value)) WITHOUT ROWID;"
         "INSERT INTO blobs VALUES ('run.a', x'06')",
         Bytes{6}},
        {"a view", "CREATE VIEW blobs AS SELECT 'run.a' AS key, x'05' AS value", Bytes{5}},
        {"a view of a table gone",
         "CREATE TABLE gone (key, value); CREATE VIEW blobs AS SELECT key, value FROM gone;"
         "DROP TABLE gone",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
        Exec(db,
             "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, form TEXT NOT NULL, value) "
             "WITHOUT ROWID; INSERT INTO prefs VALUES ('Coins', 'int', 9)");
        Exec(db, c.sql);
        sqlite3_close(db);
        {
            auto store = PrefsStore::Open(Db());
            EXPECT_EQ(store->GetInt("Coins"), 9);
            EXPECT_EQ(store->GetBlob("run.a"), c.kept);
            store->SetBlob("run.a", Pattern(5000, 1));
            store->SetBlob("run.b", Pattern(10, 2));
            store->SetInt("Level", 2);
            EXPECT_FALSE(store->HasPending());
        }
        auto store = PrefsStore::Open(Db());
        EXPECT_EQ(store->GetInt("Coins"), 9);
        EXPECT_EQ(store->GetInt("Level"), 2);
        EXPECT_EQ(store->GetBlob("run.a"), Pattern(5000, 1));
        EXPECT_EQ(store->BlobKeys(), (Keys{"run.a", "run.b"}));
        EXPECT_FALSE(Log::Contains("held"));
        // One row a key, and nothing set aside.
        ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM blobs", -1, &count, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 2);
        sqlite3_finalize(count);
        sqlite3_close(db);
        for (const auto& e : fs::directory_iterator(dir_))
            EXPECT_EQ(e.path().string().find(".broken-"), std::string::npos) << e.path();
    }
}

// While another process holds the write lock, blob writes return at once, reads see them, and
// they reach the file with the held entries, the latest of each key, once the lock goes.
TEST_F(PrefsBlobsTest, BlobWritesAreHeldWithTheEntriesWhileTheFileIsLocked) {
    auto store = PrefsStore::Open(Db());
    store->SetBlob("kept", Pattern(100, 1));
    store->SetBlob("dropped", Pattern(100, 2));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
    Exec(other, "BEGIN EXCLUSIVE");

    const auto start = std::chrono::steady_clock::now();
    store->SetBlob("new", Pattern(50'000, 3));
    store->SetInt("Coins", 8);
    store->DeleteBlob("dropped");
    store->SetBlob("new", Pattern(40'000, 4));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_TRUE(store->HasPending());
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->GetBlob("new"), Pattern(40'000, 4));
    EXPECT_FALSE(store->GetBlob("dropped").has_value());
    EXPECT_EQ(store->BlobKeys(), (Keys{"kept", "new"}));

    Exec(other, "COMMIT");
    sqlite3_close(other);
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPending());
    store.reset();
    auto again = PrefsStore::Open(Db());
    EXPECT_EQ(again->GetInt("Coins"), 8);
    EXPECT_EQ(again->GetBlob("new"), Pattern(40'000, 4));
    EXPECT_EQ(again->BlobKeys(), (Keys{"kept", "new"}));
}

}  // namespace
}  // namespace engine
