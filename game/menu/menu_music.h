#pragma once

#include "engine/audio/audio_clip.h"

namespace game {

// The menu's background music: a short, cheerful loop synthesised on first use and kept in the
// engine's clip library as "MenuMusic".
engine::AudioClipPtr MenuMusicClip();

}  // namespace game
