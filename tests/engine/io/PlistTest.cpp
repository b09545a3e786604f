// Property lists: every value type, and broken or hostile files.
#include <gtest/gtest.h>

#include "engine/io/Plist.h"

namespace {

using engine::PlistValue;

// Feeds property lists written as strings to parsePlist and checks the value tree or the error.
// One test reads a dictionary holding all the value types, a table runs through malformed and
// oversized input, and the last test checks the reported line. This helper adds the XML header and
// the <plist> element; tests that call the parser without it do so to check the bare form or to
// control the lines.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

TEST(PlistTest, ReadsEveryValueType) {
    std::string error;
    auto v = engine::parsePlist(wrap(R"(<dict>
        <key>s</key><string>fruit &amp; jelly</string>
        <key>empty</key><string/>
        <key>i</key><integer>-42</integer>
        <key>r</key><real>2.5e1</real>
        <key>t</key><true/>
        <key>f</key><false/>
        <key>d</key><data>AAEC/w==</data>
        <key>when</key><date>2024-01-02T03:04:05Z</date>
        <key>list</key><array><integer>1</integer><array/><dict/></array>
        <key>i</key><integer>7</integer>
    </dict>)"),
                                &error);
    ASSERT_TRUE(v) << error;
    // Stops the test if the top value is no dictionary, since the lookups below use their results
    // without a null check.
    ASSERT_TRUE(v->isDict());
    EXPECT_EQ("fruit & jelly", v->find("s")->asString());
    // An element without content is still a string value, not a missing key.
    EXPECT_TRUE(v->find("empty")->isString());
    EXPECT_EQ("", v->find("empty")->asString());
    EXPECT_EQ(7, v->find("i")->asInteger());  // a repeated key: the last wins
    EXPECT_DOUBLE_EQ(25.0, v->find("r")->asDouble());
    // A real can be read as an integer too: 2.5e1 is 25.
    EXPECT_EQ(25, v->find("r")->asInteger());
    EXPECT_TRUE(v->find("t")->asBool());
    EXPECT_FALSE(v->find("f")->asBool());
    EXPECT_EQ(PlistValue::Type::Boolean, v->find("f")->type());
    // "AAEC" decodes to 0, 1, 2 and "/w==" to the single byte 255.
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 2, 255}), v->find("d")->asData());
    EXPECT_EQ(PlistValue::Type::Date, v->find("when")->type());
    // A date keeps its text as written.
    EXPECT_EQ("2024-01-02T03:04:05Z", v->find("when")->asString());
    const auto& list = v->find("list")->elements();
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(1, list[0].asInteger());
    EXPECT_TRUE(list[1].isArray());
    EXPECT_TRUE(list[2].isDict());
    EXPECT_EQ(nullptr, v->find("missing"));
    // Nine different keys, with "i" written twice: both entries stay in the member list, and find
    // picks the later one.
    EXPECT_EQ(10u, v->members().size());
    // A plist without the <plist> wrapper is accepted too.
    EXPECT_TRUE(engine::parsePlist("<array><true/></array>", &error)) << error;
}

TEST(PlistTest, MalformedAndHostileFilesGiveAClearError) {
    std::string deep;
    // Forty levels are more than the default limits allow. The tags are balanced, so depth is the
    // only reason to refuse.
    for (int i = 0; i < 40; ++i) deep += "<array>";
    for (int i = 0; i < 40; ++i) deep += "</array>";
    std::string veryDeep;
    // Never closed, and deep enough that a parser recursing once per level could run out of stack.
    // Its expected text is empty and matches anything, so only the "plist: " prefix is checked.
    for (int i = 0; i < 200000; ++i) veryDeep += "<array>";
    std::string many = "<array>";
    // 2000 values take about 14,000 bytes, well under the 16 MiB given in the value-count case, so
    // the count is what stops it.
    for (int i = 0; i < 2000; ++i) many += "<true/>";
    many += "</array>";

    struct Case {
        const char* what;
        std::string xml;
        const char* errorPart;
        // Empty braces take the defaults. As the last two cases show, the first number bounds the
        // bytes and the third the values.
        engine::PlistLimits limits;
    } cases[] = {
        {"empty", "", "XML error", {}},
        {"broken xml", "<plist><dict></plist>", "XML error", {}},
        {"empty plist", wrap(""), "empty <plist>", {}},
        {"two roots", wrap("<dict/><dict/>"), "more than one", {}},
        {"value without key", wrap("<dict><string>x</string></dict>"), "<string> without a key", {}},
        {"key without value", wrap("<dict><key>a</key></dict>"), "key \"a\" has no value", {}},
        {"two keys", wrap("<dict><key>a</key><key>b</key><true/></dict>"), "key \"a\" has no value", {}},
        {"bad integer", wrap("<integer>12x</integer>"), "\"12x\" is not an integer", {}},
        {"integer overflow", wrap("<integer>99999999999999999999</integer>"), "not an integer", {}},
        {"real nan", wrap("<real>nan</real>"), "not a finite number", {}},
        {"real inf", wrap("<real>1e400</real>"), "not a finite number", {}},
        {"bad data", wrap("<data>@@@</data>"), "not valid base64", {}},
        {"unknown element", wrap("<dict><key>a</key><bogus/></dict>"), "unknown element <bogus>", {}},
        {"deep", wrap(deep), "nested deeper", {}},
        {"very deep", veryDeep, "", {}},  // broken and deep: must simply fail
        {"too many values", wrap(many), "more than 1000 values", {16u << 20, 32, 1000}},
        {"too large", wrap(many), "larger than 100 bytes", {100, 32, 1u << 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(engine::parsePlist(c.xml, &error, c.limits));
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(0u, error.rfind("plist: ", 0)) << error;
        EXPECT_NE(std::string::npos, error.find(c.errorPart)) << error;
    }
}

TEST(PlistTest, ErrorsNameTheLine) {
    std::string error;
    EXPECT_FALSE(
        engine::parsePlist("<plist>\n<dict>\n<key>a</key>\n<integer>x</integer>\n</dict>\n</plist>", &error));
    EXPECT_NE(std::string::npos, error.find("line 4")) << error;
}

}  // namespace
