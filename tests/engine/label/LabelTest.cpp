// Bitmap-font and character-map labels: glyph layout, missing glyphs, lines, signs.
#include <gtest/gtest.h>

#include "../sprite/UiTestSupport.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/label/LabelAtlas.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

const char* kFont = R"(info face="t" size=20
common lineHeight=24 base=18 scaleW=64 scaleH=64 pages=1
page id=0 file="font.png"
chars count=3
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0
char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0
char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=3 xadvance=9 page=0
kernings count=1
kerning first=65 second=66 amount=-2
)";

class LabelTest : public testing::Test {
protected:
    // The character-map cells are 26 by 30, so the widths 260 and 312 give 10 and 12 cells, and
    // 130 by 60 gives five columns in two rows.
    void SetUp() override {
        assets_.picture("font.png", 64, 64);
        assets_.write("t.fnt", kFont);
        assets_.picture("digits10.png", 260, 30);  // "0".."9"
        assets_.picture("digits12.png", 312, 30);  // "0".."9", "+", "-"
        assets_.picture("grid.png", 130, 60);      // five cells a row, two rows
    }
    uitest::Assets assets_;
};

TEST_F(LabelTest, LaysOutGlyphsWithOffsetsKerningAndMissingCharacters) {
    Label* l = Label::createWithBMFont("t.fnt", "AB");
    ASSERT_TRUE(l->hasFont());
    EXPECT_EQ(l->getContentSize(), Size(12 - 2 + 9, 24));
    ASSERT_EQ(l->getGlyphs().size(), 2u);
    // Label positions run up from the bottom, so the font's offset from the top is turned over: 24
    // - 2 - 12 puts the lower edge of A at 10.
    EXPECT_EQ(l->getGlyphs()[0].rect, Rect(1, 24 - 2 - 12, 10, 12));
    EXPECT_EQ(l->getGlyphs()[1].rect, Rect(12 - 2, 24 - 3 - 12, 8, 12));
    // The texture rectangle stays in the picture's own coordinates and isn't turned over like the
    // position.
    EXPECT_EQ(l->getGlyphs()[1].texRect, Rect(10, 0, 8, 12));

    // "z" is not in the font: skipped with the advance of a space.
    l->setString("AzB");
    ASSERT_EQ(l->getGlyphs().size(), 2u);
    // B starts at 18, after A's 12 and the 6 of a space. The kerning of -2 isn't applied, because
    // A and B are no longer neighbours.
    EXPECT_EQ(l->getGlyphs()[1].rect.minX(), 12 + 6);
    EXPECT_EQ(l->getString(), "AzB");

    RenderQueue q;
    l->setAnchorPoint(Vec2(0, 0));
    l->setColor(Color3B(1, 2, 3));
    l->visit(q, AffineTransform::identity(), 200);
    ASSERT_EQ(q.batches().size(), 1u);
    // Each glyph is drawn as two triangles, six vertices, so two glyphs make 12 in a single batch.
    EXPECT_EQ(q.batches()[0].vertices.size(), 12u);
    EXPECT_EQ(q.batches()[0].vertices[0].color, Color4B(1, 2, 3, 200));
    // The second vertex lies on the right edge of A, 10 pixels into a picture 64 wide.
    EXPECT_NEAR(q.batches()[0].vertices[1].uv.x, 10.0f / 64, 1e-5);
}

TEST_F(LabelTest, BreaksLinesAlignsThemAndWraps) {
    Label* l = Label::createWithBMFont("t.fnt", "A\nAB", TextHAlignment::CENTER);
    EXPECT_EQ(l->getLineCount(), 2u);
    // The widest line sets the width, and two lines of 24 set the height.
    EXPECT_EQ(l->getContentSize(), Size(19, 48));
    ASSERT_EQ(l->getGlyphs().size(), 3u);
    // The first line is 12 wide in a label of 19, so centring shifts it by 3.5, and A's own
    // xoffset adds 1. Aligned right, the shift becomes 7.
    EXPECT_EQ(l->getGlyphs()[0].rect, Rect((19 - 12) / 2.0f + 1, 48 - 2 - 12, 10, 12));
    EXPECT_EQ(l->getGlyphs()[1].rect.minX(), 1);  // second line starts at the left edge
    EXPECT_EQ(l->getGlyphs()[1].rect.minY(), 24 - 2 - 12);
    l->setAlignment(TextHAlignment::RIGHT);
    EXPECT_EQ(l->getGlyphs()[0].rect.minX(), 19 - 12 + 1);

    l->setAlignment(TextHAlignment::LEFT);
    l->setString("AB AB");
    // Together the two words need 19 + 6 + 19 = 44, so the line breaks at the space. The space
    // then adds nothing to the width, which stays 19.
    l->setMaxLineWidth(20);
    EXPECT_EQ(l->getLineCount(), 2u);
    EXPECT_EQ(l->getContentSize(), Size(19, 48));
    l->setString("AAAA");  // one word wider than the limit breaks anywhere
    // Two letters would need 24, more than the limit of 20, so each A ends up on a line of its
    // own.
    EXPECT_EQ(l->getLineCount(), 4u);
}

