// The compiled-in level tables and map files as the default level source.
#include "level/LevelSource.h"

#include <cstdio>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/TmxMap.h"
#include "level/LevelRows.h"
#include "level/LevelTables.h"

namespace {
const LevelSource kTables;
// Null stands for the compiled-in tables, so current() has a source even before setCurrent is
// called.
const LevelSource* g_current = nullptr;
}  // namespace

bool LevelSource::hasLevel(int level) const {
    return levelRowIndex(level) >= 0;
}

std::string LevelSource::configRow(int level) const {
    // The -1 for a level without a row has to be caught before it is used as an array index.
    int row = levelRowIndex(level);
    return row < 0 ? std::string() : std::string(LevelData[row]);
}

std::string LevelSource::tileRow(int level) const {
    int row = levelRowIndex(level);
    return row < 0 ? std::string() : std::string(LevelTileData[row]);
}

std::unique_ptr<engine::TmxMap> LevelSource::loadMap(int level) const {
    // Clears the reason left by an earlier call, so a successful load does not leave an old
    // message in mapError().
    setMapError("");
    int number = levelMapNumber(level);
    if (number < 0) {
        setMapError("level " + std::to_string(level) + " has no map file");
        return nullptr;
    }
    // The number is padded to three digits: 7 becomes Lev007.tmx.
    char name[32];
    std::snprintf(name, sizeof name, "Lev%03d.tmx", number);
    if (!engine::FileUtils::instance().isFileExist(name)) {
        setMapError(std::string(name) + " not found");
        return nullptr;
    }
    // The reader's messages start with the file name already.
    std::string error;
    auto map = engine::TmxMap::loadFile(name, &error);
    if (!map) setMapError(error);
    return map;
}

const LevelSource& LevelSource::current() {
    return g_current ? *g_current : kTables;
}

void LevelSource::setCurrent(const LevelSource* source) {
    // Just the pointer is kept, so the source must outlive its use; pass null before destroying
    // it.
    g_current = source;
}
