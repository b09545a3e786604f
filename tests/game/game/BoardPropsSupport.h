// Board set-ups for prop and obstacle tests: pieces of chosen kinds and props, previews, chains by hand.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/game/game/SceneFixture.h"

class BoardPropsTest : public SceneTest {
protected:
    // A level on the 9 x 9 cells of columns 0-8, rows 0-8, plain fruit
    // unless a cell code is given for it.
    GameScene_Jelly* board9x9(const std::vector<CellCode>& codes = {},
                              const std::string& config = "1[25#4|1:10]500", const std::string& tmx = "") {
        std::vector<CellCode> cells = rect(0, 0, 9, 9);
        for (const CellCode& c : codes) cells[static_cast<std::size_t>(c.x * 9 + c.y)].code = c.code;
        useLevel(config, cells, tmx);
        return start(1);
    }

    // Replaces the piece of cell (x, y) by one of that kind carrying dj;
    // a cell under a block keeps its grid value.
    static JellyMode* put(GameScene_Jelly* g, int x, int y, FruitType_Jelly kind,
                          FruitDJ_Jelly dj = DJ_None) {
        if (JellyMode* old = g->ModeMap[x][y]) old->removeFromParent();
        JellyMode* piece = JellyMode::create(kind);
        piece->SetXY(x, y);
        piece->setAnchorPoint(engine::Vec2(0.5f, 0));
        piece->setPosition(g->getPostionByVec2(x, y));
        piece->SetDaoJuDan(dj);
        g->nodeBoard->addChild(piece, 15);
        g->ModeMap[x][y] = piece;
        if (!g->BlockMap[x][y]) g->FruitMap[x][y] = kind;
        return piece;
    }

    // Every fruit piece of the window takes kind (blocked cells included),
    // except count-down pieces.
    static void paint(GameScene_Jelly* g, FruitType_Jelly kind) {
        for (int x = g->MinCol; x <= g->MaxCol; ++x)
            for (int y = g->MinRow; y <= g->MaxRow; ++y)
                if (JellyMode* piece = g->ModeMap[x][y])
                    if (piece->GetType() >= FT_Fruit1 && piece->GetType() <= FT_Fruit10 &&
                        !piece->IsModeCount())
                        put(g, x, y, kind, piece->GetDJType());
    }

    // The chain, by cells, in link order.
    static void chain(GameScene_Jelly* g, const std::vector<std::pair<int, int>>& cells) {
        g->vecSelFruits.clear();
        for (auto [x, y] : cells) g->vecSelFruits.pushBack(g->ModeMap[x][y]);
    }

    // A preview of prop dj firing at cell (x, y), appended to vecNewDaoJu.
    static DaoJu_Jelly* preview(GameScene_Jelly* g, FruitDJ_Jelly dj, int x, int y,
                                FruitType_Jelly colour = FT_Fruit1) {
        DaoJu_Jelly* p = DaoJu_Jelly::create(dj, colour);
        p->DJX = x;
        p->DJY = y;
        p->setPosition(g->ModeMap[x][y] ? g->ModeMap[x][y]->getPosition() : engine::Vec2());
        g->nodeBoard->addChild(p, 26);
        g->vecNewDaoJu.pushBack(p);
        return p;
    }

    // Fires the previews of vecNewDaoJu in list order as the clear does:
    // each one fires on the piece of its cell, then leaves the list.
    static void fireAll(GameScene_Jelly* g) {
        while (!g->vecNewDaoJu.empty()) {
            DaoJu_Jelly* p = g->vecNewDaoJu.front();
            p->retain();
            g->FireDaoJu_Jelly(p, g->ModeMap[p->DJX][p->DJY]);
            p->removeFromParent();
            g->vecNewDaoJu.eraseObject(p);
            p->release();
        }
    }

    // The cells of vecDJHitFruits, in order.
    static std::vector<std::pair<int, int>> hitCells(GameScene_Jelly* g) {
        std::vector<std::pair<int, int>> cells;
        for (JellyMode* piece : g->vecDJHitFruits) cells.emplace_back(piece->GetX(), piece->GetY());
        return cells;
    }

    // How often the effect file was played so far.
    int played(const std::string& file) const {
        int n = 0;
        for (const std::string& f : audio_->effectsPlayed()) n += f == file ? 1 : 0;
        return n;
    }

    // Children of the game layer at z-order z standing at position.
    static int layerNodesAt(GameScene_Jelly* g, int z, engine::Vec2 position) {
        int n = 0;
        for (engine::Node* child : g->getChildren())
            if (child->getLocalZOrder() == z && std::abs(child->getPositionX() - position.x) < 0.01f &&
                std::abs(child->getPositionY() - position.y) < 0.01f)
                ++n;
        return n;
    }

    // Whether the fence test of the link rules is built (it answers false
    // for every step until then, so no neighbour is ever reached).
    static bool fenceTestBuilt(GameScene_Jelly* g) {
        return g->Test_LineLink(engine::Vec2(0, 0), engine::Vec2(1, 0));
    }
};
