// The level selection: pages and the page shown first, buttons by star state, swipes, taps and the way back.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "engine/label/Label.h"
#include "engine/nodefile/Timeline.h"
#include "engine/sprite/Sprite.h"
#include "menus/LevelBigScrollScene.h"
#include "menus/LevelScene.h"
#include "tests/game/menus/MenuFixture.h"

using namespace engine;

namespace {

// Opens the level selection for a chapter and checks its pages of sixteen buttons, the dots below
// them, swipes, taps and the way back. The chapter reaches the screen through the store, so
// openChapter writes it and the star states before it creates the scene. Buttons are found by
// absolute level number as their tag, and dots by negative tags on the layer itself. Touch tests
// turn a level into a screen point, send a finger there and then read the page positions, the
// scene's name or the stored level.
class LevelSelectionTest : public MenuTest {
protected:
    LevelScene* openChapter(int chapter, const std::vector<std::pair<int, int>>& stars = {}) {
        GameStore::setInt(GameKeys::kCurrentBigLevel, chapter);
        storeStars(stars);
        open(LevelScene::createScene());
        return layer<LevelScene>();
    }
    // Level buttons of a page, in grid order.
    static std::vector<Sprite*> buttons(LevelScene* levels, int page) {
        // Non-sprite children are skipped, so indexes into the result count buttons alone; index 4
        // starts the second row.
        std::vector<Sprite*> out;
        for (Node* child : levels->getPage(page)->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child)) out.push_back(s);
        return out;
    }
    static std::string pictureOf(const Sprite* s) {
        const std::string& key = s->getTexture()->key();
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole key is
        // returned.
        return key.substr(key.find_last_of('/') + 1);
    }
    // Where a level's button shows on the screen.
    static Vec2 screenPointOf(LevelScene* levels, int level) {
        // The page is not known to the caller, so all are searched. A button's position is
        // relative to its page, hence the page does the conversion. A level on a page that is not
        // showing yields a point off the screen, and an absent level yields (-1, -1).
        for (int page = 0; page < levels->getPageCount(); ++page)
            if (Node* b = levels->getPage(page)->getChildByTag(level))
                return levels->getPage(page)->convertToWorldSpace(b->getPosition());
        return Vec2(-1, -1);
    }
    static float pageX(LevelScene* levels, int page) { return levels->getPage(page)->getPositionX(); }
    static float markerX(LevelScene* levels) {
        return levels->getChildByTag(LevelScene::kMarkerTag)->getPositionX();
    }
    static float dotX(LevelScene* levels, int page) {
        // Page 0 has the tag -kPageTag, page 2 has -kPageTag - 2.
        return levels->getChildByTag(-LevelScene::kPageTag - page)->getPositionX();
    }
};

// Every level of a range at one star state.
std::vector<std::pair<int, int>> range(int from, int to, int value) {
    // Both ends are included, and a range with to below from is empty.
    std::vector<std::pair<int, int>> out;
    for (int level = from; level <= to; ++level) out.emplace_back(level, value);
    return out;
}

