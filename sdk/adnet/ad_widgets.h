#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace engine {
class Object;
class Image;
class Text;
class Button;
}  // namespace engine

// Widget helpers for the network's own layers (adverts, banners, the consent form). Sizes are
// in canvas units of a layer laid out for a phone-sized reference screen.
namespace sdk::adnet::widgets {

inline constexpr engine::Vec2 kReferenceScreen{960, 540};

// A root canvas drawn over the game, surviving scene loads.
engine::Object& Layer(std::string name, int sortOrder);
// The size of such a layer's canvas on the current screen.
engine::Vec2 LayerSize();

// A rectangle anchored at anchor (fractions of the parent), its pivot at the same fractions,
// moved by pos. A zero size on an axis with distinct anchors stretches it.
engine::Object& Box(engine::Object& parent, std::string name, engine::Vec2 anchorMin,
                    engine::Vec2 anchorMax, engine::Vec2 pos, engine::Vec2 size);
engine::Image& Panel(engine::Object& parent, std::string name, engine::Vec2 anchor,
                     engine::Vec2 pos, engine::Vec2 size, engine::Color color);
engine::Image& FullPanel(engine::Object& parent, std::string name, engine::Color color);
engine::Text& Label(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 pos,
                    engine::Vec2 size, std::string text, int fontSize,
                    engine::Color color = {1, 1, 1, 1});
engine::Button& PushButton(engine::Object& parent, std::string name, engine::Vec2 anchor,
                           engine::Vec2 pos, engine::Vec2 size, std::string caption,
                           engine::Color color);

}  // namespace sdk::adnet::widgets
