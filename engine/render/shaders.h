#pragma once

namespace engine::shaders {

// GLSL ES 3.00 sources, without the #version line (gl::BuildProgram adds it).
// A scene vertex program is kSceneInputs + kSceneVertex, or kSceneFinish + kSceneInputs +
// kLiteSceneVertex; a scene fragment program is kSceneFinish + kScenePatterns + kSceneFragment
// (or the lite one).
extern const char* const kSceneInputs;
extern const char* const kSceneVertex;
extern const char* const kSceneFinish;
extern const char* const kScenePatterns;
extern const char* const kSceneFragment;
extern const char* const kLiteSceneVertex;
extern const char* const kLiteSceneFragment;
extern const char* const kContactShadowVertex;
extern const char* const kContactShadowFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyBoxFragment;
extern const char* const kSkyShellVertex;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Vertex attribute locations shared by the scene and shadow programs.
enum SceneAttrib {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kModel0 = 3,   // 4 columns: 3..6
    kNormal0 = 7,  // 3 columns: 7..9
    kColor = 10,
    kColor2 = 11,
    kEmissive = 12,
    kParams = 13,
    kPaint = 14,     // a painted model's vertex: colour factor and gloss
    kGlowPart = 15,  // its glow and its part
};

// The constant values of the paint attributes for meshes without paint: the shape as it is.
inline constexpr float kNoPaint[4] = {1, 1, 1, -1};

}  // namespace engine::shaders
