#include "core/AdsManager.h"
#include "services/SingletonBehaviour.h"
#include "support/EngineFixture.h"

// Stand-ins for managers, named apart from the game's own classes (a second class
// of the same name would break the one-definition rule in an optimised build).
// Each class has its own class-wide state.
class ParticleManagerStandIn : public SingletonBehaviour<ParticleManagerStandIn> {};
class UIManagerStandIn : public SingletonBehaviour<UIManagerStandIn> {};
class AudioManagerStandIn : public SingletonBehaviour<AudioManagerStandIn> {};
class GameManagerStandIn : public SingletonBehaviour<GameManagerStandIn> {};
/// A manager that saves on its way out.
class SavingManager : public SingletonBehaviour<SavingManager> {
public:
    // These point at the test's own variables because the manager is gone when the results are
    // read. Both must be set before it is destroyed, since OnManagerDestroy writes through them.
    int* saves = nullptr;
    bool* reachedItself = nullptr;

protected:
    // Counting lets the test tell one clean-up from two, which a plain flag could not.
    void OnManagerDestroy() override {
        ++*saves;
        *reachedItself = Instance() == this;
    }
};

namespace {

using SingletonTest = EngineTest;

TEST_F(SingletonTest, FirstAccessCreatesANamedHolderMarkedToSurvive) {
    ParticleManagerStandIn* first = ParticleManagerStandIn::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "(singleton) ParticleManagerStandIn");
    EXPECT_TRUE(first->gameObject().survivesSceneLoads());
    EXPECT_EQ(ParticleManagerStandIn::Instance(), first);
    // Later accesses return the stored instance without searching: a second
    // component added afterwards does not change the answer.
    GameObject::Create("other").AddComponent<ParticleManagerStandIn>();
    EXPECT_EQ(ParticleManagerStandIn::Instance(), first);
    // The two objects are the created holder and "other"; a third would mean a later Instance()
    // call had made another holder.
    EXPECT_EQ(engine->scene().objectCount(), 2u);
}

TEST_F(SingletonTest, OneInSceneIsUsedAsFoundAndTwoGetTheMarkOnTheChosenOne) {
    UIManagerStandIn& placed = GameObject::Create("UIManagerStandIn").AddComponent<UIManagerStandIn>();
    EXPECT_EQ(UIManagerStandIn::Instance(), &placed);
    EXPECT_FALSE(placed.gameObject().survivesSceneLoads());

    // Reset first: assigning the new engine directly would construct it while the old one is still
    // alive. The class state starts over with it, so the next Instance() call searches again
    // instead of returning `placed`.
    engine.reset();
    engine = std::make_unique<Engine>();
    UIManagerStandIn& a = GameObject::Create("a").AddComponent<UIManagerStandIn>();
    UIManagerStandIn& b = GameObject::Create("b").AddComponent<UIManagerStandIn>();
    UIManagerStandIn* chosen = UIManagerStandIn::Instance();
    EXPECT_EQ(chosen, &a) << "the first in hierarchy order";
    EXPECT_TRUE(a.gameObject().survivesSceneLoads());
    EXPECT_FALSE(b.gameObject().survivesSceneLoads());
    Tick();
    // A Ref tests false once its object is destroyed, and the Tick() before it gives a queued
    // destruction time to happen.
    EXPECT_TRUE(Ref<UIManagerStandIn>(&b)) << "the other one is left alive";
}

TEST_F(SingletonTest, DestroyingOneClassOnlyEmptiesThatClass) {
    AudioManagerStandIn* audio = AudioManagerStandIn::Instance();
    GameManagerStandIn* game = GameManagerStandIn::Instance();
    ASSERT_TRUE(audio && game);
    GameObject::Destroy(&audio->gameObject());
    Tick();
    EXPECT_EQ(AudioManagerStandIn::Instance(), nullptr);
    EXPECT_EQ(AudioManagerStandIn::Instance(), nullptr) << "never re-created";
    EXPECT_TRUE(AudioManagerStandIn::applicationIsQuitting());
    EXPECT_EQ(GameManagerStandIn::Instance(), game);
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
    // `game` is the stored instance and `spare` carries only a second component, yet destroying
    // `spare` sets the flag for the whole class. Instance() then answers null although `game`
    // lives on, so the last check has to go through a Ref.
    GameManagerStandIn* game = GameManagerStandIn::Instance();
    GameObject& spare = GameObject::Create("spare");
    spare.AddComponent<GameManagerStandIn>();
    GameObject::Destroy(&spare);
    Tick();
    EXPECT_EQ(GameManagerStandIn::Instance(), nullptr);
    EXPECT_TRUE(Ref<GameManagerStandIn>(game)) << "the instance itself still exists";
}

TEST_F(SingletonTest, ANewRunStartsWithFreshClassState) {
    AudioManagerStandIn* audio = AudioManagerStandIn::Instance();
    GameObject::Destroy(&audio->gameObject());
    Tick();
    // Confirms the class has reached its quitting state; without this, the non-null answer under
    // the next engine would prove nothing.
    ASSERT_EQ(AudioManagerStandIn::Instance(), nullptr);
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_NE(AudioManagerStandIn::Instance(), nullptr);
}

TEST_F(SingletonTest, AdsManagerIsInert) {
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    int calls = 0;
    // Both callbacks raise the same counter, so a final count of 0 shows that neither ran, even
    // during the ten ticks that follow.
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
