// The player's car as the race camera shows it: big enough to read and in the
// middle of the screen, at a few moments of a race on stage 1, in the default
// portrait window and in a taller phone-shaped one. The car's pixels are found by
// drawing the same frozen moment twice, with and without the car's model.
// Set CAR_SHOTS to a folder to keep the frames.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/UIScreen.h"
#include "race/CarTrail.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "race/RaceAutopilot.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"

#include "rendered/RenderedGame.h"

namespace {

struct Window {
    int width, height;
};

class CarOnScreen : public RenderedGame<::testing::TestWithParam<Window>> {
protected:
    CarOnScreen() : RenderedGame("CAR_SHOTS") {}
    void SetUp() override { BootGame(GetParam().width, GetParam().height, 7); }

    struct Footprint {
        float share = 0.0f;            ///< of the window's pixels
        float centreX = 0.0f, centreY = 0.0f;  ///< 0..1, from the left and from the top
    };
    /// Pixels that differ between two frames, with their centre (0..1 from the left and the
    /// top); only those within a window round `around` (pixels, rows from the bottom) when given:
    /// effects elsewhere on the screen (a coin's sparkle, a portal's view) are not the car.
    Footprint Differ(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                     const Vec2* around = nullptr) const {
        const int w = Screen::windowWidth(), h = Screen::windowHeight();
        int x0 = 0, x1 = w, y0 = 0, y1 = h;
        if (around) {
            x0 = std::max(0, static_cast<int>(around->x - 0.3f * w));
            x1 = std::min(w, static_cast<int>(around->x + 0.3f * w));
            y0 = std::max(0, static_cast<int>(around->y - 0.15f * h));
            y1 = std::min(h, static_cast<int>(around->y + 0.15f * h));
        }
        long count = 0;
        double sx = 0.0, sy = 0.0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
                if (d < 24) continue;
                ++count;
                sx += x;
                sy += h - 1 - y;  // rows come from the bottom
            }
        }
        Footprint f;
        f.share = static_cast<float>(count) / static_cast<float>(w * h);
        if (count > 0) {
            f.centreX = static_cast<float>(sx / count / w);
            f.centreY = static_cast<float>(sy / count / h);
        }
        return f;
    }
    /// The moment frozen, drawn with, without and again with the car's model: where
    /// the last two differ is the car. The first and the last must agree (the
    /// resolution scaler may change the picture between frames; then once more).
    Footprint MeasureCar(PlayerMovement& car, const std::string& name) {
        const float scale = Time::timeScale();
        Time::SetTimeScale(0.0f);
        // The wheel streaks trail far behind: the car is the model without them.
        std::vector<GameObject*> streaks;
        if (CarTrail* trails = car.carTrail.Get()) {
            for (auto* list : {&trails->carTrail, &trails->fireTrail})
                for (Ref<GameObject>& t : *list)
                    if (t && t->activeSelf()) streaks.push_back(t.Get());
        }
        for (GameObject* t : streaks) t->SetActive(false);
        Footprint car_;
        for (int attempt = 0; attempt < 3; ++attempt) {
            Frames(2);
            const std::vector<unsigned char> first = Grab();
            car.skin->SetActive(false);
            Frames(1);
            const std::vector<unsigned char> without = Grab();
            car.skin->SetActive(true);
            Frames(1);
            const std::vector<unsigned char> with = Grab();
            const Vec3 seen = Camera::main()->WorldToScreenPoint(car.skin->transform().position(), static_cast<float>(Screen::windowWidth()),
                                                                 static_cast<float>(Screen::windowHeight()));
            const Vec2 around(seen.x, seen.y);
            car_ = Differ(without, with, &around);
            Keep(name, with);
            if (Differ(first, with).share < 0.002f) break;
        }
        for (GameObject* t : streaks) t->SetActive(true);
        Time::SetTimeScale(scale);
        return car_;
    }
};

TEST_P(CarOnScreen, TheCarIsBigEnoughToReadAndSitsInTheMiddleThird) {
    bool menu = false;
    for (int i = 0; i < 60 * 10 && !menu; ++i) {
        UIManager* ui = UIManager::Instance();
        menu = ui->mainMenu && ui->mainMenu->activeSelf() && ui->loadingScreen && !ui->loadingScreen->activeSelf();
        Frames(1);
    }
    ASSERT_TRUE(menu) << "the menu did not come";
    Frames(30);
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm->LevelController && gm->LevelController->playerMovement);
    gm->SetScreenShake(false);  // the same frame drawn twice must be the same but for the car
    UIManager::Instance()->UIState(UISTATE::INGAME, 0.0f);
    Frames(10);
    if (UIGameplay* display = UIManager::Instance()->uiGameplay.Get()) display->CloseTutorial();
    Frames(2);
    gm->IsGameplay = true;
    GameObject& driver = GameObject::Create("Driver");
    auto& pilot = driver.AddComponent<RaceAutopilot>();
    pilot.windowWidth = static_cast<float>(GetParam().width);
    PlayerMovement& car = *gm->LevelController->playerMovement;
    ASSERT_TRUE(car.skin);
    const double start = Time::time();
    const std::string window = std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    // At the start, in the first run down the hill, and at speed before the portal (whose view
    // shows the car too, so hiding the car would change that picture as well).
    for (const float second : {0.5f, 3.0f, 6.0f}) {
        while (Time::time() < start + second && !car.isPortal && !car.isFinish) Frames(1);
        if (car.isPortal) break;  // the portal flight frames the car its own way
        const Footprint f = MeasureCar(car, "car_" + window + "_" + std::to_string(static_cast<int>(second)));
        std::printf("%s at %.1f s: car %.2f %% of the screen, centre at %.2f across, %.2f down\n", window.c_str(), second,
                    f.share * 100.0f, f.centreX, f.centreY);
        EXPECT_GE(f.share, 0.03f) << window << " at " << second << " s";
        EXPECT_LE(f.share, 0.12f) << window << " at " << second << " s: so big it hides the road ahead";
        EXPECT_GT(f.centreX, 1.0f / 3.0f) << window << " at " << second << " s";
        EXPECT_LT(f.centreX, 2.0f / 3.0f) << window << " at " << second << " s";
        EXPECT_GT(f.centreY, 1.0f / 3.0f) << window << " at " << second << " s";
        EXPECT_LT(f.centreY, 2.0f / 3.0f) << window << " at " << second << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CarOnScreen, ::testing::Values(Window{540, 960}, Window{450, 975}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
