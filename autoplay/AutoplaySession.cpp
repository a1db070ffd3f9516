#include "autoplay/AutoplaySession.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "autoplay/AutoPlayer.h"
#include "autoplay/FrameLog.h"
#include "autoplay/FrameProbe.h"
#include "autoplay/ProcessStats.h"
#include "autoplay/SampleSummary.h"
#include "core/UserData.h"
#include "platform/base/Log.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/fx/EffectSystem.h"
#include "platform/render/GLRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace {

/// Waits that start-up holds on purpose before the menu: one second after the
/// last preparation, then the switch to the menu 0.4 s later.
constexpr double kStartupWaitSeconds = 1.4;

/// The benchmark's stage: 12, or the one `DOWNHILL_BENCH_STAGE` names (1..50), to time every stage.
int BenchStage() {
    const char* named = std::getenv("DOWNHILL_BENCH_STAGE");
    if (!named || !*named) return AutoplaySession::kBenchStage;
    char* end = nullptr;
    const long stage = std::strtol(named, &end, 10);
    if (*end != '\0' || stage < 1 || stage > 50) {
        Log::Warning(std::string("DOWNHILL_BENCH_STAGE is not a stage from 1 to 50: '") + named + "'; timing stage 12");
        return AutoplaySession::kBenchStage;
    }
    return static_cast<int>(stage);
}

/// `DOWNHILL_FX_BUDGET` sets the effects' screen budget of the benchmark's run (screens
/// of particle area a view draws at most), to measure what the budget saves.
void ApplyEffectsBudget() {
    const char* named = std::getenv("DOWNHILL_FX_BUDGET");
    if (!named || !*named) return;
    char* end = nullptr;
    const float budget = std::strtof(named, &end);
    if (*end != '\0' || !(budget >= 0.0f)) {
        Log::Warning(std::string("DOWNHILL_FX_BUDGET is not a number of screens: '") + named + "'; the budget stays");
        return;
    }
    if (EffectSystem* effects = EffectSystem::Get()) effects->screenBudget = budget;
}

std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() / ("downhill-bench-" + std::to_string(getpid()));
}

/// `value` to `decimals` places (what the figures are worth, and no float noise in the output).
double Round(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

nlohmann::ordered_json Timings(const SampleSummary& s, bool withMedian) {
    nlohmann::ordered_json j;
    j["mean"] = Round(s.mean, 3);
    if (withMedian) j["median"] = Round(s.median, 3);
    j["p99"] = Round(s.p99, 3);
    j["max"] = Round(s.max, 3);
    j["count"] = s.count;
    return j;
}

}  // namespace

bool AutoplaySession::Prepare(const AutoplayOptions& autoplay, LaunchOptions& options, std::string& error) {
    if (!autoplay.bench) return true;
    options.fixedFrames = true;  // a replayable race, timed frame by frame
    // The benchmark never touches the player's progress: it plays on a store of its own.
    if (options.seed == 0) options.seed = kBenchSeed;
    if (options.dataFile.empty()) {
        std::error_code failed;
        const auto folder = BenchFolder();
        std::filesystem::remove_all(folder, failed);
        if (!std::filesystem::create_directories(folder, failed)) {
            error = "cannot make the benchmark's folder " + folder.string() + ": " + failed.message();
            return false;
        }
        options.dataFile = (folder / "settings.db").string();
    }
    return true;
}

AutoplaySession::AutoplaySession(const LaunchOptions& launch, const AutoplayOptions& autoplay,
                                 std::function<void(const std::string&)> screenshot)
    : options_(launch), autoplay_(autoplay), screenshot_(std::move(screenshot)) {
    // Made before the game's own objects, so that its step hook runs first in every step.
    GameObject& probeObject = GameObject::Create("Autoplay");
    probeObject.hideInHierarchy = true;
    probeObject.MarkSurviveSceneLoads();
    probe_ = &probeObject.AddComponent<FrameProbe>();
    if (autoplay_.bench) {
        if (std::string path = FrameLog::RequestedPath(); !path.empty()) {
            frameLog_ = std::make_unique<FrameLog>(std::move(path));
            probe_->AttachLog(frameLog_.get());
        }
    }
}

