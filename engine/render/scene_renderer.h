#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/frustum.h"
#include "engine/render/gl_api.h"
#include "engine/render/light_source.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/color.h"

namespace engine {

class Camera;
class ParticleSystem;

// One shape to draw this frame: what MeshRenderer gives, or what a caller adds for the frame.
struct MeshInstance {
    Primitive primitive = Primitive::Box;
    Mat4 world{1};  // the unit shape's matrix (object matrix times shape matrix)
    Color color = Color::white;
    Color secondColor = Color::white;
    Color emissive = Color::clear;
    Pattern pattern = Pattern::Plain;
    float patternScale = 1;
    float glossiness = 0.3f;
    bool castShadows = true;
    const std::vector<Vec3>* convexPoints = nullptr;  // Convex only
    const ModelMesh* model = nullptr;                 // Model only
    float part = 0;                                   // the model's part drawn
    std::uint64_t convexKey = 0;                      // the hull's or the model's key
    float shapeParam = 0;          // capsule length over diameter, torus thickness share
    const void* source = nullptr;  // the MeshRenderer it comes from, if any
    bool movable = false;          // rides on a dynamic body
    float drawDistance = 0;        // metres from the camera it is drawn within (0: any)
    bool rough = false;            // a round shape with few faces
};

// The top of the box or plane a scene stands on, which the lite sky leaves a hole for
// (sky_shell.h).
struct SkyFloor {
    glm::vec2 min{0}, max{0};  // x and z
    float top = 0;
    bool operator==(const SkyFloor&) const = default;
};

// The unit mesh of an instance's shape, and a key that tells meshes apart.
std::uint64_t MeshKeyOf(const MeshInstance& m);
MeshData BuildMeshOf(const MeshInstance& m, bool coarse = false);
// The world bounds of a unit shape under this matrix (a plane has no height).
Bounds BoundsOf(const Mat4& world, bool flat);
// Whether a shape of this extent is ground: flat, or very wide.
bool IsGroundShape(const MeshInstance& m, const Vec3& extent);
// The outline a unit box (or, round, a unit cylinder) under this matrix casts along the
// sunlight onto the ground at that height: counter-clockwise seen from above, x and z.
std::vector<glm::vec2> ContactShadowOutline(const Mat4& proxy, bool round, float ground,
                                            const Vec3& sunDir);
// The same for a caster that leans (a vehicle on a slope, with no ground found under it): onto
// the plane of its own bottom, each point at that plane's height. Empty for an upright caster.
std::vector<Vec3> ContactShadowOnItsSlope(const Mat4& proxy, bool round, const Vec3& sunDir);

// Draws the 3D view of the current engine from its main camera: lit primitives with their
// patterns, soft sun shadows, the sky and the particle effects. Dynamic bodies are drawn
// between physics steps (RenderInterpolation). Instances of one shape go out in one draw call.
class SceneRenderer {
  public:
    struct Options {
        bool shadows = true;
        int shadowMapSize = 2048;
        bool lite = false;  // lighting by the vertex, for software rasterisers
    };
    using ExtraSource = std::function<void(std::vector<MeshInstance>&)>;

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(const Options& options, std::string& error);
    // Draws the view into the bound framebuffer of that size: Prepare, then Submit.
    void Draw(int width, int height);
    // Works out what is seen and in what order (no drawing); Submit draws it.
    void Prepare(int width, int height);
    void Submit();
    // Shapes added every frame by the caller (the app draws vehicle wheels this way).
    void SetExtraSource(ExtraSource source) { extra_ = std::move(source); }

    int DrawCalls() const { return drawCalls_; }
    int InstancesDrawn() const { return instancesDrawn_; }
    int ParticlesDrawn() const { return particlesDrawn_; }

