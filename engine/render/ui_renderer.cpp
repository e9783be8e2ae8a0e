// The widget renderer: the draw list of the widget tree turned into quads (plain, rounded,
// images, text), batched by program and texture, and drawn over the 3D view.
// Sections:
//   helpers       colours, fill rectangles
//   set-up        Init, programs, sprite looks
//   quads         AddLook, AddRoundedRect, AddImage, AddText
//   the frame     Upload, Draw, Prepare, ItemOf, BatchQuads, Submit
#include "engine/render/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/gl_util.h"
#include "engine/render/mipmaps.h"
#include "engine/render/shaders.h"
#include "engine/render/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Red goes into the lowest byte, so on a little-endian machine the bytes lie in memory as r, g, b,
// a, the order in which the colour attribute reads them. Clamping first keeps a bright channel
// from spilling into its neighbour; 0.5 becomes 128.
std::uint32_t Pack(Color c) {
    auto b = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float Luminance(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Far beyond any pixel coordinate: it stands for "no limit" in a clip rectangle and starts off the
// bounding box in Quad.
constexpr float kNoClip = 1e7f;
// Picture cells are 128 texels: five levels keep each cell's mip inside its cell.
constexpr int kIconLevels = 5;

// The part of a rectangle a horizontal or vertical fill keeps, and the share of it.
Rect FillRect(Rect r, const Image& img, float& u0, float& u1, float& v0, float& v1) {
    // The texture range shrinks with the rectangle, so a fill uncovers the picture instead of
    // squeezing it. A 200 px wide bar at 0.25 filled from origin 1 is 50 px wide, starts 150 px
    // further right and shows u from 0.75 to 1. Radial fills match neither branch and keep the
    // whole rectangle; AddLook passes their share on separately.
    u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (img.type != Image::Type::Filled) return r;
    const float f = img.FillAmount();
    if (img.fillMethod == Image::FillMethod::Horizontal) {
        const float w = r.size.x * f;
        if (img.fillOrigin == 1) {
            r.min.x += r.size.x - w;
            u0 = 1 - f;
        } else {
            u1 = f;
        }
        r.size.x = w;
    } else if (img.fillMethod == Image::FillMethod::Vertical) {
        const float h = r.size.y * f;
        if (img.fillOrigin == 1) {
            r.min.y += r.size.y - h;
            v0 = 1 - f;
        } else {
            v1 = f;
        }
        r.size.y = h;
    }
    return r;
}

}  // namespace

// Needs the GL context to be current still. The picture code holds a pointer to font_, a member of
// this object, so it is taken back before the member is destroyed.
UiRenderer::~UiRenderer() {
    for (GLuint p : programs_)
        gl::DeleteProgram(p);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (iconTex_) glDeleteTextures(1, &iconTex_);
    if (glyphTex_) glDeleteTextures(1, &glyphTex_);
    SetPictureFont(nullptr);
}

bool UiRenderer::Init(std::string& error) {
    // The shapes program now, which also proves the shader; the others when first needed.
    if (!Program(0)) {
        error = "the widget program does not build";
        return false;
    }

    std::string fontError;
    // A missing font is logged but does not fail the set-up: shapes and pictures still draw, and
    // AddText returns early while the font is not loaded.
    if (!font_.Load(fontError)) Log::Error("Text cannot be drawn: " + fontError);
    SetPictureFont(&font_);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the attribute layout and the index buffer. Each
    // glVertexAttribPointer call also captures the buffer bound to GL_ARRAY_BUFFER at that moment,
    // so vbo_ has to be bound before them.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(Vertex);
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 0 to 255 reach the shader as 0 to 1, undoing the scaling in Pack.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, rgba)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, lx)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, hx)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, p)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, clip)));
    glBindVertexArray(0);

    glGenTextures(1, &glyphTex_);
    glBindTexture(GL_TEXTURE_2D, glyphTex_);
    // Only the storage is made here, one byte a texel; Upload fills in the rows as glyphs are
    // baked.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Maps the mode in a quad's first parameter to the program that draws it: 0 plain, 1 rounded
