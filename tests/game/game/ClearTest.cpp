// Releasing a chain: cancel or commit, the staggered clear, scores and stars, covers and fences, flights.
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "services/GameStore.h"
#include "tests/game/game/BoardClearSupport.h"

using engine::Vec2;

namespace {
// Five moves of budget, four colours, a score target (so no counters), star bar full at 1000.
const char* const kScoreLevel = "1[5#4|0:1000]1000";
// The same with a target of 10 pieces of the level's first colour instead.
const char* const kColourLevel = "1[5#4|1:10]1000";
}  // namespace

class ClearTest : public BoardClearTest {};

TEST_F(ClearTest, ReleaseCancelsShortOrOffStepChainsAndCommitsTheRest) {
    struct Case {
        const char* name;
        int length;
        bool won;
        int stepCells;  // cells of the current tutorial step; -1 no tutorial
        int movesMade;  // MoveTotal - MoveCount
        bool commits;
    } cases[] = {
        {"two pieces", 2, false, -1, 0, false},
        {"three pieces", 3, false, -1, 0, true},
        {"one piece after the win", 1, true, -1, 0, true},
        {"step of three, chain of three", 3, false, 3, 0, true},
        {"step of three, chain of four", 4, false, 3, 0, false},
        {"step of two, chain of two", 2, false, 2, 0, false},
        {"steps all played", 4, false, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene_Jelly* g = startBoard(kScoreLevel, rect(0, 0, 5, 1, 42));
        g->blWin = c.won;
        if (c.stepCells >= 0) g->vecHelpCells.push_back(std::vector<Vec2>(c.stepCells, Vec2(0, 0)));
        g->MoveCount = g->MoveTotal - c.movesMade;
        const int moves = g->MoveCount;
        std::vector<Vec2> cells;
        for (int x = 0; x < c.length; ++x) cells.push_back(Vec2(x, 0));
        selectChain(g, cells);
        engine::RefPtr<JellyMode> first = g->ModeMap[0][0];  // held: it may leave the board
        g->spNumberPaddle->setPosition(Vec2(100, 100));
        g->vecZhangAiPos.push_back(Vec2(4, 0));

        g->Remove_SelFruits();

        EXPECT_EQ(g->spNumberPaddle->getPosition(), Vec2(-200, -200));
        EXPECT_TRUE(g->vecZhangAiPos.empty());
        if (c.commits) {
            EXPECT_EQ(g->ActionCount, c.length);
            EXPECT_EQ(g->MoveCount, c.won ? moves : moves - 1);
            EXPECT_EQ(g->TurnCount, c.won ? 0 : 1);
            EXPECT_EQ(g->vecSelFruits.size(), static_cast<std::size_t>(c.length));
            EXPECT_EQ(first->getTag(), c.won ? engine::Node::kInvalidTag : 0);
            step();
            EXPECT_FALSE(onBoard(first.get()));
        } else {
            EXPECT_EQ(g->ActionCount, 0);
            EXPECT_EQ(g->MoveCount, moves);
            EXPECT_EQ(g->TurnCount, 0);
            EXPECT_TRUE(g->vecSelFruits.empty());
            step(30);
            EXPECT_EQ(g->ModeMap[0][0], first.get());
            EXPECT_TRUE(onBoard(first.get()));
        }
    }
}

TEST_F(ClearTest, CancelRestoresRecolouredPiecesAndCostsNothing) {
    GameScene_Jelly* g = startBoard(kScoreLevel, rect(0, 0, 3, 1, 42));
    JellyMode* a = g->ModeMap[0][0];
    JellyMode* b = g->ModeMap[1][0];
    const FruitType_Jelly own = b->GetType();
    const FruitType_Jelly other = own == FT_Fruit1 ? FT_Fruit2 : FT_Fruit1;
    b->ChangType(other);  // as a rim prop next to it would
    ASSERT_EQ(b->GetType(), other);
    selectChain(g, {Vec2(0, 0), Vec2(1, 0)});
    a->RunSelMode_Jelly();
    g->Remove_SelFruits();
    EXPECT_EQ(b->GetType(), own);
    EXPECT_EQ(b->SaveType, FT_None);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);  // the selection pulse has stopped
    EXPECT_EQ(g->Score, 0);
    EXPECT_EQ(g->MoveCount, 5);
}