void AutoplaySession::WatchRenderer(const GLRenderer* renderer) {
    if (frameLog_) frameLog_->Watch(renderer);
    if (renderer) probe_->drawCalls = [renderer] { return renderer->lastFrameStats().drawCalls; };
}

AutoplaySession::~AutoplaySession() {
    if (frameLog_ && !benchRaceDone_) frameLog_->Write();  // a run stopped early (--frames) keeps its frames too
    if (!autoplay_.bench) return;
    std::error_code ignored;
    std::filesystem::remove_all(BenchFolder(), ignored);
}

void AutoplaySession::Begin() {
    if (autoplay_.bench) {
        // A known player: past the tutorial, on the benchmark stage, nothing bought.
        UserData record;
        record.tutorial = false;
        record.level = BenchStage();
        record.Save();
        ApplyEffectsBudget();
    }
    AutoPlayer::Settings settings;
    settings.loops = autoplay_.bench ? 1 : autoplay_.loops;
    settings.useShop = !autoplay_.bench;
    settings.shotsFolder = autoplay_.shotsFolder;
    settings.screenshot = screenshot_;
    GameObject& botObject = GameObject::Create("AutoPlayer");
    botObject.hideInHierarchy = true;
    botObject.MarkSurviveSceneLoads();
    bot_ = &botObject.AddComponent<AutoPlayer>(settings);

    bot_->onMenuReady = [this] {
        menuReadySeconds_ = ProcessStats::SecondsSinceStart();
        // Take away the frames spent in start-up's deliberate waits.
        const double menuClock = Engine::Get().clock().realtimeSinceStartup;
        double waitedMs = 0.0;
        for (const FrameProbe::Frame& f : probe_->startupFrames()) {
            if (f.gameClock > menuClock - kStartupWaitSeconds) waitedMs += f.wallMs;
        }
        menuReadyLessWaitsSeconds_ = menuReadySeconds_ - waitedMs / 1000.0;
        // Every frame of the start-up is 1/60 s of game time, and all of that game time is
        // the start-up's own waiting (each load waits for a physics step, then the 1 s and
        // the 0.4 s). Paced at 60 frames a second, a player waits for those and, beyond
        // them, for the first frame and whatever each later frame took past its 1/60 s.
        const auto& frames = probe_->startupFrames();
        double overrunMs = 0.0;
        for (size_t i = 1; i < frames.size(); ++i) overrunMs += std::max(0.0, frames[i].wallMs - 1000.0 / 60.0);
        menuReadyBeyondPacedWaitsSeconds_ = probe_->firstFrameSeconds() + overrunMs / 1000.0;
        menuReadyGameSeconds_ = menuClock;
        // Played in real time (not the benchmark) this is the start a player sees; less the
        // benchmark's `menuReadyGameSeconds` it is what the start took beyond its waits.
        Log::Info("menu ready " + std::to_string(static_cast<int>(menuReadySeconds_ * 1000.0)) + " ms after the start");
        probe_->StopStartupLog();
    };
    // Only the benchmark reads the frame times: a long autoplay session keeps none of them.
    bot_->onRaceStart = [this](const RaceRecord&) {
        if (frameLog_) frameLog_->Clear();
        probe_->SetRecording(autoplay_.bench);
    };
    bot_->onRaceEnd = [this](const RaceRecord& race) {
        probe_->SetRecording(false);
        if (frameLog_) frameLog_->Write();
        racePeakBytes_ = ProcessStats::PeakResidentBytes();
        benchRace_ = race;
        benchRaceDone_ = true;
    };
    bot_->onLoop = [this](const RaceRecord& done) {
        if (autoplay_.bench) return;
        RaceRecord loop = done;
        if (const size_t resident = ProcessStats::ResidentBytes()) loop.residentMB = double(resident) / (1024.0 * 1024.0);
        std::fputs((loop.ToJsonLine() + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
}

void AutoplaySession::PrintBench() {
    nlohmann::ordered_json j;
    std::string mode = "headless";
    if (!options_.headless) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        mode = std::string(driver ? driver : "window") + " " + std::to_string(options_.width) + "x" +
               std::to_string(options_.height) + (options_.gles ? " GLES" : " GL") + (renderer ? std::string(" on ") + renderer : "");
    }
    j["mode"] = mode;
    const SampleSummary frames = SampleSummary::Of(probe_->frameMs());
    j["frameMs"] = Timings(frames, true);
    // The evenness of the frames: the 99th percentile against the mean, and how many
    // frames took more than 1.4 times the mean.
    j["frameP99OverMean"] = frames.mean > 0.0 ? Round(frames.p99 / frames.mean, 2) : 0.0;
    j["longFrames"] = std::count_if(probe_->frameMs().begin(), probe_->frameMs().end(),
                                    [&frames](double ms) { return ms > 1.4 * frames.mean; });
    // Draw calls a frame over the race, and over its first second (every car still in sight).
    if (const std::vector<int>& calls = probe_->frameDrawCalls(); !calls.empty()) {
        const size_t opening = std::min<size_t>(calls.size(), 60);
        double all = 0.0, first = 0.0;
        for (size_t i = 0; i < calls.size(); ++i) (i < opening ? first : all) += calls[i];
        nlohmann::ordered_json draws;
        draws["mean"] = Round((all + first) / static_cast<double>(calls.size()), 1);
        draws["firstSecondMean"] = Round(first / static_cast<double>(opening), 1);
        draws["max"] = *std::max_element(calls.begin(), calls.end());
        j["drawCallsPerFrame"] = draws;
    }
    j["physicsStepMs"] = Timings(SampleSummary::Of(probe_->stepMs()), false);
    // Game seconds of the race per wall second of its frames.
    double raceWallMs = 0.0;
    for (double ms : probe_->frameMs()) raceWallMs += ms;
    j["raceTimesRealTime"] = raceWallMs > 0.0 ? Round(benchRace_.raceSeconds * 1000.0 / raceWallMs, 1) : 0.0;
    j["levelLoadMs"] = Round(bot_->lastLevelLoadSeconds() * 1000.0, 2);
    j["firstFrameMs"] = Round(probe_->firstFrameSeconds() * 1000.0, 2);
    j["menuReadyMs"] = Round(menuReadySeconds_ * 1000.0, 2);
    j["menuReadyLessWaitsMs"] = Round(menuReadyLessWaitsSeconds_ * 1000.0, 2);
    j["menuReadyGameSeconds"] = Round(menuReadyGameSeconds_, 3);
    j["menuReadyBeyondPacedWaitsMs"] = Round(menuReadyBeyondPacedWaitsSeconds_ * 1000.0, 2);
    j["peakRssMB"] = Round(static_cast<double>(racePeakBytes_) / (1024.0 * 1024.0), 1);
    nlohmann::ordered_json race;
    race["stage"] = benchRace_.stage;
    race["seed"] = options_.seed;
    race["placing"] = benchRace_.placing;
    race["coins"] = benchRace_.coins;
    race["stopZ"] = Round(benchRace_.stopZ, 3);
    race["raceSeconds"] = Round(benchRace_.raceSeconds, 3);
    j["race"] = race;
    std::fputs((j.dump() + "\n").c_str(), stdout);
    std::fflush(stdout);
}

int AutoplaySession::End(int hostExitCode) {
    if (hostExitCode != 0) return hostExitCode;
    if (bot_->failed()) return 3;
    if (bot_->loopsDone() < (autoplay_.bench ? 1 : autoplay_.loops)) {
        Log::Error("autoplay: the game ended after " + std::to_string(bot_->loopsDone()) + " of its loops");
        return 3;
    }
    if (autoplay_.bench) {
        if (!benchRaceDone_) return 3;
        PrintBench();
    }
    return 0;
}
