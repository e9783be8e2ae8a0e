/*
 * Turns GLSL source into linked GL programs, trying the program cache first and compiling only
 * when it is off or has no match. Uniform locations live in one map that building, lookup and
 * deletion share; a program's entry is dropped when its number comes into use or goes out of it.
 * Compiling sets a flag, so ReleaseCompiler does nothing until something has been compiled. These
 * statics have no lock, so calls belong on the GL context's thread.
 */
#include "engine/render/gl_util.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/program_cache.h"

namespace engine::gl {
namespace {

// Whether programs were compiled since the compiler last handed back its memory.
bool gCompilerInUse = false;

// Uniform locations by program and name.
std::unordered_map<GLuint, std::unordered_map<std::string, GLint>>& Locations() {
    static std::unordered_map<GLuint, std::unordered_map<std::string, GLint>> locations;
    return locations;
}

// Passes three strings so that the #version line stays first, as GLSL ES requires, with the
// defines right after it.
GLuint Compile(GLenum type, const char* body, const std::string& defines, std::string& error) {
    const char* sources[] = {"#version 300 es\nprecision highp float;\nprecision highp int;\n",
                             defines.c_str(), body};
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 3, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so log.data() is a valid empty string when the driver has no
        // log.
        std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint BuildProgram(const char* vertex, const char* fragment, std::string& error,
                    const std::string& defines) {
    const bool cached = ProgramCache::On();
    // The zero bytes keep the parts apart: without them "ab" + "c" and "a" + "bc" would give the
    // same key.
    const std::string sources = cached ? defines + '\0' + vertex + '\0' + fragment : std::string();
    if (cached) {
        if (const GLuint p = ProgramCache::Load(sources)) {
            Locations().erase(p);
            return p;
        }
    }
    gCompilerInUse = true;
    ProgramCache::CountCompiled();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // The hint counts only for a later link, so it has to come before glLinkProgram.
    if (cached) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string("link: ") + log.data();
        DeleteProgram(p);
        return 0;
    }
    Locations().erase(p);  // a number a program of an earlier context had
    if (cached) ProgramCache::Store(sources, p);
    return p;
}

GLint Uniform(GLuint program, const char* name) {
    auto& names = Locations()[program];
    auto it = names.find(name);
    // A name the program lacks is stored as -1, which glUniform calls ignore, so it is not looked
    // up again.
    if (it == names.end()) it = names.emplace(name, glGetUniformLocation(program, name)).first;
    return it->second;
}

void ReleaseCompiler() {
    if (!gCompilerInUse) return;
    gCompilerInUse = false;
    glReleaseShaderCompiler();
}

void DeleteProgram(GLuint program) {
    if (!program) return;
    Locations().erase(program);
    glDeleteProgram(program);
}

Counter& Calls() {
    static Counter c;
    return c;
}

}  // namespace engine::gl
