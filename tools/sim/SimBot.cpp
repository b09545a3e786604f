// The level bot's runs: many plays of many levels in worker processes, written as CSV files and a plot.
#include "tools/sim/SimBot.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "engine/base/Log.h"
#include "engine/store/Store.h"
#include "services/Chapters.h"
#include "tools/levelgen/Plan.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimReport.h"
#include "tools/sim/SimSession.h"

#ifndef VELMORA_SOURCE_ROOT
// With the fallback the plan is looked up under ./assets/levels, so it is found only when the tool
// runs from the source root.
#define VELMORA_SOURCE_ROOT "."
#endif

namespace velmora::sim {

namespace {

// Counters the workers share with the parent: the next level to take and the plays done.
struct SharedProgress {
    // An index into playLevels, not a level number. It ends past the list's size, because every
    // worker that finishes normally takes one index too many to learn that nothing is left.
    std::atomic<int> nextLevel{0};
    std::atomic<int> playsDone{0};
};

// The ends parseRow can turn back from their names; an end left out of this list would come back
// from a worker as Stuck.
const PlayEnd kEnds[] = {PlayEnd::Won, PlayEnd::Failed, PlayEnd::NoMatch, PlayEnd::Stuck};

// The level plan's d of every level (the tuning file's overrides applied).
std::map<int, double> designedDifficulties() {
    // Stays empty when the plan cannot be loaded. The run still goes on, and its summaries keep -1
    // as their designed value.
    std::map<int, double> out;
    levelgen::Plan plan;
    std::string error;
    if (!levelgen::loadPlan(std::string(VELMORA_SOURCE_ROOT) + "/assets/levels", &plan, &error)) {
        std::fprintf(stderr, "velmora-sim: no designed difficulty: %s\n", error.c_str());
        return out;
    }
    for (const levelgen::PlanEntry& e : plan.levels) out[e.level] = e.difficulty;
    return out;
}

// Reads back what playsCsvRow wrote, by position, so the two must change together. Field 4 (won)
// is skipped because it follows from the end in field 11. A line without exactly 12 fields is
// refused, and runPlays then counts that play as missing.
bool parseRow(const std::string& line, PlayRecord& r) {
    std::istringstream in(line);
    std::string field;
    std::vector<std::string> f;
    while (std::getline(in, field, ',')) f.push_back(field);
    if (f.size() != 12) return false;
    r.level = std::stoi(f[0]);
    r.play = std::stoi(f[1]);
    r.seed = std::stoll(f[2]);
    parsePolicy(f[3], r.policy);
    r.stars = std::stoi(f[5]);
    r.left = std::stoi(f[6]);
    r.score = std::stoi(f[7]);
    r.turns = std::stoi(f[8]);
    r.reshuffles = std::stoi(f[9]);
    r.propsFired = std::stoi(f[10]);
    r.end = PlayEnd::Stuck;
    for (PlayEnd e : kEnds)
        if (f[11] == playEndName(e)) r.end = e;
    return true;
}

// Each worker has a file of its own, so rows from different processes never mix. The parent
// rebuilds the same names to collect and delete the files.
std::string workerFile(const std::string& dir, int worker) {
    return dir + "/.plays-worker" + std::to_string(worker) + ".csv";
}

// A worker: takes the next level until none is left, plays it, writes its rows.
int runWorker(const SimOptions& options, int worker, SharedProgress& progress) {
    // Nobody reads a worker's diagnostics: not even formatted.
    engine::setLogEnabled(false);
    std::ofstream out(workerFile(options.bot.outDir, worker));
    const std::vector<int>& levels = options.bot.playLevels;
    for (;;) {
        // The atomic add gives each index to one worker only, and a fast worker simply takes more
        // levels. With 3 levels and 2 workers, indexes 0 to 2 are played and 3 and 4 end the
        // loops.
        const int index = progress.nextLevel.fetch_add(1);
        if (index >= static_cast<int>(levels.size())) break;
        for (int play = 0; play < options.bot.plays; ++play) {
            out << playsCsvRow(playLevelOnce(options, levels[static_cast<std::size_t>(index)], play)) << '\n';
            progress.playsDone.fetch_add(1);
        }
        // Rows of finished levels reach the file here, so a crash in a later level does not lose
        // them.
        out.flush();
    }
    return out ? 0 : 1;
}

void drawProgress(int done, int total, double seconds) {
    const int width = 30;
    // 50 of 200 plays give 50 * 30 / 200 = 7 marks and 23 dots; a total of 0 draws a full bar
    // instead of dividing by zero.
    const int filled = total > 0 ? done * width / total : width;
    const double rate = seconds > 0 ? done / seconds : 0;
    const double left = rate > 0 ? (total - done) / rate : 0;
    std::fprintf(stderr, "\r[%s%s] %d/%d plays  %.1f plays/s  %d:%02d left ",
                 std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(), done, total,
                 rate, static_cast<int>(left) / 60, static_cast<int>(left) % 60);
    std::fflush(stderr);
}

}  // namespace

int64_t playSeed(int level, int play) {
    // Level 35 has seeds 3500001 (play 0) to 3600000 (play 99999), and level 36 starts at 3600001,
    // so seeds stay distinct up to 100000 plays per level. The cast comes first so that the
    // product is computed in 64 bits.
    return static_cast<int64_t>(level) * 100000 + play + 1;
}

PlayRecord playLevelOnce(const SimOptions& options, int level, int play) {
    SimOptions one = options;
    one.seed = playSeed(level, play);
    one.storePath.clear();
    one.recordEvents = false;  // a play's row needs none of its sounds
    one.keepFileLookups = true;
    one.drawn = false;
    PlayConfig config;
    config.policy = options.bot.policy;
    config.takeVideo = options.bot.takeVideo;
    config.frameSeconds = options.bot.frameSeconds;
    PlayRecord record;
    {
        // The enclosing block destroys the session before the shared store is unset below.
        SimSession session;
        std::string error;
        if (session.start(one, level, error)) {
            if (config.takeVideo) offerVideoAtFirstFailure();
            session.advanceUntilPlay(5.0, config.frameSeconds);
            // Seeded from the play's own seed, so the random draws do not depend on which worker
            // runs the play or what it played before.
            std::mt19937 rng(static_cast<unsigned>(one.seed));
            record = playToResult(session, config, rng);
        } else {
            // A level that does not start still yields a row, so the number of plays returned
            // matches the number asked for.
            record.policy = config.policy;
            record.end = PlayEnd::Stuck;
        }
    }
    engine::Store::setShared(nullptr);
    // Filled in last, since playToResult's result replaces the whole record.
    record.level = level;
    record.play = play;
    record.seed = one.seed;
    return record;
}

std::string playsCsvHeader() {
    return "level,play,seed,policy,won,stars,left,score,turns,reshuffles,props,reason";
}

std::string playsCsvRow(const PlayRecord& r) {
    std::ostringstream s;
    s << r.level << ',' << r.play << ',' << r.seed << ',' << policyName(r.policy) << ','
      << (r.end == PlayEnd::Won ? 1 : 0) << ',' << r.stars << ',' << r.left << ',' << r.score << ','
      << r.turns << ',' << r.reshuffles << ',' << r.propsFired << ',' << playEndName(r.end);
    return s.str();
}

std::vector<LevelSummary> summarise(const std::vector<PlayRecord>& records) {
    // Loaded on the first call and kept for the life of the process; later calls do not read the
    // plan again.
    static const std::map<int, double> designed = designedDifficulties();
    std::map<int, LevelSummary> byLevel;
    for (const PlayRecord& r : records) {
        LevelSummary& s = byLevel[r.level];
        s.level = r.level;
        s.chapter = chapterOfLevel(r.level);
        ++s.plays;
        if (r.end == PlayEnd::Won) ++s.wins;
        // The two mean fields hold plain sums until the loop below divides them. Lost plays count
        // too.
        s.meanStars += r.stars;
        s.meanLeft += r.left;
    }
    std::vector<LevelSummary> out;
    // The map is ordered, so summaries come out by ascending level. An entry exists only once a
    // record has been counted, so plays is at least 1 in the divisions.
    for (auto& [level, s] : byLevel) {
        s.winRate = static_cast<double>(s.wins) / s.plays;
        s.meanStars /= s.plays;
        s.meanLeft /= s.plays;
        const auto d = designed.find(level);
        if (d != designed.end()) s.designed = d->second;
        out.push_back(s);
    }
    return out;
}

std::string levelsCsvHeader() {
    return "level,chapter,plays,wins,win_rate,mean_stars,mean_left,d";
}

std::string levelsCsvRow(const LevelSummary& s) {
    char line[160];
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%.3f,%.3f,%.2f,%.2f", s.level, s.chapter, s.plays, s.wins,
                  s.winRate, s.meanStars, s.meanLeft, s.designed);
    return line;
}