TEST_F(ClearTest, ShortChainHeldPastTheBudgetLosesTheLevel) {
    GameScene_Jelly* g = startBoard(kScoreLevel, rect(0, 0, 3, 1, 42));
    g->MoveCount = 0;
    g->Score = 120;
    selectChain(g, {Vec2(0, 0), Vec2(1, 0)});
    g->Remove_SelFruits();
    EXPECT_TRUE(GameScene_Jelly::blPause);
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, 1, -1), 120);

    // Already held by a dialog: nothing is decided again.
    GameScene_Jelly* h = startBoard(kScoreLevel, rect(0, 0, 3, 1, 42));
    h->MoveCount = 0;
    h->Score = 55;
    GameScene_Jelly::blPause = true;
    selectChain(h, {Vec2(0, 0), Vec2(1, 0)});
    h->Remove_SelFruits();
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, 1, -1), 120);
}

TEST_F(ClearTest, ChainOfFiveScoresInLinkOrderTwelveHundredthsApart) {
    GameScene_Jelly* g = startBoard(kScoreLevel, rect(0, 0, 5, 1, 42));
    std::vector<JellyMode*> pieces;
    for (int x = 0; x < 5; ++x) pieces.push_back(g->ModeMap[x][0]);
    selectChain(g, {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(3, 0), Vec2(4, 0)});
    g->Remove_SelFruits();

    step();  // piece 0 goes on the first frame
    EXPECT_FALSE(onBoard(pieces[0]));
    EXPECT_EQ(g->ModeMap[0][0], nullptr);
    EXPECT_EQ(g->FruitMap[0][0], -1);
    EXPECT_TRUE(onBoard(pieces[1]));
    step(6);  // 0.117 s
    EXPECT_TRUE(onBoard(pieces[1]));
    step();  // 0.133 s
    EXPECT_FALSE(onBoard(pieces[1]));
    EXPECT_EQ(g->Score, 15);
    step(23);  // 0.517 s: every label is still rising
    EXPECT_EQ(scoreLabels(g), (std::vector<std::string>{"+5", "+10", "+15", "+20", "+25"}));
    EXPECT_EQ(g->Score, 75);
    EXPECT_EQ(g->ClearIndex, 5);
    EXPECT_EQ(timesPlayed("fruitclear_jelly.mp3"), 5);
    auto* score = dynamic_cast<engine::Text*>(g->lbScore);
    EXPECT_EQ(score->getString(), "75");
    EXPECT_FLOAT_EQ(g->barStar->getPercent(), 7.5f);
    EXPECT_EQ(g->ActionCount, 0);
    step(60);
    EXPECT_TRUE(scoreLabels(g).empty());
}

