// The chapter list: unlocking and star sums from the store, locked chapters, tap versus drag, the way back.
#include <gtest/gtest.h>

#include <climits>

#include "engine/nodefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "menus/LevelBigScrollScene.h"
#include "menus/LevelScene.h"
#include "menus/Menu_Scene.h"
#include "tests/game/menus/MenuFixture.h"

using namespace engine;

namespace {

// Opens the chapter list in a headless world and checks it against a stored progress: which
// chapters are open, what they count, where their items sit and what a finger does to them. Tests
// that need progress write star states to the store first and then open the list, so the screen
// starts from that progress. They read its nodes by chapter and name, or touch a button's centre
// and look at the running scene's name and the stored chapter. Tests that loop over cases call
// restart() first in each round, so a case starts from a fresh world.
class ChapterListTest : public MenuTest {
protected:
    // Null when the running scene holds no such layer, so callers assert on the result before
    // using it.
    LevelBigScrollScene* openList() {
        open(LevelBigScrollScene::createScene());
        return layer<LevelBigScrollScene>();
    }
    // The five items hold nodes of the same names, so the search starts at one chapter's item
    // rather than at the whole list.
    Node* child(LevelBigScrollScene* list, int chapter, const char* name) {
        return findNodeInFile(list->getChapterItem(chapter), name);
    }
    // The centre of a chapter's tap area on the screen.
    Vec2 centreOf(LevelBigScrollScene* list, int chapter) {
        // The qualifier is needed because this class's centreOf hides the fixture's one that takes
        // a node.
        return MenuTest::centreOf(child(list, chapter, "btClick"));
    }
};

// A chapter opens when its first level (65, 129, 193, 257) is stored at 0 or more; chapter 1 is
// open whatever is stored. Each is judged alone: in the last case 5 is open while 2 to 4 stay
// locked. The full count is three stars a level, 64 * 3 = 192, and 94 * 3 = 282 for chapter 5.
// Stored values are clamped before summing, so INT_MAX, -7, 5, INT_MAX give 3 + 0 + 3 + 3 = 9.
TEST_F(ChapterListTest, OpensChaptersByTheirFirstLevelAndSumsTheirStars) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> stars;
        std::vector<const char*> texts;  // per chapter; null when locked
        bool shifted;
    } cases[] = {
        {"fresh store", {}, {"0/192", nullptr, nullptr, nullptr, nullptr}, false},
        {"level 65 unlocked",
         {{1, 3}, {64, 2}, {65, 0}},
         {"5/192", "0/192", nullptr, nullptr, nullptr},
         false},
        {"a star beyond the first level alone does not open",
         {{66, 3}},
         {"0/192", nullptr, nullptr, nullptr, nullptr},
         false},
        {"three open", {{65, 1}, {129, 0}, {190, 2}}, {"0/192", "1/192", "2/192", nullptr, nullptr}, false},
        {"four open", {{65, 0}, {129, 0}, {193, 3}}, {"0/192", "0/192", "0/192", "3/192", nullptr}, true},
        // Values no play writes: each level counts 0 to 3, and a damaged
        // level 1 still leaves chapter 1 open.
        {"stored values out of range",
         {{1, INT_MAX}, {2, -7}, {3, 5}, {4, INT_MAX}, {65, INT_MIN}},
         {"9/192", nullptr, nullptr, nullptr, nullptr},
         false},
        {"level 1 below -1", {{1, -2}}, {"0/192", nullptr, nullptr, nullptr, nullptr}, false},
        {"chapter 5 counts to 350",
         {{257, 3}, {350, 3}, {351, 3}},
         {"0/192", nullptr, nullptr, nullptr, "6/282"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        storeStars(c.stars);
        LevelBigScrollScene* list = openList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(sceneName(), "LevelBigScrollScene");
        int open = 0;
        for (int chapter = 1; chapter <= 5; ++chapter) {
            SCOPED_TRACE(chapter);
            const char* text = c.texts[chapter - 1];
            auto* stars = dynamic_cast<Text*>(child(list, chapter, "lbStarCount"));
            auto* click = dynamic_cast<Button*>(child(list, chapter, "btClick"));
            ASSERT_NE(stars, nullptr);
            ASSERT_NE(click, nullptr);
            EXPECT_EQ(click->getTag(), chapter);
            EXPECT_EQ(click->isEnabled(), text != nullptr);
            EXPECT_EQ(stars->isVisible(), text != nullptr);
            EXPECT_EQ(child(list, chapter, "biglevelcaidai")->isVisible(), text != nullptr);
            EXPECT_EQ(child(list, chapter, "spSuo")->isVisible(), text == nullptr);
            if (text) {
                // Guarded because a locked chapter's expected text is null, which must not be
                // compared with a string.
                EXPECT_EQ(stars->getString(), text);
            }
            open += text != nullptr;
        }
        EXPECT_EQ(list->getUnlockedCount(), open);
        ScrollView* view = list->getScrollView();
        // The container's y with the list scrolled to its top, negative when the content is taller
        // than the view. Four open chapters push it 30 further up; the chapter 5 case has two open
        // and stays at the top.
        const float top = view->getContentSize().height - view->getInnerContainerSize().height;
        EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, c.shifted ? top + 30 : top);
        // Chapter 1 is in sight either way.
        const float first = view->getInnerContainerPosition().y + list->getChapterItem(1)->getPositionY();
        // Chapter 1 sits 105 below the container's top edge, so this comes to the view's height
        // minus 105, or minus 75 when shifted.
        EXPECT_LT(first, view->getContentSize().height);
        EXPECT_GT(first, 0);
    }
}

