/*
 * Drives a scroll view through its setters and ScrollBy, then reads the result from the content's
 * anchoredPosition and from the reported positions in seen_. The content starts at 0, 0 with 2000
 * units to spare across and 600 up, so a normalized position p puts it at -2000 p across and -600
 * p up. The listener captures the fixture, so tests can count the notifications.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

// A 1000 × 300 viewport over 3000 × 900 of content, content's lower-left at the viewport's.
class ScrollRectTest : public UiTest {
  protected:
    ScrollRectTest() {
        Object& view = Box("View", {100, 100}, {1000, 300});
        scroll_ = &view.AddComponent<ScrollRect>();
        Object& content = ui::CreateWidget("Content", &view);
        rt_ = content.GetComponent<RectTransform>();
        rt_->SetAnchor({0, 0});
        rt_->pivot = {0, 0};
        rt_->sizeDelta = {3000, 900};
        scroll_->content = &content;
        scroll_->onValueChanged.AddListener([this](Vec2 p) { seen_.push_back(p); });
    }
    ScrollRect* scroll_ = nullptr;
    RectTransform* rt_ = nullptr;
    std::vector<Vec2> seen_;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsTheContentsEdges) {
    EXPECT_EQ(scroll_->NormalizedPosition(), Vec2(0, 0)) << "left edge, bottom edge";
    scroll_->SetHorizontalNormalizedPosition(1);
    EXPECT_EQ(rt_->anchoredPosition.x, -2000.0f);
    scroll_->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(rt_->anchoredPosition.y, -300.0f);
    EXPECT_EQ(scroll_->NormalizedPosition(), Vec2(1, 0.5f));
    scroll_->SetNormalizedPosition({-3, 4});
    EXPECT_EQ(scroll_->NormalizedPosition(), Vec2(0, 1)) << "kept within 0 to 1";
    // The last call clamps -3 to 0 and 4 to 1 and moves both axes, yet reports once: three setter
    // calls, three entries.
    EXPECT_EQ(seen_.size(), 3u);
}

TEST_F(ScrollRectTest, ScaledParentsAreAllowedFor) {
    // Half scale shrinks viewport and content alike, so the spare width in the content's own units
    // stays 2000 and its middle is still -1000.
    scroll_->GetObject().SetLocalScale({0.5f, 0.5f, 1});
    scroll_->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll_->HorizontalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(rt_->anchoredPosition.x, -1000.0f);
}

TEST_F(ScrollRectTest, ContentThatFitsDoesNotMove) {
    // Smaller than the viewport on both axes, so there is nothing to scroll through and no change
    // to report.
    rt_->sizeDelta = {800, 200};
    scroll_->SetNormalizedPosition({1, 1});
    scroll_->ScrollBy({-500, -500});
    EXPECT_EQ(rt_->anchoredPosition, Vec2(0, 0));
    EXPECT_TRUE(seen_.empty());
}

TEST_F(ScrollRectTest, ScrollByMovesOnlyTheAllowedAxes) {
    scroll_->vertical = false;
    scroll_->ScrollBy({-150, -150});
    EXPECT_EQ(rt_->anchoredPosition, Vec2(-150, 0));
    // 150 of the 2000 spare units.
    EXPECT_FLOAT_EQ(scroll_->HorizontalNormalizedPosition(), 0.075f);
    scroll_->horizontal = false;
    scroll_->ScrollBy({-150, -150});
    EXPECT_EQ(rt_->anchoredPosition, Vec2(-150, 0));
}

TEST_F(ScrollRectTest, WithoutContentNothingHappens) {
    scroll_->content.Reset();
    scroll_->SetNormalizedPosition({1, 1});
    scroll_->ScrollBy({10, 10});
    EXPECT_EQ(scroll_->NormalizedPosition(), Vec2(0, 0));
}

}  // namespace
}  // namespace engine
