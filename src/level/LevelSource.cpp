// The compiled-in level tables and map files as the default level source.
#include "level/LevelSource.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/io/TmxMap.h"
#include "level/LevelRows.h"
#include "level/LevelTables.h"

namespace {
const LevelSource kTables;
const LevelSource* g_current = nullptr;
}  // namespace

bool LevelSource::hasLevel(int level) const {
    return levelRowIndex(level) >= 0;
}

std::string LevelSource::configRow(int level) const {
    int row = levelRowIndex(level);
    return row < 0 ? std::string() : std::string(LevelData[row]);
}

std::string LevelSource::tileRow(int level) const {
    int row = levelRowIndex(level);
    return row < 0 ? std::string() : std::string(LevelTileData[row]);
}

std::unique_ptr<engine::TmxMap> LevelSource::loadMap(int level) const {
    int number = levelMapNumber(level);
    if (number < 0) return nullptr;
    char name[32];
    std::snprintf(name, sizeof name, "Lev%03d.tmx", number);
    std::string error;
    auto map = engine::TmxMap::loadFile(name, &error);
    if (!map) VLOG("level map %s: %s", name, error.c_str());
    return map;
}

const LevelSource& LevelSource::current() {
    return g_current ? *g_current : kTables;
}

void LevelSource::setCurrent(const LevelSource* source) {
    g_current = source;
}
