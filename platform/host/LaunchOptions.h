#pragma once

#include <cstdint>
#include <string>

class OptionTable;

/// What the command line asks of the engine: the host's window and frames, the
/// random seed, the data and asset folders, the log.
struct LaunchOptions {
    bool headless = false;         ///< no window, no GL, no audio device
    int frames = -1;               ///< stop after this many frames (-1: run until quit)
    std::string screenshotPath;    ///< write a PNG of the last frame here
    std::string dataFile;          ///< stored settings file (default: the user's data folder)
    std::string assetDir;          ///< built asset folder (default: next to the program)
    bool gles = false;             ///< ask for a GLES 3.0 context instead of GL 3.3 core
    uint64_t seed = 0;             ///< random seed (0: from the clock)
    bool verbose = false;          ///< show debug log lines
    int width = 540;
    int height = 960;
    /// Frames are not paced and each advances 1/60 s of game time, window or not,
    /// so that a run with the same seed and input replays exactly.
    bool fixedFrames = false;
};

/// Offers the engine's options (--headless, --frames, --size, ...) to the program's table.
void AddLaunchOptions(OptionTable& table, LaunchOptions& options);
/// After parsing: false with `error` when the options cannot go together.
bool CheckLaunchOptions(const LaunchOptions& options, std::string& error);
