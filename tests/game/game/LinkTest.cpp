// Link selection through the real touch handlers: gates, hit tests, fences, join rules, undo, segments.
#include <functional>
#include <memory>

#include "engine/events/Touch.h"
#include "engine/nodefile/Timeline.h"
#include "engine/sprite/Sprite.h"
#include "game/BoardCells.h"
#include "tests/game/game/BoardLinkSupport.h"

using namespace engine;

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Fixture for the link tests. A test builds a board with startBoard, shapes it through paint,
// block or the fence maps, drives the finger with down, moveTo, drag and up, then reads the
// outcome from vecSelFruits, vecLinkLines and the recorded sounds.
class LinkTest : public BoardTest {
protected:
    // Cells (x, y) painted kind 6, the chain colour no other piece has.
    void paintChain(const Cells& cells, FruitType_Jelly kind = FT_Fruit6) {
        for (auto [x, y] : cells) paint(x, y, kind);
    }
    // Effect names in the order they were played, so a test can check both how many sounds there
    // were and their sequence.
    std::vector<std::string> sounds() const { return audio_->effectsPlayed(); }
};

// The return value of onTouch and the selection are checked apart, because they differ while
// paused: the touch is taken, yet no piece is selected. Clearing, falling and a held chain refuse
// the touch outright.
TEST_F(LinkTest, FingerDownIsRefusedWhileTheBoardMovesOrAChainIsHeld) {
    startBoard();
    paintChain({{1, 1}, {2, 1}});
    struct Case {
        const char* what;
        bool pause;
        int actions, downs;
        bool held;
        bool taken;
    };
    for (Case c : {Case{"paused", true, 0, 0, false, true}, Case{"clearing", false, 1, 0, false, false},
                   Case{"falling", false, 0, 2, false, false}, Case{"chain held", false, 0, 0, true, false},
                   Case{"idle", false, 0, 0, false, true}}) {
        SCOPED_TRACE(c.what);
        // The idle case selects a piece and the held case sets a chain. Either one left over would
        // make the next touch count as "chain held".
        g_->vecSelFruits.clear();
        if (c.held) setChain({{5, 5}});
        GameScene_Jelly::blPause = c.pause;
        g_->ActionCount = c.actions;
        g_->DownCount = c.downs;
        // The RefPtr takes its own reference, so the one that came with new is released at once
        // and the touch goes away with the RefPtr.
        RefPtr<Touch> t(new Touch(0, screenAt(1, 1)));
        t->release();
        EXPECT_EQ(g_->onTouch(t.get(), nullptr), c.taken);
        // Only an open gate selects.
        const bool selects = !c.pause && !c.actions && !c.downs && !c.held;
        // A held chain already has size 1 from (5, 5), so size alone would look like a selection.
        // The held case is therefore masked out on the left side as well.
        EXPECT_EQ(!c.held && g_->vecSelFruits.size() == 1, selects);
    }
    // blPause is static and outlives this scene, so leaving it set would carry the pause into
    // later tests.
    GameScene_Jelly::blPause = false;
    g_->ActionCount = g_->DownCount = 0;
}

TEST_F(LinkTest, ATouchNotTakenGetsNoMovesUntilTheFingerGoesDownAgain) {
    startBoard();
    paintChain({{1, 1}, {2, 1}, {3, 1}});
    // The gate is closed only for the moment of the finger going down. It is open again before the
    // moves, so the empty chain afterwards comes from the refused touch and not from the counter.
    g_->ActionCount = 1;
    down(1, 1);
    g_->ActionCount = 0;
    moveTo(2, 1);
    moveTo(3, 1);
    EXPECT_TRUE(g_->vecSelFruits.empty());
    up();
    down(1, 1);
    moveTo(2, 1);
    EXPECT_EQ(chainCells(), (Cells{{1, 1}, {2, 1}}));
}

// The finger goes down before the pause begins, so this covers a drag that is already under way
// when the game pauses.
TEST_F(LinkTest, WhilePausedTheTouchIsTakenButMovesAndReleaseDoNothing) {
    startBoard();
    paintChain({{1, 1}, {2, 1}});
    down(1, 1);
    GameScene_Jelly::blPause = true;
    moveTo(2, 1);
    // A normal release empties this list. With one piece planted in it, a release that still did
    // its work during the pause would be noticed.
    g_->vecDJHitFruits.pushBack(g_->ModeMap[4][4]);
    up();
    EXPECT_EQ(chainCells(), (Cells{{1, 1}}));
    EXPECT_EQ(g_->vecDJHitFruits.size(), 1u);
    GameScene_Jelly::blPause = false;
}

