#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl_api.h"
#include "engine/render/sprites.h"
#include "engine/ui/color.h"
#include "engine/ui/rect.h"

namespace engine {

class Image;
class RawImage;
class Text;
namespace ui {
struct DrawItem;
}

// Draws the widget trees of the current engine over the 3D view: every image, picture and text
// in draw order, batched into one vertex buffer and one draw call with two atlases (pictures
// and glyphs).
class UiRenderer {
  public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(std::string& error);
    // Draws into the bound framebuffer of the given pixel size: Prepare, then Submit.
    void Draw(int width, int height);
    // Lays the widgets out into quads (no driver calls).
    void Prepare(int width, int height);
    // Draws the prepared quads.
    void Submit();

    int DrawCalls() const { return drawCalls_; }
    std::size_t Quads() const { return vertices_.size() / 4; }
    FontAtlas& Font() { return font_; }

    struct Vertex {
        float x, y;
        float u, v;
        std::uint32_t rgba;
        float lx, ly;  // position in the shape's own frame, pixels from its centre
        float hx, hy;  // the shape's half size
        float p[4];    // mode and its parameters
        float clip[4];
    };

  private:
    struct Item {
        Vec2 corners[4];  // lower-left, lower-right, upper-right, upper-left (rotated)
        Rect rect;
        Vec4 clip;
        float angle = 0;
        Vec2 pivot{0, 0};
    };
    // The share of a picture an image shows, and how a radial fill cuts it.
    struct Fill {
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        bool radial = false;
        float amount = 1, origin = 0, clockwise = 0;
    };
    // The widget's rectangle, rotation and clip on the screen.
    static Item ItemOf(const ui::DrawItem& d);
    // The quads in batches by program, into indices_ and ranges_.
    void BatchQuads();
    void AddImage(const Image& image, const Item& item);
    void AddLook(const SpriteLook& look, Color color, const Image* image, const Item& item);
    void AddRoundedRect(const SpriteLook& look, Color tint, const Item& item, Rect r);
    void AddPicture(const SpriteLook& look, Color tint, const Image* img, const Item& item, Rect r,
                    const Fill& fill);
    void AddText(const Text& text, const ui::DrawItem& d, const Item& item);
    void Quad(const Item& item, Rect r, Vec2 uv0, Vec2 uv1, Color color, Vec2 local0, Vec2 local1,
              Vec2 half, const float (&params)[4]);
    // Wholly off the screen or outside the item's clip, for a box from lo to hi.
    bool Unseen(const Item& item, Vec2 lo, Vec2 hi) const;
    const SpriteLook& Look(const std::string& sprite);
    void Upload();
    void CreateIconAtlas();

    // The programs by the modes they draw (see the UI shader); built on first use.
    static constexpr int kPrograms = 6;
    static int ProgramOf(float mode);
    GLuint Program(int which);
    GLuint programs_[kPrograms] = {};
    std::vector<std::uint32_t> indices_;
    std::vector<std::pair<int, std::size_t>> ranges_;  // program, first index of each batch
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    GLuint iconTex_ = 0;
    int iconTexHeight_ = 0;  // the pictures' atlas's height when it was made
    GLuint glyphTex_ = 0;

    FontAtlas font_;
    IconLibrary icons_;
    std::unordered_map<std::string, SpriteLook> looks_;
    std::vector<Vertex> vertices_;
    int drawCalls_ = 0;
    int width_ = 1, height_ = 1;
};

}  // namespace engine
