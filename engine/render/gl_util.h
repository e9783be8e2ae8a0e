#pragma once

#include <string>

#include "engine/render/gl_api.h"

namespace engine::gl {

// Compiles and links a program from GLSL ES 3.00 sources (without the #version line); on
// failure returns 0 and puts the compiler's log in error.
// `defines` goes before both sources (for #define lines).
GLuint BuildProgram(const char* vertex, const char* fragment, std::string& error,
                    const std::string& defines = "");

// Hands back the compiler's own memory when programs were built since the last call: a
// software rasteriser keeps its GLSL built-in functions (about 7 MB) until told, and makes
// them again in a few milliseconds for the next program. Called once a frame.
void ReleaseCompiler();

// The location of a uniform, looked up in the driver once per program and name: the driver
// searches the program's names by string every time.
GLint Uniform(GLuint program, const char* name);
// Deletes a program and forgets the locations looked up in it (its number may come back).
void DeleteProgram(GLuint program);

// Counts the draw calls of a frame and the triangles they hand the driver.
struct Counter {
    int drawCalls = 0;
    long triangles = 0;
};
Counter& Calls();
inline void CountDraw(long triangles) {
    ++Calls().drawCalls;
    Calls().triangles += triangles;
}

}  // namespace engine::gl
