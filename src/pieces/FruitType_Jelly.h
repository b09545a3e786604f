// Kinds shared by pieces, blocks, target counters and the level tables.
#pragma once

// Values are stored in the level tables and the board grids: never renumber.
enum FruitType_Jelly {
    FT_None = 0,
    FT_Fruit1 = 1,  // red
    FT_Fruit2 = 2,  // orange
    FT_Fruit3 = 3,  // blue
    FT_Fruit4 = 4,  // green
    FT_Fruit5 = 5,  // purple
    FT_Fruit6 = 6,  // yellow
    FT_Fruit7 = 7,
    FT_Fruit8 = 8,
    FT_Fruit9 = 9,
    FT_Fruit10 = 10,
    FT_FromMode = 12,        // special piece brought down to a from-to piece
    FT_FromToMode = 13,      // special piece receiving from-mode pieces
    FT_Ice = 14,             // block over a piece
    FT_LinkIce = 15,         // block over a piece
    FT_Land = 17,            // block under a piece
    FT_NiKuai = 18,          // mud block in place of a piece
    FT_GuaiWu = 19,          // monster block in place of a piece
    FT_DjMao = 21,           // the mao piece
    FT_Holder = 22,          // invisible placeholder carrying a prop effect
    FT_ModeCount = 23,       // target kind: count-down pieces
    FT_ClearMacNumber = 24,  // target kind: number paddle
    FT_HideImg = 25,         // cover over a hidden picture
};
