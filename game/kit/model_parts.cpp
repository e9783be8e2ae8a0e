/*
 * Adds a child object for one drawn part, sets up its position and mesh renderer, and returns the
 * renderer by reference so that the caller can adjust it further.
 */
#include "game/kit/model_parts.h"

#include "engine/core/object.h"

namespace game::kit {

engine::MeshRenderer& Part(engine::Object& parent, std::string name, engine::Primitive shape,
                           engine::Vec3 pos, engine::Vec3 size, engine::Color color, float gloss) {
    engine::Object& o = engine::Object::Create(std::move(name), &parent);
    o.SetLocalPosition(pos);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.primitive = shape;
    r.size = size;
    r.color = color;
    r.glossiness = gloss;
    return r;
}

}  // namespace game::kit
