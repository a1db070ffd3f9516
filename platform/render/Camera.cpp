/*
 * Picks the camera for the screen and supplies the matrices that take world points to pixels.
 * Enabled cameras enter a shared list, which `main` searches on each call instead of keeping a
 * result. `WorldToScreenPoint` chains the view and projection matrices, so it follows the same
 * clamping as they do.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/ActiveList.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

Camera& Camera::CreateMain(const Color& clearColor) {
    GameObject& object = GameObject::Create("Main Camera");
    object.tag = "MainCamera";
    Camera& camera = object.AddComponent<Camera>();
    camera.clear = CameraClear::SolidColor;
    camera.clearColor = clearColor;
    return camera;
}

Camera* Camera::main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // The first in hierarchy order (on one object, the first of its cameras).
    auto before = [](const Camera* a, const Camera* b) {
        // List order is not relied on: hierarchy order decides between objects, and component
        // order between cameras on one object.
        if (&a->gameObject() != &b->gameObject()) return HierarchyBefore(a->gameObject(), b->gameObject());
        for (const auto& c : a->gameObject().components()) {
            if (c.get() == a) return true;
            if (c.get() == b) return false;
        }
        return false;
    };
    Camera* tagged = nullptr;
    Camera* untargeted = nullptr;
    for (Camera* cam : ActiveList<Camera>::All()) {
        if (!cam->isActiveAndEnabled()) continue;
        // A tagged camera wins over untagged ones even if it has a target texture; only the
        // fallback must be without one.
        if (cam->CompareTag("MainCamera")) {
            if (!tagged || before(cam, tagged)) tagged = cam;
        } else if (!cam->targetTexture && (!untargeted || before(cam, untargeted))) {
            untargeted = cam;
        }
    }
    return tagged ? tagged : untargeted;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Scale is fixed at 1, so a scaled object does not stretch the view.
    return glm::inverse(math::TRS(t.position(), t.rotation(), Vec3(1.0f)));
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Clamping keeps the near plane above zero, the far plane beyond it and the angle under 180
    // degrees, as the projection would otherwise divide by zero or flip.
    const float nearZ = std::max(nearClip, 0.001f);
    const float farZ = std::max(farClip, nearZ + 0.01f);
    return glm::perspectiveLH_NO(glm::radians(glm::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 0.0001f), nearZ,
                                 farZ);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, float width, float height) const {
    const Vec4 viewPos = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix(width / std::max(height, 1.0f)) * viewPos;
    // A point in the camera's own plane has no place on screen; dividing by a w near zero would
    // blow up.
    if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, viewPos.z};
    const Vec3 ndc = Vec3(clip) / clip.w;
    // Maps -1..1 to pixels: x of 0.5 on a width of 800 lands at 600. Behind the camera w is
    // negative and mirrors x and y, so check z before using them.
    return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, viewPos.z};
}

// The target texture is code's to set (portal views make theirs at the screen's size).
void Camera::OnEnable() { ActiveList<Camera>::Add(*this); }

void Camera::OnDisable() {
    ActiveList<Camera>::Remove(*this);
}

GAME_COMPONENT(Camera, field("fieldOfView", &Camera::fieldOfView), field("nearClip", &Camera::nearClip),
               field("farClip", &Camera::farClip), field("clearColor", &Camera::clearColor),
               field("clear", &Camera::clear), field("depth", &Camera::depth),
               field("cullingMask", &Camera::cullingMask));