TEST_F(ChapterListTest, ItemsStackFromTheTopWithTheirOwnPictures) {
    LevelBigScrollScene* list = openList();
    ASSERT_NE(list, nullptr);
    const Size inner = list->getScrollView()->getInnerContainerSize();
    for (int chapter = 1; chapter <= 5; ++chapter) {
        Node* item = list->getChapterItem(chapter);
        EXPECT_EQ(item->getParent(), list->getScrollView()->getInnerContainer());
        // Each item takes a strip 210 high and is placed by its centre: chapter 1 lies 105 below
        // the top, chapter 2 315, chapter 5 945.
        EXPECT_FLOAT_EQ(item->getPositionY(), inner.height - (chapter - 1) * 210 - 105);
        EXPECT_FLOAT_EQ(item->getPositionX(), inner.width / 2);
        auto* card = dynamic_cast<Sprite*>(child(list, chapter, "spButton"));
        ASSERT_NE(card, nullptr);
        EXPECT_NE(card->getTexture()->key().find("biglevelsprite" + std::to_string(chapter) + "_jelly.png"),
                  std::string::npos);
    }
}

// The limit between tap and drag lies between 2 and 3 units of travel, as the two chapter 2 cases
// show. A locked chapter ignores even a still finger.
TEST_F(ChapterListTest, ATapOpensTheChapterAndADragScrollsInstead) {
    struct Case {
        int chapter;
        float moveBy;  // the finger's vertical travel before it lifts
        bool opens;
    } cases[] = {{1, 0, true}, {2, 2, true}, {2, 3, false}, {1, 40, false}, {3, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " moved " << c.moveBy);
        restart();
        // Level 65 opens chapter 2 and leaves chapter 3 locked for the last case.
        storeStars({{65, 0}});
        LevelBigScrollScene* list = openList();
        ASSERT_NE(list, nullptr);
        const Vec2 at = centreOf(list, c.chapter);
        if (c.moveBy == 0)
            tap(at);
        else
            drag(at, {at + Vec2(0, c.moveBy / 2), at + Vec2(0, c.moveBy)});
        // The drag has already run the frame after the lift; this further one lets the new scene
        // take over.
        step();
        EXPECT_EQ(sceneName(), c.opens ? "LevelScene" : "LevelBigScrollScene");
        // The default of -1 shows that a refused tap wrote no chapter at all.
        EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentBigLevel, -1), c.opens ? c.chapter : -1);
        EXPECT_EQ(clicks(), c.opens ? 1 : 0);
        EXPECT_EQ(logHas("Click Level"), c.opens);
        if (c.opens) {
            auto* levels = layer<LevelScene>();
            ASSERT_NE(levels, nullptr);
            EXPECT_EQ(levels->getChapter(), c.chapter);
        }
    }
}

// A drag must not leave the button refusing later touches.
TEST_F(ChapterListTest, TheNextTapAfterADragStillOpens) {
    LevelBigScrollScene* list = openList();
    ASSERT_NE(list, nullptr);
    const Vec2 at = centreOf(list, 1);
    drag(at, {at + Vec2(0, 20)});
    ASSERT_EQ(sceneName(), "LevelBigScrollScene");
    // The centre is taken anew, since the drag may have scrolled the item away from the old point.
    tap(centreOf(list, 1));
    step();
    EXPECT_EQ(sceneName(), "LevelScene");
}

TEST_F(ChapterListTest, BackButtonAndBackKeyGoToTheMainMenu) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        restart();
        LevelBigScrollScene* list = openList();
        ASSERT_NE(list, nullptr);
        goBack(list, key);
        EXPECT_NE(layer<Menu_Scene>(), nullptr) << sceneName();
        // Key and button alike sound one click.
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentBigLevel, -1), -1) << "no chapter chosen";
    }
}

}  // namespace
