#pragma once

namespace engine {
class Object;
}

namespace game {

// The named resource "ButtonClick": an object that plays a short click when it is created and
// removes itself once the click is over. Registered on the current engine on first use.
void RegisterClickSound();
// A new instance of "ButtonClick" (whatever the "Sound" setting: callers check it).
engine::Object* CreateClickSound();

}  // namespace game
