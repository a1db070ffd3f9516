/*
 * Makes one car model per entry of the game manager's list when none are there yet, then shows one
 * of them or changes their paint. SetSkin and SetSkinColor both call EnsureModels first, so they
 * may come in either order. carRender and carMats are filled in step, as SetSkinColor pairs them
 * by index. Viewers are counted, so that one screen leaving does not hide the preview from
 * another.
 */
#include "screens/SkinPreview.h"

#include <string>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/data/Template.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/MaterialField.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

void SkinPreview::SetSkin(int skinIndex) {
    EnsureModels();
    for (const Ref<GameObject>& model : skinObj) {
        if (GameObject* go = model.Get()) go->SetActive(false);
    }
    // An index without a model leaves all of them hidden, yet activeSkinIndex still takes the
    // value asked for.
    if (skinIndex < 0 || static_cast<size_t>(skinIndex) >= skinObj.size() || !skinObj[static_cast<size_t>(skinIndex)]) {
        Log::Warning("SkinPreview: no model " + std::to_string(skinIndex) + " to show");
    } else {
        skinObj[static_cast<size_t>(skinIndex)]->SetActive(true);
    }
    activeSkinIndex = skinIndex;
}

void SkinPreview::SetSkinColor(int skinIndex) {
    EnsureModels();
    for (size_t k = 0; k < carRender.size(); ++k) {
        MeshRenderer* renderer = carRender[k].Get();
        if (!renderer) continue;
        // A renderer without this paint keeps the material it has, and the others are still
        // painted.
        if (k >= carMats.size() || skinIndex < 0 ||
            static_cast<size_t>(skinIndex) >= carMats[k].carMats.size()) {
            Log::Warning("SkinPreview: renderer " + std::to_string(k) + " has no paint " + std::to_string(skinIndex));
            continue;
        }
        renderer->material = carMats[k].carMats[static_cast<size_t>(skinIndex)];
    }
}

void SkinPreview::Update() {
    const Vec3 up = transform().up();
    transform().Rotate(up * (Time::deltaTime() * ROTATION_SPEED));
}

void SkinPreview::EnsureModels() {
    // Models from the screen data or an earlier call are kept. Without a game manager the list
    // stays empty, so a later call tries again.
    if (!skinObj.empty()) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    for (size_t i = 0; i < gm->skins.size(); ++i) {
        const std::shared_ptr<Template>& model = gm->skins[i];
        GameObject* made = model ? model->Instantiate(&transform(), false) : nullptr;
        // A failed model is stored as an empty entry too, so that the position in skinObj stays
        // the car id.
        skinObj.push_back(made);
        if (!made) {
            Log::Warning("SkinPreview: car model " + std::to_string(i) + " could not be made");
            continue;
        }
        made->transform().SetLocalPosition(Vec3(0.0f));
        made->transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The model's first renderer is its body, the one that wears the paint.
        if (MeshRenderer* body = made->GetComponentInChildren<MeshRenderer>(true)) {
            carRender.push_back(body);
            CarMaterial paints;
            // A car without paints still gets an empty entry, or the later entries would slip
            // against carRender. A model with no renderer adds to neither list.
            if (i < gm->carMats.size()) paints.carMats = gm->carMats[i].carMats;
            carMats.push_back(std::move(paints));
        }
    }
}

void SkinPreview::AddViewer() {
    // Only the step from 0 to 1 shows the object; further viewers just raise the count.
    if (viewers_++ == 0) gameObject().SetActive(true);
}

void SkinPreview::RemoveViewer() {
    // The first test keeps a surplus call from taking the count below zero, which would stop the
    // next viewer from showing the preview.
    if (viewers_ > 0 && --viewers_ == 0) gameObject().SetActive(false);
}

GAME_STRUCT(SkinPreview::CarMaterial, field("carMats", &SkinPreview::CarMaterial::carMats));

GAME_COMPONENT(SkinPreview, field("skinObj", &SkinPreview::skinObj), field("activeSkinIndex", &SkinPreview::activeSkinIndex),
               field("carRender", &SkinPreview::carRender), field("carMats", &SkinPreview::carMats));
