// The save on a disk without room for everything: writes that fit land, and what cannot be
// stored (a recorded run) is dropped, oldest first, with one error line, never the small writes
// behind it. Run against real limits on a real file: a file-size limit (as `ulimit -f` sets),
// and a small tmpfs where the machine lets the test mount one.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Bytes = PrefsStore::Bytes;

Bytes Pattern(std::size_t n, std::uint8_t seed) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 8));
    return out;
}

// Folds the log into the database and empties it, so that what is written next starts at the
// log's beginning: what the limits below leave room for is then what the next writes may take.
void EmptyTheLog(const fs::path& db) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    ASSERT_EQ(fs::file_size(fs::path(db) += "-wal"), 0u);
}

// A way to leave a file only so many more bytes.
class Limit {
  public:
    virtual ~Limit() = default;
    // The folder the save is kept in; empty (with the reason in `skip`) when the machine cannot
    // give this limit.
    virtual fs::path Folder() = 0;
    virtual void Leave(std::size_t bytes) = 0;
    virtual void Lift() = 0;
    std::string skip;
};

// The process may write no file past a size; SIGXFSZ is ignored so that the write fails with
// EFBIG instead of ending the process.
class FileSizeLimit : public Limit {
  public:
    explicit FileSizeLimit(fs::path folder) : folder_(std::move(folder)) {}
    ~FileSizeLimit() override { Lift(); }
    fs::path Folder() override { return folder_; }
    void Leave(std::size_t bytes) override {
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0) << std::strerror(errno);
        on_ = true;
    }
    void Lift() override {
        if (!on_) return;
        on_ = false;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &saved_), 0);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    fs::path folder_;
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool on_ = false;
};

// A tmpfs of its own, filled with ballast up to the room left.
class SmallDisk : public Limit {
  public:
    explicit SmallDisk(fs::path mountPoint) : at_(std::move(mountPoint)) {
        fs::create_directories(at_);
        if (mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=4m,mode=0700") != 0) {
            skip = std::string("a tmpfs cannot be mounted here (") + std::strerror(errno) + ")";
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() override {
        if (mounted_) umount2(at_.c_str(), MNT_DETACH);
    }
    fs::path Folder() override { return mounted_ ? at_ / "save" : fs::path(); }
    void Leave(std::size_t bytes) override {
        struct statvfs disk {};
        ASSERT_EQ(statvfs(at_.c_str(), &disk), 0);
        const std::uintmax_t free = static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize;
        ASSERT_GT(free, bytes);
        std::ofstream ballast(at_ / "ballast", std::ios::binary);
        const std::string block(static_cast<std::size_t>(free - bytes), '\0');
        ballast.write(block.data(), static_cast<std::streamsize>(block.size()));
        ASSERT_TRUE(ballast.flush());
    }
    void Lift() override { fs::remove(at_ / "ballast"); }

  private:
    fs::path at_;
    bool mounted_ = false;
};

std::size_t ErrorLines() {
    return static_cast<std::size_t>(
        std::count_if(Log::Lines().begin(), Log::Lines().end(),
                      [](const Log::Line& l) { return l.level == Log::Level::Error; }));
}

enum class Kind { FileSize, SmallDisk };

class PrefsNoRoomTest : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        static int counter = 0;
        base_ = fs::temp_directory_path() /
                ("trailpark_noroom_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(base_);
        fs::create_directories(base_);
        if (GetParam() == Kind::FileSize) {
            limit_ = std::make_unique<FileSizeLimit>(base_);
        } else {
            limit_ = std::make_unique<SmallDisk>(base_ / "disk");
        }
        if (!limit_->skip.empty()) GTEST_SKIP() << limit_->skip;
        fs::create_directories(limit_->Folder());
        Log::Clear();
    }
    void TearDown() override {
        limit_.reset();
        fs::remove_all(base_);
    }
    fs::path Db() const { return limit_->Folder() / "prefs.db"; }

    // Room for a few small writes and one 60 KB blob, never for two of them or a 400 KB run.
    static constexpr std::size_t kRoom = 96 << 10;
    fs::path base_;
    std::unique_ptr<Limit> limit_;
};

// A run too large for the room left is dropped with one error line; the writes after it land
// at once, and so does a blob that fits.
TEST_P(PrefsNoRoomTest, WritesThatFitLandBehindARunThatDoesNot) {
    auto store = PrefsStore::Open(Db());
    store->SetInt("Coins", 5);
    store->SetBlob("run.1.1.best", Pattern(2000, 1));
    EmptyTheLog(Db());
    limit_->Leave(kRoom);

    store->SetBlob("run.1.2.best", Pattern(400'000, 2));
    store->SetInt("Coins", 6);
    store->SetString("ComeFrom", "Com");
    store->SetBlob("run.1.3.best", Pattern(3000, 3));
    EXPECT_FALSE(store->HasPending());
    EXPECT_EQ(ErrorLines(), 1u);
    EXPECT_TRUE(Log::Contains("\"run.1.2.best\" (400000 bytes"));
    EXPECT_FALSE(store->GetBlob("run.1.2.best"));

    limit_->Lift();
    store.reset();
    auto again = PrefsStore::Open(Db());
    EXPECT_EQ(again->GetInt("Coins"), 6);
    EXPECT_EQ(again->GetString("ComeFrom"), "Com");
    EXPECT_EQ(again->GetBlob("run.1.1.best"), Pattern(2000, 1));
    EXPECT_EQ(again->GetBlob("run.1.3.best"), Pattern(3000, 3));
    EXPECT_FALSE(again->GetBlob("run.1.2.best"));
}

// Writes held behind a lock and then stored on a disk without room for all of them: the oldest
// blobs go first, until what is left fits; the entries among them and the newer blob land.
TEST_P(PrefsNoRoomTest, HeldWritesDropTheOldestBlobsUntilTheRestFits) {
    auto store = PrefsStore::Open(Db());
    store->SetInt("Coins", 5);
    EmptyTheLog(Db());
    limit_->Leave(kRoom);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetBlob("run.1.1.last", Pattern(400'000, 1));
    store->SetInt("Coins", 6);
    store->SetBlob("run.1.2.last", Pattern(60'000, 2));
    store->SetInt("Level", 3);
    store->SetBlob("run.1.3.last", Pattern(60'000, 3));
    EXPECT_TRUE(store->HasPending());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Log::Clear();

    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(ErrorLines(), 2u);
    EXPECT_TRUE(Log::Contains("\"run.1.1.last\""));
    EXPECT_TRUE(Log::Contains("\"run.1.2.last\""));
    EXPECT_EQ(store->GetBlob("run.1.3.last"), Pattern(60'000, 3));

    limit_->Lift();
    store.reset();
    auto again = PrefsStore::Open(Db());
    EXPECT_EQ(again->GetInt("Coins"), 6);
    EXPECT_EQ(again->GetInt("Level"), 3);
    EXPECT_EQ(again->BlobKeys(), std::vector<std::string>{"run.1.3.last"});
}

INSTANTIATE_TEST_SUITE_P(Limits, PrefsNoRoomTest,
                         ::testing::Values(Kind::FileSize, Kind::SmallDisk), [](const auto& info) {
                             return info.param == Kind::FileSize ? std::string("FileSizeLimit")
                                                                 : std::string("SmallDisk");
                         });

}  // namespace
}  // namespace engine
