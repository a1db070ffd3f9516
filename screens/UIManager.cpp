#include "screens/UIManager.h"

#include <iterator>
#include <string>

#include "core/Chronos.h"
#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/scene/Device.h"
#include "platform/scene/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "screens/UIGameplay.h"
#include "screens/UILeaderboard.h"
#include "screens/UILeave.h"
#include "screens/UILoading.h"
#include "screens/UILose.h"
#include "screens/UIPause.h"
#include "screens/UIMenu.h"
#include "screens/UISettings.h"
#include "screens/UIShop.h"
#include "screens/UITransition.h"
#include "screens/UIWin.h"
#include "services/AudioManager.h"
#include "services/Const.h"
#include "services/PreLoader.h"

GAME_COMPONENT(UIManager, field("canvas", &UIManager::canvas), field("loadingScreen", &UIManager::loadingScreen),
               field("CheatMoney", &UIManager::CheatMoney));

namespace {

void Show(const Ref<GameObject>& screen, bool shown) {
    if (screen) screen->SetActive(shown);
}

// Calls `op` on a screen's component when the screen was loaded with one.
template <class T, class Op>
void Call(const Ref<T>& screen, Op op) {
    if (T* component = screen.Get()) op(*component);
}

}  // namespace

void UIManager::Awake() { Init(); }

void UIManager::Init() { StartRoutine(Preload()); }

Routine UIManager::Preload() { return PreloadSteps(Ref<UIManager>(this)); }

void UIManager::AddLoadingBar(float amount) {
    if (uiLoading) uiLoading->AddLoadingBar(amount);
}

Routine UIManager::PreloadSteps(Ref<UIManager> self) {
    // Each screen is stored by its callback; a missing one stays empty (the
    // preloader has said so) and every later use checks for it.
    auto load = [&self](const char* name, Ref<GameObject> UIManager::*slot, bool shown) {
        Transform* parent = self->canvas.Get();
        return PreLoader::Load(
            Const::UI_PATH + name,
            [self, slot](GameObject* made) {
                if (self) (self.Get()->*slot) = made;
            },
            parent, shown);
    };

    if (self->loadingScreen) {
        self->loadingScreen->SetActive(true);
    } else {
        co_await load("Loading", &UIManager::loadingScreen, true);
        if (!self) co_return;
    }
    self->uiLoading = PreLoader::Get<UILoading>(self->loadingScreen.Get());
    self->AddLoadingBar(kLoadingSteps[0]);
    co_await load("MainMenu", &UIManager::mainMenu, false);
    if (!self) co_return;
    // The loading screen stays in front of everything loaded so far.
    if (self->loadingScreen) self->loadingScreen->transform().SetAsLastSibling();
    co_await load("Gameplay", &UIManager::gameplay, false);
    if (!self) co_return;
    co_await load("Tutorial", &UIManager::tutorial, false);
    if (!self) co_return;
    self->AddLoadingBar(kLoadingSteps[1]);
    co_await load("Shop", &UIManager::shop, false);
    if (!self) co_return;
    co_await load("Settings", &UIManager::settings, false);
    if (!self) co_return;
    co_await load("Win", &UIManager::win, false);
    if (!self) co_return;
    co_await load("Lose", &UIManager::lose, false);
    if (!self) co_return;
    co_await load("Leaderboard", &UIManager::leaderboard, false);
    if (!self) co_return;
    self->AddLoadingBar(kLoadingSteps[2]);
    co_await load("Leave", &UIManager::leave, false);
    if (!self) co_return;
    co_await load("Transition", &UIManager::transition, false);
    if (!self) co_return;
    co_await load("Raycast", &UIManager::raycast, false);
    if (!self) co_return;

    self->AddLoadingBar(kLoadingSteps[3]);
    self->uiMenu = PreLoader::Get<UIMenu>(self->mainMenu.Get());
    self->uiGameplay = PreLoader::Get<UIGameplay>(self->gameplay.Get());
    self->uiLeave = PreLoader::Get<UILeave>(self->leave.Get());
    self->uiWin = PreLoader::Get<UIWin>(self->win.Get());
    self->uiLose = PreLoader::Get<UILose>(self->lose.Get());
    self->AddLoadingBar(kLoadingSteps[4]);
    self->uiLeaderboard = PreLoader::Get<UILeaderboard>(self->leaderboard.Get());
    self->uiShop = PreLoader::Get<UIShop>(self->shop.Get());
    self->uiSettings = PreLoader::Get<UISettings>(self->settings.Get());
    self->uiTransition = PreLoader::Get<UITransition>(self->transition.Get());
    self->AddLoadingBar(kLoadingSteps[5]);
    co_await NextPhysicsStep{};
    if (!self) co_return;

    self->AddLoadingBar(kLoadingSteps[6]);
    co_await NextPhysicsStep{};
    if (!self) co_return;

    if (AudioManager* audio = AudioManager::Instance()) co_await audio->Preload();
    if (!self) co_return;
    if (GameManager* game = GameManager::Instance()) co_await game->Preload();
    if (!self) co_return;
    Call(self->uiSettings, [](UISettings& s) { s.Init(); });
    if (UIShop* shopScreen = self->uiShop.Get()) co_await shopScreen->Init();
    if (!self) co_return;

    self->AddLoadingBar(kLoadingSteps[7]);
    co_await WaitSeconds{1.0f};
    if (!self) co_return;
    Call(self->uiLoading, [](UILoading& l) { l.FadeAnimation(); });
    self->UIState(UISTATE::MENU, 0.4f);
    co_await WaitSeconds{0.4f};
}

