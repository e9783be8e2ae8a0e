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
};

}  // namespace engine
