#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class TextLabel;

/// First-time tips in the race (on the race display, under its UIGameplay), each
/// shown once in the player's career and
/// remembered in the store under a key of its own: the first entry portal ahead,
/// the first red portal or slowing zone ahead, the first finish gauge. A tip is a
/// banner on the road below the car (the road ahead and the gauge stay in view) for
/// a few seconds of real time; it takes no touches and never stops the race, and it
/// comes early enough to be read before the thing it is about.
class RaceTips : public Component {
public:
    /// The banner (shown while a tip is up) and its text.
    Ref<GameObject> banner;
    Ref<TextLabel> text;

    /// How far ahead (units down the stage) a portal or a red zone brings up its tip:
    /// about two seconds at cruising speed.
    static constexpr float AHEAD = 80.0f;
    /// How long a tip stays, in real seconds (the gauge's tip comes in slow motion).
    static constexpr float SHOW_SECONDS = 3.0f;

    enum class Tip { Portal, Red, Gauge };
    /// The store key that remembers a tip was shown.
    static const char* KeyOf(Tip tip);
    static const char* TextOf(Tip tip);
    /// Whether the tip was already shown (now or in an earlier run).
    static bool Seen(Tip tip);

    void OnEnable() override;
    void Update() override;

private:
    /// Shows the tip once; false when it was already seen.
    bool Offer(Tip tip);
    /// The depths of the stage's red portals and slowing zones, read once per race.
    void ReadStage();

    const void* stageRead_ = nullptr;
    std::vector<float> redAt_;
    float shownFor_ = -1.0f;
    Tip shown_ = Tip::Portal;
};
