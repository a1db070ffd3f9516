#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What the command line asked for.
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
    bool showHelp = false;
    std::string testScene;         ///< a built-in test scene instead of the game ("render", "ui", "audio", "fx")
    /// Frames are not paced and each advances 1/60 s of game time, window or not,
    /// so that a run with the same seed and input replays exactly.
    bool fixedFrames = false;
    int autoplay = 0;              ///< whole loops the bot plays before the game quits (0: no bot)
    std::string autoplayShots;     ///< folder for the bot's screenshots of the menu, race and finish gauge
    bool bench = false;            ///< play the fixed benchmark race and print its figures
};

/// Parses the arguments; on a bad argument returns nothing and sets `error`.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error);
/// The usage text printed by --help.
std::string LaunchUsage();
