// Bitmap fonts: the text format, and broken or oversized files.
#include <gtest/gtest.h>

#include "IoTestUtil.h"
#include "engine/io/BitmapFont.h"

namespace {

// Parses bitmap fonts in the text format, first a sample file and then strings built in place, and
// checks the resulting fields or the error text. A successful parse yields a font whose characters
// and kerning pairs are looked up by code. A failed one yields nothing and describes the problem
// through the error pointer, which may be null when the caller does not want the text.
const std::string kData = VELMORA_TEST_DATA "/io/";

TEST(BitmapFontTest, ReadsCommonPagesCharsAndKernings) {
    std::string error;
    auto font = engine::parseBitmapFont(iotest::readText(kData + "score.fnt"), &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ("Comfortaa Bold", font->face);  // quoted value with a space
    EXPECT_EQ(32, font->size);
    EXPECT_EQ(38, font->lineHeight);
    EXPECT_EQ(30, font->base);
    EXPECT_EQ(128, font->scaleW);
    EXPECT_EQ(64, font->scaleH);
    EXPECT_EQ(std::vector<std::string>{"win_score.png"}, font->pages);
    ASSERT_EQ(3u, font->chars.size());
    const auto* one = font->find('1');
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(21, one->x);
    EXPECT_EQ(12, one->width);
    EXPECT_EQ(28, one->height);
    EXPECT_EQ(-2, one->xoffset);
    EXPECT_EQ(2, one->yoffset);
    EXPECT_EQ(14, one->xadvance);
    EXPECT_EQ(9, font->find(' ')->xadvance);
    // An absent character gives a null pointer, so callers must test the result before using it.
    EXPECT_EQ(nullptr, font->find('+'));
    // Pairs are ordered: 1 followed by 0 moves closer by 3, while 0 followed by 1 has no entry and
    // gives 0.
    EXPECT_EQ(-3, font->kerning('1', '0'));
    EXPECT_EQ(0, font->kerning('0', '1'));
}

TEST(BitmapFontTest, WindowsLineEndsAndUnknownTagsAreFine) {
    // The face is unquoted here, the "extra" line has a tag the parser does not know, and a blank
    // line follows it; none of these may stop the char line after them from being read.
    auto font = engine::parseBitmapFont(
        "info face=x size=8\r\ncommon lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\r\n"
        "page id=0 file=\"f.png\"\r\nextra a=1\r\n\r\nchar id=65 x=0 y=0 width=4 height=4 xadvance=5\r\n",
        nullptr);
    ASSERT_TRUE(font);
    EXPECT_EQ("x", font->face);
    EXPECT_EQ(5, font->find('A')->xadvance);
}

TEST(BitmapFontTest, BrokenAndOversizedFontsGiveAClearError) {
    const std::string head =
        "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\npage id=0 file=\"f.png\"\n";
    std::string manyChars = head;
    // Twenty entries against a limit of ten; each line is valid alone, so only the count can be
    // refused.
    for (int i = 0; i < 20; ++i) manyChars += "char id=" + std::to_string(i) + "\n";
    std::string manyKerns = head;
    for (int i = 0; i < 20; ++i) manyKerns += "kerning first=" + std::to_string(i) + " second=1 amount=1\n";

    struct Case {
        const char* what;
        std::string text;
        const char* errorPart;
        // The first three limits are the bytes of text, the characters and the kerning pairs, as
        // the messages show. Cases with {} use the defaults.
        engine::BitmapFontLimits limits;
    } cases[] = {
        {"empty", "", "no \"common\"", {}},
        {"binary", "BMF\3", "binary", {}},
        {"no page", "common lineHeight=10\n", "no \"page\"", {}},
        {"no line height", "common base=1\npage id=0 file=a.png\n", "line 1: missing \"lineHeight\"", {}},
        {"page without file", "common lineHeight=1\npage id=0\n", "has no file", {}},
        {"page gap", "common lineHeight=1\npage id=1 file=a.png\n", "page 0 is missing", {}},
        {"page count", "common lineHeight=1 pages=2\npage id=0 file=a.png\n", "announces 2 pages", {}},
        {"page id huge", "common lineHeight=1\npage id=100000 file=a.png\n", "\"id\"", {}},
        {"char on missing page", head + "char id=65 page=3\n", "page 3", {}},
        {"char id huge", head + "char id=1114112\n", "line 3: \"id\"", {}},
        {"char id negative", head + "char id=-1\n", "\"id\"", {}},
        {"char without id", head + "char x=1\n", "missing \"id\"", {}},
        {"width not a number", head + "char id=65 width=wide\n", "\"width\" is \"wide\"", {}},
        {"width negative", head + "char id=65 width=-4\n", "\"width\"", {}},
        {"offset huge", head + "char id=65 xoffset=99999999\n", "\"xoffset\"", {}},
        {"unterminated quote", "info face=\"abc\n" + head, "unterminated quote", {}},
        {"stray token", head + "char id=65 junk\n", "\"junk\" is not key=value", {}},
        {"kerning without amount", head + "kerning first=1 second=2\n", "missing \"amount\"", {}},
        {"too many chars", manyChars, "more than 10 characters", {1u << 20, 10, 100, 4}},
        {"too many kernings", manyKerns, "more than 10 kerning pairs", {1u << 20, 100, 10, 4}},
        {"too large", manyChars, "larger than 64 bytes", {64, 100, 100, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that a message from an earlier case cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(engine::parseBitmapFont(c.text, &error, c.limits));
        // rfind with position 0 can match only at the start, so this requires the prefix "fnt: ".
        EXPECT_EQ(0u, error.rfind("fnt: ", 0)) << error;
        EXPECT_NE(std::string::npos, error.find(c.errorPart)) << error;
    }
}

}  // namespace
