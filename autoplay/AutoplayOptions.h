#pragma once

#include <string>

class OptionTable;
struct LaunchOptions;

/// What the command line asks of the bot and the benchmark.
struct AutoplayOptions {
    int loops = 0;             ///< whole loops the bot plays before the game quits (0: no bot)
    std::string shotsFolder;   ///< folder for the bot's screenshots of the menu, race and finish gauge
    bool bench = false;        ///< play the fixed benchmark race and print its figures

    /// The bot or the benchmark runs.
    bool wanted() const { return loops > 0 || bench; }

    /// Offers --autoplay, --autoplay-shots and --bench to the program's table.
    static void AddTo(OptionTable& table, AutoplayOptions& options);
    /// After parsing: false with `error` when the options cannot go together (with the
    /// engine's too: the shots need a window).
    bool Check(const LaunchOptions& launch, std::string& error) const;
};
