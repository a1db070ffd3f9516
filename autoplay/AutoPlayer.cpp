#include "autoplay/AutoPlayer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Device.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIScreen.h"
#include "autoplay/WidgetPoint.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "race/RaceAutopilot.h"

namespace {
// Prices of the next item in the shop, by the number already bought.
int CarPrice(int bought) { return 500 * bought + 2500; }
int ColorPrice(int bought) { return 250 * bought + 750; }
constexpr int kItemsForSale = 5;
// The needle's centre band gives the strongest launch; the tap reaches the game a
// frame after it is made, so the bot aims a little ahead of the needle.
constexpr float kBestBandLow = -4.0f;
constexpr float kBestBandHigh = 2.0f;
// With a shots folder, a picture of the race every this many game seconds.
constexpr double kSeriesSeconds = 3.0;
}  // namespace

AutoPlayer::AutoPlayer() = default;
AutoPlayer::AutoPlayer(Settings settings) : settings_(std::move(settings)) {}

void AutoPlayer::Awake() {
    finger_.emplace(Engine::Get().input());
}

void AutoPlayer::Fail(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    Log::Error("autoplay: " + why);
    Device::Quit();
}

bool AutoPlayer::Tap(Selectable* widget) {
    if (!widget || !WidgetPoint::Pressable(*widget)) return false;
    finger_->Tap(WidgetPoint::Centre(*widget));
    return true;
}

void AutoPlayer::Shot(const char* name) {
    if (settings_.shotsFolder.empty() || !settings_.screenshot) return;
    std::error_code ignored;
    std::filesystem::create_directories(settings_.shotsFolder, ignored);
    settings_.screenshot((std::filesystem::path(settings_.shotsFolder) / (std::string(name) + ".png")).string());
}

float AutoPlayer::Limit(Screen screen) const {
    // Real seconds a screen may hold the bot before it calls itself stuck. The race
    // includes the slow motion of the finish (five real seconds of gauge).
    switch (screen) {
        case Screen::Starting: return 90.0f;
        case Screen::Race: return 600.0f;
        case Screen::Shop: return 60.0f;
        default: return 30.0f;
    }
}

void AutoPlayer::Update() {
    if (done_ || failed_) return;
    finger_->BeginFrame();
    WatchLevelLoad();
    const Screen now = GameView::Current();
    if (now != screen_) {
        Log::Debug(std::string("autoplay: screen ") + GameView::Name(now));
        screen_ = now;
        onScreen_ = 0.0;
    }
    onScreen_ += Time::unscaledDeltaTime();
    if (onScreen_ > Limit(now)) {
        Fail(std::string("stuck on the ") + GameView::Name(now) + " screen for " + std::to_string(static_cast<int>(onScreen_)) + " s");
        return;
    }
    if (quitting_) {
        // Back on the menu opens the leave dialog; its confirm button ends the game.
        quittingFor_ += Time::unscaledDeltaTime();
        if (quittingFor_ > 10.0) Fail("the leave dialog did not end the game");
        if (finger_->tapping()) return;
        if (now == Screen::Leave) Tap(GameView::LeaveConfirm());
        return;
    }
    WatchWreck();
    if (finger_->tapping()) return;
    switch (now) {
        case Screen::Menu: OnMenu(); break;
        case Screen::Shop: OnShop(); break;
        case Screen::Race: OnRace(); break;
        case Screen::Paused: Tap(GameView::PauseResume()); break;
        case Screen::Settings: Engine::Get().input().QueueBack(); break;
        case Screen::Leave: Engine::Get().input().QueueBack(); break;
        case Screen::Win:
        case Screen::Leaderboard:
        case Screen::Lose: OnResults(now); break;
        case Screen::Starting:
        case Screen::Busy:
            if (raceRunning_) OnRace();  // the race goes on under a passing blocker
            break;
    }
}

