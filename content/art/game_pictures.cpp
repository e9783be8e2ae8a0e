// The pictures of the game's interface, drawn in code with the engine's IconPainter. Symbols
// meant to sit on coloured buttons are white (the widget colour tints them); stars, coins, locks
// and other objects carry their own colours.
// Sections:
//   shapes         colours, the object and symbol styles, chevrons, arrows, speaker, note, cog
//   the pictures   one paint function each: stars, coins and locks; arrows; settings and sound;
//                  store, ads and menu symbols; pedals, gears and parking; signs and hints
//   map marks      the HUD map's vehicle, bay and way to drive
//   the table      every picture's name, the words a sprite name may use for it, its width
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "content/art/game_art.h"
#include "content/art/level_pictures.h"
#include "engine/render/icon_painter.h"
#include "engine/render/sprites.h"

namespace game {
namespace {

using engine::Color;
using engine::IconPainter;
using engine::PictureDef;
using engine::PictureLetter;
using engine::Vec2;
using P = IconPainter;
using Shape = IconPainter::Shape;
constexpr float kPi = 3.14159265f;

// ---- shapes ----

Color Hex(unsigned rgb, float a = 1) {
    // Takes 0xRRGGBB and scales each byte to 0..1 with no gamma step: 0xffa81e gives 255/255 = 1,
    // 168/255 = 0.659 and 30/255 = 0.118. Bits above the lowest 24 are masked away, so opacity
    // comes only through the second argument.
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            a};
}

const Color kWhite = Hex(0xffffff);
// The three golds go together as gradient top, gradient bottom and outline. Stars, coins, the
// lock's body, the trophy, the crown and the key share them, so a change here recolours the whole
// set.
const Color kGoldTop = Hex(0xffe45c);
const Color kGoldBottom = Hex(0xffa81e);
const Color kGoldLine = Hex(0xb85c0c);

// An object picture: soft shadow, dark outline, gradient body and a gloss on its upper half.
void Pop(P& p, const Shape& s, Color top, Color bottom, Color line, float outline = 0.03f,
         float y0 = 0.1f, float y1 = 0.9f) {
    // The order matters, since later paint covers earlier: the shadow lies lowest, the grown shape
    // leaves a rim of the line colour, and the body hides the rest of it.
    p.Shadow(s, {0, -0.035f}, 0.045f, 0.35f);
    p.Fill(P::Grow(s, outline), line);
    p.Fill(s, P::Paint::Gradient(top, bottom, y0, y1));
    // The gradient range also places the gloss. The box is centred one unit above mid with a half
    // height of 0.96, so its lower edge sits at mid + 0.04: with the default 0.1 to 0.9 the gloss
    // starts at 0.54. A small object needs its own y0 and y1, or the gloss line may miss it.
    const float mid = (y0 + y1) / 2;
    p.Fill(P::Intersect(P::Grow(s, -outline * 0.8f), P::Box({0.5f, mid + 1}, {1, 1 - 0.04f})),
           kWhite.WithAlpha(0.2f));
}

// A white symbol for coloured buttons, with a soft shadow under it.
void Symbol(P& p, const Shape& s, Color c = kWhite) {
    // One shadow is cast for the whole shape. Join the parts with Union before calling this;
    // separate calls would drop the shadow of a later part onto an earlier one.
    p.Shadow(s, {0, -0.025f}, 0.035f, 0.28f);
    p.Fill(s, c);
}

// Corners are in cell units: a square picture runs from 0 to 1 both ways with y upwards, so {0.5f,
// 0.86f} is near the middle of the top edge.
Shape Poly(std::initializer_list<Vec2> v) {
    return P::Polygon(std::vector<Vec2>(v));
}

Shape Chevron(bool right) {
    // d mirrors the drawing about x = 0.5. Pointing right, the arms start at x = 0.4 and meet at
    // 0.64; pointing left, they start at 0.6 and meet at 0.36.
    const float d = right ? 1.0f : -1.0f;
    const Vec2 tip(0.5f + 0.14f * d, 0.5f);
    return P::Union(P::Segment({0.5f - 0.1f * d, 0.78f}, tip, 0.085f),
                    P::Segment({0.5f - 0.1f * d, 0.22f}, tip, 0.085f));
}

Shape Arrow(float angleDeg) {
    // An arrow pointing right, turned.
    const Shape base = P::Grow(Poly({{0.16f, 0.42f},
                                     {0.5f, 0.42f},
                                     {0.5f, 0.22f},
                                     {0.86f, 0.5f},
                                     {0.5f, 0.78f},
                                     {0.5f, 0.58f},
                                     {0.16f, 0.58f}}),
                               0.025f);
    // Positive angles turn the arrow counterclockwise, so 90 points up and -90 down.
    const float a = glm::radians(angleDeg);
    const float c = std::cos(a), s = std::sin(a);
    // The shape is turned by turning each sampled point the opposite way and asking the unturned
    // arrow. At 90 degrees the point (0.5, 0.86) maps to (0.86, 0.5), which is the tip. The
    // captures are copies because the returned function outlives this call.
    return [=](Vec2 p) {
        const Vec2 d = p - Vec2(0.5f);
        return base(Vec2(0.5f) + Vec2(c * d.x + s * d.y, -s * d.x + c * d.y));
    };
}

// The cone's mouth ends at x = 0.48 before growing, which leaves the right half of the cell free
// for the sound waves.
Shape Speaker() {
    return P::Grow(Poly({{0.14f, 0.4f},
                         {0.28f, 0.4f},
                         {0.48f, 0.22f},
                         {0.48f, 0.78f},
                         {0.28f, 0.6f},
                         {0.14f, 0.6f}}),
                   0.03f);
}

Shape Note() {
    const Shape heads = P::Union(P::Circle({0.32f, 0.28f}, 0.1f), P::Circle({0.7f, 0.34f}, 0.1f));
    // The second stem stands 0.06 higher than the first, just as the second head does, so both
    // notes keep the same proportions under the sloping beam.
    const Shape stems = P::Union(P::Box({0.405f, 0.52f}, {0.035f, 0.25f}),
                                 P::Box({0.785f, 0.58f}, {0.035f, 0.25f}));
    // The beam's ends line up with the stems' outer edges: 0.405 - 0.035 = 0.37 on the left and
    // 0.785 + 0.035 = 0.82 on the right. Moving a stem means moving these corners too.
    const Shape beam = Poly({{0.37f, 0.72f}, {0.82f, 0.82f}, {0.82f, 0.7f}, {0.37f, 0.6f}});
    return P::Union(P::Union(heads, stems), beam);
}

// Shared by the sound and music off pictures, so both are struck out at the same place and slant,
// from lower left to upper right.
Shape Slash() {
    return P::Segment({0.18f, 0.18f}, {0.82f, 0.82f}, 0.055f);
}

Shape Cog() {
    Shape s = P::Circle({0.5f, 0.5f}, 0.27f);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4;
        const Vec2 d(std::cos(a), std::sin(a));
        // Eight teeth, one each 45 degrees. Each starts at radius 0.2, inside the disc of 0.27, so
        // that it joins the disc without a gap.
        s = P::Union(s, P::Segment(Vec2(0.5f) + d * 0.2f, Vec2(0.5f) + d * 0.36f, 0.065f));
    }
    // The hole is cut after the teeth are joined on, and is a real opening: the button behind
    // shows through it.
    return P::Subtract(s, P::Circle({0.5f, 0.5f}, 0.11f));
}