    // The instances MeshRenderers give for the current engine (no GL needed).
    static void Collect(std::vector<MeshInstance>& out);

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLuint paintVbo = 0;  // a painted model's colours by the vertex
        GLsizei indexCount = 0;
    };
    struct Batch {
        const GpuMesh* mesh = nullptr;
        int pattern = 0;
        GLint first = 0;  // instance offset
        GLsizei count = 0;
        GLsizei casters = 0;  // the first `casters` instances cast shadows
        bool ground = false;
    };
    // What Prepare worked out for Submit.
    struct Plan {
        Camera* cam = nullptr;
        Mat4 view{1}, viewProj{1};
        Frustum frustum{};
        float pixelsAtOne = 1;  // pixels a metre spans at one metre from the camera
        Vec3 camPos{0}, sunDir{0, 1, 0};
        float shadowHalf = 0;
        Vec3 shadowFocus{0};
        GLsizei contact = 0;  // contact shadow vertices
        std::vector<Batch> batches, shadowOnly, glass;
        std::optional<SkyFloor> skyFloor;  // what the lite sky's shell leaves a hole for
        std::vector<LampLight> lamps;      // the lamps that light the frame
        bool lit = false;                  // the scene has lamps at all
    };
    struct Sorting;
    // Prepare's steps: the camera's view; the shapes of the frame (MeshRenderers, the extra
    // source, the merged still geometry); the visible ones grouped by what draws them; packed
    // into the instance data and the plan's batches; the lighting's share of the plan.
    Plan LookThrough(int width, int height) const;
    void CollectFrame(const Camera* cam);
    // The shapes, and the particle systems when asked for, of one walk over the scene.
    static void CollectShapes(std::vector<MeshInstance>& out,
                              std::vector<ParticleSystem*>* particles,
                              std::vector<LampLight>* lamps);
    Sorting GroupVisible(const Plan& plan) const;
    void PackOpaque(Sorting& sorting, Plan& plan);
    void PackShadowOnly(const Sorting& sorting, Plan& plan);
    void PackGlass(Sorting& sorting, Plan& plan);
    void PlanLighting(Plan& plan);
    void PushInstance(const MeshInstance& m);
    GLint InstanceCount() const;  // in the instance data so far
    // Submit's passes: the shadow map (when there is one), the lighting, what is opaque with the
    // sky, then what is transparent.
    bool StartShadows(const Plan& plan);
    void DrawShadowMap(const Plan& plan);
    void SetLighting(const Plan& plan);
    void DrawOpaque(const Plan& plan);
    void DrawGlass(const Plan& plan);
    // The merged still geometry: the ground ones or the others; in the shadow pass, casters.
    void DrawMerged(bool ground, bool shadowPass, const Frustum& view);
    const GpuMesh& MeshFor(const MeshInstance& inst);
    GpuMesh Upload(const MeshData& data);
    void PointInstances(GLint first);
    void DrawBatches(const std::vector<Batch>& batches, bool shadowPass);
    // The lit program for a pattern, built on first use, with this frame's lighting set.
    GLuint SceneProgram(int pattern);
    static void SetLamps(GLuint program, const std::vector<LampLight>& lamps, int count);
    // How many lamps light a frame: fewer on a software rasteriser, which pays for each at every
    // pixel.
    int LampCount() const { return options_.lite ? kLiteLamps : kMostLamps; }
    struct Lighting {
        Mat4 viewProj{1};
        Vec3 sunDir{0, 1, 0}, sunColor{1}, skyAmbient{0.5f}, groundAmbient{0.2f}, cameraPos{0};
        Vec3 fog{1};
        float fogDistance = 400;
        bool shadows = false;
        std::vector<LampLight> lamps;
    };
    // Whether the scene programs are built with the lamps' light (a scene with no lamps draws
    // without its cost).
    bool programsLit_ = false;
    // The sky; the lite one on its shell round the floor, when there is one.
    void DrawSky(const std::optional<SkyFloor>& floor, const Mat4& viewProj, const Vec3& cameraPos);
    // The sky program's picture over the view (or a face of the sky box); false when the
    // program cannot be built.
    bool PaintSky(const Mat4& viewProj, const Vec3& cameraPos, float time);
    // The lite sky: the sky painted once into the six faces of a cube, redone when it changes.
    // The program that paints it lives only while it does: each costs a software rasteriser
    // about a megabyte.
    bool EnsureSkyBox();
    // The lite sky from the cube over the whole view, for when there is no shell to draw it on.
    bool DrawSkyBox(const Mat4& viewProj, const Vec3& cameraPos);
    // The lite sky on the shell round the floor, when there is a floor and the camera is above
    // it; false when the whole view needs the sky.
    bool DrawSkyShell(const std::optional<SkyFloor>& floor, const Mat4& viewProj,
                      const Vec3& cameraPos);
    // The lite shadows: each caster's box or cylinder, its outline flattened along the sunlight
    // onto the ground below it, into contactVertices_ (position and strength); their count.
    GLsizei ContactShadows(const Vec3& cameraPos, float fogDistance, const Vec3& sunDir);
    void DrawContactShadows(GLsizei vertices, const Mat4& viewProj, const Vec3& sunDir);
    void DrawParticles(const Mat4& viewProj, const Mat4& view);

