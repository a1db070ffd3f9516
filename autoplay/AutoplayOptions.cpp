/*
 * Reads the bot's and the benchmark's options in two steps: the handlers from AddTo store each
 * value during parsing, then Check judges the combinations once all are known. The handlers keep a
 * reference to `options`, so it must outlive the parse.
 */
#include "autoplay/AutoplayOptions.h"

#include <charconv>

#include "platform/host/LaunchOptions.h"
#include "platform/host/OptionTable.h"

void AutoplayOptions::AddTo(OptionTable& table, AutoplayOptions& options) {
    table.AddValue("--autoplay", "N", "a bot plays N whole loops through the pointer, one JSON line per race",
                   [&options](const std::string& v, std::string& error) {
                       auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), options.loops);
                       // The end pointer must reach the end of the text: "3x" parses as 3 but
                       // stops at the x, so it is refused.
                       if (ec == std::errc() && ptr == v.data() + v.size() && options.loops >= 1) return true;
                       error = "--autoplay needs a whole number of loops of at least 1, got '" + v + "'";
                       return false;
                   });
    table.AddValue("--autoplay-shots", "DIR", "the bot writes its screenshots (menu.png, race.png, gauge.png, result.png...) into DIR",
                   [&options](const std::string& v, std::string&) {
                       options.shotsFolder = v;
                       return true;
                   });
    table.AddFlag("--bench", "play the fixed benchmark race and print its figures as JSON",
                  [&options] { options.bench = true; });
}

bool AutoplayOptions::Check(const LaunchOptions& launch, std::string& error) const {
    if (bench && loops > 0) {
        error = "--bench plays its own race; it cannot be combined with --autoplay";
        return false;
    }
    // Shots with --bench alone are refused here too, since loops is still 0.
    if (!shotsFolder.empty() && (loops < 1 || launch.headless)) {
        error = "--autoplay-shots needs --autoplay and a window";
        return false;
    }
    return true;
}
