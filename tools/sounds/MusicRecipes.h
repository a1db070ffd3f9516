#pragma once

#include <vector>

#include "Synth.h"

/// One music track of the game: its resource name (under Audio/Music/), the key it
/// is in (the held low tonic, its "drone", is the track's signature in the
/// spectrum) and how it is made. Every track is a loop: whatever rings past its end
/// is folded back onto its start, so the end joins the start without a seam.
struct MusicRecipe {
    const char* name;
    /// Frequency of the drone (the tonic two octaves below middle C's octave).
    double droneHz;
    synth::Buffer (*make)();
};

/// The menu's track, then one per theme in stage order (Desert, Beach, Jungle, Snow, Mountain).
const std::vector<MusicRecipe>& MusicRecipes();

/// How loud a track peaks, of full scale: well under the effects (0.26 to 0.36) and the car loops (0.13 to 0.16).
constexpr double kMusicPeak = 0.12;
