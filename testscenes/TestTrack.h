#pragma once

#include <string>

class GameManager;
class LevelController;

/// The small hand-written stage for trying the race before the real stages exist:
/// a start, ramps with their jump triggers, speed zones, a boost pad, coins, an
/// entry portal into a shortcut piece and its exit, a red portal off the line, the
/// finish line, the finish ramp and the finish ground.
class TestTrack {
public:
    static inline const std::string kStage = "Prefabs/Stages/TestTrack";
    static inline const std::string kShortcut = "Prefabs/Shortcut/TestShortcut";

    /// Replaces the current level by the test track, as the level load builds a
    /// stage: race tallies, time scale, physics step, gravity and camera reset; the
    /// old stage and shortcut piece go; the shortcut piece is made 5000 units to the
    /// side and the stage under the game manager's object parent; then the cars are
    /// spawned. Returns the stage's controller, or nullptr (logged) when a template is missing.
    static LevelController* Load(GameManager& gm, const std::string& stage = kStage,
                                 const std::string& shortcut = kShortcut);
};