// rectangle, 2 picture, 3 text, 4 radially filled picture, 5 disc or ring, 6 backdrop. Modes 2 and
// 4 share a program, so both kinds of picture can go out in one draw call. A new mode needs its
// case here, or it is drawn by program 0.
int UiRenderer::ProgramOf(float mode) {
    const int m = static_cast<int>(mode + 0.5f);
    if (m == 5) return 1;
    if (m == 2 || m == 4) return 2;
    if (m == 3) return 3;
    if (m == 1) return 4;
    if (m == 6) return 5;
    return 0;
}

// Builds the program on first use from the shared shader source, with UI_PROGRAM defined as its
// number. Returns 0 when the build fails, so callers have to check before using it.
GLuint UiRenderer::Program(int which) {
    GLuint& p = programs_[which];
    if (!p) {
        std::string error;
        p = gl::BuildProgram(shaders::kUiVertex, shaders::kUiFragment, error,
                             "#define UI_PROGRAM " + std::to_string(which) + "\n");
        if (!p) {
            Log::Error("Widgets cannot be drawn: " + error);
            return 0;
        }
        glUseProgram(p);
        // Sampler settings belong to the program and last, so they are set once. Units 0 and 1
        // must agree with the textures Submit binds.
        glUniform1i(gl::Uniform(p, "uIcons"), 0);
        glUniform1i(gl::Uniform(p, "uGlyphs"), 1);
    }
    return p;
}

const SpriteLook& UiRenderer::Look(const std::string& sprite) {
    auto it = looks_.find(sprite);
    if (it == looks_.end()) it = looks_.emplace(sprite, LookOf(sprite)).first;
    return it->second;
}

// Tests a box against the overlap of the screen and the item's clip rectangle. A box that merely
// touches the border counts as unseen: on an 800 px wide screen, one starting at x = 800 is
// dropped.
bool UiRenderer::Unseen(const Item& item, Vec2 lo, Vec2 hi) const {
    const Vec2 clipLo = glm::max(Vec2(0), Vec2(item.clip.x, item.clip.y));
    const Vec2 clipHi = glm::min(Vec2(static_cast<float>(width_), static_cast<float>(height_)),
                                 Vec2(item.clip.z, item.clip.w));
    return hi.x <= clipLo.x || hi.y <= clipLo.y || lo.x >= clipHi.x || lo.y >= clipHi.y;
}

// Appends four vertices, or none when the quad is out of view. BatchQuads relies on this layout:
// exactly four a quad, counter-clockwise from the lower left before rotation, each carrying the
// same parameters with the mode first. Texture and local coordinates vary over the corners, while
// the half size is that of the shape, which may be smaller than the quad.
void UiRenderer::Quad(const Item& item, Rect r, Vec2 uv0, Vec2 uv1, Color color, Vec2 local0,
                      Vec2 local1, Vec2 half, const float (&params)[4]) {
    const Vec2 pts[4] = {r.min, {r.Max().x, r.min.y}, r.Max(), {r.min.x, r.Max().y}};
    const Vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    const Vec2 locals[4] = {local0, {local1.x, local0.y}, local1, {local0.x, local1.y}};
    const float c = std::cos(glm::radians(item.angle));
    const float s = std::sin(glm::radians(item.angle));
    Vec2 corners[4];
    Vec2 lo(kNoClip), hi(-kNoClip);
    for (int i = 0; i < 4; ++i) {
        Vec2 p = pts[i];
        if (item.angle != 0) {
            const Vec2 d = p - item.pivot;
            // Counter-clockwise with y up: at 90 degrees an offset of (10, 0) from the pivot
            // becomes (0, 10). The bounds are taken from the turned corners, so the visibility
            // test holds for rotated widgets too.
            p = item.pivot + Vec2(c * d.x - s * d.y, s * d.x + c * d.y);
        }
        corners[i] = p;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Off the screen or outside its scroll view's viewport (a page parked beside the screen, a
    // list's far rows): nothing to draw, and it would part batches that could be one draw.
    if (Unseen(item, lo, hi)) return;
    const std::uint32_t rgba = Pack(color);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = corners[i];
        Vertex v{};
        v.x = p.x;
        v.y = p.y;
        v.u = uvs[i].x;
        v.v = uvs[i].y;
        v.rgba = rgba;
        v.lx = locals[i].x;
        v.ly = locals[i].y;
        v.hx = half.x;
        v.hy = half.y;
        for (int k = 0; k < 4; ++k) {
            v.p[k] = params[k];
            // The clip rectangle travels with each vertex rather than as program state, so quads
            // from different scroll views can share a draw call.
            v.clip[k] = item.clip[k];
        }
        vertices_.push_back(v);
    }
}

