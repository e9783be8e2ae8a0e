// Drawing for real, on SDL's off-screen video driver (no display needed): skipped where the
// machine has no OpenGL ES 3.0 at all.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl_util.h"
#include "engine/render/instanced_meshes.h"
#include "engine/render/light_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sky.h"
#include "engine/render/static_batches.h"
#include "engine/render/terrain_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/vehicle/tyre_marks.h"

namespace engine {
namespace {

constexpr int kW = 320;
constexpr int kH = 180;

class GlRenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlWindow::Config c;
        c.width = kW;
        c.height = kH;
        c.hidden = true;
        c.vsync = false;
        std::string error;
        window_ = SdlWindow::Open(c, error).release();
        if (!window_) {
            skip_ = "no OpenGL ES 3.0 here: " + error;
            return;
        }
        renderer_ = new Renderer();
        Renderer::Options o;
        o.shadowMapSize = 512;
        if (!renderer_->Init(o, error)) skip_ = "the renderer does not start: " + error;
        // The lighter settings a software rasteriser gets, side by side with the full ones.
        liteRenderer_ = new Renderer();
        o.lite = true;
        if (skip_.empty() && !liteRenderer_->Init(o, error))
            skip_ = "the lite renderer does not start: " + error;
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
        delete liteRenderer_;
        liteRenderer_ = nullptr;
        unsetenv("SDL_VIDEODRIVER");
    }
    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        engine_ = std::make_unique<Engine>();
        Screen::SetSize(kW, kH);
    }
    void TearDown() override { engine_.reset(); }

    std::vector<std::uint8_t> Draw() { return DrawWith(*renderer_); }
    static std::vector<std::uint8_t> DrawWith(Renderer& r) {
        r.DrawFrame(kW, kH);
        return r.ReadPixels(kW, kH);
    }
    // The mean difference of two pictures' colour channels over rows [top, bottom).
    static double MeanDifference(const std::vector<std::uint8_t>& a,
                                 const std::vector<std::uint8_t>& b, int top, int bottom) {
        long sum = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < kW; ++x) {
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(static_cast<int>(Px(a, x, y)[c]) -
                                    static_cast<int>(Px(b, x, y)[c]));
            }
        }
        return static_cast<double>(sum) / (3.0 * kW * (bottom - top));
    }
    static int Brightness(const std::vector<std::uint8_t>& p, int x, int y) {
        const std::uint8_t* c = Px(p, x, y);
        return c[0] + c[1] + c[2];
    }
    static const std::uint8_t* Px(const std::vector<std::uint8_t>& p, int x, int yFromTop) {
        return &p[(static_cast<std::size_t>(yFromTop) * kW + static_cast<std::size_t>(x)) * 4];
    }
    Camera& MakeCamera() {
        Object& o = Object::Create("Main Camera");
        o.SetPosition({0, 1, -6});
        auto& cam = o.AddComponent<Camera>();
        cam.mainCamera = true;
        return cam;
    }
    // A canvas laid out at the window's size.
    static Object& MakeCanvas() {
        Object& canvas = ui::CreateWidget("Canvas", nullptr);
        canvas.AddComponent<Canvas>().referenceResolution = {kW, kH};
        return canvas;
    }
    // A widget placed by its bottom left corner, from the window's bottom left.
    static Object& CornerWidget(Object& canvas, const char* name, Vec2 at, Vec2 size) {
        Object& o = ui::CreateWidget(name, &canvas);
        auto& rt = *o.GetComponent<RectTransform>();
        rt.SetAnchor({0, 0});
        rt.pivot = {0, 0};
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return o;
    }

    std::unique_ptr<Engine> engine_;
    static inline SdlWindow* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline Renderer* liteRenderer_ = nullptr;
    static inline std::string skip_;
};

TEST_F(GlRenderTest, ABoxInFrontOfTheCameraIsDrawnInItsColour) {
    MakeCamera();
    Object& box = Object::Create("Box");
    box.SetPosition({0, 1, 0});
    auto& r = box.AddComponent<MeshRenderer>();
    r.color = {0.9f, 0.1f, 0.1f, 1};
    const auto px = Draw();
    const std::uint8_t* c = Px(px, kW / 2, kH / 2);
    EXPECT_GT(c[0], 120);
    EXPECT_LT(c[1], 90);
    // The corner shows the sky, not the box.
    const std::uint8_t* sky = Px(px, 2, 2);
    EXPECT_GT(sky[2], sky[0]);
    EXPECT_GE(renderer_->LastStats().instances, 1);
    EXPECT_LE(renderer_->LastStats().drawCalls, 4);
    // A disabled renderer is not drawn.
    r.SetEnabled(false);
    const auto empty = Draw();
    EXPECT_LT(Px(empty, kW / 2, kH / 2)[0], 200 + 0 * Px(empty, kW / 2, kH / 2)[2]);
    EXPECT_GT(Px(empty, kW / 2, kH / 2)[2], Px(empty, kW / 2, kH / 2)[0] / 2);
}

