// Fuzz target: a level's configuration row and layout row (split by the first newline) read onto a board as
// the set-up reads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzLevel.h"
#include "engine/io/TmxMap.h"
#include "level/LevelSource.h"

namespace {

class InputLevels : public LevelSource {
public:
    // Views into the input being run: nothing of it is kept afterwards.
    std::string_view config, tiles;
    bool hasLevel(int) const override { return true; }
    std::string configRow(int) const override { return std::string(config); }
    std::string tileRow(int) const override { return std::string(tiles); }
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
    // Each fence id of both layers once (single and pair of each strength):
    // the first pair's second half falls on the single of its strength, the
    // other two pairs' second halves fall off the board (the last row for
    // top-edge fences, the last column for left-edge ones); and an id the
    // layer does not know. No more than that: the fences are the same for
    // every input, and each is a sprite built and torn down.
    static std::string map() {
        constexpr int kWidth = GameScene_Jelly::kCols, kHeight = GameScene_Jelly::kRows;
        auto layer = [](const char* name, int first, bool upright) {
            std::vector<int> tiles(kWidth * kHeight, 0);
            auto put = [&tiles](int column, int row, int id) { tiles[row * kWidth + column] = id; };
            // A top-edge pair covers the tile below it, a left-edge pair the one to its right.
            put(0, 0, first + 1);
            put(upright ? 1 : 0, upright ? 0 : 1, first);
            for (int strength = 1; strength < 3; ++strength) {  // 2, 99
                put(2 * strength, 2 * strength + 2, first + 4 * strength);
                const int pair = first + 4 * strength + 1;
                if (upright)
                    put(kWidth - 1, 8 + 4 * strength, pair);
                else
                    put(4 + strength, kHeight - 1, pair);
            }
            put(6, 20, first + 2);  // an id of the other layer: no fence
            std::string csv;
            for (std::size_t i = 0; i < tiles.size(); ++i) csv += (i ? "," : "") + std::to_string(tiles[i]);
            return std::string("<layer name=\"") + name + "\" width=\"" + std::to_string(kWidth) +
                   "\" height=\"" + std::to_string(kHeight) + "\"><data encoding=\"csv\">" + csv +
                   "</data></layer>";
        };
        return "<map orientation=\"orthogonal\" width=\"9\" height=\"27\" tilewidth=\"32\" "
               "tileheight=\"32\"><tileset firstgid=\"1\" name=\"fences\" tilewidth=\"32\" "
               "tileheight=\"32\" tilecount=\"64\"/>" +
               layer("heng", 24, false) + layer("shu", 26, true) + "</map>";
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
    const std::string_view input = fuzz::asText(data, size);
    const std::size_t cut = input.find('\n');
    g_levels.config = input.substr(0, cut);
    g_levels.tiles = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    fuzz::populateBareLevel(1);
    return 0;
}
