// What the host does with the events a phone sends: the app going to the
// background (the store is flushed at once, the game hears it at its next frame),
// touches (one finger drives the pointer, whatever its id), and frames of a fixed
// length for exact replays.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/data/PlayerPrefs.h"
#include "platform/host/DesktopHost.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UIScreen.h"
#include "support/TempStore.h"

namespace {

/// Hears the app's comings and goings, and looks at the store when it does.
class PauseWatcher : public Component {
public:
    void OnApplicationPause(bool away) override {
        told.push_back(away);
        if (onTold) onTold(away);
    }
    std::vector<bool> told;
    std::function<void(bool)> onTold;
};

class HostLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        LaunchOptions options;
        options.width = 90;
        options.height = 160;
        options.frames = 1;
        options.fixedFrames = true;
        host = std::make_unique<DesktopHost>(engine, options);
        if (!host->Open() || !host->renderer()) GTEST_SKIP() << "no window here (needs SDL_VIDEODRIVER=offscreen)";
        watcher = &GameObject::Create("Watcher").AddComponent<PauseWatcher>();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        UIScreen::SetWindowSize({540, 960});
    }

    static void PushApp(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    void PushWindow(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    static void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    /// One frame: the host reads the events pushed so far, then the engine ticks.
    void Frame() { host->Run(); }

    Engine engine;
    std::unique_ptr<DesktopHost> host;
    PauseWatcher* watcher = nullptr;
};

TEST_F(HostLifecycleTest, GoingToTheBackgroundFlushesTheStoreAndTellsTheGame) {
    struct Case {
        const char* name;
        bool window;
        Uint32 away;
        Uint32 back;
    };
    const Case cases[] = {
        {"phone: will enter background", false, SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND},
        {"phone: did enter background", false, SDL_APP_DIDENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND},
        {"desktop: window minimised", true, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string file = folder.File("settings.db");
        ASSERT_TRUE(PlayerPrefs::Open(file));
        watcher->told.clear();
        bool flushedWhenTold = false;
        watcher->onTold = [&](bool away) {
            if (away) flushedWhenTold = ReadCommitted(file, "level").has_value();
        };
        PlayerPrefs::SetInt("level", 3);  // set, not flushed
        Frame();
        EXPECT_FALSE(ReadCommitted(file, "level"));

        if (c.window) PushWindow(static_cast<Uint8>(c.away)); else PushApp(c.away);
        Frame();
        EXPECT_EQ(ReadCommitted(file, "level"), "3");
        EXPECT_EQ(watcher->told, std::vector<bool>{true});
        EXPECT_TRUE(flushedWhenTold) << "the store is written before the game gets a frame to hear it";

        if (c.window) PushWindow(static_cast<Uint8>(c.back)); else PushApp(c.back);
        Frame();
        EXPECT_EQ(watcher->told, (std::vector<bool>{true, false}));
        watcher->onTold = nullptr;
        PlayerPrefs::Close();
    }
}

TEST_F(HostLifecycleTest, TheFirstFingerDownDrivesThePointerWhateverItsId) {
    const InputFrame& input = engine.input().frame();
    // Phones number fingers as they like; this one is not 0.
    PushFinger(SDL_FINGERDOWN, 7123, 0.25f, 0.5f);
    Frame();
    EXPECT_TRUE(input.pointerPressed);
    EXPECT_FLOAT_EQ(input.pointerPosition.x, 0.25f * 90.0f);
    EXPECT_FLOAT_EQ(input.pointerPosition.y, 0.5f * 160.0f);

    // A second finger neither moves nor lifts the pointer.
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    PushFinger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    PushFinger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    Frame();
    EXPECT_TRUE(input.pointerHeld);
    EXPECT_FALSE(input.pointerReleased);
    EXPECT_FLOAT_EQ(input.pointerPosition.x, 0.25f * 90.0f);

    PushFinger(SDL_FINGERMOTION, 7123, 0.5f, 0.25f);
    Frame();
    EXPECT_FLOAT_EQ(input.pointerPosition.x, 45.0f);
    EXPECT_FLOAT_EQ(input.pointerPosition.y, 0.75f * 160.0f) << "touch y runs down the screen, the pointer's up";

    PushFinger(SDL_FINGERUP, 7123, 0.5f, 0.25f);
    Frame();
    EXPECT_TRUE(input.pointerReleased);
    EXPECT_FALSE(input.pointerHeld);

    // Once it has lifted, the next finger down drives.
    PushFinger(SDL_FINGERDOWN, 8, 0.75f, 0.5f);
    Frame();
    EXPECT_TRUE(input.pointerPressed);
    EXPECT_FLOAT_EQ(input.pointerPosition.x, 0.75f * 90.0f);
}

TEST_F(HostLifecycleTest, FixedFramesAdvanceTheClockBySixtiethsWhateverTheyCost) {
    for (int i = 0; i < 6; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(engine.clock().unscaledDeltaTime, 1.0f / 60.0f);
    }
    EXPECT_NEAR(engine.clock().realtimeSinceStartup, 0.1, 1e-9);
}

}  // namespace