// Pages hold 16 levels, so 64 levels make 4 pages and 94 make 6. The page shown first is (highest
// open level - first level of the chapter) / 16, rounded down: level 17 gives 16 / 16 = 1, level
// 100 in chapter 2 gives 35 / 16 = 2, level 350 in chapter 5 gives 93 / 16 = 5.
TEST_F(LevelSelectionTest, PageCountAndThePageOfTheHighestOpenLevel) {
    struct Case {
        const char* what;
        int chapter;
        std::vector<std::pair<int, int>> stars;
        int pages, page;
    } cases[] = {
        {"fresh store", 1, {}, 4, 0},
        {"level 17 open", 1, range(1, 17, 0), 4, 1},
        {"whole chapter 1", 1, range(1, 64, 3), 4, 3},
        {"chapter 2 up to level 100", 2, range(65, 100, 2), 4, 2},
        {"a lone open level counts, not the run before it", 2, {{65, 1}, {120, 0}}, 4, 3},
        {"chapter 5 fresh", 5, {}, 6, 0},
        {"chapter 5 up to 350", 5, range(257, 350, 1), 6, 5},
        {"levels of the next chapter do not count", 1, {{65, 0}}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        LevelScene* levels = openChapter(c.chapter, c.stars);
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(sceneName(), "LevelScene");
        EXPECT_EQ(levels->getPageCount(), c.pages);
        EXPECT_EQ(levels->getCurrentPage(), c.page);
        // Dots a dot's width and 5 apart, the row centred 5 units right of the middle.
        const float rowY = findNodeInFile(levels, "dothui")->getPositionY();
        for (int i = 0; i < c.pages; ++i) {
            // Pages stand side by side, one design width of 480 apart, with the current one
            // centred at 240. With page 2 current, page 0 is at -720 and page 3 at 720.
            EXPECT_FLOAT_EQ(pageX(levels, i), (i - c.page) * 480.0f + 240) << "page " << i;
            Node* dot = levels->getChildByTag(-LevelScene::kPageTag - i);
            ASSERT_NE(dot, nullptr) << "dot " << i;
            const float w = dot->getContentSize().width, spacing = w + 5;
            // The width is read from the dot, so the check holds for a picture of another size. A
            // dot 15 wide in a row of four would give spacing 20, x0 = 205 and a first centre at
            // 212.5.
            const float x0 = (480 - spacing * c.pages) / 2 + 5;
            EXPECT_FLOAT_EQ(dot->getPositionX(), x0 + i * spacing + w / 2) << "dot " << i;
            EXPECT_FLOAT_EQ(dot->getPositionY(), rowY) << "dot " << i;
        }
        // One tag past the last page finds nothing, so there are no spare dots.
        EXPECT_EQ(levels->getChildByTag(-LevelScene::kPageTag - c.pages), nullptr);
        EXPECT_FLOAT_EQ(markerX(levels), dotX(levels, c.page));
        EXPECT_EQ(bridge_->countOf("on_HideNativeAd"), 1);
    }
}

TEST_F(LevelSelectionTest, ButtonsShowLocksStarsAndInChapterNumbers) {
    // Level 65 + i is stored with i stars, so the first four pictures match their index. Level 69
    // is not stored and must show as locked.
    LevelScene* levels = openChapter(2, {{65, 0}, {66, 1}, {67, 2}, {68, 3}});
    ASSERT_NE(levels, nullptr);
    std::vector<Sprite*> first = buttons(levels, 0);
    ASSERT_EQ(first.size(), 16u);
    const char* pictures[] = {"xing0.png", "xing1.png", "xing2.png", "xing3.png", "suo.png"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Sprite* b = first[i];
        EXPECT_EQ(b->getTag(), 65 + i);
        EXPECT_EQ(pictureOf(b), pictures[i]);
        EXPECT_EQ(b->getName(), i < 4 ? "KAI" : "GUAN");
        EXPECT_EQ(b->getLocalZOrder(), 10);
        // The number is the button's first child; a locked button may have no children, so at(0)
        // is guarded.
        auto* number = b->getChildren().empty() ? nullptr : dynamic_cast<Label*>(b->getChildren().at(0));
        if (i < 4) {
            ASSERT_NE(number, nullptr);
            // Numbers restart in each chapter: level 65 shows 1 and level 68 shows 4.
            EXPECT_EQ(number->getString(), std::to_string(i + 1));
            EXPECT_FLOAT_EQ(number->getPositionY(), b->getContentSize().height / 2 + 13);
        } else {
            EXPECT_EQ(number, nullptr);
        }
    }
    // Rows run top to bottom, 110 apart; columns left to right.
    EXPECT_FLOAT_EQ(first[0]->getPositionX(), 75);
    // Four columns of 110 leave 40 of the 480 free, 20 on each side, so the first centre is at 20
    // + 55 = 75 and the fourth at 405.
    EXPECT_FLOAT_EQ(first[3]->getPositionX(), 75 + 3 * 110);
    EXPECT_FLOAT_EQ(first[0]->getPositionY(), 800 - 110 - 110);
    // Index 12 starts the fourth row: 800 - 440 - 110 = 250, against 580 for the first.
    EXPECT_FLOAT_EQ(first[12]->getPositionY(), 800 - 4 * 110 - 110);
}

TEST_F(LevelSelectionTest, ATallScreenSpreadsTheGridAndStillTapsTheRightLevel) {
    // Set before the scene is created, so that the grid is laid out for the taller design size.
    useFrame(Size(1080, 2340));  // design 480 x 1040
    LevelScene* levels = openChapter(1, range(1, 6, 0));
    ASSERT_NE(levels, nullptr);
    std::vector<Sprite*> first = buttons(levels, 0);
    const float gap = 110 / 0.935f;
    // The gap is about 117.65, so the sum is 4.71 + 58.82 = 63.53, cut to 63.
    EXPECT_FLOAT_EQ(first[0]->getPositionX(), 63);  // (480 - 4 gap) / 2 + gap / 2, truncated
    EXPECT_NEAR(first[1]->getPositionX() - first[0]->getPositionX(), gap, 1e-3);
    EXPECT_NEAR(first[0]->getPositionY(), 1040 - gap - 110, 1e-3);
    EXPECT_NEAR(first[4]->getPositionY(), 1040 - 2 * gap - 110, 1e-3);
    // Level 6 is the second button of the second row, so a wrong gap in either direction could hit
    // a neighbour and store another number.
    tap(screenPointOf(levels, 6));
    step();
    EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentLevel, -1), 6);
}

