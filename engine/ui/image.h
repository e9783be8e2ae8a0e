#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// A picture by name, tinted by its colour. A filled image shows only the part fillAmount gives
// (0 none, 1 all), along its fill method.
class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial };

    std::string sprite;  // picture name; empty draws a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom
    bool fillClockwise = true;
    bool preserveAspect = false;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // kept within 0 to 1

  private:
    float fillAmount_ = 1;
};

}  // namespace engine
