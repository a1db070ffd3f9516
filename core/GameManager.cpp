#include "core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/DataErrorScreen.h"
#include "core/LevelFlowLinks.h"
#include "platform/base/Log.h"
#include "platform/base/Memory.h"
#include "platform/base/Random.h"
#include "platform/data/ContentPacks.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/host/Device.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "services/AudioManager.h"
#include "services/Const.h"
#include "services/DevLog.h"
#include "services/PlayerPrefsExt.h"

// The designer fields are listed where the game ties its layers together
// (game/GameWiring.cpp): some of them name components of the race and the screens.

namespace {

constexpr int kOwnableItems = 6;
constexpr float kPhysicsStep = 0.02f;
// The shortcut piece lies far to the side of the stage, out of sight of the race.
const Vec3 kShortcutPosition{-5000.0f, 0.0f, 0.0f};

}  // namespace

void GameManager::Awake() {
    // A car model whose template is missing or broken was left empty by the scene;
    // the first model that loaded stands in for it, so the shop, the previews and the
    // race still have a car to show (the scene's load said which one was missing).
    const std::shared_ptr<Template>* standIn = nullptr;
    for (const auto& model : skins) {
        if (model) {
            standIn = &model;
            break;
        }
    }
    for (size_t i = 0; i < skins.size(); ++i) {
        if (skins[i] || !standIn) continue;
        Log::Warning("car model " + std::to_string(i) + " is missing; " + (*standIn)->source + " stands in for it");
        skins[i] = *standIn;
    }
    if (!standIn && !skins.empty()) Log::Error("no car model could be loaded; the cars are drawn without a model");
}

// --- Stored properties ---------------------------------------------------------

void GameManager::SetVibrate(bool value) {
    userData.vibrate = value;
    SaveRecord();
}
void GameManager::SetSound(bool value) {
    userData.sound = value;
    SaveRecord();
}
void GameManager::SetBGM(bool value) {
    userData.BGM = value;
    SaveRecord();
}
void GameManager::SetScreenShake(bool value) {
    userData.screenShake = value;
    SaveRecord();
}
void GameManager::SetMoney(int value) {
    userData.money = std::clamp(value, 0, UserData::kMaxMoney);
    SaveRecord();
}
void GameManager::SetLevel(int value) {
    userData.level = std::clamp(value, 1, UserData::kMaxLevel);
    SaveRecord();
}
void GameManager::SetTotalSkin(int value) {
    userData.totalSkin = value;
    SaveRecord();
}
void GameManager::SetTotalSkinColor(int value) {
    userData.totalSkinColor = value;
    SaveRecord();
}
void GameManager::SetSkinUsed(int value) {
    userData.skinUsed = value;
    SaveRecord();
}
void GameManager::SetSkinUsedColor(int value) {
    userData.skinUsedColor = value;
    SaveRecord();
}
void GameManager::SetTutorial(bool value) {
    userData.tutorial = value;
    SaveRecord();
}

// --- Purchase flags --------------------------------------------------------------

void GameManager::SaveFlags(const std::vector<bool>& flags, std::string_view prefix) {
    for (size_t i = 0; i < flags.size(); ++i) PlayerPrefsExt::SetBool(std::string(prefix) + std::to_string(i), flags[i]);
}

void GameManager::LoadFlags(std::vector<bool>& flags, std::string_view prefix) {
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = PlayerPrefsExt::GetBool(std::string(prefix) + std::to_string(i), flags[i]);
}

void GameManager::SaveSkinBought() { SaveFlags(skinBought, "SaveSkinBought"); }
void GameManager::LoadSkinBought() { LoadFlags(skinBought, "SaveSkinBought"); }
void GameManager::SaveColorBought() { SaveFlags(colorBought, "SaveColorBought"); }
void GameManager::LoadColorBought() { LoadFlags(colorBought, "SaveColorBought"); }

// --- Preload -------------------------------------------------------------------

Routine GameManager::Preload() { return PreloadSteps(Ref<GameManager>(this)); }

Routine GameManager::PreloadSteps(Ref<GameManager> self) {
    Device::SetTargetFrameRate(60);
    Device::SetMultiTouchEnabled(false);
    Device::SetScreenNeverSleeps(true);

    self->skinBought.assign(kOwnableItems, false);
    self->colorBought.assign(kOwnableItems, false);
    self->skinBought[0] = true;
    self->colorBought[0] = true;
    self->LoadColorBought();
    self->LoadSkinBought();
    self->userData = UserData::Load();
    // An edited or damaged record may hold a level or money the game cannot count on
    // from; the clamped values are stored with the next write.
    self->userData.ClampProgress();

    // The sound switches store the player's setting through our properties.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->storeSound = [](bool on) {
            if (GameManager* game = GameManager::Instance()) game->SetSound(on);
        };
        audio->storeBGM = [](bool on) {
            if (GameManager* game = GameManager::Instance()) game->SetBGM(on);
        };
    }

    // The first level loads on its own while the screens finish their start-up.
    self->StartRoutine(self->LoadLevel());
    co_await NextPhysicsStep{};
}

// --- Level load ----------------------------------------------------------------

