#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A button: a press and release of a pointer on it runs onClick (through the pointer router,
// only while interactable).
class Button : public Selectable {
  public:
    UiEvent<> onClick;

    // Runs the layout actions, then the code actions; whether the button is interactable is the
    // caller's concern (the pointer router checks it).
    void Click() { onClick.Invoke(); }
};

}  // namespace engine
