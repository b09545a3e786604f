// Fuzz target: the level's map file loaded as the game loads "Lev%03d.tmx", and read as the board set-up
// reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzLevel.h"
#include "engine/io/TmxMap.h"
#include "level/LevelSource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::asText(data, size));
    fuzz::writeScratchFile(fuzz::kMapFile, text);
    std::unique_ptr<engine::TmxMap> map = LevelSource::current().loadMap(fuzz::kMapLevel);
    std::string error;
    if ((map != nullptr) != (engine::TmxMap::parse(text, &error) != nullptr)) std::abort();
    if (!map) return 0;
    // The fence layers over the whole board, and every point of the object groups.
    long long sum = 0;
    for (const char* name : {"heng", "shu"})
        if (const engine::TmxLayer* layer = map->layer(name))
            for (int x = 0; x < GameScene_Jelly::kCols; ++x)
                for (int y = 0; y < GameScene_Jelly::kRows; ++y) sum += layer->tileAt(x, y);
    for (const char* name : {"obj", "objdown", "objhide", "objhelp"})
        if (const engine::TmxObjectGroup* group = map->objectGroup(name))
            for (const engine::TmxObject& object : group->objects) {
                sum += static_cast<long long>(object.name.size());
                for (const engine::Vec2& point : object.polyline)
                    if (point.x != point.x || point.y != point.y) std::abort();  // NaN
            }
    (void)sum;
    return 0;
}