    Options options_;
    static constexpr int kInstanceFloats = 41;  // model 16, normal 9, colours 12, params 4
    static constexpr int kPatterns = 10;
    GLuint scenePrograms_[kPatterns] = {};
    bool lightingSet_[kPatterns] = {};
    // A new scene hands back the patterned programs of the one before (each costs a software
    // rasteriser about a megabyte, the menu's tiles in a level): those it draws with come back
    // from the program cache at once.
    std::string programsScene_;
    void ReleaseProgramsOfOtherScenes();
    Lighting lighting_;
    GLuint shadowProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
    GLuint skyVao_ = 0;
    GLuint contactProgram_ = 0, skyBoxProgram_ = 0;
    GLuint skyBoxTex_ = 0, skyBoxFbo_ = 0, skyBoxCanvas_ = 0;
    std::uint64_t skyBoxKey_ = 0;
    bool skyBoxFailed_ = false, skyFailed_ = false;
    GLuint skyShellProgram_ = 0, skyShellVao_ = 0, skyShellVbo_ = 0;
    GLsizei skyDomeVertices_ = 0, skySkirtVertices_ = 0;
    bool skyShellFailed_ = false;
    std::optional<SkyFloor> skySkirtFloor_;  // the floor the skirt was built for
    GLuint instanceVbo_ = 0;
    GLuint particleVao_ = 0, particleQuad_ = 0, particleVbo_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    GLuint noiseTex_ = 0;
    void EnsureShadowMap();
    GLuint NoiseTexture();  // the patterns' noise, made on first use
    GLuint detailTex_ = 0;
    GLuint GroundDetailTexture();  // the ground pattern's detail, made on first use
    bool DrawsGround(const Plan& plan) const;
    std::map<std::uint64_t, GpuMesh> meshes_;
    GLuint contactVao_ = 0, contactVbo_ = 0;
    std::vector<float> contactVertices_;
    std::vector<MeshInstance> instances_;
    std::vector<ParticleSystem*> particles_;  // of the frame prepared
    std::vector<LampLight> lamps_;            // the scene's lamps, of the frame prepared
    std::vector<float> instanceData_;
    std::vector<float> particleData_;
    ExtraSource extra_;
    std::unique_ptr<class StaticBatches> statics_;
    std::vector<bool> merged_;
    std::optional<Plan> plan_;
    int drawCalls_ = 0;
    int instancesDrawn_ = 0;
    int particlesDrawn_ = 0;
    long skiesDrawn_ = 0;
    Mat4 shadowMatrix_{1};
    bool shadowOn_ = false;
    bool particlesFailed_ = false;
};

}  // namespace engine
