#pragma once

#include <string>

#include "platform/base/Math.h"

class PlayerMovement;
class Selectable;
class Toggle;

/// The running game as the bot sees it: which screen is up, which of its buttons
/// a press would reach, and the figures the bot reports. It only reads; every
/// action of the bot goes through its finger.
class GameView {
public:
    enum class Screen {
        Starting,     ///< start-up has not shown the menu yet
        Busy,         ///< a switch is pending, the curtain is moving or a blocker is up
        Menu,
        Shop,
        Race,
        Win,
        Leaderboard,
        Lose,
        Leave,
        Settings,
        Paused,       ///< the pause dialog over a race
    };
    static Screen Current();
    static const char* Name(Screen screen);

    // Buttons, or nullptr when the screen does not have them.
    static Selectable* MenuPlay();
    static Selectable* MenuShop();
    static Selectable* CloseTutorial();
    static Selectable* WinContinue();
    /// Continue or retry, whichever the leaderboard shows.
    static Selectable* LeaderboardContinue();
    static Selectable* LoseContinue();
    static Selectable* LeaveConfirm();
    static Selectable* PauseResume();
    static Selectable* ShopHome();
    static Selectable* ShopCarsTab();
    static Selectable* ShopColorsTab();
    static Selectable* ShopBuyCar();
    static Selectable* ShopBuyColor();
    /// The toggle that selects car model (or paint colour) `id`.
    static Toggle* ShopItem(bool car, int id);
    /// A purchase draw is running.
    static bool ShopDrawing();
    static bool TutorialShown();

    // The race.
    static PlayerMovement* Player();
    /// The finish gauge's needle swings and waits for a tap.
    static bool GaugeLive();
    /// The needle's angle in degrees, -180..180 (0 straight up).
    static float NeedleAngle();
    /// Where a tap stops the needle without pressing any button.
    static Vec2 GaugeTapPoint();
    /// The text of the race display's label at `path` (from the display's root, "a/b"),
    /// or empty when it is hidden or missing: the countdown, the finish band, a tip.
    static std::string RaceLabel(const std::string& path);

    // Progress and tallies.
    static int Money();
    static int Level();
    static int TotalSkin();
    static int TotalSkinColor();
    static int SkinUsed();
    static int SkinUsedColor();
    static bool IsGameplay();
    static int TempMoney();
    static int TempRank();
    static float TempMultiplier();
    /// Stage number and shortcut piece of the current level.
    static int Stage();
    static std::string ShortcutName();
};