TEST_F(ClearTest, StarsLightOnlyPastTheirThresholds) {
    struct Case {
        int before;  // score before one prop hit of 10 points, star bar full at 100
        int stars;
        std::vector<std::string> sounds;
    } cases[] = {
        {35, 0, {}},
        {36, 1, {"star01.mp3"}},
        {56, 1, {"star01.mp3"}},
        {57, 2, {"star01.mp3", "star02.mp3"}},
        {76, 2, {"star01.mp3", "star02.mp3"}},
        {77, 3, {"star01.mp3", "star02.mp3", "star03.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        GameScene_Jelly* g = startBoard(kScoreLevel, rect(0, 0, 3, 1, 42));
        g->StarScore = 100;
        g->Score = c.before;
        g->RunClearFruitsAction(g->ModeMap[0][0], 0);
        step();
        EXPECT_EQ(g->Score, c.before + 10);
        EXPECT_EQ(g->StarCount, c.stars);
        EXPECT_EQ(g->spStar11->isVisible(), c.stars >= 1);
        EXPECT_EQ(g->spStar21->isVisible(), c.stars >= 2);
        EXPECT_EQ(g->spStar31->isVisible(), c.stars >= 3);
        std::vector<std::string> stars;
        for (const std::string& s : audio_->effectsPlayed())
            if (s.rfind("star", 0) == 0) stars.push_back(s);
        EXPECT_EQ(stars, c.sounds);
    }
}

TEST_F(ClearTest, PieceHitByAPropScoresTenWhereverItIs) {
    GameScene_Jelly* g = startBoard(kScoreLevel, rect(0, 0, 5, 1, 42));
    selectChain(g, {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0)});
    g->Remove_SelFruits();
    engine::RefPtr<JellyMode> hit = g->ModeMap[4][0];
    g->RunClearFruitsAction(hit.get(), 1);  // second in a sweep
    settle(g);
    EXPECT_EQ(g->Score, 5 + 10 + 15 + 10);
    EXPECT_EQ(g->ClearIndex, 3);
    EXPECT_FALSE(onBoard(hit.get()));
    EXPECT_EQ(timesPlayed("fruitclear_jelly.mp3"), 3);
}

TEST_F(ClearTest, CoveredPieceStaysButItsFencesAreHit) {
    // (1, 1) holds a piece under one layer of ice; (2, 1) a plain piece.
    std::vector<CellCode> cells = rect(0, 0, 4, 3, 42);
    for (CellCode& c : cells)
        if (c.x == 1 && c.y == 1) c.code = 5;
    GameScene_Jelly* g = startBoard(kScoreLevel, cells);
    JellyMode* covered = g->ModeMap[1][1];
    ASSERT_NE(g->BlockMap[1][1], nullptr);
    // Held here so the test can look at them after they leave the board.
    engine::RefPtr<FruitLine_Jelly> top = putFence(g, 1, 1, true, 2);
    engine::RefPtr<FruitLine_Jelly> bottom = putFence(g, 1, 0, true, 1);
    engine::RefPtr<FruitLine_Jelly> left = putFence(g, 1, 1, false, 99);
    engine::RefPtr<FruitLine_Jelly> right = putFence(g, 2, 1, false, 2);
    for (int i = 0; i < 3; ++i) g->vecLinkLines.pushBack(engine::Node::create());
    for (engine::Node* n : g->vecLinkLines) g->nodeBoard->addChild(n);
    covered->setTag(0);

    g->RunClearFruitsAction(covered, 0);
    step();
    EXPECT_EQ(g->ModeMap[1][1], covered);
    EXPECT_TRUE(onBoard(covered));
    EXPECT_TRUE(covered->isVisible());
    EXPECT_EQ(g->Score, 0);
    EXPECT_EQ(g->ClearIndex, 0);
    EXPECT_EQ(g->vecLinkLines.size(), 1u);  // the oldest segment, and one more for the cover
    EXPECT_EQ(top->GetIndex(), 1);
    EXPECT_EQ(g->HengLineMap[1][1], 2);  // the map follows only when a fence goes
    EXPECT_FALSE(onBoard(bottom.get()));
    EXPECT_EQ(g->HengLineSprites[1][0], nullptr);
    EXPECT_EQ(g->HengLineMap[1][0], -1);
    EXPECT_EQ(left->GetIndex(), 99);
    EXPECT_EQ(g->ShuLineSprites[1][1], left.get());
    EXPECT_EQ(right->GetIndex(), 1);

    // A plain piece hits its fences the same way and goes.
    engine::RefPtr<JellyMode> plain = g->ModeMap[2][1];
    g->RunClearFruitsAction(plain.get(), 0);
    step();
    EXPECT_FALSE(onBoard(plain.get()));
    EXPECT_FALSE(onBoard(right.get()));
    EXPECT_EQ(g->ShuLineSprites[2][1], nullptr);
    EXPECT_EQ(g->ShuLineMap[2][1], -1);
}

TEST_F(ClearTest, FloorUnderAClearedPieceLosesALayer) {
    // (0, 0) land of two layers, (1, 0) land of one, (3, 0) ice over land,
    // away from the others so that no neighbour's clear breaks its ice first.
    GameScene_Jelly* g = startBoard(kScoreLevel, {{0, 0, 4}, {1, 0, 3}, {3, 0, 7}, {4, 0, 42}});
    FruitBlock_Jelly* twoLayers = g->DiBlockMap[0][0];
    FruitBlock_Jelly* underIce = g->DiBlockMap[3][0];
    ASSERT_NE(twoLayers, nullptr);
    ASSERT_NE(underIce, nullptr);
    for (int x : {0, 1, 3}) g->RunClearFruitsAction(g->ModeMap[x][0], 0);
    step();
    EXPECT_EQ(g->DiBlockMap[0][0], twoLayers);
    EXPECT_EQ(twoLayers->GetIndex(), 1);
    EXPECT_EQ(g->DiBlockMap[1][0], nullptr);
    EXPECT_EQ(underIce->GetIndex(), 1);
    EXPECT_EQ(g->DiBlockMap[3][0], underIce);
}

TEST_F(ClearTest, ClearedPiecesFlyToTheirCounterAndCountOnArrival) {
    GameScene_Jelly* g = startBoard(kColourLevel, rect(0, 0, 3, 1, 42));
    ASSERT_EQ(g->vecMuBiao.size(), 1u);
    JellyMuBiao* counter = g->vecMuBiao[0];
    ASSERT_EQ(counter->MuType, g->LevelColors[0]);
    JellyMode* piece = g->ModeMap[0][0];
    const Vec2 start = piece->getPosition();
    const std::string picture = piece->getSpriteName();
    selectChain(g, {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0)});
    g->Remove_SelFruits();
    step();

    engine::RefPtr<engine::Node> flyer;
    for (engine::Node* n : g->getChildren())
        if (n->getLocalZOrder() == 30 && pictureOf(n) == picture) flyer = n;
    ASSERT_NE(flyer.get(), nullptr);
    EXPECT_EQ(boardSprites(g, 30).size(), 1u);  // the score label only: no colour burst
    const Vec2 end = g->convertToNodeSpace(g->nodeDing->convertToWorldSpace(counter->getPosition()));
    EXPECT_EQ(flyer->getPosition(), start);

    step(46);  // 46 frames of flight: 0.767 s
    EXPECT_EQ(counter->Count, 10);
    EXPECT_EQ(timesPlayed("yuansushouji.ogg"), 0);
    EXPECT_GT(g->ActionCount, 0);
    EXPECT_NEAR(flyer->getPositionX(), end.x, 20);
    EXPECT_NEAR(flyer->getPositionY(), end.y, 20);
    step(3);
    EXPECT_EQ(counter->Count, 9);
    EXPECT_FALSE(onBoard(flyer.get()));
    EXPECT_EQ(timesPlayed("yuansushouji.ogg"), 1);
    settle(g);
    EXPECT_EQ(counter->Count, 7);
    EXPECT_EQ(g->ActionCount, 0);
}

