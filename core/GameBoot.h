#pragma once

#include "platform/LaunchOptions.h"

class Engine;

/// Starts the game inside a running engine: everything the desktop and phone
/// entry points share.
class GameBoot {
public:
    GameBoot(Engine& engine, const LaunchOptions& options) : engine_(engine), options_(options) {}
    /// Flushes and closes the stored settings.
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;
    /// False, with a log line, when the game cannot start at all.
    bool Start();

private:
    Engine& engine_;
    LaunchOptions options_;
};
