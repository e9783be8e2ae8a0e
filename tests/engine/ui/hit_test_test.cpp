/*
 * These tests check how a screen point is turned into a widget. HitTest returns the topmost object
 * under the point, InteractableAt goes on from that object to something that will act on a press,
 * and CollectDrawList gives the same stacking as a back-to-front list. Widgets come from the
 * fixture's Box and ButtonBox helpers, which take a position measured from the parent's
 * bottom-left corner and a size. The tests then change state such as active flags, scale, raycast
 * targets or canvas order between queries, and expect the next query to reflect it at once, with
 * no frame run in between.
 */
#include "engine/ui/hit_test.h"

#include <gtest/gtest.h>

#include "engine/ui/draw_list.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

class HitTestTest : public UiTest {};

TEST_F(HitTestTest, LaterSiblingsAndChildrenAreOnTop) {
    // A spans 100 to 300 on both axes, B 150 to 350, and Inner, being placed relative to A, 110 to
    // 130. So (175, 175) lies in both siblings, while (345, 345) lies in B alone.
    Object& a = Box("A", {100, 100}, {200, 200});
    Object& b = Box("B", {150, 150}, {200, 200});
    Object& inner = Box("Inner", {10, 10}, {20, 20}, &a);
    EXPECT_EQ(ui::HitTest({105, 105}), &a);
    EXPECT_EQ(ui::HitTest({175, 175}), &b) << "the later sibling covers the earlier";
    EXPECT_EQ(ui::HitTest({345, 345}), &b);
    EXPECT_EQ(ui::HitTest({115, 115}), &inner) << "a child covers its parent";
    EXPECT_EQ(ui::HitTest({50, 50}), nullptr);
    // At y = 120 the point is below B, so A's edge is tested by itself: x = 300 is out and 299.5
    // is in, which makes the range half-open.
    EXPECT_EQ(ui::HitTest({300, 120}), nullptr) << "the right edge is outside";
    EXPECT_EQ(ui::HitTest({299.5f, 120}), &a);
}

TEST_F(HitTestTest, InactiveAncestorHidesEverythingUnderIt) {
    Object& back = Box("Back", {0, 0}, {1000, 1000});
    Object& panel = Box("Panel", {100, 100}, {400, 400});
    Object& button = Box("Button", {50, 50}, {100, 100}, &panel);
    // Button is placed relative to Panel and so covers 150 to 250. The point (200, 200) is inside
    // all three boxes, and each change below peels off the layers it should hide.
    EXPECT_EQ(ui::HitTest({200, 200}), &button);
    panel.SetActive(false);
    EXPECT_EQ(ui::HitTest({200, 200}), &back);
    panel.SetActive(true);
    button.SetActive(false);
    EXPECT_EQ(ui::HitTest({200, 200}), &panel);
}

TEST_F(HitTestTest, ZeroScaleOnAnyAxisHidesTheSubtree) {
    Object& back = Box("Back", {0, 0}, {1000, 1000});
    Object& page = Box("Page", {100, 100}, {400, 400});
    Object& button = Box("Button", {50, 50}, {100, 100}, &page);
    // A zero in x or y alone is enough to leave the widget no area. Button keeps its own scale of
    // 1 throughout, so the hit on Back shows that the parent's scale counts for it too.
    for (Vec3 scale : {Vec3(0, 0, 0), Vec3(0, 1, 1), Vec3(1, 0, 1)}) {
        page.SetLocalScale(scale);
        EXPECT_EQ(ui::HitTest({200, 200}), &back) << scale.x << "," << scale.y;
    }
    page.SetLocalScale({1, 1, 0});  // depth plays no part in a flat widget
    EXPECT_EQ(ui::HitTest({200, 200}), &button);
    page.SetLocalScale({1, 1, 1});
    button.SetLocalScale({0, 0, 0});
    EXPECT_EQ(ui::HitTest({200, 200}), &page);
}

TEST_F(HitTestTest, ScaledWidgetIsHitWhereItIsDrawn) {
    Object& box = Box("Box", {100, 100}, {200, 200});
    box.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    box.GetComponent<RectTransform>()->anchoredPosition = {200, 200};  // centre (200, 200)
    // Half scale about the centre shrinks the box from 100..300 to 150..250. The point (160, 160)
    // is still inside, while (120, 120) would be hit only if the scale were ignored.
    box.SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(ui::HitTest({160, 160}), &box);
    EXPECT_EQ(ui::HitTest({120, 120}), nullptr);
}

