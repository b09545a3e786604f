// The shared helpers: scaling, tall-screen spacing, time stamps, scrambled pictures, one-shot node files.
#include <ctime>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "engine/io/PngWriter.h"
#include "engine/io/Scramble.h"
#include "engine/io/Texture.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/scene/Node.h"
#include "engine/scene/View.h"
#include "services/My_Class.h"
#include "tests/game/GameTestSupport.h"

// Checks the shared helpers against chosen frame sizes, a settable clock and files written into
// the test's own folder. useFrame installs the view whose visible size the scaling and spacing
// helpers read, so it has to come before them. Files are written first and their folder added to
// the search paths before a helper loads them by bare name. The effect tests extend this fixture
// with an entered parent node, then step frames to play the timeline.
class MyClassTest : public GameTest {
protected:
    // A view over a frame of w x h pixels with the game's fit rule applied.
    void useFrame(float w, float h) {
        engine::View* view = engine::View::create("Velmora", engine::Size(w, h));
        // The design size is worked out from the frame and takes on its proportions: 1536 x 2048
        // is 2.56 times 800 high, which leaves 1536 / 2.56 = 600 units across.
        engine::Size design = engine::fitDesignSize(view->getFrameSize());
        view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
        engine::Director::getInstance().setView(view);
    }
    void writeFile(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // anything reads them. Binary mode keeps picture data unchanged.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
};

TEST_F(MyClassTest, ScalingFollowsTheVisibleArea) {
    // The factors are the visible size over 480 x 800. For 480 x 1040 they are x = 1 and y = 1040
    // / 800 = 1.3; for 600 x 800, x = 600 / 480 = 1.25 and y = 1. The uniform scaling takes the
    // larger of the two.
    struct Case {
        float frameW, frameH;
        float uniform, xOnly, xyX, xyY;
    } cases[] = {
        {480, 800, 1.0f, 1.0f, 1.0f, 1.0f},
        {480, 1040, 1.3f, 1.0f, 1.0f, 1.3f},      // tall phone: 480 x 1040 visible
        {1536, 2048, 1.25f, 1.25f, 1.25f, 1.0f},  // squat tablet: 600 x 800 visible
    };
    for (const Case& c : cases) {
        useFrame(c.frameW, c.frameH);
        engine::RefPtr<engine::Node> a(engine::Node::create()), b(engine::Node::create()),
            d(engine::Node::create());
        // A value other than 1 shows that ScaleSpriteX leaves the height as it found it, neither
        // reset nor multiplied.
        b->setScaleY(0.5f);
        My_Class::ScaleSprite(a.get());
        My_Class::ScaleSpriteX(b.get());
        My_Class::ScaleSpriteXY(d.get());
        EXPECT_FLOAT_EQ(a->getScaleX(), c.uniform) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(a->getScaleY(), c.uniform);
        EXPECT_FLOAT_EQ(b->getScaleX(), c.xOnly);
        EXPECT_FLOAT_EQ(b->getScaleY(), 0.5f);  // left alone
        EXPECT_FLOAT_EQ(d->getScaleX(), c.xyX);
        EXPECT_FLOAT_EQ(d->getScaleY(), c.xyY);
    }
    // This line comes from the last case, 600 x 800 visible.
    EXPECT_TRUE(logHas("x:1.250000  y:1.000000"));
}

TEST_F(MyClassTest, TheScalingLineIsLoggedOncePerCallingLineAndValues) {
    engine::RefPtr<engine::Node> node(engine::Node::create());
    // The lambda pins the two calls to two fixed source lines, so repeated rounds count as the
    // same callers. Splitting or copying these calls changes the counts below.
    auto scaleFromTwoLines = [&] {
        My_Class::ScaleSpriteX(node.get());
        My_Class::ScaleSpriteXY(node.get());
    };
    useFrame(480, 1040);
    for (int i = 0; i < 3; ++i) scaleFromTwoLines();
    // Three rounds make six calls, but only two calling lines with one pair of values, so two log
    // lines.
    EXPECT_EQ(logCount("x:1.000000  y:1.300000"), 2);
    // Other values from the same lines are new; the old ones stay quiet.
    useFrame(1536, 2048);
    for (int i = 0; i < 3; ++i) scaleFromTwoLines();
    // Going back to the first frame brings back pairs that both lines have already logged, so both
    // counts stay at 2.
    useFrame(480, 1040);
    scaleFromTwoLines();
    EXPECT_EQ(logCount("x:1.250000  y:1.000000"), 2);
    EXPECT_EQ(logCount("x:1.000000  y:1.300000"), 2);
    // The line itself is as it always was.
    EXPECT_EQ(log_.back(), "x:1.250000  y:1.000000");
    // Another calling line logs values already seen elsewhere.
    My_Class::ScaleSpriteXY(node.get());
    EXPECT_EQ(logCount("x:1.000000  y:1.300000"), 3);
    // ScaleSpriteXY has now run eight times on this node and the height is still 1.3, so the
    // helper sets the scale and does not multiply it.
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.3f);
}

