// Level set-up: the scene, HUD binding, board geometry, border and music.
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "tests/game/game/SceneFixture.h"

using engine::Vec2;

class SetupTest : public SceneTest {};

TEST_F(SetupTest, SceneHoldsAPausedLevelAndReportsItsStart) {
    // Set to true beforehand so that the EXPECT_FALSE below can pass only if starting a scene
    // clears the flag.
    GameScene_Jelly::blVideo = true;
    GameScene_Jelly* g = start(35);
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    EXPECT_EQ(scene->getName(), "GAMESCENE");
    EXPECT_TRUE(GameScene_Jelly::blPause);
    EXPECT_FALSE(GameScene_Jelly::blVideo);
    EXPECT_FALSE(g->blShowGif);
    EXPECT_EQ(g->CurLevel, 35);
    EXPECT_EQ(g->MoveCount, 25);
    EXPECT_EQ(g->TargetCount[FT_DjMao], 4);
    ASSERT_EQ(g->vecMuBiao.size(), 1u);
    EXPECT_EQ(g->vecMuBiao[0]->MuType, FT_DjMao);
    EXPECT_EQ(bridge_->countOf("RunGameStart"), 1);
    // Looking at the last recorded call also requires that nothing else reached the bridge after
    // the start report, which carries the level number.
    EXPECT_EQ(bridge_->calls().back().text(), "RunGameStart(I)V 35");
    EXPECT_EQ(g->nodeBoard->getLocalZOrder(), 5);
    EXPECT_EQ(g->getChildByName("DLGBK"), g->spDlgBk);
    EXPECT_FALSE(g->spDlgBk->isVisible());
    g->ShowDlgBk();
    EXPECT_TRUE(g->spDlgBk->isVisible());
    EXPECT_EQ(g->layerTarge->getLocalZOrder(), 100);
    EXPECT_TRUE(g->layerTarge->isVisible());
    EXPECT_EQ(g->spHand->getParent(), g->nodeBoard);
    EXPECT_FALSE(g->spHand->isVisible());
    EXPECT_EQ(g->lbNumberPaddle->getString(), "0");
    EXPECT_EQ(audio_->musicPlaying(), "");
}

TEST_F(SetupTest, GameMusicStartsWhenTheMenuTrackWasPlaying) {
    GameStore::setInt(GameKeys::kBackgroundMusic, 0);
    start(2);
    EXPECT_EQ(audio_->musicPlaying(), "gamemusic_jelly.mp3");
    EXPECT_EQ(GameStore::getInt(GameKeys::kBackgroundMusic, -1), 1);
    // The first start left 1 in the store. With the music stopped by hand, a second start that
    // looked at anything but that key would begin the track again; silence shows that the stored 1
    // is enough to leave the music alone.
    audio_->stopMusic();
    start(2);
    EXPECT_EQ(audio_->musicPlaying(), "");
}

