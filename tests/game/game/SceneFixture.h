// A game layer set up headless for a chosen level, from the real tables or hand-written rows and maps.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Texture.h"
#include "engine/io/TmxMap.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/sprite/Sprite.h"
#include "game/GameScene_Jelly.h"
#include "level/LevelSource.h"
#include "services/GameStore.h"
#include "tests/game/GameTestSupport.h"

// Hand-written rows for every level; an empty configuration row falls back to the tables.
class FakeLevels : public LevelSource {
public:
    std::string config, tiles, tmx;
    bool hasLevel(int level) const override { return config.empty() ? LevelSource::hasLevel(level) : true; }
    std::string configRow(int level) const override {
        return config.empty() ? LevelSource::configRow(level) : config;
    }
    std::string tileRow(int level) const override {
        return config.empty() ? LevelSource::tileRow(level) : tiles;
    }
    std::unique_ptr<engine::TmxMap> loadMap(int level) const override {
        if (config.empty()) return LevelSource::loadMap(level);
        std::string error;
        auto map = engine::TmxMap::parse(tmx, &error);
        setMapError(error);
        return map;
    }
};

// One tile of a fence layer: tile column x, tile row t (0 at the top), tile id.
struct FenceAt {
    int x, t, id;
};

// A 9 x 27 map of 32-pixel tiles with the two fence layers and the given object groups.
inline std::string makeTmx(const std::vector<FenceAt>& heng, const std::vector<FenceAt>& shu,
                           const std::string& groups = "") {
    auto layer = [](const char* name, const std::vector<FenceAt>& tiles) {
        int ids[27][9] = {};
        for (const FenceAt& f : tiles) ids[f.t][f.x] = f.id;
        std::string csv;
        for (int t = 0; t < 27; ++t)
            for (int x = 0; x < 9; ++x) csv += std::to_string(ids[t][x]) + (t == 26 && x == 8 ? "" : ",");
        return std::string("<layer name=\"") + name + "\" width=\"9\" height=\"27\"><data encoding=\"csv\">" +
               csv + "</data></layer>";
    };
    return "<?xml version=\"1.0\"?><map version=\"1.10\" orientation=\"orthogonal\" width=\"9\" "
           "height=\"27\" "
           "tilewidth=\"32\" tileheight=\"32\"><tileset firstgid=\"1\" name=\"fences\" tilewidth=\"32\" "
           "tileheight=\"32\" tilecount=\"36\" columns=\"0\"/>" +
           layer("heng", heng) + layer("shu", shu) + groups + "</map>";
}

// A polyline object whose first point is the centre of cell (column, row) and
// whose further points are the centres of the other cells.
inline std::string polyObject(const std::vector<engine::Vec2>& cells, const std::string& extra = "") {
    const float x0 = 32 * cells[0].x + 16, y0 = 864 - (32 * cells[0].y + 16);
    std::string points;
    for (const engine::Vec2& c : cells)
        points +=
            std::to_string(32 * (c.x - cells[0].x)) + "," + std::to_string(-32 * (c.y - cells[0].y)) + " ";
    return "<object " + extra + " x=\"" + std::to_string(x0) + "\" y=\"" + std::to_string(y0) + "\">" +
           "<polyline points=\"" + points + "\"/></object>";
}

// A layout row from cells (x, y, code).
struct CellCode {
    int x, y, code;
};
inline std::string layoutOf(const std::vector<CellCode>& cells) {
    std::string row;
    for (const CellCode& c : cells)
        row += (row.empty() ? "" : "^") + std::to_string(c.x) + "#" + std::to_string(c.y) + "#" +
               std::to_string(c.code);
    return row;
}
// Every cell of a rectangle with one code.
inline std::vector<CellCode> rect(int x0, int y0, int cols, int rows, int code = 2) {
    std::vector<CellCode> cells;
    for (int x = x0; x < x0 + cols; ++x)
        for (int y = y0; y < y0 + rows; ++y) cells.push_back({x, y, code});
    return cells;
}

// The file name a sprite's picture was loaded from.
inline std::string pictureOf(const engine::Node* node) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return "";
    const std::string& key = sprite->getTexture()->key();
    std::size_t slash = key.find_last_of('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

class SceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Director::getInstance().setView(engine::View::create("Velmora", engine::Size(480, 800)));
        for (const std::string& path : GameApplication::searchPaths())
            engine::FileUtils::instance().addSearchPath(path);
        LevelSource::setCurrent(&levels_);
    }
    void TearDown() override {
        LevelSource::setCurrent(nullptr);
        GameTest::TearDown();
    }

    // Hand-written level: configuration row, layout and map.
    void useLevel(const std::string& config, const std::vector<CellCode>& cells,
                  const std::string& tmx = "") {
        levels_.config = config;
        levels_.tiles = layoutOf(cells);
        levels_.tmx = tmx.empty() ? makeTmx({}, {}) : tmx;
    }

    // Runs a new game scene for level and returns its layer.
    GameScene_Jelly* start(int level) {
        GameStore::setInt(GameKeys::kCurrentLevel, level);
        engine::Scene* scene = GameScene_Jelly::createScene();
        engine::Director::getInstance().runWithScene(scene);
        auto* layer =
            dynamic_cast<GameScene_Jelly*>(scene->getChildren().empty() ? nullptr : scene->getChildren()[0]);
        EXPECT_NE(layer, nullptr);
        return layer;
    }

    // Children of the board at z-order z showing picture (any picture when empty).
    std::vector<engine::Node*> boardSprites(GameScene_Jelly* g, int z,
                                            const std::string& picture = "") const {
        std::vector<engine::Node*> found;
        for (engine::Node* n : g->nodeBoard->getChildren())
            if (n->getLocalZOrder() == z && (picture.empty() || pictureOf(n) == picture)) found.push_back(n);
        return found;
    }
    // The board sprite at z-order z closest to position, or null beyond 0.01.
    engine::Node* boardSpriteAt(GameScene_Jelly* g, int z, engine::Vec2 position) const {
        for (engine::Node* n : g->nodeBoard->getChildren())
            if (n->getLocalZOrder() == z && std::abs(n->getPositionX() - position.x) < 0.01f &&
                std::abs(n->getPositionY() - position.y) < 0.01f)
                return n;
        return nullptr;
    }

    FakeLevels levels_;
};
