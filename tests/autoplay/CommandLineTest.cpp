/*
 * Checks that the launch options and the bot's options can be read from one command line. Both
 * groups are registered in a single table, and the checks across options run only after parsing,
 * when the values are complete. One test expects refusals with their exact messages, the other
 * expects each value to arrive in its own struct.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/AutoplayOptions.h"
#include "platform/host/LaunchOptions.h"
#include "platform/host/OptionTable.h"

namespace {

// The game program's command line: the engine's options and the bot's, read from one table.
struct CommandLine {
    LaunchOptions launch;
    AutoplayOptions autoplay;
    OptionTable table;
    std::string error;

    bool Read(const std::vector<std::string>& args) {
        AddLaunchOptions(table, launch);
        AutoplayOptions::AddTo(table, autoplay);
        // Stops at the first step that fails, so error keeps that step's message.
        return table.Parse(args, error) && CheckLaunchOptions(launch, error) && autoplay.Check(launch, error);
    }
};

TEST(CommandLine, RefusesWhatNoPartTakesOrWhatCannotGoTogether) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The first five cases fail on a single option or its value, the last four on combinations.
    // The final two share a message: one lacks --autoplay, the other has it but no window.
    const Case cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames needs a whole number of at least 1, got '0'"},
        {{"--size", "800"}, "--size needs WIDTHxHEIGHT, got '800'"},
        {{"--autoplay", "two"}, "--autoplay needs a whole number of loops of at least 1, got 'two'"},
        {{"--screenshot", "a.png", "--headless"}, "--screenshot needs a window; it cannot be combined with --headless"},
        {{"--bench", "--autoplay", "2"}, "--bench plays its own race; it cannot be combined with --autoplay"},
        {{"--autoplay-shots", "shots"}, "--autoplay-shots needs --autoplay and a window"},
        {{"--autoplay", "1", "--autoplay-shots", "shots", "--headless"}, "--autoplay-shots needs --autoplay and a window"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, since Read adds the options to its table every time and
        // error would carry over.
        CommandLine line;
        EXPECT_FALSE(line.Read(c.args)) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLine, EachPartGetsItsOwnValues) {
    CommandLine line;
    // A value is the next argument whatever it reads, even when it looks like an option.
    ASSERT_TRUE(line.Read({"--size", "800x600", "--seed", "42", "--autoplay", "3", "--autoplay-shots", "--headless",
                           "--data", "store.db", "--help"}))
        << line.error;
    EXPECT_EQ(line.launch.width, 800);
    EXPECT_EQ(line.launch.height, 600);
    EXPECT_EQ(line.launch.seed, 42u);
    EXPECT_EQ(line.launch.dataFile, "store.db");
    // Here --headless was taken as the shots folder. Had it also counted as an option, Read would
    // have refused the line for having no window.
    EXPECT_FALSE(line.launch.headless);
    EXPECT_EQ(line.autoplay.loops, 3);
    EXPECT_EQ(line.autoplay.shotsFolder, "--headless");
    EXPECT_TRUE(line.autoplay.wanted());
    // Asking for help is only recorded; the other values are still read and checked.
    EXPECT_TRUE(line.table.helpAsked());
    const std::string usage = line.table.Usage();
    for (const char* option : {"--headless", "--size WxH", "--autoplay N", "--bench", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