int GameManager::StageForLevel(int level) {
    if (level > Const::TOTAL_LEVEL) return Random::Range(1, Const::TOTAL_LEVEL);
    return level;
}

const std::string& GameManager::ShortcutPathFor(int a, int s) {
    // Each draw tests one band of stages: inside it the first piece, outside the second.
    switch (a) {
        case 0: return s <= 10 ? Const::ENVIRONMENT_PATH_DESERT : Const::ENVIRONMENT_PATH_JUNGLE;
        case 1: return (s >= 11 && s <= 20) ? Const::ENVIRONMENT_PATH_BEACH : Const::ENVIRONMENT_PATH_MOUNTAIN;
        case 2: return (s >= 21 && s <= 30) ? Const::ENVIRONMENT_PATH_JUNGLE : Const::ENVIRONMENT_PATH_DESERT;
        case 3: return (s >= 31 && s <= 40) ? Const::ENVIRONMENT_PATH_SNOW : Const::ENVIRONMENT_PATH_BEACH;
        default: return (s >= 41 && s <= 50) ? Const::ENVIRONMENT_PATH_MOUNTAIN : Const::ENVIRONMENT_PATH_SNOW;
    }
}

Routine GameManager::LoadLevel() { return LoadLevelSteps(Ref<GameManager>(this)); }

Routine GameManager::LoadLevelSteps(Ref<GameManager> self) {
    // 1. Reset the race and choose the stage. The race that ran ends here with
    // everything it had waiting (its finish routine would show its result over the menu).
    self->IsGameplay = false;
    if (self->IFinishGame) self->StopRoutine(self->IFinishGame);
    self->IFinishGame = {};
    Time::SetTimeScale(1.0f);
    Time::SetFixedDeltaTime(kPhysicsStep);
    Physics::SetGravity(Vec3(0.0f, self->gravity, 0.0f));
    self->TempKill = 9;
    self->FinishCount = 1;
    self->TempMoney = 0;
    self->TempRank = 9;
    // A race that ends before the finish stop (the car destroyed) pays at x1.
    self->TempMultiplier = 1.0f;
    if (auto reset = LevelFlowLinks::Get().resetLevel) reset(*self);
    const int stage = StageForLevel(self->Level());
    self->StageLoaded = stage;
    co_await NextPhysicsStep{};

    // 2. Replace the stage and the shortcut piece.
    if (self->environment) GameObject::Destroy(self->environment.Get());
    if (self->shortcut) GameObject::Destroy(self->shortcut.Get());
    self->environment.Reset();
    self->shortcut.Reset();
    self->LevelController.Reset();
    self->LevelControllerShortcut.Reset();
    DevLog::Log(Const::STAGE_PATH + std::to_string(stage));
    const int piece = Random::Range(1, 6);
    const int a = Random::Range(0, 5);
    // In a browser the stage's and the piece's meshes, and the theme's music, arrive when
    // first needed: the curtain stays closed until they are here (at once where all the
    // data ships).
    const std::string stagePack = ContentPacks::NameOf(Const::STAGE_PATH + std::to_string(stage));
    const std::string piecePack = ContentPacks::NameOf(ShortcutPathFor(a, stage) + std::to_string(piece));
    const std::string musicPack = std::string("Music_") + AudioManager::ThemeMusic(stage);
    while (!(ContentPacks::Request(stagePack) & ContentPacks::Request(piecePack) & ContentPacks::Request(musicPack))) {
        co_await NextFrame{};
    }
    self->CreateShortcut(ShortcutPathFor(a, stage), piece);
    self->CreateStage(stage);
    co_await NextPhysicsStep{};

    // 3. Bind and place the cars. The previous stage and shortcut are gone by now: what
    // only they used (their templates and meshes) is let go of, down to the heap's pages.
    Resources::ReleaseUnused();
    Memory::ReturnFreePages();
    if (auto bind = LevelFlowLinks::Get().bindLevel) bind(*self);
    co_await NextPhysicsStep{};
}

GameObject* GameManager::InstantiateUnderParent(const std::string& path) {
    std::shared_ptr<Template> loaded = Resources::Load<Template>(path);
    if (!loaded) return nullptr;
    return loaded->Instantiate(objectParent.Get());
}

void GameManager::CreateShortcut(const std::string& prefix, int piece) {
    const std::string path = prefix + std::to_string(piece);
    GameObject* made = InstantiateUnderParent(path);
    if (!made && piece != 1) {
        // Every theme has its first piece; a race never lacks a shortcut for a missing variant.
        const std::string first = prefix + "1";
        DevLog::LogError("shortcut piece " + path + " is missing or broken; using " + first + " in its place");
        made = InstantiateUnderParent(first);
    }
    if (!made) {
        DevLog::LogError("shortcut piece " + prefix + "1 is missing or broken; the level has no shortcut");
        return;
    }
    made->transform().SetPosition(kShortcutPosition);
    shortcut = made;
}