TEST_F(MyClassTest, SpacingsWidenOnlyOnFramesTallerThanTheDesign) {
    struct Case {
        // The design is 800 / 480 = 1.67 times as high as wide. 2340 / 1080 = 2.17 and 1280 / 720
        // = 1.78 exceed that and are divided by 0.935; 2048 / 1536 = 1.33 and the exact match pass
        // through unchanged.
        float frameW, frameH, in, out;
    } cases[] = {
        {1080, 2340, 100, static_cast<float>(100.0 / 0.935)},
        {1536, 2048, 100, 100},
        {480, 800, 100, 100},
        {720, 1280, 50, static_cast<float>(50.0 / 0.935)},
    };
    for (const Case& c : cases) {
        useFrame(c.frameW, c.frameH);
        EXPECT_FLOAT_EQ(My_Class::ConvertInt(c.in), c.out) << c.frameW << "x" << c.frameH;
    }
    useFrame(1080, 2340);
    EXPECT_NEAR(My_Class::ConvertInt(100), 106.95f, 0.01f);
    EXPECT_TRUE(logHas("width:1080.000000  height:2340.000000"));
    // Frame pixels over the design: 1080 / 480 = 2.25 and 2340 / 800 = 2.925. The height ratio is
    // the larger, so this frame gets the wider spacing.
    EXPECT_TRUE(logHas("x_:2.250000  y_:2.925000"));
}

// Wall milliseconds of a local time, whatever the machine's time zone.
static int64_t localMillis(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // With -1 mktime itself decides whether summer time applies; a fixed 0 could move the hour by
    // one in some zones.
    t.tm_isdst = -1;
    // The cast comes first, so the multiplication is done in 64 bits.
    return static_cast<int64_t>(std::mktime(&t)) * 1000;
}

TEST_F(MyClassTest, LocalTimeStampsReadYearMonthDayHour) {
    clock_->setWallMilliseconds(localMillis(2025, 12, 31, 23, 59));
    int before = My_Class::getLocationTime();
    // The stamp packs year, month, day and hour as decimal digits: 2025, 12, 31, 23.
    EXPECT_EQ(before, 2025123123);
    clock_->advance(60);
    int after = My_Class::getLocationTime();
    EXPECT_EQ(after, 2026010100);
    // The largest unit leads, so stamps can be compared as plain numbers even across a new year.
    EXPECT_GT(after, before);

    // Minutes do not count: the same hour gives the same stamp.
    clock_->setWallMilliseconds(localMillis(2026, 7, 3, 14, 5));
    int early = My_Class::getLocationTime();
    // From 14:05 to 14:55, still hour 14.
    clock_->advance(50 * 60);
    EXPECT_EQ(My_Class::getLocationTime(), early);
    EXPECT_EQ(early, 2026070314);
}

TEST_F(MyClassTest, ScrambledPicturesDecodeEvenWhenShorterThanTheBlock) {
    // A 3x2 picture encodes to far less than the scrambled block.
    std::vector<uint8_t> rgba(3 * 2 * 4, 0);
    // The largest value is 23 * 9 = 207, so no byte wraps and all 24 differ; a shifted or swapped
    // byte would show in the final comparison.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 9);
    auto png = engine::encodePng(3, 2, rgba);
    ASSERT_TRUE(png);
    // Guards the point of the test: a larger picture would no longer reach the case where the file
    // ends inside the block.
    ASSERT_LT(png->size(), engine::kScrambleBlockLength);
    std::vector<uint8_t> bytes = *png;
    engine::scramble(bytes);
    writeFile("tiny.png", std::string(bytes.begin(), bytes.end()));
    engine::FileUtils::instance().addSearchPath(dir_.string());

    engine::Texture* first = My_Class::of_get_texture_decode("tiny.png");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isPlaceholder());
    EXPECT_EQ(first->pixelWidth(), 3);
    EXPECT_EQ(first->pixelHeight(), 2);
    EXPECT_EQ(first->pixels(), rgba);
    // Not cached: every call decodes a new texture.
    EXPECT_NE(My_Class::of_get_texture_decode("tiny.png"), first);

    engine::Texture* missing = My_Class::of_get_texture_decode("nowhere.png");
    ASSERT_NE(missing, nullptr);
    // A missing file gives a placeholder texture and not null, so callers have to ask
    // isPlaceholder to notice it.
    EXPECT_TRUE(missing->isPlaceholder());
}

// A 10-frame effect whose root has its own scale and rotation, and an
// animated child.
static const char* kEffect = R"({
  "format": "velmora-node", "version": 1,
  "root": { "type": "Node", "name": "fx", "scale": [0.5, 0.5], "rotation": 30,
            "children": [ { "type": "Node", "name": "spark" } ] },
  "timeline": { "duration": 10, "tracks": [
    { "target": "spark", "property": "position",
      "keys": [ { "frame": 0, "value": [0, 0] }, { "frame": 10, "value": [10, 0] } ] } ] }
})";

