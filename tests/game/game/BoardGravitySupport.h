// Board fixtures for the settling tests: put or take pieces by hand, run frames until the board is still.
#pragma once

#include <string>
#include <vector>

#include "game/BoardInvariants.h"
#include "tests/game/game/SceneFixture.h"

class BoardTest : public SceneTest {
protected:
    // A level of the given layout (every listed cell), play released. Unless
    // told otherwise, column 8 holds three pieces of one colour, so the
    // possible-chain check at the end of a pass never reshuffles the board.
    GameScene_Jelly* board(std::vector<CellCode> cells, const std::string& tmx = "",
                           const std::string& config = "1[25#4|1:10]500", bool spareChain = true) {
        if (spareChain)
            for (int y = 0; y < 3; ++y) cells.push_back({8, y, 42});
        useLevel(config, cells, tmx);
        GameScene_Jelly* g = start(1);
        GameScene_Jelly::blPause = false;
        return g;
    }

    // Takes the piece out of (x, y), leaving an empty playable cell.
    static void emptyCell(GameScene_Jelly* g, int x, int y) {
        if (JellyMode* p = g->ModeMap[x][y]) p->removeFromParent();
        g->ModeMap[x][y] = nullptr;
        g->FruitMap[x][y] = -1;
    }

    // Replaces whatever piece stands in (x, y) by a new one of kind, resting in the cell.
    static JellyMode* putPiece(GameScene_Jelly* g, int x, int y, int kind) {
        if (JellyMode* p = g->ModeMap[x][y]) p->removeFromParent();
        JellyMode* p = JellyMode::create(static_cast<FruitType_Jelly>(kind));
        p->SetXY(x, y);
        p->setAnchorPoint(engine::Vec2(0.5f, 0));
        p->setPosition(g->getPostionByVec2(x, y));
        g->nodeBoard->addChild(p, 15);
        g->ModeMap[x][y] = p;
        g->FruitMap[x][y] = kind;
        return p;
    }

    // Colours every piece of the window so that no two neighbours match:
    // 1 + column parity + 2 * row parity.
    static void noChainColours(GameScene_Jelly* g) {
        for (int x = g->MinCol; x <= g->MaxCol; ++x)
            for (int y = g->MinRow; y <= g->MaxRow; ++y)
                if (g->ModeMap[x][y] && g->FruitMap[x][y] >= 1 && g->FruitMap[x][y] <= 10)
                    putPiece(g, x, y, 1 + x % 2 + 2 * (y % 2));
    }

    // Runs frames until no clear, fall or entry is running, at most maxSeconds.
    bool settle(GameScene_Jelly* g, double maxSeconds = 30) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            step();
            if (g->ActionCount == 0 && g->DownCount == 0) return true;
        }
        return false;
    }

    static std::string faults(const GameScene_Jelly* g) { return board::describeFaults(*g); }

    int soundCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : audio_->effectsPlayed())
            if (e == name) ++n;
        return n;
    }
};