void UiRenderer::AddLook(const SpriteLook& look, Color color, const Image* img, const Item& item) {
    const Color tint = Mul(look.base, color);
    if (tint.a <= 0.001f) return;
    Fill fill;
    const Rect full = item.rect;
    // FillRect also gives the share of the picture shown; without an image it is all of it.
    const Rect r = img ? FillRect(full, *img, fill.u0, fill.u1, fill.v0, fill.v1) : full;
    // An empty fill ends here with a width or height of zero, which also keeps the divisions by
    // the box's height in AddPicture well defined.
    if (r.size.x <= 0.01f || r.size.y <= 0.01f) return;
    fill.radial =
        img && img->type == Image::Type::Filled && img->fillMethod == Image::FillMethod::Radial;
    // Without a radial fill the amount is 1, so discs and rings come out complete; linear fills
    // have already cut the rectangle.
    fill.amount = fill.radial ? img->FillAmount() : 1.0f;
    fill.origin = fill.radial ? static_cast<float>(img->fillOrigin) : 0.0f;
    fill.clockwise = fill.radial && img->fillClockwise ? 1.0f : 0.0f;
    const Vec2 half = r.size * 0.5f;
    using Kind = SpriteLook::Kind;
    Kind kind = look.kind;
    // A radial fill needs a shape it can run around, so a plain rectangle is drawn as a disc and a
    // rounded one as a ring.
    if (fill.radial && kind == Kind::Plain) kind = Kind::Disc;
    if (fill.radial && kind == Kind::RoundedRect) kind = Kind::Ring;
    switch (kind) {
        case Kind::Plain: {
            const float params[4] = {0, 0, 0, 0};
            // Local coordinates run from -half to half: pixel offsets from the rectangle's centre,
            // measured before any rotation.
            Quad(item, r, {0, 0}, {1, 1}, tint, -half, half, half, params);
            return;
        }
        case Kind::RoundedRect:
            AddRoundedRect(look, tint, item, r);
            return;
        case Kind::Backdrop: {
            const float params[4] = {6, 0, 0, 0};
            Quad(item, r, {0, 0}, {1, 1}, tint, -half, half, half, params);
            return;
        }
        case Kind::Disc:
        case Kind::Ring: {
            const float diameter = std::min(r.size.x, r.size.y);
            const float thickness = kind == Kind::Ring ? look.thickness * diameter : 0.0f;
            // Start and direction share the last slot because mode, thickness and amount take the
            // other three: origin 3 gives 7 clockwise and 6 the other way. A thickness of 0
            // belongs to a filled disc; a ring with a share of 0.16 and a diameter of 100 px gets
            // 16 px.
            const float params[4] = {5, thickness, fill.amount, fill.origin * 2 + fill.clockwise};
            Quad(item, r, {0, 0}, {1, 1}, tint, -half, half, half, params);
            return;
        }
        case Kind::Picture:
            AddPicture(look, tint, img, item, r, fill);
            return;
    }
}

void UiRenderer::AddRoundedRect(const SpriteLook& look, Color tint, const Item& item, Rect r) {
    const Vec2 half = r.size * 0.5f;
    // Large panels keep modest corners; small ones go round by their share.
    float radius = look.radius * std::min(r.size.x, r.size.y);
    // Buttons and shapes with a radius share of half or more are exempt from the cap. On a screen
    // 1000 px high it is 45 px, where a panel with a shorter side of 600 px and a share of 0.22
    // would otherwise get 132 px.
    if (look.style != 1 && look.radius < 0.5f) {
        radius = std::min(radius, 0.045f * static_cast<float>(height_));
    }
    // The soft shadow lies 4 px lower and fades out 8 px beyond: the quad reaches just
    // past it (y is up), as every pixel of it costs a software rasteriser.
    const Vec2 below = look.shadow > 0 ? Vec2(9, 13) : Vec2(1);
    // The margins follow from the shadow's reach plus one spare pixel: 8 + 4 + 1 = 13 below, 8 - 4
    // + 1 = 5 above and 8 + 1 = 9 at either side. Change them together with the shadow's offset
    // and width.
    const Vec2 above = look.shadow > 0 ? Vec2(9, 5) : Vec2(1);
    const Rect big{r.min - below, r.size + below + above};
    const float params[4] = {1, radius, static_cast<float>(look.style), look.shadow};
    // The local range is widened by the same margins, so its zero stays at the centre of the shape
    // although the quad is lopsided; half still measures the shape without margins.
    Quad(item, big, {0, 0}, {1, 1}, tint, -half - below, half + above, half, params);
}

