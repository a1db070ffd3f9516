#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SpriteCanvas.h"

/// The sprites of the main menu, the shop and the dialogs, and the pictures of
/// the five stage themes. The generator adds them to its atlases.
namespace spritegen {

struct SpriteDef {
    std::string name;
    int width = 0;
    int height = 0;
    std::function<void(Canvas&)> draw;
    /// Nine-slice border in pixels: left, bottom, right, top (all 0: not sliced).
    int border[4] = {0, 0, 0, 0};
};

/// Shop item frames, in-use mark, paint swatch, switch parts, counters, ribbons,
/// light rays, the level pips and dialog panels: the Menu atlas.
std::vector<SpriteDef> MenuSprites();

/// One picture per band of ten stages, in band order: desert, beach, jungle,
/// snow, mountain. The whole Environments atlas.
std::vector<SpriteDef> EnvironmentPictures();

/// Side views of the six car models, by car id: the whole Cars atlas.
std::vector<SpriteDef> CarThumbnails();

}  // namespace spritegen
