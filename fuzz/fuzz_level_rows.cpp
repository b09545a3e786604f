// Fuzz target: a level's configuration row and layout row (split by the first newline) read onto a board as
// the set-up reads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzLevel.h"
#include "engine/io/TmxMap.h"
#include "level/LevelSource.h"

namespace {

class InputLevels : public LevelSource {
public:
    std::string config, tiles;
    bool hasLevel(int) const override { return true; }
    std::string configRow(int) const override { return config; }
    std::string tileRow(int) const override { return tiles; }
    // A copy of the map parsed once: the map is not what this target varies.
    std::unique_ptr<engine::TmxMap> loadMap(int) const override {
        static const std::unique_ptr<engine::TmxMap> parsed = [] {
            auto m = engine::TmxMap::parse(map(), nullptr);
            if (!m) std::abort();  // the fences would silently be missing
            return m;
        }();
        return std::make_unique<engine::TmxMap>(*parsed);
    }

private:
    // Fences of every kind, pairs on the last row and column included.
    static std::string map() {
        auto layer = [](const char* name, int first) {
            std::string csv;
            for (int i = 0; i < 9 * 27; ++i)
                csv += (i ? "," : "") + std::to_string(i % 5 ? 0 : first + (i / 5) % 12);
            return std::string("<layer name=\"") + name +
                   "\" width=\"9\" height=\"27\"><data encoding=\"csv\">" + csv + "</data></layer>";
        };
        return "<map orientation=\"orthogonal\" width=\"9\" height=\"27\" tilewidth=\"32\" "
               "tileheight=\"32\"><tileset firstgid=\"1\" name=\"fences\" tilewidth=\"32\" "
               "tileheight=\"32\" tilecount=\"64\"/>" +
               layer("heng", 24) + layer("shu", 24) + "</map>";
    }
};

InputLevels g_levels;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpGame(1);
    LevelSource::setCurrent(&g_levels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t cut = input.find('\n');
    g_levels.config = input.substr(0, cut);
    g_levels.tiles = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    fuzz::populateBareLevel(1);
    return 0;
}
