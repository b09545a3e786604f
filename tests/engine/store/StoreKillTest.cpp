// Every write that returned survives SIGKILL of the writing process.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>

#include "StoreFixture.h"
#include "engine/store/Store.h"

using engine::Store;

namespace {

constexpr int kKeys = 37;
constexpr int kPerRound = 1000000;

struct Record {
    int32_t key;
    int32_t value;
};

std::string keyName(int k) {
    return "VelmoraKill" + std::to_string(k);
}

// The child: writes ever larger values and reports each write once it has
// returned. It never returns; the parent kills it.
[[noreturn]] void writeUntilKilled(const std::string& path, int round, int reportFd) {
    auto store = Store::open(path);
    for (int i = 0; i < kPerRound; ++i) {
        Record r{i % kKeys, round * kPerRound + i};
        if (!store->setInteger(keyName(r.key), r.value)) _exit(2);
        if (write(reportFd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(3);
    }
    _exit(0);
}

// The child of the batch rounds: the same value under three keys, written
// as one batch, reported once it has returned.
[[noreturn]] void writeBatchesUntilKilled(const std::string& path, int round, int reportFd) {
    auto store = Store::open(path);
    for (int i = 0; i < kPerRound; ++i) {
        const int value = round * kPerRound + i;
        if (!store->setIntegers(
                {{"VelmoraBatchA", value}, {"VelmoraBatchB", value}, {"VelmoraBatchC", value}}))
            _exit(2);
        Record r{0, value};
        if (write(reportFd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(3);
    }
    _exit(0);
}

// Collects reports until the deadline (or end of the pipe when none).
void drain(int fd, std::map<int, int>* reported, int* count, std::chrono::steady_clock::time_point deadline,
           bool untilEof) {
    Record r;
    std::size_t have = 0;
    for (;;) {
        int waitMs = -1;
        if (!untilEof) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            waitMs = static_cast<int>(left.count());
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) {
            if (untilEof) return;
            continue;
        }
        // Records are written whole (smaller than PIPE_BUF) but may be read in parts.
        ssize_t n = read(fd, reinterpret_cast<char*>(&r) + have, sizeof r - have);
        if (n <= 0) return;
        have += static_cast<std::size_t>(n);
        if (have < sizeof r) continue;
        have = 0;
        (*reported)[r.key] = r.value;
        ++*count;
    }
}

// Reads the file as the next launch finds it, without the store's own
// checks, and leaves its log in place for the next round. A kill early in
// the first round may come before the file or its table exists.
void readWithoutRecovery(const std::string& path, std::map<std::string, long long>* stored,
                         std::string* integrity) {
    if (!std::filesystem::exists(path)) {
        *integrity = "ok";
        return;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        *integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
        *integrity = std::string("integrity check failed: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            (*stored)[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                sqlite3_column_int64(stmt, 1);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// One round: the child writer runs in a forked process, its reports are
// collected for delay ms, then it is killed, the rest of its reports are
// read, and the file at path is read as the next launch finds it (its
// integrity checked).
template <class Writer>
void killRound(int round, int delay, Writer writer, const std::string& path, std::map<int, int>* reported,
               int* count, std::map<std::string, long long>* stored) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        writer(round, fds[1]);
    }
    close(fds[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
    drain(fds[0], reported, count, deadline, false);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
    drain(fds[0], reported, count, deadline, true);
    close(fds[0]);
    std::string integrity;
    readWithoutRecovery(path, stored, &integrity);
    EXPECT_EQ(integrity, "ok");
}

// VELMORA_KILL_ROUNDS asks for a longer run than the usual 40 rounds.
int killRounds() {
    const char* text = std::getenv("VELMORA_KILL_ROUNDS");
    int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 40;
}

}  // namespace

using StoreKillTest = StoreFixture;

TEST_F(StoreKillTest, ReportedWritesSurviveKillAtRandomMoments) {
    const std::string path = file();
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMs(2, 100);
    std::map<int, int> reported;  // key -> last value the child said was written
    int totalReported = 0;
    int lostKeys = 0;  // keys found behind their last report after a kill, summed over rounds

    const int rounds = killRounds();
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::map<std::string, long long> stored;
        killRound(
            round, delayMs(random), [&](int r, int fd) { writeUntilKilled(path, r, fd); }, path, &reported,
            &totalReported, &stored);
        if (HasFatalFailure()) return;

        for (const auto& [key, value] : reported) {
            auto it = stored.find(keyName(key));
            // At most one write was in flight at the kill, so the file may be
            // one write ahead of the reports, never behind.
            bool kept = it != stored.end() && it->second >= value;
            lostKeys += kept ? 0 : 1;
            EXPECT_TRUE(kept) << keyName(key) << " last reported as " << value;
            if (it != stored.end()) {
                EXPECT_EQ(it->second % kPerRound % kKeys, key) << keyName(key);
            }
        }
    }
    EXPECT_GT(totalReported, 5 * rounds);  // the rounds did write
    EXPECT_EQ(lostKeys, 0) << "of " << totalReported << " reported writes in " << rounds << " rounds";
    RecordProperty("reportedWrites", totalReported);
    RecordProperty("lostKeys", lostKeys);
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
    auto store = Store::open(path);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->entries().size(), reported.size());
}

TEST_F(StoreKillTest, ABatchIsFoundWholeOrNotAtAllAfterAKill) {
    const std::string path = file();
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> delayMs(2, 60);
    std::map<int, int> reported;
    int totalReported = 0;
    const int rounds = killRounds();
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::map<std::string, long long> stored;
        killRound(
            round, delayMs(random), [&](int r, int fd) { writeBatchesUntilKilled(path, r, fd); }, path,
            &reported, &totalReported, &stored);
        if (HasFatalFailure()) return;
        if (reported.empty()) continue;
        const long long a = stored["VelmoraBatchA"];
        EXPECT_EQ(stored["VelmoraBatchB"], a);
        EXPECT_EQ(stored["VelmoraBatchC"], a);
        EXPECT_GE(a, reported[0]);
    }
    EXPECT_GT(totalReported, 5 * rounds);
}
