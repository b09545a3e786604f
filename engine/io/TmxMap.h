// Reads orthogonal TMX tile maps: tile layers, tilesets and object groups.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

// Bits of a stored tile id that flip or rotate the tile rather than name it.
constexpr uint32_t kTmxFlipBits = 0xF0000000u;

struct TmxObject {
    int id = 0;
    std::string name, type;
    // x as in the file; y in pixels measured upward from the map's bottom
    // edge (map height in tiles * tile height - y in the file).
    float x = 0, y = 0, width = 0, height = 0;
    std::map<std::string, std::string> properties;
    std::vector<Vec2> polyline;  // as stored: offsets from the object, y down
    std::vector<Vec2> polygon;   // the same for a closed shape
};

struct TmxObjectGroup {
    std::string name;
    std::vector<TmxObject> objects;  // in file order
};

struct TmxLayer {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint32_t> gids;  // as stored (flip bits kept), row 0 first
    // The tile id at a cell, row 0 at the top; flip bits cleared; 0 outside.
    uint32_t tileAt(int column, int row) const;
};

struct TmxTileset {
    uint32_t firstGid = 0;
    std::string name;
    std::string source;  // an external .tsx, named but not read
    int tileWidth = 0, tileHeight = 0;
    int tileCount = 0;  // 0 when unknown (external tileset without a count)
    std::string image;
};

class TmxMap {
public:
    // Limits against hostile files.
    static constexpr int kMaxSide = 4096;                   // tiles per side
    static constexpr long long kMaxTiles = 1 << 22;         // per layer
    static constexpr int kMaxTileSize = 4096;               // pixels
    static constexpr std::size_t kMaxFileSize = 32u << 20;  // bytes of XML
    static constexpr std::size_t kMaxObjects = 100000;      // whole map
    static constexpr std::size_t kMaxPoints = 100000;       // whole map
    static constexpr std::size_t kMaxLayers = 256;
    static constexpr long long kMaxTotalTiles = 1 << 22;  // all layers together
    static constexpr int kMaxDepth = 32;                  // element nesting

    // Loads a map by bare name through the search paths, or by an absolute
    // path (tools). Null with *error set (when given) on failure.
    static std::unique_ptr<TmxMap> loadFile(const std::string& nameOrPath, std::string* error);
    // Parses a map held in memory.
    static std::unique_ptr<TmxMap> parse(const std::string& xml, std::string* error);

    int width() const { return width_; }    // in tiles
    int height() const { return height_; }  // in tiles
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }

    const std::vector<TmxLayer>& layers() const { return layers_; }
    // The first layer of that name, or null.
    const TmxLayer* layer(const std::string& name) const;
    const std::vector<TmxObjectGroup>& objectGroups() const { return groups_; }
    // The first object group of that name, or null.
    const TmxObjectGroup* objectGroup(const std::string& name) const;
    const std::vector<TmxTileset>& tilesets() const { return tilesets_; }
    const std::map<std::string, std::string>& properties() const { return properties_; }

private:
    friend class TmxParser;
    int width_ = 0, height_ = 0, tileWidth_ = 0, tileHeight_ = 0;
    std::vector<TmxLayer> layers_;
    std::vector<TmxObjectGroup> groups_;
    std::vector<TmxTileset> tilesets_;
    std::map<std::string, std::string> properties_;
};

}  // namespace engine
