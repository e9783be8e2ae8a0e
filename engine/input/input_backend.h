#pragma once

namespace engine {

class InputState;

// A source of device input (SDL events, a scenario). Poll runs at the start of frame step 1,
// just before the state is turned into the frame's view; a backend may also write into the
// state at other times between frames.
class InputBackend {
  public:
    virtual ~InputBackend() = default;
    virtual void Poll(InputState& state) = 0;
    // Shakes the gamepads: low and high frequency motor strengths from 0 to 1, for a time. A
    // backend without pads, or a pad without motors, does nothing.
    virtual void Rumble(float /*low*/, float /*high*/, double /*seconds*/) {}
};

}  // namespace engine
