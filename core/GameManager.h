#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/UserData.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TransformRef.h"
#include "services/SingletonBehaviour.h"

class Camera;
class CameraMovement;
class LevelController;
class LevelControllerShortcut;
struct Material;
class ScreenOptimizer;
class SkinPreview;
class Template;

/// The game's central manager: owns the player record while the game runs and
/// fronts its values as properties that save on every change, holds the car
/// tuning and the scene references several systems share, and runs the
/// start-of-game preload, each level load (stage and shortcut piece) and the end
/// of each race (reward and the switch to the result screen).
class GameManager : public SingletonBehaviour<GameManager> {
public:
    /// The paints of one car model, indexed by colour id.
    struct CarMaterial {
        std::vector<std::shared_ptr<Material>> carMats;
    };

    // --- Scene data and references, in the order the designers see them ---------

    /// Resolution scaler of the scene; kept for the scene, not read here.
    Ref<ScreenOptimizer> optimizer;
    /// The main race camera (the portal cameras copy it).
    Ref<Camera> cam;
    /// The race camera controller; reset at every level load.
    Ref<CameraMovement> camMove;
    /// The stored player record, loaded by Preload.
    UserData userData;
    /// The stage object of the current level.
    Ref<GameObject> environment;
    /// The shortcut piece of the current level.
    Ref<GameObject> shortcut;
    /// Parent of the stage and the shortcut piece.
    TransformRef<Transform> objectParent;
    bool isTesting = false;  ///< designer switch, not read by the game
    int testStage = 0;       ///< designer value, not read by the game
    float height = 40.0f;    ///< designer value, not read by the game
    /// Turning car in the menu and the shop, showing the model.
    Ref<SkinPreview> skinPreview;
    /// Turning car in the shop, showing the paint.
    Ref<SkinPreview> skinPreviewColor;
    /// The player's car models, by car id.
    std::vector<std::shared_ptr<Template>> skins;
    /// Downward speed added per physics step while diving.
    float diveSpeed = 2.0f;
    /// Top forward speed of the player car.
    float maxSpeed = 60.0f;
    /// Lowest forward speed of the player car (below maxSpeed).
    float minSpeed = 20.0f;
    /// Forward speed gained per second while holding on the ground.
    float increaseSpeedMultiplier = 20.0f;
    /// Forward speed lost per second while not holding on the ground.
    float decreaseSpeedMultiplier = 10.0f;
    /// Sideways force per pixel of finger drag.
    float turnSpeed = 1.0f;
    /// World gravity along the up axis (negative pulls down).
    float gravity = -30.0f;
    bool noTexturePortal = false;
    bool allBluePortal = false;
    bool allGoldPortal = false;
    /// Per car model, its paints (index = colour id).
    std::vector<CarMaterial> carMats;
    /// Start points of the eight rival cars.
    std::vector<TransformRef<Transform>> enemyPoints;
    /// The finish routine that is running, if any.
    RoutineHandle IFinishGame;
    /// Owned car models, one flag per model (the first is owned from the start).
    std::vector<bool> skinBought;
    /// Owned paint colours, one flag per colour (the first is owned from the start).
    std::vector<bool> colorBought;

    // --- The race in progress (plain values, not stored) ------------------------

    Ref<::LevelController> LevelController;
    Ref<::LevelControllerShortcut> LevelControllerShortcut;
    /// Body of the player car; set by the level controller.
    TransformRef<Transform> Player;
    /// Coins of the race in progress; the finish routine turns it into the reward.
    int TempMoney = 0;
    /// The player's placing, 1 to 9.
    int TempRank = 9;
    /// Placing the next destroyed car receives; counts down from 9.
    int TempKill = 9;
    /// Coin multiplier measured where the player car stops after the finish.
    float TempMultiplier = 1.0f;
    /// Placing the next car over the finish line receives; counts up from 1.
    int FinishCount = 1;
    /// A race is running and the player car obeys input.
    bool IsGameplay = false;
    /// The stage of the level loaded last (0 before the first load); its theme picks the race music.
    int StageLoaded = 0;

    /// How the last race's reward came about and what it paid, for the screens that
    /// show it (the money is paid by the finish routine, in one write).
    struct RacePayout {
        int coins = 0;  ///< coin value picked up
        int bonus = 0;  ///< the placing bonus
        float multiplier = 1.0f;
        int reward = 0;  ///< (coins + bonus) x multiplier, truncated
        int moneyBefore = 0;
        int moneyAfter = 0;
        bool paid = false;
    };
    RacePayout payout;

    // --- Stored settings and progress: each setter saves the whole record -------