void AutoPlayer::WatchWreck() {
    // The wreck as it plays, in its slow motion: at once, then a quarter and two thirds
    // of a second later (real time), whatever screen the bot is on by then.
    PlayerMovement* car = GameView::Player();
    if (!car || !car->isDie) {
        wreckedAt_ = -1.0;
        return;
    }
    if (wreckedAt_ < 0.0) {
        wreckedAt_ = 0.0;
        wreckShots_ = 0;
    } else {
        wreckedAt_ += Time::unscaledDeltaTime();
    }
    static constexpr double kAt[3] = {0.0, 0.25, 0.65};
    if (wreckShots_ < 3 && wreckedAt_ >= kAt[wreckShots_]) Shot(("wreck_" + std::to_string(wreckShots_++)).c_str());
}

void AutoPlayer::WatchLevelLoad() {
    // A level load removes the old stage first and ends when the new stage's
    // controller has placed the cars; the bot times it from outside.
    GameManager* gm = GameManager::Instance();
    const void* controller = gm ? static_cast<const void*>(gm->LevelController.Get()) : nullptr;
    if (controller == lastController_) return;
    if (!controller && lastController_) {
        loadStart_ = std::chrono::steady_clock::now();
        loadRunning_ = true;
    } else if (controller && loadRunning_) {
        lastLevelLoadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart_).count();
        loadRunning_ = false;
    }
    lastController_ = controller;
}

void AutoPlayer::OnMenu() {
    if (!menuSeen_) {
        menuSeen_ = true;
        Log::Info("autoplay: menu ready, money " + std::to_string(GameView::Money()) + ", level " +
                  std::to_string(GameView::Level()) + ", cars " + std::to_string(GameView::TotalSkin()) + ", colours " +
                  std::to_string(GameView::TotalSkinColor()));
        if (onMenuReady) onMenuReady();
    }
    // Let the menu settle a moment after the curtain opened, as a player would.
    if (onScreen_ < 0.25) return;
    if (!shotMenu_ && !settings_.shotsFolder.empty()) {
        if (onScreen_ < 0.8) return;  // the menu's own entrance has played out
        shotMenu_ = true;
        Shot("menu");
        return;
    }
    if (raceEnded_) {
        record_.moneyAfter = GameView::Money();
        record_.levelAfter = GameView::Level();
        ++loopsDone_;
        raceEnded_ = false;
        Log::Info("autoplay: loop " + std::to_string(loopsDone_) + " done, money " + std::to_string(record_.moneyAfter) +
                  ", level " + std::to_string(record_.levelAfter));
        if (onLoop) onLoop(record_);
        shopVisited_ = false;
    }
    if (loopsDone_ >= settings_.loops) {
        if (!settings_.quitWhenDone) {
            done_ = true;
            return;
        }
        quitting_ = true;
        Engine::Get().input().QueueBack();
        return;
    }
    if (!raceRunning_ && record_.loop != loopsDone_ + 1) {
        record_ = RaceRecord{};
        record_.loop = loopsDone_ + 1;
    }
    const int money = GameView::Money();
    const bool canBuy = (GameView::TotalSkin() < kItemsForSale && money >= CarPrice(GameView::TotalSkin())) ||
                        (GameView::TotalSkinColor() < kItemsForSale && money >= ColorPrice(GameView::TotalSkinColor()));
    if (settings_.useShop && canBuy && !shopVisited_) {
        if (Tap(GameView::MenuShop())) {
            shopVisited_ = true;
            shopStep_ = 0;
        }
        return;
    }
    record_.moneyBefore = GameView::Money();
    record_.levelBefore = GameView::Level();
    Tap(GameView::MenuPlay());
}

