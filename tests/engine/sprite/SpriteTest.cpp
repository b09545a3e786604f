// Sprites' quads in the render queue, picture selection and the frame cache.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Redraw.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {
namespace {

// Visits sprites and progress bars and compares the quads that reach the RenderQueue with
// positions, texture coordinates and colours worked out by hand. Before a test the fixture writes
// two pictures and a sprite sheet into a fresh folder, and its Assets member resets the engine's
// caches and director before and after, so no cached frame carries over. corners() reduces the
// single batch from onlyBatch() to four corners. Tests that depend on time run a scene instead and
// step the director frame by frame.
void expectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

// The result refers into q, or to the static empty vector when there is no batch, so q must
// outlive it. The check is an EXPECT because a fatal ASSERT can only be used in a function that
// returns void.
const std::vector<Vertex>& onlyBatch(const RenderQueue& q) {
    static const std::vector<Vertex> none;
    EXPECT_EQ(q.batches().size(), 1u);
    return q.batches().empty() ? none : q.batches()[0].vertices;
}

// Corners of the quad a draw produced, as given to addQuad.
std::vector<Vertex> corners(const RenderQueue& q) {
    const auto& v = onlyBatch(q);
    EXPECT_EQ(v.size(), 6u);
    // The EXPECT above records a wrong size but does not stop, so without this return the indexing
    // below could read past the end.
    if (v.size() != 6) return {};
    // Triangles (bl, br, tr) and (bl, tr, tl).
    return {v[0], v[1], v[2], v[5]};
}

class SpriteTest : public testing::Test {
protected:
    void SetUp() override {
        assets_.picture("pic.png", 40, 20);
        assets_.picture("sheet.png", 64, 32);
        // upright.png keeps 20x10 pixels of a 30x14 source and sits off its centre. turned.png
        // measures 16x8 when upright but takes up 8 columns and 16 rows of the sheet.
        assets_.write("sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>upright.png</key><dict>
   <key>frame</key><string>{{0,0},{20,10}}</string><key>offset</key><string>{2,-1}</string>
   <key>rotated</key><false/><key>sourceSize</key><string>{30,14}</string></dict>
  <key>turned.png</key><dict>
   <key>frame</key><string>{{32,0},{16,8}}</string><key>offset</key><string>{0,0}</string>
   <key>rotated</key><true/><key>sourceSize</key><string>{16,8}</string></dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)");
    }
    // Built anew for each test, since gtest makes one fixture object per test, and destroyed after
    // the body has run.
    uitest::Assets assets_;
};

TEST_F(SpriteTest, QuadOfAnchoredRotatedScaledSpriteInScaledParent) {
    RefPtr<Node> parent(Node::create());
    parent->setPosition(100, 50);
    parent->setScale(2);
    Sprite* s = Sprite::create("pic.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setPosition(10, 0);
    s->setRotation(90);  // clockwise
    s->setScale(0.5f, 1);
    s->setColor(Color3B(10, 20, 30));
    s->setOpacity(128);
    parent->setOpacity(128);
    parent->addChild(s);

    RenderQueue q;
    parent->visit(q, AffineTransform::identity(), 255);
    auto c = corners(q);
    ASSERT_EQ(c.size(), 4u);
    // Node space: (0,0)-(40,20), anchor (20,10). Scaled x by 0.5 -> half width 10,
    // half height 10; turned clockwise, the picture's left edge points up. Then the
    // parent doubles everything and moves it to (100,50); the sprite sits at 2*10.
    expectNear(c[0].position, Vec2(120 - 20, 50 + 20), "bottom-left");
    // From the anchor this corner is (20,-10). Scaling gives (10,-10), the clockwise quarter turn
    // (-10,-10), the parent's doubling (-20,-20), and the sprite's place (120,50) makes it
    // (100,30). Turning before scaling would give another shape.
    expectNear(c[1].position, Vec2(120 - 20, 50 - 20), "bottom-right");
    expectNear(c[2].position, Vec2(120 + 20, 50 - 20), "top-right");
    expectNear(c[3].position, Vec2(120 + 20, 50 + 20), "top-left");
    // Texture rows count from the top of the picture, so the bottom edge has v = 1 while positions
    // grow upwards.
    expectNear(c[0].uv, Vec2(0, 1), "uv bl");
    expectNear(c[2].uv, Vec2(1, 0), "uv tr");
    // Only alpha takes in the cascade. Red, green and blue stay as set and are not multiplied by
    // it.
    EXPECT_EQ(c[0].color, Color4B(10, 20, 30, 64));  // opacity cascades: 128 * 128 / 255
    EXPECT_EQ(q.batches()[0].texture, s->getTexture());
}

TEST_F(SpriteTest, FramesFromSheetsPlaceTrimAndRotationAndWinOverFiles) {
    auto& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheet.plist"));
    assets_.picture("upright.png", 5, 5);  // a file of the same name loses to the frame
    Sprite* up = Sprite::create("upright.png");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->getContentSize(), Size(30, 14));
    up->setAnchorPoint(Vec2(0, 0));
    RenderQueue q;
    up->visit(q, AffineTransform::identity(), 255);
    auto c = corners(q);
    ASSERT_EQ(c.size(), 4u);
    // Trimmed 20x10 inside 30x14, centre moved by (2,-1): x from 5+2, y from 2-1.
    expectNear(c[0].position, Vec2(7, 1), "trimmed bl");
    expectNear(c[2].position, Vec2(27, 11), "trimmed tr");
    // The frame starts in the sheet's top-left corner, so its bottom edge lies 10 rows down of 32.
    expectNear(c[0].uv, Vec2(0, 10.0f / 32), "uv bl");
    expectNear(c[2].uv, Vec2(20.0f / 64, 0), "uv tr");

    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getContentSize(), Size(16, 8));
    RenderQueue q2;
    turned->visit(q2, AffineTransform::identity(), 255);
    auto t = corners(q2);
    ASSERT_EQ(t.size(), 4u);
    // Stored turned clockwise in an 8x16 area at (32,0): the picture's
    // bottom-left is the area's top-left, its top-right the bottom-right.
    expectNear(t[0].uv, Vec2(32.0f / 64, 0), "turned bl");
    // The picture's width runs down the sheet: along its bottom edge u stays at column 32 while v
    // goes from row 0 to row 16.
    expectNear(t[1].uv, Vec2(32.0f / 64, 16.0f / 32), "turned br");
    expectNear(t[2].uv, Vec2(40.0f / 64, 16.0f / 32), "turned tr");
    expectNear(t[3].uv, Vec2(40.0f / 64, 0), "turned tl");

