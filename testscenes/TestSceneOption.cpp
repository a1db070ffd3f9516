/*
 * Connects the `--test-scene` value with the function that builds the scene. The callback given to
 * the option table accepts six names and stores the accepted one in the option; Build later
 * compares that name with the same strings. A new scene therefore needs its name in both
 * functions, and in the help and error texts.
 */
#include "testscenes/TestSceneOption.h"

#include "platform/host/OptionTable.h"
#include "testscenes/AudioTestScene.h"
#include "testscenes/EffectsTestScene.h"
#include "testscenes/RaceTestScene.h"
#include "testscenes/RenderTestScene.h"
#include "testscenes/UITestScene.h"

// The callback holds `option` by reference, so the option must outlive the table's use of it.
void TestSceneOption::AddTo(OptionTable& table, TestSceneOption& option) {
    table.AddValue("--test-scene", "NAME", "show a built-in test scene instead of the game (render, ui, audio, fx,",
                   [&option](const std::string& v, std::string& error) {
                       if (v == "render" || v == "ui" || v == "audio" || v == "race" || v == "race-auto" || v == "fx") {
                           option.name = v;
                           return true;
                       }
                       error = "--test-scene knows only 'render', 'ui', 'audio', 'race', 'race-auto' and 'fx', got '" +
                               v + "'";
                       return false;
                   });
    table.AddHelpLines("                      race: the race on the test track, race-auto: the same, driven by itself)\n");
}

// An empty name matches none of these lines and builds nothing.
void TestSceneOption::Build(Engine& engine, const LaunchOptions& launch) const {
    if (name == "race" || name == "race-auto") BuildRaceTestScene(engine, launch, name == "race-auto");
    if (name == "render") BuildRenderTestScene(launch);
    if (name == "ui") BuildUITestScene(launch);
    if (name == "audio") BuildAudioTestScene(launch);
    if (name == "fx") BuildEffectsTestScene(launch);
}
