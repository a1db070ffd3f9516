/*
 * Checks how an Engine makes, hands out and destroys its parts, and that state set through static
 * calls does not leak from one engine into the next. Two small part types and a component write to
 * a shared list as they go, so the order of destruction can be compared as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UIScreen.h"
#include "support/TempStore.h"

namespace {

// The destructors below write through this, so it has to be set before the engine is made and stay
// set until the engine is gone.
std::vector<std::string>* g_said = nullptr;

struct Earlier {
    ~Earlier() { g_said->push_back("earlier part"); }
};
struct Later {
    // Asking for the other part here finishes that one first, so newest-first destruction takes it
    // last.
    explicit Later(Engine& engine) : made(&engine) { engine.Part<Earlier>(); }
    ~Later() { g_said->push_back("later part"); }
    Engine* made;
    int uses = 0;
};

/// Reaches a part as the last object of the scene goes.
class PartUser : public Component {
public:
    void OnDestroy() override {
        Engine::Get().Part<Later>().uses++;
        g_said->push_back("object");
    }
};

TEST(EngineParts, OneOfEachPerEngineGoneWithItAfterTheSceneNewestFirst) {
    std::vector<std::string> said;
    g_said = &said;
    {
        Engine engine;
        EXPECT_EQ(engine.FindPart<Later>(), nullptr);
        Later& later = engine.Part<Later>();
        EXPECT_EQ(later.made, &engine) << "made from the engine when it takes one";
        EXPECT_EQ(&engine.Part<Later>(), &later);
        EXPECT_NE(engine.FindPart<Earlier>(), nullptr) << "made by the later part's constructor";
        GameObject::Create("User").AddComponent<PartUser>();
    }
    EXPECT_EQ(said, (std::vector<std::string>{"object", "later part", "earlier part"}));
    {
        Engine next;
        EXPECT_EQ(next.FindPart<Later>(), nullptr) << "a new engine has none of the old one's parts";
    }
    g_said = nullptr;
}

TEST(EngineParts, ANewEngineStartsFromACleanWorld) {
    TempFolder folder;
    const std::string text = folder.File("Note.txt");
    WriteBytes(text, "hello");
    Resources::SetRoot(folder.path().string());
    {
        Engine first;
        PhysicsWorld::Start(first);
        Physics::SetGravity({0.0f, -1.0f, 0.0f});
        Screen::SetWindowSize(1080, 1920);
        Screen::SetResolution(540, 960);
        UIScreen::SetWindowSize({720.0f, 1280.0f});
        PlayerPrefs::SetInt("Coins", 5);
        ASSERT_TRUE(Resources::Load<TextAsset>("Note"));
        EXPECT_EQ(Resources::CachedCount(), 1u);
    }
    Engine second;
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    EXPECT_EQ(PhysicsWorld::Start(second).gravity(), Vec3(0.0f, -9.81f, 0.0f));
    EXPECT_EQ(Screen::windowWidth(), 540);
    EXPECT_FALSE(Screen::isScaled());
    EXPECT_EQ(UIScreen::windowSize(), Vec2(540.0f, 960.0f));
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_EQ(Resources::CachedCount(), 0u);
    // The root was set outside both engines and points into a folder that goes with this test, so
    // it is put back by hand.
    Resources::SetRoot("assets");
}

}  // namespace
