// Sprite sheets in formats 2 and 3, and broken sheets.
#include <gtest/gtest.h>

#include "IoTestUtil.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SpriteSheet.h"

namespace {

// Reads sprite sheets from the test data folder, from a scratch folder and from inline strings,
// and checks the frames or the error. parseSpriteSheet works on text alone, while loadSpriteSheet
// finds the file through FileUtils and can take the texture name from the sheet's own. FileUtils
// is shared by the whole process, so the tests that load by name set its root themselves and reset
// it when done.
const std::string kData = VELMORA_TEST_DATA "/io/";

TEST(SpriteSheetTest, FormatTwoFramesWithRotationOffsetAndTrim) {
    std::string error;
    auto sheet = engine::parseSpriteSheet(iotest::readText(kData + "sheet2.plist"), &error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ("effect.png", sheet->textureFile);
    EXPECT_EQ(2, sheet->format);
    EXPECT_EQ(engine::Size(64, 32), sheet->textureSize);
    // Has to hold before the frames are indexed below.
    ASSERT_EQ(2u, sheet->frames.size());
    const auto& star = sheet->frames[0];
    EXPECT_EQ("star.png", star.name);
    EXPECT_EQ(engine::Rect(2, 4, 30, 20), star.rect);
    EXPECT_TRUE(star.rotated);
    EXPECT_EQ(engine::Vec2(-1.5f, 2), star.offset);
    // Larger than the 30x20 rect, because the frame was trimmed; the offset goes with that trim.
    EXPECT_EQ(engine::Size(33, 24), star.sourceSize);
    const auto& spark = sheet->frames[1];
    EXPECT_EQ(engine::Rect(40, 0, 8, 8), spark.rect);  // spaces inside braces are fine
    EXPECT_FALSE(spark.rotated);
    EXPECT_EQ(engine::Size(8, 8), spark.sourceSize);  // untrimmed: the frame's own size
}

TEST(SpriteSheetTest, FormatThreeThroughTheSearchPaths) {
    // Reset at the start as well as at the end, since a failing ASSERT leaves a test before its
    // last line.
    engine::FileUtils::reset();
    engine::FileUtils::instance().setAssetRoot(VELMORA_TEST_DATA);
    engine::FileUtils::instance().addSearchPath("io");
    std::string error;
    // The bare name is found in "io" under the root, through the search path.
    auto sheet = engine::loadSpriteSheet("sheet3.plist", &error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ("a_sheet.png", sheet->textureFile);
    ASSERT_EQ(1u, sheet->frames.size());
    EXPECT_EQ(engine::Rect(0, 0, 10, 12), sheet->frames[0].rect);
    EXPECT_EQ(engine::Vec2(1, -1), sheet->frames[0].offset);
    EXPECT_EQ(engine::Size(12, 14), sheet->frames[0].sourceSize);
    EXPECT_EQ(std::vector<std::string>{"alias_a.png"}, sheet->frames[0].aliases);
    // The failed load has to replace the text in error, which is shared with the load above.
    EXPECT_FALSE(engine::loadSpriteSheet("nothere.plist", &error));
    EXPECT_NE(std::string::npos, error.find("cannot read")) << error;
    engine::FileUtils::reset();
}

TEST(SpriteSheetTest, TextureDefaultsToTheSheetName) {
    iotest::TempDir dir;
    // There is no metadata at all, so the texture name comes from the sheet's name with its ending
    // changed: fx.plist gives fx.png.
    dir.write("fx.plist", std::string("<plist><dict><key>frames</key><dict/></dict></plist>"));
    engine::FileUtils::reset();
    engine::FileUtils::instance().setAssetRoot(dir.str());
    auto sheet = engine::loadSpriteSheet("fx.plist", nullptr);
    ASSERT_TRUE(sheet);
    EXPECT_EQ("fx.png", sheet->textureFile);
    // An empty frames dictionary is valid, while a missing one is an error in the table below.
    EXPECT_TRUE(sheet->frames.empty());
    engine::FileUtils::reset();
}

TEST(SpriteSheetTest, BrokenSheetsGiveAClearError) {
    // Builds a sheet with a single frame "x.png". By default the metadata is valid, so a case
    // breaks just the part it passes in.
    auto sheet = [](const std::string& frame,
                    const std::string& meta = "<key>format</key><integer>2</integer>") {
        return "<plist><dict><key>frames</key><dict><key>x.png</key><dict>" + frame +
               "</dict></dict><key>metadata</key><dict>" + meta + "</dict></dict></plist>";
    };
    // A valid rect, for cases where the fault lies in another key or in the metadata.
    const std::string okFrame = "<key>frame</key><string>{{0,0},{4,4}}</string>";
    // errorPart is a piece of the expected message. The huge format is 2^32 + 2, which would pass
    // as 2 if it were cut to 32 bits. "nan" needs a check of its own kind, as common number
    // parsers accept it and it compares false with any bound. A rect with text after its last
    // brace is refused, not read up to there.
    struct Case {
        const char* what;
        std::string xml;
        const char* errorPart;
    } cases[] = {
        {"not a plist", "<html/>", "unknown element <html>"},
        {"top is an array", "<plist><array/></plist>", "not a dict"},
        {"no frames", "<plist><dict/></plist>", "no \"frames\""},
        {"frames is a string", "<plist><dict><key>frames</key><string/></dict></plist>", "no \"frames\""},
        {"format 0", sheet(okFrame, "<key>format</key><integer>0</integer>"), "format"},
        {"format huge", sheet(okFrame, "<key>format</key><integer>4294967298</integer>"), "format"},
        {"bad texture size", sheet(okFrame, "<key>size</key><string>{a,b}</string>"), "metadata size"},
        {"frame not a dict", "<plist><dict><key>frames</key><dict><key>x</key><true/></dict></dict></plist>",
         "frame \"x\" is not a dict"},
        {"no rect", sheet("<key>offset</key><string>{0,0}</string>"), "has no \"frame\""},
        {"rect short", sheet("<key>frame</key><string>{{0,0},{4}}</string>"), "\"frame\" is not"},
        {"rect junk", sheet("<key>frame</key><string>{{0,0},{4,4}}x</string>"), "\"frame\" is not"},
        {"rect negative", sheet("<key>frame</key><string>{{0,0},{-4,4}}</string>"), "\"frame\" is not"},
        {"rect nan", sheet("<key>frame</key><string>{{nan,0},{4,4}}</string>"), "\"frame\" is not"},
        {"rect as integer", sheet("<key>frame</key><integer>4</integer>"), "\"frame\" is not"},
        {"offset three", sheet(okFrame + "<key>offset</key><string>{1,2,3}</string>"), "\"offset\""},
        {"source size negative", sheet(okFrame + "<key>sourceSize</key><string>{-1,2}</string>"),
         "\"sourceSize\""},
        {"rotated a string", sheet(okFrame + "<key>rotated</key><string>yes</string>"), "rotation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new string for each case, so an earlier message cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(engine::parseSpriteSheet(c.xml, &error));
        EXPECT_NE(std::string::npos, error.find(c.errorPart)) << error;
    }
}

}  // namespace
