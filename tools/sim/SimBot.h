// The level bot's runs: many plays of many levels in worker processes, written as CSV files and a plot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/SimPlay.h"

namespace velmora::sim {

struct SimOptions;

// The set-up seed of play number play (from 0) of a level: its own for
// every play, and the same whichever worker runs it.
int64_t playSeed(int level, int play);

// Sets the level up with the play's seed and plays it to its result.
PlayRecord playLevelOnce(const SimOptions& options, int level, int play);

// One line of plays.csv (no line end), and its header.
std::string playsCsvHeader();
std::string playsCsvRow(const PlayRecord& record);

// Per-level figures of levels.csv.
struct LevelSummary {
    int level = 0;
    int chapter = 0;
    int plays = 0;
    int wins = 0;
    double winRate = 0;
    double meanStars = 0;
    double meanLeft = 0;
    double designed = -1;  // the level's d from the level plan, -1 when unknown
};
std::vector<LevelSummary> summarise(const std::vector<PlayRecord>& records);
std::string levelsCsvHeader();
std::string levelsCsvRow(const LevelSummary& summary);

// Runs options.bot.plays plays of every level of options.bot.playLevels in
// options.bot.jobs worker processes and writes plays.csv, levels.csv and
// report.png into options.bot.outDir. Returns the exit code.
int runPlays(const SimOptions& options);

}  // namespace velmora::sim
