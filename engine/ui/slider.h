#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Object;

// A slider: a value within minValue to maxValue (whole numbers if asked), set by code or by a
// pointer pressed and dragged along it. onValueChanged runs whenever the value changes, also
// when a range change moves it; setting the value it already has runs nothing.
class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    Ref<Object> fillRect;    // its anchors (or a filled image's fill amount) follow the value
    Ref<Object> handleRect;  // its anchors follow the value
    UiEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return min_; }
    void SetMinValue(float min);
    float MaxValue() const { return max_; }
    void SetMaxValue(float max);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole);

    // The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    // The value under a screen point over the slider's rectangle (pointer press and drag).
    void SetValueFromScreenPoint(Vec2 screenPoint);

  private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();

    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
};

}  // namespace engine
