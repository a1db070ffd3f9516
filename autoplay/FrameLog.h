#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GLRenderer;

/// A line per frame of the benchmark's race, to find what makes a frame long: what
/// the frame cost and what it did (camera passes, draw calls, uploads and programs
/// built, particles alive and the screens' worth of effect quads drawn, trails,
/// speed lines, UI widgets laid out again, allocations) and the CPU time all the
/// process's threads spent on it (the rendering threads' work, which the machine's
/// load stretches less than the wall time). Only made when
/// `DOWNHILL_FRAME_LOG` names a file; the run then writes it as tab-separated
/// columns when the race ends. Without it nothing is sampled.
class FrameLog {
public:
    /// The file `DOWNHILL_FRAME_LOG` names, or empty.
    static std::string RequestedPath();

    explicit FrameLog(std::string path);

    /// The renderer whose last frame is read (none headless).
    void Watch(const GLRenderer* renderer) { renderer_ = renderer; }
    /// Takes the figures of the frame that just ended.
    void Sample(uint64_t frame, double gameSeconds, double ms, int physicsSteps);
    /// Drops the rows so far; the next row counts from now.
    void Clear();
    /// Writes the rows; false with a log line when the file cannot be written.
    bool Write() const;

private:
    struct Row {
        uint64_t frame;
        double gameSeconds;
        float timeScale;
        double ms;
        double cpuMs;  ///< the process's CPU time in the frame, all threads (the driver's too)
        int steps;
        int passes, skippedPasses, drawCalls, triangles, uiQuads;
        uint64_t meshUploads, textureUploads, programs;
        int particles, particleSystems, effectQuads;
        float effectScreens, effectScreensWanted;
        int trails;
        float speedLines;
        int uiRebuilt;
        uint64_t allocations;
    };
    std::string path_;
    const GLRenderer* renderer_ = nullptr;
    std::vector<Row> rows_;
    uint64_t meshes_ = 0, textures_ = 0, programs_ = 0;
    uint64_t allocations_ = 0;
    double cpuMark_ = 0.0;
};
