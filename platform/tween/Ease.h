#pragma once

/// Shapes of a tween's progress over its duration.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace ease {
/// The eased progress of `t` in [0, 1]; 0 maps to 0 and 1 to 1 for every ease
/// (back and elastic overshoot in between).
float Evaluate(Ease ease, float t);
}  // namespace ease
