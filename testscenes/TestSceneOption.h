#pragma once

#include <string>

class Engine;
class OptionTable;
struct LaunchOptions;

/// `--test-scene NAME`: a built-in scene shown in place of the game.
struct TestSceneOption {
    std::string name;  ///< "render", "ui", "audio", "fx", "race" or "race-auto"; empty: the game

    bool chosen() const { return !name.empty(); }

    /// Offers --test-scene to the program's table.
    static void AddTo(OptionTable& table, TestSceneOption& option);
    /// Builds the chosen scene in the running engine (the race's with the engine's physics world).
    void Build(Engine& engine, const LaunchOptions& launch) const;
};
