// TMX parsing: every size is checked before memory is taken for it.
#include "engine/io/TmxMap.h"

#include <cstring>
#include <filesystem>
#include <pugixml.hpp>

#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Inflate.h"
#include "engine/io/TextParse.h"
#include "engine/io/XmlLimits.h"

namespace engine {

// Turns TMX text into a TmxMap and answers look-ups on the result. loadFile fetches the bytes and
// hands them to parse, which loads the XML and lets a TmxParser fill a new map. The parser reads
// the map's own size first, then the tilesets, then layers and object groups, because the later
// steps use what the earlier ones stored. The first failure ends the parse: its message travels
// back through the parser's error member and the half-filled map is dropped.
uint32_t TmxLayer::tileAt(int column, int row) const {
    // As unsigned, a negative column or row is past the far edge: one test per axis.
    if (static_cast<unsigned>(column) >= static_cast<unsigned>(width) ||
        static_cast<unsigned>(row) >= static_cast<unsigned>(height))
        return 0;
    // Rows lie one after another: in a layer 10 wide, column 3 of row 2 is entry 2 * 10 + 3 = 23.
    const std::size_t i =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
    // The fields are public, so gids can be shorter than width * height in a layer built by hand;
    // such a cell reads as 0. A stored 0x80000005 comes back as 5.
    return i < gids.size() ? (gids[i] & ~kTmxFlipBits) : 0;
}

// The result points into the map's own vector, so it is good only while the map lives.
const TmxLayer* TmxMap::layer(const std::string& name) const {
    for (const auto& l : layers_) {
        if (l.name == name) return &l;
    }
    return nullptr;
}

const TmxObjectGroup* TmxMap::objectGroup(const std::string& name) const {
    for (const auto& g : groups_) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

// State of one parse: the map being filled, the first error and totals that run over the whole
// map. The totals are not reset, so each map needs its own parser. The read methods return false
// after calling fail, and a caller must pass that up at once.
class TmxParser {
public:
    explicit TmxParser(TmxMap& map) : map_(map) {}

    bool run(const pugi::xml_document& doc);
    // Empty until something fails; readTileset relies on that to notice a malformed image size.
    std::string error;

private:
    // Returns false so that a check can store its message and leave in one statement.
    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }
    bool intAttr(const pugi::xml_node& n, const char* name, long long min, long long max, int& out,
                 bool required, const std::string& where);
    bool floatAttr(const pugi::xml_node& n, const char* name, float& out, const std::string& where);
    bool readProperties(const pugi::xml_node& owner, std::map<std::string, std::string>& out,
                        const std::string& where);
    bool readTileset(const pugi::xml_node& n);
    bool readLayer(const pugi::xml_node& n);
    bool readLayerData(const pugi::xml_node& data, TmxLayer& layer, const std::string& where);
    bool readObjectGroup(const pugi::xml_node& n);
    bool readPoints(const char* text, std::vector<Vec2>& out, const std::string& where);
    bool checkGids(const TmxLayer& layer, const std::string& where);

    TmxMap& map_;
    // Counted over all groups and shapes together, so many small ones cannot add up past the
    // limits.
    std::size_t objects_ = 0, points_ = 0;
    long long totalTiles_ = 0;
};

// An absent optional attribute leaves out untouched, so whatever the caller put there is the
// default. One that is present but malformed fails even when optional. The value is narrowed to
// int at the end, so max must fit an int.
bool TmxParser::intAttr(const pugi::xml_node& n, const char* name, long long min, long long max, int& out,
                        bool required, const std::string& where) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) {
        if (required) return fail(where + ": missing attribute \"" + name + "\"");
        return true;
    }
    long long v = 0;
    if (!parseInteger(a.value(), min, max, v)) {
        return fail(where + ": attribute \"" + name + "\" is \"" + a.value() +
                    "\", expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    out = static_cast<int>(v);
    return true;
}

// Follows intAttr's rule for optional attributes: absent means out keeps its value and the call
// succeeds.
bool TmxParser::floatAttr(const pugi::xml_node& n, const char* name, float& out, const std::string& where) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return true;
    if (!parseFiniteFloat(a.value(), out)) {
        return fail(where + ": attribute \"" + name + "\" is \"" + a.value() + "\", expected a number");
    }
    return true;
}

bool TmxParser::readProperties(const pugi::xml_node& owner, std::map<std::string, std::string>& out,
                               const std::string& where) {
    for (pugi::xml_node props : owner.children("properties")) {
        for (pugi::xml_node p : props.children("property")) {
            pugi::xml_attribute name = p.attribute("name");
            if (!name) return fail(where + ": property without a name");
            // Multi-line values are stored as the element's text.
            pugi::xml_attribute value = p.attribute("value");
            // An attribute that is present but empty still wins over the element's text. When a
            // name occurs twice, the later value replaces the earlier one.
            out[name.value()] = value ? value.value() : p.text().get();
        }
    }
    return true;
}

