#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class GameObject;
class MeshRenderer;
struct Material;

/// A turning 3D car through which the menu and the shop present the selection:
/// one preview shows the selected car model, another the selected paint.
class SkinPreview : public Component {
public:
    /// The paints of one renderer, by colour id.
    struct CarMaterial {
        std::vector<std::shared_ptr<Material>> carMats;
    };

    /// Turning speed in degrees per second.
    static constexpr float ROTATION_SPEED = 50.0f;

    /// One model object per car id.
    std::vector<Ref<GameObject>> skinObj;
    /// The model shown.
    int activeSkinIndex = 0;
    /// The renderers that take the paint.
    std::vector<Ref<MeshRenderer>> carRender;
    /// One entry per renderer of `carRender`, in the same order.
    std::vector<CarMaterial> carMats;

    /// Shows model `skinIndex` alone.
    void SetSkin(int skinIndex);
    /// Gives every paint renderer its material of colour `skinIndex`.
    void SetSkinColor(int skinIndex);
    /// Turns about its own up axis while shown, in game time.
    void Update() override;

    /// With no models in the screen data, makes them from the game manager's car
    /// models (hidden, under this object), with each model's first renderer taking
    /// the paints of that model.
    void EnsureModels();
    /// The screens showing this preview; it is shown while there is one.
    void AddViewer();
    void RemoveViewer();
    int viewers() const { return viewers_; }

private:
    int viewers_ = 0;
};