void UiRenderer::AddPicture(const SpriteLook& look, Color tint, const Image* img, const Item& item,
                            Rect r, const Fill& fill) {
    // Not painted while unseen: the far cards of a list paint theirs as they come into view.
    if (item.angle == 0 && Unseen(item, r.min, r.Max())) return;
    // May paint the picture and grow the atlas, which voids the texture coordinates of quads
    // already added. Prepare notices this by the generation and lays everything out again.
    const IconLibrary::Entry& e = icons_.Get(look.picture);
    if (!e.found) return;
    Rect box = r;
    // Narrows the picture's place in the atlas to the share the fill keeps: with u from 0.25 to
    // 0.5 in the atlas and fill.u1 = 0.5, the right edge samples at 0.375.
    const Vec2 uvA(e.uv0.x + (e.uv1.x - e.uv0.x) * fill.u0,
                   e.uv0.y + (e.uv1.y - e.uv0.y) * fill.v0);
    const Vec2 uvB(e.uv0.x + (e.uv1.x - e.uv0.x) * fill.u1,
                   e.uv0.y + (e.uv1.y - e.uv0.y) * fill.v1);
    if (img && img->preserveAspect) {
        const float a = e.aspect;
        // Shrinks the side that is too long and centres the rest: a picture of aspect 2 in a box
        // of 300 by 100 becomes 200 wide, with 50 px free at each side.
        if (box.size.x / box.size.y > a) {
            const float w = box.size.y * a;
            box.min.x += (box.size.x - w) / 2;
            box.size.x = w;
        } else {
            const float h = box.size.x / a;
            box.min.y += (box.size.y - h) / 2;
            box.size.y = h;
        }
    }
    const Vec2 bh = box.size * 0.5f;
    if (fill.radial) {
        // Pictures need no thickness, so amount, origin and direction each have a slot of their
        // own, unlike in the disc's parameters.
        const float params[4] = {4, fill.amount, fill.origin, fill.clockwise};
        Quad(item, box, uvA, uvB, tint, -bh, bh, bh, params);
        return;
    }
    const float params[4] = {2, 0, 0, 0};
    if (e.aspect > 1.5f && !(img && img->preserveAspect)) {
        // Wide pictures stretch in the middle; their ends keep their shape.
        const float endShare = 0.125f;
        // Each end is an eighth of the picture, drawn at the scale the height sets. With aspect 4
        // and a height of 64 px an end is 32 px wide, so a 400 px box leaves 336 px for the
        // stretched middle. In a very narrow box the ends stop at half the width each and the
        // middle shrinks to nothing.
        const float endW = std::min(box.size.y * e.aspect * endShare, box.size.x / 2);
        const float uEnd = (e.uv1.x - e.uv0.x) * endShare;
        const Rect left{box.min, {endW, box.size.y}};
        const Rect mid{{box.min.x + endW, box.min.y}, {box.size.x - 2 * endW, box.size.y}};
        const Rect right{{box.Max().x - endW, box.min.y}, {endW, box.size.y}};
        Quad(item, left, e.uv0, {e.uv0.x + uEnd, e.uv1.y}, tint, -bh, bh, bh, params);
        Quad(item, mid, {e.uv0.x + uEnd, e.uv0.y}, {e.uv1.x - uEnd, e.uv1.y}, tint, -bh, bh, bh,
             params);
        Quad(item, right, {e.uv1.x - uEnd, e.uv0.y}, e.uv1, tint, -bh, bh, bh, params);
        return;
    }
    Quad(item, box, uvA, uvB, tint, -bh, bh, bh, params);
}

void UiRenderer::AddImage(const Image& image, const Item& item) {
    AddLook(Look(image.sprite), image.color, &image, item);
}

