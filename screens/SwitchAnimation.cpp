/*
 * Runs the knob's slide and the background's fade as two separate tweens, so either object may be
 * null and the other still moves.
 */
#include "screens/SwitchAnimation.h"

#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace switchanim {

void Move(RectTransform* knob, Image* backgroundOn, bool on, float knobX, float seconds, bool realTime) {
    if (knob) {
        Tween::Kill(*knob);
        // Starting from the present position keeps y and z as they are.
        Vec3 to = knob->localPosition();
        to.x = on ? knobX : -knobX;
        Tween::LocalMove(*knob, to, seconds).SetUpdate(realTime);
    }
    if (backgroundOn) {
        Tween::Kill(*backgroundOn);
        Tween::Fade(*backgroundOn, on ? 1.0f : 0.0f, seconds).SetUpdate(realTime);
    }
}

}  // namespace switchanim