void GameManager::CreateStage(int stage) {
    // A stage that cannot be built, or that has no level controller, would leave a
    // race without a finish: stage 1 takes its place. With no stage at all the
    // level stays an empty object, and nothing is placed.
    auto build = [this](int number) -> GameObject* {
        GameObject* made = InstantiateUnderParent(Const::STAGE_PATH + std::to_string(number));
        auto isStage = LevelFlowLinks::Get().isStage;
        if (made && isStage && !isStage(*made)) {
            GameObject::Destroy(made);
            return nullptr;
        }
        return made;
    };
    const std::string path = Const::STAGE_PATH + std::to_string(stage);
    GameObject* made = build(stage);
    if (!made && stage != 1) {
        DevLog::LogError("stage " + path + " is missing or broken; loading " + Const::STAGE_PATH + "1 in its place");
        made = build(1);
    }
    if (!made) {
        DevLog::LogError("stage " + Const::STAGE_PATH + "1 is missing or broken; the level is left empty");
        made = &GameObject::Create("Environment", objectParent.Get());
        // No race can be run (a stage, or the player car every stage names, is gone): say so.
        DataErrorScreen::Show("No stage could be built: " + path + " and " + Const::STAGE_PATH + "1 are missing or broken.");
    }
    environment = made;
}

// --- End of the race ---------------------------------------------------------------

void GameManager::FinishGame(bool win, float extraDelay) {
    if (!IsGameplay) return;
    IsGameplay = false;
    // The race is over: its loops stop here, whatever the car was doing (a wreck
    // mid-slide would otherwise keep the tyres screeching through the results).
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayCar(false);
        audio->PlayTire(false);
    }
    if (IFinishGame) StopRoutine(IFinishGame);
    IFinishGame = StartRoutine(FinishGameSteps(win, extraDelay));
}

int GameManager::PlacingBonus(int rank) {
    if (rank == 1) return 100;
    if (rank == 2) return 75;
    if (rank == 3) return 50;
    return 0;
}

int GameManager::Reward(int coins, int rank, float multiplier) {
    // Single precision, truncated toward zero, kept inside the range of the tally.
    const float reward = multiplier * static_cast<float>(coins + PlacingBonus(rank));
    if (std::isnan(reward)) return 0;
    if (reward >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (reward <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(reward);
}

Routine GameManager::FinishGameSteps(bool win, float delay) {
    payout = RacePayout{};
    payout.coins = TempMoney;
    payout.bonus = PlacingBonus(TempRank);
    payout.multiplier = TempMultiplier;
    TempMoney = Reward(TempMoney, TempRank, TempMultiplier);
    payout.reward = TempMoney;
    payout.moneyBefore = payout.moneyAfter = Money();
    if (!win) {
        if (auto show = LevelFlowLinks::Get().showResult) show(false);
        co_return;
    }
    co_await WaitSeconds{delay};
    co_await WaitSeconds{1.0f};
    // The reward and the next level are written together as the result shows; the
    // screens after it (the leaderboard's coin flight) only show the payment.
    PayReward(TempMoney, TempRank <= 3);
    if (auto show = LevelFlowLinks::Get().showResult) show(true);
}

void GameManager::AddLatestLevel() {
    if (TempRank <= 3) SetLevel(AddClamped(Level(), 1, 1, UserData::kMaxLevel));
}

int GameManager::AddClamped(int a, int b, int lo, int hi) {
    const long long sum = static_cast<long long>(a) + static_cast<long long>(b);
    return static_cast<int>(std::clamp<long long>(sum, lo, hi));
}

void GameManager::PayReward(int reward, bool raiseLevel) {
    payout.moneyBefore = Money();
    userData.money = AddClamped(userData.money, std::max(reward, 0), 0, UserData::kMaxMoney);
    if (raiseLevel) userData.level = AddClamped(userData.level, 1, 1, UserData::kMaxLevel);
    payout.moneyAfter = Money();
    payout.paid = true;
    SaveRecord();
}

bool GameManager::BuyItem(bool color, int id, int price) {
    std::vector<bool>& flags = color ? colorBought : skinBought;
    if (price < 0 || Money() < price || id < 0 || static_cast<size_t>(id) >= flags.size()) return false;
    flags[static_cast<size_t>(id)] = true;
    // The flags are set in the store and reach the file with the record, in one transaction.
    if (color) {
        SaveColorBought();
    } else {
        SaveSkinBought();
    }
    userData.money = AddClamped(userData.money, -price, 0, UserData::kMaxMoney);
    int& bought = color ? userData.totalSkinColor : userData.totalSkin;
    bought = AddClamped(bought, 1, 0, kOwnableItems);
    SaveRecord();
    return true;
}

void GameManager::StopRace() {
    IsGameplay = false;
    if (IFinishGame) StopRoutine(IFinishGame);
    IFinishGame = {};
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayCar(false);
        audio->PlayTire(false);
    }
    // The cars stand still under the closing curtain.
    if (auto stop = LevelFlowLinks::Get().stopCars) stop(*this);
}

float GameManager::CalcVertivalFOV(float hFOVInDeg, float aspectRatio) const {
    return 2.0f * std::atan(std::tan(hFOVInDeg * 0.017453292f * 0.5f) / aspectRatio) * 57.29578f;
}
