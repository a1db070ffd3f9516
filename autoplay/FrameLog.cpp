/*
 * Gathers one row per sampled frame in memory and writes the rows out as tab-separated text when
 * asked. Upload, program, allocation and CPU figures come from running totals, so a row holds the
 * difference from marks that Clear sets and Sample moves forward. Renderer, effect and speed-line
 * figures are read from live objects at the moment of sampling, so Sample has to be called before
 * the next frame changes them.
 */
#include "autoplay/FrameLog.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "autoplay/AllocationCount.h"
#include "platform/base/Log.h"
#include "platform/fx/EffectSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GpuUploadCounts.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIRenderer.h"
#include "race/SpeedLines.h"

namespace {
/// The CPU time of all the process's threads so far.
double ProcessCpuMs() { return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC; }
}  // namespace

// A variable that is unset and one that is set to nothing both give the empty path.
std::string FrameLog::RequestedPath() {
    const char* named = std::getenv("DOWNHILL_FRAME_LOG");
    return named && *named ? std::string(named) : std::string();
}

FrameLog::FrameLog(std::string path) : path_(std::move(path)) {
    // Room is taken up front so that a race of up to 8192 frames never moves the rows while it is
    // being timed; Clear keeps this capacity.
    rows_.reserve(8192);
    Clear();
}

// Besides dropping the rows this moves the marks to the present totals; otherwise the first new
// row would be charged with the uploads, allocations and CPU time of everything since the last
// sample.
void FrameLog::Clear() {
    rows_.clear();
    meshes_ = GpuUploadCounts::meshes;
    textures_ = GpuUploadCounts::textures;
    programs_ = GpuUploadCounts::programs;
    allocations_ = AllocationCount::Total();
    cpuMark_ = ProcessCpuMs();
}

void FrameLog::Sample(uint64_t frame, double gameSeconds, double ms, int physicsSteps) {
    // Starts with all figures at zero, which is what a column shows when its renderer, effect
    // system or speed lines do not exist.
    Row r{};
    r.frame = frame;
    r.gameSeconds = gameSeconds;
    r.timeScale = Engine::Get().clock().timeScale;
    r.ms = ms;
    // Taken ahead of the lookups below, so their CPU time does not count towards the frame.
    r.cpuMs = ProcessCpuMs() - cpuMark_;
    r.steps = physicsSteps;
    if (renderer_) {
        const RenderStats& s = renderer_->lastFrameStats();
        r.passes = s.cameraPasses;
        r.skippedPasses = s.skippedPasses;
        r.drawCalls = s.drawCalls;
        r.triangles = s.triangles;
        r.uiQuads = s.uiQuads;
    }
    // With a mark of 40 and a total of 43 the row gets 3, and the mark then moves to 43 for the
    // next row.
    r.meshUploads = GpuUploadCounts::meshes - meshes_;
    r.textureUploads = GpuUploadCounts::textures - textures_;
    r.programs = GpuUploadCounts::programs - programs_;
    meshes_ = GpuUploadCounts::meshes;
    textures_ = GpuUploadCounts::textures;
    programs_ = GpuUploadCounts::programs;
    if (const EffectSystem* effects = EffectSystem::Existing()) {
        r.particles = effects->liveParticleCount();
        r.particleSystems = static_cast<int>(effects->liveSystems().size());
        // Trails without points are left out of the count.
        for (const TrailRenderer* t : effects->trails()) r.trails += t->points().empty() ? 0 : 1;
        const EffectSystem::Drawn& drawn = effects->drawn();
        r.effectQuads = drawn.quads;
        r.effectScreens = drawn.screens;
        r.effectScreensWanted = drawn.screensWanted;
    }
    if (const SpeedLines* lines = Engine::Get().scene().FindFirst<SpeedLines>()) r.speedLines = lines->alpha();
    r.uiRebuilt = UIRenderer::attachedCount() > 0 ? UIRenderer::Instance().rebuiltWidgets() : 0;
    // This frame's allocations, less the row just added when it made the vector grow.
    const uint64_t allocations = AllocationCount::Total();
    r.allocations = allocations - allocations_;
    rows_.push_back(r);
    // Read a second time because push_back may itself allocate: with 100 before it and 101 after,
    // the next row counts from 101.
    allocations_ = AllocationCount::Total();
    cpuMark_ = ProcessCpuMs();  // the sampling is no part of either frame
}

// Replaces an existing file of that name and leaves the rows in memory.
bool FrameLog::Write() const {
    FILE* file = std::fopen(path_.c_str(), "w");
    if (!file) {
        Log::Error("the frame log cannot be written to " + path_);
        return false;
    }
    std::fputs("frame\tgameS\ttimeScale\tms\tcpuMs\tsteps\tpasses\tskipped\tdraws\ttris\tuiQuads\tmeshUp\ttexUp\tprograms\t"
               "particles\tsystems\tfxQuads\tfxScreens\tfxScreensWanted\ttrails\tspeedLines\tuiRebuilt\tallocs\n",
               file);
    for (const Row& r : rows_) {
        // The values must stay in the order of the 23 header names above, or the columns shift
        // under the wrong titles.
        std::fprintf(file, "%llu\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%d\t%d\t%d\t%d\t%d\t%llu\t%llu\t%llu\t%d\t%d\t%d\t%.3f\t%.3f\t%d\t%.3f\t%d\t%llu\n",
                     static_cast<unsigned long long>(r.frame), r.gameSeconds, r.timeScale, r.ms, r.cpuMs, r.steps, r.passes,
                     r.skippedPasses, r.drawCalls, r.triangles, r.uiQuads, static_cast<unsigned long long>(r.meshUploads),
                     static_cast<unsigned long long>(r.textureUploads), static_cast<unsigned long long>(r.programs),
                     r.particles, r.particleSystems, r.effectQuads, r.effectScreens, r.effectScreensWanted, r.trails,
                     r.speedLines, r.uiRebuilt, static_cast<unsigned long long>(r.allocations));
    }
    std::fclose(file);
    return true;
}