void UIManager::UIState(UISTATE state, float duration) {
    RaycastTarget(true);
    Chronos::WaitOnRealtimeSecond(
        [self = Ref<UIManager>(this), state] {
            if (self) self->ApplyState(state);
        },
        duration);
}

void UIManager::ApplyState(UISTATE state) {
    switch (state) {
        case UISTATE::MENU:
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusic(AudioManager::MenuMusic());
            Call(uiMenu, [](UIMenu& s) { s.EnableUI(); });
            Show(loadingScreen, false);
            Show(leave, false);
            Show(mainMenu, true);
            Show(gameplay, false);
            Show(shop, false);
            Show(settings, false);
            Show(win, false);
            Show(lose, false);
            Show(leaderboard, false);
            break;
        case UISTATE::LEAVE: Show(leave, true); break;
        case UISTATE::INGAME:
            if (AudioManager* audio = AudioManager::Instance()) {
                GameManager* game = GameManager::Instance();
                audio->PlayMusic(AudioManager::ThemeMusic(game ? game->StageLoaded : 1));
            }
            Call(uiGameplay, [](UIGameplay& s) { s.EnableUI(); });
            Time::SetTimeScale(1.0f);
            Show(win, false);
            Show(lose, false);
            Show(mainMenu, false);
            Show(gameplay, true);
            Show(shop, false);
            break;
        case UISTATE::SETTINGS: Show(settings, true); break;
        case UISTATE::WIN:
            Call(uiWin, [](UIWin& s) { s.EnableUI(); });
            Time::SetTimeScale(1.0f);
            Show(gameplay, false);
            Show(win, true);
            Show(lose, false);
            break;
        case UISTATE::LOSE:
            Show(lose, true);
            Call(uiLose, [](UILose& s) { s.EnableUI(); });
            Time::SetTimeScale(1.0f);
            Show(gameplay, false);
            Show(win, false);
            break;
        case UISTATE::SHOP:
            Show(shop, true);
            Call(uiShop, [](UIShop& s) { s.EnableUI(); });
            break;
        case UISTATE::LEADERBOARD:
            Show(leaderboard, true);
            Call(uiLeaderboard, [](UILeaderboard& s) { s.EnableUI(); });
            Show(win, false);
            break;
    }
    currState = state;
    RaycastTarget(false);
    // One line per screen change: a browser test or a player's report follows the game by it.
    static const char* const kNames[] = {"menu", "leave", "race", "settings", "win", "lose", "shop", "leaderboard"};
    const auto index = static_cast<size_t>(state);
    if (index < std::size(kNames)) Log::Info(std::string("screen: ") + kNames[index]);
}

void UIManager::StartTransition(float delay, bool loadStage) {
    Show(transition, true);
    Call(uiTransition, [delay, loadStage](UITransition& t) { t.Begin(delay, loadStage); });
}

void UIManager::RaycastTarget(bool act) { Show(raycast, act); }

void UIManager::SetActiveTutorial(bool act) {
    if (act) Show(tutorial, true);
}

void UIManager::Update() {
    if (!Input::BackPressed()) return;
    if (raycast && raycast->activeSelf()) return;
    switch (currState) {
        case UISTATE::MENU:
            Vibration::Vibrate(25);
            UIState(UISTATE::LEAVE, 0.0f);
            break;
        case UISTATE::LEAVE: Call(uiLeave, [](UILeave& s) { s.Cancel(); }); break;
        case UISTATE::SETTINGS: Call(uiSettings, [](UISettings& s) { s.Accept(); }); break;
        case UISTATE::INGAME: BackInRace(); break;
        default: break;
    }
}

void UIManager::BackInRace() {
    // On the pause dialog Back resumes (with its countdown); in a race it pauses.
    UIPause* dialog = UIPause::Current();
    if (dialog && dialog->gameObject().activeSelf()) {
        if (!dialog->UnPause.IsRunning()) dialog->Resume();
        return;
    }
    if (!UIPause::RaceCanPause()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(SFX::ACCEPT);
    Vibration::Vibrate(25);
    UIPause::Open();
}
