// The help picture dialog: layout, touch blocking, and its next button handing back to the game layer.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PreloadPictures.h"
#include "dialogs/HintScene.h"
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/Image.h"
#include "engine/io/Texture.h"
#include "engine/ui/Button.h"
#include "tests/game/game/SceneFixture.h"

using engine::Vec2;

namespace {

// Puts help dialogs on a running level, taps them through the engine's touch dispatch and reads
// the result from the game layer's children and flags. startLevel has to come first: it makes the
// layer that open adds to and steps until play is no longer held. A tap is aimed in world
// coordinates, which nextButtonAt works out from the button's parent, so the dialog's own listener
// decides what the touch does. One test leaves the touches aside and compares the button's box
// with the pixels of the picture files.
class HintSceneTest : public SceneTest {
protected:
    // A level in play with no tutorial of its own.
    GameScene_Jelly* startLevel() {
        GameScene_Jelly* g = start(5);
        // The opening holds play through the static blPause. The cap of 600 steps ends the wait
        // even if play is never released, and nothing here tells the two endings apart.
        for (int i = 0; i < 600 && GameScene_Jelly::blPause; ++i) step();
        audio_->clearEvents();
        return g;
    }
    HintScene* open(GameScene_Jelly* g, const std::string& picture) {
        HintScene* hint = HintScene::create(picture);
        // The pointer returned does not own the dialog; a test that looks at it after closing must
        // hold a RefPtr.
        g->addChild(hint, 100);
        return hint;
    }
    int openCount(GameScene_Jelly* g) const {
        int n = 0;
        for (engine::Node* child : g->getChildren()) n += dynamic_cast<HintScene*>(child) != nullptr;
        return n;
    }
    Vec2 nextButtonAt(HintScene* hint) const {
        engine::Button* next = hint->getNextButton();
        return next->getParent()->convertToWorldSpace(next->getPosition());
    }
    void tap(Vec2 at) {
        engine::EventDispatcher* d = engine::Director::getInstance().getEventDispatcher();
        d->touchBegan(3, at);
        d->touchEnded(3, at);
        step();
    }
};

TEST_F(HintSceneTest, ShowsThePictureAboveTheMiddleWithTheNextButtonJustBelowItsCentre) {
    GameScene_Jelly* g = startLevel();
    HintScene* hint = open(g, "level002_help1_jelly.png");
    ASSERT_NE(hint->getPicture(), nullptr);
    EXPECT_EQ(pictureOf(hint->getPicture()), "level002_help1_jelly.png");
    EXPECT_EQ(hint->getPicture()->getPosition(), Vec2(240, 500));

    engine::Button* next = hint->getNextButton();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getName(), HintScene::kNextButton);
    // The top edge lies 15 units below the picture's centre: a button 60 high, anchored at its
    // middle, sits at 455 and reaches up to 485.
    EXPECT_EQ(next->getPosition(), Vec2(240, 500 - next->getContentSize().height / 2 - 15));
    EXPECT_GT(next->getContentSize().height, 0);
    EXPECT_FLOAT_EQ(next->getScale(), 1.0f);
    EXPECT_EQ(next->getParent()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(next->getParent()->getLocalZOrder(), 1);

    engine::Node* dim = hint->getChildByName("DLGBK");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(pictureOf(dim), "dlgbk_jelly.png");
    EXPECT_EQ(dim->getPosition(), Vec2(240, 400));
    // It appears at once, silently.
    EXPECT_TRUE(audio_->effectsPlayed().empty());
    EXPECT_TRUE(hint->getActionManager()->getActionsInTarget(hint).empty());
}

TEST_F(HintSceneTest, TouchesAwayFromTheButtonStayInTheDialog) {
    GameScene_Jelly* g = startLevel();
    HintScene* hint = open(g, "level003_help1_jelly.png");
    const int selectedBefore = static_cast<int>(g->vecSelFruits.size());
    for (Vec2 at : {Vec2(240, 150), Vec2(20, 780), Vec2(240, 500)}) tap(at);
    EXPECT_EQ(openCount(g), 1);
    EXPECT_EQ(hint->getParent(), g);
    EXPECT_EQ(static_cast<int>(g->vecSelFruits.size()), selectedBefore);
    // Without this line the test would also pass if the touches had reached nobody at all.
    EXPECT_TRUE(logHas("dialog takes the touch"));
}

TEST_F(HintSceneTest, EachTapOnNextClosesOneDialogAndResumesTheTutorial) {
    GameScene_Jelly* g = startLevel();
    // Closing takes a dialog off the layer, so the references keep both alive for the checks that
    // follow.
    engine::RefPtr<HintScene> lower(open(g, "level001_help1_jelly.png"));
    engine::RefPtr<HintScene> upper(open(g, "level001_help2_jelly.png"));
    // The state a tutorial is in while its help shows: flag set, hand hidden. Closing has to undo
    // both.
    g->blHelpShown = true;
    g->spHand->setVisible(false);

    // Both dialogs place their button alike, so this point lies on the lower one's too. One dialog
    // left open shows that the tap stopped at the upper one.
    tap(nextButtonAt(upper.get()));
    EXPECT_EQ(openCount(g), 1);
    EXPECT_EQ(upper->getParent(), nullptr);
    EXPECT_EQ(upper->getTouchListener(), nullptr);
    EXPECT_EQ(lower->getParent(), g);
    EXPECT_FALSE(g->blHelpShown);
    EXPECT_TRUE(g->spHand->isVisible());

    tap(nextButtonAt(lower.get()));
    EXPECT_EQ(openCount(g), 0);
    EXPECT_FALSE(GameScene_Jelly::blPause);
    // With no step to show, closing leaves the board undimmed.
    EXPECT_TRUE(g->vecZheYan.empty());
}

TEST_F(HintSceneTest, AMissingPictureStillOffersTheButtonThatCloses) {
    GameScene_Jelly* g = startLevel();
    HintScene* hint = open(g, "no_such_help.png");
    // The dialog keeps touches from the board, so without a button the player could not get out of
    // it.
    ASSERT_NE(hint->getNextButton(), nullptr);
    tap(nextButtonAt(hint));
    EXPECT_EQ(openCount(g), 0);
}

// Every help picture the build writes, by file name.
std::vector<std::filesystem::path> helpPictureFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(VELMORA_ASSET_ROOT)) {
        const std::string name = e.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (name.rfind("level", 0) == 0 && name.find("_help") != std::string::npos) files.push_back(e.path());
    }
    // Directory order is unspecified; sorting keeps the run the same everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

