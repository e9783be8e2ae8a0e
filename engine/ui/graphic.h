#pragma once

#include "engine/core/component.h"
#include "engine/ui/color.h"

namespace engine {

// Something a widget draws in its rectangle. It draws while its object is active in the tree and
// the component is enabled (disabling it turns drawing off); a raycast target also catches the
// pointer, for itself and for the handlers on it and above it.
class Graphic : public Component {
  public:
    Color color = Color::white;
    bool raycastTarget = true;
};

}  // namespace engine
