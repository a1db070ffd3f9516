/*
 * Holds the fixed looks of the five themes and turns a stage number into a theme name. FindTheme
 * starts from the shared values in Make and then sets the colours that differ. ThemeOfStage
 * returns names that FindTheme looks up by exact text, so a renamed theme has to change in both.
 * HexString goes the other way from the hex colours here, from a colour back to text.
 */
#include "Theme.h"

#include <cmath>
#include <cstdio>

#include "MeshBuilder.h"

namespace stagegen {

namespace {

// Sets only what themes share. Road, shoulder, ground, sky, fog and the ambient and bounce colours
// are left unset, so each branch of FindTheme has to fill them.
Theme Make(const char* name, SceneryKind kind) {
    Theme t;
    t.name = name;
    t.scenery = kind;
    t.roadLine = Hex("#f4f1e8");
    t.kerbB = Hex("#f4f1e8");
    t.fogStart = 70.0f;
    t.fogEnd = 280.0f;
    t.sun = Hex("#fff4e0");
    t.sunIntensity = 0.62f;
    t.sunPitch = 50.0f;
    t.sunYaw = -30.0f;
    t.density = 22.0f;
    return t;
}

}  // namespace

// The match is exact, including case. An unknown name returns false and leaves t as it was.
bool FindTheme(const std::string& name, Theme& t) {
    if (name == "Desert") {
        // Make replaces the whole theme, so it has to run before the branch's own values, or a
        // density set earlier would be lost.
        t = Make("Desert", SceneryKind::Desert);
        t.road = Hex("#7a6e62");
        t.kerbA = Hex("#d9542f");
        t.shoulder = Hex("#c99a5b");
        t.ground = Hex("#e9c27c");
        t.groundFar = Hex("#dcae66");
        t.accent = Hex("#d49a55");
        t.skyTop = Hex("#3f86e0");
        t.skyHorizon = Hex("#f6dfb4");
        t.skyBottom = Hex("#e0c28e");
        t.fog = Hex("#f1d7a6");
        t.ambient = Hex("#2e2820");
        t.skyLight = Hex("#5f6470");
        t.groundLight = Hex("#4a3a26");
        t.density = 16.0f;
    } else if (name == "Beach") {
        t = Make("Beach", SceneryKind::Beach);
        t.road = Hex("#6c767e");
        t.kerbA = Hex("#2b9ad8");
        t.shoulder = Hex("#e6d49a");
        t.ground = Hex("#f3e1a4");
        t.groundFar = Hex("#e8d08a");
        t.accent = Hex("#8fcf6a");
        t.skyTop = Hex("#2f97f5");
        t.skyHorizon = Hex("#c6ecff");
        t.skyBottom = Hex("#9fd3e8");
        t.fog = Hex("#cdeefa");
        t.ambient = Hex("#262a2e");
        t.skyLight = Hex("#5a6a7c");
        t.groundLight = Hex("#4a4530");
        t.density = 14.0f;
    } else if (name == "Jungle") {
        t = Make("Jungle", SceneryKind::Jungle);
        t.road = Hex("#6a5d50");
        t.kerbA = Hex("#e8c23a");
        t.shoulder = Hex("#7b5e3a");
        t.ground = Hex("#4f9e3c");
        t.groundFar = Hex("#3f8a34");
        t.accent = Hex("#6bb84a");
        t.skyTop = Hex("#4a9be0");
        t.skyHorizon = Hex("#cfeec0");
        t.skyBottom = Hex("#8dbf80");
        t.fog = Hex("#bfe3b0");
        // Overrides the shared 280, so the fog closes in sooner here.
        t.fogEnd = 250.0f;
        t.ambient = Hex("#1f2a1c");
        t.skyLight = Hex("#566a58");
        t.groundLight = Hex("#2c3a20");
        t.density = 26.0f;
    } else if (name == "Snow") {
        t = Make("Snow", SceneryKind::Snow);
        t.road = Hex("#6e7888");
        t.kerbA = Hex("#d83a3a");
        t.shoulder = Hex("#dfe8f0");
        t.ground = Hex("#f4f8fc");
        t.groundFar = Hex("#e4edf6");
        t.accent = Hex("#bfe4f4");
        t.skyTop = Hex("#5d9be6");
        t.skyHorizon = Hex("#e9f2fa");
        t.skyBottom = Hex("#c9d8e6");
        t.fog = Hex("#e6eff8");
        t.sun = Hex("#fffaf0");
        t.sunIntensity = 0.55f;
        t.ambient = Hex("#2a2e36");
        t.skyLight = Hex("#5c6678");
        t.groundLight = Hex("#46505c");
        t.density = 22.0f;
    } else if (name == "Mountain") {
        t = Make("Mountain", SceneryKind::Mountain);
        t.road = Hex("#5f5a55");
        t.kerbA = Hex("#f0a030");
        t.shoulder = Hex("#8c8478");
        t.ground = Hex("#8fb36a");
        t.groundFar = Hex("#9a9a88");
        t.accent = Hex("#a8a294");
        t.skyTop = Hex("#3f7fd0");
        t.skyHorizon = Hex("#d4e4f0");
        t.skyBottom = Hex("#a8b8c4");
        t.fog = Hex("#d0dfea");
        t.ambient = Hex("#26282a");
        t.skyLight = Hex("#5a6270");
        t.groundLight = Hex("#3a3a30");
        t.density = 18.0f;
    } else {
        return false;
    }
    return true;
}

std::string ThemeOfStage(int stage) {
    static const char* const kThemes[5] = {"Desert", "Beach", "Jungle", "Snow", "Mountain"};
    // Taking one off first keeps stage 10 in band 0 and puts 11 in band 1. Stages past 50 stay on
    // the last theme, and zero or less on the first.
    const int band = (stage - 1) / 10;
    return kThemes[band < 0 ? 0 : band > 4 ? 4 : band];
}

std::string HexString(const vec4& c) {
    // Room for the hash sign, six digits and the closing null.
    char text[8];
    // Clamping keeps each channel to two digits, so the text always fits. 0.5 becomes 127.5,
    // rounds to 128 and prints as 80. Alpha is dropped.
    auto byte = [](float v) { return int(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

}  // namespace stagegen
