/*
 * Spins a display object a little each frame and can hide all its listed skins.
 */
#include "race/GetSkin.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

void GetSkin::Update() {
    const Quat turn = glm::angleAxis(ROTATION_SPEED * Time::deltaTime() * math::kDegToRad, math::Up());
    // Multiplying from the left turns about the world's axis; normalizing stops rounding errors
    // building up.
    transform().SetRotation(glm::normalize(turn * transform().rotation()));
}

void GetSkin::ChangeSkin() {
    for (const auto& ref : skins) {
        if (GameObject* object = ref.Get()) object->SetActive(false);
    }
}

GAME_COMPONENT(GetSkin, field("skins", &GetSkin::skins));