// A scene that no camera looks at (the boot screen's) shows its sky's horizon colour, drawn by
// no program of the 3D view.
TEST_F(GlRenderTest, WithoutACameraTheViewIsTheHorizonColour) {
    SkyMaterial sky = SkyMaterial::Day();
    sky.horizon = {0.8f, 0.3f, 0.1f, 1};
    Sky::Set(sky);
    for (Renderer* r : {renderer_, liteRenderer_}) {
        const auto px = DrawWith(*r);
        for (const auto& [x, y] : {std::pair{2, 2}, std::pair{kW / 2, kH / 2}}) {
            const std::uint8_t* c = Px(px, x, y);
            EXPECT_NEAR(c[0], 204, 2);
            EXPECT_NEAR(c[1], 77, 2);
            EXPECT_NEAR(c[2], 26, 2);
        }
        EXPECT_EQ(r->LastStats().drawCalls, 0);
    }
    Sky::Set(SkyMaterial::Day());
}

// A moving shape smaller than a pixel across is not drawn; a still one or a larger one is.
TEST_F(GlRenderTest, AMovingShapeSmallerThanAPixelIsLeftOut) {
    MakeCamera();
    const auto shape = [](Vec3 at, float size, bool moving) {
        Object& o = Object::Create("Piece");
        o.SetPosition(at);
        o.AddComponent<MeshRenderer>().size = Vec3(size);
        if (moving) o.AddComponent<Rigidbody>();
    };
    shape({0, 1, 200}, 0.05f, true);   // a fifteenth of a pixel across
    shape({1, 1, 200}, 0.05f, false);  // as small, but still
    shape({0, 1, 10}, 0.1f, true);     // under two pixels
    Draw();
    EXPECT_EQ(renderer_->LastStats().instances, 2);
}

TEST_F(GlRenderTest, TheTwoSkiesLookDifferent) {
    MakeCamera();
    Sky::Set(SkyMaterial::Day());
    const auto day = Draw();
    Sky::Set(SkyMaterial::Evening());
    const auto evening = Draw();
    long diff = 0;
    for (std::size_t i = 0; i < day.size(); i += 4)
        diff += std::abs(static_cast<int>(day[i]) - static_cast<int>(evening[i]));
    EXPECT_GT(diff / static_cast<long>(day.size() / 4), 20);
}

TEST_F(GlRenderTest, WidgetsDrawOverTheViewWhereTheirRectanglesAre) {
    MakeCamera();
    Object& canvasObj = MakeCanvas();
    Object& panel = CornerWidget(canvasObj, "Panel", {10, 10}, {100, 60});
    auto& img = panel.AddComponent<Image>();
    img.color = {0, 1, 0, 1};
    Object& label = ui::CreateWidget("Label", &canvasObj);
    auto& lrt = *label.GetComponent<RectTransform>();
    lrt.SetAnchor({1, 1});
    lrt.pivot = {1, 1};
    lrt.sizeDelta = {120, 40};
    auto& text = label.AddComponent<Text>();
    text.text = "2:59";
    text.fontSize = 30;
    text.color = {1, 1, 0, 1};
    const auto px = Draw();
    // The panel: its middle is green; the top right holds yellow text.
    const std::uint8_t* mid = Px(px, 60, kH - 40);
    EXPECT_GT(mid[1], 200);
    EXPECT_LT(mid[0], 60);
    int yellow = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = kW - 120; x < kW; ++x) {
            const std::uint8_t* c = Px(px, x, y);
            yellow += c[0] > 200 && c[1] > 200 && c[2] < 100;
        }
    EXPECT_GT(yellow, 40);
    EXPECT_GE(renderer_->Ui().Quads(), 5u);
}

// A picture drawn small is read from the atlas's smaller levels, made for each picture as it
// is painted: at a sixteenth of its size it keeps the colour it has at full size, and a
// picture painted later (into cells that were clear) gets its small levels too.
TEST_F(GlRenderTest, PicturesDrawnSmallKeepTheirColour) {
    MakeCamera();
    Object& canvasObj = MakeCanvas();
    const auto picture = [&](const char* sprite, Vec2 at, float size) {
        CornerWidget(canvasObj, sprite, at, {size, size}).AddComponent<Image>().sprite = sprite;
    };
    // The mean colour of a square of the picture (from the top left, in window pixels).
    const auto mean = [](const std::vector<std::uint8_t>& px, int x0, int y0, int size) {
        std::array<double, 3> m{};
        for (int y = y0; y < y0 + size; ++y)
            for (int x = x0; x < x0 + size; ++x)
                for (int c = 0; c < 3; ++c)
                    m[static_cast<std::size_t>(c)] += Px(px, x, y)[c];
        for (double& v : m)
            v /= size * size;
        return m;
    };
    for (const char* sprite : {"icon_coin", "icon_vip"}) {
        SCOPED_TRACE(sprite);
        picture(sprite, {0, 0}, 128);
        picture(sprite, {200, 0}, 8);
        const auto px = Draw();
        const auto big = mean(px, 0, kH - 128, 128);
        const auto small = mean(px, 200, kH - 8, 8);
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(small[c], big[c], 24) << "channel " << c;
    }
}

