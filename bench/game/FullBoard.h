// A 9 x 9 level of plain fruit cells without fences, set up headless for the game benchmarks.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/TmxMap.h"
#include "game/GameScene_Jelly.h"
#include "level/LevelSource.h"
#include "tools/sim/SimSession.h"

namespace bench {

// Every level is the same: 9 x 9 fruit cells, a map with empty fence layers,
// and the configuration row given.
class FullBoardLevels : public LevelSource {
public:
    explicit FullBoardLevels(std::string config) : config_(std::move(config)) {}
    bool hasLevel(int) const override { return true; }
    std::string configRow(int) const override { return config_; }
    std::string tileRow(int) const override {
        std::string row;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                row += (row.empty() ? "" : "^") + std::to_string(x) + "#" + std::to_string(y) + "#2";
        return row;
    }
    std::unique_ptr<engine::TmxMap> loadMap(int) const override {
        std::string csv;
        for (int i = 0; i < 9 * 27; ++i) csv += i ? ",0" : "0";
        std::string layers;
        for (const char* name : {"heng", "shu"})
            layers += std::string("<layer name=\"") + name +
                      "\" width=\"9\" height=\"27\"><data encoding=\"csv\">" + csv + "</data></layer>";
        std::string error;
        return engine::TmxMap::parse(
            "<?xml version=\"1.0\"?><map version=\"1.10\" orientation=\"orthogonal\" "
            "width=\"9\" height=\"27\" tilewidth=\"32\" tileheight=\"32\">" +
                layers + "</map>",
            &error);
    }

private:
    std::string config_;
};

// A session on the full board with play released and logging off; game is
// null when the level did not set up.
struct FullBoard {
    FullBoardLevels levels;
    velmora::sim::SimSession session;
    GameScene_Jelly* game = nullptr;

    explicit FullBoard(const std::string& config) : levels(config) {
        engine::setLogEnabled(false);
        LevelSource::setCurrent(&levels);
        std::string error;
        if (session.start(velmora::sim::SimOptions{}, 1, error)) {
            session.advanceUntilPlay();
            game = session.game();
        }
    }
    ~FullBoard() {
        LevelSource::setCurrent(nullptr);
        engine::setLogEnabled(true);
    }
};

}  // namespace bench
