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
    // Each fence id of both layers once (single and pair of each strength),
    // pairs on the last row and the last column, where their second half
    // falls off the board, and an id the layer does not know. Few of them:
    // the fences are the same for every input, and each is a sprite built
    // and torn down.
    static std::string map() {
        constexpr int kWidth = GameScene_Jelly::kCols, kHeight = GameScene_Jelly::kRows;
        auto layer = [](const char* name, int first, bool upright) {
            std::vector<int> tiles(kWidth * kHeight, 0);
            for (int k = 0; k < 6; ++k) {
                const int id = first + 4 * (k / 2) + k % 2;  // single, pair; strengths 1, 2, 99
                tiles[(2 * k + (upright ? 1 : 0)) * kWidth + (k + (upright ? 2 : 0)) % kWidth] = id;
            }
            tiles[(kHeight - 1) * kWidth + 3] = first + 1;  // a pair on the last row
            tiles[10 * kWidth + kWidth - 1] = first + 5;    // and on the last column
            tiles[20 * kWidth + 4] = first + 2;             // an id of the other layer: no fence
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
