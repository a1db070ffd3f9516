#pragma once

class UIGameplay;

/// The in-race display as the race reaches it: through the screen manager that
/// is already running. The race never brings the screen manager up itself (that
/// would start the game's whole start-up in the middle of a race); without one,
/// as in a race run on its own, there is nothing to show and the calls are skipped.
class RaceScreens {
public:
    static UIGameplay* Gameplay();
};
