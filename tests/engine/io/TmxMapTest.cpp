// TMX maps: every data encoding, object positions, and hostile files.
#include <gtest/gtest.h>
#include <zlib.h>

#include "IoTestUtil.h"
#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TmxMap.h"

namespace {

using engine::TmxMap;

// The two literals are joined by the compiler, so VELMORA_TEST_DATA has to expand to a string
// literal. The trailing slash lets tests append a bare file name.
const std::string kData = VELMORA_TEST_DATA "/io/";

// The fixture layers, as tile ids with the flip bits already cleared.
const std::vector<uint32_t> kHeng = {0, 24, 0, 0, 25, 0, 0, 28, 0, 0, 33, 0};
// Both lists run row by row over 4 columns and 3 rows, so index 7 is column 3 of row 1 (1 * 4 +
// 3). In kHeng that is tile 28, the one whose stored id carries a flip bit.
const std::vector<uint32_t> kShu = {26, 0, 0, 27, 0, 0, 30, 0, 0, 35, 0, 0};

// The size is asserted before any tile is read, because the index row * 4 + col is right for a
// layer 4 wide and needs 12 ids. The ASSERT macros leave this helper and not the calling test.
void expectLayer(const TmxMap& map, const char* name, const std::vector<uint32_t>& ids) {
    const auto* l = map.layer(name);
    ASSERT_NE(nullptr, l) << name;
    ASSERT_EQ(4, l->width);
    ASSERT_EQ(3, l->height);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(ids[row * 4 + col], l->tileAt(col, row)) << name << col << row;
    }
    // One step past each of the four edges reads as 0, the value of an empty cell, so callers may
    // look at neighbours without checking the range first.
    for (auto [c, r] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}}) EXPECT_EQ(0u, l->tileAt(c, r));
}

// Both fixtures hold the same map and differ in how the tile data is stored, so a single set of
// expectations serves for both.
TEST(TmxMapTest, FixturesInEveryEncodingReadTheSame) {
    for (const char* file : {"level_csv_zlib.tmx", "level_b64_gzip.tmx"}) {
        SCOPED_TRACE(file);
        std::string error;
        auto map = TmxMap::loadFile(kData + file, &error);
        ASSERT_TRUE(map) << error;
        EXPECT_EQ("", error);
        EXPECT_EQ(4, map->width());
        EXPECT_EQ(3, map->height());
        EXPECT_EQ(32, map->tileWidth());
        EXPECT_EQ(32, map->tileHeight());
        expectLayer(*map, "heng", kHeng);
        expectLayer(*map, "shu", kShu);
        // The stored id keeps its flip bit; tileAt clears it.
        EXPECT_EQ(0x80000000u | 28u, map->layer("heng")->gids[7]);
        EXPECT_EQ(nullptr, map->layer("nothere"));
        ASSERT_EQ(1u, map->tilesets().size());
        EXPECT_EQ(40, map->tilesets()[0].tileCount);
        EXPECT_EQ("fences.png", map->tilesets()[0].image);
        EXPECT_EQ("levelgen", map->properties().at("author"));
    }
}