void UiRenderer::AddText(const Text& text, const ui::DrawItem& d, const Item& item) {
    if (text.text.empty() || text.color.a <= 0.001f || !font_.Loaded()) return;
    TextStyle style;
    // Font size in screen pixels. The absolute value keeps text on a widget mirrored by a negative
    // scale from getting a negative size.
    style.size = static_cast<float>(text.fontSize) * d.pixelsPerUnit * std::abs(d.scale.y);
    if (style.size < 1) return;
    style.bold = text.bold;
    style.color = text.color;
    style.alignment = text.alignment;
    // Laying out can bake new glyphs into the font's atlas; their pixels reach the texture later,
    // in Upload.
    const TextBlock block = LayoutText(font_, text.text, item.rect, style);
    for (const PlacedGlyph& g : block.glyphs) {
        const float size = g.size;
        Vec2 pen = g.pen;
        // Upright glyphs start on whole pixels, which keeps them crisp; rotated ones have no pixel
        // grid to line up with.
        if (item.angle == 0) pen = glm::round(pen);
        // Glyph boxes are stored as shares of an em around the pen, so the size in pixels scales
        // them.
        const Rect r = Rect::FromMinMax(pen + Vec2(g.glyph.x0, g.glyph.y0) * size,
                                        pen + Vec2(g.glyph.x1, g.glyph.y1) * size);
        // Light text gets a soft shadow so that it reads over the bright 3D view.
        const bool shadow = Luminance(g.color) > 0.62f && g.color.a > 0.3f;
        // One pixel at least: the 6 % only takes over above a size of about 17 px, and at 50 px
        // the offset is 3 px.
        const float offsetPx = std::max(1.0f, size * 0.06f);
        // Converts the offset from screen pixels to atlas texels and then to texture coordinates.
        // Text drawn at half the baked size moves two texels for each pixel.
        const float uvOffset = offsetPx * (FontAtlas::kBakeEm / size) / FontAtlas::kAtlasSize;
        const float params[4] = {3, g.bold ? -0.02f : 0.0f, shadow ? 0.45f : 0.0f, uvOffset};
        const Vec2 h = r.size * 0.5f;
        Quad(item, r, {g.glyph.u0, g.glyph.v0}, {g.glyph.u1, g.glyph.v1}, g.color, -h, h, h,
             params);
    }
}

// Sends newly baked glyphs and newly painted pictures to their textures. TakePainted hands its
// pictures over only once, so whatever is taken here has to be uploaded in the same call.
void UiRenderer::Upload() {
    int first = 0, last = 0;
    if (font_.TakeDirty(first, last) && last >= first) {
        glBindTexture(GL_TEXTURE_2D, glyphTex_);
        // Rows of single-byte texels need not be a multiple of four bytes long, which GL assumes
        // by default; the default is put back afterwards.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Whole rows are sent, both ends included: first = 10 and last = 14 upload five rows,
        // starting ten rows into the font's pixels.
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, 0, first, FontAtlas::kAtlasSize, last - first + 1, GL_RED,
            GL_UNSIGNED_BYTE,
            font_.Pixels().data() + static_cast<std::size_t>(first) * FontAtlas::kAtlasSize);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    const std::vector<IconLibrary::Painted> painted = icons_.TakePainted();
    if (painted.empty()) return;
    if (iconTex_ && iconTexHeight_ != icons_.Height()) {
        // The atlas grew: its pictures are all painted anew into a taller one.
        glDeleteTextures(1, &iconTex_);
        iconTex_ = 0;
    }
    if (!iconTex_) CreateIconAtlas();
    glBindTexture(GL_TEXTURE_2D, iconTex_);
    // Each picture's smaller levels are made here from its own cells (whole cells of 128
    // texels halve evenly down to the last level): the driver's mipmap generation would redo
    // the whole atlas, and on a software rasteriser compile a shader on first use, a pause in
    // the first frame.
    for (const IconLibrary::Painted& p : painted) {
        std::vector<std::uint8_t> level = p.rgba;
        int w = p.width, h = p.height;
        for (int l = 0; l < kIconLevels; ++l) {
            if (l > 0) {
                // HalveImage is given the size of the level it reads, so w and h may only be
                // halved after the call.
                level = HalveImage(level, w, h, 4);
                w /= 2;
                h /= 2;
            }
            // Shifting the position is exact because cells start at multiples of 128: x = 256
            // becomes 16 at level 4, where a single cell is 8 texels wide.
            glTexSubImage2D(GL_TEXTURE_2D, l, p.x >> l, p.y >> l, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                            level.data());
        }
    }
}