TEST_F(LinkTest, DownOnAPieceStartsTheChainAndATimedLevelsClock) {
    startBoard(9, 9, "1[90#5|1:10]500");
    // The clock checks below mean something only on a timed level, so a config that gave a level
    // of moves stops the test here.
    ASSERT_FALSE(g_->blMoveMode);
    EXPECT_FALSE(g_->isScheduled(GameScene_Jelly::kCountdownKey));
    // Down on empty space is taken; dragging onto a piece starts the chain
    // with the first select sound but leaves the clock alone.
    downAt(Vec2(-500, -500));
    moveTo(4, 4);
    EXPECT_EQ(chainCells(), (Cells{{4, 4}}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"select01_jelly.mp3"}));
    EXPECT_FALSE(g_->isScheduled(GameScene_Jelly::kCountdownKey));
    // A chain still held would make the next finger down be refused, so it is dropped before the
    // gesture ends.
    g_->vecSelFruits.clear();
    up();

    down(2, 2);
    EXPECT_EQ(chainCells(), (Cells{{2, 2}}));
    EXPECT_TRUE(g_->isScheduled(GameScene_Jelly::kCountdownKey));
    // The piece shows its selected look: the pulse and the colour's effect.
    EXPECT_GT(g_->ModeMap[2][2]->getNumberOfRunningActions(), 0u);
    EXPECT_NE(g_->ModeMap[2][2]->SelEffect, nullptr);
}