TEST_F(ClearTest, WithAScoreTargetFlightsCountNothing) {
    GameScene_Jelly* g = startBoard("1[5#4|1:10,0:500]1000", rect(0, 0, 3, 1, 42));
    ASSERT_EQ(g->vecMuBiao.size(), 1u);
    selectChain(g, {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0)});
    g->Remove_SelFruits();
    settle(g);
    EXPECT_EQ(timesPlayed("yuansushouji.ogg"), 3);
    EXPECT_EQ(g->vecMuBiao[0]->Count, 10);
}

TEST_F(ClearTest, PieceOfNoTargetBurstsInItsColour) {
    GameScene_Jelly* g = startBoard(kScoreLevel, rect(0, 0, 3, 1, 42));
    g->RunClearFruitsAction(g->ModeMap[0][0], 0);
    step();
    int bursts = 0;
    for (engine::Node* n : g->nodeBoard->getChildren())
        if (n->getLocalZOrder() == 30 && !dynamic_cast<engine::LabelAtlas*>(n)) {
            ++bursts;
            EXPECT_FLOAT_EQ(n->getScaleX(), 0.6f);
        }
    EXPECT_EQ(bursts, 1);
}

TEST_F(ClearTest, FromModePieceWalksTheChainAndTakesTheLastCell) {
    GameScene_Jelly* g =
        startBoard(kColourLevel, {{0, 0, 21}, {1, 0, 42}, {2, 0, 42}, {3, 0, 42}, {4, 0, 42}});
    JellyMode* from = g->ModeMap[0][0];
    ASSERT_EQ(from->GetType(), FT_FromMode);
    JellyMode* last = g->ModeMap[3][0];
    const Vec2 lastCentre = last->getPosition();
    selectChain(g, {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(3, 0)});
    g->Remove_SelFruits();
    EXPECT_EQ(g->ActionCount, 1);  // the walk alone; each piece joins when reached

    int frames = 0;
    while (g->ModeMap[0][0] == from && frames < 60) {
        step();
        ++frames;
    }
    EXPECT_EQ(frames, 18);  // three moves of 0.1 s
    EXPECT_EQ(g->FruitMap[0][0], -1);
    EXPECT_EQ(g->ModeMap[3][0], last);  // the last piece's own clear is still to come
    EXPECT_EQ(from->getPosition() - Vec2(0, 30), lastCentre);
    step();
    EXPECT_EQ(g->ModeMap[3][0], from);
    EXPECT_EQ(g->FruitMap[3][0], 22);
    EXPECT_EQ(from->GetX(), 3);
    EXPECT_EQ(from->GetY(), 0);
    EXPECT_TRUE(onBoard(from));
    EXPECT_FALSE(onBoard(last));
    settle(g);
    EXPECT_EQ(g->Score, 5 + 10 + 15);
    EXPECT_EQ(g->ActionCount, 0);
    EXPECT_FALSE(g->blNeedMao);
}

