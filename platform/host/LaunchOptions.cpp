/*
 * Describes the engine's command-line options to an OptionTable and checks combinations that no
 * single option can judge. Each entry holds a callback that writes straight into the caller's
 * LaunchOptions while the table parses. CheckLaunchOptions belongs after the parse, when the order
 * of the arguments no longer matters.
 */
#include "platform/host/LaunchOptions.h"

#include <charconv>

#include "platform/host/OptionTable.h"

namespace {

// Succeeds only if the number uses up the whole text: "12x" stops at the x and is refused, as is
// empty text. The field may already be overwritten by then, so a refusal has to end the parse, as
// OptionTable::Parse does.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// The setter keeps a reference to the field, so the LaunchOptions must outlive any parse with the
// table.
OptionTable::ValueSetter Text(std::string& field) {
    return [&field](const std::string& value, std::string&) {
        field = value;
        return true;
    };
}

}  // namespace

void AddLaunchOptions(OptionTable& table, LaunchOptions& options) {
    table.AddFlag("--headless", "run without a window, GL or sound device", [&options] { options.headless = true; });
    table.AddValue("--frames", "N", "stop after N frames", [&options](const std::string& v, std::string& error) {
        // A value such as 0 parses but fails the second test; the -1 that means no limit cannot be
        // given here.
        if (ParseNumber(v, options.frames) && options.frames >= 1) return true;
        error = "--frames needs a whole number of at least 1, got '" + v + "'";
        return false;
    });
    table.AddValue("--screenshot", "FILE", "write a PNG of frame N (with --frames N) and exit",
                   Text(options.screenshotPath));
    table.AddValue("--data", "FILE", "stored settings file (default: the user's data folder)", Text(options.dataFile));
    table.AddValue("--assets", "DIR", "built asset folder (default: next to the program)", Text(options.assetDir));
    table.AddFlag("--gles", "use a GLES 3.0 context instead of GL 3.3 core", [&options] { options.gles = true; });
    table.AddValue("--seed", "N", "seed of the random generator (replays a race exactly)",
                   [&options](const std::string& v, std::string& error) {
                       // The seed is unsigned, so from_chars refuses a minus sign.
                       if (ParseNumber(v, options.seed)) return true;
                       error = "--seed needs a whole number, got '" + v + "'";
                       return false;
                   });
    table.AddValue("--size", "WxH", "window size in pixels (default 540x960)",
                   [&options](const std::string& v, std::string& error) {
                       // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2"
                       // fails because the height must use up the rest.
                       const auto x = v.find('x');
                       if (x != std::string::npos && ParseNumber(v.substr(0, x), options.width) &&
                           ParseNumber(v.substr(x + 1), options.height) && options.width >= 16 && options.height >= 16)
                           return true;
                       error = "--size needs WIDTHxHEIGHT, got '" + v + "'";
                       return false;
                   });
    table.AddFlag("--verbose", "print debug log lines", [&options] { options.verbose = true; });
    table.AddFlag("--fixed-frames", "do not pace frames; each is 1/60 s of game time (exact replays)",
                  [&options] { options.fixedFrames = true; });
}

bool CheckLaunchOptions(const LaunchOptions& options, std::string& error) {
    if (!options.screenshotPath.empty() && options.headless) {
        error = "--screenshot needs a window; it cannot be combined with --headless";
        return false;
    }
    return true;
}
