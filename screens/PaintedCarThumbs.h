#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Image;

/// Keeps the shop's car pictures in the paint in use: each picture's paint layer
/// takes the colour of the paint tab's swatch for the chosen paint, as soon as the
/// choice changes (a selection or a paint won).
class PaintedCarThumbs : public Component {
public:
    /// The paint layer of every car picture.
    std::vector<Ref<Image>> paints;
    /// The paint tab's swatches, by paint id.
    std::vector<Ref<Image>> swatches;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply(int paint);

    int applied_ = -1;
};