void UiRenderer::CreateIconAtlas() {
    // Made once the first picture is painted, as tall as the pictures asked for so far need.
    const int w = IconLibrary::kAtlasSize, h = icons_.Height();
    iconTexHeight_ = h;
    glGenTextures(1, &iconTex_);
    glBindTexture(GL_TEXTURE_2D, iconTex_);
    // This storage cannot be resized afterwards, which is why Upload deletes the texture and comes
    // back here when the atlas has grown.
    glTexStorage2D(GL_TEXTURE_2D, kIconLevels, GL_RGBA8, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Ends sampling at the smallest level that is filled, level 4.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kIconLevels - 1);
    // Cells not painted yet are clear at every level: the smaller levels blend neighbouring
    // cells.
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(w) * IconLibrary::kCell * 4, 0);
    // Clears one row of cells at a time. The buffer is sized for a row at level 0, so it is more
    // than enough for the smaller levels.
    for (int l = 0; l < kIconLevels; ++l) {
        const int rows = IconLibrary::kCell >> l;
        for (int y = 0; y < (h >> l); y += rows) {
            glTexSubImage2D(GL_TEXTURE_2D, l, 0, y, w >> l, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            clear.data());
        }
    }
}

void UiRenderer::Draw(int width, int height) {
    Prepare(width, height);
    Submit();
}

// Builds the frame's vertices, indices and ranges and leaves the uploading and drawing to Submit,
// which has to come after it and also uses the size stored here.
void UiRenderer::Prepare(int width, int height) {
    vertices_.clear();
    width_ = width;
    height_ = height;
    // Glyphs baked late may start the font's atlas over, and a new picture may grow the
    // pictures' atlas: everything is laid out once more until neither moved.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Read before the layout starts: if either generation differs at the end, some quads may
        // hold texture coordinates from before the move, so all are thrown away. Eight attempts
        // bound the work when the atlases keep moving; the last layout is then used as it is.
        const int glyphs = font_.Generation(), pictures = icons_.Generation();
        vertices_.clear();
        for (const ui::DrawItem& d : ui::CollectDrawList()) {
            const Item item = ItemOf(d);
            if (const auto* img = dynamic_cast<const Image*>(d.graphic)) {
                AddImage(*img, item);
            } else if (const auto* raw = dynamic_cast<const RawImage*>(d.graphic)) {
                // A null image means no fill and no kept aspect: the look covers the whole
                // rectangle.
                AddLook(Look(raw->texture), raw->color, nullptr, item);
            } else if (const auto* text = dynamic_cast<const Text*>(d.graphic)) {
                AddText(*text, d, item);
            }
        }
        if (font_.Generation() == glyphs && icons_.Generation() == pictures) break;
    }
    BatchQuads();
}

UiRenderer::Item UiRenderer::ItemOf(const ui::DrawItem& d) {
    const Object& obj = d.graphic->GetObject();
    Item item;
    item.rect = d.screenRect;
    // Rotation is drawn about the widget's pivot.
    for (const Object* o = &obj; o; o = o->Parent()) {
        // Turns about z add up through the parents, since the quads are built directly in screen
        // space with no nested transforms.
        item.angle += o->LocalEulerAngles().z;
        if (o->GetComponent<Canvas>() && !o->Parent()) break;
    }
    // Tiny sums become exactly zero because Quad, AddPicture and AddText compare with 0 to take
    // their cheaper or sharper upright path.
    if (std::abs(item.angle) < 0.01f) item.angle = 0;
    const auto* rt = obj.GetComponent<RectTransform>();
    // The pivot is a share of the rectangle: (0.5, 0.5) on one at (100, 40) sized 20 by 10 is the
    // point (110, 45).
    item.pivot = rt ? item.rect.min + rt->pivot * item.rect.size : item.rect.Center();
    item.clip = Vec4(-kNoClip, -kNoClip, kNoClip, kNoClip);
    // Scroll views show their content inside their viewport only.
    for (const Object* o = obj.Parent(); o; o = o->Parent()) {
        if (const auto* sr = o->GetComponent<ScrollRect>()) {
            const Object* view = sr->viewport.Get() ? sr->viewport.Get() : o;
            const Rect vr = ui::ScreenRect(*view);
            // Nested scroll views intersect: each one can only narrow the clip rectangle.
            item.clip = Vec4(std::max(item.clip.x, vr.min.x), std::max(item.clip.y, vr.min.y),
                             std::min(item.clip.z, vr.Max().x), std::min(item.clip.w, vr.Max().y));
        }
    }
    return item;
}

