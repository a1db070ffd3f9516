#pragma once

#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TransformRef.h"
#include "screens/UISTATE.h"
#include "screens/WorldCover.h"
#include "services/SingletonBehaviour.h"

class UIGameplay;
class UILeaderboard;
class UILeave;
class UILoading;
class UILose;
class UIMenu;
class UISettings;
class UIShop;
class UITransition;
class UIWin;

/// Owns every screen of the game. At start it loads the screens from their
/// templates under one canvas while the loading screen fills its bar, lets the
/// managers prepare, and shows the main menu; afterwards it switches the screens
/// by state, with an input blocker up while a switch is pending, and answers the
/// Back key.
class UIManager : public SingletonBehaviour<UIManager> {
public:
    /// Parent of every screen.
    TransformRef<Transform> canvas;
    /// The loading screen; placed in the scene, or loaded at start when not set.
    Ref<GameObject> loadingScreen;
    Ref<GameObject> mainMenu;
    Ref<GameObject> gameplay;
    Ref<GameObject> leave;
    Ref<GameObject> win;
    Ref<GameObject> lose;
    Ref<GameObject> shop;
    Ref<GameObject> settings;
    /// Full-screen input blocker: while shown no touch reaches the screens below.
    Ref<GameObject> raycast;
    Ref<GameObject> transition;
    Ref<GameObject> tutorial;
    Ref<GameObject> leaderboard;
    int CheatMoney = 0;  ///< designer value, not read by the game
    Ref<UILoading> uiLoading;
    Ref<UIMenu> uiMenu;
    Ref<UIGameplay> uiGameplay;
    Ref<UILeave> uiLeave;
    Ref<UIWin> uiWin;
    Ref<UILose> uiLose;
    Ref<UITransition> uiTransition;
    Ref<UISettings> uiSettings;
    Ref<UILeaderboard> uiLeaderboard;
    Ref<UIShop> uiShop;
    /// The screen state last applied.
    UISTATE currState = UISTATE::MENU;
    bool canBuy = false;  ///< not read by the game

    /// Starts the start-up routine.
    void Awake() override;
    /// Starts the start-up routine again; nothing in the game calls it.
    void Init();
    /// The start-up routine: screens, sound, the game manager, the shop, then the menu.
    Routine Preload();
    /// Switches the screens to `state` after `duration` seconds of real time (always
    /// on a later frame); the input blocker is up meanwhile.
    void UIState(UISTATE state, float duration);
    /// Shows the curtain and runs its routine: close, reload the level, then the
    /// race again (`loadStage`) or the menu, and open.
    void StartTransition(float delay, bool loadStage);
    /// Shows or hides the input blocker.
    void RaycastTarget(bool act);
    /// Shows the tutorial overlay when `act` is true; false does nothing.
    void SetActiveTutorial(bool act);
    void UpdateShopPrice() {}
    /// The Back key.
    void Update() override;
    /// From the first frame on (the whole start scene exists by then) the world is left
    /// undrawn until the loading screen fades.
    void Start() override;

    /// The loading bar's steps of the start-up routine, in order; they add up to 1.
    static constexpr float kLoadingSteps[] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.3f, 0.1f};

private:
    static Routine PreloadSteps(Ref<UIManager> self);
    /// Applies one state's row of screen changes, then stores it and drops the blocker.
    void ApplyState(UISTATE state);
    void AddLoadingBar(float amount);
    /// Back during a race: opens the pause dialog, or resumes from it.
    void BackInRace();

    /// Until the start-up's loading screen fades, the main camera draws nothing but its
    /// clear: the screens in front hide the world. Nothing after the fade.
    void CoverWorld();
    void LiftWorld();
    Routine LiftWorldCover(float seconds);
    /// Frames of the world drawn behind the opaque loading screen before it fades.
    static constexpr float kWorldFramesBeforeFade = 3.0f;
    WorldCover worldCover_;
    bool worldLifted_ = false;
};