// A store that was never written, or whose level 1 holds a state no play
// writes (a damaged store), still leaves level 1 to play.
TEST_F(LevelSelectionTest, AFreshOrDamagedStoreOpensLevelOneOnly) {
    // The unwritten store must come first: the loop does not restart, so a value stored in one
    // round is still there in the next.
    const std::optional<int> cases[] = {std::nullopt, -2, INT_MIN};
    for (const std::optional<int>& stars : cases) {
        SCOPED_TRACE(stars.value_or(-1));
        if (stars) GameStore::setLevelInt(GameKeys::kXingCurrent, 1, *stars);
        LevelScene* levels = openChapter(1);
        ASSERT_NE(levels, nullptr);
        Node* one = levels->getPage(0)->getChildByTag(1);
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(one->getName(), "KAI");
        EXPECT_EQ(pictureOf(static_cast<Sprite*>(one)), "xing0.png");
        // Level 16 is on page 0 and level 17 on page 1.
        for (int level = 2; level <= 64; ++level)
            EXPECT_EQ(levels->getPage((level - 1) / 16)->getChildByTag(level)->getName(), "GUAN") << level;
        // An unwritten level 1 is normal and needs no log line; the check is for the damaged
        // values.
        if (stars) {
            EXPECT_TRUE(logHas("level 1 holds star state " + std::to_string(*stars)));
        }
    }
}

// 350 - 257 + 1 = 94 levels fill five pages of 16, which leaves 14 for the last.
TEST_F(LevelSelectionTest, ChapterFiveHasNinetyFourButtons) {
    LevelScene* levels = openChapter(5);
    ASSERT_NE(levels, nullptr);
    int total = 0;
    for (int page = 0; page < 6; ++page) total += static_cast<int>(buttons(levels, page).size());
    EXPECT_EQ(total, 94);
    std::vector<Sprite*> last = buttons(levels, 5);
    ASSERT_EQ(last.size(), 14u);
    EXPECT_EQ(last.back()->getTag(), 350);
    EXPECT_EQ(buttons(levels, 0).front()->getTag(), 257);
}

