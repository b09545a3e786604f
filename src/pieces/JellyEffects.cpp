// The per-colour effect node-file tables.
#include "pieces/JellyEffects.h"

// Tables of effect files indexed directly by fruit colour, so the entries must keep the order of
// FruitType_Jelly: FT_Fruit3 is 3 and finds the blue file.
const std::string csb_XiaoChu[7] = {
    "",
    "play_effect_yuansuxiaochu_red.csb",
    "play_effect_yuansuxiaochu_orange.csb",
    "play_effect_yuansuxiaochu_blue.csb",
    "play_effect_yuansuxiaochu_green.csb",
    "play_effect_yuansuxiaochu_purple.csb",
    "play_effect_yuansuxiaochu_yellow.csb",
};

// Entry 2, the orange fruit, uses the file named pink.
const std::string csb_HengXiao[7] = {
    "",
    "play_effect_shubaozha_red.csb",
    "play_effect_shubaozha_pink.csb",
    "play_effect_shubaozha_blue.csb",
    "play_effect_shubaozha_green.csb",
    "play_effect_shubaozha_purple.csb",
    "play_effect_shubaozha_yellow.csb",
};
