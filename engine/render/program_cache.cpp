#include "engine/render/program_cache.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/regular_file.h"

namespace engine::gl {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[4] = {'T', 'P', 'P', 'B'};
constexpr std::uint32_t kFileVersion = 1;
// Far above any program of ours: a larger file is not one of ours.
constexpr std::uint32_t kMaxBytes = 16u << 20;

struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint32_t format;       // the driver's binary format
    std::uint32_t keyBytes;     // the driver's name and the sources, as kept
    std::uint32_t binaryBytes;  // the driver's binary
    std::uint64_t binaryHash;   // a driver may not check its binary itself
};

struct State {
    fs::path dir;
    std::string driver;  // name and version of the driver the binaries are for
    int loaded = 0;
    int compiled = 0;
};

State& The() {
    static State s;
    return s;
}

std::string Text(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

std::string KeyOf(const std::string& sources) {
    return The().driver + '\0' + sources;
}

fs::path FileOf(const std::string& key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin",
                  static_cast<unsigned long long>(HashBytes(kHashSeed, key.data(), key.size())));
    return The().dir / name;
}

// The file's binary when it was kept for exactly this key. Only a regular file is read: a pipe
// put in the folder would block the first frame until something wrote to it.
bool Read(const fs::path& file, const std::string& key, GLenum& format, std::vector<char>& binary) {
    const std::optional<std::string> bytes =
        ReadRegularFile(file, sizeof(Header) + key.size() + kMaxBytes);
    if (!bytes || bytes->size() < sizeof(Header)) return false;
    Header h{};
    std::memcpy(&h, bytes->data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kFileVersion ||
        h.keyBytes != key.size() || h.binaryBytes == 0 || h.binaryBytes > kMaxBytes ||
        bytes->size() < sizeof h + h.keyBytes + h.binaryBytes) {
        return false;
    }
    if (bytes->compare(sizeof h, h.keyBytes, key) != 0) return false;
    const auto start = bytes->begin() + static_cast<std::ptrdiff_t>(sizeof h + h.keyBytes);
    binary.assign(start, start + static_cast<std::ptrdiff_t>(h.binaryBytes));
    if (HashBytes(kHashSeed, binary.data(), binary.size()) != h.binaryHash) return false;
    format = h.format;
    return true;
}

// Past the limit the folder starts over: binaries of sources changed since are never used.
void MakeRoom() {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(The().dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".bin") files.push_back(it->path());
    }
    if (static_cast<int>(files.size()) < ProgramCache::kMaxPrograms) return;
    for (const fs::path& f : files)
        fs::remove(f, ec);
}

}  // namespace

void ProgramCache::Use(const fs::path& dir) {
    State& s = The();
    s.dir = dir;
    s.driver.clear();
#ifdef __EMSCRIPTEN__
    // WebGL 2 hands out no program binaries; the browser keeps compiled shaders itself.
    s.dir.clear();
#endif
    if (s.dir.empty()) return;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) {
        s.dir.clear();  // the driver keeps no binaries
        return;
    }
    s.driver = Text(GL_VENDOR) + '\0' + Text(GL_RENDERER) + '\0' + Text(GL_VERSION);
}

bool ProgramCache::On() {
    return !The().dir.empty();
}

GLuint ProgramCache::Load(const std::string& sources) {
    if (!On()) return 0;
    const std::string key = KeyOf(sources);
    GLenum format = 0;
    std::vector<char> binary;
    if (!Read(FileOf(key), key, format, binary)) return 0;
    const GLuint p = glCreateProgram();
    glProgramBinary(p, format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A driver updated since, or a damaged file: built again and kept anew.
        glDeleteProgram(p);
        return 0;
    }
    ++The().loaded;
    return p;
}

void ProgramCache::Store(const std::string& sources, GLuint program) {
    if (!On()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxBytes) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    const std::string key = KeyOf(sources);
    std::error_code ec;
    fs::create_directories(The().dir, ec);
    MakeRoom();
    const fs::path file = FileOf(key);
    // Written aside and renamed into place: another run reading it sees all of it or nothing.
    fs::path part = file;
    part += ".part" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.version = kFileVersion;
        h.format = format;
        h.keyBytes = static_cast<std::uint32_t>(key.size());
        h.binaryBytes = static_cast<std::uint32_t>(written);
        h.binaryHash = HashBytes(kHashSeed, binary.data(), static_cast<std::size_t>(written));
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(key.data(), static_cast<std::streamsize>(key.size()));
        out.write(binary.data(), written);
        if (!out) {
            out.close();
            fs::remove(part, ec);
            static bool told = false;
            if (!told)
                Log::Info("Programs cannot be kept for the next run in " + The().dir.string());
            told = true;
            return;
        }
    }
    fs::rename(part, file, ec);
    if (ec) fs::remove(part, ec);
}

int ProgramCache::Loaded() {
    return The().loaded;
}

int ProgramCache::Compiled() {
    return The().compiled;
}

void ProgramCache::CountCompiled() {
    ++The().compiled;
}

}  // namespace engine::gl