void UiRenderer::BatchQuads() {
    // Batches by program, in draw order; a quad joins an earlier batch of its program when
    // nothing drawn since then overlaps it, so the picture is the same with fewer calls.
    struct Batch {
        int program;
        std::vector<std::uint32_t> quads;
        std::vector<Vec4> boxes;  // min x, min y, max x, max y of each quad
    };
    std::vector<Batch> batches;
    // Vertices stay where Quad put them; only the index order built below decides what is drawn
    // when.
    const std::size_t quads = vertices_.size() / 4;
    for (std::size_t q = 0; q < quads; ++q) {
        const Vertex* v = &vertices_[q * 4];
        Vec4 box(v[0].x, v[0].y, v[0].x, v[0].y);
        for (int k = 1; k < 4; ++k)
            box = Vec4(std::min(box.x, v[k].x), std::min(box.y, v[k].y), std::max(box.z, v[k].x),
                       std::max(box.w, v[k].y));
        // One vertex is enough, as Quad gives all four the same parameters.
        const int prog = ProgramOf(v[0].p[0]);
        Batch* target = nullptr;
        // Searches from the newest batch backwards. With a panel, then a label, then a second
        // panel of the same program, the second joins the first's batch if it is clear of the
        // label; otherwise it starts a new batch, or it would end up under the text.
        for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
            if (it->program == prog) {
                target = &*it;
                break;
            }
            const bool overlaps =
                std::any_of(it->boxes.begin(), it->boxes.end(), [&](const Vec4& b) {
                    // Strict comparisons: boxes that only share an edge do not overlap, so
                    // neighbouring tiles still merge.
                    return box.x < b.z && b.x < box.z && box.y < b.w && b.y < box.w;
                });
            if (overlaps) break;
        }
        if (!target) {
            batches.push_back({prog, {}, {}});
            target = &batches.back();
        }
        target->quads.push_back(static_cast<std::uint32_t>(q));
        target->boxes.push_back(box);
    }
    indices_.clear();
    ranges_.clear();
    for (const Batch& b : batches) {
        // Only the start of each range is stored; it ends where the next one starts, or at the end
        // of the indices.
        ranges_.emplace_back(b.program, indices_.size());
        for (std::uint32_t q : b.quads) {
            const std::uint32_t base = q * 4;
            // Two triangles sharing the diagonal from the first corner to the third.
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

void UiRenderer::Submit() {
    drawCalls_ = 0;
    const int width = width_, height = height_;
    // With nothing to draw, Upload is skipped as well; baked glyphs and painted pictures wait for
    // a later frame.
    if (vertices_.empty()) return;
    // Has to precede the texture binds below: it may replace iconTex_ with a new texture, and it
    // changes the bindings itself.
    Upload();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);

    // Widgets are layered by draw order alone, so depth plays no part. Neither this nor culling is
    // turned back on at the end: 3D drawing that follows must set both for itself.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Blending for premultiplied colour: the source is added in full, so the shader's output must
    // already be multiplied by its alpha, which Pack does not do.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, iconTex_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTex_);
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
        const std::size_t end = i + 1 < ranges_.size() ? ranges_[i + 1].second : indices_.size();
        const GLuint p = Program(ranges_[i].first);
        // A program that does not build costs only its own ranges; the others are still drawn.
        if (!p) continue;
        glUseProgram(p);
        glUniform2f(gl::Uniform(p, "uScreen"), static_cast<float>(width),
                    static_cast<float>(height));
        // With an index buffer bound, the last argument is a byte offset into it, hence the
        // multiplication by the index size.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - ranges_[i].second), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(ranges_[i].second * sizeof(std::uint32_t)));
        ++drawCalls_;
        gl::CountDraw(static_cast<long>(end - ranges_[i].second) / 3);
    }
    // Unit 1 was the last one active; going back to unit 0 lets later code bind textures without
    // choosing a unit first.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
