// Fuzz target: the level's map file, read as the game reads "Lev%03d.tmx", with the level's board laid out on
// it (fences, paths, portals, hidden pictures, tutorial steps); fuzz_level_map covers the reading alone.
#include <cstddef>
#include <cstdint>

#include "FuzzLevel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpGame(fuzz::kMapLevel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeScratchFile(fuzz::kMapFile, fuzz::asText(data, size));
    fuzz::populateBareLevel(fuzz::kMapLevel);
    return 0;
}
