#pragma once

#include <vector>

#include "platform/ui/Graphic.h"

/// The speed lines' streaks as one widget: every streak is a thin rectangle pointing
/// out from the middle of the widget, all laid out together (one widget to lay out
/// again as they rush, not one per streak). Canvas units, like every widget.
class SpeedStreaks : public Graphic {
public:
    struct Streak {
        float angle = 0.0f;     ///< degrees, 0 to the right; the streak points that way
        float distance = 0.0f;  ///< from the middle to the streak's centre, canvas units
        float alpha = 0.0f;     ///< its own opacity (times the widget's colour)
    };
    std::vector<Streak> streaks;
    /// Length and width of every streak, canvas units.
    float length = 260.0f;
    float width = 7.0f;
    /// Vertical distances are stretched by this, so the streaks spread over a tall screen.
    float verticalStretch = 1.6f;

    void AppendDraw(UIDrawList& list, const UIDrawContext& context) const override;
    void HashLook(UILookHash& hash) const override;
};