Shape StarShape(float outer = 0.44f) {
    // The star is made 0.03 smaller and then grown by 0.03, so its points still reach about the
    // radius asked for: 0.41 + 0.03 = 0.44 by default. The inner radius follows the outer one at
    // 0.42 of it.
    return P::Grow(P::Star({0.5f, 0.48f}, outer - 0.03f, outer * 0.42f), 0.03f);
}

// ---- the pictures ----

void PaintStar(P& p) {
    const Shape s = StarShape();
    Pop(p, s, kGoldTop, kGoldBottom, kGoldLine, 0.035f);
    p.Fill(P::Star({0.5f, 0.5f}, 0.16f, 0.07f), Hex(0xfff6c0, 0.55f));
}

void PaintStarEmpty(P& p) {
    // The same shape and outline width as the earned star, so one can replace the other in a row
    // of stars without a shift in size or place.
    Pop(p, StarShape(), Hex(0xc9d1dc), Hex(0x8e99aa), Hex(0x5d6779), 0.035f);
}

void PaintCoin(P& p) {
    const Shape disc = P::Circle({0.5f, 0.5f}, 0.42f);
    Pop(p, disc, kGoldTop, kGoldBottom, kGoldLine, 0.035f);
    p.Fill(P::Ring({0.5f, 0.5f}, 0.32f, 0.022f), Hex(0xe08a14, 0.7f));
    // The darker star is slightly larger and 0.01 lower than the bright one painted over it; the
    // edge left showing makes the star look raised. Swapping the two fills would hide the bright
    // star.
    p.Fill(P::Grow(P::Star({0.5f, 0.49f}, 0.2f, 0.09f), 0.015f), Hex(0xe8951a));
    p.Fill(P::Grow(P::Star({0.5f, 0.5f}, 0.18f, 0.08f), 0.012f), Hex(0xffd54a));
    // A glint on the upper left of the rim, from 100 to 160 degrees counting counterclockwise from
    // the right.
    p.Fill(P::Arc({0.5f, 0.5f}, 0.36f, 0.025f, 100, 160), kWhite.WithAlpha(0.6f));
}

void PaintLock(P& p) {
    const Shape shackle = P::Arc({0.5f, 0.56f}, 0.17f, 0.055f, 0, 180);
    // The legs continue the shackle's arc: they stand at 0.5 - 0.17 = 0.33 and 0.5 + 0.17 = 0.67,
    // with the arc's own half width of 0.055. Change the radius or width in both places.
    const Shape legs =
        P::Union(P::Box({0.33f, 0.5f}, {0.055f, 0.08f}), P::Box({0.67f, 0.5f}, {0.055f, 0.08f}));
    const Shape loop = P::Union(shackle, legs);
    // The loop is painted before the body, which then covers its feet: the legs go down to 0.42
    // while the body's top edge is at 0.55.
    p.Shadow(loop, {0, -0.03f}, 0.04f, 0.3f);
    p.Fill(P::Grow(loop, 0.025f), Hex(0x4a5262));
    p.Fill(loop, P::Paint::Gradient(Hex(0xe9edf2), Hex(0x9aa4b3), 0.45f, 0.8f));
    const Shape body = P::Box({0.5f, 0.33f}, {0.29f, 0.22f}, 0.07f);
    // The body spans only about 0.11 to 0.55, so it passes that range on; with the default range
    // the gradient would barely change across it and the gloss would start at 0.54, almost at its
    // top.
    Pop(p, body, kGoldTop, kGoldBottom, kGoldLine, 0.03f, 0.1f, 0.55f);
    // The keyhole, a round top over a slot, comes last because the body would cover it.
    p.Fill(P::Union(P::Circle({0.5f, 0.37f}, 0.055f), P::Box({0.5f, 0.28f}, {0.025f, 0.07f})),
           Hex(0x7a3e06));
}

