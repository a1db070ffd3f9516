#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"

class FrameLog;

/// Times the frames and the physics steps of the running game, for the benchmark.
///
/// Put it on an object made before anything else of the game, so that its
/// FixedUpdate runs first in every physics step; the end of a step is marked by an
/// engine system registered after the physics world. A frame lasts from the first
/// hook of one frame to the first hook of the next, which, with unpaced frames,
/// is the whole cost of a frame: events, physics, updates, drawing and showing it.
class FrameProbe : public Component {
public:
    struct Frame {
        double gameClock = 0.0;  ///< the engine's real-time clock at the frame (virtual with fixed frames)
        double wallMs = 0.0;     ///< what the frame cost, in milliseconds
    };

    FrameProbe();
    ~FrameProbe() override;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    /// Frames and steps are kept only while recording; a new recording starts afresh
    /// (a long autoplay session keeps one race's figures, not every race's).
    void SetRecording(bool recording) {
        if (recording && !recording_) {
            frameMs_.clear();
            stepMs_.clear();
            frameDrawCalls_.clear();
        }
        recording_ = recording;
    }
    bool recording() const { return recording_; }
    const std::vector<double>& frameMs() const { return frameMs_; }
    const std::vector<double>& stepMs() const { return stepMs_; }
    /// Draw calls of each recorded frame, when `drawCalls` is set (a window's renderer).
    const std::vector<int>& frameDrawCalls() const { return frameDrawCalls_; }
    /// Reads the draw calls of the frame last drawn.
    std::function<int()> drawCalls;
    /// Every frame since the start, until `StopStartupLog` (for the start-up figures).
    const std::vector<Frame>& startupFrames() const { return startupFrames_; }
    void StopStartupLog() { keepStartupLog_ = false; }
    /// Seconds from the program's start until the first frame had been drawn and
    /// shown; negative until then.
    double firstFrameSeconds() const { return firstFrameSeconds_; }

    void EndStep();

    /// While recording, each frame's figures also go to this log (none: nothing is sampled).
    /// The log must outlive the frames the engine still runs.
    void AttachLog(FrameLog* log) { log_ = log; }

private:
    using SteadyClock = std::chrono::steady_clock;
    void NoteFrame();

    struct StepEnd;
    std::unique_ptr<StepEnd> stepEnd_;
    bool recording_ = false;
    bool keepStartupLog_ = true;
    uint64_t lastFrame_ = 0;
    SteadyClock::time_point frameMark_{};
    SteadyClock::time_point stepMark_{};
    bool stepOpen_ = false;
    int stepsThisFrame_ = 0;
    FrameLog* log_ = nullptr;
    double firstFrameSeconds_ = -1.0;
    std::vector<double> frameMs_;
    std::vector<double> stepMs_;
    std::vector<int> frameDrawCalls_;
    std::vector<Frame> startupFrames_;
};
