/*
 * Copies this component's enabled state onto the panel, skipping it when the reference is empty.
 */
#include "game/ride/ride_panel_link.h"

#include "engine/core/object.h"

namespace game {

void RidePanelLink::OnEnable() {
    if (engine::Object* p = panel.Get()) p->SetActive(true);
}

void RidePanelLink::OnDisable() {
    if (engine::Object* p = panel.Get()) p->SetActive(false);
}

}  // namespace game
