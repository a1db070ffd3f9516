#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/base/Math.h"

/// A soft dark ellipse under its object (cars): drawn in the object's own x-z plane,
/// `drop` units below its origin along its up axis, so it tilts with the car on slopes.
class Texture;

class BlobShadow : public Component {
public:
    /// Half sizes of the ellipse along the object's x and z, in units.
    Vec2 halfSize{1.1f, 2.0f};
    float drop = 0.45f;
    /// Darkness at the centre, 0..1.
    float opacity = 0.45f;

    /// The ellipse's picture: a soft round falloff of alpha on black.
    static std::shared_ptr<Texture> MakePicture();

    // Kept in the list of enabled ones (ActiveList) while enabled.
    void OnEnable() override;
    void OnDisable() override;
};
