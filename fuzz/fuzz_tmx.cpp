// Fuzzes the TMX map reader with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/TmxMap.h"

// Parses the input bytes as a map and aborts when the outcome breaks a promise: a refusal without
// an error text, a size below 1, a gid count that does not match the layer, or a NaN object
// position.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto map = engine::TmxMap::parse(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!map) {
        if (error.empty()) std::abort();  // every refusal must say why
        return 0;
    }
    // What a successful parse promises its users.
    if (map->width() < 1 || map->height() < 1 || map->tileWidth() < 1 || map->tileHeight() < 1) std::abort();
    for (const auto& layer : map->layers()) {
        if (layer.gids.size() !=
            static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height)) {
            std::abort();
        }
        for (int r = -1; r <= layer.height; ++r) {
            // Walks only the ring of cells just outside the layer. At width 3 the rows above and
            // below visit columns -1 to 3, while an inner row steps by 4 and visits just -1 and 3.
            for (int c = -1; c <= layer.width; c += (r < 0 || r == layer.height) ? 1 : layer.width + 1) {
                if ((c < 0 || r < 0 || c >= layer.width || r >= layer.height) && layer.tileAt(c, r) != 0)
                    std::abort();
            }
        }
        if (map->layer(layer.name) == nullptr) std::abort();
    }
    for (const auto& group : map->objectGroups()) {
        for (const auto& obj : group.objects) {
            if (obj.x != obj.x || obj.y != obj.y) std::abort();  // NaN
        }
    }
    return 0;
}
