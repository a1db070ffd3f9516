#include "screens/SkinPreview.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

GAME_COMPONENT(SkinPreview, field("skinObj", &SkinPreview::skinObj));

void SkinPreview::SetSkin(int skinIndex) {
    for (const Ref<GameObject>& model : skinObj) {
        if (model) model->SetActive(false);
    }
    if (skinIndex >= 0 && skinIndex < static_cast<int>(skinObj.size()) && skinObj[static_cast<size_t>(skinIndex)])
        skinObj[static_cast<size_t>(skinIndex)]->SetActive(true);
    activeSkinIndex = skinIndex;
}

void SkinPreview::SetSkinColor(int /*skinIndex*/) {}
