// The browser entry point: builds the engine and the game, starts the page's frames and
// returns; the game lives on in the page. Launch options come from the page's query
// string (the page turns "?autoplay=1&seed=3" into "--autoplay 1 --seed 3").
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutoplayOptions.h"
#include "autoplay/AutoplaySession.h"
#include "core/GameBoot.h"
#include "platform/base/Log.h"
#include "platform/host/LaunchOptions.h"
#include "platform/host/OptionTable.h"
#include "platform/host/web/WebHost.h"
#include "platform/host/web/WebPage.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace {

/// Everything the game is made of, kept for as long as the page runs it.
struct WebGame {
    explicit WebGame(const LaunchOptions& options)
        : engine(MakeConfig(options)), host(engine, options) {}
    static EngineConfig MakeConfig(const LaunchOptions& options) {
        EngineConfig config;
        config.randomSeed = options.seed;
        config.drawsFrames = !options.headless;
        return config;
    }
    Engine engine;
    WebHost host;
    std::optional<AutoplaySession> session;
    std::unique_ptr<GameBoot> boot;
};

WebGame* game = nullptr;

void Ended(int code) {
    if (game->session) code = game->session->End(code);
    game->boot.reset();  // flushes and closes the store
    Log::Info("the game has ended (exit code " + std::to_string(code) + ")");
    WebPage::GameEnded(code);
}

}  // namespace

int main(int argc, char** argv) {
    LaunchOptions launch;
    AutoplayOptions autoplay;
    bool testSceneAsked = false;
    OptionTable table;
    AddLaunchOptions(table, launch);
    table.AddValue("--test-scene", "NAME", "(the desktop build's; the page starts the game)",
                   [&testSceneAsked](const std::string&, std::string&) { return testSceneAsked = true; });
    AutoplayOptions::AddTo(table, autoplay);
    std::string error;
    if (!table.Parse(std::vector<std::string>(argv + 1, argv + argc), error) || !CheckLaunchOptions(launch, error) ||
        !autoplay.Check(launch, error)) {
        std::fprintf(stderr, "downhill: %s\n%s", error.c_str(), table.Usage().c_str());
        WebPage::GameEnded(2);
        return 2;
    }
    if (launch.verbose) Log::SetConsoleLevel(LogLevel::Debug);
    // The page unpacks the data into /assets before the program starts.
    if (launch.assetDir.empty()) launch.assetDir = "/assets";
    if (testSceneAsked) Log::Warning("test scenes are not part of the web build; starting the game");
    if (!AutoplaySession::Prepare(autoplay, launch, error)) {
        std::fprintf(stderr, "downhill: %s\n", error.c_str());
        WebPage::GameEnded(1);
        return 1;
    }
    game = new WebGame(launch);  // never freed: the page ends the program
    if (!game->host.Open()) {
        WebPage::GameEnded(1);
        return 1;
    }
    if (autoplay.wanted())
        game->session.emplace(launch, autoplay, [](const std::string& path) { game->host.RequestScreenshot(path); });
    game->boot = std::make_unique<GameBoot>(game->engine, launch);
    if (!game->boot->Start()) {
        WebPage::GameEnded(1);
        return 1;
    }
    if (game->session) game->session->Begin();
    game->host.Run(Ended);
    return 0;
}
