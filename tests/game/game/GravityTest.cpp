// Refill passes on a stepped clock: falls, diagonal slides, portals, entries, conveyor paths and scrolling.
#include <cmath>

#include "tests/game/game/BoardGravitySupport.h"

using engine::Vec2;

namespace {

// Counts the direct children of the board node that are JellyMode objects, so blocks and other
// nodes on the same parent are left out. A piece that was created twice or never removed shows up
// here even when ModeMap looks right, since the map holds one pointer per cell.
int piecesOnBoard(const GameScene_Jelly* g) {
    int n = 0;
    for (const engine::Node* c : g->nodeBoard->getChildren()) n += dynamic_cast<const JellyMode*>(c) ? 1 : 0;
    return n;
}

// Builds a map whose only object is a two-point line in the "objdown" group. The order of the
// points matters: the first is the entrance, the second the exit.
std::string portal(Vec2 entrance, Vec2 exit) {
    return makeTmx({}, {},
                   "<objectgroup name=\"objdown\">" + polyObject({entrance, exit}) + "</objectgroup>");
}

}  // namespace

class GravityTest : public BoardTest {
protected:
    // Column 0 four cells high beside the single cell (1,0), with one portal.
    GameScene_Jelly* portalBoard(Vec2 entrance, Vec2 exit) {
        // Column 0 gets rows 0 to 3 and column 1 only row 0. With no cell above (1,0), no piece
        // can fall straight into it.
        std::vector<CellCode> cells = rect(0, 0, 1, 4);
        cells.push_back({1, 0, 2});
        return board(cells, portal(entrance, exit));
    }

    // Turns whose clear is a few random holes in plain pieces; the refill and
    // the end of the turn are the real ones. After each the board must be sound.
    void playHoleTurns(GameScene_Jelly* g, int turns, int holes) {
        // An ASSERT in here ends only this helper, not the test that called it. Callers therefore
        // have to look at HasFatalFailure() before they go on to another level.
        for (int turn = 0; turn < turns; ++turn) {
            for (int k = 0; k < holes; ++k) {
                // The + 1 makes both ends of the window reachable: with MinCol 0 and MaxCol 4 the
                // remainder runs from 0 to 4. lrand48 is never negative, so the result stays
                // inside the window, and the caller's srand48 fixes where the sequence starts.
                const int x = g->MinCol + static_cast<int>(lrand48() % (g->MaxCol - g->MinCol + 1));
                const int y = g->MinRow + static_cast<int>(lrand48() % (g->MaxRow - g->MinRow + 1));
                // Codes outside 1 to 10, such as blocks, missing cells and holes already made this
                // turn, are left alone. The number of holes is thus an upper limit: a draw that
                // hits such a cell is not repeated.
                if (g->FruitMap[x][y] >= 1 && g->FruitMap[x][y] <= 10) emptyCell(g, x, y);
            }
            // No move is played here, so the per-turn flag and the turn counter are set by hand
            // before the refill pass starts.
            g->blGuaiWuDone = false;
            ++g->TurnCount;
            g->TianKongHang_Jelly();
            ASSERT_TRUE(settle(g)) << "turn " << turn;
            step(60);  // nothing may start by itself once the counters are back at 0
            ASSERT_EQ(faults(g), "") << "turn " << turn;
        }
    }
};

