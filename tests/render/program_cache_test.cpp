// Programs kept between runs, on SDL's off-screen video driver: skipped where the machine has
// no OpenGL ES 3.0 or the driver keeps no program binaries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/sdl_window.h"
#include "engine/render/gl_util.h"
#include "engine/render/program_cache.h"

namespace engine::gl {
namespace {

namespace fs = std::filesystem;

// Neither source has a version line, which layout and out depend on: BuildProgram has to supply
// it, and it takes the defines separately.
const char* const kVertex = R"(
layout(location = 0) in vec3 aPos;
void main() { gl_Position = vec4(aPos, 1.0); }
)";
// With TINTED the program has a uniform the plain one lacks: that tells the two apart.
const char* const kFragment = R"(
out vec4 outColor;
#ifdef TINTED
uniform vec4 uTint;
void main() { outColor = uTint; }
#else
void main() { outColor = vec4(1.0); }
#endif
)";
// The line break matters: a preprocessor line runs to its end and would swallow whatever followed.
const std::string kTinted = "#define TINTED\n";

// One hidden window, and with it one OpenGL context, serves the whole suite. Each test gets a
// cache folder of its own, which starts out missing.
class ProgramCacheTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // SDL reads this when its video starts, so it has to be set before the window opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlWindow::Config c;
        c.width = 64;
        c.height = 64;
        c.hidden = true;
        c.vsync = false;
        std::string error;
        window_ = SdlWindow::Open(c, error).release();
        // The reason is only stored here; SetUp then skips each test with it.
        if (!window_) skip_ = "no OpenGL ES 3.0 here: " + error;
    }
    static void TearDownTestSuite() {
        // The cache is switched off while the window and its context still exist.
        ProgramCache::Use({});
        delete window_;
        window_ = nullptr;
        unsetenv("SDL_VIDEODRIVER");
    }
    void SetUp() override {
        // TearDown runs even after a skip. Here dir_ is still empty, so it finds nothing to
        // remove.
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        // The process id and the test's name keep runs side by side out of each other's folders.
        dir_ = fs::temp_directory_path() /
               ("trailpark-programs-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        ProgramCache::Use(dir_);
        // This can only be asked after Use, since the cache is off while it has no folder.
        if (!ProgramCache::On()) GTEST_SKIP() << "the driver keeps no program binaries";
    }
    void TearDown() override {
        ProgramCache::Use({});
        fs::remove_all(dir_);
    }

    static std::vector<fs::path> Files(const fs::path& dir) {
        std::vector<fs::path> files;
        // With an error code a missing folder gives an empty list instead of an exception.
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            files.push_back(it->path());
        return files;
    }
    // Builds the program and says whether it is the tinted one.
    static bool BuildTinted(const std::string& defines) {
        std::string error;
        const GLuint p = BuildProgram(kVertex, kFragment, error, defines);
        EXPECT_NE(p, 0u) << error;
        // The location is -1 for a uniform the program lacks. The tinted shader writes uTint to
        // its output, so the linker cannot drop it.
        const bool tinted = glGetUniformLocation(p, "uTint") >= 0;
        DeleteProgram(p);
        return tinted;
    }

    fs::path dir_;
    static inline SdlWindow* window_ = nullptr;
    static inline std::string skip_;
};

TEST_F(ProgramCacheTest, AProgramBuiltOnceIsLoadedAfterwardsAndOtherSourcesAreNotMixedUp) {
    // The counters are static and run on from test to test, so only differences from here are
    // compared.
    const int compiled = ProgramCache::Compiled(), loaded = ProgramCache::Loaded();
    EXPECT_TRUE(BuildTinted(kTinted));
    EXPECT_EQ(ProgramCache::Compiled(), compiled + 1);
    ASSERT_EQ(Files(dir_).size(), 1u);

    EXPECT_TRUE(BuildTinted(kTinted));
    EXPECT_EQ(ProgramCache::Compiled(), compiled + 1);
    EXPECT_EQ(ProgramCache::Loaded(), loaded + 1);

    // Other defines are other sources: built, and kept beside the first.
    EXPECT_FALSE(BuildTinted(""));
    EXPECT_EQ(ProgramCache::Compiled(), compiled + 2);
    EXPECT_EQ(Files(dir_).size(), 2u);
    EXPECT_FALSE(BuildTinted(""));
    EXPECT_TRUE(BuildTinted(kTinted));
    // Three loads in all: the tinted program twice and the plain one once.
    EXPECT_EQ(ProgramCache::Loaded(), loaded + 3);
}

