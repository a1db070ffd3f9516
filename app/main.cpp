// The desktop entry point: builds the engine, starts the game, runs the loop.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutoplaySession.h"
#include "core/GameBoot.h"
#include "platform/host/DesktopHost.h"
#include "platform/scene/Engine.h"
#include "platform/host/LaunchOptions.h"
#include "platform/base/Log.h"
#include "platform/render/RenderTestScene.h"
#include "platform/ui/UITestScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/RaceTestScene.h"
#include "services/AudioTestScene.h"
#include "services/EffectsTestScene.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseLaunchOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "downhill: %s\n%s", error.c_str(), LaunchUsage().c_str());
        return 2;
    }
    if (options->showHelp) {
        std::fputs(LaunchUsage().c_str(), stdout);
        return 0;
    }
    if (options->verbose) Log::SetConsoleLevel(LogLevel::Debug);
    if (!AutoplaySession::Prepare(*options, error)) {
        std::fprintf(stderr, "downhill: %s\n", error.c_str());
        return 1;
    }

    EngineConfig config;
    config.randomSeed = options->seed;
    Engine engine(config);
    DesktopHost host(engine, *options);
    if (!host.Open()) return 1;
    if (options->testScene == "render") {
        BuildRenderTestScene(*options);
        return host.Run();
    }
    if (options->testScene == "ui") {
        BuildUITestScene(*options);
        return host.Run();
    }
    if (options->testScene == "audio") {
        BuildAudioTestScene(*options);
        return host.Run();
    }
    if (options->testScene == "fx") {
        BuildEffectsTestScene(*options);
        return host.Run();
    }
    if (options->testScene == "race" || options->testScene == "race-auto") {
        auto physics = BuildRaceTestScene(engine, *options);
        return host.Run();
    }
    // The bot and the benchmark come before the game's own objects (their probe times every step).
    std::optional<AutoplaySession> session;
    if (AutoplaySession::Wanted(*options))
        session.emplace(*options, [&host](const std::string& path) { host.RequestScreenshot(path); });
    GameBoot boot(engine, *options);
    if (!boot.Start()) return 1;
    if (!session) return host.Run();
    session->Begin();
    return session->End(host.Run());
}
