// Play starting after the opening dialog: a board with no possible chain is reshuffled before the first move.
#include <algorithm>

#include "dialogs/GifLayer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodefile/Timeline.h"
#include "tests/game/game/SceneFixture.h"

namespace {

class StartPlayTest : public SceneTest {
protected:
    int reshuffleSounds() const {
        const auto played = audio_->effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), "chongxinbuju_jelly.mp3"));
    }
    static GifLayer* gifOf(GameScene_Jelly* g) {
        for (engine::Node* child : g->getChildren())
            if (auto* gift = dynamic_cast<GifLayer*>(child)) return gift;
        return nullptr;
    }
};

TEST_F(StartPlayTest, EitherOpeningDialogChecksTheBoardForAChainWhenItCloses) {
    // Two pieces never make a chain; three of one fixed kind always do.
    std::vector<CellCode> chain = rect(0, 0, 1, 2);
    for (int y = 0; y < 3; ++y) chain.push_back({8, y, 42});
    const struct {
        const char* what;
        std::vector<CellCode> cells;
        bool gift;
        int reshuffles;
    } cases[] = {
        {"no chain, target intro", rect(0, 0, 1, 2), false, 1},
        {"a chain, target intro", chain, false, 0},
        {"no chain, gift", rect(0, 0, 1, 2), true, 1},
        {"a chain, gift", chain, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        audio_->clearEvents();
        bridge_->setAnswer("hasGif", c.gift ? 1 : 0);
        useLevel("1[25#4|1:10]500", c.cells);
        GameScene_Jelly* g = start(5);
        ASSERT_EQ(g->blShowGif, c.gift);
        // Nothing is checked while the opening dialog is up.
        step(60);
        EXPECT_EQ(g->ReshuffleCount, 0);
        if (c.gift) {
            GifLayer* gift = gifOf(g);
            ASSERT_NE(gift, nullptr);
            step(180);
            EXPECT_EQ(g->ReshuffleCount, 0);
            gift->menuPlayCallback(engine::findNodeInFile(gift->getDialogNode(), "btClose"));
        } else {
            for (int i = 0; i < 120 && GameScene_Jelly::blPause; ++i) step();
        }
        EXPECT_FALSE(GameScene_Jelly::blPause);
        EXPECT_EQ(g->ReshuffleCount, c.reshuffles);
        EXPECT_EQ(reshuffleSounds(), c.reshuffles);
        EXPECT_EQ(g->NoLinkCount, c.reshuffles);
        EXPECT_EQ(g->DownCount > 0, c.reshuffles > 0);  // the pieces swap places
        step(40);
        // The landed reshuffle is checked again, and reshuffles once more.
        EXPECT_EQ(g->ReshuffleCount, 2 * c.reshuffles);
    }
}

TEST_F(StartPlayTest, ABoardWithNoChainAtTheStartEndsWithTheBannerAfterThreeReshuffles) {
    // Two pieces: no reshuffle can make a chain of them.
    useLevel("1[25#4|1:10]500", rect(0, 0, 1, 2));
    GameScene_Jelly* g = start(5);
    for (int i = 0; i < 120 && GameScene_Jelly::blPause; ++i) step();
    ASSERT_FALSE(GameScene_Jelly::blPause);
    for (int i = 0; i < 600 && g->GameOverArg < 0; ++i) step();
    EXPECT_EQ(g->ReshuffleCount, 3);
    EXPECT_EQ(reshuffleSounds(), 3);
    EXPECT_EQ(g->NoLinkCount, 4);
    EXPECT_EQ(g->GameOverArg, 0);
}

}  // namespace
