// The desktop entry point: builds the engine, starts the game, runs the loop.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutoplayOptions.h"
#include "autoplay/AutoplaySession.h"
#include "core/GameBoot.h"
#include "platform/base/Log.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/LaunchOptions.h"
#include "platform/host/OptionTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "testscenes/TestSceneOption.h"

int main(int argc, char** argv) {
    // Each part reads its own options: the engine, the test scenes, the bot and the benchmark.
    LaunchOptions options;
    TestSceneOption testScene;
    AutoplayOptions autoplay;
    OptionTable table;
    AddLaunchOptions(table, options);
    TestSceneOption::AddTo(table, testScene);
    AutoplayOptions::AddTo(table, autoplay);
    std::string error;
    if (!table.Parse(std::vector<std::string>(argv + 1, argv + argc), error) || !CheckLaunchOptions(options, error) ||
        !autoplay.Check(options, error)) {
        std::fprintf(stderr, "downhill: %s\n%s", error.c_str(), table.Usage().c_str());
        return 2;
    }
    if (table.helpAsked()) {
        std::fputs(table.Usage().c_str(), stdout);
        return 0;
    }
    if (options.verbose) Log::SetConsoleLevel(LogLevel::Debug);
    if (!AutoplaySession::Prepare(autoplay, options, error)) {
        std::fprintf(stderr, "downhill: %s\n", error.c_str());
        return 1;
    }

    EngineConfig config;
    config.randomSeed = options.seed;
    config.drawsFrames = !options.headless;
    Engine engine(config);
    DesktopHost host(engine, options);
    if (!host.Open()) return 1;
    if (testScene.chosen()) {
        testScene.Build(engine, options);
        return host.Run();
    }
    // The bot and the benchmark come before the game's own objects (their probe times every step).
    std::optional<AutoplaySession> session;
    if (autoplay.wanted()) {
        session.emplace(options, autoplay, [&host](const std::string& path) { host.RequestScreenshot(path); });
        session->WatchRenderer(host.renderer());
    }
    GameBoot boot(engine, options);
    if (!boot.Start()) return 1;
    if (!session) return host.Run();
    session->Begin();
    return session->End(host.Run());
}
