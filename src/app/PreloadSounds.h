// The music and sound effects the loading screen preloads at start-up, in its order.
#pragma once

// Holds two compile-time tables of bare sound file names, music apart from effects; inline gives
// each table a single definition, however many sources include it.
inline constexpr const char* kPreloadMusic[] = {
    "menumusic.mp3",
    "gamemusic_jelly.mp3",
};

// The length comes from the initialiser and no null entry ends the list, so loop over the array
// itself. Extensions belong to the names: one entry is an .ogg among .mp3 files.
inline constexpr const char* kPreloadEffects[] = {
    "select01_jelly.mp3",     "select02_jelly.mp3",      "select03_jelly.mp3",    "select04_jelly.mp3",
    "select05_jelly.mp3",     "select06_jelly.mp3",      "fruitclear_jelly.mp3",  "props2music_jelly.mp3",
    "keycreate_jelly.mp3",    "bingclear_jelly.mp3",     "props3music_jelly.mp3", "win_jelly.mp3",
    "nikuaiclear_jelly.mp3",  "dibanclear_jelly.mp3",    "gameover_jelly.mp3",    "chongxinbuju_jelly.mp3",
    "flylizi1_jelly.mp3",     "keydesory_jelly.mp3",     "timeover3_jelly.mp3",   "bomb_jelly.mp3",
    "dialogin_jelly.mp3",     "mutongclear_jelly.mp3",   "music_heng_jelly.ogg",  "progress_star_jelly.mp3",
    "dialogout_jelly.mp3",    "guaiwuclear_jelly.mp3",   "createdj_jelly.mp3",    "flylizi_jelly.mp3",
    "createguaiwu_jelly.mp3", "effect-button_jelly.mp3", "timejishi_jelly.mp3",   "fengmi.mp3",
};
