#include <gtest/gtest.h>

#include "platform/base/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests check log lines through a capture; keep the console quiet unless asked.
    if (!std::getenv("GAME_TEST_VERBOSE")) {
        Log::SetConsoleLevel(LogLevel::Error);
    }
    return RUN_ALL_TESTS();
}
