// Fixture helpers for releasing and clearing chains: hand-made chains, fences, labels, sounds.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/label/LabelAtlas.h"
#include "pieces/FruitLine_Jelly.h"
#include "tests/game/game/SceneFixture.h"

class BoardClearTest : public SceneTest {
protected:
    // Sets a hand-written level up and releases play, as the closed target
    // dialog would.
    GameScene_Jelly* startBoard(const std::string& config, const std::vector<CellCode>& cells,
                                const std::string& tmx = "") {
        useLevel(config, cells, tmx);
        GameScene_Jelly* g = start(1);
        GameScene_Jelly::blPause = false;
        audio_->clearEvents();
        return g;
    }

    // The chain, in link order, from the pieces on the given cells.
    void selectChain(GameScene_Jelly* g, const std::vector<engine::Vec2>& cells) {
        g->vecSelFruits.clear();
        for (const engine::Vec2& c : cells) {
            JellyMode* p = g->ModeMap[static_cast<int>(c.x)][static_cast<int>(c.y)];
            ASSERT_NE(p, nullptr) << c.x << "," << c.y;
            g->vecSelFruits.pushBack(p);
        }
    }

    // A fence sprite of the given layers on the top (horizontal) or left edge of cell (x, y).
    FruitLine_Jelly* putFence(GameScene_Jelly* g, int x, int y, bool top, int layers) {
        FruitLine_Jelly* fence = FruitLine_Jelly::create(layers, top ? 0 : 1);
        g->nodeBoard->addChild(fence, 16);
        if (top) {
            g->HengLineSprites[x][y] = fence;
            g->HengLineMap[x][y] = layers;
        } else {
            g->ShuLineSprites[x][y] = fence;
            g->ShuLineMap[x][y] = layers;
        }
        return fence;
    }

    // A target counter of kind, added to the HUD as the set-up would.
    JellyMuBiao* addCounter(GameScene_Jelly* g, FruitType_Jelly kind, int amount) {
        JellyMuBiao* counter = JellyMuBiao::create(kind, amount, 0, 0);
        counter->setPosition(g->lbTarge->getPosition());
        g->nodeDing->addChild(counter);
        g->vecMuBiao.pushBack(counter);
        return counter;
    }

    int timesPlayed(const std::string& file) const {
        std::vector<std::string> played = audio_->effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }

    // Texts of the score labels on the board.
    std::vector<std::string> scoreLabels(GameScene_Jelly* g) const {
        std::vector<std::string> texts;
        for (engine::Node* n : g->nodeBoard->getChildren())
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(n)) texts.push_back(label->getString());
        return texts;
    }

    // Steps frames until no clear animation is left, at most seconds of them.
    void settle(GameScene_Jelly* g, double seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && g->ActionCount > 0; ++i) step();
    }

    static bool onBoard(const engine::Node* n) { return n->getParent() != nullptr; }
};
