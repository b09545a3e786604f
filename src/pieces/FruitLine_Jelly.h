// A fence on a cell edge with one or two layers, or unbreakable (99).
#pragma once

#include "engine/sprite/Sprite.h"

class FruitLine_Jelly : public engine::Sprite {
public:
    // Layers breaking fences have 1 or 2; 99 never breaks.
    static constexpr int kUnbreakable = 99;

    // A new autoreleased fence; dir 0 lies on a cell's top edge (turned by
    // 90 degrees), dir 1 on its left edge.
    static FruitLine_Jelly* create(int index, int dir);

    using engine::Sprite::init;
    bool init(int index, int dir);

    int GetIndex() const { return LineIndex; }
    // Removes one layer (never from an unbreakable fence); at 0 the caller
    // removes the fence.
    void updateIndex();

    int LineIndex = 0;
    int LineDir = 0;
};
