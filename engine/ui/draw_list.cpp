/*
 * Flattens the widget trees into one list in paint order. CollectDrawList picks and sorts the root
 * canvases, and Visit walks each tree, handing down the space from which each child's rectangle is
 * worked out.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine::ui {
namespace {

void Visit(const Object& obj, const WidgetSpace& space, const Canvas& canvas, float ppu,
           std::vector<DrawItem>& out) {
    // Returning here drops the whole subtree, while a disabled graphic below skips only itself and
    // the children are still visited.
    if (!obj.ActiveInHierarchy() || obj.IsDestroyed() || space.Hidden()) return;
    for (const auto& c : obj.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || g->IsDestroyed() || !g->Enabled()) continue;
        out.push_back({g, &canvas, space.CanvasRect().Scaled(ppu), space.scale, ppu});
    }
    for (const auto& child : obj.Children()) {
        Visit(*child, ChildSpace(space, *child), canvas, ppu, out);
    }
}

}  // namespace

std::vector<DrawItem> CollectDrawList() {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Engine::Current().FindObjectsOfType<Canvas>()) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) canvases.push_back(c);
    }
    // Stable, so canvases with equal orders keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<DrawItem> out;
    for (const Canvas* c : canvases) {
        Visit(c->GetObject(), CanvasSpace(c), *c, c->ScaleFactor(), out);
    }
    return out;
}

}  // namespace engine::ui
