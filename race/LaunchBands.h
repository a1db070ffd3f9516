#pragma once

#include <array>

/// The finish gauge's bands: where the needle stops decides how hard the car is
/// launched down the finish ramp (1 the strongest launch, 4 the weakest).
///
/// This one table is read by the game when the player taps (UIGameplay) and by the
/// sprite generator when it paints the gauge face, so the colours under the needle
/// are always the launch the player gets. Keep it free of engine headers: the
/// sprite generator builds without the engine.
namespace launch_bands {

/// One band: the needle's local Z angle z, read in [0, 360), with from < z < to
/// (both bounds excluded) gives `value`.
struct Band {
    float fromDegrees;
    float toDegrees;
    int value;
};

/// Tested in this order. The bands right of the centre (angles read above 180)
/// sit 2 degrees further out than their partners on the left.
inline constexpr std::array<Band, 6> kBands{{
    {18.0f, 35.0f, 4},
    {323.0f, 340.0f, 4},
    {35.0f, 50.0f, 3},
    {300.0f, 323.0f, 3},
    {5.0f, 18.0f, 2},
    {340.0f, 353.0f, 2},
}};

/// Any angle outside the bands: the centre from -7 to 5 degrees, bounds included.
inline constexpr int kCentreValue = 1;
inline constexpr int kWeakestValue = 4;

/// The needle's swing either side of straight up, in degrees.
inline constexpr float kSwingDegrees = 50.0f;

/// The colour the gauge face paints a launch value in (0xRRGGBB): green for the
/// strongest launch through yellow and orange to red for the weakest.
constexpr unsigned ColourOf(int value) {
    switch (value) {
        case 1: return 0x34d65aU;
        case 2: return 0xffd23fU;
        case 3: return 0xff8a2bU;
        default: return 0xf0384aU;
    }
}

/// The launch value for a needle angle read in [0, 360).
constexpr int ValueAt(float zDegrees) {
    for (const Band& band : kBands) {
        if (band.fromDegrees < zDegrees && zDegrees < band.toDegrees) return band.value;
    }
    return kCentreValue;
}

/// An angle read in [0, 360) as signed degrees in (-180, 180]: positive turns the
/// needle left (counter-clockwise on screen), negative right.
constexpr float Signed(float zDegrees) { return zDegrees > 180.0f ? zDegrees - 360.0f : zDegrees; }

}  // namespace launch_bands
