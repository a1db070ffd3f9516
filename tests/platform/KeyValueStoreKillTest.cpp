// A game killed at any moment (SIGKILL: no handler, no clean-up) must leave a
// store that opens cleanly and holds exactly the last flushed state.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/data/KeyValueStore.h"
#include "platform/base/Log.h"
#include "support/TempStore.h"

namespace {

std::string Record(int money) { return "{\"level\":" + std::to_string(money / 7) + ",\"money\":" + std::to_string(money) + "}"; }

/// A child process that runs `body` and is killed by the test.
class Child {
public:
    template <class Body>
    explicit Child(Body body) {
        if (pipe(fds_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds_[0]);
            body(fds_[1]);
            _exit(0);
        }
        close(fds_[1]);
    }
    ~Child() {
        if (pid_ > 0) Kill();
        close(fds_[0]);
    }
    bool started() const { return pid_ > 0; }
    /// The next number the child reported; false when it ended.
    bool Next(int& value) { return read(fds_[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value); }
    void Kill() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    int fds_[2] = {-1, -1};
    pid_t pid_ = -1;
};

void Report(int fd, int value) { (void)!write(fd, &value, sizeof value); }

TEST(KeyValueStoreKill, KilledBetweenASetAndItsFlushKeepsTheLastFlushedValues) {
    TempFolder folder;
    const std::string file = folder.File("settings.db");
    Child child([&](int out) {
        KeyValueStore store;
        store.Open(file);
        store.SetInt("money", 150);
        store.SetString("_data", Record(150));
        store.Flush();
        store.SetInt("money", 999);
        store.SetString("_data", Record(999));
        Report(out, 1);
        pause();
    });
    ASSERT_TRUE(child.started());
    int ready = 0;
    ASSERT_TRUE(child.Next(ready));
    child.Kill();

    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(log.Contains("not a readable store"));
    EXPECT_EQ(store.GetInt("money"), 150);
    EXPECT_EQ(store.GetString("_data"), Record(150));
}

TEST(KeyValueStoreKill, KilledDuringALoopOfFlushesLeavesOneWholeCommit) {
    TempFolder folder;
    const std::string file = folder.File("settings.db");
    int last = 0;
    // Kill after a different number of flushes each round, so the signal lands at
    // many points of a flush: in the write, the commit, the sync, between flushes.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int killAfter = 1 + (round * 5) % 17;
        Child child([&, start = last](int out) {
            KeyValueStore store;
            store.Open(file);
            for (int i = start + 1;; ++i) {
                store.SetInt("money", i);
                store.SetString("_data", Record(i));
                for (int k = 0; k < 5; ++k) store.SetInt("flag" + std::to_string(k), i % 2);
                if (store.Flush()) Report(out, i);
            }
        });
        ASSERT_TRUE(child.started());
        int reported = last, value = 0, seen = 0;
        while (seen < killAfter && child.Next(value)) {
            reported = value;
            ++seen;
        }
        child.Kill();
        while (child.Next(value)) reported = value;  // reports already in the pipe

        LogCapture log;
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_FALSE(log.Contains("not a readable store"));
        const int money = store.GetInt("money", -1);
        // The flush in flight may have committed before its report was written.
        EXPECT_TRUE(money == reported || money == reported + 1) << money << " after report " << reported;
        EXPECT_EQ(store.GetString("_data"), Record(money)) << "one transaction holds all sets of a flush";
        for (int k = 0; k < 5; ++k) EXPECT_EQ(store.GetInt("flag" + std::to_string(k), -1), money % 2);
        last = money;
    }
    EXPECT_TRUE(folder.Entries("settings.db.corrupt-").empty());
}

}  // namespace