    bool Vibrate() const { return userData.vibrate; }
    void SetVibrate(bool value);
    bool Sound() const { return userData.sound; }
    void SetSound(bool value);
    /// Camera shakes, kicks and speed lines in the race (the settings' "Screen shake").
    bool ScreenShake() const { return userData.screenShake; }
    void SetScreenShake(bool value);
    bool BGM() const { return userData.BGM; }
    void SetBGM(bool value);
    int Money() const { return userData.money; }
    void SetMoney(int value);
    int Level() const { return userData.level; }
    void SetLevel(int value);
    int TotalSkin() const { return userData.totalSkin; }
    void SetTotalSkin(int value);
    int TotalSkinColor() const { return userData.totalSkinColor; }
    void SetTotalSkinColor(int value);
    int SkinUsed() const { return userData.skinUsed; }
    void SetSkinUsed(int value);
    int SkinUsedColor() const { return userData.skinUsedColor; }
    void SetSkinUsedColor(int value);
    bool Tutorial() const { return userData.tutorial; }
    void SetTutorial(bool value);

    /// Fills the car models that could not be loaded with the first that could.
    void Awake() override;

    // --- Level flow --------------------------------------------------------------

    /// Device settings, purchase flags and the player record; then starts the first
    /// level load without waiting for it and ends one physics step later.
    Routine Preload();
    /// Builds the current level: resets the race, replaces the stage and the
    /// shortcut piece, and lets the stage's level controller place the cars.
    Routine LoadLevel();
    /// Ends the race once and starts the finish routine; ignored when no race runs.
    void FinishGame(bool win, float extraDelay);
    /// The finish routine: placing bonus, multiplier, then the result screen.
    Routine FinishGameSteps(bool win, float delay);
    /// After a podium placing (1 to 3), the next level (saved at once).
    void AddLatestLevel();
    /// Pays `reward` into the money and, when `raiseLevel`, opens the next level, as
    /// one change of the record in one flush: a game killed at any moment has either
    /// both or neither. Both stay inside the record's range (no wrap). Fills `payout`.
    void PayReward(int reward, bool raiseLevel);
    /// Buys item `id` of the cars (`color` false) or the paints for `price`: the
    /// money, the count of items bought and the item's purchase flag, in one flush.
    /// False (and nothing changes) when the money does not reach or the id has no flag.
    bool BuyItem(bool color, int id, int price);
    /// Stops the race that is running at once, as the player leaves it: no more
    /// driving, no finish routine, the cars stand still and the race's sounds stop.
    void StopRace();
    /// `a + b` kept inside [lo, hi].
    static int AddClamped(int a, int b, int lo, int hi);
    /// The vertical field of view, in degrees, for a horizontal one at this aspect ratio.
    float CalcVertivalFOV(float hFOVInDeg, float aspectRatio) const;

    /// The stage drawn for a level: the level itself up to the last stage, a random
    /// earlier stage (1 to 49) beyond it.
    static int StageForLevel(int level);
    /// The bonus for a placing: 100, 75 and 50 for the podium, nothing below.
    static int PlacingBonus(int rank);
    /// The race reward: coins plus the placing bonus, times the multiplier.
    static int Reward(int coins, int rank, float multiplier);
    /// The shortcut piece path for draw `a` (0 to 4) on stage `stage`, without the piece number.
    static const std::string& ShortcutPathFor(int a, int stage);

    // Purchase flags in the stored settings ("SaveSkinBought<i>", "SaveColorBought<i>").
    /// Stores every flag of `skinBought`; flushed with the next record save.
    void SaveSkinBought();
    /// Reads every flag of `skinBought`; a flag without a stored key keeps its value.
    void LoadSkinBought();
    /// As SaveSkinBought, over `colorBought`.
    void SaveColorBought();
    /// As LoadSkinBought, over `colorBought`.
    void LoadColorBought();

private:
    // These run nested in other components' routines, so they reach the manager
    // through a handle checked after every wait, never through `this`.
    Routine PreloadSteps(Ref<GameManager> self);
    Routine LoadLevelSteps(Ref<GameManager> self);
    /// Makes the stage (or its stand-in) under objectParent; see the .cpp for the fallbacks.
    void CreateStage(int stage);
    void CreateShortcut(const std::string& prefix, int piece);
    /// A copy of the template at `path` under objectParent, or nullptr (nothing logged).
    GameObject* InstantiateUnderParent(const std::string& path);
    void SaveRecord() const { userData.Save(); }
    static void SaveFlags(const std::vector<bool>& flags, std::string_view prefix);
    static void LoadFlags(std::vector<bool>& flags, std::string_view prefix);
};
