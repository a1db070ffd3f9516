#pragma once

class Camera;
class RaceDisplay;
class Transform;

/// The screens as the race reaches them: through the screen manager that is already
/// running. The race never brings the screen manager up itself (that would start the
/// game's whole start-up in the middle of a race); without one, as in a race run on
/// its own, there is nothing to show and the calls are skipped.
///
/// The screens sit above the race, so the race does not name them: the game gives the
/// two look-ups once, where it ties its layers together (game/GameWiring.cpp).
class RaceScreens {
public:
    /// The in-race display, or nullptr.
    static RaceDisplay* Gameplay();
    /// The screens' canvas (the race draws its speed lines on it, under every screen), or nullptr.
    static Transform* Canvas();

    struct Finders {
        RaceDisplay* (*gameplay)() = nullptr;
        Transform* (*canvas)() = nullptr;
    };
    /// Sets the look-ups (a program's fixed wiring, the same for every engine it runs).
    static void Connect(const Finders& finders);

private:
    static Finders& Installed();
};

/// The camera that films the race (the game manager's), else the scene's main camera.
/// The cars turn their floating labels to it every step: no scene search for it each time.
Camera* RaceCamera();
