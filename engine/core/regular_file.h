#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Reads a whole file that the game finds in its folders (a scenario, a kept program) when it is
// a regular file of at most maxBytes; anything else is refused at once, with `error` saying why
// ("not a regular file", "more than 1048576 bytes", the system's reason). A pipe would block
// the read until something writes to it and a device may never end: the file is opened without
// blocking and checked before the first read, so one put in its place since is refused too.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string* error = nullptr);

// Whether something other than a regular file is at the path (following a link): a pipe, a
// device, a socket or a directory. False when nothing is there or it cannot be looked at.
bool IsIrregularFile(const std::filesystem::path& file);

}  // namespace engine
