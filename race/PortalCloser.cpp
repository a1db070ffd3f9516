/*
 * Closing runs in two passes: the stage's hierarchy is searched for objects tagged as entry
 * portals, then each one found is shut. Shutting turns off its colliders, its texture feed and its
 * view cameras, and repaints its surface with one material shared by all closed portals.
 */
#include "race/PortalCloser.h"

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "race/Portal.h"
#include "race/PortalTextureCamera.h"
#include "race/RaceContent.h"

namespace {

// Built on the first call and kept for the program's life, so closing more portals makes no more
// materials.
const MaterialHandle& ShutSurface() {
    // Dark slate, unlit: reads as a closed door against the blue frame and the road.
    static const MaterialHandle shut = Material::Make(Color(0.16f, 0.17f, 0.2f, 1.0f), ShadingMode::Unlit, "PortalShut");
    return shut;
}

void Close(GameObject& portal) {
    for (Collider* trigger : portal.GetComponents<Collider>()) trigger->SetEnabled(false);
    if (auto* feed = portal.GetComponent<PortalTextureCamera>()) feed->SetEnabled(false);
    for (Camera* view : portal.GetComponentsInChildren<Camera>(true)) view->gameObject().SetActive(false);
    // A gate without a `Portal` component or surface still loses its triggers and cameras; just
    // the repainting is skipped.
    if (auto* gate = portal.GetComponent<Portal>(); gate && gate->texture) {
        GameObject& surface = *gate->texture;
        surface.SetActive(true);  // shown closed even where the view surface was switched off
        for (MeshRenderer* renderer : surface.GetComponentsInChildren<MeshRenderer>(true))
            renderer->material = ShutSurface();
    }
}

// Walks depth first and includes `at` itself, so a stage whose root carries the tag is found too.
void FindEntries(Transform& at, std::vector<GameObject*>& out) {
    if (at.gameObject().CompareTag(RaceTags::PortalEnter)) out.push_back(&at.gameObject());
    for (Transform* child : at.children()) FindEntries(*child, out);
}

}  // namespace

int PortalCloser::CloseEntries(GameObject& stage) {
    int closed = 0;
    std::vector<GameObject*> entries;
    FindEntries(stage.transform(), entries);
    for (GameObject* portal : entries) {
        Close(*portal);
        ++closed;
    }
    return closed;
}
