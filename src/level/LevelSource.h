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
    // The level's map, or null when it is missing or does not parse; the
    // reason is then kept for mapError() and the caller reports it.
    virtual std::unique_ptr<engine::TmxMap> loadMap(int level) const;
    // Why the latest loadMap of this source gave no map.
    const std::string& mapError() const { return mapError_; }

    // The source in use.
    static const LevelSource& current();
    // Installs a source (kept, not owned); null restores the tables.
    static void setCurrent(const LevelSource* source);

protected:
    void setMapError(const std::string& why) const { mapError_ = why; }

private:
    mutable std::string mapError_;
};
