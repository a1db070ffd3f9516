#pragma once

#include <string>

class GameObject;

/// What the player sees when the game's own data is too damaged to play (the start
/// scene, or every stage, cannot be built): a plain screen that says so, instead of
/// an empty world. Built in code, so it needs nothing from the asset folder but
/// the font (without it the screen is still drawn, without text).
class DataErrorScreen {
public:
    /// The first line the screen shows.
    static constexpr const char* kTitle = "The game's data is damaged";

    /// Shows the screen (once; later calls only add their detail to the log) with
    /// `detail` under the title. Returns the screen's root.
    static GameObject* Show(const std::string& detail);
};