    // An unknown frame name gives null, unlike a missing file, which gives a sprite with a
    // placeholder texture.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    // With the sheet's frames gone, the same name falls through to the 5x5 picture file written
    // earlier.
    cache.removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(cache.getSpriteFrameByName("turned.png"), nullptr);
    EXPECT_EQ(Sprite::create("upright.png")->getContentSize(), Size(5, 5));  // now the file
}

TEST_F(SpriteTest, FlipMirrorsTextureAndMissingFileGivesPlaceholder) {
    Sprite* s = Sprite::create("pic.png");
    s->setAnchorPoint(Vec2(0, 0));
    s->setFlippedX(true);
    RenderQueue q;
    s->visit(q, AffineTransform::identity(), 255);
    auto c = corners(q);
    ASSERT_EQ(c.size(), 4u);
    expectNear(c[0].position, Vec2(0, 0), "position stays");
    // Flipping swaps the u values of the left and right corners and leaves the positions alone, so
    // the sprite covers the same area.
    expectNear(c[0].uv, Vec2(1, 1), "left shows the right edge");
    expectNear(c[1].uv, Vec2(0, 1), "right shows the left edge");

    // Logging is off just around the load that is expected to fail, and on again before the
    // checks.
    setLogEnabled(false);
    Sprite* missing = Sprite::create("missing.png");
    setLogEnabled(true);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->getTexture()->isPlaceholder());
    EXPECT_EQ(Sprite::create(""), nullptr);
}