// Adds a small effect file and a parent that has been entered, so that actions on its children
// run.
class RunCsbActionTest : public MyClassTest {
protected:
    void SetUp() override {
        MyClassTest::SetUp();
        // The reader keeps parsed files, so a cached entry under this name could otherwise stand
        // in for the one written next.
        engine::NodeReader::purgeCache();
        writeFile("fx_test.csb", kEffect);
        engine::FileUtils::instance().addSearchPath(dir_.string());
        useFrame(480, 800);
        parent_ = engine::Node::create();
        parent_->onEnter();
    }
    void TearDown() override {
        parent_->onExit();
        // The parent and the effects under it are let go before the base fixture takes down what
        // they ran on.
        parent_ = nullptr;
        MyClassTest::TearDown();
    }
    engine::RefPtr<engine::Node> parent_;
};

TEST_F(RunCsbActionTest, NeutralScaleAndRotationKeepTheFilesOwn) {
    // Scale 1 and rotation 0 mean "leave as the file has it", so 0.5 and 30 survive. A tag of 0
    // asks for one to be assigned, hence the non-zero tag below.
    engine::Node* node = My_Class::RunCsbAction(parent_.get(), "fx_test.csb", engine::Vec2(12, 34), false, 0,
                                                1.0f, 7, 0.0f, {}, {});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), parent_.get());
    EXPECT_EQ(node->getLocalZOrder(), 7);
    EXPECT_EQ(node->getPosition(), engine::Vec2(12, 34));
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 30.0f);
    EXPECT_NE(node->getTag(), 0);

    engine::Node* other = My_Class::RunCsbAction(parent_.get(), "fx_test.csb", engine::Vec2(), false, 1000,
                                                 2.0f, 0, -90.0f, {}, {});
    EXPECT_EQ(parent_->getChildByTag(1000), other);
    // Other values replace the file's own and are not combined with them: multiplying would give
    // 0.5 * 2 = 1, adding the angles 30 - 90 = -60.
    EXPECT_FLOAT_EQ(other->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(other->getScaleY(), 2.0f);
    EXPECT_FLOAT_EQ(other->getRotation(), -90.0f);
}

TEST_F(RunCsbActionTest, CompletionHandsBackTheNodeWhichCanRemoveItself) {
    std::vector<int> frames;
    int done = 0;
    engine::Node* node = My_Class::RunCsbAction(
        parent_.get(), "fx_test.csb", engine::Vec2(), false, 0, 1.0f, 0, 0.0f,
        [&](int f) { frames.push_back(f); },
        [&](engine::Node* n) {
            ++done;
            // The node is still attached when completion runs, and the callback may remove it from
            // there.
            EXPECT_EQ(n->getParent(), parent_.get());
            n->removeFromParentAndCleanup(true);
        });
    EXPECT_EQ(node->getChildByName("spark")->getPositionX(), 0.0f);
    step(5);
    // The timeline moves one frame per step, so after five of its ten frames nothing has ended
    // yet.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(parent_->getChildrenCount(), 1u);
    step(10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(parent_->getChildrenCount(), 0u);
    ASSERT_FALSE(frames.empty());
    // Frame 0 is shown at once but not reported; the callback begins at 1 and still gets frame 10
    // although completion removes the node.
    EXPECT_EQ(frames.front(), 1);
    EXPECT_EQ(frames.back(), 10);
}

TEST_F(RunCsbActionTest, LoopingCallsCompletionEveryPassAndNoCallbackIsFine) {
    int done = 0;
    My_Class::RunCsbAction(parent_.get(), "fx_test.csb", engine::Vec2(), true, 0, 1.0f, 0, 0.0f, {},
                           [&](engine::Node*) { ++done; });
    engine::Node* quiet =
        My_Class::RunCsbAction(parent_.get(), "fx_test.csb", engine::Vec2(), false, 0, 1.0f, 0, 0.0f, {}, {});
    step(35);
    // Thirty-five steps hold three full passes of ten frames and part of a fourth.
    EXPECT_EQ(done, 3);
    // Without a completion the one-shot stays, showing its last frame.
    EXPECT_EQ(quiet->getParent(), parent_.get());
    EXPECT_FLOAT_EQ(quiet->getChildByName("spark")->getPositionX(), 10.0f);
}

// Callers may rely on completion to clean up, so it has to come even when there is nothing to
// play; otherwise the empty node would stay under its parent.
TEST_F(RunCsbActionTest, AMissingFileStillEndsItsOneShot) {
    int done = 0;
    engine::Node* node = My_Class::RunCsbAction(parent_.get(), "no_such_effect.csb", engine::Vec2(), false, 0,
                                                1.0f, 0, 0.0f, {}, [&](engine::Node* n) {
                                                    ++done;
                                                    n->removeFromParent();
                                                });
    ASSERT_NE(node, nullptr);
    step(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(parent_->getChildrenCount(), 0u);
}
