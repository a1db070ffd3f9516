#pragma once

class Image;
class RectTransform;

/// The slide of an on/off switch shared by the settings and pause dialogs: the knob
/// glides to local x = +knobX (on) or -knobX (off) while the "on" background fades
/// in or out. A slide already under way gives way to the new one.
namespace switchanim {
void Move(RectTransform* knob, Image* backgroundOn, bool on, float knobX, float seconds, bool realTime);
}  // namespace switchanim
