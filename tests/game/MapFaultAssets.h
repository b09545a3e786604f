// An asset folder like the built one, but with the map of level 35 missing and that of level 36 broken.
#pragma once

#include "tests/game/AlteredAssets.h"

// Builds the folder under dir and returns its path.
inline std::filesystem::path makeAssetsWithMapFaults(const std::filesystem::path& dir) {
    return makeAlteredAssets(dir, {{"tmx_level/Lev035.tmx", std::nullopt},
                                   {"tmx_level/Lev036.tmx", "<?xml version=\"1.0\"?><map width=\"9\""}});
}