TEST_F(SetupTest, HudShowsLevelWithinItsChapter) {
    GameStore::setInt(GameKeys::kCurrentBigLevel, 2);
    GameScene_Jelly* g = start(69);
    auto* level = dynamic_cast<engine::Text*>(g->nodeDing->getChildByName("lbLevel"));
    ASSERT_NE(level, nullptr);
    // The label counts within the chapter: 69 - 64 = 5, so chapter 2 begins at level 65.
    EXPECT_EQ(level->getString(), "2-5");
    auto* pause = dynamic_cast<engine::Button*>(g->nodeDing->getChildByName("btPause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isPressedActionEnabled());
    EXPECT_FLOAT_EQ(pause->getZoomScale(), -0.1f);
    EXPECT_EQ(g->lbScore->getString(), "0");
    ASSERT_NE(g->barStar, nullptr);
    EXPECT_FLOAT_EQ(g->barStar->getPercent(), 0);
    EXPECT_FLOAT_EQ(g->barStar->getAnchorPoint().x, 0.5f);
    for (engine::Node* star : {g->spStar11, g->spStar21, g->spStar31}) {
        ASSERT_NE(star, nullptr);
        EXPECT_FALSE(star->isVisible());
    }
    EXPECT_FALSE(g->lbTarge->isVisible());  // no score target on level 69
    // The view is 800 high and 80 is half of the 160 height checked next.
    EXPECT_FLOAT_EQ(g->nodeDing->getPositionY(), 800 - 80);
    EXPECT_FLOAT_EQ(g->nodeDing->getContentSize().height, 160);
}

// The stored chapter is used only when it holds the level. Otherwise the level's own chapter is
// shown and one line is logged. An absent key acts like a stored 1: level 35 then passes silently,
// while level 69 logs the same mismatch as with 1. In chapter 5 the label subtracts 256, so 350
// gives 5-94 and 451 gives 5-195.
TEST_F(SetupTest, AStoredChapterThatDoesNotHoldTheLevelGivesWayToTheLevelsOwn) {
    struct Case {
        int level, stored;  // stored chapter; -100: the key is absent
        const char* label;
        bool logged;
    } cases[] = {
        {35, 0, "1-35", true},  {35, 9, "1-35", true},     {35, -1, "1-35", true},   {35, 2, "1-35", true},
        {35, 1, "1-35", false}, {35, -100, "1-35", false}, {69, 1, "2-5", true},     {350, 4, "5-94", true},
        {257, 5, "5-1", false}, {451, 1, "5-195", true},   {483, 5, "5-227", false}, {69, -100, "2-5", true},
    };
    for (const Case& c : cases) {
        // A new store per case keeps the previous case's chapter from leaking in, which the -100
        // rows depend on to have no key at all.
        engine::Store::setShared(engine::Store::openInMemory());
        if (c.stored != -100) GameStore::setInt(GameKeys::kCurrentBigLevel, c.stored);
        log_.clear();
        GameScene_Jelly* g = start(c.level);
        ASSERT_NE(g, nullptr) << c.level;
        auto* label = dynamic_cast<engine::Text*>(g->nodeDing->getChildByName("lbLevel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.label) << c.level << " in " << c.stored;
        EXPECT_EQ(logCount("does not hold level " + std::to_string(c.level)), c.logged ? 1 : 0)
            << c.level << " in " << c.stored;
        // The key is read, not rewritten.
        EXPECT_EQ(GameStore::getInt(GameKeys::kCurrentBigLevel, -100), c.stored);
    }
}

TEST_F(SetupTest, TheScalingLinesOfASetUpAreLoggedOnlyTheFirstTime) {
    // A frame no other test here uses, so these values are new to the helpers.
    engine::View* view = engine::View::create("Velmora", engine::Size(480, 1000));
    view->setDesignResolutionSize(480, 1000, engine::ResolutionPolicy::SHOW_ALL);
    engine::Director::getInstance().setView(view);
    start(35);
    // The frame is measured against 480 x 800: 480 / 480 = 1 and 1000 / 800 = 1.25.
    EXPECT_GT(logCount("x:1.000000  y:1.250000"), 0);
    log_.clear();
    start(35);
    // A different level in the same frame yields the same scaling values, so it must stay quiet
    // too.
    start(36);
    EXPECT_EQ(logCount("x:"), 0);
}

// Seven and eight rows are centred at (800 - 60 * rows) / 2, which is 190 and 160. Nine rows would
// centre at 130 but end 35 lower at 95, with the smaller scale. Eight rows drop by the same 35, to
// 125, once the HUD is lowered by 30, while seven rows keep 190 even with a drop of 200.
TEST_F(SetupTest, BoardGeometryCentresColumnsAndKeepsClearOfTheHud) {
    struct Case {
        int rows;
        float hudDrop, originY, boardScale;
    } cases[] = {
        {7, 0, 190, 0.98f}, {8, 0, 160, 0.98f}, {9, 0, 95, 0.8f}, {8, 30, 125, 0.98f}, {7, 200, 190, 0.98f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, HUD lowered by " + std::to_string(c.hudDrop));
        useLevel("1[25#4|1:10]500", rect(2, 0, 5, c.rows));
        GameScene_Jelly* g = start(1);
        if (c.hudDrop > 0) {
            g->nodeDing->setPositionY(g->nodeDing->getPositionY() - c.hudDrop);
            // The geometry is computed a second time here, against the moved HUD. Setting the
            // scale first keeps the value checked below independent of what start() left.
            g->BoardScale = 0.98f;
            g->computeGeometry();
        }
        EXPECT_FLOAT_EQ(g->OriginX, 0);  // (480 - 5 * 60) / 2 + 30 - 2 * 60
        EXPECT_FLOAT_EQ(g->OriginY, c.originY);
        EXPECT_FLOAT_EQ(g->BoardScale, c.boardScale);
        EXPECT_EQ(g->MinCol, 2);
        EXPECT_EQ(g->MaxCol, 6);
        EXPECT_EQ(g->MinRow, 0);
        EXPECT_EQ(g->MaxRow, c.rows - 1);
        // The node is compared only as start() placed it, not after the extra computeGeometry
        // call. Its position keeps the scaled 480 x 800 area centred: a scale of 0.8 gives (48,
        // 80).
        if (c.hudDrop == 0) {
            float s = c.boardScale;
            EXPECT_FLOAT_EQ(g->nodeBoard->getScale(), s);
            EXPECT_FLOAT_EQ(g->nodeBoard->getPositionX(), (480 - s * 480) / 2);
            EXPECT_FLOAT_EQ(g->nodeBoard->getPositionY(), (800 - s * 800) / 2);
        }
        EXPECT_FLOAT_EQ(g->getPostionByVec2(3, 2).x, g->OriginX + 180);
        // Cell centres lie at OriginY + 60 * row, as the border tests use them; the position
        // returned here is half a cell lower.
        EXPECT_FLOAT_EQ(g->getPostionByVec2(3, 2).y, g->OriginY + 120 - 30);
    }
}

TEST_F(SetupTest, WallCellsCountForTheBoundingBox) {
    useLevel("1[25#4|1:10]500", {{0, 0, 2}, {1, 0, 1}});
    GameScene_Jelly* g = start(1);
    EXPECT_EQ(g->MaxCol, 1);
    // Two columns give (480 - 120) / 2 + 30 = 210. If the wall cell were ignored, a single column
    // would give 240.
    EXPECT_FLOAT_EQ(g->OriginX, 210);
}

TEST_F(SetupTest, TallBoardsShowTheirTopNineRowsFirst) {
    useLevel("1[25#4|1:10]500", rect(0, 0, 9, 18));
    GameScene_Jelly* g = start(1);
    EXPECT_EQ(g->TopRow, 17);
    EXPECT_EQ(g->MinRow, 9);
    EXPECT_EQ(g->MaxRow, 17);
    EXPECT_FLOAT_EQ(g->OriginY, 95);
    EXPECT_FLOAT_EQ(g->BoardScale, 0.98f);
    const float y0 = g->nodeBoard->getPositionY();
    step(30);
    // Halfway checks: after 30 frames the board must be moving but not yet there, so a jump
    // straight to the end fails. The full way is 9 rows * 60 = 540, reached by frame 75.
    EXPECT_GT(g->nodeBoard->getPositionY(), y0 - 540);
    EXPECT_LT(g->nodeBoard->getPositionY(), y0);
    step(45);
    EXPECT_NEAR(g->nodeBoard->getPositionY(), y0 - 540, 0.01);
}

class BorderTest : public SceneTest {
protected:
    // Each call starts a new scene, so the tests finish with one layer before they ask for the
    // next.
    GameScene_Jelly* board(const std::vector<CellCode>& cells) {
        useLevel("1[25#4|1:10]500", cells);
        return start(1);
    }
    size_t count(GameScene_Jelly* g, int z, const char* picture) {
        return boardSprites(g, z, picture).size();
    }
};

TEST_F(BorderTest, SingleCellGetsFourEdgesAndFourCorners) {
    GameScene_Jelly* g = board({{4, 4, 2}});
    // Cell (4, 4) is centred 4 * 60 = 240 from the origin. The 30.5 offsets below are half a cell
    // plus 0.5.
    const float px = g->OriginX + 240, py = g->OriginY + 240;
    struct Piece {
        const char* picture;
        int z;
        float x, y, rotation;
    } pieces[] = {
        {"b2_fruit.png", 2, px, py - 30.5f, 0},           {"b2_fruit.png", 2, px, py + 30.5f, 180},
        {"b2_fruit.png", 2, px - 30.5f, py, 90},          {"b2_fruit.png", 2, px + 30.5f, py, -90},
        {"b1_fruit.png", 5, px - 30.5f, py + 30.5f, 180}, {"b1_fruit.png", 5, px + 30.5f, py + 30.5f, -90},
        {"b1_fruit.png", 5, px + 30.5f, py - 30.5f, 0},   {"b1_fruit.png", 5, px - 30.5f, py - 30.5f, 90},
    };
    for (const Piece& p : pieces) {
        engine::Node* n = boardSpriteAt(g, p.z, Vec2(p.x, p.y));
        ASSERT_NE(n, nullptr) << p.picture << " at " << p.x << "," << p.y;
        EXPECT_EQ(pictureOf(n), p.picture);
        EXPECT_FLOAT_EQ(n->getRotation(), p.rotation);
        EXPECT_FLOAT_EQ(n->getScale(), 0.48f);
    }
    // The totals rule out extra or doubled pieces, which the lookups by position would not notice.
    // Inner corners use z-order 3 and joints 6, and a lone cell has neither.
    EXPECT_EQ(boardSprites(g, 2).size(), 4u);
    EXPECT_EQ(boardSprites(g, 5).size(), 4u);
    EXPECT_EQ(boardSprites(g, 3).size(), 0u);
    EXPECT_EQ(boardSprites(g, 6).size(), 0u);
}

TEST_F(BorderTest, CellsTouchingAtACornerShareOneJoint) {
    GameScene_Jelly* g = board({{1, 1, 2}, {2, 2, 2}});
    ASSERT_EQ(count(g, 6, "b2x_fruit.png"), 1u);
    engine::Node* joint = boardSprites(g, 6)[0];
    // The cells are centred at 60 and 120, so they touch at 90 on both axes.
    EXPECT_FLOAT_EQ(joint->getPositionX(), g->OriginX + 90);
    EXPECT_FLOAT_EQ(joint->getPositionY(), g->OriginY + 90);
    EXPECT_FLOAT_EQ(joint->getRotation(), 0);
    // The short pieces step 5 away from the touching point.
    const float x1 = g->OriginX + 60, y1 = g->OriginY + 60, x2 = g->OriginX + 120, y2 = g->OriginY + 120;
    // A missing sprite comes back as null, for which pictureOf gives an empty name, so the
    // comparison fails instead of crashing.
    EXPECT_EQ(pictureOf(boardSpriteAt(g, 2, Vec2(x1 - 5, y1 + 30.5f))), "b22_fruit.png");
    EXPECT_EQ(pictureOf(boardSpriteAt(g, 2, Vec2(x1 + 30.5f, y1 - 5))), "b22_fruit.png");
    EXPECT_EQ(pictureOf(boardSpriteAt(g, 2, Vec2(x2 + 5, y2 - 30.5f))), "b22_fruit.png");
    EXPECT_EQ(pictureOf(boardSpriteAt(g, 2, Vec2(x2 - 30.5f, y2 + 5))), "b22_fruit.png");
    // Of the eight edges, the two of each cell that meet at the touching point are short, leaving
    // four long ones. Of the eight corners, the joint replaces two, leaving six.
    EXPECT_EQ(count(g, 2, "b22_fruit.png"), 4u);
    EXPECT_EQ(count(g, 2, "b2_fruit.png"), 4u);
    EXPECT_EQ(count(g, 5, "b1_fruit.png"), 6u);
    EXPECT_EQ(boardSprites(g, 3).size(), 0u);

    // Mirrored, the joint is the top-right corner of the absent cell.
    GameScene_Jelly* m = board({{2, 1, 2}, {1, 2, 2}});
    ASSERT_EQ(count(m, 6, "b2x_fruit.png"), 1u);
    EXPECT_FLOAT_EQ(boardSprites(m, 6)[0]->getPositionX(), m->OriginX + 90);
    // The joint stands at the same point for both diagonals; only this quarter turn tells them
    // apart.
    EXPECT_FLOAT_EQ(boardSprites(m, 6)[0]->getRotation(), 90);
}

TEST_F(BorderTest, InnerCornersNeedThreePresentNeighbours) {
    GameScene_Jelly* row = board({{0, 1, 2}, {1, 1, 2}, {2, 1, 2}, {1, 0, 1}});
    EXPECT_EQ(boardSprites(row, 3).size(), 0u);
    // Three edges above, three below and one at each end make eight.
    EXPECT_EQ(count(row, 2, "b2_fruit.png"), 8u);  // the wall below reads as absent

    GameScene_Jelly* l = board({{0, 1, 2}, {1, 1, 2}, {2, 1, 2}, {0, 0, 41}});
    // Code 41 is a cell without a piece, yet it counts as present, unlike the wall. The absent
    // cell (1, 0) therefore has three present neighbours: (0, 0), (0, 1) and (1, 1).
    ASSERT_EQ(boardSprites(l, 3).size(), 1u);
    engine::Node* corner = boardSprites(l, 3)[0];
    EXPECT_EQ(pictureOf(corner), "b3_fruit.png");
    // The absent cell is centred at (60, 0), so 29.5 places the piece just inside its top-left
    // corner.
    EXPECT_FLOAT_EQ(corner->getPositionX(), l->OriginX + 60 - 29.5f);
    EXPECT_FLOAT_EQ(corner->getPositionY(), l->OriginY + 29.5f);
    EXPECT_FLOAT_EQ(corner->getRotation(), 180);
}

TEST_F(SetupTest, ListenersLeaveWithTheLayer) {
    GameScene_Jelly* g = start(2);
    // Taken while the layer is alive, because g must not be used once the scene has been replaced.
    engine::EventDispatcher* dispatcher = g->getEventDispatcher();
    // Shows first that the key does reach a living layer; without this, the silence checked at the
    // end would prove nothing.
    dispatcher->keyReleased(engine::KeyCode::KEY_BACK);
    EXPECT_TRUE(logHas("onPause"));
    log_.clear();

    engine::Director::getInstance().replaceScene(engine::Scene::create());
    step(3);  // the old scene and its layer are gone
    dispatcher->keyReleased(engine::KeyCode::KEY_BACK);
    // The custom event and the touches have no expectation of their own. They are sent because a
    // listener left behind would run on a layer that no longer exists.
    dispatcher->dispatchCustomEvent("custom_event_blockclear", nullptr);
    dispatcher->touchBegan(1, Vec2(240, 300));
    dispatcher->touchEnded(1, Vec2(240, 300));
    EXPECT_FALSE(logHas("onPause"));
}
