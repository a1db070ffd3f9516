#pragma once

class GameManager;
class GameObject;

/// The steps of the game manager's level flow that reach the race and the screens.
/// Both sit above the manager, so it does not name them: the game gives these steps
/// once, where it ties its layers together (game/GameWiring.cpp). Unset, a step does
/// nothing (and every object built counts as a stage).
struct LevelFlowLinks {
    /// At the start of a level load: the race camera back to its start, and the
    /// last level's object (else a first, empty stage object) in place to be replaced.
    void (*resetLevel)(GameManager& game) = nullptr;
    /// True when `made` is a stage a race can run on (it carries a level controller).
    bool (*isStage)(const GameObject& made) = nullptr;
    /// After the build: the level's controllers found and the cars placed.
    void (*bindLevel)(GameManager& game) = nullptr;
    /// The race's cars stand still: nothing drives, falls or meets anything.
    void (*stopCars)(GameManager& game) = nullptr;
    /// The result screen of the race that ended.
    void (*showResult)(bool win) = nullptr;

    static const LevelFlowLinks& Get() { return Installed(); }
    /// Sets the steps (a program's fixed wiring, the same for every engine it runs).
    static void Connect(const LevelFlowLinks& links) { Installed() = links; }

private:
    static LevelFlowLinks& Installed() {
        static LevelFlowLinks links;
        return links;
    }
};