void PaintBack(P& p) {
    Symbol(p, Arrow(180));
}
void PaintArrowRight(P& p) {
    Symbol(p, Arrow(0));
}
void PaintArrowLeft(P& p) {
    Symbol(p, Arrow(180));
}
void PaintArrowUp(P& p) {
    Symbol(p, Arrow(90));
}
void PaintArrowDown(P& p) {
    Symbol(p, Arrow(-90));
}
void PaintNext(P& p) {
    Symbol(p, Chevron(true));
}
void PaintPrev(P& p) {
    Symbol(p, Chevron(false));
}

void PaintClose(P& p) {
    Symbol(p, P::Union(P::Segment({0.27f, 0.27f}, {0.73f, 0.73f}, 0.08f),
                       P::Segment({0.27f, 0.73f}, {0.73f, 0.27f}, 0.08f)));
}

void PaintCheck(P& p) {
    // Both strokes share the corner at (0.42, 0.32), which keeps the tick in one piece.
    Symbol(p, P::Union(P::Segment({0.22f, 0.52f}, {0.42f, 0.32f}, 0.08f),
                       P::Segment({0.42f, 0.32f}, {0.8f, 0.72f}, 0.08f)));
}

void PaintSettings(P& p) {
    Symbol(p, Cog());
}

void PaintSoundOn(P& p) {
    // Two arcs centred on the cell, 50 degrees to either side of straight right, with radii 0.14
    // and 0.27 to clear the speaker.
    const Shape waves = P::Union(P::Arc({0.5f, 0.5f}, 0.14f, 0.04f, -50, 50),
                                 P::Arc({0.5f, 0.5f}, 0.27f, 0.04f, -50, 50));
    Symbol(p, P::Union(Speaker(), waves));
}

// Struck through like the music's off picture, so that off reads at a glance.
void PaintSoundOff(P& p) {
    // A wider copy of the slash is cut from the speaker before the slash is added. Both are the
    // same white, so without that 0.05 gap the stroke would vanish where it crosses the speaker.
    Symbol(p, P::Union(P::Subtract(Speaker(), P::Grow(Slash(), 0.05f)), Slash()));
}

void PaintMusicOn(P& p) {
    Symbol(p, Note());
}
void PaintMusicOff(P& p) {
    Symbol(p, P::Union(P::Subtract(Note(), P::Grow(Slash(), 0.05f)), Slash()));
}

void PaintVideo(P& p) {
    const Shape body = P::Box({0.42f, 0.5f}, {0.27f, 0.2f}, 0.06f);
    const Shape lens = P::Grow(Poly({{0.7f, 0.5f}, {0.88f, 0.66f}, {0.88f, 0.34f}}), 0.02f);
    // The play mark is cut out, not painted: a symbol has a single colour, so inner detail has to
    // be a hole.
    const Shape play = Poly({{0.36f, 0.61f}, {0.36f, 0.39f}, {0.53f, 0.5f}});
    Symbol(p, P::Subtract(P::Union(body, lens), play));
}

void PaintCart(P& p) {
    const Shape basket =
        P::Grow(Poly({{0.26f, 0.66f}, {0.84f, 0.66f}, {0.76f, 0.4f}, {0.33f, 0.4f}}), 0.03f);
    const Shape handle = P::Union(P::Segment({0.1f, 0.76f}, {0.22f, 0.76f}, 0.04f),
                                  P::Segment({0.22f, 0.76f}, {0.34f, 0.32f}, 0.04f));
    // The base starts right below the lower end of the handle at (0.34, 0.32), so handle, base and
    // basket read as one bent frame.
    const Shape base = P::Segment({0.34f, 0.3f}, {0.78f, 0.3f}, 0.035f);
    const Shape wheels =
        P::Union(P::Circle({0.38f, 0.18f}, 0.07f), P::Circle({0.72f, 0.18f}, 0.07f));
    Symbol(p, P::Union(P::Union(basket, handle), P::Union(base, wheels)));
}

void PaintNoAds(P& p) {
    const Shape ring = P::Ring({0.5f, 0.5f}, 0.38f, 0.055f);
    const Shape slash = P::Segment({0.23f, 0.77f}, {0.77f, 0.23f}, 0.05f);
    const Shape a = PictureLetter('A', {0.38f, 0.5f}, 0.26f);
    const Shape d = PictureLetter('D', {0.62f, 0.5f}, 0.26f);
    // Only the letters lose the widened slash. The ring and the slash are joined on after the cut;
    // cutting the finished union would remove the slash as well.
    Symbol(p, P::Union(P::Subtract(P::Union(a, d), P::Grow(slash, 0.04f)), P::Union(ring, slash)));
}

void PaintGames(P& p) {
    // Four tiles of half size 0.14 centred at 0.32 and 0.68 both ways, which leaves a gap of 0.54
    // - 0.46 = 0.08 between them.
    Shape s = P::Box({0.32f, 0.68f}, {0.14f, 0.14f}, 0.05f);
    s = P::Union(s, P::Box({0.68f, 0.68f}, {0.14f, 0.14f}, 0.05f));
    s = P::Union(s, P::Box({0.32f, 0.32f}, {0.14f, 0.14f}, 0.05f));
    s = P::Union(s, P::Box({0.68f, 0.32f}, {0.14f, 0.14f}, 0.05f));
    Symbol(p, s);
}

void PaintHome(P& p) {
    const Shape roof = P::Grow(Poly({{0.12f, 0.52f}, {0.5f, 0.86f}, {0.88f, 0.52f}}), 0.03f);
    const Shape walls = P::Box({0.5f, 0.36f}, {0.26f, 0.22f}, 0.03f);
    // The door reaches down to 0.24 - 0.12 = 0.12, just below the walls' foot at 0.14, so the cut
    // opens at the bottom and leaves no thin sill.
    const Shape door = P::Box({0.5f, 0.24f}, {0.07f, 0.12f}, 0.02f);
    Symbol(p, P::Subtract(P::Union(roof, walls), door));
}

