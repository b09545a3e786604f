// Fuzz target: a level's configuration row and layout row (split by the first newline) set up as a level.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/GameStore.h"
#include "engine/base/Log.h"
#include "engine/io/TmxMap.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/store/Store.h"
#include "game/GameScene_Jelly.h"
#include "level/LevelSource.h"

namespace {

class InputLevels : public LevelSource {
public:
    std::string config, tiles;
    bool hasLevel(int) const override { return true; }
    std::string configRow(int) const override { return config; }
    std::string tileRow(int) const override { return tiles; }
    std::unique_ptr<engine::TmxMap> loadMap(int) const override {
        return engine::TmxMap::parse(map(), nullptr);
    }

private:
    // Fences of every kind, pairs on the last row and column included.
    static const std::string& map() {
        static const std::string xml = [] {
            auto layer = [](const char* name, int first) {
                std::string csv;
                for (int i = 0; i < 9 * 27; ++i)
                    csv += (i ? "," : "") + std::to_string(i % 5 ? 0 : first + (i / 5) % 12);
                return std::string("<layer name=\"") + name +
                       "\" width=\"9\" height=\"27\"><data encoding=\"csv\">" + csv + "</data></layer>";
            };
            return "<map orientation=\"orthogonal\" width=\"9\" height=\"27\" tilewidth=\"32\" "
                   "tileheight=\"32\">" +
                   layer("heng", 24) + layer("shu", 24) + "</map>";
        }();
        return xml;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static InputLevels levels;
    static bool ready = [] {
        engine::setLogEnabled(false);
        engine::Director::getInstance().setView(engine::View::create("fuzz", engine::Size(480, 800)));
        engine::Store::setShared(engine::Store::openInMemory());
        LevelSource::setCurrent(&levels);
        GameStore::setInt(GameKeys::kCurrentLevel, 1);
        return true;
    }();
    (void)ready;
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t cut = input.find('\n');
    levels.config = input.substr(0, cut);
    levels.tiles = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    engine::Scene* scene = GameScene_Jelly::createScene();
    engine::Director::getInstance().runWithScene(scene);
    engine::Director::getInstance().stepFrames(2);
    return 0;
}
