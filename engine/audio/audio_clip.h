#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: a name and a length in seconds. Clips synthesised in code also carry their samples
// for a mixing backend; the silent backend needs only the name and the length.
struct AudioClip {
    std::string name;
    float duration = 0;
    int sampleRate = 0;          // 0 when the clip carries no samples
    std::vector<float> samples;  // mono, -1 to 1
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
