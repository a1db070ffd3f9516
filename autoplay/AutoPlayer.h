#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "autoplay/Finger.h"
#include "autoplay/GameView.h"
#include "autoplay/LanePlanner.h"
#include "autoplay/PlacingTimeline.h"
#include "autoplay/RaceRecord.h"
#include "platform/scene/Component.h"

/// The bot that plays whole loops of the game through the pointer: Play on the
/// menu, the race to the finish, a tap on the gauge, the win screen, the
/// leaderboard and its coin flight, the curtain back to the menu; before a race,
/// when the money allows, a purchase and a selection in the shop. It reads the
/// screens to know where to press and presses like a player, one frame at a time.
/// In the race the finger is the race's autopilot, steered toward the lane the
/// planner finds clear of red portals; the gauge tap is the bot's own.
/// After the last loop it leaves through the Back key and the leave dialog.
///
/// Put it on an object of its own; it needs the engine's input and, for pictures,
/// a way to ask the host for a screenshot.
class RaceAutopilot;

class AutoPlayer : public Component {
public:
    struct Settings {
        int loops = 1;
        /// Buy and select in the shop when the money allows.
        bool useShop = true;
        /// Leave the game after the last loop (a test may want to look on first).
        bool quitWhenDone = true;
        /// Screenshot folder ("" for none) and the host's way to take one.
        std::string shotsFolder;
        std::function<void(const std::string& path)> screenshot;
    };

    AutoPlayer();
    explicit AutoPlayer(Settings settings);

    /// Called with each finished loop, back on the menu.
    std::function<void(const RaceRecord&)> onLoop;
    /// Called when a race starts (the car obeys the finger from now on).
    std::function<void(const RaceRecord&)> onRaceStart;
    /// Called when a race ends (the result is known, the win screen is coming).
    std::function<void(const RaceRecord&)> onRaceEnd;
    /// Called once, in the first frame the menu is shown after start-up.
    std::function<void()> onMenuReady;

    void Awake() override;
    void Update() override;

    int loopsDone() const { return loopsDone_; }
    bool done() const { return done_; }
    /// The bot got stuck somewhere (it says where in the log) and gave up.
    bool failed() const { return failed_; }
    /// Wall seconds of the last level load behind the curtain (negative until one ran).
    double lastLevelLoadSeconds() const { return lastLevelLoadSeconds_; }

private:
    using Screen = GameView::Screen;
    bool Tap(Selectable* widget);
    void Fail(const std::string& why);
    void OnMenu();
    void OnShop();
    void OnRace();
    void OnResults(Screen screen);
    void EndRace();
    void StartPilot();
    void StopPilot();
    void WatchLevelLoad();
    void WatchWreck();
    void Shot(const char* name);
    float Limit(Screen screen) const;

    Settings settings_;
    std::optional<Finger> finger_;
    LanePlanner planner_;
    Ref<RaceAutopilot> pilot_;
    Screen screen_ = Screen::Starting;
    double onScreen_ = 0.0;   // real seconds on the current screen
    double raceClock_ = 0.0;  // game seconds of the race
    PlacingTimeline placings_;  // the player's placing through the race, to the finish line
    bool placingsEnded_ = false;
    bool menuSeen_ = false;
    bool raceRunning_ = false;
    bool raceEnded_ = false;
    bool shopVisited_ = false;
    bool quitting_ = false;
    double quittingFor_ = 0.0;
    int shopStep_ = 0;
    bool shopCar_ = false;
    int shopVisits_ = 0;  // numbers the shop's pictures
    int shopPickFrames_ = 0;
    float lastNeedle_ = 0.0f;
    bool gaugeTapped_ = false;
    bool shotMenu_ = false;
    bool shotRace_ = false;
    int seriesShots_ = 0;        // race_NN.png taken so far, one every kSeriesSeconds of race
    double wreckedAt_ = -1.0;    // real seconds since the wreck (-1: none); wreck_N.png follow it
    int wreckShots_ = 0;
    bool shotResult_ = false;
    bool shotGauge_ = false;
    bool shotCountdown_ = false;
    bool shotBand_ = false;
    bool shotTip_ = false;
    int loopsDone_ = 0;
    bool done_ = false;
    bool failed_ = false;
    RaceRecord record_;
    // level load timing
    const void* lastController_ = nullptr;
    std::chrono::steady_clock::time_point loadStart_{};
    bool loadRunning_ = false;
    double lastLevelLoadSeconds_ = -1.0;
};