// Each case presses the same cell, (2, 2), so only the level config or the arranged piece can
// change the result. The arrangement is a callback because it has to run after startBoard has
// built the board.
TEST_F(LinkTest, OnlyATouchOnASelectablePieceStartsTheClock) {
    struct Case {
        const char* what;
        const char* config;
        std::function<void()> arrange;
        bool clock;
    };
    const Case cases[] = {
        {"a plain piece", "1[90#5|1:10]500", [] {}, true},
        {"a piece the tutorial refuses", "1[90#5|1:10]500",
         [this] {
             // The tutorial step names cells in row 6 only, so the pressed piece at (2, 2) is not
             // part of it. The clock is expected to start even so.
             g_->vecHelpCells = {{Vec2(6, 6), Vec2(7, 6), Vec2(8, 6)}};
         },
         true},
        {"a colour prop, which cannot start a chain", "1[90#5|1:10]500",
         [this] { paint(2, 2, FT_Fruit2, DJ_TongSe); }, false},
        {"a level of moves", "1[25#5|1:10]500", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startBoard(9, 9, c.config);
        c.arrange();
        down(2, 2);
        EXPECT_EQ(g_->isScheduled(GameScene_Jelly::kCountdownKey), c.clock);
        up();
    }
}

// Line and area props may start a chain, while colour, rim and link props may not. The touch is
// taken in every case, so a refusal shows only in the empty chain.
TEST_F(LinkTest, StartPiecesRefuseColourRimAndLinkPropsIceAndCellsOutsideTheWindow) {
    startBoard();
    struct Case {
        const char* what;
        FruitType_Jelly kind;
        FruitDJ_Jelly dj;
        bool ice, outside;
        bool starts;
    };
    for (Case c : {Case{"plain", FT_Fruit2, DJ_None, false, false, true},
                   Case{"line prop", FT_Fruit2, DJ_Heng, false, false, true},
                   Case{"area prop", FT_Fruit2, DJ_ZhouWei, false, false, true},
                   Case{"from-mode", FT_FromMode, DJ_None, false, false, true},
                   Case{"from-to", FT_FromToMode, DJ_None, false, false, true},
                   Case{"colour prop", FT_Fruit2, DJ_TongSe, false, false, false},
                   Case{"rim prop", FT_Fruit2, DJ_ZhouWeiBian, false, false, false},
                   Case{"link prop", FT_Fruit2, DJ_LianJie, false, false, false},
                   Case{"under ice", FT_Fruit2, DJ_None, true, false, false},
                   Case{"outside the window", FT_Fruit2, DJ_None, false, true, false}}) {
        SCOPED_TRACE(c.what);
        g_->vecSelFruits.clear();
        // Every case reuses cell (4, 4). The old piece and any ice from the case before must go
        // first, or the ice would decide the later cases too.
        clearCell(4, 4);
        g_->BlockMap[4][4] = nullptr;
        paint(4, 4, c.kind, c.dj);
        if (c.ice) block(4, 4, FT_Ice);
        // MaxCol is the last column inside the window, itself included. With 3 the piece in column
        // 4 falls outside, and 8 is the last column of a board nine cells wide.
        g_->MaxCol = c.outside ? 3 : 8;
        RefPtr<Touch> t(new Touch(0, screenAt(4, 4)));
        t->release();
        EXPECT_TRUE(g_->onTouch(t.get(), nullptr));
        EXPECT_EQ(g_->vecSelFruits.size(), c.starts ? 1u : 0u);
    }
    g_->MaxCol = 8;
}

TEST_F(LinkTest, TheStartSearchUsesTheWholePictureAndTheFirstPieceFoundDecides) {
    startBoard();
    // Alone, so that no neighbour's picture overlaps its corners.
    for (int i = 0; i < 8; ++i) clearCell(4 + board::kNeighbourDx[i], 4 + board::kNeighbourDy[i]);
    JellyMode* p = g_->ModeMap[4][4];
    const Rect box = p->getBoundingBox();
    EXPECT_GT(box.size.width, 50);
    // Half a unit inside two opposite corners must still hit, so the start search applies no inner
    // margin. Neighbours during a drag are judged more strictly, three units inside their picture.
    EXPECT_EQ(g_->getSelModeFromAll(Vec2(box.minX() + 0.5f, box.minY() + 0.5f)), p);
    EXPECT_EQ(g_->getSelModeFromAll(Vec2(box.maxX() - 0.5f, box.maxY() - 0.5f)), p);
    // A refused piece found first is not passed over for the one below it.
    JellyMode* ring = paint(4, 4, FT_Fruit2, DJ_ZhouWeiBian);
    JellyMode* over = JellyMode::create(FT_Fruit3);
    over->SetXY(4, 4);
    over->setAnchorPoint(ring->getAnchorPoint());
    // Same anchor and same spot as the ring, so the centre of the box lies in both pictures. The
    // position is read through Node so that it is in the same terms setPosition takes.
    over->setPosition(static_cast<Node*>(ring)->getPosition());
    g_->nodeBoard->addChild(over, 15);
    EXPECT_EQ(g_->getSelModeFromAll(Vec2(box.midX(), box.midY())), nullptr);
    EXPECT_EQ(g_->getSelModeFromAll(Vec2(-500, -500)), nullptr);
}

// Collects the boxes once and then compares the boxed look-up with the plain search point by
// point. The plain search is the reference, so a change to either one has to be matched in the
// other.
TEST_F(LinkTest, BoxedStartTargetsAnswerAsTheStartSearchDoes) {
    startBoard();
    // Overlapping pictures, a refused piece on top and an emptied cell.
    JellyMode* ring = paint(4, 4, FT_Fruit2, DJ_ZhouWeiBian);
    JellyMode* over = JellyMode::create(FT_Fruit3);
    over->SetXY(4, 4);
    over->setAnchorPoint(ring->getAnchorPoint());
    // The shift by (20, 10) leaves points that lie in both pictures, only in the ring's and only
    // in this one's, so the order of the search matters at some samples and not at others.
    over->setPosition(static_cast<Node*>(ring)->getPosition() + Vec2(20, 10));
    g_->nodeBoard->addChild(over, 15);
    clearCell(2, 2);
    GameScene_Jelly::StartTargets targets;
    g_->collectStartTargets(targets);
    int pieces = 0;
    // Every few points over the board and around it, edges between pictures included.
    for (float x = -40; x < 520; x += 7.5f)
        for (float y = -40; y < 900; y += 7.5f) {
            // The steps of 7.5 give 75 columns and 126 rows of samples, 9450 points in all, many
            // of them off the board where both searches should find nothing.
            const Vec2 at(x, y);
            JellyMode* found = g_->getSelModeFromAll(at);
            EXPECT_EQ(g_->getSelModeFromAll(targets, at), found) << x << "," << y;
            if (found) ++pieces;
        }
    // Two searches that both found nothing everywhere would agree as well, so a fair number of
    // real hits is demanded.
    EXPECT_GT(pieces, 100);
    // What may start a chain is asked at the look-up, not when the pictures were boxed.
    JellyMode* p = g_->ModeMap[6][6];
    const Rect box = p->getBoundingBox();
    const Vec2 mid(box.midX(), box.midY());
    ASSERT_EQ(g_->getSelModeFromAll(targets, mid), p);
    // The targets were collected with column 6 inside the window. Narrowing it to 5 afterwards
    // must make both searches refuse the piece, so the boxes may be kept but the permission to
    // start may not.
    const int maxCol = g_->MaxCol;
    g_->MaxCol = 5;
    EXPECT_EQ(g_->getSelModeFromAll(targets, mid), nullptr);
    EXPECT_EQ(g_->getSelModeFromAll(mid), nullptr);
    g_->MaxCol = maxCol;
}

// The two moves lie on either side of the margin at the left edge: 2.5 units inside the picture is
// still a miss, 3.5 units is a hit.
TEST_F(LinkTest, NeighboursAreHitThreeUnitsInsideTheirPicture) {
    startBoard();
    paintChain({{4, 4}, {5, 4}});
    down(4, 4);
    const Rect box = g_->ModeMap[5][4]->getBoundingBox();
    const float midY = box.midY();
    moveAt(screenOfBoard(Vec2(box.minX() + 2.5f, midY)));
    EXPECT_EQ(g_->vecSelFruits.size(), 1u);
    moveAt(screenOfBoard(Vec2(box.minX() + 3.5f, midY)));
    EXPECT_EQ(chainCells(), (Cells{{4, 4}, {5, 4}}));
}

TEST_F(LinkTest, AnIcedNeighbourUnderTheFingerEndsTheSearch) {
    startBoard();
    // (3, 4) is tried first (left), then (3, 5) (upper left), whose picture
    // is moved down so that both lie under one point.
    paintChain({{4, 4}, {3, 5}});
    JellyMode* upperLeft = g_->ModeMap[3][5];
    upperLeft->setPositionY(upperLeft->getPositionY() - 30);
    // Column 3, row 4, raised by 15 units. The left neighbour's picture covers this point, and so
    // does the upper left one after its shift down by 30.
    const Vec2 onBoth(g_->OriginX + 3 * g_->CellWidth, g_->OriginY + 4 * g_->CellHeight + 15);
    down(4, 4);

    // Fenced off, the left neighbour is passed over and the next one is taken.
    g_->ShuLineMap[4][4] = 1;
    // The fence at ShuLineMap[4][4] stands between (3, 4) and (4, 4). It cuts only one of the two
    // routes to (3, 5), so that diagonal stays open and the piece can be taken.
    moveAt(screenOfBoard(onBoth));
    EXPECT_EQ(chainCells(), (Cells{{4, 4}, {3, 5}}));

    moveTo(4, 4);
    ASSERT_EQ(chainCells(), (Cells{{4, 4}}));
    // The fence from the step before still stands, and without ice it let the search go on to (3,
    // 5). Now nothing is linked, so ice has to be looked at before the fence; swapping the two
    // checks would break this.
    block(3, 4, FT_Ice);
    moveAt(screenOfBoard(onBoth));
    EXPECT_EQ(chainCells(), (Cells{{4, 4}}));
}

TEST_F(LinkTest, NeighboursOutsideTheWindowCannotBeLinked) {
    startBoard();
    paintChain({{4, 4}, {5, 4}});
    // Column 4 stays inside the window, so the chain can start there, while the matching piece in
    // column 5 is now outside.
    g_->MaxCol = 4;
    down(4, 4);
    moveTo(5, 4);
    EXPECT_EQ(g_->vecSelFruits.size(), 1u);
    g_->MaxCol = 8;
}

// Fences round the corner shared by a = (3, 3) and b = (4, 4).
enum Edge { kNone = 0, kVDown = 1, kVUp = 2, kHLeft = 4, kHRight = 8 };

// A diagonal has two routes of two straight steps each. From (3, 3) to (4, 4) one goes through (4,
// 3), crossing kVDown and kHRight, the other through (3, 4), crossing kHLeft and kVUp. The L round
// (3, 3) cuts one fence on each route and blocks. The L round (4, 3) puts both fences on the same
// route, so the other stays free.
TEST_F(LinkTest, FenceRuleBlocksADiagonalOnlyWhenBothRoutesAreCut) {
    startBoard();
    // open: (3, 3) to (4, 4); otherOpen: (4, 3) to (3, 4), the other
    // diagonal through the same corner.
    struct Case {
        const char* what;
        int edges;
        bool open, otherOpen;
    };
    const Case cases[] = {
        {"no fence", kNone, true, true},
        {"one fence below the corner", kVDown, true, true},
        {"one fence above the corner", kVUp, true, true},
        {"one fence left of the corner", kHLeft, true, true},
        {"one fence right of the corner", kHRight, true, true},
        {"straight vertical line", kVDown | kVUp, false, false},
        {"straight horizontal line", kHLeft | kHRight, false, false},
        {"L round (3, 3)", kVDown | kHLeft, false, true},
        {"L round (4, 4)", kVUp | kHRight, false, true},
        {"L round (4, 3)", kVDown | kHRight, true, false},
        {"L round (3, 4)", kVUp | kHLeft, true, false},
        {"three fences", kVDown | kVUp | kHLeft, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The closed values differ on purpose: 1, 2 and 99 must all count as a fence, as any
        // positive layer count does, and -10 as none.
        g_->ShuLineMap[4][3] = c.edges & kVDown ? 1 : -10;
        g_->ShuLineMap[4][4] = c.edges & kVUp ? 2 : -10;
        g_->HengLineMap[3][3] = c.edges & kHLeft ? 99 : -10;
        g_->HengLineMap[4][3] = c.edges & kHRight ? 1 : -10;
        // Each diagonal is asked in both directions, since a chain may cross the corner either way
        // and the answer must not depend on it.
        EXPECT_EQ(g_->Test_LineLink(Vec2(3, 3), Vec2(4, 4)), c.open);
        EXPECT_EQ(g_->Test_LineLink(Vec2(4, 4), Vec2(3, 3)), c.open);
        EXPECT_EQ(g_->Test_LineLink(Vec2(4, 3), Vec2(3, 4)), c.otherOpen);
        EXPECT_EQ(g_->Test_LineLink(Vec2(3, 4), Vec2(4, 3)), c.otherOpen);
    }
}

// HengLineMap[x][y] is the fence on the top edge of a cell and ShuLineMap[x][y] the one on its
// left edge. A step down or to the right therefore has to look at the entry of the other cell.
TEST_F(LinkTest, FenceRuleForStraightStepsAndNonNeighbours) {
    startBoard();
    g_->HengLineMap[2][2] = 1;  // between (2, 2) and (2, 3)
    g_->ShuLineMap[5][2] = 2;   // between (4, 2) and (5, 2)
    g_->HengLineMap[6][2] = 0;  // no layers left: open
    struct Case {
        Vec2 a, b;
        bool open;
    };
    // The last two cases are no neighbour steps. (2, 2) to (2, 4) is reported open although a
    // fence stands between (2, 2) and (2, 3), so a true result says nothing about the cells being
    // adjacent; the caller has to know that.
    for (Case c : {Case{{2, 2}, {2, 3}, false}, Case{{2, 3}, {2, 2}, false}, Case{{2, 1}, {2, 2}, true},
                   Case{{4, 2}, {5, 2}, false}, Case{{5, 2}, {4, 2}, false}, Case{{5, 2}, {6, 2}, true},
                   Case{{6, 2}, {6, 3}, true}, Case{{2, 2}, {2, 4}, true}, Case{{2, 2}, {2, 2}, true}})
        EXPECT_EQ(g_->Test_LineLink(c.a, c.b), c.open)
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
}

TEST_F(LinkTest, AChainGoesDiagonallyPastOneFenceButNotThroughALine) {
    startBoard();
    paintChain({{3, 3}, {4, 4}});
    g_->ShuLineMap[4][3] = 1;
    down(3, 3);
    moveTo(4, 4);
    EXPECT_EQ(g_->vecSelFruits.size(), 2u);
    moveTo(3, 3);
    // Together with the fence at [4][3] this makes a straight vertical line through the corner,
    // which cuts both routes. The same move that linked before is now refused.
    g_->ShuLineMap[4][4] = 1;
    moveTo(4, 4);
    EXPECT_EQ(g_->vecSelFruits.size(), 1u);
}

struct Piece {
    FruitType_Jelly kind;
    FruitDJ_Jelly dj;
};

// Puts a chain in place without any touches and asks TestIsAdd about one candidate. The candidate
// stands at (0, 5), far from the chain in row 0, so these results are about kinds and props only,
// not about distance or fences.
TEST_F(LinkTest, JoinRules) {
    startBoard();
    struct Case {
        const char* what;
        std::vector<Piece> chain;
        Piece candidate;
        bool joins;
    };
    const Piece plain1{FT_Fruit1, DJ_None}, plain2{FT_Fruit2, DJ_None}, plain3{FT_Fruit3, DJ_None},
        from{FT_FromMode, DJ_None}, fromTo{FT_FromToMode, DJ_None};
    // The last piece usually sets the kind to match. A colour prop passes the question back to the
    // piece before it, so after Fruit2, colour prop, colour prop only Fruit2 fits among the plain
    // kinds tried. A link prop lets any fruit follow. A from-mode piece can only be the first of a
    // chain, and the kind that comes second then binds the rest, apart from from-to pieces.
    const Case cases[] = {
        {"same kind", {plain1}, plain1, true},
        {"other kind", {plain1}, plain2, false},
        {"mao never", {plain1}, {FT_DjMao, DJ_None}, false},
        {"colour prop joins any chain", {plain1}, {FT_Fruit2, DJ_TongSe}, true},
        {"link prop joins any chain", {plain1}, {FT_Fruit2, DJ_LianJie}, true},
        {"anything follows a link prop", {plain1, {FT_Fruit3, DJ_LianJie}}, plain2, true},
        {"rim prop of the chain's kind", {plain1}, {FT_Fruit1, DJ_ZhouWeiBian}, true},
        {"rim prop of another kind", {plain1}, {FT_Fruit2, DJ_ZhouWeiBian}, false},
        {"line prop of the chain's kind", {plain1}, {FT_Fruit1, DJ_Heng}, true},
        {"after a colour prop, the kind before it", {plain2, {FT_Fruit1, DJ_TongSe}}, plain2, true},
        {"after a colour prop, not its own kind", {plain2, {FT_Fruit1, DJ_TongSe}}, plain1, false},
        {"colour prop after a link prop",
         {plain2, {FT_Fruit3, DJ_LianJie}, {FT_Fruit4, DJ_TongSe}},
         plain1,
         true},
        {"two colour props pass on the kind before them",
         {plain2, {FT_Fruit3, DJ_TongSe}, {FT_Fruit4, DJ_TongSe}},
         plain2,
         true},
        {"two colour props, not the kind of the second",
         {plain2, {FT_Fruit3, DJ_TongSe}, {FT_Fruit4, DJ_TongSe}},
         plain3,
         false},
        {"two colour props, another kind",
         {plain2, {FT_Fruit3, DJ_TongSe}, {FT_Fruit4, DJ_TongSe}},
         plain1,
         false},
        {"a from-mode piece cannot follow a fruit", {plain1}, from, false},
        {"from-to piece outside a from-mode chain", {plain1}, fromTo, false},
        {"any piece after the from-mode piece", {from}, plain2, true},
        {"from-mode chain continues with its second kind", {from, plain2}, plain2, true},
        {"from-mode chain refuses a third kind", {from, plain2}, plain1, false},
        {"from-to piece anywhere in a from-mode chain", {from, plain2, plain2}, fromTo, true},
        {"second from-mode piece", {from, plain2}, from, false},
        {"a from-mode piece cannot follow a link prop", {plain1, {FT_Fruit3, DJ_LianJie}}, from, false},
        {"nor a second one after a link prop", {from, {FT_Fruit3, DJ_LianJie}}, from, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cells cells;
        for (std::size_t i = 0; i < c.chain.size(); ++i) {
            paint(static_cast<int>(i), 0, c.chain[i].kind, c.chain[i].dj);
            cells.emplace_back(static_cast<int>(i), 0);
        }
        setChain(cells);
        JellyMode* p = paint(0, 5, c.candidate.kind, c.candidate.dj);
        EXPECT_EQ(g_->TestIsAdd(p), c.joins);
        // Props stay on the painted pieces; take them off for the next case.
        for (auto [x, y] : cells) g_->ModeMap[x][y]->SetDaoJuDan(DJ_None);
        p->SetDaoJuDan(DJ_None);
    }
}

// A second from-mode piece is normally refused, as the join table shows. This one is already in
// the chain, and refusing it would leave the finger no way to step back.
TEST_F(LinkTest, StepsBackOntoTheChainAreAcceptedForBacktracking) {
    startBoard();
    paint(0, 0, FT_FromMode);
    paint(1, 0, FT_Fruit2);
    setChain({{0, 0}, {1, 0}});
    EXPECT_TRUE(g_->TestIsAdd(g_->ModeMap[0][0]));
}

TEST_F(LinkTest, BacktrackingUndoesExactlyOneStep) {
    startBoard();
    // The four cells form a square, so the last piece touches all the earlier ones. That makes it
    // possible to move straight onto a chain piece that is not the one before the last.
    const Cells path = {{2, 1}, {3, 1}, {3, 2}, {2, 2}};
    paintChain(path);
    JellyMode* lineProp = paint(2, 2, FT_Fruit6, DJ_Heng);
    drag(path);
    ASSERT_EQ(g_->vecSelFruits.size(), 4u);
    ASSERT_EQ(g_->vecLinkLines.size(), 3u);
    // The pointer is kept to show later that undoing a step removes only the last segment and does
    // not rebuild the ones before it.
    Node* firstSegment = g_->vecLinkLines[0];
    Node* icon = lineProp->getChildByTag(JellyMode::kDaoJuEffectTag);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible());  // the preview shows the prop now

    // Onto earlier chain pieces beside the last: nothing.
    moveTo(2, 1);
    moveTo(3, 1);
    EXPECT_EQ(chainCells(), path);
    // Onto the piece before the last: exactly one step.
    moveTo(3, 2);
    EXPECT_EQ(chainCells(), (Cells{{2, 1}, {3, 1}, {3, 2}}));
    EXPECT_EQ(g_->vecLinkLines.size(), 2u);
    EXPECT_EQ(g_->vecLinkLines[0], firstSegment);
    // The piece left behind has its normal look and its prop icon back.
    EXPECT_EQ(lineProp->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(lineProp->getScale(), 1.0f);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(g_->vecNewDaoJu.empty());
    moveTo(3, 1);
    moveTo(2, 1);
    EXPECT_EQ(chainCells(), (Cells{{2, 1}}));
    EXPECT_TRUE(g_->vecLinkLines.empty());
    // A single piece has no piece before it to go back to.
    moveTo(3, 1);
    EXPECT_EQ(chainCells(), (Cells{{2, 1}, {3, 1}}));
}

TEST_F(LinkTest, ARimPropRecoloursItsNeighboursWhileSelected) {
    startBoard();
    paintChain({{3, 3}});
    JellyMode* rim = paint(4, 3, FT_Fruit6, DJ_ZhouWeiBian);
    paint(5, 4, FT_FromToMode);
    paint(5, 2, FT_Fruit1, DJ_Heng);
    JellyMode* plain = g_->ModeMap[5][3];
    // Read before the drag, because selecting the rim prop overwrites the kind and this is the
    // value that must come back.
    const FruitType_Jelly own = plain->GetType();
    drag({{3, 3}, {4, 3}});
    ASSERT_EQ(g_->vecSelFruits.size(), 2u);
    EXPECT_EQ(plain->GetType(), FT_Fruit6);
    // SaveType keeps the original kind as long as the recolouring can still be undone. FT_None
    // means there is nothing to restore.
    EXPECT_EQ(plain->SaveType, own);
    EXPECT_EQ(g_->ModeMap[5][4]->GetType(), FT_FromToMode);  // special pieces keep their kind
    EXPECT_EQ(g_->ModeMap[5][2]->GetType(), FT_Fruit1);      // so do line props
    // The chain goes on through a recoloured neighbour.
    moveTo(5, 3);
    EXPECT_EQ(g_->vecSelFruits.size(), 3u);
    // The first move back drops (5, 3) and the second drops the rim prop itself. Only then do its
    // neighbours get their own kinds back.
    moveTo(4, 3);
    moveTo(3, 3);
    EXPECT_EQ(g_->vecSelFruits.size(), 1u);
    EXPECT_EQ(plain->GetType(), own);
    EXPECT_EQ(plain->SaveType, FT_None);

    // Made permanent when the rim prop is cleared.
    moveTo(4, 3);
    // Clearing keeps the new kind and empties SaveType, so no later undo can bring the old colour
    // back.
    g_->ProcessZhouWeiBianDJ(rim, false);
    EXPECT_EQ(plain->GetType(), FT_Fruit6);
    EXPECT_EQ(plain->SaveType, FT_None);
}

TEST_F(LinkTest, SegmentsTurnTowardTheNextPieceAndAreBuiltOneAtATime) {
    startBoard();
    // Nine steps that between them use all eight directions, with straight down taken twice. Each
    // cell borders the one before it, so every move can link.
    const Cells path = {{2, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {2, 6}, {1, 5}, {1, 4}, {1, 3}, {2, 2}};
    paintChain(path);
    struct Expect {
        float rotation, scaleX;
    };
    // right, above right, above, above left, left, below left, below, below, below right
    const Expect expected[] = {{0, 0.7f}, {-45, 1},   {-90, 0.7f}, {-135, 1}, {180, 0.7f},
                               {135, 1},  {90, 0.7f}, {90, 0.7f},  {45, 1}};
    std::vector<Node*> built;
    down(path[0].first, path[0].second);
    for (std::size_t i = 1; i < path.size(); ++i) {
        moveTo(path[i].first, path[i].second);
        ASSERT_EQ(g_->vecLinkLines.size(), i);
        // Compares pointers, not looks: each earlier segment must be the very same node after
        // every further step, so a full redraw per move would fail here.
        for (std::size_t k = 0; k < built.size(); ++k) EXPECT_EQ(g_->vecLinkLines[k], built[k]);
        built.push_back(g_->vecLinkLines[i - 1]);
    }
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        SCOPED_TRACE(i);
        Node* s = g_->vecLinkLines[i];
        EXPECT_FLOAT_EQ(s->getRotation(), expected[i].rotation);
        EXPECT_FLOAT_EQ(s->getScaleX(), expected[i].scaleX);
        EXPECT_FLOAT_EQ(s->getScaleY(), 1.0f);
        EXPECT_EQ(s->getLocalZOrder(), 24);
        EXPECT_EQ(s->getParent(), g_->nodeBoard);
        // A segment belongs to the piece it starts from: segment i sits on piece i and turns
        // toward piece i + 1. Straight steps shrink it to 0.7 of its length, diagonal ones use the
        // full length.
        const Vec2 from = g_->vecSelFruits[i]->getPosition();
        EXPECT_FLOAT_EQ(s->getPositionX(), from.x);
        EXPECT_FLOAT_EQ(s->getPositionY(), from.y);
    }
}

TEST_F(LinkTest, AFromModeChainsFirstSegmentStartsAtThePiecesCentreLikeTheOthers) {
    startBoard();
    // A from-mode piece stands by its centre in the middle of its cell, as the layout puts it.
    clearCell(2, 2);
    JellyMode* from = JellyMode::create(FT_FromMode);
    from->SetXY(2, 2);
    from->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The cell's position plus half a cell height is its middle, which is where a piece anchored
    // at (0.5, 0.5) has to stand.
    from->setPosition(g_->getPostionByVec2(2, 2) + Vec2(0, g_->CellHeight / 2));
    g_->nodeBoard->addChild(from, 15);
    g_->ModeMap[2][2] = from;
    g_->FruitMap[2][2] = 22;
    paint(3, 2, FT_Fruit2);
    paint(4, 2, FT_Fruit2);
    // The chain is set directly, so no touch handler has drawn anything yet and DrawSelFruits has
    // to build both segments itself.
    setChain({{2, 2}, {3, 2}, {4, 2}});
    g_->DrawSelFruits();
    ASSERT_EQ(g_->vecLinkLines.size(), 2u);
    const Vec2 centre = static_cast<Node*>(from)->getPosition();
    EXPECT_EQ(g_->vecLinkLines[0]->getPosition(), centre);
    EXPECT_EQ(g_->vecLinkLines[1]->getPosition(), g_->ModeMap[3][2]->getPosition());
    // Ties the two kinds of piece together: the plain piece's start point must lie exactly one
    // cell to the right of the from-mode piece's centre, or the line would have a step in it.
    EXPECT_EQ(g_->vecLinkLines[1]->getPosition(), centre + Vec2(g_->CellWidth, 0));
}

TEST_F(LinkTest, SelectSoundsCountUpToSixAndStartAgain) {
    startBoard();
    Cells snake;
    for (int x = 0; x < 9; ++x) snake.emplace_back(x, 0);
    snake.emplace_back(8, 1);
    paintChain(snake);
    drag(snake);
    ASSERT_EQ(g_->vecSelFruits.size(), 10u);
    // The first sound comes twice at the start of every run, so a run is seven pieces long: 1, 1,
    // 2, 3, 4, 5, 6. The eighth piece begins the next run, which makes the tenth play sound 2.
    EXPECT_EQ(sounds(),
              (std::vector<std::string>{"select01_jelly.mp3", "select01_jelly.mp3", "select02_jelly.mp3",
                                        "select03_jelly.mp3", "select04_jelly.mp3", "select05_jelly.mp3",
                                        "select06_jelly.mp3", "select01_jelly.mp3", "select01_jelly.mp3",
                                        "select02_jelly.mp3"}));
    // Going back plays nothing.
    moveTo(8, 0);
    EXPECT_EQ(sounds().size(), 10u);
}

TEST_F(LinkTest, LiftingEmptiesTheHitListAndEndsAMatchingTutorialStep) {
    startBoard();
    paintChain({{1, 1}, {2, 1}, {3, 1}});
    // One tutorial step of three cells is current.
    g_->vecHelpCells = {{Vec2(1, 1), Vec2(2, 1), Vec2(3, 1)}};
    Sprite* picture = Sprite::create("hand1_jelly.png");
    g_->nodeBoard->addChild(picture, 40);
    g_->vecHelpSprites.pushBack(picture);
    // Parked at a known place, so that a hand left alone (100) can be told from one sent off the
    // board (-200).
    g_->spHand->setPosition(100, 100);

    // Only two of the step's three cells are linked, so the release empties the hit list but must
    // not end the tutorial step.
    drag({{1, 1}, {2, 1}});
    g_->vecDJHitFruits.pushBack(g_->ModeMap[5][5]);
    up();
    EXPECT_TRUE(g_->vecDJHitFruits.empty());
    EXPECT_EQ(picture->getParent(), g_->nodeBoard);  // two cells: the step stays
    EXPECT_FLOAT_EQ(g_->spHand->getPositionX(), 100);

    // Starts the second gesture from an empty chain, because a finger down is refused while a
    // chain is held.
    g_->vecSelFruits.clear();
    drag({{1, 1}, {2, 1}, {3, 1}});
    up();
    EXPECT_EQ(picture->getParent(), nullptr);
    EXPECT_FLOAT_EQ(g_->spHand->getPositionX(), -200);
    EXPECT_FLOAT_EQ(g_->spHand->getPositionY(), -200);
}

}  // namespace