TEST_F(LabelTest, MissingFontKeepsTheTextAndDrawsNothing) {
    // Logging is off just while the missing font is loaded, and must be switched on again because
    // later tests share the setting.
    setLogEnabled(false);
    Label* l = Label::createWithBMFont("none.fnt", "12");
    setLogEnabled(true);
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->hasFont());
    EXPECT_EQ(l->getString(), "12");
    RenderQueue q;
    l->visit(q, AffineTransform::identity(), 255);
    EXPECT_TRUE(q.batches().empty());
}

TEST_F(LabelTest, CharMapCellsAndTheSignBeforeZero) {
    LabelAtlas* withSigns = LabelAtlas::create("+12", "digits12.png", 26, 30, '0');
    ASSERT_NE(withSigns, nullptr);
    // Three characters at 26 each give 78; every character takes a full cell.
    EXPECT_EQ(withSigns->getContentSize(), Size(78, 30));
    const auto& q = withSigns->getQuads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].texRect, Rect(260, 0, 26, 30));  // "+" from the cell after "9"
    EXPECT_EQ(q[1].texRect, Rect(26, 0, 26, 30));
    EXPECT_EQ(q[1].rect, Rect(26, 0, 26, 30));
    // The map starts at '0', so the digits fill cells 0 to 9, "+" is cell 10 at x = 260 and "-" is
    // cell 11.
    EXPECT_EQ(withSigns->cellFor('-'), 11);

    // Without sign cells the "+" is still drawn: two solid bars in its cell.
    LabelAtlas* digitsOnly = LabelAtlas::create("+5", "digits10.png", 26, 30, '0');
    const auto& d = digitsOnly->getQuads();
    // The sign takes two quads and the 5 takes one. The list of quads can therefore be longer than
    // the string, and its indexes don't match character positions.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(d[0].shape && d[1].shape);
    EXPECT_LT(d[0].rect.maxX(), 26.0f);
    EXPECT_EQ(d[2].texRect, Rect(130, 0, 26, 30));
    RenderQueue rq;
    digitsOnly->visit(rq, AffineTransform::identity(), 255);
    // The bars have no texture and the digit has one, so they can't share a batch.
    ASSERT_EQ(rq.batches().size(), 2u);
    EXPECT_EQ(rq.batches()[0].texture, nullptr);  // the built-in shape is solid colour
    EXPECT_NE(rq.batches()[1].texture, nullptr);

    // Cells run row by row.
    LabelAtlas* grid = LabelAtlas::create("7", "grid.png", 26, 30, '0');
    ASSERT_EQ(grid->getQuads().size(), 1u);
    // With five cells a row, 7 is column 2 of row 1 (7 % 5 and 7 / 5), which puts it at x = 52, y
    // = 30.
    EXPECT_EQ(grid->getQuads()[0].texRect, Rect(52, 30, 26, 30));
    grid->setString("x");  // outside the map and not a sign: an empty cell
    EXPECT_TRUE(grid->getQuads().empty());
    EXPECT_EQ(grid->getContentSize(), Size(26, 30));
}

TEST_F(LabelTest, TextWidgetFollowsItsString) {
    Text* t = Text::create("A", "t.fnt");
    EXPECT_EQ(t->getContentSize(), Size(12, 24));
    // The size must be up to date right after the change, without a visit in between: 12 for "A"
    // becomes 19 for "AB", kerning included.
    t->setString("AB");
    EXPECT_EQ(t->getContentSize(), Size(19, 24));
    EXPECT_EQ(t->getString(), "AB");
}

}  // namespace
}  // namespace engine
