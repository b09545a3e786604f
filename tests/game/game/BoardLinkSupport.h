// A 9 x 9 board in play with pieces and blocks placed by hand and a finger sent through the touch dispatch.
#pragma once

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/GameScene_Jelly.h"
#include "pieces/FruitBlock_Jelly.h"
#include "pieces/JellyMode.h"
#include "tests/game/game/SceneFixture.h"

class BoardTest : public SceneTest {
protected:
    // A level of cols x rows fruit cells from (0, 0), in play (intro closed),
    // every piece recoloured so that no two neighbours share a kind and no
    // piece has kind 6: chains exist only where a test paints them.
    GameScene_Jelly* startBoard(int cols = 9, int rows = 9, const std::string& config = "1[25#5|1:10]500") {
        useLevel(config, rect(0, 0, cols, rows));
        g_ = start(1);
        for (int i = 0; i < 600 && GameScene_Jelly::blPause; ++i) step();
        for (int x = 0; x < cols; ++x)
            for (int y = 0; y < rows; ++y) paint(x, y, static_cast<FruitType_Jelly>(1 + (x + 2 * y) % 5));
        audio_->clearEvents();
        return g_;
    }

    // The piece at (x, y) takes kind (and prop dj, attached at once); a piece
    // is created when the cell has none.
    JellyMode* paint(int x, int y, FruitType_Jelly kind, FruitDJ_Jelly dj = DJ_None) {
        JellyMode* p = g_->ModeMap[x][y];
        if (!p) {
            p = JellyMode::create(FT_Fruit1);
            p->SetXY(x, y);
            p->setAnchorPoint(engine::Vec2(0.5f, 0));
            p->setPosition(g_->getPostionByVec2(x, y));
            g_->nodeBoard->addChild(p, 15);
            g_->ModeMap[x][y] = p;
        }
        p->Type = kind;
        p->SaveType = FT_None;
        // Only fruit and the from-mode pieces are found by the start search.
        p->setName(kind <= FT_Fruit10 || kind == FT_FromMode || kind == FT_FromToMode ? "FRUIT" : "");
        g_->FruitMap[x][y] = kind;
        if (dj != DJ_None) p->SetDaoJu_Jelly(dj, true, nullptr);
        return p;
    }

    // Takes the piece off (x, y).
    void clearCell(int x, int y) {
        if (JellyMode* p = g_->ModeMap[x][y]) p->removeFromParent();
        g_->ModeMap[x][y] = nullptr;
        g_->FruitMap[x][y] = -1;
    }

    // A block of kind type on (x, y); mud and monsters replace the piece.
    FruitBlock_Jelly* block(int x, int y, FruitType_Jelly type, int layers = 1) {
        if (type == FT_NiKuai || type == FT_GuaiWu) clearCell(x, y);
        FruitBlock_Jelly* b = FruitBlock_Jelly::create(type, layers);
        b->SetXY_FB(x, y);
        b->setPosition(g_->OriginX + x * g_->CellWidth, g_->OriginY + y * g_->CellHeight);
        g_->nodeBoard->addChild(b, 16);
        g_->BlockMap[x][y] = b;
        g_->FruitMap[x][y] = 101;
        return b;
    }

    // The design point over the centre of (x, y)'s piece (the cell's centre
    // when it has none), through the board node's transform.
    engine::Vec2 screenAt(int x, int y) const {
        engine::Vec2 p(g_->OriginX + x * g_->CellWidth, g_->OriginY + y * g_->CellHeight);
        if (const JellyMode* m = g_->ModeMap[x][y]) {
            engine::Rect box = m->getBoundingBox();
            p = engine::Vec2(box.midX(), box.midY());
        }
        return g_->nodeBoard->convertToWorldSpace(p);
    }
    engine::Vec2 screenOfBoard(engine::Vec2 boardPoint) const {
        return g_->nodeBoard->convertToWorldSpace(boardPoint);
    }

    engine::EventDispatcher* touches() const { return engine::Director::getInstance().getEventDispatcher(); }
    void down(int x, int y) { touches()->touchBegan(0, screenAt(x, y)); }
    void downAt(engine::Vec2 design) { touches()->touchBegan(0, design); }
    void moveTo(int x, int y) { touches()->touchMoved(0, screenAt(x, y)); }
    void moveAt(engine::Vec2 design) { touches()->touchMoved(0, design); }
    void up() { touches()->touchEnded(0, engine::Vec2()); }

    // Finger down on the first cell, then over the others, still held.
    void drag(const std::vector<std::pair<int, int>>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i == 0)
                down(cells[i].first, cells[i].second);
            else
                moveTo(cells[i].first, cells[i].second);
        }
    }

    // Cells of the chain, in order.
    std::vector<std::pair<int, int>> chainCells() const {
        std::vector<std::pair<int, int>> out;
        for (const JellyMode* p : g_->vecSelFruits) out.emplace_back(p->GetX(), p->GetY());
        return out;
    }

    // The chain as the game would have linked it, without the finger.
    void setChain(const std::vector<std::pair<int, int>>& cells) {
        g_->vecSelFruits.clear();
        for (auto [x, y] : cells) g_->vecSelFruits.pushBack(g_->ModeMap[x][y]);
    }

    // The first child of parent of class T, or null.
    template <class T>
    static T* childOf(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }

    GameScene_Jelly* g_ = nullptr;
};