TEST_F(HitTestTest, OnlyEnabledRaycastTargetsCatchThePointer) {
    Object& back = Box("Back", {0, 0}, {1000, 1000});
    Object& top = Box("Top", {100, 100}, {100, 100});
    auto* img = top.GetComponent<Image>();
    img->raycastTarget = false;
    EXPECT_EQ(ui::HitTest({150, 150}), &back);
    img->raycastTarget = true;
    img->SetEnabled(false);
    EXPECT_EQ(ui::HitTest({150, 150}), &back);
    img->SetEnabled(true);
    EXPECT_EQ(ui::HitTest({150, 150}), &top);

    Object& label = ui::CreateWidget("Label", canvasObject_);
    label.AddComponent<Text>().raycastTarget = false;
    // The label is the last sibling and, centred at 2000 by 2000, covers the whole 1920 by 1080
    // canvas. It would win at the point if its raycastTarget flag were not honoured.
    label.GetComponent<RectTransform>()->sizeDelta = {2000, 2000};
    EXPECT_EQ(ui::HitTest({150, 150}), &top) << "a label that is no target lets the press through";
}

TEST_F(HitTestTest, NotInteractableButtonStillCatchesThePressButWorksNothing) {
    int under = 0, over = 0;
    Button& below = ButtonBox("Below", {100, 100}, {200, 200}, &under);
    Button& above = ButtonBox("Above", {100, 100}, {100, 100}, &over);
    EXPECT_EQ(ui::InteractableAt({150, 150}), &above.GetObject());
    above.interactable = false;
    EXPECT_EQ(ui::HitTest({150, 150}), &above.GetObject());
    // The button's graphic still stops the pointer, so the search does not fall through to Below,
    // although Below lies under the same point. At (250, 250) Above is not in the way, since it
    // ends at 200.
    EXPECT_EQ(ui::InteractableAt({150, 150}), nullptr);
    EXPECT_EQ(ui::InteractableAt({250, 250}), &below.GetObject());
    above.interactable = true;
    above.SetEnabled(false);  // a disabled button is no handler: the press goes to its parent
    EXPECT_EQ(ui::InteractableAt({150, 150}), nullptr);
}

TEST_F(HitTestTest, InteractableIsFoundAboveTheHitGraphic) {
    int clicks = 0;
    Button& b = ButtonBox("Play", {100, 100}, {200, 100}, &clicks);
    // Icon covers 110 to 140 inside the button and has no handler of its own, so InteractableAt
    // has to climb from the hit graphic to its parent.
    Object& icon = Box("Icon", {10, 10}, {30, 30}, &b.GetObject());
    EXPECT_EQ(ui::HitTest({115, 115}), &icon);
    EXPECT_EQ(ui::InteractableAt({115, 115}), &b.GetObject());
}

TEST_F(HitTestTest, HigherSortOrderCanvasIsOnTopWhateverItsPlace) {
    Object& low = Box("Low", {0, 0}, {500, 500});
    Object& overlay = Object::Create("Overlay");
    Canvas& second = overlay.AddComponent<Canvas>();
    Object& high = Box("High", {0, 0}, {500, 500}, &overlay);
    EXPECT_EQ(ui::HitTest({10, 10}), &high) << "equal orders: the later canvas is on top";
    // Sort order outweighs creation order: at -1 the later canvas drops behind the first. Once the
    // first goes to -5, -1 is the higher of the two and the later canvas is in front again.
    second.sortOrder = -1;
    EXPECT_EQ(ui::HitTest({10, 10}), &low);
    canvas_->sortOrder = -5;
    EXPECT_EQ(ui::HitTest({10, 10}), &high);
    second.SetEnabled(false);
    EXPECT_EQ(ui::HitTest({10, 10}), &low) << "a disabled canvas shows nothing";
}

TEST_F(HitTestTest, DrawListRunsBackToFrontWithScreenRects) {
    Object& a = Box("A", {0, 0}, {10, 10});
    Object& b = Box("B", {0, 0}, {10, 10}, &a);
    Object& c = Box("C", {20, 0}, {10, 10});
    const auto items = ui::CollectDrawList();
    // The order is depth first with the parent before its children: A, then its child B, then A's
    // sibling C. Drawing in this order puts later entries on top, in agreement with HitTest.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(&items[0].graphic->GetObject(), &a);
    EXPECT_EQ(&items[1].graphic->GetObject(), &b);
    EXPECT_EQ(&items[2].graphic->GetObject(), &c);
    EXPECT_EQ(items[2].screenRect, (Rect{{20, 0}, {10, 10}}));
    EXPECT_EQ(items[2].canvas, canvas_);
}

}  // namespace
}  // namespace engine
