// The first-time tips and the finish-band callout of the race display, on its real
// template, over a small stage of plain objects.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/PlayerPrefs.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "race/LevelController.h"
#include "race/PlayerMovement.h"
#include "screens/FinishBandCallout.h"
#include "screens/RaceCountdown.h"
#include "screens/RaceTips.h"
#include "screens/ScreenFixture.h"
#include "screens/UIGameplay.h"

namespace {

// Builds a stage along z with plain objects and drives by setting the car's position, so each
// check depends on a chosen distance and on the time and race flags.
class RaceTipsAndBandTest : public ScreenFixture {
protected:
    void SetUp() override {
        game->SetTutorial(false);
        screens->currState = UISTATE::INGAME;
        display = Load<UIGameplay>("Gameplay");
        ASSERT_NE(display, nullptr);
        tips = display->gameObject().GetComponentInChildren<RaceTips>();
        band = display->gameObject().GetComponentInChildren<FinishBandCallout>();
        ASSERT_TRUE(tips && band);

        // Start at z 0, the entry portal at 200, a red portal at 500, the finish at 900.
        GameObject& stage = GameObject::Create("Stage");
        controller = &stage.AddComponent<LevelController>();
        GameObject& portal = GameObject::Create("PortalEnter", &stage.transform());
        portal.transform().SetPosition({0, 0, 200});
        controller->portalEnter = &portal.transform();
        GameObject& red = GameObject::Create("RedPortal", &stage.transform());
        red.tag = "PortalRed";
        red.transform().SetPosition({-5, 0, 500});
        GameObject& finish = GameObject::Create("Finish", &stage.transform());
        finish.transform().SetPosition({0, 0, 900});
        controller->finishLine = &finish.transform();
        car = &GameObject::Create("Player").AddComponent<PlayerMovement>();
        controller->playerMovement = car;
        game->LevelController = controller;
        game->Player = &car->transform();
        NewRace();
    }
    // Also called in mid-test to start over: the scale goes back to 1 because the gauge steps
    // leave it at 0.2, and the whole 3-2-1 must run out before IsGameplay is expected.
    void NewRace() {
        Time::SetTimeScale(1.0f);
        display->EnableUI();
        Run(3 * RaceCountdown::STEP_SECONDS + 0.05);
        ASSERT_TRUE(game->IsGameplay);
    }
    // Jumps the car to z, then runs briefly so the display can react before the caller reads it.
    void DriveTo(float z) {
        car->transform().SetPosition({0, 0, z});
        Run(0.05);
    }
    /// The tip on screen, "" when none.
    std::string Tip() const { return tips->banner->activeInHierarchy() ? tips->text->text : std::string(); }
    // Reads as empty while the holder is hidden, so text left over in the label does not count.
    std::string Band() const { return band->holder->activeInHierarchy() ? band->label->text : std::string(); }

    UIGameplay* display = nullptr;
    RaceTips* tips = nullptr;
    FinishBandCallout* band = nullptr;
    LevelController* controller = nullptr;
    PlayerMovement* car = nullptr;
};

TEST_F(RaceTipsAndBandTest, EachTipComesOnceAheadOfItsThingWithoutStoppingTheRaceAndIsRemembered) {
    DriveTo(50);
    EXPECT_EQ(Tip(), "") << "the portal is still far ahead";
    // 140 is 60 short of the portal at 200, while 50 was 150 short, so the tip has to start
    // somewhere between those distances.
    DriveTo(140);
    EXPECT_EQ(Tip(), "blue gate = shortcut");
    EXPECT_TRUE(game->IsGameplay) << "a tip never stops the race";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(tips->banner->GetComponent<Image>()->raycastTarget) << "nor takes a touch";
    // The car stays at 140, so it is the elapsed time and not the distance that removes the tip.
    Run(RaceTips::SHOW_SECONDS + 0.1);
    EXPECT_EQ(Tip(), "");

    // Again 60 short, this time of the red portal at 500.
    DriveTo(440);
    EXPECT_EQ(Tip(), "avoid red; let go before landing on red");
    Run(RaceTips::SHOW_SECONDS + 0.1);

    // The gauge's tip lasts as long as the gauge.
    car->isFinish = true;
    DriveTo(900);
    Time::SetTimeScale(0.2f);
    Time::SetFixedDeltaTime(0.004f);
    display->EnableMultiplier();
    Run(0.05);
    EXPECT_EQ(Tip(), "tap to launch!");
    display->StopSpeedBar();
    Run(0.5);
    EXPECT_EQ(Tip(), "") << "gone with the gauge";

    // Stored under keys of their own, flushed: a later run shows none of them again.
    PlayerPrefs::Close();
    // Reopening the same file makes the checks below read what was stored on disk.
    PlayerPrefs::Open(folder.File("settings.db"));
    for (const char* key : {"TipPortal", "TipRed", "TipGauge"}) EXPECT_EQ(PlayerPrefs::GetInt(key, 0), 1) << key;
    // The same car runs the second race, so its finish flag has to be cleared by hand.
    car->isFinish = false;
    NewRace();
    for (float z : {140.0f, 440.0f}) {
        DriveTo(z);
        EXPECT_EQ(Tip(), "") << z;
    }
}

TEST_F(RaceTipsAndBandTest, TheBandShowsLargeFromTheLaunchAndFollowsTheCarToItsStop) {
    car->isFinish = true;
    Time::SetTimeScale(0.2f);
    // Both checks at 950 have isFinish set and differ only in the time scale, so that alone
    // decides whether the band shows.
    DriveTo(950);
    EXPECT_EQ(Band(), "") << "not in the gauge's slow motion";
    Time::SetTimeScale(1.0f);
    DriveTo(950);
    EXPECT_EQ(Band(), "x1.5!");
    // With the finish at 900, the three stops lie 50, 110 and 260 beyond it and read x1.5, x2 and
    // x2.5.
    DriveTo(1010);
    EXPECT_EQ(Band(), "x2!");
    DriveTo(1160);
    EXPECT_EQ(Band(), "x2.5!");
    car->isStop = true;
    DriveTo(1160);
    Run(1.0);
    EXPECT_EQ(Band(), "x2.5!") << "the band it stopped in stays as the result";
    // isFinish and isStop are still true here, so a wreck has to hide the band in spite of both.
    car->isDie = true;
    DriveTo(1160);
    EXPECT_EQ(Band(), "");

    // Whole multipliers lose their decimals: 2.0 becomes "x2!", while 1.5 keeps its half as
    // "x1.5!".
    const std::pair<float, const char*> texts[] = {{1.5f, "x1.5!"}, {2.0f, "x2!"}, {3.5f, "x3.5!"}, {4.0f, "x4!"}};
    for (const auto& [multiplier, text] : texts) EXPECT_EQ(FinishBandCallout::BandText(multiplier), text);
}

}  // namespace
