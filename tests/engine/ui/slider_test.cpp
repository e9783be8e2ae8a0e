/*
 * Checks a slider's value, from the setters or a screen point through clamping and rounding to the
 * listeners and the linked fill and handle. The slider starts with the range 0 to 1, which several
 * tests rely on. The listener appends to seen_, so a test can tell a value that was kept from one
 * that was kept and reported. The range is part of the same state: changing a limit can move the
 * value and notify just as SetValue does.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/image.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

class SliderTest : public UiTest {
  protected:
    SliderTest() {
        slider_ = &Box("Slider", {0, 0}, {400, 40}).AddComponent<Slider>();
        slider_->onValueChanged.AddListener([this](float v) { seen_.push_back(v); });
    }
    Slider* slider_ = nullptr;
    std::vector<float> seen_;
};

TEST_F(SliderTest, ValueIsKeptInRangeAndRoundedForWholeNumbers) {
    struct Case {
        float min, max;
        bool whole;
        float given, kept;
    };
    const Case cases[] = {
        {0, 1, false, 0.4f, 0.4f},    {0, 1, false, -2, 0},
        {0, 1, false, 7, 1},          {1, 5, true, 2.4f, 2},
        {1, 5, true, 2.6f, 3},        {1, 5, true, 9, 5},
        {-1, 1, false, -0.5f, -0.5f}, {2, 2, false, 3, 2},
        {5, 1, false, 3, 3},  // a range set the wrong way round still holds the value inside it
    };
    for (const auto& c : cases) {
        // The slider is shared by the cases, so the last one's rounding and limits are undone
        // first. With -100 to 100 in place, the new minimum is set against a maximum that lies
        // above it, whatever range came before.
        slider_->SetWholeNumbers(false);
        slider_->SetMinValue(-100);
        slider_->SetMaxValue(100);
        slider_->SetMinValue(c.min);
        slider_->SetMaxValue(c.max);
        slider_->SetWholeNumbers(c.whole);
        slider_->SetValue(c.given);
        EXPECT_EQ(slider_->Value(), c.kept) << c.min << ".." << c.max << " given " << c.given;
    }
}

TEST_F(SliderTest, ActionsRunOnlyWhenTheValueChanges) {
    slider_->SetValue(0.5f);
    slider_->SetValue(0.5f);
    slider_->SetValue(3);     // clamped to 1
    slider_->SetValue(1.5f);  // clamped to 1 again: no change
    EXPECT_EQ(seen_, (std::vector<float>{0.5f, 1}));
}

TEST_F(SliderTest, SetValueWithoutNotifyRunsNothing) {
    slider_->SetValueWithoutNotify(0.3f);
    EXPECT_FLOAT_EQ(slider_->Value(), 0.3f);
    EXPECT_TRUE(seen_.empty());
    slider_->SetValueWithoutNotify(5);
    EXPECT_EQ(slider_->Value(), 1.0f);
}

TEST_F(SliderTest, NarrowingTheRangeMovesTheValueAndTellsSo) {
    // The maximum goes up first, or 8 would be clamped to 1. Clearing seen_ then drops the report
    // of 8, leaving the one caused by narrowing.
    slider_->SetMaxValue(10);
    slider_->SetValue(8);
    seen_.clear();
    slider_->SetMaxValue(5);
    EXPECT_EQ(slider_->Value(), 5.0f);
    EXPECT_EQ(seen_, (std::vector<float>{5}));
    slider_->SetMaxValue(20);  // widening leaves it
    EXPECT_EQ(slider_->Value(), 5.0f);
    EXPECT_EQ(seen_.size(), 1u);
    // The value is measured against the new range: 5 of 0 to 20 is 0.25.
    EXPECT_FLOAT_EQ(slider_->NormalizedValue(), 0.25f);
}

TEST_F(SliderTest, NaNIsIgnored) {
    slider_->SetValue(0.7f);
    // NaN compares false with both limits and differs from any value, itself included, so ordinary
    // clamping and change checks don't stop it.
    slider_->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider_->Value(), 0.7f);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    Object& fill = Box("Fill", {0, 0}, {0, 0}, &slider_->GetObject());
    Object& handle = Box("Handle", {0, 0}, {20, 20}, &slider_->GetObject());
    slider_->fillRect = &fill;
    slider_->handleRect = &handle;
    // The rects are linked before the value is set, as it is this change that moves their anchors.
    // The handle's two x anchors meet at 0.6, while the fill is checked by its right one.
    slider_->SetValue(0.6f);
    EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 0.6f);
    EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->anchorMin.x, 0.6f);
    EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->anchorMax.x, 0.6f);
    auto* img = fill.GetComponent<Image>();
    // A filled image shows the value by its fill amount, so 0.2 is looked for there and not in the
    // anchors.
    img->type = Image::Type::Filled;
    slider_->SetValue(0.2f);
    EXPECT_FLOAT_EQ(img->FillAmount(), 0.2f);
}

TEST_F(SliderTest, ValueFromAPointPerDirection) {
    struct Case {
        Slider::Direction direction;
        Vec2 point;
        float value;
    };
    // A square slider gives both axes 400 units. The point 100, 300 is then 0.25 from the left,
    // 0.75 from the right, 0.75 from the bottom and 0.25 from the top; x = -50 lies before the
    // start and gives 0.
    slider_->GetObject().GetComponent<RectTransform>()->sizeDelta = {400, 400};
    const Case cases[] = {
        {Slider::Direction::LeftToRight, {100, 300}, 0.25f},
        {Slider::Direction::RightToLeft, {100, 300}, 0.75f},
        {Slider::Direction::BottomToTop, {100, 300}, 0.75f},
        {Slider::Direction::TopToBottom, {100, 300}, 0.25f},
        {Slider::Direction::LeftToRight, {-50, 300}, 0},
    };
    for (const auto& c : cases) {
        slider_->direction = c.direction;
        slider_->SetValueFromScreenPoint(c.point);
        EXPECT_FLOAT_EQ(slider_->Value(), c.value) << static_cast<int>(c.direction);
    }
}

TEST(ImageFill, FillAmountStaysWithinZeroAndOne) {
    Image img;
    for (auto [given, kept] : {std::pair{0.35f, 0.35f}, {-1.0f, 0.0f}, {1.5f, 1.0f}}) {
        img.SetFillAmount(given);
        EXPECT_EQ(img.FillAmount(), kept);
    }
}

}  // namespace
}  // namespace engine
