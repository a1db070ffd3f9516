#pragma once

#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Camera;
class Image;
class RenderTexture;
class SkinPreview;
class SpriteAtlas;

/// Shows one of the game manager's turning car previews inside a screen: while
/// the slot's image is shown, a camera of its own films the preview (standing on
/// its turntable away from the stage) into a picture that the image draws, so
/// the car sits in the screen's layout between its other widgets.
///
/// The preview is dressed in the car and paint in use each time the slot appears,
/// and is shown while any slot shows it; of several slots showing one preview only
/// the one that appeared last films it (a screen over another covers the older).
class PreviewSlot : public Component {
public:
    /// Films the paint preview instead of the model preview.
    bool colorPreview = false;
    /// Where the camera stands from the preview, in the preview's parent space (units).
    Vec3 cameraOffset{0.0f, 2.4f, -7.5f};
    /// The point above the preview's base the camera looks at (units).
    float lookHeight = 0.55f;
    /// Vertical field of view of the camera, in degrees.
    float fieldOfView = 32.0f;
    /// Picture pixels per window pixel the slot covers, as the slot first appears (below 1 saves fill rate).
    float resolution = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

    /// The preview this slot shows, or nullptr.
    SkinPreview* preview() const;
    /// The preview it shows while shown, or nullptr.
    SkinPreview* shownPreview() const { return shown_.Get(); }
    /// The camera filming it, once made.
    Camera* camera() const { return camera_.Get(); }

private:
    void MakeCamera(SkinPreview& target);

    Ref<Camera> camera_;
    std::shared_ptr<RenderTexture> picture_;
    std::shared_ptr<SpriteAtlas> atlas_;
    std::string atlasName_;
    Ref<SkinPreview> shown_;
};
