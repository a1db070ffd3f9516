// The game under autoplay, killed with SIGKILL at random moments, again and again
// on one store: in the start-up, in a race, between the finish line and the menu
// (where the reward and the next level are paid), in a shop draw; most runs
// headless, some drawing through the offscreen driver. After every kill the store
// opens as it is (never moved aside), holds a whole player record, and nothing
// earned is lost: the level and the coins earned (money plus what the shop was
// paid) never fall below what was committed just before the kill, and every
// purchase flag stands for one payment. A kill after a race's finish leaves the
// store as it was before that race or as after it with the whole reward, never
// half. The next start reaches the menu with exactly the stored money and level.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "core/UserData.h"
#include "platform/data/KeyValueStore.h"
#include "support/TempStore.h"

namespace {

using Clock = std::chrono::steady_clock;

/// What the store says, read through a connection of its own as the game left it.
struct Stored {
    UserData record;
    bool whole = false;  ///< "_data" is there and reads as a complete record
    bool keptAside = false;  ///< an unreadable record was kept under another key
    /// Purchase flags set, beyond the car and the colour owned from the start.
    int carFlags = 0;
    int colourFlags = 0;

    /// Coins earned so far: the money plus everything the shop was paid.
    long long Earned() const {
        long long spent = 0;
        for (int i = 0; i < record.totalSkin; ++i) spent += 500 * i + 2500;
        for (int i = 0; i < record.totalSkinColor; ++i) spent += 250 * i + 750;
        return record.money + spent;
    }
};

Stored ReadStore(const std::string& file) {
    Stored s;
    const auto text = ReadCommitted(file, UserData::kKey);
    s.keptAside = ReadCommitted(file, UserData::kUnreadableKey).has_value();
    for (int i = 1; i < 6; ++i) {
        s.carFlags += ReadCommitted(file, "SaveSkinBought" + std::to_string(i)) == std::optional<std::string>("1");
        s.colourFlags += ReadCommitted(file, "SaveColorBought" + std::to_string(i)) == std::optional<std::string>("1");
    }
    if (!text) return s;
    std::string problems;
    s.record = UserData::FromJson(*text, &problems);
    s.whole = problems.empty();
    return s;
}

/// The game, started on the store and read line by line from its log.
class Game {
public:
    /// `rendered`: drawn through SDL's offscreen driver instead of headless.
    Game(const std::string& dataFile, uint64_t seed, bool rendered) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDERR_FILENO);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string seedText = std::to_string(seed);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (rendered) {
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
                setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's own allocations
                execl(GAME_PROGRAM, GAME_PROGRAM, "--autoplay", "1000", "--size", "270x480", "--data", dataFile.c_str(),
                      "--assets", GAME_ASSET_DIR, "--seed", seedText.c_str(), static_cast<char*>(nullptr));
            }
            execl(GAME_PROGRAM, GAME_PROGRAM, "--headless", "--autoplay", "1000", "--data", dataFile.c_str(),
                  "--assets", GAME_ASSET_DIR, "--seed", seedText.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~Game() {
        if (pid_ > 0) Kill();
        if (out_ >= 0) close(out_);
    }
    bool started() const { return pid_ > 0; }

    /// The next log line, waiting until `deadline`; nothing when the time is up or the game ended.
    std::optional<std::string> Line(Clock::time_point deadline) {
        while (true) {
            if (auto eol = buffer_.find('\n'); eol != std::string::npos) {
                std::string line = buffer_.substr(0, eol);
                buffer_.erase(0, eol + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) {
                ended_ = true;
                return std::nullopt;
            }
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    bool ended() const { return ended_; }

    void Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    bool ended_ = false;
};

/// Where a kill is aimed: a while after the start, or a moment after one of the bot's steps.
struct Aim {
    const char* after;  ///< a fragment of the bot's log line, or nullptr for "after the start"
    int maxDelayMs;
};
// Most kills land in the first seconds (start-up, the menu, the start of a race);
// every third, while the shop has items left, lands around the end of a shop draw,
// where the item won, its flag and the price are written; every twenty-fifth waits for
// the end of a race and lands anywhere from the stop on the finish ground to the
// menu after the coin flight, where the reward and the level are written (a whole
// race is the dear part of the test).
const Aim kEarly{nullptr, 1500};
const Aim kDraw{"buying a", 2000};
const Aim kRaceEnd{"race over", 250};
const Aim kCoinFlight{"coin flight", 400};

const Aim& AimFor(int round, bool shopSoldOut) {
    // Half of them from the stop, half from the leaderboard's tap through the curtain to the menu.
    if (round % 25 == 6) return (round / 25) % 2 == 0 ? kRaceEnd : kCoinFlight;
    if (round % 3 == 0 && !shopSoldOut) return kDraw;
    return kEarly;
}

/// Some runs draw through the offscreen driver: the start-up, the menu and the shop on the GPU path.
bool RenderedRound(int round) { return round % 16 == 11; }

/// The record after a race paid `reward` and, for a podium placing, the next level.
bool IsAfterRace(const UserData& after, const UserData& before, int reward, int placing) {
    const long long money = std::min<long long>(static_cast<long long>(before.money) + reward, UserData::kMaxMoney);
    return after.money == money && after.level == before.level + (placing <= 3 ? 1 : 0);
}

TEST(KillTest, ProgressSurvivesAHundredKillsAtRandomMoments) {
    TempFolder folder;
    const std::string file = folder.File("settings.db");
    {
        // A player with coins to spend, so the shop buys in the early loops.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        UserData start;
        start.money = 30000;
        start.tutorial = false;
        store.SetString(UserData::kKey, start.ToJson());
        ASSERT_TRUE(store.Flush());
    }
    std::mt19937 random(20261223);  // the kill moments also depend on the machine's speed
    const std::regex menuLine(R"(menu ready, money (-?\d+), level (\d+), cars (\d+), colours (\d+))");
    const std::regex raceOverLine(R"(race over, placing (\d+), reward (-?\d+))");
    bool soldOut = false;
    Stored last = ReadStore(file);
    int kills = 0, menusChecked = 0, purchasesSeen = 0, flightsSeen = 0, raceEndsChecked = 0, renderedKills = 0;
    int keptBefore = 0, keptAfter = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Aim& aim = AimFor(round, soldOut);
        const int delayMs = static_cast<int>(random() % static_cast<unsigned>(aim.maxDelayMs + 1));
        const bool rendered = RenderedRound(round);
        Game game(file, 1000 + static_cast<uint64_t>(round), rendered);
        ASSERT_TRUE(game.started());
        // The race the kill is aimed after: the store as it began, and what it paid.
        std::optional<Stored> raceStart;
        std::optional<std::pair<int, int>> raceResult;  // placing, reward
        bool changedSinceRace = false;

        // Follow the log until the aimed step (or give up on it after a while), then wait the delay.
        const auto started = Clock::now();
        // A step that does not come (the shop sold out) is given up after a while.
        const bool wholeRace = &aim == &kRaceEnd || &aim == &kCoinFlight;
        auto killAt = aim.after ? started + std::chrono::seconds(wholeRace ? 120 : 8)
                                : started + std::chrono::milliseconds(delayMs);
        bool aimed = aim.after == nullptr;
        while (true) {
            const auto line = game.Line(killAt);
            if (!line) break;
            std::smatch m;
            if (std::regex_search(*line, m, menuLine)) {
                // A restarted game shows the money and level the store holds.
                EXPECT_EQ(std::stoi(m[1]), last.record.money) << *line;
                EXPECT_EQ(std::stoi(m[2]), last.record.level) << *line;
                soldOut = std::stoi(m[3]) >= 5 && std::stoi(m[4]) >= 5;
                ++menusChecked;
            }
            if (line->find("buying a") != std::string::npos) {
                ++purchasesSeen;
                changedSinceRace = raceResult.has_value();
            }
            if (line->find("coin flight") != std::string::npos) ++flightsSeen;
            // Nothing is pending as a race starts: the file holds the state before it.
            if (!aimed && line->find("race on stage") != std::string::npos) raceStart = ReadStore(file);
            if (!aimed && std::regex_search(*line, m, raceOverLine))
                raceResult = std::make_pair(std::stoi(m[1]), std::stoi(m[2]));
            ASSERT_EQ(line->find("ERROR"), std::string::npos) << *line;
            ASSERT_EQ(line->find("runtime error"), std::string::npos) << *line;
            if (!aimed && line->find(aim.after) != std::string::npos) {
                aimed = true;
                killAt = Clock::now() + std::chrono::milliseconds(delayMs);
            }
        }
        ASSERT_FALSE(game.ended()) << "the game ended on its own before the kill";

        // What was committed a moment before the kill; a commit may still land in between.
        const Stored before = ReadStore(file);
        game.Kill();
        ++kills;
        renderedKills += rendered;

        const Stored after = ReadStore(file);
        EXPECT_TRUE(folder.Entries("settings.db.corrupt-").empty()) << "the store was moved aside";
        EXPECT_FALSE(after.keptAside) << "the record could not be read";
        if (before.whole) {
            ASSERT_TRUE(after.whole) << "the record was lost";
            EXPECT_GE(after.record.level, before.record.level);
            EXPECT_GE(after.Earned(), before.Earned()) << "money " << after.record.money << " after " << before.record.money;
            EXPECT_GE(after.record.totalSkin, before.record.totalSkin);
            EXPECT_GE(after.record.totalSkinColor, before.record.totalSkinColor);
        }
        EXPECT_GE(after.record.level, last.record.level);
        EXPECT_GE(after.Earned(), last.Earned());
        // Each purchase flag stands for one payment, and each payment for a flag.
        EXPECT_EQ(after.carFlags, after.record.totalSkin) << "car flags against cars paid for";
        EXPECT_EQ(after.colourFlags, after.record.totalSkinColor) << "colour flags against colours paid for";
        if (wholeRace && raceStart && raceStart->whole && raceResult && !changedSinceRace) {
            // Between the finish and the menu: all of the race's pay, or none of it.
            const UserData& was = raceStart->record;
            const bool untouched = after.record.money == was.money && after.record.level == was.level;
            const bool paid = IsAfterRace(after.record, was, raceResult->second, raceResult->first);
            EXPECT_TRUE(untouched || paid) << "money " << was.money << " -> " << after.record.money << ", level "
                                           << was.level << " -> " << after.record.level << " for placing "
                                           << raceResult->first << " and reward " << raceResult->second;
            keptBefore += untouched && !paid;
            keptAfter += paid;
            ++raceEndsChecked;
        }
        last = after;
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(kills, 100);
    // The kills landed where progress is written, not only in start-ups.
    EXPECT_GT(menusChecked, 30);
    EXPECT_GT(purchasesSeen, 0);
    EXPECT_GT(flightsSeen, 0);
    EXPECT_GE(raceEndsChecked, 2) << "too few kills landed after a race's finish";
    EXPECT_GT(keptAfter, 0) << "no kill after a race landed once the reward was paid";
    EXPECT_GE(renderedKills, 6);
    std::printf("%d kills (%d rendered); after a finish: %d before the pay, %d after it\n", kills, renderedKills,
                keptBefore, keptAfter);
    EXPECT_GT(last.record.level, 1) << "no race was ever won between the kills";
}

}  // namespace
