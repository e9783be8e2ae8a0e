/*
 * Keeps a value inside a range and mirrors it onto the fill and handle. Every setter ends in Set,
 * which limits the value, stores it, redraws and then notifies. Pointer input takes the same
 * route, first turned into a fraction of the range. Fields such as direction are plain members, so
 * a change to them shows at the next Set.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float min) {
    // NaN equals nothing, itself included, so the equality test alone would let it through.
    if (std::isnan(min) || min == min_) return;
    min_ = min;
    Set(value_, true);
}

void Slider::SetMaxValue(float max) {
    if (std::isnan(max) || max == max_) return;
    max_ = max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == whole_) return;
    whole_ = whole;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    if (max_ == min_) return 0;
    // Also works for a reversed range: min 10, max 0 and value 7.5 give 0.25.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    if (std::isnan(fraction)) return;
    SetValue(min_ + (max_ - min_) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::SetValueFromScreenPoint(Vec2 screenPoint) {
    const Rect r = ui::ScreenRect(GetObject());
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const float extent = vertical ? r.size.y : r.size.x;
    if (extent <= 0) return;
    float t = vertical ? (screenPoint.y - r.min.y) / extent : (screenPoint.x - r.min.x) / extent;
    // A point a quarter of the way from the left is 0.25, or 0.75 when the slider runs right to
    // left.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

float Slider::Clamp(float value) const {
    // A range given the wrong way round still holds the value between its ends.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    // std::clamp requires lo to be no greater than hi, hence the sorting above.
    float v = std::clamp(value, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) return;
    const float v = Clamp(value);
    if (v == value_) {
        // The value may stand still while the range moves: 5 in 0 to 10 sits at 0.5, but at 0.25
        // once the maximum is 20.
        UpdateVisuals();
        return;
    }
    value_ = v;
    // Stored and drawn before the event, so a listener that reads the slider sees the new state.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (Object* fill = fillRect.Get()) {
        auto* img = fill->GetComponent<Image>();
        if (img && img->type == Image::Type::Filled) {
            img->SetFillAmount(n);
        } else if (auto* rt = fill->GetComponent<RectTransform>()) {
            // At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the other axis keeps
            // its anchors.
            rt->anchorMin[axis] = reverse ? 1 - n : 0;
            rt->anchorMax[axis] = reverse ? 1 : n;
        }
    }
    if (Object* handle = handleRect.Get()) {
        if (auto* rt = handle->GetComponent<RectTransform>()) {
            rt->anchorMin[axis] = rt->anchorMax[axis] = reverse ? 1 - n : n;
        }
    }
}

}  // namespace engine
