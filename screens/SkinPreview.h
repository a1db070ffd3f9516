#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

/// A turning 3D car in the menu and the shop, showing one car model or paint.
/// (First form: the calls the shop makes; the preview comes with its issue.)
class SkinPreview : public Component {
public:
    /// One model object per car id.
    std::vector<Ref<GameObject>> skinObj;
    int activeSkinIndex = 0;

    void SetSkin(int skinIndex);
    void SetSkinColor(int skinIndex);
};
