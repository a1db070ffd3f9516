#pragma once

#include "platform/ui/Graphic.h"

/// A sprite (or a plain coloured rectangle) that fills its rectangle; it can be
/// nine-sliced or partly filled (progress bars, radial gauges).
class Image : public Graphic {
public:
    /// The sprite by atlas and name; empty draws a plain rectangle of `color`.
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Which edge or corner the fill grows from (0 = left / bottom / first corner).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    /// 0..1; values outside are clamped, a value that is not a number reads as 0.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void AppendDraw(UIDrawList& list, const UIDrawContext& context) const override;
    void HashLook(UILookHash& hash) const override;

private:
    float fillAmount_ = 1.0f;
};