void PaintRetry(P& p) {
    const Shape arc = P::Arc({0.5f, 0.5f}, 0.26f, 0.07f, 110, 20);
    // The head at the arc's upper end, pointing on round the circle.
    const Shape head = P::Grow(Poly({{0.38f, 0.92f}, {0.3f, 0.62f}, {0.56f, 0.7f}}), 0.02f);
    // The arc's end at 110 degrees lies near (0.41, 0.74), inside the triangle of the head, so the
    // two join. A new radius or start angle needs the head moved along with it.
    Symbol(p, P::Union(arc, head));
}

void PaintPause(P& p) {
    Symbol(p, P::Union(P::Box({0.36f, 0.5f}, {0.08f, 0.27f}, 0.04f),
                       P::Box({0.64f, 0.5f}, {0.08f, 0.27f}, 0.04f)));
}

void PaintPlay(P& p) {
    Symbol(p, P::Grow(Poly({{0.34f, 0.76f}, {0.34f, 0.24f}, {0.78f, 0.5f}}), 0.04f));
}

void PaintGift(P& p) {
    const Shape box = P::Box({0.5f, 0.36f}, {0.3f, 0.22f}, 0.03f);
    const Shape lid = P::Box({0.5f, 0.62f}, {0.35f, 0.08f}, 0.03f);
    // Box and lid overlap between 0.54 and 0.58 and are painted as one shape, so a single outline
    // runs round both and no dark line crosses between them.
    Pop(p, P::Union(box, lid), Hex(0xff6f8e), Hex(0xd8324f), Hex(0x8c1830));
    const Shape ribbon =
        P::Union(P::Box({0.5f, 0.4f}, {0.06f, 0.3f}), P::Box({0.5f, 0.62f}, {0.35f, 0.03f}));
    p.Fill(ribbon, P::Paint::Gradient(kGoldTop, kGoldBottom, 0.1f, 0.7f));
    const Shape bow = P::Union(P::Grow(Poly({{0.5f, 0.71f}, {0.3f, 0.86f}, {0.32f, 0.7f}}), 0.03f),
                               P::Grow(Poly({{0.5f, 0.71f}, {0.7f, 0.86f}, {0.68f, 0.7f}}), 0.03f));
    // The bow gets its outline by hand, a grown copy in the line colour under the gold, because it
    // goes on top of the finished parcel and needs neither Pop's shadow nor its gloss.
    p.Fill(P::Grow(bow, 0.02f), kGoldLine);
    p.Fill(bow, kGoldTop);
}

void PaintTrophy(P& p) {
    const Shape cup =
        P::Grow(Poly({{0.26f, 0.84f}, {0.74f, 0.84f}, {0.66f, 0.5f}, {0.34f, 0.5f}}), 0.04f);
    // The handles are whole rings; their inner parts merge into the cup, and only the outer curves
    // show as ears.
    const Shape handles =
        P::Union(P::Ring({0.25f, 0.7f}, 0.09f, 0.03f), P::Ring({0.75f, 0.7f}, 0.09f, 0.03f));
    const Shape stem = P::Box({0.5f, 0.36f}, {0.05f, 0.12f});
    const Shape base = P::Box({0.5f, 0.18f}, {0.2f, 0.06f}, 0.02f);
    Pop(p, P::Union(P::Union(cup, handles), P::Union(stem, base)), kGoldTop, kGoldBottom,
        kGoldLine);
}

void PaintClock(P& p) {
    // The face is centred at 0.46, a little low, to leave room for the button on top, which
    // reaches 0.89. The hands and the hub use the same centre.
    const Shape face = P::Circle({0.5f, 0.46f}, 0.34f);
    const Shape top = P::Union(P::Box({0.5f, 0.85f}, {0.08f, 0.04f}, 0.02f),
                               P::Box({0.5f, 0.8f}, {0.03f, 0.04f}));
    Pop(p, P::Union(face, top), kWhite, Hex(0xdfe6ee), Hex(0x46506a), 0.045f);
    p.Fill(P::Union(P::Segment({0.5f, 0.46f}, {0.5f, 0.68f}, 0.03f),
                    P::Segment({0.5f, 0.46f}, {0.64f, 0.4f}, 0.03f)),
           Hex(0x46506a));
    // The red hub is painted after the hands, to cover the place where they meet.
    p.Fill(P::Circle({0.5f, 0.46f}, 0.04f), Hex(0xe8453c));
}

Shape CarShape() {
    const Shape body = P::Box({0.5f, 0.4f}, {0.4f, 0.1f}, 0.07f);
    // The cabin starts at 0.48, below the body's top edge at 0.5, so the two overlap and leave no
    // seam in the outline.
    const Shape cabin =
        P::Grow(Poly({{0.3f, 0.48f}, {0.38f, 0.66f}, {0.64f, 0.66f}, {0.74f, 0.48f}}), 0.03f);
    return P::Union(body, cabin);
}

void PaintCar(P& p) {
    const Shape body = CarShape();
    Pop(p, body, Hex(0xff6a4d), Hex(0xd8321e), Hex(0x7c180c));
    p.Fill(P::Grow(Poly({{0.36f, 0.5f}, {0.41f, 0.62f}, {0.49f, 0.62f}, {0.49f, 0.5f}}), 0.01f),
           Hex(0xbfe6ff));
    p.Fill(P::Grow(Poly({{0.53f, 0.5f}, {0.53f, 0.62f}, {0.62f, 0.62f}, {0.68f, 0.5f}}), 0.01f),
           Hex(0xbfe6ff));
    // The wheels are painted after the body and overlap it: a tyre reaches up to 0.28 + 0.1 =
    // 0.38, while the body's lower edge is at 0.3.
    for (float x : {0.3f, 0.7f}) {
        p.Fill(P::Circle({x, 0.28f}, 0.1f), Hex(0x22252c));
        p.Fill(P::Circle({x, 0.28f}, 0.045f), Hex(0xc8ced8));
    }
}