TEST(TmxMapTest, ObjectsReportYUpwardFromTheBottomAndPointsAsStored) {
    // The error pointer is optional: null is accepted here.
    auto map = TmxMap::loadFile(kData + "level_csv_zlib.tmx", nullptr);
    ASSERT_TRUE(map);
    const auto* obj = map->objectGroup("obj");
    ASSERT_NE(nullptr, obj);
    ASSERT_EQ(2u, obj->objects.size());
    const auto& path = obj->objects[0];
    // Object positions are turned over to count from the bottom of the map, while polyline points
    // stay as written in the file, relative to the object and with y running down. The next checks
    // rely on that difference.
    EXPECT_EQ(1, path.id);
    EXPECT_FLOAT_EQ(0, path.x);
    EXPECT_FLOAT_EQ(64, path.y);  // 3 tiles * 32 - 32
    ASSERT_EQ(3u, path.polyline.size());
    EXPECT_EQ(engine::Vec2(95, 31), path.polyline[1]);
    // Fractions and negative offsets survive, so points must not be rounded or clamped to the map.
    EXPECT_EQ(engine::Vec2(-10.5f, 2.25f), path.polyline[2]);
    // The cell rule the board applies: fx = x + px, fy = y - py.
    EXPECT_FLOAT_EQ(95, path.x + path.polyline[1].x);
    // The point's y is subtracted because it runs down while the object's y runs up: 64 - 31 = 33.
    EXPECT_FLOAT_EQ(33, path.y - path.polyline[1].y);
    // Dividing by the tile size of 32 gives the cell: 95 / 32 is column 2 and 33 / 32 is row 1,
    // counted from the bottom. The cast cuts off the fraction, which equals rounding down as long
    // as the values aren't negative.
    EXPECT_EQ(2, static_cast<int>(path.x + path.polyline[1].x) / 32);
    EXPECT_EQ(1, static_cast<int>(path.y - path.polyline[1].y) / 32);

    EXPECT_EQ("noline", obj->objects[1].name);
    EXPECT_TRUE(obj->objects[1].polyline.empty());

    const auto* help = map->objectGroup("objhelp");
    ASSERT_NE(nullptr, help);
    const auto& step = help->objects[0];
    EXPECT_EQ("step1", step.name);
    EXPECT_EQ("help", step.type);
    EXPECT_FLOAT_EQ(48, step.x);
    EXPECT_FLOAT_EQ(16, step.y);
    EXPECT_FLOAT_EQ(10, step.width);
    EXPECT_EQ("level001_help1_jelly.png", step.properties.at("HelpFileName"));
    // A property value may span lines, and the line break has to come through unchanged.
    EXPECT_EQ("two\nlines", step.properties.at("note"));
    EXPECT_FLOAT_EQ(0, help->objects[1].y);
    EXPECT_EQ(3u, help->objects[1].polygon.size());
    EXPECT_EQ(nullptr, map->objectGroup("objhide"));
}

TEST(TmxMapTest, LoadsByBareNameThroughTheSearchPaths) {
    // The file layer is shared by the process, so it is reset here and again at the end to keep
    // these paths out of other tests.
    engine::FileUtils::reset();
    engine::FileUtils::instance().setAssetRoot(VELMORA_TEST_DATA);
    engine::FileUtils::instance().addSearchPath("io");
    std::string error;
    EXPECT_TRUE(TmxMap::loadFile("level_b64_gzip.tmx", &error)) << error;
    EXPECT_FALSE(TmxMap::loadFile("Lev999.tmx", &error));
    EXPECT_NE(std::string::npos, error.find("cannot read \"Lev999.tmx\""));
    // Seen from the "io" search path this names a file that does exist, and the load must still
    // fail, so the refusal comes from the ".." and not from a missing file.
    EXPECT_FALSE(TmxMap::loadFile("../io/level_b64_gzip.tmx", &error));
    engine::FileUtils::reset();
}

// Puts the body after one tileset that covers the ids 1 to 40. Cases that need another tileset, or
// none, rely on this: 41 is the first id out of range, and a second tileset starting at 1 collides
// with the first.
std::string mapXml(const std::string& mapAttrs, const std::string& body) {
    return "<map orientation=\"orthogonal\" " + mapAttrs + ">\n" +
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"40\"/>\n" +
           body + "</map>";
}
// A map of 2 by 2 needs exactly four entries, or 16 bytes when they are stored as 32-bit ids. The
// expected counts in the error cases come from this.
const std::string kSize = "width=\"2\" height=\"2\" tilewidth=\"32\" tileheight=\"32\"";

// The attributes are pasted in as they are. An empty string gives a data element without an
// encoding, which is the form that holds tile elements.
std::string layerXml(const std::string& dataAttrs, const std::string& text) {
    return "<layer name=\"heng\" width=\"2\" height=\"2\"><data " + dataAttrs + ">" + text +
           "</data></layer>";
}