void AutoPlayer::OnShop() {
    if (onScreen_ < 0.3) return;
    switch (shopStep_) {
        case 0: {
            // Cars and colours in turn, whichever the money allows.
            const int money = GameView::Money();
            const bool car = GameView::TotalSkin() < kItemsForSale && money >= CarPrice(GameView::TotalSkin());
            const bool colour = GameView::TotalSkinColor() < kItemsForSale && money >= ColorPrice(GameView::TotalSkinColor());
            shopCar_ = car && (!colour || GameView::TotalSkin() <= GameView::TotalSkinColor());
            if (!shopCar_ && !colour) {
                shopStep_ = 4;
                return;
            }
            // The tab of the other kind may be up: switch first.
            Selectable* buy = shopCar_ ? GameView::ShopBuyCar() : GameView::ShopBuyColor();
            if (Tap(buy)) {
                Log::Info(std::string("autoplay: buying a ") + (shopCar_ ? "car" : "colour"));
                shopStep_ = 1;
                return;
            }
            Tap(shopCar_ ? GameView::ShopCarsTab() : GameView::ShopColorsTab());
            return;
        }
        case 1:
            // The draw: the highlight jumps among the locked items, then the won item
            // becomes the one in use.
            if (GameView::ShopDrawing()) return;
            if (onScreen_ < 1.0) return;
            if (shopCar_) record_.boughtCar = GameView::SkinUsed();
            else record_.boughtColor = GameView::SkinUsedColor();
            Shot(("shop_" + std::to_string(++shopVisits_) + "_won").c_str());
            shopStep_ = 2;
            return;
        case 2: {
            // Select an owned item other than the one in use: the first item is owned from the start.
            const int used = shopCar_ ? GameView::SkinUsed() : GameView::SkinUsedColor();
            const int pick = used == 0 ? 2 : 0;
            Toggle* item = GameView::ShopItem(shopCar_, pick);
            if (item && Tap(item)) {
                if (shopCar_) record_.selectedCar = pick;
                else record_.selectedColor = pick;
            }
            shopStep_ = 3;
            return;
        }
        case 3:
            if (++shopPickFrames_ < 10) return;  // the preview dressed in the pick
            shopPickFrames_ = 0;
            Shot(("shop_" + std::to_string(shopVisits_) + "_picked").c_str());
            shopStep_ = 4;
            return;
        default:
            Tap(GameView::ShopHome());
            return;
    }
}

void AutoPlayer::OnRace() {
    const Vec2 size = UIScreen::windowSize();
    if (GameView::TutorialShown()) {
        Tap(GameView::CloseTutorial());
        return;
    }
    const bool gameplay = GameView::IsGameplay();
    // The moments the race display adds: the start countdown, a tip, the finish band.
    if (!shotCountdown_ && GameView::RaceLabel("Countdown/Number/Face") == "2") {
        shotCountdown_ = true;
        Shot("countdown");
    }
    if (!shotTip_ && !GameView::RaceLabel("Tips/Banner/Text").empty()) {
        shotTip_ = true;
        Shot("tip");
    }
    if (!shotBand_ && GameView::RaceLabel("FinishBand/Value/Face") == "x2.5!") {
        shotBand_ = true;
        Shot("band");
    }
    if (!raceRunning_ && !raceEnded_ && gameplay) {
        raceRunning_ = true;
        raceClock_ = 0.0;
        placings_ = PlacingTimeline{};
        placingsEnded_ = false;
        gaugeTapped_ = false;
        shotRace_ = shotGauge_ = false;
        seriesShots_ = 0;
        wreckedAt_ = -1.0;
        wreckShots_ = 0;
        shotResult_ = false;
        planner_.Reset();
        StartPilot();
        record_.stage = GameView::Stage();
        record_.shortcut = GameView::ShortcutName();
        record_.moneyBefore = GameView::Money();
        record_.levelBefore = GameView::Level();
        Log::Info("autoplay: race on stage " + std::to_string(record_.stage) + " (" + record_.shortcut + ")");
        if (onRaceStart) onRaceStart(record_);
    }
    if (!raceRunning_) return;
    raceClock_ += Time::deltaTime();
    if (PlayerMovement* car = GameView::Player(); car && !placingsEnded_) {
        // The placing as the cars stand, up to the finish line or the wreck.
        if (car->isFinish || car->isDie || !gameplay) {
            placingsEnded_ = true;
            placings_.Add(raceClock_, GameView::TempRank());
            placings_.End(raceClock_);
        } else {
            // The race keeps the placing right every frame (and as it was while in the shortcut).
            placings_.Add(raceClock_, GameView::TempRank());
        }
    }
    if (gameplay && raceClock_ >= kSeriesSeconds * (seriesShots_ + 1)) {
        char name[32];
        std::snprintf(name, sizeof name, "race_%02d", static_cast<int>(kSeriesSeconds * ++seriesShots_));
        Shot(name);
    }
    if (gameplay) {
        record_.coins = GameView::TempMoney();
        if (!shotRace_ && raceClock_ > 6.0) {
            shotRace_ = true;
            Shot("race");
        }
    }
    if (GameView::GaugeLive()) {
        const float angle = GameView::NeedleAngle();
        const float next = angle + (angle - lastNeedle_);
        lastNeedle_ = angle;
        if (!shotGauge_ && std::abs(angle) > 30.0f) {
            shotGauge_ = true;
            Shot("gauge");
        }
        if (!gaugeTapped_ && shotGauge_ && next >= kBestBandLow && next <= kBestBandHigh) {
            gaugeTapped_ = true;
            finger_->Tap(GameView::GaugeTapPoint());
        }
        return;
    }
    if (gameplay) {
        RaceAutopilot* pilot = pilot_.Get();
        PlayerMovement* car = GameView::Player();
        if (pilot && car) {
            pilot->windowWidth = size.x;
            // The autopilot steers for a lane given from the middle of the band the car is in.
            pilot->lanes = {{-1e9f, planner_.Choose(*car) - car->maxX}};
        }
        return;
    }
    EndRace();
}

