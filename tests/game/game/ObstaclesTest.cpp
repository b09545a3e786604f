// Obstacle damage: ice, link ice, mud, monsters, floors, fences and the hidden-picture reveal.
#include "tests/game/game/BoardPropsSupport.h"

using engine::Vec2;

class ObstaclesTest : public BoardPropsTest {
protected:
    // Effects of the obstacle family play in the game layer at z-order 25.
    static int effectsAt(GameScene_Jelly* g, Vec2 position) { return layerNodesAt(g, 25, position); }
    // A new clear: the cells hit so far are forgotten, as on a release.
    static void nextClear(GameScene_Jelly* g) { g->vecZhangAiPos.clear(); }
};

TEST_F(ObstaclesTest, IceOnTheClearedCellTakesOneHitPerClear) {
    for (bool target : {false, true}) {
        SCOPED_TRACE(target ? "ice target" : "no ice target");
        audio_->clearEvents();
        GameScene_Jelly* g = board9x9({{4, 4, 6}}, target ? "1[25#4|14:0]500" : "1[25#4|1:10]500");
        FruitBlock_Jelly* ice = g->BlockMap[4][4];
        JellyMode* piece = g->ModeMap[4][4];
        const Vec2 at = ice->getPosition();

        g->ProcessZhangAi_Jelly(4, 4);
        g->ProcessZhangAi_Jelly(4, 4);
        EXPECT_EQ(ice->GetIndex(), 1);
        EXPECT_EQ(pictureOf(ice), "ice1_jelly.png");
        EXPECT_EQ(played("bingclear_jelly.mp3"), 1);
        EXPECT_EQ(effectsAt(g, at), 1);

        nextClear(g);
        g->ProcessZhangAi_Jelly(4, 4);
        EXPECT_EQ(g->BlockMap[4][4], nullptr);
        EXPECT_EQ(ice->getParent(), nullptr);
        // The piece stays and links again.
        EXPECT_EQ(g->ModeMap[4][4], piece);
        EXPECT_EQ(g->FruitMap[4][4], piece->GetType());
        // With a target the block flies there instead of breaking in place.
        EXPECT_EQ(played("bingclear_jelly.mp3"), target ? 1 : 2);
        EXPECT_EQ(effectsAt(g, at), target ? 1 : 2);
    }
}

TEST_F(ObstaclesTest, LinkIceIsHitEveryTimeItsCellClearsAndShieldsItsNeighbours) {
    // Link ice of two layers at (4, 4), plain ice beside it at (3, 4).
    GameScene_Jelly* g = board9x9({{4, 4, 12}, {3, 4, 5}});
    FruitBlock_Jelly* link = g->BlockMap[4][4];
    JellyMode* piece = g->ModeMap[4][4];

    g->ProcessZhangAi_Jelly(4, 4);
    EXPECT_EQ(link->GetIndex(), 1);
    ASSERT_EQ(boardSprites(g, 25, "bing2_2_01_jelly.png").size(), 1u);
    EXPECT_EQ(g->ActionCount, 0);

    g->ProcessZhangAi_Jelly(4, 4);  // the same clear again
    EXPECT_EQ(link->GetIndex(), 0);
    EXPECT_FALSE(link->isVisible());
    EXPECT_EQ(g->ActionCount, 1);
    EXPECT_EQ(g->BlockMap[4][4], link) << "the cell stays covered until the break has played";
    for (int i = 0; i < 180 && g->ActionCount > 0; ++i) step();
    EXPECT_EQ(g->ActionCount, 0);
    EXPECT_EQ(g->BlockMap[4][4], nullptr);
    EXPECT_EQ(g->FruitMap[4][4], piece->GetType());
    EXPECT_EQ(g->ModeMap[4][4], piece);
    EXPECT_TRUE(boardSprites(g, 25, "bing2_2_01_jelly.png").empty());
    EXPECT_EQ(g->BlockMap[3][4]->GetIndex(), 1);
}

TEST_F(ObstaclesTest, MudBreaksLayerByLayerAndEmptiesItsCell) {
    GameScene_Jelly* g = board9x9({{2, 2, 18}});
    FruitBlock_Jelly* mud = g->BlockMap[2][2];
    const Vec2 at = mud->getPosition();
    g->ProcessZhangAi_Jelly(2, 2);
    EXPECT_EQ(mud->GetIndex(), 1);
    EXPECT_EQ(played("nikuaiclear_jelly.mp3"), 1);
    EXPECT_EQ(g->FruitMap[2][2], 101);

    nextClear(g);
    g->ProcessZhangAi_Jelly(2, 2);
    EXPECT_EQ(g->BlockMap[2][2], nullptr);
    EXPECT_EQ(g->FruitMap[2][2], -1);
    EXPECT_EQ(mud->getParent(), nullptr);
    EXPECT_EQ(played("nikuaiclear_jelly.mp3"), 2);
    EXPECT_EQ(effectsAt(g, at), 2);
}