// A widget wholly off the screen (a page parked beside it) is not drawn at all; one that
// reaches onto the screen by a pixel, or turned onto it, is.
TEST_F(GlRenderTest, WidgetsWhollyOffTheScreenAreLeftOut) {
    struct Case {
        const char* name;
        Vec2 position;  // of the lower left corner, in pixels from the lower left
        float angle;
        bool drawn;
    };
    const Case cases[] = {
        {"on the screen", {10, 10}, 0, true},
        {"right of it", {kW + 5, 10}, 0, false},
        {"left of it", {-45, 10}, 0, false},
        {"above it", {10, kH + 1}, 0, false},
        {"below it", {10, -41}, 0, false},
        {"a pixel on from the right", {kW - 1, 10}, 0, true},
        {"turned onto it", {kW + 1, 10}, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        Screen::SetSize(kW, kH);
        MakeCamera();
        Object& panel = CornerWidget(MakeCanvas(), "Panel", c.position, {40, 40});
        panel.SetLocalEulerAngles({0, 0, c.angle});
        panel.AddComponent<Image>().color = {0, 1, 0, 1};
        Draw();
        EXPECT_EQ(renderer_->Ui().Quads(), c.drawn ? 1u : 0u);
    }
}

TEST_F(GlRenderTest, ParticlesAndPatternsDrawWithoutErrors) {
    MakeCamera();
    Object& ground = Object::Create("Ground");
    auto& g = ground.AddComponent<MeshRenderer>();
    g.primitive = Primitive::Plane;
    g.size = {100, 1, 100};
    g.pattern = Pattern::Grass;
    g.color = {0.4f, 0.7f, 0.3f, 1};
    Object& fx = Object::Create("Burst");
    fx.SetPosition({0, 1, 0});
    fx.AddComponent<ParticleSystem>().burst = 50;
    const auto px = Draw();
    EXPECT_GT(renderer_->LastStats().particles, 0);
    // The ground fills the bottom of the view in green.
    const std::uint8_t* c = Px(px, kW / 2, kH - 5);
    EXPECT_GT(c[1], c[2]);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlRenderTest, AScaledViewKeepsItsPicture) {
    MakeCamera();
    Object& box = Object::Create("Box");
    box.SetPosition({0, 1, 0});
    box.AddComponent<MeshRenderer>().color = {0.1f, 0.1f, 0.9f, 1};
    // Scaled, back to the window (the scaled view's framebuffer handed back), scaled again.
    for (float scale : {0.5f, 1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        renderer_->SetRenderScale(scale);
        const auto px = Draw();
        EXPECT_FLOAT_EQ(renderer_->LastStats().renderScale, scale);
        EXPECT_GT(Px(px, kW / 2, kH / 2)[2], 120);
    }
    renderer_->SetRenderScale(1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlRenderTest, StillShapesMergedLookAsTheyDidDrawnOneByOne) {
    MakeCamera();
    Object& ground = Object::Create("Field");
    auto& g = ground.AddComponent<MeshRenderer>();
    g.size = {200, 1, 200};
    g.offset = {0, -0.5f, 0};
    g.pattern = Pattern::Grass;
    g.color = {0.4f, 0.7f, 0.3f, 1};
    for (int i = 0; i < 6; ++i) {
        Object& o = Object::Create("Cone");
        o.SetPosition({static_cast<float>(i - 3) * 1.5f, 0.5f, 4});
        auto& r = o.AddComponent<MeshRenderer>();
        r.primitive = Primitive::Cone;
        r.color = {1, 0.5f, 0.1f, 1};
    }
    const auto before = Draw();
    std::vector<std::uint8_t> after;
    for (int frame = 0; frame <= StaticBatches::kStableFrames + 1; ++frame)
        after = Draw();
    long diff = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        diff += std::abs(static_cast<int>(before[i]) - static_cast<int>(after[i]));
    EXPECT_LT(static_cast<double>(diff) / static_cast<double>(before.size()), 1.0);
    EXPECT_EQ(renderer_->LastStats().instances, 7);
    // A shape that moves leaves the merged geometry and is drawn where it went.
    Object* cone = engine_->FindObject("Cone");
    cone->SetPosition({0, 0.5f, 2});
    const auto moved = Draw();
    long changed = 0;
    for (std::size_t i = 0; i < moved.size(); i += 4)
        changed += std::abs(static_cast<int>(moved[i]) - static_cast<int>(after[i])) > 30;
    EXPECT_GT(changed, 50);
}

// A model painted by the vertex: its left half red, its right half blue, drawn as one shape.
std::shared_ptr<const ModelMesh> TwoToneModel() {
    MeshData m;
    for (float side : {-1.0f, 1.0f}) {
        MeshData half = meshes::Box();
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (MeshVertex& v : half.vertices) {
            v.position = v.position * Vec3(1, 1, 1) + Vec3(side * 0.5f, 0, 0);
            m.vertices.push_back(v);
            m.paint.push_back({side < 0 ? Vec3(1, 0.1f, 0.1f) : Vec3(0.1f, 0.2f, 1), 0.3f, 0});
        }
        for (std::uint32_t i : half.indices)
            m.indices.push_back(base + i);
    }
    return ModelMesh::Fit(m);
}

// The vertices' paint shows in the picture, drawn alone or merged with the still geometry, by
// both renderers, and a shape without paint next to it keeps its own colour.
TEST_F(GlRenderTest, AModelIsDrawnInItsVertexColours) {
    MakeCamera();
    Object& model = Object::Create("Model");
    model.SetPosition({0, 1, 0});
    auto& r = model.AddComponent<MeshRenderer>();
    r.SetModel(TwoToneModel());
    Object& plain = Object::Create("Plain");
    plain.SetPosition({0, 2.2f, 0});
    auto& box = plain.AddComponent<MeshRenderer>();
    box.size = {0.6f, 0.6f, 0.6f};
    box.color = {0.1f, 0.9f, 0.1f, 1};
    for (Renderer* renderer : {renderer_, liteRenderer_}) {
        for (int frame = 0; frame <= StaticBatches::kStableFrames + 1; frame += 16) {
            SCOPED_TRACE(std::string(renderer == renderer_ ? "full" : "lite") +
                         (frame > StaticBatches::kStableFrames ? ", merged" : ", alone"));
            std::vector<std::uint8_t> px;
            for (int i = 0; i < 16 && frame + i <= StaticBatches::kStableFrames + 1; ++i)
                px = DrawWith(*renderer);
            // The camera looks along +z: the model's -x half is on the screen's left.
            const std::uint8_t* left = Px(px, kW / 2 - 20, kH / 2 + 10);
            const std::uint8_t* right = Px(px, kW / 2 + 20, kH / 2 + 10);
            EXPECT_GT(left[0], left[2] + 40);
            EXPECT_GT(right[2], right[0] + 40);
            const std::uint8_t* green = Px(px, kW / 2, kH / 2 - 30);
            EXPECT_GT(green[1], green[0] + 40);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The ground pattern on a mesh painted by the vertex: its west half earth with no detail, its
// east half grass with a strong one, blended between. Both renderers show the colours where
// they are painted, blended across, and the detail only where the weights ask for it.
TEST_F(GlRenderTest, TheGroundShowsItsVertexColoursBlendedAndItsDetailWhereAsked) {
    Camera& cam = MakeCamera();
    cam.GetObject().SetPosition({0, 5, 0});
    cam.GetObject().SetEulerAngles({90, 0, 0});
    Sky::Set(SkyMaterial::Day());
    // Wider than 40 m, so drawn as the ground: merged with the still geometry when first seen,
    // which is how the vertices' detail reaches the pixels.
    MeshData mesh = TerrainMesh(HeightGrid::Flat(45, 45, 1, {-22, -22}));
    for (const MeshVertex& v : mesh.vertices) {
        const float east = std::clamp(v.position.x * 0.5f + 0.5f, 0.0f, 1.0f);
        mesh.paint.push_back({glm::mix(Vec3(0.6f, 0.35f, 0.2f), Vec3(0.2f, 0.6f, 0.2f), east)});
        mesh.detail.push_back(Vec4(0, 0, 0, 0.5f) * east);
    }
    Object& ground = Object::Create("Ground");
    auto& r = ground.AddComponent<MeshRenderer>();
    r.SetModel(ModelMesh::Fit(std::move(mesh)));
    r.pattern = Pattern::Ground;
    r.patternScale = 6;
    r.castShadows = false;
    // How much the green channel steps from pixel to pixel over a square of the picture (the
    // detail, not the light's slow change), and its mean colour.
    struct Patch {
        double roughness;
        double red, green;
    };
    const auto patch = [](const std::vector<std::uint8_t>& px, int x0) {
        double steps = 0, red = 0, green = 0;
        int n = 0;
        for (int y = kH / 2 - 20; y < kH / 2 + 20; ++y)
            for (int x = x0; x < x0 + 40; ++x, ++n) {
                steps += std::abs(Px(px, x + 1, y)[1] - Px(px, x, y)[1]);
                red += Px(px, x, y)[0];
                green += Px(px, x, y)[1];
            }
        return Patch{steps / n, red / n, green / n};
    };
    for (Renderer* renderer : {renderer_, liteRenderer_}) {
        SCOPED_TRACE(renderer == renderer_ ? "full" : "lite");
        DrawWith(*renderer);  // the second frame draws the lite sky and all
        const auto px = DrawWith(*renderer);
        // The camera looks down with +z up the picture: west is on its left.
        const Patch west = patch(px, 20), east = patch(px, kW - 60);
        EXPECT_GT(west.red, west.green + 20);
        EXPECT_GT(east.green, east.red + 40);
        EXPECT_LT(west.roughness, 1.0);
        EXPECT_GT(east.roughness, 4.0);
        // Between them the colours blend, with no step at the middle.
        const std::uint8_t* a = Px(px, kW / 2 - 2, kH / 2);
        const std::uint8_t* b = Px(px, kW / 2 + 2, kH / 2);
        EXPECT_LT(std::abs(a[0] - b[0]), 30);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A field with a few shapes on it, seen from a little above.
void MakeField(Pattern pattern) {
    Object& field = Object::Create("Field");
    auto& g = field.AddComponent<MeshRenderer>();
    g.size = {200, 1, 300};
    g.offset = {0, -0.5f, 0};
    g.pattern = pattern;
    g.patternScale = 6;
    g.color = {0.45f, 0.72f, 0.35f, 1};
    g.secondColor = {0.35f, 0.6f, 0.3f, 1};
    g.castShadows = false;
}

// A scene of a new engine (one engine at a time): the camera a little above a plain field,
// looking down on it.
void NewFieldScene(std::unique_ptr<Engine>& engine) {
    engine.reset();
    engine = std::make_unique<Engine>();
    Object& o = Object::Create("Main Camera");
    o.SetPosition({0, 2, -6});
    o.SetEulerAngles({10, 0, 0});
    o.AddComponent<Camera>().mainCamera = true;
    MakeField(Pattern::Plain);
}

// The copies of an InstancedMeshes look as the same shapes drawn by renderers of their own,
// each in its own colour or the look's, on both renderers, drawn one by one or merged when
// still.
TEST_F(GlRenderTest, CopiesOfOneShapeLookAsSeparateShapesDo) {
    const Color red{0.9f, 0.15f, 0.1f, 1}, blue{0.15f, 0.3f, 0.9f, 1};
    const Vec3 at[] = {{-2, 0.5f, 2}, {0, 0.5f, 2}, {2, 0.5f, 2}};
    const auto build = [&](bool copies) {
        NewFieldScene(engine_);
        Object& holder = Object::Create("Stack");
        holder.SetPosition({0, 0, 1});
        auto& look = holder.AddComponent<InstancedMeshes>();
        look.primitive = Primitive::Cylinder;
        look.color = red;
        for (int i = 0; i < 3; ++i) {
            const std::optional<Color> own = i == 1 ? std::optional<Color>(blue) : std::nullopt;
            if (copies) {
                look.copies.push_back({at[i], Quat(1, 0, 0, 0), Vec3(1), own});
            } else {
                Object& o = Object::Create("Drum", &holder);
                o.SetLocalPosition(at[i]);
                auto& r = o.AddComponent<MeshRenderer>();
                r.primitive = Primitive::Cylinder;
                r.color = own.value_or(red);
            }
        }
    };
    for (Renderer* r : {renderer_, liteRenderer_}) {
        SCOPED_TRACE(r == renderer_ ? "full" : "lite");
        // Each picture the second of its scene: the first paints the lite sky's faces.
        build(false);
        DrawWith(*r);
        const auto separate = DrawWith(*r);
        build(true);
        DrawWith(*r);
        auto copies = DrawWith(*r);
        EXPECT_EQ(r->LastStats().instances, 4) << "the field and three copies";
        EXPECT_LT(MeanDifference(separate, copies, 0, kH), 0.5);
        for (int frame = 0; frame <= StaticBatches::kStableFrames + 1; ++frame)
            copies = DrawWith(*r);
        EXPECT_LT(MeanDifference(separate, copies, 0, kH), 0.5) << "merged";
    }
    const auto px = DrawWith(*renderer_);
    const std::uint8_t* middle = Px(px, kW / 2, kH / 2);
    EXPECT_GT(middle[2], middle[0]) << "the middle copy in its own colour";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Tyre marks as the level lays them: two trails of see-through strips just over the ground,
// shown over it on both renderers, all of them one draw, and never merged into the still
// ground (whose merged faces the lite renderer draws after what stands on them) however long
// they lie still.
TEST_F(GlRenderTest, TyreMarksShowOverTheGroundInOneDraw) {
    const auto build = [&](bool marks) {
        NewFieldScene(engine_);
        auto& strips = Object::Create("Marks").AddComponent<InstancedMeshes>();
        strips.primitive = Primitive::Plane;
        strips.castShadows = false;
        for (int i = 0; marks && i < 60; ++i) {
            game::TyreMark m;
            const float z = -3 + 0.4f * static_cast<float>(i / 2);
            const float x = i % 2 == 0 ? -0.8f : 0.8f;
            m.from = {x, 0, z};
            m.to = {x, 0, z + 0.4f};
            m.width = 0.3f;
            m.colour = {0.1f, 0.08f, 0.05f, 0.6f};
            strips.copies.push_back(game::MarkCopy(m));
        }
    };
    for (Renderer* r : {renderer_, liteRenderer_}) {
        SCOPED_TRACE(r == renderer_ ? "full" : "lite");
        build(false);
        DrawWith(*r);
        const auto bare = DrawWith(*r);
        const int bareDraws = r->LastStats().drawCalls;
        build(true);
        auto marked = DrawWith(*r);
        for (int frame = 0; frame <= StaticBatches::kStableFrames + 1; ++frame)
            marked = DrawWith(*r);
        EXPECT_EQ(r->LastStats().drawCalls, bareDraws + 1) << "sixty strips, one draw";
        EXPECT_GT(MeanDifference(bare, marked, kH / 2, kH), 1.5) << "the ground darker under them";
        EXPECT_LT(MeanDifference(bare, marked, 0, kH / 3), 0.5) << "the sky as it was";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlRenderTest, TheLiteViewLooksLikeTheFullOne) {
    Camera& cam = MakeCamera();
    cam.GetObject().SetPosition({0, 3, -8});
    cam.GetObject().SetEulerAngles({10, 0, 0});
    MakeField(Pattern::Grass);
    const Color colours[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}, {1, 0.8f, 0.2f, 1}};
    for (int i = 0; i < 3; ++i) {
        Object& o = Object::Create("Crate");
        o.SetPosition({static_cast<float>(i - 1) * 3, 0.5f, 6});
        o.AddComponent<MeshRenderer>().color = colours[i];
    }
    // The day again after the evening: the lite sky's cube is painted anew by a program built
    // again, the one that painted the evening being handed back.
    for (const SkyMaterial& sky :
         {SkyMaterial::Day(), SkyMaterial::Evening(), SkyMaterial::Day()}) {
        SCOPED_TRACE(sky.name);
        Sky::Set(sky);
        const auto full = Draw();
        const auto lite = DrawWith(*liteRenderer_);
        // The sky (the top rows), then the whole picture: shadows are drawn differently.
        EXPECT_LT(MeanDifference(full, lite, 0, kH / 5), 8.0);
        EXPECT_LT(MeanDifference(full, lite, 0, kH), 12.0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The lite grass and dirt track share one program: each strip keeps its own colours.
TEST_F(GlRenderTest, TheLiteGrassAndDirtEachKeepTheirColours) {
    Camera& cam = MakeCamera();
    cam.GetObject().SetPosition({0, 4, -8});
    cam.GetObject().SetEulerAngles({25, 0, 0});
    Sky::Set(SkyMaterial::Day());
    struct Strip {
        Pattern pattern;
        float x;
        Color color, second;
    };
    const Strip strips[] = {
        {Pattern::Grass, -50, {0.2f, 0.7f, 0.25f, 1}, {0.15f, 0.6f, 0.2f, 1}},
        {Pattern::Dirt, 50, {0.7f, 0.3f, 0.15f, 1}, {0.6f, 0.25f, 0.1f, 1}},
    };
    for (const Strip& s : strips) {
        auto& g = Object::Create("Strip").AddComponent<MeshRenderer>();
        g.GetObject().SetPosition({s.x, -0.5f, 40});
        g.size = {100, 1, 100};
        g.pattern = s.pattern;
        g.patternScale = 6;
        g.color = s.color;
        g.secondColor = s.second;
        g.castShadows = false;
    }
    DrawWith(*liteRenderer_);  // the second lite frame draws the lite sky and all
    const auto lite = DrawWith(*liteRenderer_);
    const int y = kH * 3 / 4;
    for (int x : {kW / 4, kW * 3 / 4}) {
        const bool grass = x < kW / 2;
        SCOPED_TRACE(grass ? "grass" : "dirt");
        const std::uint8_t* c = Px(lite, x, y);
        if (grass) {
            EXPECT_GT(c[1], c[0] + 40);
        } else {
            EXPECT_GT(c[0], c[1] + 40);
        }
    }
}

// Each tile of the tiles pattern has a tone of its own, looked up from the noise: the lite
// program's lookup finds the same tones as the full one's, tile for tile (the grout is the
// tiles' own colour here, so that the tones are all that varies across the floor).
TEST_F(GlRenderTest, TheLiteTilesHaveTheFullOnesTones) {
    Camera& cam = MakeCamera();
    cam.GetObject().SetPosition({0, 12, 0});
    cam.GetObject().SetEulerAngles({90, 0, 0});
    MakeField(Pattern::Tiles);
    auto& g = *engine_->FindObject("Field")->GetComponent<MeshRenderer>();
    g.patternScale = 1.5f;
    g.color = g.secondColor = {0.55f, 0.55f, 0.58f, 1};
    const auto full = Draw();
    const auto lite = DrawWith(*liteRenderer_);
    // The steps from pixel to pixel: the tones' edges, without the lighting's slow change
    // across the view (the two programs light differently).
    double saa = 0, sbb = 0, sab = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x + 1 < kW; ++x) {
            const double a = Px(full, x + 1, y)[1] - Px(full, x, y)[1];
            const double b = Px(lite, x + 1, y)[1] - Px(lite, x, y)[1];
            saa += a * a, sbb += b * b, sab += a * b;
        }
    }
    ASSERT_GT(sbb / (kW * kH), 1.0) << "the lite tiles all have one tone";
    EXPECT_GT(sab / std::sqrt(saa * sbb), 0.8);
}

// The lite view does not clear the colour: whatever the sky's shell, the floor and the shapes
// leave undrawn would show the frame before. Before each view a magenta wall fills the
// picture; with the wall gone, views over the floor and past its edge must keep none of it.
TEST_F(GlRenderTest, TheLiteViewPaintsEveryPixelOverTheFrameBefore) {
    Camera& cam = MakeCamera();
    MakeField(Pattern::Grass);
    Sky::Set(SkyMaterial::Day());
    Object& wall = Object::Create("Wall");
    auto& w = wall.AddComponent<MeshRenderer>();
    w.size = {60, 60, 0.1f};
    w.color = {1, 0, 1, 1};
    w.emissive = {1, 0, 1, 1};
    DrawWith(*liteRenderer_);  // from the second frame on the sky is drawn the lite way
    struct View {
        const char* name;
        Vec3 position, angles;
    };
    const View views[] = {
        {"over the floor, to the horizon", {0, 3, -8}, {10, 0, 0}},
        {"at the floor's edge, looking out", {95, 2, 0}, {15, 90, 0}},
        {"high over a corner, looking down and out", {99, 40, 149}, {35, 45, 0}},
    };
    auto magenta = [](const std::vector<std::uint8_t>& px) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint8_t* c = Px(px, x, y);
                if (c[0] > 200 && c[2] > 200 && c[1] < 80) ++n;
            }
        return n;
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        cam.GetObject().SetPosition(v.position);
        cam.GetObject().SetEulerAngles(v.angles);
        wall.SetPosition(v.position + cam.GetObject().Forward() * 0.5f);
        wall.SetEulerAngles(v.angles);
        w.SetEnabled(true);
        ASSERT_GT(magenta(DrawWith(*liteRenderer_)), kW * kH * 9 / 10);
        w.SetEnabled(false);
        EXPECT_EQ(magenta(DrawWith(*liteRenderer_)), 0);
    }
}

// Preparing a frame makes no draw calls: it may run while the frame before is still being
// drawn. Prepared and submitted, the frame is the one drawn at once.
TEST_F(GlRenderTest, PreparingAFrameDrawsNothingAndSubmittingDrawsIt) {
    MakeCamera();
    MakeField(Pattern::Plain);
    Object& box = Object::Create("Box");
    box.SetPosition({0, 1, 0});
    box.AddComponent<MeshRenderer>().color = {0.9f, 0.1f, 0.1f, 1};
    const auto once = Draw();
    renderer_->Prepare(kW, kH);
    EXPECT_EQ(gl::Calls().drawCalls, 0);
    renderer_->Submit(kW, kH);
    EXPECT_GT(gl::Calls().drawCalls, 0);
    EXPECT_LT(MeanDifference(once, renderer_->ReadPixels(kW, kH), 0, kH), 0.01);
}

TEST_F(GlRenderTest, ShadowsFallOnTheGroundAwayFromTheSun) {
    struct Case {
        const char* name;
        Renderer* (*renderer)();
    };
    const Case cases[] = {{"full", [] { return renderer_; }},
                          {"lite", [] { return liteRenderer_; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        Screen::SetSize(kW, kH);
        Camera& cam = MakeCamera();
        cam.GetObject().SetPosition({0, 6, -6});
        cam.GetObject().SetEulerAngles({40, 0, 0});
        MakeField(Pattern::Plain);
        SkyMaterial sky = SkyMaterial::Day();
        sky.sunDirection = {1, 1, 0};  // the sun stands to the right: shadows fall to the left
        Sky::Set(sky);
        Object& post = Object::Create("Post");
        post.SetPosition({0, 1.5f, 2});
        auto& r = post.AddComponent<MeshRenderer>();
        r.size = {1, 3, 1};
        r.color = {0.9f, 0.9f, 0.9f, 1};
        const auto px = DrawWith(*c.renderer());
        // The ground 1.5 m to each side of the post's foot.
        auto ground = [&](float x) {
            const Vec4 clip = cam.ProjectionMatrix() * cam.ViewMatrix() * Vec4(x, 0, 2, 1);
            const float sx = (clip.x / clip.w * 0.5f + 0.5f) * kW;
            const float sy = (0.5f - clip.y / clip.w * 0.5f) * kH;
            return Brightness(px, std::clamp(static_cast<int>(sx), 0, kW - 1),
                              std::clamp(static_cast<int>(sy), 0, kH - 1));
        };
        const int left = ground(-1.5f), right = ground(1.5f);
        EXPECT_LT(left, right * 0.85) << "left " << left << ", right " << right;
    }
}

// A lamp lights the ground and what stands near it at night, on both renderers, plain and
// patterned surfaces alike: a point light all round, a spot only within its cone. Once the
// scene has no lamp left the picture is the dark one again.
TEST_F(GlRenderTest, ALampLightsTheGroundAndAPostNearItAtNight) {
    struct Case {
        const char* name;
        Pattern ground;
        float spotAngle;
        Vec3 turn;  // the spot's turn from +z
        bool lights;
    };
    const Case cases[] = {
        {"point over grass", Pattern::Grass, 0, {0, 0, 0}, true},
        {"point over plain ground", Pattern::Plain, 0, {0, 0, 0}, true},
        {"spot pointing down", Pattern::Plain, 140, {90, 0, 0}, true},
        {"spot pointing up", Pattern::Plain, 140, {-90, 0, 0}, false},
    };
    SkyMaterial night = SkyMaterial::Day();
    night.sunIntensity = 0.1f;
    night.ambient = {0.15f, 0.15f, 0.2f, 1};
    for (Renderer* renderer : {renderer_, liteRenderer_}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(renderer == renderer_ ? "full " : "lite ") + c.name);
            engine_.reset();
            engine_ = std::make_unique<Engine>();
            Screen::SetSize(kW, kH);
            Sky::Set(night);
            Camera& cam = MakeCamera();
            cam.GetObject().SetPosition({0, 5, -6});
            cam.GetObject().SetEulerAngles({35, 0, 0});
            cam.aspect = static_cast<float>(kW) / kH;
            MakeField(c.ground);
            Object& post = Object::Create("Post");
            post.SetPosition({2, 1, 6});
            post.AddComponent<MeshRenderer>().size = {0.6f, 2, 0.6f};
            const auto at = [&](const std::vector<std::uint8_t>& px, Vec3 p) {
                const Vec4 clip = cam.ProjectionMatrix() * cam.ViewMatrix() * Vec4(p, 1);
                const int sx = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kW);
                const int sy = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kH);
                return Brightness(px, std::clamp(sx, 0, kW - 1), std::clamp(sy, 0, kH - 1));
            };
            DrawWith(*renderer);  // the lite sky's cube is painted from the second frame on
            const auto dark = DrawWith(*renderer);

            Object& lamp = Object::Create("Lamp");
            lamp.SetPosition({0, 3, 4});
            lamp.SetEulerAngles(c.turn);
            auto& light = lamp.AddComponent<LightSource>();
            light.color = {1, 0.9f, 0.6f, 1};
            light.intensity = 2;
            light.range = 8;
            light.spotAngle = c.spotAngle;
            const auto lit = DrawWith(*renderer);
            const Vec3 foot{0, 0, 4}, postFace{2, 1, 5.7f}, far{-6, 0, 30};
            if (c.lights) {
                EXPECT_GT(at(lit, foot), at(dark, foot) + 60);
                EXPECT_GT(at(lit, postFace), at(dark, postFace) + 30);
            } else {
                EXPECT_NEAR(at(lit, foot), at(dark, foot), 6);
            }
            EXPECT_NEAR(at(lit, far), at(dark, far), 6) << "beyond its reach";

            light.SetEnabled(false);
            EXPECT_LT(MeanDifference(DrawWith(*renderer), dark, 0, kH), 0.5);
        }
    }
    Sky::Set(SkyMaterial::Day());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlRenderTest, FocusAndMinimisingSendTheGameToTheBackgroundOnce) {
    std::vector<bool> calls;
    window_->onBackground = [&](bool background) { calls.push_back(background); };
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    EXPECT_TRUE(window_->HandleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    EXPECT_TRUE(window_->InBackground());
    window_->HandleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));     // already in the background
    window_->HandleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));  // still minimised
    window_->HandleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(window_->InBackground());
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    // F11 toggles fullscreen; a plain key is not the window's.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(window_->HandleEvent(key));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    window_->HandleEvent(quit);
    EXPECT_TRUE(window_->CloseRequested());
    window_->ClearCloseRequest();
    window_->onBackground = nullptr;
}

}  // namespace
}  // namespace engine