void PaintSteering(P& p) {
    const Shape rim = P::Ring({0.5f, 0.5f}, 0.36f, 0.065f);
    // One bar across and one stroke down from the middle make three spokes.
    const Shape spokes = P::Union(P::Segment({0.18f, 0.52f}, {0.82f, 0.52f}, 0.05f),
                                  P::Segment({0.5f, 0.5f}, {0.5f, 0.16f}, 0.055f));
    const Shape hub = P::Circle({0.5f, 0.5f}, 0.12f);
    const Shape wheel = P::Union(rim, P::Union(spokes, hub));
    Pop(p, wheel, Hex(0x5a6172), Hex(0x2c313c), Hex(0x15181e), 0.025f);
    p.Fill(P::Circle({0.5f, 0.5f}, 0.06f), Hex(0xe8453c));
}

void Pedal(P& p, bool gas) {
    // The gas pedal is tall and narrow, 0.4 by 0.8; the brake is wide and lower, 0.68 by 0.6. They
    // are half sizes here, as Box takes them.
    const Vec2 half = gas ? Vec2(0.2f, 0.4f) : Vec2(0.34f, 0.3f);
    const Shape pad = P::Box({0.5f, 0.5f}, half, 0.07f);
    Pop(p, pad, Hex(0x7a8294), Hex(0x3c4250), Hex(0x1b1e25), 0.03f);
    const int ridges = gas ? 6 : 4;
    for (int i = 0; i < ridges; ++i) {
        // Spreads the ridges evenly between 0.1 inside the lower edge and 0.1 inside the upper.
        // For gas they run from 0.2 to 0.8 in steps of 0.6 / 5 = 0.12, for the brake from 0.3 to
        // 0.7. The division needs at least two ridges.
        const float y =
            0.5f - half.y + 0.1f +
            (2 * half.y - 0.2f) * static_cast<float>(i) / static_cast<float>(ridges - 1);
        p.Fill(P::Box({0.5f, y}, {half.x - 0.07f, 0.018f}, 0.015f), Hex(0x22262e));
        // A thin light line along the top of each dark groove, as if its edge caught the light.
        p.Fill(P::Box({0.5f, y + 0.018f}, {half.x - 0.07f, 0.008f}, 0.008f), Hex(0xa9b1c0, 0.7f));
    }
}
void PaintGas(P& p) {
    Pedal(p, true);
}
void PaintBrake(P& p) {
    Pedal(p, false);
}

void PaintBolt(P& p) {
    const Shape bolt = P::Grow(Poly({{0.58f, 0.9f},
                                     {0.26f, 0.46f},
                                     {0.48f, 0.46f},
                                     {0.4f, 0.1f},
                                     {0.76f, 0.56f},
                                     {0.53f, 0.56f}}),
                               0.02f);
    Pop(p, bolt, Hex(0xfff07a), Hex(0xffa31a), Hex(0xa8500a));
}

void PaintCamera(P& p) {
    const Shape body = P::Box({0.5f, 0.44f}, {0.34f, 0.22f}, 0.06f);
    const Shape top = P::Box({0.5f, 0.68f}, {0.12f, 0.06f}, 0.03f);
    // Cutting a ring rather than a disc leaves a solid spot in the middle, which reads as the
    // glass of the lens.
    Symbol(p, P::Subtract(P::Union(body, top), P::Ring({0.5f, 0.44f}, 0.12f, 0.035f)));
}

// Shared by the four gear letters, so they differ in nothing but the letter; cp is the character's
// code.
void LetterTile(P& p, std::uint32_t cp) {
    const Shape tile = P::Box({0.5f, 0.5f}, {0.4f, 0.4f}, 0.12f);
    Pop(p, tile, Hex(0x4b5366), Hex(0x262b36), Hex(0x11141a), 0.03f);
    p.Fill(PictureLetter(cp, {0.5f, 0.5f}, 0.46f), kWhite);
}
void PaintGearP(P& p) {
    LetterTile(p, 'P');
}
void PaintGearR(P& p) {
    LetterTile(p, 'R');
}
void PaintGearD(P& p) {
    LetterTile(p, 'D');
}
void PaintGearN(P& p) {
    LetterTile(p, 'N');
}

void PaintParking(P& p) {
    const Shape tile = P::Box({0.5f, 0.5f}, {0.4f, 0.4f}, 0.1f);
    Pop(p, tile, Hex(0x3d8dff), Hex(0x1c5fd6), Hex(0x0d2f73), 0.03f);
    p.Fill(PictureLetter('P', {0.5f, 0.5f}, 0.5f), kWhite);
}

void PaintHandbrake(P& p) {
    const Shape ring = P::Ring({0.5f, 0.5f}, 0.3f, 0.055f);
    // The side arcs are centred on 180 and 0 degrees, 50 degrees each way, and share the ring's
    // centre.
    const Shape sides = P::Union(P::Arc({0.5f, 0.5f}, 0.4f, 0.04f, 130, 230),
                                 P::Arc({0.5f, 0.5f}, 0.4f, 0.04f, -50, 50));
    Symbol(p, P::Union(P::Union(ring, sides), PictureLetter('P', {0.5f, 0.5f}, 0.26f)));
}

