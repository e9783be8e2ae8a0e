#pragma once

#include <filesystem>
#include <string>

#include "engine/render/gl_api.h"

namespace engine::gl {

// Built programs kept as the driver's own binaries in a folder between runs. A program loaded
// from there needs neither the driver's compiler nor its GLSL built-in functions (about 7 MB
// on a software rasteriser, made on the first compile) and is ready in well under a
// millisecond. Each file holds the sources it was built from and is used only for the same
// sources on the same driver; the driver checks the binary itself too and refuses a stale one.
class ProgramCache {
  public:
    // The folder (made when first written to); empty turns the cache off. Needs the context
    // current: the driver's name and version are part of what a binary is kept for.
    static void Use(const std::filesystem::path& dir);
    static bool On();

    // The program built from these sources before, or 0.
    static GLuint Load(const std::string& sources);
    // Keeps the linked program's binary for the sources; quietly does nothing when the driver
    // or the folder cannot.
    static void Store(const std::string& sources, GLuint program);

    // How many programs this run loaded and compiled (for tests and reports).
    static int Loaded();
    static int Compiled();
    static void CountCompiled();

    // At most this many programs are kept; past it the folder starts over.
    static constexpr int kMaxPrograms = 64;
};

}  // namespace engine::gl
