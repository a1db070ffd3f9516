/*
 * Reads the state of the running game for automatic play: which screen is up, which widget to
 * press, how the race and the finish gauge stand, and what the player owns. Queries start from the
 * UI manager, the game manager or the current pause dialog and look their objects up afresh, with
 * no value kept here between calls. When something on the way is missing, they answer with null,
 * zero, false or an empty string, so a caller has to allow for these.
 */
#include "autoplay/GameView.h"

#include <cctype>
#include <cmath>

#include "autoplay/WidgetPoint.h"
#include "core/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "screens/UIGameplay.h"
#include "screens/UILeaderboard.h"
#include "screens/UILeave.h"
#include "screens/UILose.h"
#include "screens/UIManager.h"
#include "screens/UIMenu.h"
#include "screens/UIPause.h"
#include "screens/UIShop.h"
#include "screens/UIWin.h"

namespace {

// A reference to nothing counts as not shown, which lets callers pass screens that may not be
// loaded.
bool Shown(const Ref<GameObject>& object) {
    GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

// Gives widgets of different types back as their common base, with null for an empty reference.
template <class T>
Selectable* Widget(const Ref<T>& widget) {
    return widget.Get();
}

// Quitting is asked first so that Instance() is not called during shutdown; callers get null and
// fall back to their defaults.
UIManager* Screens() { return UIManager::applicationIsQuitting() ? nullptr : UIManager::Instance(); }
GameManager* Game() { return GameManager::applicationIsQuitting() ? nullptr : GameManager::Instance(); }

// The pause dialog belongs to no screen state; it is loaded on its first opening.
UIPause* Pause() { return UIPause::Current(); }

}  // namespace

// The order of the checks decides the answer. Loading comes first, then whatever covers the
// screen, then the pause dialog, which has no state of its own and would go unnoticed if the
// switch on currState came before it.
GameView::Screen GameView::Current() {
    UIManager* ui = Screens();
    GameManager* gm = Game();
    if (!ui || !gm) return Screen::Starting;
    if (Shown(ui->loadingScreen) || !ui->uiMenu) return Screen::Starting;
    if (Shown(ui->raycast) || Shown(ui->transition)) return Screen::Busy;
    if (UIPause* pause = Pause(); pause && pause->gameObject().activeInHierarchy()) return Screen::Paused;
    // State and screen object must agree: with currState at WIN but the win screen not yet active
    // the answer is Busy, so that nobody presses on a screen that is not up. A value without a
    // case also ends as Busy.
    switch (ui->currState) {
        case UISTATE::MENU: return Shown(ui->mainMenu) ? Screen::Menu : Screen::Busy;
        case UISTATE::LEAVE: return Shown(ui->leave) ? Screen::Leave : Screen::Busy;
        case UISTATE::SETTINGS: return Shown(ui->settings) ? Screen::Settings : Screen::Busy;
        case UISTATE::INGAME: return Shown(ui->gameplay) ? Screen::Race : Screen::Busy;
        case UISTATE::WIN: return Shown(ui->win) ? Screen::Win : Screen::Busy;
        case UISTATE::LOSE: return Shown(ui->lose) ? Screen::Lose : Screen::Busy;
        case UISTATE::SHOP: return Shown(ui->shop) ? Screen::Shop : Screen::Busy;
        case UISTATE::LEADERBOARD: return Shown(ui->leaderboard) ? Screen::Leaderboard : Screen::Busy;
    }
    return Screen::Busy;
}

const char* GameView::Name(Screen screen) {
    switch (screen) {
        case Screen::Starting: return "start-up";
        case Screen::Busy: return "busy";
        case Screen::Menu: return "menu";
        case Screen::Shop: return "shop";
        case Screen::Race: return "race";
        case Screen::Win: return "win";
        case Screen::Leaderboard: return "leaderboard";
        case Screen::Lose: return "lose";
        case Screen::Leave: return "leave";
        case Screen::Settings: return "settings";
        case Screen::Paused: return "pause";
    }
    return "?";
}

// This getter and most of those below check only that the screen and its widget exist, not that
// the widget can be seen or pressed. Use Current() to learn whether its screen is up.
Selectable* GameView::MenuPlay() { return Screens() && Screens()->uiMenu ? Widget(Screens()->uiMenu->play) : nullptr; }
Selectable* GameView::MenuShop() { return Screens() && Screens()->uiMenu ? Widget(Screens()->uiMenu->shop) : nullptr; }
Selectable* GameView::CloseTutorial() {
    return Screens() && Screens()->uiGameplay ? Widget(Screens()->uiGameplay->closeTutorial) : nullptr;
}
Selectable* GameView::WinContinue() { return Screens() && Screens()->uiWin ? Widget(Screens()->uiWin->cont) : nullptr; }
// Prefers the continue button while it is active and otherwise gives the retry button, whose own
// visibility is not checked.
Selectable* GameView::LeaderboardContinue() {
    UIManager* ui = Screens();
    if (!ui || !ui->uiLeaderboard) return nullptr;
    UILeaderboard& board = *ui->uiLeaderboard;
    if (board.cont && board.cont->gameObject().activeInHierarchy()) return board.cont.Get();
    return Widget(board.retry);
}
Selectable* GameView::LoseContinue() { return Screens() && Screens()->uiLose ? Widget(Screens()->uiLose->cont) : nullptr; }
Selectable* GameView::LeaveConfirm() { return Screens() && Screens()->uiLeave ? Widget(Screens()->uiLeave->confirm) : nullptr; }
Selectable* GameView::PauseResume() { return Pause() ? Widget(Pause()->resume) : nullptr; }
Selectable* GameView::ShopHome() { return Screens() && Screens()->uiShop ? Widget(Screens()->uiShop->backHome) : nullptr; }
Selectable* GameView::ShopCarsTab() { return Screens() && Screens()->uiShop ? Widget(Screens()->uiShop->carBtn) : nullptr; }
Selectable* GameView::ShopColorsTab() { return Screens() && Screens()->uiShop ? Widget(Screens()->uiShop->colorBtn) : nullptr; }
Selectable* GameView::ShopBuyCar() { return Screens() && Screens()->uiShop ? Widget(Screens()->uiShop->buyCar) : nullptr; }
Selectable* GameView::ShopBuyColor() { return Screens() && Screens()->uiShop ? Widget(Screens()->uiShop->buySkin) : nullptr; }

// The id is an index into the car toggles or the colour toggles, as the flag says. With 9 toggles,
// ids 0 to 8 give a toggle, while 9 and -1 give null.
Toggle* GameView::ShopItem(bool car, int id) {
    UIManager* ui = Screens();
    // A negative id has to be stopped here, because the cast to size_t below would turn it into a
    // huge index.
    if (!ui || !ui->uiShop || id < 0) return nullptr;
    const auto& toggles = car ? ui->uiShop->skinBtn : ui->uiShop->skinBtnColor;
    if (static_cast<size_t>(id) >= toggles.size()) return nullptr;
    return toggles[static_cast<size_t>(id)].Get();
}

// True while either purchase object shows, and also while the raycast object does, which Current()
// reports as Busy.
bool GameView::ShopDrawing() {
    UIManager* ui = Screens();
    if (!ui || !ui->uiShop) return false;
    return Shown(ui->uiShop->purchasing) || Shown(ui->uiShop->purchasingCar) || Shown(ui->raycast);
}

// There are two tutorial objects, one held by the manager and one by the gameplay screen; either
// one showing is enough.
bool GameView::TutorialShown() {
    UIManager* ui = Screens();
    if (!ui) return false;
    if (Shown(ui->tutorial)) return true;
    return ui->uiGameplay && Shown(ui->uiGameplay->tutorial);
}

// Null until the game manager has a level controller and that controller has a car, so callers
// must check it.
PlayerMovement* GameView::Player() {
    GameManager* gm = Game();
    if (!gm || !gm->LevelController) return nullptr;
    return gm->LevelController->playerMovement.Get();
}

// Needs a car that has finished and a multiplier object that shows, before the needle and the
// clock are looked at. The limit of 0.99 instead of 1 keeps a time scale that is a rounding error
// below normal speed from passing as slow motion.
bool GameView::GaugeLive() {
    UIManager* ui = Screens();
    PlayerMovement* car = Player();
    if (!ui || !ui->uiGameplay || !car || !car->isFinish) return false;
    UIGameplay& display = *ui->uiGameplay;
    RectTransform* needle = display.needle.Get();
    if (!Shown(display.multiplier) || !needle || !needle->parent()) return false;
    // Live while the needle's face shows and the slow motion of the finish lasts.
    return needle->parent()->gameObject().activeInHierarchy() && Time::timeScale() < 0.99f;
}

// Walks down from the gameplay screen one name at a time, so the path leaves out the screen
// itself. For "Top/Score" it finds Top under the screen, then Score under Top, and reads the text
// there. A name that is not found, an inactive object and an object without a label all give an
// empty string, the same as a label with no text.
std::string GameView::RaceLabel(const std::string& path) {
    UIManager* ui = Screens();
    GameObject* screen = ui ? ui->gameplay.Get() : nullptr;
    Transform* at = screen ? &screen->transform() : nullptr;
    size_t from = 0;
    while (at && from <= path.size()) {
        const size_t slash = path.find('/', from);
        const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        at = at->Find(name);
        // The last name has no slash after it, so the walk ends on the object just found.
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    if (!at || !at->gameObject().activeInHierarchy()) return {};
    const TextLabel* label = at->gameObject().GetComponent<TextLabel>();
    return label ? label->text : std::string();
}

// Angles above 180 are turned into negative ones, so both sides of zero compare simply: 350
// becomes -10, while 10 and 180 stay as they are. A missing needle also reads 0, so ask
// GaugeLive() first.
float GameView::NeedleAngle() {
    UIManager* ui = Screens();
    if (!ui || !ui->uiGameplay || !ui->uiGameplay->needle) return 0.0f;
    float z = ui->uiGameplay->needle->localEulerAngles().z;
    if (z > 180.0f) z -= 360.0f;
    return z;
}

Vec2 GameView::GaugeTapPoint() {
    // Any press counts for the gauge; its panel holds no button.
    UIManager* ui = Screens();
    if (ui && ui->uiGameplay && ui->uiGameplay->multiplier) return WidgetPoint::Centre(*ui->uiGameplay->multiplier);
    // Without the gauge the point is the window's bottom-left corner.
    return {0.0f, 0.0f};
}

// In this group 0 can be the real figure or mean that there is no game manager, and callers cannot
// tell which.
int GameView::Money() { return Game() ? Game()->Money() : 0; }
int GameView::Level() { return Game() ? Game()->Level() : 0; }
int GameView::TotalSkin() { return Game() ? Game()->TotalSkin() : 0; }
int GameView::TotalSkinColor() { return Game() ? Game()->TotalSkinColor() : 0; }
int GameView::SkinUsed() { return Game() ? Game()->SkinUsed() : 0; }
int GameView::SkinUsedColor() { return Game() ? Game()->SkinUsedColor() : 0; }
bool GameView::IsGameplay() { return Game() && Game()->IsGameplay; }
int GameView::TempMoney() { return Game() ? Game()->TempMoney : 0; }
int GameView::TempRank() { return Game() ? Game()->TempRank : 0; }
float GameView::TempMultiplier() { return Game() ? Game()->TempMultiplier : 0.0f; }

int GameView::Stage() {
    // The stage object carries its template's name, "Stage" and its number.
    GameManager* gm = Game();
    if (!gm || !gm->environment) return 0;
    const std::string& name = gm->environment->name;
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    // For "Stage12" the scan stops at index 5 and "12" becomes 12. A name that does not end in a
    // digit gives 0, as does a missing stage.
    return digits < name.size() ? std::stoi(name.substr(digits)) : 0;
}

// Empty when the game manager holds no shortcut.
std::string GameView::ShortcutName() {
    GameManager* gm = Game();
    return gm && gm->shortcut ? gm->shortcut->name : std::string();
}
