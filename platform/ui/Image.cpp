/*
 * Turns an image's sprite and fill settings into one draw item, and hashes the same settings so
 * that a changed look can be noticed. Both build on Graphic for the rectangle and colours.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/base/Log.h"
#include "platform/ui/SpriteRefField.h"
#include "platform/ui/UILookHash.h"

void Image::SetFillAmount(float amount) {
    // Tested before the clamp, which would let NaN through because its comparisons with NaN are
    // false.
    if (std::isnan(amount)) {
        Log::Warning("Image: fill amount is not a number; using 0");
        amount = 0.0f;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::AppendDraw(UIDrawList& list, const UIDrawContext& context) const {
    UIDrawItem item = MakeItem(UIDrawItem::Kind::Image, context);
    item.sprite = sprite;
    item.imageType = type;
    item.fillMethod = fillMethod;
    item.fillOrigin = fillOrigin;
    item.fillClockwise = fillClockwise;
    // Other image types draw whole; the stored amount is kept for when the type becomes Filled.
    item.fillAmount = type == ImageType::Filled ? fillAmount_ : 1.0f;
    item.preserveAspect = preserveAspect;
    list.items.push_back(std::move(item));
}

void Image::HashLook(UILookHash& hash) const {
    // A new field copied into the item in AppendDraw must be added here too.
    hash.Add(UIDrawItem::Kind::Image);
    Graphic::HashLook(hash);
    hash.Add(std::string_view(sprite.atlas));
    hash.Add(std::string_view(sprite.name));
    hash.Add(type);
    hash.Add(fillMethod);
    hash.Add(fillOrigin);
    hash.Add(fillClockwise);
    hash.Add(fillAmount_);
    hash.Add(preserveAspect);
}

// fillAmount is registered through its setter, so values set that way are clamped as well.
GAME_COMPONENT(Image, field("color", &Image::color), field("raycastTarget", &Image::raycastTarget),
               field("sprite", &Image::sprite), field("type", &Image::type), field("fillMethod", &Image::fillMethod),
               field("fillOrigin", &Image::fillOrigin), field("fillClockwise", &Image::fillClockwise),
               field("preserveAspect", &Image::preserveAspect),
               property("fillAmount", &Image::fillAmount, &Image::SetFillAmount));
