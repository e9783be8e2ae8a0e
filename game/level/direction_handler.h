#pragma once

#include "engine/core/component.h"

namespace game {

// A direction hint: a collider whose object name contains "colBody" shows direction picture
// `directionNo`, on every entry.
class DirectionHandler : public engine::Component {
  public:
    int directionNo = 0;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