TEST_F(SpriteTest, FrameAnimationDrivesSpriteFramesAndRestoresTheFirst) {
    auto& cache = SpriteFrameCache::getInstance();
    cache.addSpriteFramesWithFile("sheet.plist");
    Scene* scene = uitest::runScene();
    Sprite* s = Sprite::create("pic.png");
    scene->addChild(s);
    SpriteFrame* original = s->getSpriteFrame();
    s->showDisplayFrame(cache.getSpriteFrameByName("turned.png"));
    EXPECT_TRUE(s->isFrameDisplayed(cache.getSpriteFrameByName("turned.png")));
    // The content size follows the shown frame, so a swap also changes the node's layout size.
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    s->showDisplayFrame(original);
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
}

TEST_F(SpriteTest, ProgressBarShowsTheFilledPartFromItsMidpoint) {
    Sprite* pic = Sprite::create("pic.png");
    ProgressTimer* bar = ProgressTimer::create(pic);
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 1));
    // Midpoint x 0 makes the bar grow from its left edge, and a change rate of 0 in y keeps the
    // full height at any percentage. At 25 the 40-wide picture is filled up to x = 10.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setAnchorPoint(Vec2(0, 0));
    struct {
        float percent;
        float right;  // of the 40-wide picture
    } cases[] = {{0, 0}, {25, 10}, {100, 40}, {150, 40}};
    for (const auto& c : cases) {
        bar->setPercentage(c.percent);
        RenderQueue q;
        bar->visit(q, AffineTransform::identity(), 255);
        // An empty bar adds no quad at all, so corners() would fail here.
        if (c.right == 0) {
            EXPECT_TRUE(q.batches().empty());
            continue;
        }
        auto v = corners(q);
        ASSERT_EQ(v.size(), 4u);
        expectNear(v[0].position, Vec2(0, 0), "left edge");
        expectNear(v[2].position, Vec2(c.right, 20), "filled edge");
        // The picture is cut, not squeezed: at 25 percent the right edge shows u = 0.25.
        EXPECT_NEAR(v[2].uv.x, c.right / 40, 1e-4);
    }
    // The last case asked for 150, so the stored value itself is clamped, not just the drawing.
    EXPECT_EQ(bar->getPercentage(), 100);
    // Middle growth on both axes.
    bar->setMidpoint(Vec2(0.5f, 0.5f));
    bar->setBarChangeRate(Vec2(1, 1));
    bar->setPercentage(50);
    Rect f = bar->visibleFraction();
    // Half of the width and height around the centre leaves 0.25 to 0.75 on both axes.
    EXPECT_NEAR(f.minX(), 0.25f, 1e-5);
    EXPECT_NEAR(f.maxY(), 0.75f, 1e-5);
}

TEST_F(SpriteTest, ProgressActionDrivesTheBar) {
    Scene* scene = uitest::runScene();
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("pic.png"));
    scene->addChild(bar);
    bar->runAction(ProgressTo::create(1.0f, 60));
    // Thirty steps reach half of a one-second action, so a step is a sixtieth of a second and adds
    // one percent here.
    uitest::director().stepFrames(30);
    EXPECT_NEAR(bar->getPercentage(), 30, 0.5);
    // Seventy steps in total run past the end of the action, and the value stops exactly on its
    // target.
    uitest::director().stepFrames(40);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60);
}

TEST_F(SpriteTest, AHiddenBarRunsWithoutAskingForRedraws) {
    Scene* scene = uitest::runScene();
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("pic.png"));
    scene->addChild(bar);
    bar->setVisible(false);
    bar->runAction(ProgressTo::create(1.0f, 60));
    // This step runs before the redraw flag is cleared, so requests from setting up the scene do
    // not count. With the 30 steps below it makes 31 percent.
    uitest::director().stepFrames(1);
    Redraw::markDrawn();
    uitest::director().stepFrames(30);
    EXPECT_NEAR(bar->getPercentage(), 31, 0.5);
    EXPECT_FALSE(Redraw::pending());
    // Shown, it draws what it has reached, and each step after.
    bar->setVisible(true);
    EXPECT_TRUE(Redraw::pending());
    // Clearing the flag again separates the request made by setVisible() from the one the next
    // step must make.
    Redraw::markDrawn();
    uitest::director().stepFrames(1);
    EXPECT_TRUE(Redraw::pending());
}

}  // namespace
}  // namespace engine
