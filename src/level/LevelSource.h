// Where a level's configuration row, layout row and map come from.
#pragma once

#include <memory>
#include <string>

namespace engine {
class TmxMap;
}

// The game reads levels through the current source: the compiled-in tables
// and the "Lev%03d.tmx" maps, unless a test installs hand-written ones.
class LevelSource {
public:
    virtual ~LevelSource() = default;
    // Whether the level has rows to play.
    virtual bool hasLevel(int level) const;
    // "N[budget#colours|targets]star score"; empty when there is none.
    virtual std::string configRow(int level) const;
    // Cells "x#y#code" joined by "^"; empty when there is none.
    virtual std::string tileRow(int level) const;
    // The level's map, or null (logged) when it cannot be read.
    virtual std::unique_ptr<engine::TmxMap> loadMap(int level) const;

    // The source in use.
    static const LevelSource& current();
    // Installs a source (kept, not owned); null restores the tables.
    static void setCurrent(const LevelSource* source);
};