void PaintUTurn(P& p) {
    const Shape bend = P::Arc({0.5f, 0.52f}, 0.2f, 0.075f, 0, 180);
    // The legs stand below the two ends of the bend, at 0.5 - 0.2 = 0.3 and 0.5 + 0.2 = 0.7, and
    // rise to 0.53 to overlap it. The left one is longer, as it runs down into the arrow head.
    const Shape left = P::Box({0.3f, 0.38f}, {0.075f, 0.15f});
    const Shape right = P::Box({0.7f, 0.46f}, {0.075f, 0.07f});
    const Shape head = P::Grow(Poly({{0.3f, 0.12f}, {0.12f, 0.32f}, {0.48f, 0.32f}}), 0.02f);
    Symbol(p, P::Union(P::Union(bend, left), P::Union(right, head)));
}

void PaintArrowHint(P& p) {
    // The same outline as the plain up arrow, but as an object with its own green, so it needs no
    // widget colour to stand out.
    const Shape a = Arrow(90);
    Pop(p, a, Hex(0x8cf06a), Hex(0x2fb84a), Hex(0x0f5a22), 0.03f);
}

void PaintCrown(P& p) {
    const Shape crown = P::Grow(Poly({{0.16f, 0.3f},
                                      {0.12f, 0.74f},
                                      {0.34f, 0.52f},
                                      {0.5f, 0.82f},
                                      {0.66f, 0.52f},
                                      {0.88f, 0.74f},
                                      {0.84f, 0.3f}}),
                                0.025f);
    // The band's top edge at 0.3 meets the foot of the points, so crown and band share one
    // outline. The jewels go on afterwards.
    Pop(p, P::Union(crown, P::Box({0.5f, 0.24f}, {0.35f, 0.06f}, 0.02f)), kGoldTop, kGoldBottom,
        kGoldLine);
    p.Fill(P::Circle({0.5f, 0.42f}, 0.06f), Hex(0xe8453c));
    p.Fill(P::Circle({0.3f, 0.4f}, 0.045f), Hex(0x3d8dff));
    p.Fill(P::Circle({0.7f, 0.4f}, 0.045f), Hex(0x3d8dff));
}

void PaintCash(P& p) {
    const Shape note = P::Box({0.5f, 0.5f}, {0.4f, 0.24f}, 0.04f);
    Pop(p, note, Hex(0x8ee07a), Hex(0x3fa84a), Hex(0x1c5e24), 0.03f);
    p.Fill(P::Ring({0.5f, 0.5f}, 0.14f, 0.02f), Hex(0x2c8a3a));
    p.Fill(PictureLetter('$', {0.5f, 0.5f}, 0.22f), Hex(0x1f6e2c));
}

void PaintHeart(P& p) {
    // Two circles make the lobes and a grown triangle the point. The triangle's top edge lies
    // inside the circles, which fills the space between them.
    const Shape h =
        P::Union(P::Union(P::Circle({0.36f, 0.6f}, 0.18f), P::Circle({0.64f, 0.6f}, 0.18f)),
                 P::Grow(Poly({{0.2f, 0.55f}, {0.8f, 0.55f}, {0.5f, 0.18f}}), 0.03f));
    Pop(p, h, Hex(0xff7a8a), Hex(0xe0304a), Hex(0x8a1426));
}

void PaintInfo(P& p) {
    Symbol(p, PictureLetter('i', {0.5f, 0.5f}, 0.6f));
}
void PaintQuestion(P& p) {
    Symbol(p, PictureLetter('?', {0.5f, 0.5f}, 0.6f));
}
void PaintExclaim(P& p) {
    const Shape tri = P::Grow(Poly({{0.5f, 0.86f}, {0.12f, 0.18f}, {0.88f, 0.18f}}), 0.05f);
    Pop(p, tri, kGoldTop, kGoldBottom, kGoldLine);
    // The mark sits at 0.42 instead of 0.5 because a triangle's weight lies low: its corners
    // average (0.86 + 0.18 + 0.18) / 3 = 0.41 in height.
    p.Fill(PictureLetter('!', {0.5f, 0.42f}, 0.36f), Hex(0x3a2a10));
}
void PaintPlus(P& p) {
    Symbol(p, P::Union(P::Box({0.5f, 0.5f}, {0.3f, 0.08f}, 0.05f),
                       P::Box({0.5f, 0.5f}, {0.08f, 0.3f}, 0.05f)));
}
void PaintMinus(P& p) {
    // The same bar as the level stroke of the plus, so the pair matches side by side.
    Symbol(p, P::Box({0.5f, 0.5f}, {0.3f, 0.08f}, 0.05f));
}
void PaintMenu(P& p) {
    Shape s = P::Box({0.5f, 0.28f}, {0.32f, 0.06f}, 0.05f);
    s = P::Union(s, P::Box({0.5f, 0.5f}, {0.32f, 0.06f}, 0.05f));
    Symbol(p, P::Union(s, P::Box({0.5f, 0.72f}, {0.32f, 0.06f}, 0.05f)));
}
void PaintShare(P& p) {
    const Shape dots =
        P::Union(P::Union(P::Circle({0.7f, 0.74f}, 0.1f), P::Circle({0.7f, 0.26f}, 0.1f)),
                 P::Circle({0.3f, 0.5f}, 0.1f));
    const Shape lines = P::Union(P::Segment({0.3f, 0.5f}, {0.7f, 0.74f}, 0.035f),
                                 P::Segment({0.3f, 0.5f}, {0.7f, 0.26f}, 0.035f));
    Symbol(p, P::Union(dots, lines));
}
void PaintRestore(P& p) {
    const Shape a1 = P::Arc({0.5f, 0.5f}, 0.28f, 0.055f, 20, 160);
    const Shape a2 = P::Arc({0.5f, 0.5f}, 0.28f, 0.055f, 200, 340);
    // Each head sits where its arc ends, at 160 degrees on the left and 340 on the right. The left
    // one points down and the right one up, so both arrows turn counterclockwise.
    const Shape h1 = P::Grow(Poly({{0.14f, 0.56f}, {0.3f, 0.56f}, {0.22f, 0.42f}}), 0.02f);
    const Shape h2 = P::Grow(Poly({{0.86f, 0.44f}, {0.7f, 0.44f}, {0.78f, 0.58f}}), 0.02f);
    Symbol(p, P::Union(P::Union(a1, a2), P::Union(h1, h2)));
}
void PaintFlag(P& p) {
    const Shape pole = P::Box({0.24f, 0.5f}, {0.03f, 0.38f}, 0.02f);
    Symbol(p, pole);
    // The cloth begins at 0.26, just inside the pole's right edge at 0.27, so no gap shows. It is
    // painted apart from the pole, and its fainter shadow falls on it.
    const Shape cloth = P::Box({0.53f, 0.68f}, {0.27f, 0.18f}, 0.02f);
    p.Shadow(cloth, {0, -0.02f}, 0.03f, 0.25f);
    p.Fill(cloth, kWhite);
    // Four columns by three rows, dark where column plus row is even, starting at the lower left.
    // That gives 6 dark squares of 12; the other 6 are the white cloth left bare.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            if ((i + j) % 2 == 0)
                p.Fill(P::Box({0.3325f + 0.135f * static_cast<float>(i),
                               0.56f + 0.12f * static_cast<float>(j)},
                              {0.0675f, 0.06f}),
                       Hex(0x22252c));
}
void PaintTilt(P& p) {
    const float a = glm::radians(-20.0f);
    const Shape phone = [=](Vec2 q) {
        // The sampled point is turned by -20 degrees about the middle, so the phone itself leans
        // 20 degrees to the left. The boxes are centred on the origin because the point is already
        // measured from the middle.
        const Vec2 d = q - Vec2(0.5f);
        const Vec2 r(std::cos(a) * d.x - std::sin(a) * d.y, std::sin(a) * d.x + std::cos(a) * d.y);
        const Shape b = P::Subtract(P::Box({0, 0}, {0.17f, 0.3f}, 0.05f),
                                    P::Box({0, 0.02f}, {0.12f, 0.22f}, 0.01f));
        return b(r);
    };
    Symbol(p, P::Union(phone, P::Union(P::Arc({0.5f, 0.5f}, 0.42f, 0.03f, 100, 140),
                                       P::Arc({0.5f, 0.5f}, 0.42f, 0.03f, -40, -80))));
}
void PaintTap(P& p) {
    const Shape finger = P::Segment({0.5f, 0.64f}, {0.5f, 0.36f}, 0.09f);
    const Shape palm = P::Box({0.52f, 0.26f}, {0.16f, 0.14f}, 0.08f);
    // The arc is centred just above the fingertip and spans 20 to 160 degrees, like a ripple over
    // the touch.
    Symbol(p, P::Union(P::Union(finger, palm), P::Arc({0.5f, 0.68f}, 0.2f, 0.025f, 20, 160)));
}

