#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/data/EnumNames.h"
#include "platform/base/Math.h"

class Material;
class RenderTexture;

/// How a camera starts its picture.
enum class CameraClear {
    Sky,         ///< the scene's sky gradient
    SolidColor,  ///< `clearColor`
    DepthOnly,   ///< keep the colour, clear depth
};

GAME_ENUM(CameraClear, {"Sky", CameraClear::Sky}, {"SolidColor", CameraClear::SolidColor},
          {"DepthOnly", CameraClear::DepthOnly});

/// A perspective view from its object's transform (looking along its +z). A camera
/// with a target texture draws into it before the main camera draws the screen; one
/// whose picture is shown only by opaque surfaces that sample it at their place on
/// screen (a portal's) is drawn straight into the main view, where those surfaces are.
class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    /// Near and far clip distances in units.
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color clearColor{0.47f, 0.75f, 0.96f, 1.0f};
    CameraClear clear = CameraClear::Sky;
    /// Draw order among cameras of the same target: lower first.
    float depth = 0.0f;
    /// Objects on layers whose bit is set are drawn (all by default).
    uint32_t cullingMask = 0xffffffffu;
    /// Draws into this texture instead of the screen; empty: the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    /// A texture camera draws only while a surface of the main view shows its
    /// picture; set, it draws whenever it is active (a picture that a screen shows).
    bool drawUnseen = false;
    /// The material of the surfaces that show this camera's picture, when several cameras
    /// share one target (a portal's entry and exit views): the camera then draws only while
    /// a surface of that material is on screen, and only where those surfaces are. Empty:
    /// any surface showing the target counts.
    std::shared_ptr<const Material> surfaceMaterial;

    /// The camera that draws the screen: the first active one tagged "MainCamera",
    /// else the first active camera without a target; nullptr when there is none.
    static Camera* main();
    /// A new object "Main Camera", tagged as the main camera, whose camera clears to `clearColor`.
    static Camera& CreateMain(const Color& clearColor);

    /// View matrix (world to camera, left-handed: the camera looks along +z).
    Mat4 ViewMatrix() const;
    /// Projection for an aspect of width / height (GL clip space, depth -1..1).
    Mat4 ProjectionMatrix(float aspect) const;
    /// Where a world point lands in pixels (origin bottom-left) for a target of that size; z is the
    /// distance along the view axis (negative: behind the camera).
    Vec3 WorldToScreenPoint(const Vec3& world, float width, float height) const;

    // Kept in the list of enabled ones (ActiveList) while enabled.
    void OnEnable() override;
    void OnDisable() override;
};
