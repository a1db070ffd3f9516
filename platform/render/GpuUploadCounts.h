#pragma once

#include <cstdint>

/// Running totals of what went to the GPU since the start: meshes and pictures
/// uploaded (first use, or changed data) and shader programs built. A frame that
/// uploads or builds is a likely long one; the benchmark's frame log reads the
/// totals before and after each frame.
struct GpuUploadCounts {
    static inline uint64_t meshes = 0;
    static inline uint64_t textures = 0;
    static inline uint64_t programs = 0;
};
