// An obstacle block on a cell: ice, link ice, land, mud, monster or a hidden-picture cover.
#pragma once

#include <string>

#include "engine/sprite/Sprite.h"
#include "pieces/FruitType_Jelly.h"

class FruitBlock_Jelly : public engine::Sprite {
public:
    // A new autoreleased block with index layers; null for FT_None or a
    // kind that is not a block.
    static FruitBlock_Jelly* create(FruitType_Jelly type, int index);

    using engine::Sprite::init;
    bool init(FruitType_Jelly type, int index);

    int GetX() const { return BlockX; }
    int GetY() const { return BlockY; }
    // The block's cell (column, row).
    void SetXY_FB(int x, int y);
    FruitType_Jelly GetType() const { return BlockType; }
    int GetIndex() const { return Index; }

    // Picture of a block of that kind with the layers left now ("" for other kinds).
    std::string getImgName(FruitType_Jelly type) const;
    // Picture of this block's kind with one layer.
    std::string getSpriteName() const;
    // Removes one layer; at none left dispatches "custom_event_blockclear"
    // with the block as user data (the caller removes it).
    void updateIndex();

    int BlockX = 0, BlockY = 0;
    FruitType_Jelly BlockType = FT_None;
    int Index = 0;
};
