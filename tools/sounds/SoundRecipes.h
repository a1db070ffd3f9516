#pragma once

#include <vector>

#include "Synth.h"

/// One clip of the game: its resource name, how it is made, how loud it peaks
/// (of full scale; modest so that several effects together do not clip) and
/// whether it is a loop (which must repeat without a click).
struct SoundRecipe {
    const char* name;
    synth::Buffer (*make)();
    double peak;
    bool loop;
};

/// The 16 effects in the order of the game's effect table, then the two loops.
const std::vector<SoundRecipe>& SoundRecipes();
