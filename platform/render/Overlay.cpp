/*
 * Keeps a list of plain pointers to the registered overlay drawers and has them fill the sprite
 * batch in order. The list does not own them; a drawer's destructor takes it out.
 */
#include "platform/render/Overlay.h"

#include <algorithm>

namespace {
std::vector<OverlayDrawer*>& Drawers() {
    static std::vector<OverlayDrawer*> drawers;
    return drawers;
}
}  // namespace

OverlayDrawer::~OverlayDrawer() { Overlays::Remove(*this); }

void Overlays::Add(OverlayDrawer& drawer) {
    auto& all = Drawers();
    // Adding a drawer twice keeps its first place, and so its rank among equals.
    if (std::find(all.begin(), all.end(), &drawer) == all.end()) all.push_back(&drawer);
}

void Overlays::Remove(OverlayDrawer& drawer) {
    auto& all = Drawers();
    all.erase(std::remove(all.begin(), all.end(), &drawer), all.end());
}

void Overlays::DrawAll(SpriteBatch& batch) {
    // A copy: a drawer may unregister itself (or another) while drawing.
    std::vector<OverlayDrawer*> ordered = Drawers();
    // Sorted on every call, so a changed overlayOrder counts from the next one.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const OverlayDrawer* a, const OverlayDrawer* b) { return a->overlayOrder() < b->overlayOrder(); });
    for (OverlayDrawer* d : ordered) {
        const auto& live = Drawers();
        // Looked up again before use, because an earlier drawer may have removed or destroyed this
        // one. Drawers added during the pass wait for the next call.
        if (std::find(live.begin(), live.end(), d) != live.end()) d->DrawOverlay(batch);
    }
}

size_t Overlays::count() { return Drawers().size(); }
