// Invisible stand-in pieces that carry a prop's hit to a block cell without a piece.
#pragma once

#include "game/GameScene_Jelly.h"

namespace board {

// A hidden FT_Holder piece for cell (x, y), standing at the block's
// position on the board; null when the piece cannot be made.
inline JellyMode* addPlaceHolder(GameScene_Jelly& game, FruitBlock_Jelly* block, int x, int y) {
    JellyMode* holder = JellyMode::create(FT_Holder);
    if (!holder) return nullptr;
    holder->SetXY(x, y);
    holder->setPosition(block->getPosition());
    holder->setVisible(false);
    game.nodeBoard->addChild(holder, 15);
    return holder;
}

// A placeholder for cell (x, y) is listed in vecDJFruits already.
inline bool holderMarked(const GameScene_Jelly& game, int x, int y) {
    for (const JellyMode* p : game.vecDJFruits)
        if (p->GetType() == FT_Holder && p->GetX() == x && p->GetY() == y) return true;
    return false;
}

}  // namespace board