// Serves two names in the table, "unlock" and "key"; a change here shows in both.
void PaintKey(P& p) {
    const Shape ring = P::Ring({0.32f, 0.6f}, 0.14f, 0.06f);
    const Shape shaft = P::Box({0.6f, 0.46f}, {0.22f, 0.045f}, 0.02f);
    const Shape teeth =
        P::Union(P::Box({0.72f, 0.38f}, {0.035f, 0.06f}), P::Box({0.8f, 0.38f}, {0.035f, 0.05f}));
    Pop(p, P::Union(ring, P::Union(shaft, teeth)), kGoldTop, kGoldBottom, kGoldLine);
}

void PaintRibbon(P& p) {
    // A banner four cells wide: a front band and folded tails.
    const float t = p.Top();  // 0.25
    // Heights are given as parts of h, the picture's top, while x still runs from 0 to 1. With h =
    // 0.25 the band's centre at 0.52 of h lies at y = 0.13.
    const float h = t;
    const Shape tailL = Poly({{0.0f, h * 0.12f},
                              {0.1f, h * 0.12f},
                              {0.1f, h * 0.72f},
                              {0.0f, h * 0.72f},
                              {0.035f, h * 0.42f}});
    const Shape tailR = Poly({{1.0f, h * 0.12f},
                              {0.9f, h * 0.12f},
                              {0.9f, h * 0.72f},
                              {1.0f, h * 0.72f},
                              {0.965f, h * 0.42f}});
    p.Fill(P::Union(tailL, tailR), Hex(0xffffff, 1));
    // A veil of black at 0.28 over the white leaves the tails at 0.72 brightness. They stay darker
    // than the band under whatever colour the widget gives, and so look folded behind it.
    p.Fill(P::Union(tailL, tailR), Color{0, 0, 0, 0.28f});
    // The band starts at x = 0.07 and the left tail ends at 0.1, so the band overlaps it by 0.03,
    // and likewise on the right. It must be painted after the tails.
    const Shape band = P::Box({0.5f, h * 0.52f}, {0.43f, h * 0.36f}, 0.01f);
    p.Shadow(band, {0, -0.006f}, 0.01f, 0.3f);
    p.Fill(band, P::Paint::Gradient(kWhite, Hex(0xd8dde6), h * 0.2f, h * 0.85f));
    p.Fill(P::Box({0.5f, h * 0.82f}, {0.43f, h * 0.04f}), kWhite.WithAlpha(0.35f));
}

// Names in order: exact names first, then by word, most specific first.
// ---- map marks ----

// The HUD map's marks, small and bold: the vehicle an arrowhead, the bay a yellow P tile, the
// way to drive a green chevron; all point up.
void PaintMapVehicle(P& p) {
    const Shape head = Poly({{0.5f, 0.9f}, {0.8f, 0.14f}, {0.5f, 0.3f}, {0.2f, 0.14f}});
    Pop(p, head, kWhite, Hex(0xd8e6ff), Hex(0x0b1a3a), 0.06f);
}