TEST_F(ObstaclesTest, MonsterIsRemovedByOneHit) {
    for (bool target : {false, true}) {
        SCOPED_TRACE(target ? "monster target" : "no monster target");
        audio_->clearEvents();
        GameScene_Jelly* g = board9x9({{6, 6, 19}}, target ? "1[25#4|19:0]500" : "1[25#4|1:10]500");
        FruitBlock_Jelly* monster = g->BlockMap[6][6];
        const Vec2 at = monster->getPosition();
        EXPECT_FALSE(g->blGuaiWuDone);
        g->ProcessZhangAi_Jelly(6, 6);
        EXPECT_EQ(g->BlockMap[6][6], nullptr);
        EXPECT_EQ(g->FruitMap[6][6], -1);
        EXPECT_EQ(monster->getParent(), nullptr);
        EXPECT_TRUE(g->blGuaiWuDone);
        EXPECT_EQ(played("guaiwuclear_jelly.mp3"), 1);
        EXPECT_EQ(effectsAt(g, at), target ? 0 : 1);
    }
}

TEST_F(ObstaclesTest, NeighboursTakeOneHitPerClearUnlessFenced) {
    // Two-layer ice at (4, 4); one-layer ice at (6, 6) behind a fence on
    // the left edge of (7, 6) (tile row 20 is board row 6).
    GameScene_Jelly* g = board9x9({{4, 4, 6}, {6, 6, 5}}, "1[25#4|1:10]500", makeTmx({}, {{7, 20, 30}}));
    ASSERT_TRUE(fenceTestBuilt(g)) << "the link rules' fence test is missing";
    g->ProcessZhangAi_Jelly(3, 4);
    g->ProcessZhangAi_Jelly(4, 5);
    EXPECT_EQ(g->BlockMap[4][4]->GetIndex(), 1);
    g->ProcessZhangAi_Jelly(7, 6);
    ASSERT_NE(g->BlockMap[6][6], nullptr);
    EXPECT_EQ(g->BlockMap[6][6]->GetIndex(), 1);
    nextClear(g);
    g->ProcessZhangAi_Jelly(5, 4);
    EXPECT_EQ(g->BlockMap[4][4], nullptr);
}

TEST_F(ObstaclesTest, FencesLoseALayerPerPassAndOpenAtZero) {
    // Around (4, 4): top edge 2 layers, bottom edge (top of (4, 3)) 1 layer,
    // left edge 2 layers, right edge (left of (5, 4)) unbreakable.
    GameScene_Jelly* g =
        board9x9({}, "1[25#4|1:10]500", makeTmx({{4, 22, 28}, {4, 23, 24}}, {{4, 22, 30}, {5, 22, 34}}));
    ASSERT_EQ(g->HengLineMap[4][4], 2);
    ASSERT_EQ(g->HengLineMap[4][3], 1);
    ASSERT_EQ(g->ShuLineMap[4][4], 2);
    ASSERT_EQ(g->ShuLineMap[5][4], 99);
    FruitLine_Jelly* top = g->HengLineSprites[4][4];
    FruitLine_Jelly* bottom = g->HengLineSprites[4][3];
    FruitLine_Jelly* wall = g->ShuLineSprites[5][4];
    const Vec2 topAt = top->getPosition(), bottomAt = bottom->getPosition();

    g->ProcessShuXian_Jelly(4, 4);
    EXPECT_EQ(top->GetIndex(), 1);
    EXPECT_EQ(g->HengLineMap[4][4], 2);  // still closed: the map follows only when a fence goes
    EXPECT_EQ(g->HengLineSprites[4][3], nullptr);
    EXPECT_EQ(bottom->getParent(), nullptr);
    EXPECT_EQ(g->HengLineMap[4][3], -1);
    EXPECT_EQ(g->ShuLineSprites[4][4]->GetIndex(), 1);
    EXPECT_EQ(played("fengmi.mp3"), 3);
    EXPECT_EQ(effectsAt(g, topAt), 1);
    EXPECT_EQ(effectsAt(g, bottomAt), 1);
    EXPECT_EQ(effectsAt(g, wall->getPosition()), 0);

    // Every pass hits again, also within one clear.
    g->ProcessShuXian_Jelly(4, 4);
    EXPECT_EQ(g->HengLineSprites[4][4], nullptr);
    EXPECT_EQ(g->ShuLineSprites[4][4], nullptr);
    EXPECT_EQ(g->HengLineMap[4][4], -1);
    EXPECT_EQ(g->ShuLineMap[4][4], -1);
    for (int i = 0; i < 5; ++i) g->ProcessShuXian_Jelly(4, 4);
    EXPECT_EQ(g->ShuLineSprites[5][4], wall);
    EXPECT_EQ(wall->GetIndex(), 99);
    EXPECT_EQ(g->ShuLineMap[5][4], 99);
    EXPECT_EQ(played("fengmi.mp3"), 5);
}

