#pragma once

#include <memory>
#include <string>

class Engine;
class GameObject;
class LevelController;
struct LaunchOptions;

/// A race on the test track without the screens: the start scene minus its screen
/// manager and canvases (so the game manager, the race camera, the light and the
/// physics settings are the game's own), the test track, and the finish gauge of a
/// race without screens. Used by `--test-scene race` (`race-auto` drives itself; the
/// environment variables RACE_STAGE and RACE_SHORTCUT name another stage and piece, and
/// RACE_DIVE makes the finger hold in the air),
/// the tests and the benchmark.
class RaceTestScene {
public:
    /// The start scene without its screens; nullptr (logged) when it cannot be built.
    static GameObject* BuildStartSceneWithoutScreens();
    /// Start scene, test track, gauge; the race is running when this returns.
    /// nullptr (logged) when the start scene or the track is missing.
    static LevelController* Build(bool autopilot);
    /// As Build, on another stage and shortcut piece.
    static LevelController* Build(bool autopilot, const std::string& stage, const std::string& shortcut);
};

/// The `--test-scene race` scene (`race-auto`: with the autopilot), with the engine's
/// physics world.
void BuildRaceTestScene(Engine& engine, const LaunchOptions& options, bool autopilot);