void PaintMapBay(P& p) {
    const Shape tile = P::Box({0.5f, 0.5f}, {0.36f, 0.36f}, 0.1f);
    Pop(p, tile, Hex(0xffe45c), Hex(0xffc21a), Hex(0x3a2a05), 0.05f);
    p.Fill(PictureLetter('P', {0.5f, 0.5f}, 0.44f), Hex(0x2a2005));
}

void PaintMapWay(P& p) {
    const Shape chevron = P::Union(P::Segment({0.22f, 0.34f}, {0.5f, 0.68f}, 0.1f),
                                   P::Segment({0.78f, 0.34f}, {0.5f, 0.68f}, 0.1f));
    Pop(p, chevron, Hex(0x8cf06a), Hex(0x2fb84a), Hex(0x0f3a18), 0.05f);
}

// ---- the table ----

const std::vector<PictureDef> kPictures = {
    {"star_empty",
     "star_empty|star_off|star_grey|star_gray|star_dark|star_black|star_bg|empty_star|nostar", 1,
     PaintStarEmpty},
    {"star", "star", 1, PaintStar},
    {"coin", "coin|gold", 1, PaintCoin},
    {"unlock", "unlock", 1, PaintKey},
    {"lock", "lock", 1, PaintLock},
    {"back", "back|return", 1, PaintBack},
    {"next", "next|forward", 1, PaintNext},
    {"prev", "prev", 1, PaintPrev},
    {"arrow_park", "arrow_park|park_arrow", 1, PaintParking},
    {"arrow_uturn", "uturn|u_turn|turn_back", 1, PaintUTurn},
    {"arrow_left", "arrow_left|left", 1, PaintArrowLeft},
    {"arrow_right", "arrow_right|right", 1, PaintArrowRight},
    {"arrow_down", "arrow_down|down", 1, PaintArrowDown},
    {"arrow_hint", "hint|direction|guide", 1, PaintArrowHint},
    {"arrow_up", "arrow_up|arrow|up", 1, PaintArrowUp},
    {"close", "close|cross|exit|cancel", 1, PaintClose},
    {"check", "check|tick|done|ok", 1, PaintCheck},
    {"settings", "setting|cog|option", 1, PaintSettings},
    {"sound_off", "sound_off|mute|speaker_off|audio_off", 1, PaintSoundOff},
    {"sound_on", "sound|speaker|audio|volume", 1, PaintSoundOn},
    {"music_off", "music_off|note_off", 1, PaintMusicOff},
    {"music_on", "music|note", 1, PaintMusicOn},
    {"noads", "noads|no_ads|remove_ads|adfree|ad_free", 1, PaintNoAds},
    {"video", "video|film|reward|watch|movie|ads", 1, PaintVideo},
    {"cart", "cart|shop|store|buy|purchase", 1, PaintCart},
    {"games", "games|more|grid", 1, PaintGames},
    {"home", "home|house|menu_home", 1, PaintHome},
    {"retry", "retry|restart|replay|again|reload", 1, PaintRetry},
    {"restore", "restore|refresh", 1, PaintRestore},
    {"pause", "pause", 1, PaintPause},
    {"play", "play|start", 1, PaintPlay},
    {"gift", "gift|present|lucky|box|chest", 1, PaintGift},
    {"trophy", "trophy|cup|win|award", 1, PaintTrophy},
    {"clock", "clock|timer|time|watch", 1, PaintClock},
    {"steering", "steering|steer|wheel", 1, PaintSteering},
    {"gas", "gas|accel|throttle|pedal_right", 1, PaintGas},
    {"handbrake", "handbrake|hand_brake", 1, PaintHandbrake},
    {"brake", "brake|pedal", 1, PaintBrake},
    {"boost", "boost|nitro|bolt|turbo|lightning|energy", 1, PaintBolt},
    {"camera", "camera|cam|view", 1, PaintCamera},
    {"gear_p", "gear_p|letter_p|park_letter", 1, PaintGearP},
    {"gear_r", "gear_r|letter_r|reverse", 1, PaintGearR},
    {"gear_d", "gear_d|letter_d|drive", 1, PaintGearD},
    {"gear_n", "gear_n|letter_n|neutral", 1, PaintGearN},
    {"parking", "parking|park|p_sign", 1, PaintParking},
    {"car", "car|vehicle|truck|jeep", 1, PaintCar},
    {"crown", "crown|vip|premium", 1, PaintCrown},
    {"cash", "cash|dollar|money|bill", 1, PaintCash},
    {"heart", "heart|like|love|rate", 1, PaintHeart},
    {"info", "info", 1, PaintInfo},
    {"question", "question|help", 1, PaintQuestion},
    {"warning", "warning|alert|exclam", 1, PaintExclaim},
    {"plus", "plus|add", 1, PaintPlus},
    {"minus", "minus|remove", 1, PaintMinus},
    {"menu", "menu|list|hamburger", 1, PaintMenu},
    {"share", "share", 1, PaintShare},
    {"flag", "flag|finish", 1, PaintFlag},
    {"tilt", "tilt|phone|accelerometer|gyro", 1, PaintTilt},
    {"tap", "tap|hand|finger|touch", 1, PaintTap},
    {"key", "key", 1, PaintKey},
    {"ribbon", "ribbon|banner", 4, PaintRibbon},
    {"map_vehicle", "map_vehicle", 1, PaintMapVehicle},
    {"map_bay", "map_bay", 1, PaintMapBay},
    {"map_way", "map_way", 1, PaintMapWay},
};

}  // namespace

void RegisterGamePictures() {
    std::vector<PictureDef> all = kPictures;
    for (const PictureDef& d : LevelPictureDefs())
        all.push_back(d);
    engine::SetPictures(std::move(all));
}

}  // namespace game