TEST_F(LevelSelectionTest, TheTitleIsTheChapters) {
    LevelScene* levels = openChapter(3);
    ASSERT_NE(levels, nullptr);
    auto* title = dynamic_cast<Sprite*>(findNodeInFile(levels, "title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(pictureOf(title), "leveltitle3_jelly.png");
    // This node gives the row of dots its height but is not itself shown.
    EXPECT_FALSE(findNodeInFile(levels, "dothui")->isVisible());
}

// A page turns once the finger has travelled a quarter of the 480 width, 120: 130 is enough and
// 110 is not. At either end there is no page to turn to, however long the swipe.
TEST_F(LevelSelectionTest, SwipesTurnPagesAndShortOnesSnapBack) {
    struct Case {
        const char* what;
        int startPage;
        float dx;  // the finger's sideways travel (negative: to the left)
        int page;
    } cases[] = {
        {"left past a quarter turns on", 0, -130, 1}, {"left short of a quarter snaps back", 0, -110, 0},
        {"right on the first page stays", 0, 200, 0}, {"right turns back", 2, 200, 1},
        {"left on the last page stays", 3, -300, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Opening levels up to the first one of the start page makes the screen begin there:
        // startPage 2 opens 1 to 33, and 32 / 16 = 2.
        LevelScene* levels = openChapter(1, range(1, 16 * c.startPage + 1, 0));
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->getCurrentPage(), c.startPage);
        // Start below the grid, so a short swipe cannot land on a level.
        const Vec2 from(240, 60);
        std::vector<Vec2> path;
        for (int i = 1; i <= 4; ++i) path.push_back(from + Vec2(c.dx * i / 4, 0));
        drag(from, path);
        // The page number has changed by the frame after the lift, before the slide is over.
        EXPECT_EQ(levels->getCurrentPage(), c.page);
        // Twelve frames at 60 a second last 0.2 s, so the slide has ended when the positions are
        // read.
        step(12);  // the 0.18 s slide
        EXPECT_FLOAT_EQ(pageX(levels, c.page), 240);
        EXPECT_FLOAT_EQ(markerX(levels), dotX(levels, c.page));
        EXPECT_EQ(sceneName(), "LevelScene");
    }
}

TEST_F(LevelSelectionTest, PagesFollowTheFingerExceptPastTheEnds) {
    LevelScene* levels = openChapter(1);
    ASSERT_NE(levels, nullptr);
    touches().touchBegan(0, Vec2(240, 60));
    touches().touchMoved(0, Vec2(300, 60));
    EXPECT_FLOAT_EQ(pageX(levels, 0), 240) << "the first page does not move right";
    touches().touchMoved(0, Vec2(200, 60));
    // Each move counts from the previous touch point, even if that move was refused: 300 to 200 is
    // -100, so 240 becomes 140. Counted from the first touch it would be 200.
    EXPECT_FLOAT_EQ(pageX(levels, 0), 140);
    EXPECT_FLOAT_EQ(pageX(levels, 1), 620);
    touches().touchEnded(0, Vec2(200, 60));
    step(12);
    // The finger lifted 40 left of where it began, short of the 120 that turns a page, so the page
    // returns.
    EXPECT_FLOAT_EQ(pageX(levels, 0), 240);

    restart();
    // The restart ended the old scene, so levels must be fetched again. Level 49 is the first of
    // page 3, the last page.
    levels = openChapter(1, range(1, 49, 0));
    ASSERT_EQ(levels->getCurrentPage(), 3);
    touches().touchBegan(0, Vec2(400, 60));
    touches().touchMoved(0, Vec2(200, 60));
    EXPECT_FLOAT_EQ(pageX(levels, 3), 40);
    touches().touchMoved(0, Vec2(100, 60));
    // At 40 the centre was still right of the edge, so the whole step of -100 was applied. At -60
    // it is past the edge and the next move left is refused.
    EXPECT_FLOAT_EQ(pageX(levels, 3), -60) << "the last page's centre may pass the left edge once";
    touches().touchMoved(0, Vec2(50, 60));
    EXPECT_FLOAT_EQ(pageX(levels, 3), -60);
    // Lifts the finger so that no touch is left open at the end of the test.
    touches().touchEnded(0, Vec2(50, 60));
}

// A finger may slide 9 units and still count as a tap, but not 10. In the playing cases the level
// is on the page shown first, so its button is within reach: 70 is on page 0 of chapter 2 and 350
// on the last page of chapter 5.
TEST_F(LevelSelectionTest, ATapOnAnOpenLevelStoresItAndPlaysIt) {
    struct Case {
        int chapter;
        std::vector<std::pair<int, int>> stars;
        int level;
        float slide;  // sideways travel of the finger before it lifts
        bool plays;
    } cases[] = {
        {1, {}, 1, 0, true},
        {1, {}, 1, 9, true},
        {1, {}, 1, 10, false},
        {1, {}, 2, 0, false},
        {2, {{65, 0}, {70, 2}}, 70, 0, true},
        {5, range(257, 350, 0), 350, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " slide " << c.slide);
        restart();
        LevelScene* levels = openChapter(c.chapter, c.stars);
        ASSERT_NE(levels, nullptr);
        const Vec2 at = screenPointOf(levels, c.level);
        if (c.slide == 0)
            tap(at);
        else
            drag(at, {at - Vec2(c.slide / 2, 0), at - Vec2(c.slide, 0)});
        step();
        // An open level plays after the loading screen's wait.
        EXPECT_EQ(sceneName(), c.plays ? "LOADSCENE" : "LevelScene");
        // Run for the refused taps too, to show that no game starts late.
        step(4 * 60);
        EXPECT_EQ(sceneName(), c.plays ? "GAMESCENE" : "LevelScene");
        EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentLevel, -1), c.plays ? c.level : -1);
        EXPECT_EQ(clicks() > 0, c.plays);
        if (c.plays) {
            auto* game = layer<GameScene_Jelly>();
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->CurLevel, c.level);
            // Playing a level leaves the stored chapter as it was.
            EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentBigLevel, -1), c.chapter);
        }
    }
}

TEST_F(LevelSelectionTest, BackButtonAndBackKeyGoToTheChapterList) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        restart();
        LevelScene* levels = openChapter(2, {{65, 0}});
        ASSERT_NE(levels, nullptr);
        goBack(levels, key);
        EXPECT_EQ(sceneName(), "LevelBigScrollScene");
        EXPECT_EQ(clicks(), 1);
        // Leaving by either way must not store a level.
        EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentLevel, -1), -1);
        ASSERT_NE(layer<LevelBigScrollScene>(), nullptr);
        // Chapter 1 is open without any stored level, and level 65 opens chapter 2.
        EXPECT_EQ(layer<LevelBigScrollScene>()->getUnlockedCount(), 2);
    }
}

}  // namespace
