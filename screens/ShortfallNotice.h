#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class GameObject;
class TextLabel;

/// On a shop buy button: while the player has too few coins for the next item,
/// a tap on the (not interactable) button is caught, the button shakes and a line
/// above it says how many more coins are needed. It only shows; the purchase
/// itself stays the shop's.
class ShortfallNotice : public Component {
public:
    /// Which tab's next item: the cars' (else the paints').
    bool cars = true;
    /// A clear layer over the button that takes the tap while coins are short.
    Ref<GameObject> catcher;
    /// The bubble above the button (shown for a while) and its line, which says how many more are needed.
    Ref<GameObject> bubble;
    Ref<TextLabel> message;

    /// How long the line stays, real seconds.
    static constexpr float MESSAGE_SECONDS = 1.6f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    /// Shows the catcher exactly while coins are short (each frame, and at once when
    /// the shop refreshes its prices, so no tap meant for the buy button is caught).
    void Refresh();
    /// Coins missing for the next item; 0 when it is affordable or sold out.
    int Shortfall() const;
    /// The answer to a tap: shake and say.
    void Nudge();
    /// "Need 650 more coins"
    static std::string MessageFor(int shortfall);

private:
    float baseX_ = 0.0f;
    bool baseKnown_ = false;
    float messageFor_ = -1.0f;
};
