#pragma once

#include <string_view>

namespace engine {

// Easing curves by the names game code writes ("linear", "easeInCirc", "easeOutSine",
// "easeOutBack", "bounce", ...). A curve maps progress 0..1 to an eased fraction that starts at
// exactly 0 and ends at exactly 1 (back, elastic and spring overshoot in between). Names are
// case-sensitive; the family is known in camel case ("easeInQuad") and with a capital first
// letter ("EaseInQuad").
class Easing {
  public:
    using Fn = float (*)(float t);

    // The curve of that name, or nullptr when there is none. Logs nothing.
    static Fn Find(std::string_view name);
    // The curve of that name; an unknown name logs an error naming it and yields linear.
    static Fn Resolve(std::string_view name);
};

}  // namespace engine