bool TmxParser::readTileset(const pugi::xml_node& n) {
    TmxTileset ts;
    const std::string where = "tileset " + std::to_string(map_.tilesets_.size() + 1);
    int firstGid = 0;
    // The upper bound of 2^28 - 1 keeps a first id clear of the four top bits that kTmxFlipBits
    // covers.
    if (!intAttr(n, "firstgid", 1, (1LL << 28) - 1, firstGid, true, where)) return false;
    ts.firstGid = static_cast<uint32_t>(firstGid);
    // First ids must rise strictly: 1 then 49 is accepted, 1 then 1 is not. checkGids depends on
    // this order when it takes the front tileset's first id as the lowest.
    if (!map_.tilesets_.empty() && ts.firstGid <= map_.tilesets_.back().firstGid) {
        return fail(where + ": firstgid " + std::to_string(firstGid) +
                    " does not follow the previous tileset's");
    }
    ts.name = n.attribute("name").value();
    ts.source = n.attribute("source").value();
    if (!intAttr(n, "tilewidth", 1, TmxMap::kMaxTileSize, ts.tileWidth, false, where) ||
        !intAttr(n, "tileheight", 1, TmxMap::kMaxTileSize, ts.tileHeight, false, where) ||
        !intAttr(n, "tilecount", 0, (1LL << 28) - 1, ts.tileCount, false, where)) {
        return false;
    }
    if (ts.source.empty() && !n.attribute("tilecount")) {
        // Older inline tilesets omit the count: derive it from the image.
        pugi::xml_node img = n.child("image");
        // An image without a width or height leaves a 0 here, which makes the count 0, meaning
        // unknown.
        int iw = 0, ih = 0;
        // The tile sizes are optional and stay 0 when absent, so they are tested before anything
        // is divided by them.
        if (img && ts.tileWidth > 0 && ts.tileHeight > 0 &&
            intAttr(img, "width", 1, 1 << 20, iw, false, where) &&
            intAttr(img, "height", 1, 1 << 20, ih, false, where)) {
            ts.tileCount = (iw / ts.tileWidth) * (ih / ts.tileHeight);
        }
        // The condition above is false for a missing image or tile size, which is fine, and also
        // for a malformed image attribute, which is not. Only the latter has set error.
        if (!error.empty()) return false;
    }
    ts.image = n.child("image").attribute("source").value();
    map_.tilesets_.push_back(std::move(ts));
    return true;
}

bool TmxParser::readLayer(const pugi::xml_node& n) {
    if (map_.layers_.size() >= TmxMap::kMaxLayers) {
        return fail("more than " + std::to_string(TmxMap::kMaxLayers) + " tile layers");
    }
    TmxLayer layer;
    layer.name = n.attribute("name").value();
    const std::string where = "layer \"" + layer.name + "\"";
    // A layer without its own size takes the map's, which is why run reads the map's attributes
    // before any layer.
    layer.width = map_.width_;
    layer.height = map_.height_;
    if (!intAttr(n, "width", 1, TmxMap::kMaxSide, layer.width, false, where) ||
        !intAttr(n, "height", 1, TmxMap::kMaxSide, layer.height, false, where)) {
        return false;
    }
    // The limit per side is not enough: 4096 x 4096 is 16777216 tiles, four times kMaxTiles.
    const long long tiles = static_cast<long long>(layer.width) * layer.height;
    if (tiles > TmxMap::kMaxTiles) {
        return fail(where + ": " + std::to_string(layer.width) + "x" + std::to_string(layer.height) +
                    " tiles is more than " + std::to_string(TmxMap::kMaxTiles));
    }
    // Added before the data is read, so a layer over the total is refused before its ids are
    // allocated. Two layers of 2048 x 1024 use up all 4194304 tiles, and a third of any size
    // fails.
    totalTiles_ += tiles;
    if (totalTiles_ > TmxMap::kMaxTotalTiles) {
        return fail(where + ": the layers hold more than " + std::to_string(TmxMap::kMaxTotalTiles) +
                    " tiles together");
    }
    pugi::xml_node data = n.child("data");
    if (!data) return fail(where + ": no tile data");
    if (data.child("chunk")) return fail(where + ": chunked (infinite) tile data is not supported");
    // The ids must be read before they can be checked, and the layer joins the map only when both
    // steps succeed.
    if (!readLayerData(data, layer, where) || !checkGids(layer, where)) return false;
    map_.layers_.push_back(std::move(layer));
    return true;
}