TEST_F(GravityTest, ColumnFallsOneCellPerStepAndTheTopRowRefills) {
    GameScene_Jelly* g = board(rect(0, 0, 3, 4));
    // Rows count upwards from 0 at the bottom. The hole goes to (1,0), so this piece at (1,1)
    // should land in it, and the top piece should end one row lower, at (1,2).
    JellyMode* above = g->ModeMap[1][1];
    JellyMode* top = g->ModeMap[1][3];
    const int before = piecesOnBoard(g);
    emptyCell(g, 1, 0);

    g->TianKongHang_Jelly();
    // The whole column starts at once, and the top cell has a new piece on its way.
    EXPECT_EQ(g->DownCount, 4);
    // The board is at rest only when blFillDone is set and DownCount is 0, so neither value is
    // enough alone. Four moves are under way here: the pieces from rows 1, 2 and 3, and the new
    // one.
    EXPECT_FALSE(g->blFillDone && g->DownCount == 0);
    step(4);  // 0.067 s: a 0.07 s step is still running
    // While a fall is running, its target cell holds 99 in FruitMap and no piece in ModeMap. The
    // real type and the pointer are written on landing, which the checks one frame later confirm.
    EXPECT_EQ(g->FruitMap[1][0], 99);
    EXPECT_EQ(g->ModeMap[1][0], nullptr);
    step(1);  // 0.083 s
    EXPECT_EQ(g->ModeMap[1][0], above);
    EXPECT_EQ(g->FruitMap[1][0], above->GetType());
    EXPECT_EQ(above->GetY(), 0);

    ASSERT_TRUE(settle(g));
    EXPECT_TRUE(g->blFillDone);
    EXPECT_EQ(g->ModeMap[1][2], top);
    EXPECT_EQ(static_cast<engine::Node*>(top)->getPosition(), g->getPostionByVec2(1, 2));
    // One piece was taken out after the first count and one was created, so the totals match.
    EXPECT_EQ(piecesOnBoard(g), before);
    EXPECT_EQ(faults(g), "");
    step(30);  // the landing squash ends at full size
    EXPECT_FLOAT_EQ(above->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(above->getScaleY(), 1.0f);
}

TEST_F(GravityTest, ARunOfMissingCellsIsCrossedInOneStep) {
    // Column 0 has cells only in rows 0 and 3, with rows 1 and 2 missing. The full column beside
    // it makes those rows part of the board.
    std::vector<CellCode> cells = rect(1, 0, 1, 4);
    cells.push_back({0, 0, 2});
    cells.push_back({0, 3, 2});
    GameScene_Jelly* g = board(cells);
    JellyMode* falling = g->ModeMap[0][3];
    emptyCell(g, 0, 0);
    g->TianKongHang_Jelly();
    // Five frames are 0.083 s, enough for one 0.07 s step but not for three of them (0.21 s). The
    // piece from row 3 can be in row 0 by now only if the gap costs a single step.
    step(5);
    EXPECT_EQ(g->ModeMap[0][0], falling);
    ASSERT_TRUE(settle(g));
    EXPECT_NE(g->ModeMap[0][3], nullptr);
    EXPECT_EQ(faults(g), "");
}

TEST_F(GravityTest, AFenceUnderAPieceStopsItsFallAndTheUpperLeftPieceSlidesIn) {
    GameScene_Jelly* g = board(rect(0, 0, 3, 3));
    g->HengLineMap[1][0] = 1;  // between (1,0) and (1,1)
    JellyMode* fenced = g->ModeMap[1][1];
    JellyMode* upperLeft = g->ModeMap[0][1];
    JellyMode* upperRight = g->ModeMap[2][1];
    emptyCell(g, 1, 0);
    g->TianKongHang_Jelly();
    ASSERT_TRUE(settle(g));
    // The upper left piece took the hole although the upper right one was just as free. The fenced
    // piece stays where it is, and column 0 is topped up from above.
    EXPECT_EQ(g->ModeMap[1][0], upperLeft);
    EXPECT_EQ(g->ModeMap[1][1], fenced);
    EXPECT_EQ(g->ModeMap[2][1], upperRight);
    EXPECT_EQ(faults(g), "");
}

TEST_F(GravityTest, SlidesGoLeftBeforeRightAndNeverBeforeAStraightFall) {
    // Walls over (0,0) and (2,0) cap those columns; the piece at (1,1) feeds them.
    const std::vector<CellCode> cells = {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {0, 1, 1}, {1, 1, 2}, {2, 1, 1}};
    struct Case {
        const char* name;
        // All holes of a case are open before the pass starts, so the choice made for the piece at
        // (1,1) shows the priority among them. Its expected landing cell follows in the next
        // field.
        std::vector<std::pair<int, int>> empties;
        std::pair<int, int> lands;
    };
    const Case cases[] = {
        {"left before right", {{0, 0}, {2, 0}}, {0, 0}},
        {"right when the left is full", {{2, 0}}, {2, 0}},
        {"straight before any slide", {{0, 0}, {1, 0}, {2, 0}}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene_Jelly* g = board(cells);
        JellyMode* piece = g->ModeMap[1][1];
        for (auto [x, y] : c.empties) emptyCell(g, x, y);
        g->TianKongHang_Jelly();
        ASSERT_TRUE(settle(g));
        EXPECT_EQ(g->ModeMap[c.lands.first][c.lands.second], piece);
        // The piece from (1,1) fills just one hole. New pieces entering at (1,1) have to take the
        // same way to the others, so with three holes the first falls to (1,0) and later ones
        // slide to both sides.
        for (int x = 0; x < 3; ++x) EXPECT_NE(g->ModeMap[x][0], nullptr) << x;
        EXPECT_EQ(faults(g), "");
    }
}

TEST_F(GravityTest, AnOpenColumnIsFilledFromTheTopNotByASlide) {
    GameScene_Jelly* g = board(rect(0, 0, 3, 3));
    JellyMode* middle[3] = {g->ModeMap[1][0], g->ModeMap[1][1], g->ModeMap[1][2]};
    const int before = piecesOnBoard(g);
    // The whole of column 0 is emptied, so for a while the middle column's pieces have free cells
    // at their lower left. They must stay put, because column 0 is open to the top and gets three
    // new pieces from there.
    for (int y = 0; y < 3; ++y) emptyCell(g, 0, y);
    g->TianKongHang_Jelly();
    ASSERT_TRUE(settle(g));
    for (int y = 0; y < 3; ++y) EXPECT_EQ(g->ModeMap[1][y], middle[y]) << y;
    EXPECT_EQ(piecesOnBoard(g), before);
    EXPECT_EQ(faults(g), "");
}

TEST_F(GravityTest, APieceOnAPortalEntranceJumpsToTheFreeExit) {
    GameScene_Jelly* g = portalBoard({0, 0}, {1, 0});
    JellyMode* jumper = g->ModeMap[0][0];
    emptyCell(g, 1, 0);
    g->TianKongHang_Jelly();
    // The jump shrinks the piece, moves it and lets it grow back. After two frames it is below
    // half size, and with the third it already stands at the exit, with no travel between the two
    // cells.
    step(2);  // 0.033 s: shrinking
    EXPECT_LT(jumper->getScaleX(), 0.5f);
    step(1);  // 0.05 s: already put at the exit, growing back
    EXPECT_EQ(static_cast<engine::Node*>(jumper)->getPosition(), g->getPostionByVec2(1, 0));
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(g->ModeMap[1][0], jumper);
    EXPECT_EQ(jumper->GetX(), 1);
    // Half a second more lets the growing back finish before the scale is compared with exactly 1.
    step(30);
    EXPECT_FLOAT_EQ(jumper->getScaleX(), 1.0f);
    EXPECT_NE(g->ModeMap[0][0], nullptr);  // the entrance column fell and refilled
    EXPECT_EQ(faults(g), "");
}

TEST_F(GravityTest, APortalPieceWithItsExitTakenFallsWithTheJumpAnimation) {
    // The entrance is (0,1) and its exit (1,0) keeps its piece. Only the cell straight below the
    // entrance is emptied, so falling is the one way open to the piece.
    GameScene_Jelly* g = portalBoard({0, 1}, {1, 0});
    JellyMode* onEntrance = g->ModeMap[0][1];
    JellyMode* onExit = g->ModeMap[1][0];
    emptyCell(g, 0, 0);
    g->TianKongHang_Jelly();
    step(3);  // a plain 0.07 s step would still be on its way
    // Three frames are 0.05 s. The piece is already at its target while still below full size,
    // which a plain fall would not show at this moment.
    EXPECT_EQ(static_cast<engine::Node*>(onEntrance)->getPosition(), g->getPostionByVec2(0, 0));
    EXPECT_LT(onEntrance->getScaleX(), 1.0f);
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(g->ModeMap[0][0], onEntrance);
    EXPECT_EQ(g->ModeMap[1][0], onExit);
    EXPECT_EQ(faults(g), "");
}

TEST_F(GravityTest, EntryRowsLieUnderTopRowHolesThatNoNeighbourFeeds) {
    // 5 x 4 board: MaxRow 3; cells set to -10 are taken off the top row.
    struct Case {
        const char* name;
        // Columns whose cell in row 3 is taken away. For the cell (2,2) the three cells that
        // matter are (1,3), (2,3) and (3,3): one piece left among them can fall or slide in, and
        // then the cell is no entry.
        std::vector<int> missingTop;
        int x, y;
        bool entry;
    };
    const Case cases[] = {
        {"top cell present", {}, 2, 2, false},
        {"hole with holes beside it", {1, 2, 3}, 2, 2, true},
        {"hole fed from the left", {2, 3}, 2, 2, false},
        {"hole fed from the right", {1, 2}, 2, 2, false},
        {"window edge counts as a hole", {0, 1}, 0, 2, true},
        {"only the second row from the top", {1, 2, 3}, 2, 1, false},
    };
    GameScene_Jelly* g = board(rect(0, 0, 5, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One board serves all cases, so the top row is made whole again before the case's own
        // holes are cut. Without this, holes from an earlier case would carry over.
        for (int x = 0; x < 5; ++x) g->FruitMap[x][3] = 2;
        for (int x : c.missingTop) g->FruitMap[x][3] = -10;
        const int saved = g->FruitMap[c.x][c.y];
        // An entry has to be empty, so the cell gets -1 for the first question. The old code is
        // put back at the end so that the next case starts from a full row.
        g->FruitMap[c.x][c.y] = -1;
        EXPECT_EQ(g->Test_CreateNewFruit(static_cast<float>(c.x), static_cast<float>(c.y)), c.entry);
        g->FruitMap[c.x][c.y] = 2;  // an occupied cell is never an entry
        EXPECT_FALSE(g->Test_CreateNewFruit(static_cast<float>(c.x), static_cast<float>(c.y)));
        g->FruitMap[c.x][c.y] = saved;
    }
}

TEST_F(GravityTest, TheSettledBoardCheckFlagsOnlyHolesTheRefillCanReach) {
    // 3 x 3 board, one hole made by hand and no refill run.
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        std::pair<int, int> hole;
        // A fence in HengLineMap lies above its cell and one in ShuLineMap lies to the left of its
        // cell. Closing the right side of (1,0) therefore takes the entry for (2,0), as the case
        // with both sides fenced does.
        Cells fenceAbove, fenceLeftOf;  // HengLineMap and ShuLineMap cells
        Cells fixed;                    // cells taken by a fixed occupant
        bool topRowMissing;
        bool fault;
    };
    const Case cases[] = {
        {"a piece straight above", {1, 0}, {}, {}, {}, false, true},
        {"fenced above, the upper left slides in", {1, 0}, {{1, 0}}, {}, {}, false, true},
        {"fenced above and on the left, the upper right slides in",
         {1, 0},
         {{1, 0}},
         {{1, 0}},
         {},
         false,
         true},
        {"fenced above and on both sides", {1, 0}, {{1, 0}}, {{1, 0}, {2, 0}}, {}, false, false},
        {"fenced above, nothing beside above can move", {1, 0}, {{1, 0}}, {}, {{0, 1}, {2, 1}}, false, false},
        {"the top row", {1, 2}, {}, {}, {}, false, true},
        {"an entry under a top-row hole", {1, 1}, {}, {}, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene_Jelly* g = board(rect(0, 0, 3, 3), "", "1[25#4|1:10]500", false);
        for (auto [x, y] : c.fenceAbove) g->HengLineMap[x][y] = 1;
        for (auto [x, y] : c.fenceLeftOf) g->ShuLineMap[x][y] = 1;
        for (auto [x, y] : c.fixed) {
            // The piece is removed first and the code written afterwards. 101 then marks the cell
            // as taken by something that cannot move, so it feeds no hole below it.
            emptyCell(g, x, y);
            g->FruitMap[x][y] = 101;
        }
        if (c.topRowMissing)
            for (int x = 0; x < 3; ++x) {
                // With the whole top row gone, row 2 holds -10 and the cell (1,1) has nothing
                // above or beside it that could feed it. It counts as an entry, and its hole must
                // be reported.
                emptyCell(g, x, 2);
                g->FruitMap[x][2] = -10;
            }
        emptyCell(g, c.hole.first, c.hole.second);
        const std::string line = "(" + std::to_string(c.hole.first) + "," + std::to_string(c.hole.second) +
                                 ") is empty though it can be filled";
        // Only the line about this hole is looked for. The maps were changed by hand, so whatever
        // else the check has to say about the board does not decide the case.
        EXPECT_EQ(faults(g).find(line) != std::string::npos, c.fault) << faults(g);
    }
}

TEST_F(GravityTest, NewPiecesEnterAnEntryRowFromOneCellAbove) {
    std::vector<CellCode> cells = rect(0, 0, 3, 3);
    // The cell (0,3) lifts MaxRow to 3, so row 2 is the one below the top row. Above (2,2) the
    // cells (1,3) and (2,3) are missing and the window ends on the right, which makes it an entry.
    cells.push_back({0, 3, 2});  // columns 1 and 2 end a row lower
    GameScene_Jelly* g = board(cells);
    emptyCell(g, 2, 2);
    // Counted after the hole was made, so the refill has to raise the number by one.
    const int before = piecesOnBoard(g);
    g->TianKongHang_Jelly();
    // A new piece is in ModeMap as soon as the pass has created it, unlike a falling piece, which
    // appears there only on landing. Its start position can thus be read before any frame has run.
    JellyMode* entering = g->ModeMap[2][2];
    ASSERT_NE(entering, nullptr);
    EXPECT_EQ(static_cast<engine::Node*>(entering)->getPosition(),
              Vec2(g->OriginX + 2 * 60, g->OriginY + 2 * 60 + 30));
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(piecesOnBoard(g), before + 1);
    EXPECT_EQ(static_cast<engine::Node*>(entering)->getPosition(), g->getPostionByVec2(2, 2));
    EXPECT_EQ(faults(g), "");
}

TEST_F(GravityTest, TwoRequestsForOneCellCreateOnePiece) {
    GameScene_Jelly* g = board(rect(0, 0, 2, 2));
    emptyCell(g, 0, 1);
    const int before = piecesOnBoard(g);
    // The second call comes while the first piece is still on its way and the third after it has
    // landed. Both must find the cell in vecNewFruitPos and do nothing, so DownCount is 1 and the
    // record keeps one item.
    g->CreateNewFruit_Jelly(0, 1);
    g->CreateNewFruit_Jelly(0, 1);
    EXPECT_EQ(g->DownCount, 1);
    step(10);  // landed: still the one piece, and the cell's entry is still on record
    g->CreateNewFruit_Jelly(0, 1);
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(piecesOnBoard(g), before + 1);
    EXPECT_EQ(g->vecNewFruitPos.size(), 1u);
}

TEST_F(GravityTest, StepsAndEntriesRunShorterAfterTheWin) {
    // Frames at which a 0.07 / 0.05 s step and a 0.09 / 0.06 s entry are still running, and have ended.
    struct Case {
        bool won;
        int stepRunning, stepDone, entryRunning, entryDone;
    };
    // While playing, 4 frames (0.067 s) are short of 0.07 and 5 (0.083 s) are past it; an entry
    // needs 6 (0.1 s) to pass 0.09. After the win the step is checked at 2 and 4 frames, leaving
    // out the third, which falls exactly on 0.05 s.
    for (const Case& c : {Case{false, 4, 5, 5, 6}, Case{true, 2, 4, 3, 4}}) {
        SCOPED_TRACE(c.won ? "won" : "playing");
        GameScene_Jelly* g = board(rect(0, 0, 2, 2));
        g->blWin = c.won;
        JellyMode* top = g->ModeMap[0][1];
        emptyCell(g, 0, 0);
        // The fall is started directly for one piece, without a refill pass, so the frames are
        // counted from here.
        g->RunDownAction(top);
        step(c.stepRunning);
        EXPECT_EQ(g->FruitMap[0][0], 99);
        step(c.stepDone - c.stepRunning);
        EXPECT_EQ(g->ModeMap[0][0], top);
        // Everything must be at rest before the entry is timed, otherwise pieces still moving from
        // the first half could reach the cell.
        ASSERT_TRUE(settle(g));

        emptyCell(g, 1, 1);
        g->CreateNewFruit_Jelly(1, 1);
        step(c.entryRunning);
        EXPECT_EQ(g->FruitMap[1][1], 99);
        step(c.entryDone - c.entryRunning);
        EXPECT_NE(g->FruitMap[1][1], 99);
        ASSERT_TRUE(settle(g));
    }
}

TEST_F(GravityTest, MaoPiecesAreSuppliedOnRequest) {
    struct Case {
        const char* name;
        bool need;
        // The values before the creation: turns since the counter was last reset, pieces made so
        // far and the number the level wants, with -1 for a level that has no such target.
        int turns, made, wanted;
        bool mao;
        bool needAfter;
        int turnsAfter, madeAfter;
    };
    const Case cases[] = {
        {"no request", false, 5, 0, 2, false, false, 5, 0},
        {"request", true, 3, 0, 2, true, false, 0, 1},
        {"just collected: next creation", true, 99, 0, 2, false, true, 0, 0},
        {"all made", true, 3, 2, 2, false, true, 3, 2},
        {"no mao target", true, 3, 0, -1, false, true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene_Jelly* g = board(rect(0, 0, 2, 2));
        g->blNeedMao = c.need;
        // The counter decides together with the request. At 3 a piece is made, the counter goes to
        // 0 and the request is dropped. At 99 this creation only resets the counter and the
        // request stays open for a later one.
        g->TurnCount = c.turns;
        g->MaoCount = c.made;
        g->TargetCount[FT_DjMao] = c.wanted;
        const int sounds = soundCount("keycreate_jelly.mp3");
        emptyCell(g, 1, 1);
        g->CreateNewFruit_Jelly(1, 1);
        ASSERT_NE(g->ModeMap[1][1], nullptr);
        EXPECT_EQ(g->ModeMap[1][1]->GetType() == FT_DjMao, c.mao);
        EXPECT_EQ(g->blNeedMao, c.needAfter);
        EXPECT_EQ(g->TurnCount, c.turnsAfter);
        EXPECT_EQ(g->MaoCount, c.madeAfter);
        // The sound is compared with the count taken before the creation, since earlier cases have
        // played it too.
        EXPECT_EQ(soundCount("keycreate_jelly.mp3") - sounds, c.mao ? 1 : 0);
        ASSERT_TRUE(settle(g));
        EXPECT_EQ(g->FruitMap[1][1], g->ModeMap[1][1]->GetType());
    }
}

TEST_F(GravityTest, ConveyorPathsTurnEveryLayerByOneCell) {
    // The path runs (0,0), (1,0), (2,0). Each cell hands its content to the next one, and the last
    // cell hands its content back to the first.
    std::string objects =
        "<objectgroup name=\"obj\">" + polyObject({{0, 0}, {1, 0}, {2, 0}}) + "</objectgroup>";
    GameScene_Jelly* g = board(rect(0, 0, 3, 2), makeTmx({}, {}, objects));
    for (int x = 0; x < 3; ++x) putPiece(g, x, 1, FT_Fruit1);  // a chain stays possible
    FruitBlock_Jelly* land = FruitBlock_Jelly::create(FT_Land, 1);
    // The block is put in by hand, so its own coordinates, the board node and DiBlockMap all have
    // to agree before the path turns. It lies under piece a and must travel with it.
    land->SetXY_FB(0, 0);
    g->nodeBoard->addChild(land, 14);
    g->DiBlockMap[0][0] = land;
    JellyMode* a = g->ModeMap[0][0];
    JellyMode* b = g->ModeMap[1][0];
    JellyMode* c = g->ModeMap[2][0];
    const int valueA = g->FruitMap[0][0];
    g->blPathPending = false;  // as the end-of-turn series leaves it

    g->FromPathMove_Jelly();
    // Three cells with three layers each give 9 running actions. Cells with nothing in a layer
    // count as well, so the counter does not depend on what lies on the path.
    EXPECT_EQ(g->ActionCount, 9);  // three layers per cell, empty ones too
    // FruitMap has already been turned when the call returns, while the nodes are still on their
    // way.
    EXPECT_EQ(g->FruitMap[1][0], valueA);
    step(3);
    const float ax = a->getPositionX();
    EXPECT_GT(ax, g->getPostionByVec2(0, 0).x);
    EXPECT_LT(ax, g->getPostionByVec2(1, 0).x);
    EXPECT_LT(c->getScaleX(), 1.0f);  // the wrap back to the first cell jumps
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(g->ModeMap[1][0], a);
    EXPECT_EQ(g->ModeMap[2][0], b);
    EXPECT_EQ(g->ModeMap[0][0], c);
    EXPECT_EQ(c->GetX(), 0);
    EXPECT_EQ(static_cast<engine::Node*>(c)->getPosition(), g->getPostionByVec2(0, 0));
    EXPECT_EQ(g->DiBlockMap[1][0], land);
    // An empty layer moves like a full one: (2,0) had no block, so (0,0) has none after the wrap.
    EXPECT_EQ(g->DiBlockMap[0][0], nullptr);
    EXPECT_EQ(land->GetX(), 1);
    EXPECT_TRUE(g->blFillDone);  // the last layer's end started a refill pass
    EXPECT_EQ(faults(g), "");
}

TEST_F(GravityTest, TallBoardsScrollOnlyWhenNoTargetBlockIsLeftInTheWindow) {
    struct Case {
        const char* name;
        int rows;
        int blockRow;  // -1: no block
        int blockCode;
        const char* config;
        bool scrolls;
    };
    const char* iceTarget = "1[25#4|14:0]500";
    const char* landTarget = "1[25#4|17:0]500";
    const Case cases[] = {
        {"no target blocks", 18, -1, 0, iceTarget, true},
        {"target ice in the window", 18, 12, 5, iceTarget, false},
        {"target ice only below the window", 18, 3, 5, iceTarget, true},
        {"target land under a piece in the window", 18, 12, 3, landTarget, false},
        {"land in the window, but ice is the target", 18, 12, 3, iceTarget, true},
        {"window already at the bottom", 9, -1, 0, iceTarget, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CellCode> cells = rect(0, 0, 3, c.rows);
        // rect has already listed this cell as a plain one, so it now appears twice with different
        // codes. For land, the assertion on DiBlockMap below makes sure that the second entry took
        // effect.
        if (c.blockRow >= 0) cells.push_back({1, c.blockRow, c.blockCode});
        GameScene_Jelly* g = board(cells, "", c.config);
        if (c.blockCode == 3) {
            ASSERT_NE(g->DiBlockMap[1][c.blockRow], nullptr);
        }
        step(80);  // the opening scroll to the top rows
        const int minRow = g->MinRow, maxRow = g->MaxRow;
        const float y0 = g->nodeBoard->getPositionY();
        g->MapMoveUp();
        step(80);
        if (c.scrolls) {
            // With 18 rows the opening scroll leaves rows 9 to 17 in the window. One scroll brings
            // rows 0 to 8, and the board node rises by nine cells of 60, that is 540.
            EXPECT_EQ(g->MaxRow, minRow - 1);
            EXPECT_EQ(g->MinRow, minRow - 9);
            EXPECT_NEAR(g->nodeBoard->getPositionY() - y0, 9 * 60, 0.01);
        } else {
            EXPECT_EQ(g->MinRow, minRow);
            EXPECT_EQ(g->MaxRow, maxRow);
            EXPECT_NEAR(g->nodeBoard->getPositionY(), y0, 0.01);
        }
    }
}

TEST_F(GravityTest, RowsScrolledIntoTheWindowAreCheckedForAChain) {
    for (const bool chainBelow : {true, false}) {
        SCOPED_TRACE(chainBelow ? "a chain in the rows below" : "no chain in the rows below");
        GameScene_Jelly* g = board(rect(0, 0, 3, 18), "", "1[25#4|1:10]500", false);
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 18; ++y) putPiece(g, x, y, y >= 9 && x == 1 ? 7 : 1 + x % 2 + 2 * (y % 2));
        if (chainBelow)
            for (int y = 0; y < 3; ++y) putPiece(g, 1, y, 7);
        step(150);  // the opening scroll to the top rows, the intro and the check at the start of play
        ASSERT_EQ(g->MinRow, 9);
        // The check at the start of play must have found the chain of 7s. A shuffle here would
        // destroy the pattern and make the count after the scroll meaningless.
        ASSERT_EQ(g->ReshuffleCount, 0);
        g->MapMoveUp();
        step(80);
        ASSERT_EQ(g->MinRow, 0);
        EXPECT_EQ(g->ReshuffleCount, chainBelow ? 0 : 1);
    }
}

TEST_F(GravityTest, RandomHolesOnShippedLevelsAlwaysSettleIntoASoundBoard) {
    // Holes stand in for cleared chains; the rest of the turn is the real series.
    for (int level = 1; level <= 350; level += 7) {
        SCOPED_TRACE("level " + std::to_string(level));
        levels_.config.clear();
        GameScene_Jelly* g = start(level);
        GameScene_Jelly::blPause = false;
        // Far more moves than the turns played below, so that the budget does not run out in the
        // middle of the run.
        g->MoveCount = 99;
        // Seeding with the level number lets a failing level be repeated alone with the same
        // holes.
        srand48(level);
        playHoleTurns(g, 20, 6);
        if (HasFatalFailure()) return;
    }
}

TEST_F(GravityTest, RandomHolesOnBoardsWithEveryMechanicSettleIntoASoundBoard) {
    struct Level {
        const char* name;
        std::string config;
        std::vector<CellCode> cells;
        std::string tmx;
    };
    std::vector<CellCode> blocks = rect(0, 0, 7, 7);
    for (CellCode& c : blocks) {
        // Numbers the cells column by column and spreads the special codes over them. The
        // remainder 0, for example, falls on the numbers 0, 11, 22, 33 and 44, which are (0,0),
        // (1,4), (3,1), (4,5) and (6,2).
        const int k = (c.x * 7 + c.y) % 11;
        c.code = k == 0 ? 19 : k == 3 ? 5 : k == 5 ? 17 : k == 7 ? 3 : k == 9 ? 1 : 2;
    }
    std::vector<CellCode> moving = rect(0, 0, 6, 8);
    // rect lists its cells column by column, so with 8 rows the cell (x,y) has the index x * 8 +
    // y. These two are (2,3) and (4,5).
    moving[2 * 8 + 3].code = moving[4 * 8 + 5].code = 36;
    moving[1 * 8 + 7].code = 1;  // a top-row wall
    // The second portal ends at (1,0), which is also a cell of the conveyor path, so both
    // mechanics work on the same cell.
    const std::string objects = "<objectgroup name=\"objdown\">" + polyObject({{0, 6}, {5, 1}}) +
                                polyObject({{3, 7}, {1, 0}}) + "</objectgroup><objectgroup name=\"obj\">" +
                                polyObject({{0, 0}, {1, 0}, {2, 0}, {2, 1}}) + "</objectgroup>";
    std::vector<CellCode> gaps = rect(0, 0, 5, 9);
    for (CellCode& c : gaps)
        if (c.x == 2 && c.y >= 3 && c.y <= 5) c.code = 0;  // not listed: no cell
    // remove_if only moves the kept cells to the front; erase then cuts off the rest. Cells (2,3)
    // to (2,5) are gone from the list, leaving a gap in the middle of column 2.
    gaps.erase(std::remove_if(gaps.begin(), gaps.end(), [](const CellCode& c) { return c.code == 0; }),
               gaps.end());
    const Level levels[] = {
        {"blocks, monsters and fences", "1[25#4|19:0,14:0]500", blocks,
         makeTmx({{1, 24, 24}, {3, 23, 25}, {5, 22, 28}}, {{2, 25, 26}, {4, 21, 27}})},
        {"portals, a path and moving count-down pieces", "1[30#4|23:0:9:1]500", moving,
         makeTmx({}, {}, objects)},
        {"missing cells inside columns", "1[25#5|1:10]500", gaps, ""},
        {"tall board", "1[25#4|1:10]500", rect(0, 0, 5, 18), ""},
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.name);
        GameScene_Jelly* g = board(level.cells, level.tmx, level.config, false);
        g->MoveCount = 99;
        // The same seed for each board, so that one board's holes do not depend on how many
        // numbers the boards before it used up.
        srand48(7);
        playHoleTurns(g, 40, 8);
        if (HasFatalFailure()) return;
    }
}
