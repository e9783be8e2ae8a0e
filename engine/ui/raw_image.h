#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// A texture by name, drawn over the whole rectangle, tinted by its colour.
class RawImage : public Graphic {
  public:
    std::string texture;
};

}  // namespace engine
