#include "platform/host/LaunchOptions.h"

#include <charconv>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::string LaunchUsage() {
    return "usage: downhill [options]\n"
           "  --headless          run without a window, GL or sound device\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   write a PNG of frame N (with --frames N) and exit\n"
           "  --data FILE         stored settings file (default: the user's data folder)\n"
           "  --assets DIR        built asset folder (default: next to the program)\n"
           "  --gles              use a GLES 3.0 context instead of GL 3.3 core\n"
           "  --seed N            seed of the random generator (replays a race exactly)\n"
           "  --size WxH          window size in pixels (default 540x960)\n"
           "  --verbose           print debug log lines\n"
           "  --test-scene NAME   show a built-in test scene instead of the game (render, ui, audio, fx,\n"
           "                      race: the race on the test track, race-auto: the same, driven by itself)\n"
           "  --fixed-frames      do not pace frames; each is 1/60 s of game time (exact replays)\n"
           "  --autoplay N        a bot plays N whole loops through the pointer, one JSON line per race\n"
           "  --autoplay-shots DIR  the bot writes menu.png, race.png and gauge.png into DIR\n"
           "  --bench             play the fixed benchmark race and print its figures as JSON\n"
           "  --help              this text\n";
}

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--gles") {
            options.gles = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--fixed-frames") {
            options.fixedFrames = true;
        } else if (arg == "--bench") {
            options.bench = true;
            options.fixedFrames = true;
        } else if (arg == "--autoplay") {
            const std::string* v = value("--autoplay");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, options.autoplay) || options.autoplay < 1) {
                error = "--autoplay needs a whole number of loops of at least 1, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--autoplay-shots") {
            const std::string* v = value("--autoplay-shots");
            if (!v) return std::nullopt;
            options.autoplayShots = *v;
        } else if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
        } else if (arg == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, options.frames) || options.frames < 1) {
                error = "--frames needs a whole number of at least 1, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            const std::string* v = value("--seed");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, options.seed)) {
                error = "--seed needs a whole number, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--size") {
            const std::string* v = value("--size");
            if (!v) return std::nullopt;
            auto x = v->find('x');
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), options.width) ||
                !ParseNumber(v->substr(x + 1), options.height) || options.width < 16 || options.height < 16) {
                error = "--size needs WIDTHxHEIGHT, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--screenshot") {
            const std::string* v = value("--screenshot");
            if (!v) return std::nullopt;
            options.screenshotPath = *v;
        } else if (arg == "--data") {
            const std::string* v = value("--data");
            if (!v) return std::nullopt;
            options.dataFile = *v;
        } else if (arg == "--test-scene") {
            const std::string* v = value("--test-scene");
            if (!v) return std::nullopt;
            if (*v != "render" && *v != "ui" && *v != "audio" && *v != "race" && *v != "race-auto" && *v != "fx") {
                error = "--test-scene knows only 'render', 'ui', 'audio', 'race', 'race-auto' and 'fx', got '" + *v + "'";
                return std::nullopt;
            }
            options.testScene = *v;
        } else if (arg == "--assets") {
            const std::string* v = value("--assets");
            if (!v) return std::nullopt;
            options.assetDir = *v;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    if (!options.screenshotPath.empty() && options.headless) {
        error = "--screenshot needs a window; it cannot be combined with --headless";
        return std::nullopt;
    }
    if (options.bench && options.autoplay > 0) {
        error = "--bench plays its own race; it cannot be combined with --autoplay";
        return std::nullopt;
    }
    if (!options.autoplayShots.empty() && (options.autoplay < 1 || options.headless)) {
        error = "--autoplay-shots needs --autoplay and a window";
        return std::nullopt;
    }
    return options;
}
