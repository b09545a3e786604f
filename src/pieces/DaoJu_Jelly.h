// A prop shown apart from a piece: the preview of where a chain's prop will fire.
#pragma once

#include <string>

#include "engine/sprite/Sprite.h"
#include "pieces/FruitDJ_Jelly.h"
#include "pieces/FruitType_Jelly.h"

class DaoJu_Jelly : public engine::Sprite {
public:
    // A new autoreleased preview of prop dj for a piece of that colour; null for DJ_None.
    static DaoJu_Jelly* create(FruitDJ_Jelly dj, FruitType_Jelly colour);

    using engine::Sprite::init;
    bool init(FruitDJ_Jelly dj, FruitType_Jelly colour);

    // Picture of a preview of that prop ("" when it has none).
    static std::string getImgName(FruitDJ_Jelly dj);

    int DJX = 0, DJY = 0;  // the cell where the prop will fire, set by the users
    FruitDJ_Jelly DJKind = DJ_None;
    FruitType_Jelly DJColor = FT_None;

    // Tag of the looping effect on a line or area preview.
    static constexpr int kEffectTag = 1000;
};