int runPlays(const SimOptions& options) {
    const BotOptions& bot = options.bot;
    mkdir(bot.outDir.c_str(), 0777);
    // A level is the smallest unit of work, so workers beyond the number of levels would have
    // nothing to do.
    const int jobs = std::min<int>(bot.jobs, static_cast<int>(bot.playLevels.size()));
    // Mapped as shared before the forks, so parent and workers update the same counters; ordinary
    // memory would become a separate copy in each process.
    void* shared =
        mmap(nullptr, sizeof(SharedProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::fprintf(stderr, "velmora-sim: no shared memory for the workers\n");
        return 1;
    }
    auto* progress = new (shared) SharedProgress;
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        // Empties the stdio buffers before the fork, or the child would inherit pending text and
        // could print it a second time.
        std::fflush(nullptr);
        const pid_t pid = fork();
        // _exit skips the exit handlers and static destructors copied from the parent. The
        // worker's own file is already closed when runWorker returns.
        if (pid == 0) _exit(runWorker(options, w, *progress));
        if (pid < 0) {
            std::fprintf(stderr, "velmora-sim: cannot start worker %d\n", w);
            // Workers already started share out all the levels between them, but the run still
            // reports failure through the check below.
            break;
        }
        workers.push_back(pid);
    }

    const int total = static_cast<int>(bot.playLevels.size()) * bot.plays;
    const bool tty = isatty(STDERR_FILENO);
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    int failed = jobs > static_cast<int>(workers.size()) ? 1 : 0;
    std::size_t running = workers.size();
    while (running > 0) {
        int status = 0;
        // With no progress line to draw, wait for the next worker to end
        // instead of looking every 200 ms.
        const pid_t done = waitpid(-1, &status, tty ? WNOHANG : 0);
        if (done > 0) {
            --running;
            // A worker killed by a signal has not exited normally, so it counts as failed as well;
            // the others carry on.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = 1;
            continue;
        }
        if (tty) drawProgress(progress->playsDone.load(), total, elapsed());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const double seconds = elapsed();
    if (tty) {
        drawProgress(progress->playsDone.load(), total, seconds);
        std::fputc('\n', stderr);
    }
    munmap(shared, sizeof(SharedProgress));

    std::vector<PlayRecord> records;
    for (int w = 0; w < jobs; ++w) {
        std::ifstream in(workerFile(bot.outDir, w));
        std::string line;
        while (std::getline(in, line)) {
            PlayRecord r;
            if (parseRow(line, r)) records.push_back(r);
        }
        std::remove(workerFile(bot.outDir, w).c_str());
    }
    // Workers finish levels in no fixed order. Sorting by level and play makes the row order
    // independent of the number of jobs.
    std::sort(records.begin(), records.end(), [](const PlayRecord& a, const PlayRecord& b) {
        return a.level != b.level ? a.level < b.level : a.play < b.play;
    });
    // Catches plays lost with a crashed worker. The files below are still written from the rows
    // that did arrive.
    if (static_cast<int>(records.size()) != total) {
        std::fprintf(stderr, "velmora-sim: %d of %d plays came back from the workers\n",
                     static_cast<int>(records.size()), total);
        failed = 1;
    }

    std::ofstream plays(bot.outDir + "/plays.csv");
    plays << playsCsvHeader() << '\n';
    for (const PlayRecord& r : records) plays << playsCsvRow(r) << '\n';
    const std::vector<LevelSummary> summaries = summarise(records);
    std::ofstream levels(bot.outDir + "/levels.csv");
    levels << levelsCsvHeader() << '\n';
    for (const LevelSummary& s : summaries) levels << levelsCsvRow(s) << '\n';
    std::string error;
    if (!writeReport(bot.outDir + "/report.png", summaries, error)) {
        std::fprintf(stderr, "velmora-sim: %s\n", error.c_str());
        failed = 1;
    }
    if (!plays || !levels) {
        std::fprintf(stderr, "velmora-sim: cannot write the CSV files in %s\n", bot.outDir.c_str());
        failed = 1;
    }
    std::fprintf(stderr, "velmora-sim: %d plays in %.1f s (%.1f plays/s with %d jobs)\n",
                 static_cast<int>(records.size()), seconds, seconds > 0 ? records.size() / seconds : 0.0,
                 jobs);
    return failed;
}

}  // namespace velmora::sim