// Drawing and text under the button would be hidden: where the button sits the card must be plain,
// every row one even colour (its gentle top-to-bottom shading aside) and opaque.
TEST_F(HintSceneTest, EveryHelpPictureLeavesTheNextButtonsPlacePlain) {
    GameScene_Jelly* g = startLevel();
    const std::vector<std::filesystem::path> files = helpPictureFiles();
    // With no files found the loop below would check nothing and still pass.
    ASSERT_GE(files.size(), 20u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        HintScene* hint = open(g, file.filename().string());
        engine::Sprite* picture = hint->getPicture();
        ASSERT_NE(picture, nullptr);
        engine::Image image;
        ASSERT_TRUE(image.loadFile(file.string())) << image.error();
        // The button's box in the picture's pixels (rows from the top).
        engine::Button* next = hint->getNextButton();
        const engine::Rect box = next->getBoundingBox();
        const Vec2 low = picture->convertToNodeSpace(next->getParent()->convertToWorldSpace(box.origin));
        const Vec2 high = picture->convertToNodeSpace(
            next->getParent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height)));
        const int x0 = static_cast<int>(low.x), x1 = static_cast<int>(high.x);
        // Node space counts upwards, image rows downwards, so the box's upper edge gives the first
        // row: in a picture 400 high, y from 100 to 160 becomes rows 240 to 300.
        const int top = image.height() - static_cast<int>(high.y),
                  bottom = image.height() - static_cast<int>(low.y);
        // These bounds also keep the pixel indexes below inside the buffer.
        ASSERT_TRUE(x0 >= 0 && x1 <= image.width() && top >= 0 && bottom <= image.height())
            << "the button reaches past the picture";
        const std::vector<uint8_t>& px = image.pixels();
        int worst = 0, worstRow = -1;
        for (int y = top; y < bottom; ++y) {
            // The row's leftmost pixel under the button is its reference, which leaves shading
            // from row to row out of the comparison.
            const uint8_t* first = &px[(static_cast<size_t>(y) * image.width() + x0) * 4];
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(y) * image.width() + x) * 4];
                // Starts from the missing opacity, then takes the largest colour difference: an
                // opaque (200, 180, 90) against (202, 180, 96) gives 6, above the limit of 4.
                int d = 255 - p[3];
                for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(p[k] - first[k]));
                if (d > worst) worst = d, worstRow = y;
            }
        }
        EXPECT_LE(worst, 4) << "drawn under the button, at row " << worstRow;
        // Otherwise the dialogs would pile up on the layer, picture after picture.
        hint->removeFromParent();
    }
}

TEST_F(HintSceneTest, AHelpPictureNotPreloadedLoadsWhenShown) {
    GameScene_Jelly* g = startLevel();
    const std::string picture = "level056_help1_4_jelly.png";
    // Once preloaded, this picture would prove nothing about loading on demand, so the test stops
    // here.
    for (const char* preloaded : kPreloadPictures) ASSERT_NE(picture, preloaded);
    HintScene* hint = open(g, picture);
    ASSERT_NE(hint->getPicture(), nullptr);
    ASSERT_NE(hint->getPicture()->getTexture(), nullptr);
    EXPECT_FALSE(hint->getPicture()->getTexture()->isPlaceholder());
    EXPECT_GT(hint->getPicture()->getTexture()->pixelHeight(), 0);
}

}  // namespace
