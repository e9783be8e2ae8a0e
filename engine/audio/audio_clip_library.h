#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

// The clips of one engine by name (a per-engine service). Registering a name again replaces
// the clip for later lookups; sources that hold the old clip keep it.
class AudioClipLibrary {
  public:
    static AudioClipLibrary& Get();  // the current engine's

    AudioClipPtr Register(std::string name, float duration);
    AudioClipPtr Register(AudioClip clip);
    AudioClipPtr Find(std::string_view name) const;  // null when there is none
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t Count() const { return clips_.size(); }

  private:
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace engine