TEST_F(ClearTest, FromModeChainEndingOnAFromToPieceCollectsIt) {
    GameScene_Jelly* g = startBoard(kColourLevel, {{0, 0, 21}, {1, 0, 42}, {2, 0, 42}, {3, 0, 22}});
    JellyMuBiao* counter = addCounter(g, FT_FromMode, 1);
    // Held so that a new piece made in its place cannot pass for it.
    engine::RefPtr<JellyMode> from = g->ModeMap[0][0];
    JellyMode* exit = g->ModeMap[3][0];
    ASSERT_EQ(exit->GetType(), FT_FromToMode);
    selectChain(g, {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(3, 0)});
    g->Remove_SelFruits();
    settle(g);
    EXPECT_FALSE(onBoard(from.get()));
    EXPECT_NE(g->ModeMap[0][0], from.get());  // the refill puts a new piece there
    EXPECT_EQ(counter->Count, 0);
    EXPECT_TRUE(g->blNeedMao);
    EXPECT_EQ(g->ModeMap[3][0], exit);
    EXPECT_TRUE(onBoard(exit));
    EXPECT_TRUE(exit->isVisible());
    EXPECT_EQ(g->FruitMap[3][0], 101);
    EXPECT_EQ(g->Score, 5 + 10);
}

TEST_F(ClearTest, CountedPiecesStayAndSpentCountDownPiecesCount) {
    GameScene_Jelly* g = startBoard(kColourLevel, rect(0, 0, 4, 1, 42));
    JellyMuBiao* counter = addCounter(g, FT_ModeCount, 2);
    // Five left, so the chain of three does not use it up.
    JellyMode* counted = g->ModeMap[1][0];
    counted->SetMaxCount(5);
    engine::RefPtr<JellyMode> spent = g->ModeMap[2][0];  // held: a new piece may take its address
    spent->SetMaxCount(0);
    g->vecModeCount.pushBack(counted);
    g->vecModeCount.pushBack(spent.get());
    selectChain(g, {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0)});
    g->Remove_SelFruits();
    EXPECT_EQ(g->ActionCount, 2);
    settle(g);
    EXPECT_EQ(g->ModeMap[1][0], counted);
    EXPECT_TRUE(onBoard(counted));
    EXPECT_FALSE(onBoard(spent.get()));
    EXPECT_EQ(counter->Count, 1);
    EXPECT_EQ(g->vecModeCount.size(), 1u);
    EXPECT_EQ(g->Score, 5 + 10);
}

