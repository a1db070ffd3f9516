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
#include "platform/ui/Image.h"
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

// The screens loaded after the loading screen, in order, each hidden at first.
struct ScreenLoad {
    const char* name;
    Ref<GameObject> UIManager::*slot;
    int barBefore = -1;           ///< the loading bar's step added before this screen loads, if any
    bool loadingInFront = false;  ///< the loading screen goes back in front once it is loaded
};

constexpr ScreenLoad kScreenLoads[] = {
    {"MainMenu", &UIManager::mainMenu, 0, true},
    {"Gameplay", &UIManager::gameplay},
    {"Tutorial", &UIManager::tutorial},
    {"Shop", &UIManager::shop, 1},
    {"Settings", &UIManager::settings},
    {"Win", &UIManager::win},
    {"Lose", &UIManager::lose},
    {"Leaderboard", &UIManager::leaderboard},
    {"Leave", &UIManager::leave, 2},
    {"Transition", &UIManager::transition},
    {"Raycast", &UIManager::raycast},
};

}  // namespace

void UIManager::Awake() { Init(); }

void UIManager::Start() { CoverWorld(); }

void UIManager::Init() { StartRoutine(Preload()); }

Routine UIManager::Preload() { return PreloadSteps(Ref<UIManager>(this)); }

void UIManager::AddLoadingBar(float amount) {
    if (uiLoading) uiLoading->AddLoadingBar(amount);
}

Routine UIManager::PreloadSteps(Ref<UIManager> self) {
    // Each screen is stored by its callback; a missing one stays empty (the
    // preloader has said so) and every later use checks for it. The routine ends
    // with the manager (and with each manager whose start-up it waits on), so
    // `self` holds after every wait.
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
    }
    self->uiLoading = PreLoader::Get<UILoading>(self->loadingScreen.Get());
    // Nothing of the world would be seen behind the loading screen; where the canvas
    // leaves a strip of the window, the screen's backdrop colour goes on.
    self->CoverWorld();
    if (const Image* backdrop = self->loadingScreen ? self->loadingScreen->GetComponentInChildren<Image>() : nullptr)
        self->worldCover_.SetColor(backdrop->color);
    for (const ScreenLoad& step : kScreenLoads) {
        if (step.barBefore >= 0) self->AddLoadingBar(kLoadingSteps[step.barBefore]);
        co_await load(step.name, step.slot, false);
        // The loading screen stays in front of everything loaded so far.
        if (step.loadingInFront && self->loadingScreen) self->loadingScreen->transform().SetAsLastSibling();
    }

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

    self->AddLoadingBar(kLoadingSteps[6]);
    co_await NextPhysicsStep{};

    if (AudioManager* audio = AudioManager::Instance()) co_await audio->Preload();
    if (GameManager* game = GameManager::Instance()) co_await game->Preload();
    Call(self->uiSettings, [](UISettings& s) { s.Init(); });
    if (UIShop* shopScreen = self->uiShop.Get()) co_await shopScreen->Init();

    self->AddLoadingBar(kLoadingSteps[7]);
    self->StartRoutine(self->LiftWorldCover(1.0f - kWorldFramesBeforeFade / 60.0f));
    co_await WaitSeconds{1.0f};
    self->LiftWorld();  // the fading screen lets the world through (if it is not through already)
    Call(self->uiLoading, [](UILoading& l) { l.FadeAnimation(); });
    self->UIState(UISTATE::MENU, 0.4f);
    co_await WaitSeconds{0.4f};
}

void UIManager::CoverWorld() {
    if (worldLifted_) return;
    if (const Camera* camera = Camera::main()) worldCover_.Cover(camera->clearColor);
}

void UIManager::LiftWorld() {
    worldCover_.Lift();
    worldLifted_ = true;
}

Routine UIManager::LiftWorldCover(float seconds) {
    // A few frames before the fade the world is drawn again behind the still opaque
    // screen: its first frame, which sends the track's meshes and pictures to the GPU
    // and readies the shaders, is not the fade's first.
    co_await WaitSeconds{seconds};
    LiftWorld();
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
