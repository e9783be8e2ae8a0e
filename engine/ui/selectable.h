#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace engine {

// A widget the pointer can work (button, slider). One that is not interactable still catches
// the pointer but does nothing, so what lies beneath it gets no press either.
class Selectable : public Component {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the graphic that shows the widget's state, if any
    // The gamepad's focus can come to it (off for controls that only a touch can work).
    bool padFocus = true;
    // The focus starts here when its page comes up (the page's main button), rather than on the
    // widget nearest to where the focus was.
    bool padFirst = false;
    // Worked by the gamepad's focus only: its graphics are no raycast targets, so a pointer
    // pressing its place reaches what lies beneath (an object of the 3D view it stands over, which
    // its press taps for the pad). The focus reaches it while nothing a pointer could press covers
    // its centre.
    bool padOnly = false;

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
};

}  // namespace engine
