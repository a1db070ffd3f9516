#pragma once

#include <string>

#include <glm/glm.hpp>

namespace stagegen {

using glm::vec4;

/// What scenery a theme scatters beside its road.
enum class SceneryKind { Desert, Beach, Jungle, Snow, Mountain };

/// The look of one of the five themes: road and ground colours, sky, fog and sun,
/// and the kind of scenery along the track.
struct Theme {
    std::string name;
    SceneryKind scenery;
    vec4 road, roadLine, kerbA, kerbB, shoulder;
    vec4 ground, groundFar, accent;  ///< near and far ground, and a second ground colour for patches
    vec4 skyTop, skyHorizon, skyBottom, fog;
    float fogStart, fogEnd;
    vec4 sun, ambient, skyLight, groundLight;
    float sunIntensity;
    float sunPitch, sunYaw;  ///< degrees
    float density;           ///< scenery items per 100 units of road, both sides together
};

/// The theme of that name; false when there is none.
bool FindTheme(const std::string& name, Theme& out);
/// The theme of a stage number by band of ten: 1-10 Desert, 11-20 Beach, 21-30 Jungle, 31-40 Snow, 41-50 Mountain.
std::string ThemeOfStage(int stage);
/// Colour as the templates write it.
std::string HexString(const vec4& c);

}  // namespace stagegen