// A chain whose pieces all keep a count clears nothing and starts no
// animation; its turn still runs to its end, and a spent budget still ends
// the level.
TEST_F(ClearTest, AChainOfCountedPiecesOnlyStillEndsItsTurn) {
    struct Case {
        const char* name;
        const char* config;
        int budget;       // MoveCount at the release
        bool lastSecond;  // a timed level's clock ticks to 0 right after the release
        bool failed;
    } cases[] = {
        {"moves left", "1[5#4|1:10]1000", 5, false, false},
        {"the last move", "1[5#4|1:10]1000", 1, false, true},
        {"the time runs out while the turn is on", "1[90#4|1:10]1000", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useLevel(c.config, rect(0, 0, 5, 3, 42));
        GameScene_Jelly* g = start(1);
        for (int i = 0; i < 600 && GameScene_Jelly::blPause; ++i) step();  // the intro closes
        g->MoveCount = c.budget;
        for (int x = 0; x < 3; ++x) g->ModeMap[x][0]->SetMaxCount(5);
        selectChain(g, {Vec2(0, 0), Vec2(1, 0), Vec2(2, 0)});
        // Held: the end of the turn may reshuffle them into other cells.
        const engine::RefPtr<JellyMode> first = g->ModeMap[0][0], second = g->ModeMap[1][0];
        g->Remove_SelFruits();
        EXPECT_EQ(g->ActionCount, 0);
        if (c.lastSecond) g->UpdateCountdown(1);
        step(60 * 5);

        EXPECT_TRUE(g->vecSelFruits.empty());
        EXPECT_FALSE(g->blTurnPending);
        EXPECT_EQ(first->GetMaxCount(), 2);
        EXPECT_EQ(second->GetMaxCount(), 5);
        EXPECT_EQ(g->GameOverArg, c.failed ? 0 : -1);
        EXPECT_EQ(GameScene_Jelly::blPause, c.failed);
        GameScene_Jelly::blPause = false;
    }
}

TEST_F(ClearTest, FromModePieceGoesBackWhenTheLastPieceStaysCovered) {
    // The chain ends on a piece under link ice, which stays in its cell.
    GameScene_Jelly* g = startBoard(kColourLevel, {{0, 1, 21}, {1, 1, 42}, {2, 1, 11}, {3, 1, 42}});
    JellyMode* from = g->ModeMap[0][1];
    const engine::Vec2 home = from->engine::Node::getPosition();
    JellyMode* covered = g->ModeMap[2][1];
    ASSERT_NE(g->BlockMap[2][1], nullptr);
    selectChain(g, {Vec2(0, 1), Vec2(1, 1), Vec2(2, 1)});
    g->Remove_SelFruits();
    settle(g);
    EXPECT_EQ(g->ModeMap[2][1], covered);
    EXPECT_EQ(g->ModeMap[0][1], from);
    EXPECT_EQ(g->FruitMap[0][1], 22);
    EXPECT_EQ(from->GetX(), 0);
    EXPECT_EQ(from->engine::Node::getPosition(), home);
    EXPECT_TRUE(onBoard(from));
}

TEST_F(ClearTest, AFromModePieceStaysOverItsCellWhereverTheWalkLeavesIt) {
    for (const bool fallen : {false, true})
        for (const bool covered : {false, true}) {
            SCOPED_TRACE(std::string(fallen ? "fallen" : "never fallen") +
                         (covered ? ", goes back" : ", moves on"));
            // The chain ends on (2, 1): a plain piece, or one under link ice that stays.
            GameScene_Jelly* g =
                startBoard(kColourLevel, {{0, 1, 21}, {1, 1, 42}, {2, 1, covered ? 11 : 42}, {3, 1, 42}});
            JellyMode* from = g->ModeMap[0][1];
            if (fallen) {
                // As a fall leaves it: standing on its cell's bottom.
                from->setAnchorPoint(Vec2(0.5f, 0));
                from->engine::Node::setPosition(g->getPostionByVec2(0, 1));
            }
            selectChain(g, {Vec2(0, 1), Vec2(1, 1), Vec2(2, 1)});
            g->Remove_SelFruits();
            settle(g);
            const int x = covered ? 0 : 2;
            ASSERT_EQ(g->ModeMap[x][1], from);
            // Its picture's middle on the cell's centre (a fruit picture sits 3 units high), not half a cell
            // off.
            const engine::Rect box = from->getBoundingBox();
            EXPECT_NEAR(box.midX(), g->OriginX + x * g->CellWidth, 0.01);
            EXPECT_NEAR(box.midY(), g->OriginY + 1 * g->CellHeight, 4);
        }
}
