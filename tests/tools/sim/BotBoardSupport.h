// A level set up in the simulator with its board repainted, so a test decides which chains exist.
#pragma once

#include <string>
#include <vector>

#include "game/GameScene_Jelly.h"
#include "tests/tools/sim/QuietSimTest.h"
#include "tools/sim/SimDrag.h"
#include "tools/sim/SimHelp.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimSession.h"

class BotBoard : public QuietSimTest<> {
protected:
    // Sets the level up, releases play and closes a tutorial's help
    // picture (it would take the touches); false when it cannot be.
    bool begin(int level, int64_t seed = 1) {
        velmora::sim::SimOptions options;
        options.seed = seed;
        std::string error;
        if (!session_.start(options, level, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        session_.advanceUntilPlay();
        velmora::sim::closeHelpPictures(session_);
        g_ = session_.game();
        return g_ && !GameScene_Jelly::blPause && velmora::sim::settle(session_);
    }
    void paint(int x, int y, FruitType_Jelly kind) {
        if (JellyMode* p = g_->ModeMap[x][y]) {
            p->Type = kind;
            g_->FruitMap[x][y] = kind;
        }
    }
    // Colours 7 to 10 in 2x2 tiles: no piece has a neighbour of its own
    // colour, and a run of colours 1 to 6 painted on them stands alone.
    void paintNoChains() {
        for (int x = g_->MinCol; x <= g_->MaxCol; ++x)
            for (int y = g_->MinRow; y <= g_->MaxRow; ++y)
                paint(x, y, static_cast<FruitType_Jelly>(FT_Fruit7 + x % 2 + 2 * (y % 2)));
    }
    // count cells of row y from column x painted kind.
    velmora::sim::DragCells paintRun(int x, int y, int count, FruitType_Jelly kind) {
        velmora::sim::DragCells cells;
        for (int i = 0; i < count; ++i) {
            EXPECT_NE(g_->ModeMap[x + i][y], nullptr) << "no piece at " << x + i << "," << y;
            paint(x + i, y, kind);
            cells.emplace_back(x + i, y);
        }
        return cells;
    }

    velmora::sim::SimSession session_;
    GameScene_Jelly* g_ = nullptr;
};
