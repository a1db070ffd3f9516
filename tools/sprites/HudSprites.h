#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SpriteCanvas.h"

/// The in-race display's and the result screens' own pictures.
namespace hudsprites {

/// One picture of the HUD atlas.
struct Sprite {
    std::string name;
    int width;
    int height;
    std::function<void(spritegen::Canvas&)> draw;
    int border[4] = {0, 0, 0, 0};  ///< nine-slice insets: left bottom right top
};

/// The HUD atlas in index order. Rich-text labels with this atlas as their sprite
/// set pick by index: 0 and 10 are the coin, 3 the coin with a tick (collected).
std::vector<Sprite> Sprites();

/// A gold coin; `collected` adds a green tick.
void Coin(spritegen::Canvas& c, bool collected);
/// The finish gauge face, painted from the game's launch band table. The needle
/// turns about the hub, which sits at kHubX, kHubY (pixels from the top-left).
void GaugeFace(spritegen::Canvas& c);
/// The needle, pointing up; it turns about kNeedleHubY pixels above its bottom edge.
void GaugeNeedle(spritegen::Canvas& c);
/// A gloved hand with its index finger pointing up-left, for the tutorial.
void TutorialHand(spritegen::Canvas& c);
/// A double-headed sideways arrow (drag to steer).
void SteerArrows(spritegen::Canvas& c);
/// A soft ring that pulses under the finger (hold to go).
void TouchRing(spritegen::Canvas& c);
/// The trophy for placings below third: a blue ribbon medal.
void Medal(spritegen::Canvas& c);
/// A chequered finish flag on a pole.
void FinishFlag(spritegen::Canvas& c);
/// Rounded bar of a leaderboard row (white, tinted by the widget).
void RowBar(spritegen::Canvas& c);
/// A burst of rays behind the trophy (white, tinted by the widget).
void Rays(spritegen::Canvas& c);

inline constexpr int kFaceWidth = 640;
inline constexpr int kFaceHeight = 400;
inline constexpr float kHubX = 320.0f;
inline constexpr float kHubY = 356.0f;
inline constexpr int kNeedleWidth = 48;
inline constexpr int kNeedleHeight = 240;
inline constexpr float kNeedleHubY = 24.0f;

}  // namespace hudsprites