// Fills gids from tile elements, CSV or base64, the last optionally compressed. Whichever form is
// used, success means exactly width * height entries with their flip bits kept. The caller must
// have limited the size already, since memory is reserved from it.
bool TmxParser::readLayerData(const pugi::xml_node& data, TmxLayer& layer, const std::string& where) {
    const std::size_t count = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    auto mismatch = [&](std::size_t got) {
        return fail(where + ": tile data has " + std::to_string(got) + " entries, expected " +
                    std::to_string(count));
    };

    if (encoding.empty()) {
        if (!compression.empty()) return fail(where + ": compression needs base64 encoding");
        layer.gids.reserve(count);
        for (pugi::xml_node t : data.children("tile")) {
            // Stops at the first surplus entry, so the vector never outgrows its reservation; the
            // message says count + 1 however many more follow.
            if (layer.gids.size() == count) return mismatch(count + 1);
            long long v = 0;
            pugi::xml_attribute gid = t.attribute("gid");
            // A tile element without a gid is an empty cell: v stays 0 and is still stored, so
            // later cells keep their places.
            if (gid && !parseInteger(gid.value(), 0, 0xFFFFFFFFLL, v)) {
                return fail(where + ": tile id \"" + gid.value() + "\" is not a number");
            }
            layer.gids.push_back(static_cast<uint32_t>(v));
        }
        if (layer.gids.size() != count) return mismatch(layer.gids.size());
        return true;
    }

    if (encoding == "csv") {
        if (!compression.empty()) return fail(where + ": compression needs base64 encoding");
        std::string_view text = data.text().get();
        layer.gids.reserve(count);
        std::size_t pos = 0;
        // Each round takes the text up to the next comma. For two rows "1,2," and "3,4" the pieces
        // are 1, 2, a line break with 3, and 4; trimming removes the break, and the missing comma
        // after 4 ends the loop.
        while (true) {
            const std::size_t comma = text.find(',', pos);
            std::string_view item =
                text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
            item = trimSpace(item);
            // Tiled ends rows with a comma before the line break; the last
            // entry has none, so an empty final item is the only one allowed.
            if (item.empty() && comma == std::string_view::npos && pos > 0) break;
            if (layer.gids.size() == count) return mismatch(count + 1);
            long long v = 0;
            // The range covers all 32 bits because flip bits are part of the stored number:
            // 2147483653 is 0x80000005, tile 5 with its top bit set.
            if (!parseInteger(item, 0, 0xFFFFFFFFLL, v)) {
                return fail(where + ": CSV entry " + std::to_string(layer.gids.size() + 1) + " (\"" +
                            std::string(item.substr(0, 20)) + "\") is not a tile id");
            }
            layer.gids.push_back(static_cast<uint32_t>(v));
            if (comma == std::string_view::npos) break;
            pos = comma + 1;
        }
        if (layer.gids.size() != count) return mismatch(layer.gids.size());
        return true;
    }

    if (encoding != "base64") return fail(where + ": unknown encoding \"" + encoding + "\"");
    auto raw = decodeBase64(data.text().get());
    if (!raw) return fail(where + ": tile data is not valid base64");
    std::vector<uint8_t> bytes;
    if (compression.empty()) {
        bytes = std::move(*raw);
        // A 10 x 10 layer needs 400 bytes. With 398 the ids are cut mid-way and get their own
        // message; with 396 the mismatch reports 99 entries.
        if (bytes.size() != count * 4) {
            if (bytes.size() % 4 != 0) return fail(where + ": tile data is not a whole number of 4-byte ids");
            return mismatch(bytes.size() / 4);
        }
    } else if (compression == "zlib" || compression == "gzip") {
        std::string why;
        // The size the layer needs is passed in rather than taken from the stream, and the loop
        // below relies on success having filled count * 4 bytes.
        if (!inflateExact(raw->data(), raw->size(),
                          compression == "zlib" ? Compression::Zlib : Compression::Gzip, count * 4, bytes,
                          why)) {
            return fail(where + ": " + compression + " tile data: " + why);
        }
    } else {
        return fail(where + ": unsupported compression \"" + compression + "\"");
    }
    layer.gids.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes.data() + i * 4;
        // Ids are stored lowest byte first. Building them by shifts gives the same result on any
        // host: bytes 5, 0, 0, 128 become 0x80000005.
        layer.gids[i] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                        static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    return true;
}

