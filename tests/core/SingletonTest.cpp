#include "core/AdsManager.h"
#include "core/SingletonBehaviour.h"
#include "support/EngineFixture.h"

// Stand-ins for the game's managers: each class has its own class-wide state.
class ParticleManager : public SingletonBehaviour<ParticleManager> {};
class UIManager : public SingletonBehaviour<UIManager> {};
class AudioManager : public SingletonBehaviour<AudioManager> {};
class GameManager : public SingletonBehaviour<GameManager> {};
/// A manager that saves on its way out.
class SavingManager : public SingletonBehaviour<SavingManager> {
public:
    int* saves = nullptr;
    bool* reachedItself = nullptr;

protected:
    void OnManagerDestroy() override {
        ++*saves;
        *reachedItself = Instance() == this;
    }
};

namespace {

using SingletonTest = EngineTest;

TEST_F(SingletonTest, FirstAccessCreatesANamedHolderMarkedToSurvive) {
    ParticleManager* first = ParticleManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "(singleton) ParticleManager");
    EXPECT_TRUE(first->gameObject().survivesSceneLoads());
    EXPECT_EQ(ParticleManager::Instance(), first);
    // Later accesses return the stored instance without searching: a second
    // component added afterwards does not change the answer.
    GameObject::Create("other").AddComponent<ParticleManager>();
    EXPECT_EQ(ParticleManager::Instance(), first);
    EXPECT_EQ(engine->scene().objectCount(), 2u);
}

TEST_F(SingletonTest, OneInSceneIsUsedAsFoundAndTwoGetTheMarkOnTheChosenOne) {
    UIManager& placed = GameObject::Create("UIManager").AddComponent<UIManager>();
    EXPECT_EQ(UIManager::Instance(), &placed);
    EXPECT_FALSE(placed.gameObject().survivesSceneLoads());

    engine.reset();
    engine = std::make_unique<Engine>();
    UIManager& a = GameObject::Create("a").AddComponent<UIManager>();
    UIManager& b = GameObject::Create("b").AddComponent<UIManager>();
    UIManager* chosen = UIManager::Instance();
    EXPECT_EQ(chosen, &a) << "the first in hierarchy order";
    EXPECT_TRUE(a.gameObject().survivesSceneLoads());
    EXPECT_FALSE(b.gameObject().survivesSceneLoads());
    Tick();
    EXPECT_TRUE(Ref<UIManager>(&b)) << "the other one is left alive";
}

TEST_F(SingletonTest, DestroyingOneClassOnlyEmptiesThatClass) {
    AudioManager* audio = AudioManager::Instance();
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(audio && game);
    GameObject::Destroy(&audio->gameObject());
    Tick();
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    EXPECT_EQ(AudioManager::Instance(), nullptr) << "never re-created";
    EXPECT_TRUE(AudioManager::applicationIsQuitting());
    EXPECT_EQ(GameManager::Instance(), game);
}

TEST_F(SingletonTest, AManagerCleansUpOnceWhenDestroyedAndCanStillReachItself) {
    int saves = 0;
    SavingManager* manager = SavingManager::Instance();
    bool reached = false;
    manager->saves = &saves;
    manager->reachedItself = &reached;
    GameObject::Destroy(&manager->gameObject());
    Tick();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(reached) << "the clean-up runs while Instance still answers";
    EXPECT_TRUE(SavingManager::applicationIsQuitting());
    EXPECT_EQ(SavingManager::Instance(), nullptr);
}

TEST_F(SingletonTest, AnySecondComponentDestroyedSetsTheQuitFlag) {
    GameManager* game = GameManager::Instance();
    GameObject& spare = GameObject::Create("spare");
    spare.AddComponent<GameManager>();
    GameObject::Destroy(&spare);
    Tick();
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_TRUE(Ref<GameManager>(game)) << "the instance itself still exists";
}

TEST_F(SingletonTest, ANewRunStartsWithFreshClassState) {
    AudioManager* audio = AudioManager::Instance();
    GameObject::Destroy(&audio->gameObject());
    Tick();
    ASSERT_EQ(AudioManager::Instance(), nullptr);
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_NE(AudioManager::Instance(), nullptr);
}

TEST_F(SingletonTest, AdsManagerIsInert) {
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    int calls = 0;
    ads->ShowRewardedVideo([&] { ++calls; }, [&] { ++calls; });
    ads->LoadInterstitial();
    ads->ShowInterstitial();
    ads->SendFirebaseAnalytics("level_start", "1", "stage");
    ads->SendFirebaseAnalytics("level_end");
    Tick(10);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ads->onSuccessRewarded && ads->onFailedRewarded) << "both callbacks are stored";
    EXPECT_EQ(ads->countInterstitial, 0);
}

}  // namespace