TEST_F(ObstaclesTest, FloorUnderAnUncoveredPieceWearsDown) {
    for (bool target : {false, true}) {
        SCOPED_TRACE(target ? "land target" : "no land target");
        audio_->clearEvents();
        // Land 2 at (1, 1), land 1 at (2, 1), ice over land at (3, 1).
        GameScene_Jelly* g =
            board9x9({{1, 1, 4}, {2, 1, 3}, {3, 1, 7}}, target ? "1[25#4|17:0]500" : "1[25#4|1:10]500");
        g->ProcessDiBlock_Jelly(1, 1);
        EXPECT_EQ(g->DiBlockMap[1][1]->GetIndex(), 1);
        EXPECT_EQ(played("dibanclear.mp3"), 1);

        FruitBlock_Jelly* land = g->DiBlockMap[2][1];
        const Vec2 at = land->getPosition();
        g->ProcessDiBlock_Jelly(2, 1);
        EXPECT_EQ(g->DiBlockMap[2][1], nullptr);
        EXPECT_EQ(land->getParent(), nullptr);
        EXPECT_EQ(played("dibanclear.mp3"), target ? 1 : 2);
        EXPECT_EQ(effectsAt(g, at), target ? 0 : 1);

        g->ProcessDiBlock_Jelly(3, 1);
        EXPECT_EQ(g->DiBlockMap[3][1]->GetIndex(), 1) << "a covered piece's floor is spared";
    }
}

TEST_F(ObstaclesTest, HiddenPictureIsRevealedOnceAfterItsLastCover) {
    const std::string groups =
        "<objectgroup name=\"objhide\">" + polyObject({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, "name=\"hidepic1\"") +
        polyObject({{5, 5}, {6, 5}, {5, 6}, {6, 6}}, "name=\"hidepic2\"") + "</objectgroup>";
    GameScene_Jelly* g = board9x9({}, "1[25#4|1:10]500", makeTmx({}, {}, groups));
    JellyMuBiao* target = nullptr;
    for (JellyMuBiao* widget : g->vecMuBiao)
        if (widget->MuType == FT_HideImg) target = widget;
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->Count, 2);
    engine::RefPtr<engine::Sprite> picture = g->vecHideImgs[0];  // held: it leaves the board
    const Vec2 corner = picture->getPosition();
    const engine::Size size = picture->getContentSize();

    const std::pair<int, int> covers[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (auto [x, y] : covers) {
        EXPECT_FALSE(g->Test_HideImgClear());
        g->ProcessDiBlock_Jelly(x, y);
        EXPECT_EQ(g->DiBlockMap[x][y], nullptr);
    }
    // The covers count toward nothing: each breaks in place although a
    // hidden-picture target is shown.
    EXPECT_EQ(played("dibanclear.mp3"), 4);
    EXPECT_TRUE(logHas("HideClear:0"));

    EXPECT_TRUE(g->Test_HideImgClear());
    EXPECT_TRUE(logHas("HideClear:1"));
    ASSERT_EQ(g->vecHideImgs.size(), 1u);
    EXPECT_EQ(pictureOf(g->vecHideImgs[0]), "hidepic2_jelly.png");
    EXPECT_EQ(g->vecHideImgCells.size(), 1u);
    EXPECT_EQ(g->ActionCount, 1);
    EXPECT_EQ(picture->getLocalZOrder(), 16);
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(picture->getPosition(), corner + Vec2(size.width / 2, size.height / 2));

    step(30);  // turning (0.3 s) then flying (0.25 s)
    EXPECT_EQ(g->ActionCount, 1) << "the refill waits for the flight";
    step(4);
    EXPECT_EQ(g->ActionCount, 0);
    EXPECT_EQ(picture->getParent(), nullptr);
    EXPECT_FALSE(g->Test_HideImgClear());
    // One picture of two is out: counted once, by the reveal, not by its covers.
    EXPECT_GE(target->Count, 1);
}
