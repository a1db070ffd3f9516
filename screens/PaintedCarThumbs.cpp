/*
 * Polls the paint id in use and, when it differs from the last one applied, copies that swatch's
 * colour to the paint layers.
 */
#include "screens/PaintedCarThumbs.h"

#include "core/GameManager.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Image.h"

GAME_COMPONENT(PaintedCarThumbs, field("paints", &PaintedCarThumbs::paints),
               field("swatches", &PaintedCarThumbs::swatches));

// No swatch has this id, so the next LateUpdate applies the paint afresh.
void PaintedCarThumbs::OnEnable() { applied_ = -1; }

void PaintedCarThumbs::LateUpdate() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int paint = gm->SkinUsedColor();
    if (paint != applied_) Apply(paint);
}

void PaintedCarThumbs::Apply(int paint) {
    // Recorded before the checks, so an id without a swatch is not retried each frame.
    applied_ = paint;
    if (paint < 0 || static_cast<size_t>(paint) >= swatches.size()) return;
    const Image* swatch = swatches[static_cast<size_t>(paint)].Get();
    if (!swatch) return;
    for (const Ref<Image>& layer : paints) {
        if (Image* image = layer.Get()) image->color = swatch->color;
    }
}