// Refuses the layer at the first non-empty cell whose id is below the first tileset or above the
// last known id. With no tilesets at all, only empty cells pass. Needs every tileset to have been
// read.
bool TmxParser::checkGids(const TmxLayer& layer, const std::string& where) {
    // The highest id the tilesets define, when every count is known.
    uint32_t last = 0;
    bool bounded = !map_.tilesets_.empty();
    for (const auto& ts : map_.tilesets_) {
        // One tileset of unknown size is enough to drop the upper limit, since its ids may reach
        // any height.
        if (ts.tileCount <= 0) bounded = false;
        // First id 49 with 16 tiles ends at 49 + 16 - 1 = 64. First ids start at 1, so the
        // subtraction cannot wrap even for a count of 0.
        last = std::max(last, ts.firstGid + static_cast<uint32_t>(std::max(ts.tileCount, 0)) - 1);
    }
    const uint32_t first = map_.tilesets_.empty() ? 0 : map_.tilesets_.front().firstGid;
    for (std::size_t i = 0; i < layer.gids.size(); ++i) {
        // Flip bits are masked off first; otherwise every flipped tile would look far out of
        // range.
        const uint32_t gid = layer.gids[i] & ~kTmxFlipBits;
        if (gid == 0) continue;
        if (map_.tilesets_.empty() || gid < first || (bounded && gid > last)) {
            // Turns the index back into a zero-based cell: entry 23 in a layer 10 wide is column
            // 3, row 2.
            const int col = static_cast<int>(i % static_cast<std::size_t>(layer.width));
            const int row = static_cast<int>(i / static_cast<std::size_t>(layer.width));
            return fail(where + ": tile id " + std::to_string(gid) + " at column " + std::to_string(col) +
                        ", row " + std::to_string(row) + " belongs to no tileset");
        }
    }
    return true;
}

// Splits the text at white space into pairs and each pair at its first comma, so "0,0 32,-16"
// gives two points. Values are kept as written, with no flip of y.
bool TmxParser::readPoints(const char* text, std::vector<Vec2>& out, const std::string& where) {
    std::string_view s = text;
    std::size_t pos = 0;
    while (true) {
        while (pos < s.size() && std::strchr(" \t\r\n", s[pos])) ++pos;
        if (pos >= s.size()) break;
        std::size_t end = pos;
        while (end < s.size() && !std::strchr(" \t\r\n", s[end])) ++end;
        std::string_view pair = s.substr(pos, end - pos);
        const std::size_t comma = pair.find(',');
        Vec2 p;
        if (comma == std::string_view::npos || !parseFiniteFloat(pair.substr(0, comma), p.x) ||
            !parseFiniteFloat(pair.substr(comma + 1), p.y)) {
            return fail(where + ": point \"" + std::string(pair.substr(0, 40)) + "\" is not \"x,y\"");
        }
        // Counts towards the whole map, polylines and polygons alike, before the point is stored.
        if (++points_ > TmxMap::kMaxPoints) {
            return fail("more than " + std::to_string(TmxMap::kMaxPoints) + " polyline points");
        }
        out.push_back(p);
        pos = end;
    }
    // Also catches a missing points attribute, which pugixml hands over as an empty string.
    if (out.empty()) return fail(where + ": no points");
    return true;
}

// Reads one group's objects in file order and adds the group only when all of them are good. The
// map's height and tile height must be set already, as y is measured from the bottom edge.
bool TmxParser::readObjectGroup(const pugi::xml_node& n) {
    TmxObjectGroup group;
    group.name = n.attribute("name").value();
    const float mapHeightPx = static_cast<float>(map_.height_) * static_cast<float>(map_.tileHeight_);
    for (pugi::xml_node o : n.children("object")) {
        if (++objects_ > TmxMap::kMaxObjects) {
            return fail("more than " + std::to_string(TmxMap::kMaxObjects) + " objects");
        }
        TmxObject obj;
        const std::string where =
            "object group \"" + group.name + "\", object " + std::to_string(group.objects.size() + 1);
        if (!intAttr(o, "id", 0, 0x7FFFFFFF, obj.id, false, where)) return false;
        obj.name = o.attribute("name").value();
        // Newer editors write the type as "class".
        obj.type = o.attribute("type") ? o.attribute("type").value() : o.attribute("class").value();
        float fileY = 0;
        if (!floatAttr(o, "x", obj.x, where) || !floatAttr(o, "y", fileY, where) ||
            !floatAttr(o, "width", obj.width, where) || !floatAttr(o, "height", obj.height, where)) {
            return false;
        }
        // In a map of 20 rows of 32 pixels the height is 640, so a file y of 100 becomes 540.
        obj.y = mapHeightPx - fileY;
        if (!readProperties(o, obj.properties, where)) return false;
        if (pugi::xml_node line = o.child("polyline")) {
            if (!readPoints(line.attribute("points").value(), obj.polyline, where + " polyline"))
                return false;
        }
        if (pugi::xml_node poly = o.child("polygon")) {
            if (!readPoints(poly.attribute("points").value(), obj.polygon, where + " polygon")) return false;
        }
        group.objects.push_back(std::move(obj));
    }
    map_.groups_.push_back(std::move(group));
    return true;
}

