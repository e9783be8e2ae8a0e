/*
 * Keeps one generator, built on first use; a reset reseeds it in place, so references already
 * handed out stay valid.
 */
#include "game/play/play_random.h"

namespace game {
namespace {
constexpr std::mt19937::result_type kSeed = 20240611;
}

std::mt19937& PlayRandom() {
    static std::mt19937 generator(kSeed);
    return generator;
}

void ResetPlayRandom() {
    PlayRandom().seed(kSeed);
}

}  // namespace game
