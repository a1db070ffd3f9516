/*
 * Measures frames and physics steps from the engine's own callbacks. FixedUpdate and Update both
 * report to NoteFrame, where the first call with a new frame number closes the previous frame.
 * FixedUpdate also opens a step, which the StepEnd system closes through EndStep.
 */
#include "autoplay/FrameProbe.h"

#include "autoplay/FrameLog.h"
#include "autoplay/ProcessStats.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineSystem.h"

namespace {
double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

struct FrameProbe::StepEnd : EngineSystem {
    explicit StepEnd(FrameProbe& probe) : owner(probe) {}
    void PhysicsStep(float) override { owner.EndStep(); }
    FrameProbe& owner;
};

FrameProbe::FrameProbe() = default;

FrameProbe::~FrameProbe() {
    // OnDestroy empties stepEnd_, so this acts only when that did not run, and only while an
    // engine still exists.
    if (stepEnd_ && Engine::Current()) Engine::Current()->RemoveSystem(*stepEnd_);
}

void FrameProbe::Start() {
    // By the first frame the physics world has registered itself: this system comes after it.
    stepEnd_ = std::make_unique<StepEnd>(*this);
    Engine::Get().AddSystem(*stepEnd_);
    NoteFrame();
}

void FrameProbe::OnDestroy() {
    if (stepEnd_) Engine::Get().RemoveSystem(*stepEnd_);
    stepEnd_.reset();
}

void FrameProbe::NoteFrame() {
    Engine& engine = Engine::Get();
    const uint64_t frame = engine.clock().frameCount;
    if (frame == lastFrame_) return;
    const auto now = SteadyClock::now();
    // Zero means no frame has been noted yet, so there is no mark to measure from and only the
    // mark is set.
    if (lastFrame_ != 0) {
        const double ms = Ms(now - frameMark_);
        if (recording_) {
            frameMs_.push_back(ms);
            if (drawCalls) frameDrawCalls_.push_back(drawCalls());
        }
        if (keepStartupLog_) startupFrames_.push_back({engine.clock().realtimeSinceStartup, ms});
        if (firstFrameSeconds_ < 0.0) firstFrameSeconds_ = ProcessStats::SecondsSinceStart();
        if (log_ && recording_) {
            // The row carries the number and step count of the frame that just ended, so both are
            // passed before they are reset.
            log_->Sample(lastFrame_, engine.clock().time, ms, stepsThisFrame_);
            lastFrame_ = frame;
            stepsThisFrame_ = 0;
            frameMark_ = SteadyClock::now();  // the sampling is no part of either frame
            return;
        }
    }
    lastFrame_ = frame;
    stepsThisFrame_ = 0;
    frameMark_ = now;
}

void FrameProbe::FixedUpdate() {
    // Must come before the count: a new frame resets it to 0, and this step then becomes its
    // first.
    NoteFrame();
    ++stepsThisFrame_;
    stepMark_ = SteadyClock::now();
    stepOpen_ = true;
}

void FrameProbe::Update() { NoteFrame(); }

void FrameProbe::EndStep() {
    // Ignores a step end that no FixedUpdate opened, since stepMark_ would be stale.
    if (!stepOpen_) return;
    stepOpen_ = false;
    if (recording_) stepMs_.push_back(Ms(SteadyClock::now() - stepMark_));
}