// Drives the whole parse in a fixed order: nesting depth, map attributes, properties, tilesets,
// then layers and groups.
bool TmxParser::run(const pugi::xml_document& doc) {
    if (!xmlDepthWithin(doc, TmxMap::kMaxDepth)) {
        return fail("elements nested deeper than " + std::to_string(TmxMap::kMaxDepth));
    }
    pugi::xml_node root = doc.child("map");
    if (!root) return fail("no <map> element");
    const std::string orientation = root.attribute("orientation").value();
    // A map that names no orientation is taken as orthogonal.
    if (!orientation.empty() && orientation != "orthogonal") {
        return fail("orientation \"" + orientation + "\" is not supported, only orthogonal");
    }
    if (std::strcmp(root.attribute("infinite").value(), "1") == 0)
        return fail("infinite maps are not supported");
    if (!intAttr(root, "width", 1, TmxMap::kMaxSide, map_.width_, true, "map") ||
        !intAttr(root, "height", 1, TmxMap::kMaxSide, map_.height_, true, "map") ||
        !intAttr(root, "tilewidth", 1, TmxMap::kMaxTileSize, map_.tileWidth_, true, "map") ||
        !intAttr(root, "tileheight", 1, TmxMap::kMaxTileSize, map_.tileHeight_, true, "map")) {
        return false;
    }
    // Both sides passed their own limit, but the product needs its own check, done in long long as
    // in readLayer.
    if (static_cast<long long>(map_.width_) * map_.height_ > TmxMap::kMaxTiles) {
        return fail("map of " + std::to_string(map_.width_) + "x" + std::to_string(map_.height_) +
                    " tiles is more than " + std::to_string(TmxMap::kMaxTiles));
    }
    if (!readProperties(root, map_.properties_, "map")) return false;
    // Tilesets come first in the file but are read first regardless, so a
    // layer's ids are checked against all of them.
    for (pugi::xml_node n : root.children("tileset")) {
        if (!readTileset(n)) return false;
    }
    // Layers and object groups go into separate lists, each in file order; how the two kinds were
    // interleaved is not kept. Other elements are passed over.
    for (pugi::xml_node n : root.children()) {
        const char* name = n.name();
        if (std::strcmp(name, "layer") == 0) {
            if (!readLayer(n)) return false;
        } else if (std::strcmp(name, "objectgroup") == 0) {
            if (!readObjectGroup(n)) return false;
        }
    }
    return true;
}

// Returns a map only when everything was accepted. The size is checked before the XML parser sees
// the text, and on success a given error string is cleared, so an old message does not linger.
std::unique_ptr<TmxMap> TmxMap::parse(const std::string& xml, std::string* error) {
    auto report = [error](const std::string& message) {
        if (error) *error = "TMX: " + message;
        return nullptr;
    };
    if (xml.size() > kMaxFileSize)
        return report("file larger than " + std::to_string(kMaxFileSize) + " bytes");
    pugi::xml_document doc;
    std::string why;
    if (!loadXml(doc, xml, why)) return report(why);
    std::unique_ptr<TmxMap> map(new TmxMap());
    TmxParser parser(*map);
    if (!parser.run(doc)) return report(parser.error);
    if (error) error->clear();
    return map;
}

// An absolute path is read directly, while any other name goes through the FileUtils instance and
// its search.
std::unique_ptr<TmxMap> TmxMap::loadFile(const std::string& nameOrPath, std::string* error) {
    std::optional<std::vector<uint8_t>> data;
    if (std::filesystem::path(nameOrPath).is_absolute()) {
        data = FileUtils::readFile(nameOrPath);
    } else {
        data = FileUtils::instance().getDataFromFile(nameOrPath);
    }
    if (!data) {
        if (error) *error = "TMX: cannot read \"" + nameOrPath + "\"";
        return nullptr;
    }
    auto map = parse(std::string(data->begin(), data->end()), error);
    // Puts the file name before parse's message, giving the form "name: TMX: reason".
    if (!map && error) *error = nameOrPath + ": " + *error;
    return map;
}

}  // namespace engine