// compress takes the room available in n and writes back the size used, so the buffer starts at
// the upper bound and is cut afterwards. Its output has a zlib header and not a gzip one, which
// the "gzip given zlib" case depends on.
std::string zlibB64(const std::vector<uint8_t>& raw) {
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(n);
    compress(out.data(), &n, raw.data(), static_cast<uLong>(raw.size()));
    out.resize(n);
    return iotest::base64(out);
}

TEST(TmxMapTest, SmallMapsInEachEncodingAndFormatVariant) {
    // Four 32-bit ids with the low byte first: 1, 2, 0 and 0x40000028. The last is 40 with a flip
    // bit set, the same number as 1073741864 in the text variants.
    const std::vector<uint8_t> le = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0x40};
    const std::string zlibData = zlibB64(le);
    // The variants also cover loose formatting: a comma after the last CSV entry, spaces and line
    // breaks around the data, and a tile element without a gid, which counts as 0.
    struct Case {
        const char* what;
        std::string layer;
    } cases[] = {
        {"csv", layerXml("encoding=\"csv\"", "1,2,\n0,1073741864")},
        {"csv trailing comma", layerXml("encoding=\"csv\"", " 1, 2,\n 0, 1073741864,\n")},
        {"xml tiles", layerXml("", "<tile gid=\"1\"/><tile gid=\"2\"/><tile/><tile gid=\"1073741864\"/>")},
        {"base64", layerXml("encoding=\"base64\"", iotest::base64(le))},
        {"zlib", layerXml("encoding=\"base64\" compression=\"zlib\"", "\n  " + zlibData + "\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto map = TmxMap::parse(mapXml(kSize, c.layer), &error);
        ASSERT_TRUE(map) << error;
        const auto* l = map->layer("heng");
        ASSERT_NE(nullptr, l);
        EXPECT_EQ(1u, l->tileAt(0, 0));
        EXPECT_EQ(2u, l->tileAt(1, 0));
        EXPECT_EQ(0u, l->tileAt(0, 1));
        EXPECT_EQ(40u, l->tileAt(1, 1));  // a flipped tile reads as its id
    }
}

TEST(TmxMapTest, MalformedAndHostileMapsGiveAClearError) {
    const std::vector<uint8_t> zeros(16, 0);
    // A megabyte of zeros packs into very little text, while a 2 by 2 layer has room for 16 bytes.
    // The reader must give up when the output outgrows the layer instead of unpacking it all.
    const std::string bomb = zlibB64(std::vector<uint8_t>(1 << 20, 0));
    // This stream is intact but unpacks to 12 bytes, three ids where four are needed, so the
    // length has to be checked after a successful unpacking too.
    const std::string shortZ = zlibB64(std::vector<uint8_t>(12, 0));
    std::vector<uint8_t> truncated = *engine::decodeBase64(zlibB64(zeros));
    // A zlib stream ends in a 4-byte checksum. Cutting 6 bytes removes that and also the end of
    // the packed data, so the stream stops in the middle.
    truncated.resize(truncated.size() - 6);
    // Forty levels are enough to pass the nesting limit while staying cheap to parse.
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "<g>";
    for (int i = 0; i < 40; ++i) deep += "</g>";
    // A reader that calls itself once per level could run out of stack at this depth, so the limit
    // has to take effect before the whole tree is walked.
    std::string deeper;
    for (int i = 0; i < 100000; ++i) deeper += "<g>";
    for (int i = 0; i < 100000; ++i) deeper += "</g>";

    // Each case breaks one rule and names a piece of the message it must cause. CSV entries are
    // counted from 1, so the bad one in "1,x,0,0" is entry 2, while columns count from 0, so id 41
    // in second place is at column 1. The value 4294967296 is one more than 32 bits can hold.
    // "nan" and "1e999" are there because common number parsers accept them as not-a-number and
    // infinity.
    struct Case {
        const char* what;
        std::string xml;
        const char* errorPart;
    } cases[] = {
        {"empty", "", "XML error"},
        {"not xml", "hello <", "XML error"},
        {"unclosed", "<map width=\"2\"", "XML error"},
        {"no map", "<tileset/>", "no <map>"},
        {"isometric", "<map orientation=\"isometric\" " + kSize + "/>", "isometric"},
        {"infinite", "<map infinite=\"1\" " + kSize + "/>", "infinite"},
        {"no width", "<map height=\"2\" tilewidth=\"32\" tileheight=\"32\"/>", "missing attribute \"width\""},
        {"no tile height", "<map width=\"2\" height=\"2\" tilewidth=\"32\"/>", "\"tileheight\""},
        {"width not a number", "<map width=\"two\" height=\"2\" tilewidth=\"32\" tileheight=\"32\"/>",
         "\"two\""},
        {"negative width", "<map width=\"-2\" height=\"2\" tilewidth=\"32\" tileheight=\"32\"/>", "\"-2\""},
        {"huge width", "<map width=\"99999999999\" height=\"2\" tilewidth=\"32\" tileheight=\"32\"/>",
         "width"},
        {"area overflow", "<map width=\"4096\" height=\"4096\" tilewidth=\"32\" tileheight=\"32\"/>",
         "more than"},
        {"layer area overflow",
         mapXml(kSize,
                "<layer name=\"x\" width=\"4000\" height=\"4000\"><data encoding=\"csv\">0</data></layer>"),
         "more than"},
        {"layer without data", mapXml(kSize, "<layer name=\"heng\"/>"), "no tile data"},
        {"csv short", mapXml(kSize, layerXml("encoding=\"csv\"", "1,2,0")), "3 entries, expected 4"},
        {"csv long", mapXml(kSize, layerXml("encoding=\"csv\"", "1,2,0,0,1")), "expected 4"},
        {"csv junk", mapXml(kSize, layerXml("encoding=\"csv\"", "1,x,0,0")), "CSV entry 2"},
        {"csv empty entry", mapXml(kSize, layerXml("encoding=\"csv\"", "1,,0,0")), "CSV entry 2"},
        {"csv id too big", mapXml(kSize, layerXml("encoding=\"csv\"", "1,4294967296,0,0")), "CSV entry 2"},
        {"xml tiles short", mapXml(kSize, layerXml("", "<tile/>")), "1 entries"},
        {"bad base64", mapXml(kSize, layerXml("encoding=\"base64\"", "AAA*AAAA")), "not valid base64"},
        {"base64 short", mapXml(kSize, layerXml("encoding=\"base64\"", iotest::base64({0, 0, 0, 0}))),
         "1 entries, expected 4"},
        {"base64 ragged", mapXml(kSize, layerXml("encoding=\"base64\"", iotest::base64({0, 0, 0}))),
         "4-byte"},
        {"zlib bomb", mapXml(kSize, layerXml("encoding=\"base64\" compression=\"zlib\"", bomb)),
         "larger than"},
        {"zlib short", mapXml(kSize, layerXml("encoding=\"base64\" compression=\"zlib\"", shortZ)),
         "12 bytes, expected 16"},
        {"zlib truncated",
         mapXml(kSize, layerXml("encoding=\"base64\" compression=\"zlib\"", iotest::base64(truncated))),
         "zlib"},
        {"zlib not zlib",
         mapXml(kSize, layerXml("encoding=\"base64\" compression=\"zlib\"", iotest::base64(zeros))),
         "corrupt"},
        {"gzip given zlib",
         mapXml(kSize, layerXml("encoding=\"base64\" compression=\"gzip\"", zlibB64(zeros))), "gzip"},
        {"zstd", mapXml(kSize, layerXml("encoding=\"base64\" compression=\"zstd\"", "AAAA")), "zstd"},
        {"csv compressed", mapXml(kSize, layerXml("encoding=\"csv\" compression=\"zlib\"", "0,0,0,0")),
         "base64"},
        {"unknown encoding", mapXml(kSize, layerXml("encoding=\"hex\"", "00")), "\"hex\""},
        {"chunks", mapXml(kSize, "<layer name=\"c\"><data encoding=\"csv\"><chunk/></data></layer>"),
         "chunk"},
        {"id beyond tilesets", mapXml(kSize, layerXml("encoding=\"csv\"", "1,41,0,0")),
         "tile id 41 at column 1"},
        {"id without tileset",
         "<map " + kSize + "><layer name=\"h\"><data encoding=\"csv\">0,0,0,7</data></layer></map>",
         "tile id 7"},
        {"tileset without firstgid", "<map " + kSize + "><tileset name=\"t\"/></map>", "\"firstgid\""},
        {"tilesets out of order", mapXml(kSize, "<tileset firstgid=\"1\" tilecount=\"4\"/>"),
         "does not follow"},
        {"object x not a number",
         mapXml(kSize, "<objectgroup name=\"obj\"><object x=\"nan\"/></objectgroup>"), "\"nan\""},
        {"object y infinite", mapXml(kSize, "<objectgroup name=\"obj\"><object y=\"1e999\"/></objectgroup>"),
         "\"1e999\""},
        {"point without y",
         mapXml(kSize,
                "<objectgroup name=\"obj\"><object><polyline points=\"0,0 5\"/></object></objectgroup>"),
         "point \"5\""},
        {"point junk",
         mapXml(kSize,
                "<objectgroup name=\"obj\"><object><polyline points=\"0,0 a,b\"/></object></objectgroup>"),
         "point \"a,b\""},
        {"empty polyline",
         mapXml(kSize, "<objectgroup name=\"obj\"><object><polyline points=\"\"/></object></objectgroup>"),
         "no points"},
        {"unnamed property",
         mapXml(
             kSize,
             "<objectgroup><object><properties><property value=\"1\"/></properties></object></objectgroup>"),
         "property without a name"},
        {"deep nesting", mapXml(kSize, deep), "nested deeper"},
        {"very deep nesting", mapXml(kSize, deeper), "nested deeper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(nullptr, TmxMap::parse(c.xml, &error));
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this tests for the prefix.
        EXPECT_EQ(0u, error.rfind("TMX: ", 0)) << error;
        // Looking for a part of the message leaves the wording free but makes sure the map was
        // refused for the intended reason and not by an earlier check.
        EXPECT_NE(std::string::npos, error.find(c.errorPart)) << error;
    }
}

TEST(TmxMapTest, LayerTilesAreBoundedTogether) {
    // Each layer is within the limit; five of them are not.
    const std::string big = zlibB64(std::vector<uint8_t>(1024 * 1024 * 4, 0));
    std::string layers;
    for (int i = 0; i < 5; ++i) {
        layers += "<layer name=\"l" + std::to_string(i) +
                  "\" width=\"1024\" height=\"1024\"><data encoding=\"base64\" compression=\"zlib\">" + big +
                  "</data></layer>";
    }
    std::string error;
    EXPECT_FALSE(TmxMap::parse(
        mapXml("width=\"1024\" height=\"1024\" tilewidth=\"32\" tileheight=\"32\"", layers), &error));
    // The message names l4, the fifth layer, so the first four, 4194304 tiles together, must be
    // accepted and the total is checked as each layer is added.
    EXPECT_NE(std::string::npos, error.find("layer \"l4\": the layers hold more than")) << error;
}

TEST(TmxMapTest, ObjectAndPointCountsAreBounded) {
    std::string objects;
    // The loop includes the limit itself and so makes one object too many. Bare elements will do,
    // since none of an object's attributes is required.
    for (std::size_t i = 0; i <= TmxMap::kMaxObjects; ++i) objects += "<object/>";
    std::string error;
    EXPECT_FALSE(TmxMap::parse(mapXml(kSize, "<objectgroup>" + objects + "</objectgroup>"), &error));
    EXPECT_NE(std::string::npos, error.find("objects")) << error;

    std::string points;
    // Again one more than allowed, this time in a single polyline. The space after each pair
    // separates the points and is harmless at the end.
    for (std::size_t i = 0; i <= TmxMap::kMaxPoints; ++i) points += "1,2 ";
    EXPECT_FALSE(TmxMap::parse(
        mapXml(kSize, "<objectgroup><object><polyline points=\"" + points + "\"/></object></objectgroup>"),
        &error));
    EXPECT_NE(std::string::npos, error.find("points")) << error;
}

}  // namespace