// Whatever happened to the file, the program is built from its sources and kept anew.
TEST_F(ProgramCacheTest, ADamagedOrForeignFileIsRefusedAndReplaced) {
    ASSERT_TRUE(BuildTinted(kTinted));
    ASSERT_EQ(Files(dir_).size(), 1u);
    const fs::path file = Files(dir_)[0];
    std::string good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The damages below write to bytes 16 to 19 and to the 40th from the end, so the file has to
    // be longer than that.
    ASSERT_GT(good.size(), 64u);
    // The plain program's file under the tinted one's name.
    ASSERT_FALSE(BuildTinted(""));
    std::string foreign;
    for (const fs::path& f : Files(dir_)) {
        if (f == file) continue;
        std::ifstream in(f, std::ios::binary);
        foreign.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(foreign.empty());

    struct Damage {
        const char* name;
        std::function<std::string(std::string)> apply;
    };
    const Damage damages[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut short", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"a byte of the binary changed",
         [](std::string s) {
             // XOR with a value other than zero changes the byte whatever it was.
             s[s.size() - 40] = static_cast<char>(s[s.size() - 40] ^ 0x5a);
             return s;
         }},
        {"a length far too large",
         [](std::string s) {
             // Four such bytes read as 2139062143 in either byte order.
             for (int i = 16; i < 20; ++i)
                 s[static_cast<std::size_t>(i)] = '\x7f';
             return s;
         }},
        {"another program's", [&](std::string) { return foreign; }},
        {"not ours at all", [](std::string) { return std::string(200, 'x'); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        {
            // The inner block closes the stream, so the bad bytes are in the file before the
            // program is built.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            const std::string bad = d.apply(good);
            out.write(bad.data(), static_cast<std::streamsize>(bad.size()));
        }
        const int compiled = ProgramCache::Compiled(), loaded = ProgramCache::Loaded();
        EXPECT_TRUE(BuildTinted(kTinted));
        // One more compiled and none loaded: the bad file was turned down, not used.
        EXPECT_EQ(ProgramCache::Compiled(), compiled + 1);
        EXPECT_EQ(ProgramCache::Loaded(), loaded);
        // Kept anew: loaded the next time.
        EXPECT_TRUE(BuildTinted(kTinted));
        EXPECT_EQ(ProgramCache::Loaded(), loaded + 1);
    }
}

// A pipe, a device or a directory under a kept program's name is passed over: the program is
// built from its sources instead, without waiting on the pipe for a writer. A guard opens the
// pipe's other end after two seconds, so that a cache that blocks is caught instead of hanging.
TEST_F(ProgramCacheTest, APipeOrDeviceUnderAProgramsNameIsPassedOverWithoutBlocking) {
    ASSERT_TRUE(BuildTinted(kTinted));
    ASSERT_EQ(Files(dir_).size(), 1u);
    const fs::path file = Files(dir_)[0];
    struct Case {
        const char* name;
        void (*make)(const fs::path& p);
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.make(file);
        std::atomic<bool> done{false}, blocked{false};
        std::thread guard([&] {
            for (int i = 0; i < 200 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done || !fs::is_fifo(fs::symlink_status(file))) return;
            // A reader waiting on the pipe lets its writer in; nobody else would.
            const int fd = open(file.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                blocked = true;
                close(fd);
            }
        });
        const int compiled = ProgramCache::Compiled();
        EXPECT_TRUE(BuildTinted(kTinted));
        done = true;
        guard.join();
        EXPECT_FALSE(blocked) << "the cache waited on the pipe";
        EXPECT_EQ(ProgramCache::Compiled(), compiled + 1);
    }
}

TEST_F(ProgramCacheTest, AFullFolderStartsOverAndNoFolderKeepsNothing) {
    // SetUp removed the folder, and an ofstream does not create one.
    fs::create_directories(dir_);
    for (int i = 0; i < ProgramCache::kMaxPrograms; ++i)
        std::ofstream(dir_ / ("old" + std::to_string(i) + ".bin")) << "stale";
    ASSERT_TRUE(BuildTinted(kTinted));
    // All the stale files went at once, not just one to make room.
    EXPECT_EQ(Files(dir_).size(), 1u);

    ProgramCache::Use({});
    EXPECT_FALSE(ProgramCache::On());
    const int compiled = ProgramCache::Compiled();
    EXPECT_TRUE(BuildTinted(kTinted));
    EXPECT_TRUE(BuildTinted(kTinted));
    // With no folder even the second, identical build compiles again.
    EXPECT_EQ(ProgramCache::Compiled(), compiled + 2);
}

}  // namespace
}  // namespace engine::gl
