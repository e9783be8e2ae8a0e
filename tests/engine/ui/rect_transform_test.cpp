/*
 * These tests check the arithmetic that turns anchors, pivot, position, size and scale into
 * rectangles, in canvas units and in screen pixels. Most build a few widgets on the fixture's
 * canvas, 1920 by 1080 units at its usual size, and compare WorldRect or ScreenRect with figures
 * worked out by hand. The canvas sets the factor between units and pixels from the screen size, so
 * the scaling tests change Screen first and then read the canvas. The last tests go the other way
 * and find the anchored or local position that puts a widget at a wanted point.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "ui_fixture.h"

namespace engine {

// Lets failed checks print a readable rectangle. It sits in engine itself, outside the unnamed
// namespace, so that argument-dependent lookup finds it from inside GoogleTest's templates.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.min.x << ", " << r.min.y << " size " << r.size.x << " × " << r.size.y
              << ")";
}

namespace {

using testing::UiTest;

// Compares each component within a small tolerance, since scaling and anchor fractions can leave
// rounding errors. The label tells which table row failed.
void ExpectNear(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3) << what << ": " << got;
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3) << what << ": " << got;
    EXPECT_NEAR(got.size.x, want.size.x, 1e-3) << what << ": " << got;
    EXPECT_NEAR(got.size.y, want.size.y, 1e-3) << what << ": " << got;
}

class RectTransformTest : public UiTest {
  protected:
    // The new widget keeps its defaults, which the tests below rely on: anchors and pivot at the
    // centre and a size of 100 by 100.
    RectTransform& Widget(Object* parent = nullptr) {
        return *ui::CreateWidget("W", parent ? parent : canvasObject_)
                    .GetComponent<RectTransform>();
    }
};

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect want;
    };
    // The pivot is put at the anchor point plus anchoredPosition, and the size is the anchor span
    // plus sizeDelta. For the bottom-right corner, x is 1920 - 373 - 100 = 1447. For the stretch
    // with margins, the size is 1920 - 100 by 1080 - 50, the top edge is at 1080 - 20 = 1060, and
    // so the bottom is at 1060 - 1030 = 30. A negative size is cut to 0 before the pivot is
    // applied, which leaves x at 960.
    const Case cases[] = {
        {"centre",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 100},
         {{910, 490}, {100, 100}}},
        {"bottom-right corner",
         {1, 0},
         {1, 0},
         {.5f, .5f},
         {-373, 117},
         {200, 100},
         {{1447, 67}, {200, 100}}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {.5f, .5f},
         {173, 117},
         {200, 100},
         {{73, 67}, {200, 100}}},
        {"pivot at a corner",
         {.5f, .5f},
         {.5f, .5f},
         {1, 1},
         {0, 0},
         {100, 50},
         {{860, 490}, {100, 50}}},
        {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {{0, 0}, {1920, 1080}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0, 1},
         {10, -20},
         {-100, -50},
         {{10, 30}, {1820, 1030}}},
        {"stretched across", {0, .5f}, {1, .5f}, {.5f, 0}, {0, 0}, {0, 80}, {{0, 540}, {1920, 80}}},
        {"size below nothing",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {-10, 20},
         {{960, 530}, {0, 20}}},
    };
    for (const auto& c : cases) {
        RectTransform& rt = Widget();
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        ExpectNear(rt.WorldRect(), c.want, c.what);
    }
}

TEST_F(RectTransformTest, LocalPositionMovesTheWidgetFromItsAnchoredPlace) {
    RectTransform& rt = Widget();
    rt.anchoredPosition = {100, 0};
    // The local position is added on top of the anchored place: y is 540 - 450 - 50 = 40. Setting
    // it back to zero returns the widget home, as anchoredPosition was not changed by the move.
    rt.GetObject().SetLocalPosition({0, -450, 0});
    ExpectNear(rt.WorldRect(), {{1010, 40}, {100, 100}}, "offset");
    rt.GetObject().SetLocalPosition({0, 0, 0});
    ExpectNear(rt.WorldRect(), {{1010, 490}, {100, 100}}, "back home");
}

TEST_F(RectTransformTest, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    RectTransform& parent = Widget();
    parent.sizeDelta = {400, 200};
    RectTransform& child = Widget(&parent.GetObject());
    child.SetAnchor({1, 1});
    child.pivot = {1, 1};
    child.sizeDelta = {50, 50};
    ExpectNear(child.WorldRect(), {{1110, 590}, {50, 50}}, "unscaled");

    // The parent shrinks about its centre from 760..1160 to 860..1060 across. The child stays in
    // the top-right corner, now at (1060, 590), with its size halved to 25.
    parent.GetObject().SetLocalScale({0.5f, 0.5f, 1});
    ExpectNear(parent.WorldRect(), {{860, 490}, {200, 100}}, "parent about its centre");
    ExpectNear(child.WorldRect(), {{1035, 565}, {25, 25}}, "child with it");
    EXPECT_EQ(ui::SpaceOf(child.GetObject()).scale, Vec2(0.5f, 0.5f));

    child.GetObject().SetLocalScale({2, 2, 1});  // about its own top-right pivot
    // The scales multiply, 0.5 × 2 = 1, so the child is back to 50 units. Its top-right corner
    // stays fixed at (1060, 590), which gives 1010 and 540.
    ExpectNear(child.WorldRect(), {{1010, 540}, {50, 50}}, "both scales");
}

TEST_F(RectTransformTest, ObjectWithoutRectTransformFillsItsParentAtItsLocalPosition) {
    RectTransform& parent = Widget();
    parent.sizeDelta = {400, 200};
    Object& plain = Object::Create("Group", &parent.GetObject());
    plain.SetLocalPosition({30, 0, 0});
    RectTransform& child = Widget(&plain);
    child.SetAnchor({0, 0});
    child.pivot = {0, 0};
    child.sizeDelta = {10, 10};
    // The group takes over the parent's 400 by 200 size and shifts its left edge from 760 to 790.
    // Children anchor to that shifted rectangle as if it were a widget's.
    ExpectNear(ui::WorldRect(plain), {{790, 440}, {400, 200}}, "group");
    ExpectNear(child.WorldRect(), {{790, 440}, {10, 10}}, "child of group");
}

TEST_F(RectTransformTest, CanvasScalesWithTheScreenMatchingWidthAndHeight) {
    struct Case {
        int w, h;
        float factor;
    };
    // The factor blends the width and height ratios evenly as a geometric mean. For 2400 × 1080 it
    // is the square root of 1.25 × 1, about 1.118. For 1080 × 1920 the ratios 0.5625 and 1.778
    // multiply to 1.
    const Case cases[] = {
        {1920, 1080, 1},         {3840, 2160, 2}, {1280, 720, 2.0f / 3},
        {2400, 1080, 1.118034f},  // wider: half way, on a log scale, between 1.25 and 1
        {1080, 1920, 1},          // portrait: the two factors cancel out
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas_->ScaleFactor(), c.factor, 1e-4) << c.w << "×" << c.h;
        // Whatever the factor, the canvas size times the factor must give back the screen size, or
        // widgets anchored to an edge would miss it.
        EXPECT_NEAR(canvas_->Size().x * c.factor, c.w, 1e-2);
        EXPECT_NEAR(canvas_->Size().y * c.factor, c.h, 1e-2);
    }
    Screen::SetSize(1920, 1080);
    canvas_->matchWidthOrHeight = 1;
    Screen::SetSize(2400, 1080);
    EXPECT_NEAR(canvas_->ScaleFactor(), 1, 1e-5) << "matching height only";
    canvas_->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas_->scaleFactor = 1.5f;
    // In this mode the set value is used as it is, and the 2400 × 1080 screen has no influence.
    EXPECT_EQ(canvas_->ScaleFactor(), 1.5f);
}

// Fitting the reference, the canvas holds the whole 1920 × 1080 rectangle at every shape and
// grows along the longer side only.
TEST_F(RectTransformTest, CanvasFittingTheReferenceHoldsItAtEveryShape) {
    canvas_->scaleMode = Canvas::ScaleMode::FitReference;
    struct Case {
        int w, h;
        Vec2 size;
    };
    // The smaller of the two ratios is used. At 800 × 600 they are 0.417 and 0.556, so the width
    // fits exactly and the height becomes 600 / 0.417 = 1440 units.
    const Case cases[] = {
        {800, 600, {1920, 1440}},    // 4:3
        {1440, 900, {1920, 1200}},   // 16:10
        {1280, 720, {1920, 1080}},   // 16:9
        {2340, 1080, {2340, 1080}},  // 19.5:9
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas_->Size().x, c.size.x, 0.5f) << c.w << "×" << c.h;
        EXPECT_NEAR(canvas_->Size().y, c.size.y, 0.5f) << c.w << "×" << c.h;
    }
    Screen::SetSize(1920, 1080);
}

TEST_F(RectTransformTest, ScreenRectIsTheWorldRectInPixels) {
    Screen::SetSize(3840, 2160);
    RectTransform& rt = Widget();
    rt.SetAnchor({1, 0});
    rt.anchoredPosition = {-373, 117};
    rt.sizeDelta = {200, 100};
    ExpectNear(rt.WorldRect(), {{1447, 67}, {200, 100}}, "canvas units");
    // The screen is twice the reference on both axes, so the factor is 2 and position and size
    // both double. ScreenToCanvas divides by the same factor.
    ExpectNear(rt.ScreenRect(), {{2894, 134}, {400, 200}}, "pixels");
    EXPECT_EQ(ui::ScreenToCanvas(rt.GetObject(), {100, 50}), Vec2(50, 25));
}

TEST_F(RectTransformTest, ObjectOutsideAnyCanvasIsLaidOutOnTheScreen) {
    Object& loose = ui::CreateWidget("Loose", nullptr);
    auto* rt = loose.GetComponent<RectTransform>();
    rt->SetAnchor({0, 0});
    rt->pivot = {0, 0};
    rt->anchoredPosition = {5, 6};
    // With no canvas there is no scale factor to apply, so units are pixels here.
    EXPECT_EQ(ui::RootCanvas(loose), nullptr);
    ExpectNear(ui::ScreenRect(loose), {{5, 6}, {100, 100}}, "loose");
}

TEST_F(RectTransformTest, WidgetsWithOtherAnchorsCanTakeEachOthersPlace) {
    RectTransform& left = Widget();
    left.SetAnchor({0, 0});
    left.anchoredPosition = {173, 117};
    RectTransform& right = Widget();
    right.SetAnchor({1, 0});
    right.anchoredPosition = {-373, 117};
    // WidgetPosition gives the pivot's place on the canvas, 1920 - 373 = 1547, regardless of the
    // anchors. That makes positions of differently anchored widgets comparable.
    EXPECT_EQ(ui::WidgetPosition(right.GetObject()), Vec2(1547, 117));

    ui::SetWidgetPosition(right.GetObject(), ui::WidgetPosition(left.GetObject()));
    EXPECT_EQ(ui::WidgetPosition(right.GetObject()), Vec2(173, 117));
    EXPECT_EQ(right.anchoredPosition, Vec2(173 - 1920, 117)) << "still anchored at its corner";
}

TEST_F(RectTransformTest, SetWidgetPositionAllowsForScaledParents) {
    RectTransform& panel = Widget();
    panel.sizeDelta = {400, 400};
    panel.GetObject().SetLocalScale({0.5f, 0.5f, 1});
    RectTransform& knob = Widget(&panel.GetObject());
    ui::SetWidgetPosition(knob.GetObject(), {1000, 500});
    EXPECT_EQ(ui::WidgetPosition(knob.GetObject()), Vec2(1000, 500));
    // The target is (40, -40) from the panel's centre at (960, 540). Dividing by the panel's scale
    // of 0.5 gives the anchored position (80, -80).
    EXPECT_EQ(knob.anchoredPosition, Vec2(80, -80));
    Object& plain = Object::Create("Plain", &panel.GetObject());
    ui::SetWidgetPosition(plain, {960, 560});
    // A plain object has no anchoredPosition, so the result goes into its local position, again
    // divided by the parent's scale: (560 - 540) / 0.5 = 40.
    EXPECT_EQ(plain.LocalPosition(), Vec3(0, 40, 0));
}

}  // namespace
}  // namespace engine