void AutoPlayer::StartPilot() {
    StopPilot();
    // A fresh autopilot for every race; the finish gauge is left to the bot (never tapped by it).
    RaceAutopilot& pilot = gameObject().AddComponent<RaceAutopilot>();
    pilot.tapAfter = -1.0f;
    pilot_ = &pilot;
}

void AutoPlayer::StopPilot() {
    if (RaceAutopilot* pilot = pilot_.Get()) GameObject::Destroy(pilot);
    pilot_.Reset();
    // A car wrecked under the finger leaves it down: lift it before the next screen.
    InputState& input = Engine::Get().input();
    if (input.frame().pointerHeld) input.QueuePointerUp(input.frame().pointerPosition);
}

void AutoPlayer::EndRace() {
    // The finish routine has turned the coins into the reward as the race ended.
    StopPilot();
    raceRunning_ = false;
    raceEnded_ = true;
    record_.raceSeconds = raceClock_;
    if (!placingsEnded_) placings_.End(raceClock_);
    record_.leadFrom = placings_.LeadFrom();
    record_.placingAt33 = placings_.PlacingAt(1.0 / 3.0);
    record_.placingAt66 = placings_.PlacingAt(2.0 / 3.0);
    record_.placing = GameView::TempRank();
    record_.reward = GameView::TempMoney();
    record_.multiplier = GameView::TempMultiplier();
    if (PlayerMovement* car = GameView::Player()) {
        record_.stopZ = car->transform().position().z;
        record_.destroyed = car->isDie;
    }
    Log::Info("autoplay: race over, placing " + std::to_string(record_.placing) + ", reward " + std::to_string(record_.reward));
    if (onRaceEnd) onRaceEnd(record_);
}

void AutoPlayer::OnResults(Screen screen) {
    if (raceRunning_) EndRace();
    if (onScreen_ < 0.5) return;
    if (screen == Screen::Win && !shotResult_) {
        shotResult_ = true;
        Shot("result");
    }
    if (screen == Screen::Win) Tap(GameView::WinContinue());
    if (screen == Screen::Leaderboard && Tap(GameView::LeaderboardContinue())) Log::Info("autoplay: coin flight");
    if (screen == Screen::Lose) Tap(GameView::LoseContinue());
}
