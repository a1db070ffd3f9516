#pragma once

#include <functional>
#include <memory>
#include <string>

#include "autoplay/AutoplayOptions.h"
#include "autoplay/RaceRecord.h"
#include "platform/host/LaunchOptions.h"

class AutoPlayer;
class FrameLog;
class FrameProbe;
class GLRenderer;

/// What `--autoplay N` and `--bench` add to a run of the game: the bot, the frame
/// probe, the benchmark's own store and fixed race, and what they print.
///
///   AutoplaySession::Prepare(autoplay, launch, error); // before the engine exists
///   AutoplaySession session(launch, autoplay, shot);    // after the engine, before the game starts
///   ... GameBoot::Start() ...
///   session.Begin();                        // after the game started, before the loop
///   return session.End(host.Run());
class AutoplaySession {
public:
    /// Stage and seed of the benchmark race.
    static constexpr int kBenchStage = 12;
    static constexpr uint64_t kBenchSeed = 1223;

    /// Fixes what the run needs of the engine before anything is built: the
    /// benchmark's fixed frames, its seed and its own store in a temporary folder.
    /// False with a message when it cannot.
    static bool Prepare(const AutoplayOptions& autoplay, LaunchOptions& launch, std::string& error);

    AutoplaySession(const LaunchOptions& launch, const AutoplayOptions& autoplay,
                    std::function<void(const std::string&)> screenshot);
    ~AutoplaySession();
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    /// The renderer whose frames the benchmark reads: the draw calls of each race frame,
    /// and the frame log (kept only when `DOWNHILL_FRAME_LOG` names a file).
    void WatchRenderer(const GLRenderer* renderer);
    /// After the store is open: the benchmark's record, then the bot.
    void Begin();
    /// After the loop: prints the benchmark's figures, removes its store; the exit code.
    int End(int hostExitCode);

private:
    void PrintBench();

    LaunchOptions options_;
    AutoplayOptions autoplay_;
    std::function<void(const std::string&)> screenshot_;
    FrameProbe* probe_ = nullptr;
    std::unique_ptr<FrameLog> frameLog_;
    AutoPlayer* bot_ = nullptr;
    RaceRecord benchRace_;
    bool benchRaceDone_ = false;
    double menuReadySeconds_ = -1.0;
    double menuReadyLessWaitsSeconds_ = -1.0;
    /// Time to the first frame plus what the start-up's frames ran past their 1/60 s each.
    double menuReadyBeyondPacedWaitsSeconds_ = -1.0;
    double menuReadyGameSeconds_ = -1.0;
    size_t racePeakBytes_ = 0;
};
