#pragma once

#include "platform/host/LaunchOptions.h"

class Engine;
class GameObject;

/// Starts the game inside a running engine: everything the desktop and phone
/// entry points share.
class GameBoot {
public:
    GameBoot(Engine& engine, const LaunchOptions& options);
    /// Flushes and closes the stored settings.
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;
    /// False, with a log line, when the game cannot start at all.
    bool Start();
    /// Builds the start scene (Scenes/Main) from the asset folder; nullptr, with a
    /// log line and the data error screen, when it is missing or broken.
    static GameObject* LoadStartScene();

private:
    Engine& engine_;
    LaunchOptions options_;
};
