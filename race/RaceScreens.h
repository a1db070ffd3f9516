#pragma once

class Camera;
class UIGameplay;

/// The in-race display as the race reaches it: through the screen manager that
/// is already running. The race never brings the screen manager up itself (that
/// would start the game's whole start-up in the middle of a race); without one,
/// as in a race run on its own, there is nothing to show and the calls are skipped.
class RaceScreens {
public:
    static UIGameplay* Gameplay();
};

/// The camera that films the race (the game manager's), else the scene's main camera.
/// The cars turn their floating labels to it every step: no scene search for it each time.
Camera* RaceCamera();
