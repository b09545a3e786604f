// The kill test's after-win mode: the game killed during the after-win bonus, its level still won at the next
// launch.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/store/Store.h"
#include "tests/tools/sim/QuietSimTest.h"

namespace fs = std::filesystem;

namespace {

// Level 8 is won in a few chains with about 16 moves left: a bonus of some
// 16 s of game time, the window the kills land in.
constexpr int kLevel = 8;
constexpr double kLongestDelay = 12.0;

// VELMORA_WIN_KILL_ROUNDS asks for a longer run than the usual 12 rounds.
int killRounds() {
    const char* text = std::getenv("VELMORA_WIN_KILL_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 12;
}

// VELMORA_WIN_KILL_SEED: the first play's seed, so long runs can be split.
int firstSeed() {
    const char* text = std::getenv("VELMORA_WIN_KILL_SEED");
    return text ? std::atoi(text) : 1;
}

// How the program ended: true when SIGKILL ended it.
bool killedBySignal(const std::string& args) {
    const std::string cmd = "'" VELMORA_SIM_EXE "' " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // The shell reports a child killed by signal N as exit 128 + N.
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
}

using WinKillTest = QuietSimTest<>;

TEST_F(WinKillTest, AKillDuringTheAfterWinBonusLeavesTheLevelWon) {
    const fs::path dir = fs::temp_directory_path() / ("velmora-win-kill-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string store = (dir / "store.db").string();
    std::mt19937 random(20270103u + static_cast<unsigned>(firstSeed()));
    std::uniform_real_distribution<double> delay(0.0, kLongestDelay);
    const std::string score = "VelmoraScore00" + std::to_string(kLevel);
    const std::string best = "VelmoraBestScore00" + std::to_string(kLevel);
    const std::string stars = "VelmoraXing00" + std::to_string(kLevel) + "Current";
    const std::string next = "VelmoraXing00" + std::to_string(kLevel + 1) + "Current";

    int kills = 0, late = 0, lost = 0;
    const int rounds = killRounds();
    for (int round = 0; round < rounds; ++round) {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store + suffix);
        const int seed = firstSeed() + round;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", delay(random));
        const std::string args = "--level " + std::to_string(kLevel) + " --seed " + std::to_string(seed) +
                                 " --store '" + store + "' --autoplay --policy target --kill-after-win " +
                                 seconds;
        SCOPED_TRACE(args);
        const bool killed = killedBySignal(args);
        // The next launch reads the file as the store finds it.
        auto reopened = engine::Store::open(store);
        const bool won = reopened->getInteger(stars, -1) >= 0 && reopened->getInteger(next, -1) >= 0;
        if (!killed) {
            // The won dialog opened before the kill was due (or the play was not won).
            ++late;
            continue;
        }
        ++kills;
        lost += won ? 0 : 1;
        EXPECT_TRUE(won) << stars << " " << reopened->getInteger(stars, -1) << ", " << next << " "
                         << reopened->getInteger(next, -1);
        EXPECT_GT(reopened->getInteger(score, 0), 0);
        EXPECT_GE(reopened->getInteger(best, 0), reopened->getInteger(score, 0));
    }
    fs::remove_all(dir);
    std::printf("after-win kills: %d, wins lost: %d, plays not killed before their won dialog: %d\n", kills,
                lost, late);
    RecordProperty("kills", kills);
    RecordProperty("lostWins", lost);
    EXPECT_GT(kills, rounds / 2) << "most kills land in the bonus";
    EXPECT_EQ(lost, 0) << "of " << kills << " kills";
}

}  // namespace
