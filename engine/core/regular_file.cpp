/*
 * Reads a file into memory under a size limit, and tells whether a path holds something other than
 * a regular file. The read checks the type and size on the open descriptor, not the path, so the
 * checks and the reads concern the same file. Each failure goes through one helper that fills in
 * the reason and returns no text.
 */
#include "engine/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    const auto tooLarge = [&] { return fail("more than " + std::to_string(maxBytes) + " bytes"); };
    // Non-blocking: opening a pipe for reading would otherwise wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(std::strerror(errno));
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("it is a directory");
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    // The text never exceeds maxBytes, so the subtraction in the loop cannot wrap: with a limit of
    // 10 and 8 bytes held, a read of 3 is refused.
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        // The file may have grown since it was measured.
        if (static_cast<std::size_t>(n) > maxBytes - text.size()) return tooLarge();
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

bool IsIrregularFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto type = std::filesystem::status(file, ec).type();
    return !ec && type != std::filesystem::file_type::regular &&
           type != std::filesystem::file_type::not_found;
}

}  // namespace engine
