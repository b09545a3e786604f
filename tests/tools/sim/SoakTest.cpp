// Random legal moves on levels of every mechanic, with the board checked after every turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/store/Store.h"
#include "game/BoardInvariants.h"
#include "game/GameScene_Jelly.h"
#include "tools/sim/SimDrag.h"
#include "tools/sim/SimMoves.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimSession.h"

using namespace velmora::sim;

namespace {

// Turns played on each level: 200 by default (25 levels, 5,000 moves in
// all); VELMORA_SOAK_MOVES sets another count for a longer run.
int movesPerLevel() {
    const char* text = std::getenv("VELMORA_SOAK_MOVES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 200;
}

std::string cellsText(const DragCells& cells) {
    std::ostringstream out;
    for (const auto& [x, y] : cells) out << x << ',' << y << ' ';
    return out.str();
}

// The level has ended or been won: its dialogs take over, so the soak starts it again.
bool levelOver(const GameScene_Jelly& g) {
    return g.GameOverArg >= 0 || g.blWin;
}

class SoakTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        engine::setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        session_.reset();
        engine::Store::setShared(nullptr);
        engine::setLogSink(nullptr);
    }
    // A fresh play of the level with its own seed; play released.
    GameScene_Jelly* begin(int64_t seed) {
        session_.reset();
        session_ = std::make_unique<SimSession>();
        SimOptions options;
        options.seed = seed;
        std::string error;
        if (!session_->start(options, GetParam(), error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        session_->advanceUntilPlay();
        return session_->game();
    }

    std::unique_ptr<SimSession> session_;
};

TEST_P(SoakTest, EveryTurnLeavesASoundBoardAndTakesInputAgain) {
    const int level = GetParam();
    int64_t seed = level * 7919;
    std::mt19937 rng(static_cast<unsigned>(seed));
    GameScene_Jelly* g = begin(seed);
    ASSERT_NE(g, nullptr);
    int plays = 1;
    const int moves = movesPerLevel();
    for (int move = 0; move < moves; ++move) {
        if (levelOver(*g)) {
            g = begin(++seed);
            ASSERT_NE(g, nullptr);
            ++plays;
        }
        const std::string where = "level " + std::to_string(level) + " seed " + std::to_string(seed) +
                                  " move " + std::to_string(move);
        ASSERT_FALSE(GameScene_Jelly::blPause) << where << ": input is held on a board in play";

        std::uniform_int_distribution<int> length(3, 12);
        const MoveResult played = playRandomMove(*session_, rng, length(rng));
        // In a timed level the clock runs on while the finger tries chains.
        g = session_->game();
        ASSERT_NE(g, nullptr) << where;
        if (!played.played && levelOver(*g)) continue;
        ASSERT_TRUE(played.played) << where << ": no chain could be played on a board in play";
        const std::string turn = where + " chain " + cellsText(played.chain);
        ASSERT_TRUE(settle(*session_, 30.0)) << turn << ": the board did not settle within 30 s";
        g = session_->game();
        ASSERT_NE(g, nullptr) << turn;
        if (GameScene_Jelly::blPause) {
            // Play is held only while a level ends (a banner slides in first).
            for (int frame = 0; frame < 5 * 60 && !levelOver(*g); ++frame) session_->step(1);
            ASSERT_TRUE(levelOver(*g)) << turn << ": input is held but the level does not end";
        }
        if (levelOver(*g)) continue;
        const std::string faults = board::describeFaults(*g);
        ASSERT_TRUE(faults.empty()) << turn << ":\n" << faults;
        ASSERT_TRUE(g->vecSelFruits.empty()) << turn;
        ASSERT_TRUE(g->vecDJFruits.empty()) << turn;
    }
    RecordProperty("plays", plays);
}

// Colours, ice, time, land, fences of 1, 2 and unbreakable layers, mud,
// score, mao pieces, count-down pieces standing and moving, portals,
// monsters, conveyor paths, hidden pictures, number targets, tall boards,
// link ice and from-mode pieces, early and late in the chapters.
INSTANTIATE_TEST_SUITE_P(Levels, SoakTest,
                         ::testing::Values(5, 6, 8, 10, 13, 16, 24, 35, 45, 50, 56, 70, 77, 97, 102, 140, 146,
                                           150, 160, 200, 213, 215, 225, 304, 342));

}  // namespace
