#pragma once

#include <random>

namespace game {

// The random numbers of level play (loading tips, box shuffles). One generator for the run with
// a fixed seed, so that two headless runs of a scenario agree; ResetPlayRandom starts it over.
std::mt19937& PlayRandom();
void ResetPlayRandom();

}  // namespace game
