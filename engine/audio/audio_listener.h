#pragma once

namespace engine {

// The master volume of everything heard (0 silent, 1 full), kept within 0 to 1. It belongs to
// the engine and so lasts across scene loads.
class AudioListener {
  public:
    static float Volume();
    static void SetVolume(float volume);
};

}  // namespace engine
