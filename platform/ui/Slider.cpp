/*
 * Holds a number clamped to a range and places the fill and handle rectangles to show it. A press
 * or drag becomes a local position, then a fraction of the width, then a value, and ends in Set
 * like the public setters. The number is clamped on reading as well as on writing, because the
 * range fields are public and can change without a call to Set.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/base/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

float Slider::Clamp(float v) const {
    // std::clamp needs its lower bound first, so a reversed range is put in order here.
    // normalizedValue keeps the direction: from 10 to 0, a value of 2 sits at (2 - 10) / -10 =
    // 0.8.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return Clamp(value_); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // NaN would pass through the clamp and compare unequal to everything, so it is stopped before
    // it is stored.
    if (std::isnan(v)) {
        Log::Warning("Slider: value is not a number; keeping " + std::to_string(value()));
        return;
    }
    // Read through the current range: if 8 is stored and maxValue drops to 5, this is 5, and
    // setting 9 then raises no event.
    const float before = value();
    value_ = Clamp(v);
    UpdateVisuals();
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    if (std::fabs(range) < 1e-9f) return 0.0f;
    return std::clamp((value() - minValue) / range, 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchors({0.0f, 0.0f}, {n, 1.0f});
        fill->SetSizeDelta(Vec2(0.0f));
        fill->SetAnchoredPosition(Vec2(0.0f));
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchors({n, 0.0f}, {n, 1.0f});
        handle->SetAnchoredPosition(Vec2(0.0f));
    }
}

void Slider::Start() { UpdateVisuals(); }

void Slider::SetFromPointer(Vec2 position) {
    const RectTransform& rect = rectTransform();
    const Vec3 local = rect.InverseTransformPoint({position.x, position.y, 0.0f});
    const UIRect r = rect.rect();
    // Without a width there is no fraction to compute, so the value is kept.
    if (r.width() <= 0.0f) return;
    const float n = std::clamp((local.x - r.min.x) / r.width(), 0.0f, 1.0f);
    // With r.min.x = -50, width 200 and local.x = 0, n is 50 / 200 = 0.25; on a range of 0 to 10
    // that is 2.5, or 3 with wholeNumbers.
    SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::OnPointerDown(Vec2 position) {
    Selectable::OnPointerDown(position);
    if (IsInteractable()) SetFromPointer(position);
}

void Slider::OnDrag(Vec2 position) {
    if (IsInteractable()) SetFromPointer(position);
}

GAME_COMPONENT(Slider, field("interactable", &Slider::interactable),
               field("targetGraphic", &Slider::targetGraphic), field("normalColor", &Slider::normalColor),
               field("pressedColor", &Slider::pressedColor), field("disabledColor", &Slider::disabledColor),
               field("minValue", &Slider::minValue), field("maxValue", &Slider::maxValue),
               field("wholeNumbers", &Slider::wholeNumbers), field("fillRect", &Slider::fillRect),
               field("handleRect", &Slider::handleRect),
               // After the range and rounding, which its clamping reads.
               property("value", &Slider::value, &Slider::SetValueWithoutNotify));
