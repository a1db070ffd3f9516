#pragma once

#include <memory>
#include <string>

class Engine;
class OptionTable;
class PhysicsWorld;
struct LaunchOptions;

/// `--test-scene NAME`: a built-in scene shown in place of the game.
struct TestSceneOption {
    std::string name;  ///< "render", "ui", "audio", "fx", "race" or "race-auto"; empty: the game

    bool chosen() const { return !name.empty(); }

    /// Offers --test-scene to the program's table.
    static void AddTo(OptionTable& table, TestSceneOption& option);
    /// Builds the chosen scene in the running engine. What it returns (the race's
    /// physics world, or nothing) must outlive the run.
    std::unique_ptr<PhysicsWorld> Build(Engine& engine, const LaunchOptions& launch) const;
};
