// End of a turn on a stepped clock: the possible-chain check, reshuffles, monsters, count-down pieces, number
// targets.
#include <algorithm>
#include <functional>
#include <set>

#include "engine/label/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "services/GameStore.h"
#include "tests/game/game/BoardGravitySupport.h"

using engine::Vec2;

namespace {

// Counts the cells whose entry in BlockMap is a monster. Monsters are blocks, so they don't appear
// in ModeMap, and a cell without a block counts as zero.
int monsters(const GameScene_Jelly* g) {
    int n = 0;
    for (int x = 0; x < GameScene_Jelly::kCols; ++x)
        for (int y = 0; y < GameScene_Jelly::kRows; ++y)
            n += g->BlockMap[x][y] && g->BlockMap[x][y]->GetType() == FT_GuaiWu ? 1 : 0;
    return n;
}

// Looks through the direct children only and returns the first that shows the picture, or nullptr
// when none does. The tests rely on the nullptr to tell that the banner has not come up yet or has
// already gone.
engine::Node* childShowing(engine::Node* parent, const std::string& picture) {
    for (engine::Node* c : parent->getChildren())
        if (pictureOf(c) == picture) return c;
    return nullptr;
}

}  // namespace

class TurnTest : public BoardTest {};

// Each case gets a fresh board on which no chain exists, and arranges the one feature under test.
// The expected answer is then read from the return value and also from what the check leaves
// behind: its counter, a reshuffle, and the log line.
TEST_F(TurnTest, APossibleChainIsThreePiecesTheFingerCouldLinkInTheWindow) {
    struct Case {
        const char* name;
        std::function<void(GameScene_Jelly*)> arrange;
        bool possible;
    };
    // Kind 7 is not among the board's own colours.
    auto sevens = [](GameScene_Jelly* g, std::initializer_list<std::pair<int, int>> cells) {
        for (const auto& [x, y] : cells) putPiece(g, x, y, 7);
    };
    // Lays a block over a cell, in the scene and in BlockMap, but leaves FruitMap as it was. The
    // ice case therefore shows that the block alone stops the chain, and the cases which need the
    // cell fixed in the map have to write 101 there themselves.
    auto cover = [](GameScene_Jelly* g, int x, int y, FruitType_Jelly type) {
        FruitBlock_Jelly* block = FruitBlock_Jelly::create(type, 1);
        block->SetXY_FB(x, y);
        g->nodeBoard->addChild(block, 16);
        g->BlockMap[x][y] = block;
    };
    const Case cases[] = {
        {"no two neighbours match", [](GameScene_Jelly*) {}, false},
        {"three in a row",
         [&](GameScene_Jelly* g) {
             sevens(g, {{1, 1}, {2, 1}, {3, 1}});
         },
         true},
        {"bent chain through a diagonal",
         [&](GameScene_Jelly* g) {
             sevens(g, {{1, 1}, {2, 2}, {3, 1}});
         },
         true},
        // Nothing outside the window can be linked, so such a board has no move.
        {"centre below the window, both ends in it",
         [&](GameScene_Jelly* g) {
             // Raising MinRow to 1 puts row 0 outside the window. The middle piece at (2,0)
             // touches both ends diagonally, so this would be a chain if the check looked at the
             // ends alone.
             g->MinRow = 1;
             sevens(g, {{2, 0}, {1, 1}, {3, 1}});
         },
         false},
        {"one end below the window",
         [&](GameScene_Jelly* g) {
             g->MinRow = 1;
             sevens(g, {{2, 1}, {1, 1}, {3, 0}});
         },
         false},
        {"a fence cuts the row",
         [&](GameScene_Jelly* g) {
             sevens(g, {{1, 1}, {2, 1}, {3, 1}});
             // The fence is stored under the cell on its right: entry (3,1) stands between (2,1)
             // and (3,1). That leaves a linked pair and a single piece, one short of a chain.
             g->ShuLineMap[3][1] = 1;
         },
         false},
        // Ice locks its piece against the finger, whatever the map holds for the cell.
        {"the only chain runs under ice",
         [&](GameScene_Jelly* g) {
             sevens(g, {{1, 1}, {2, 1}, {3, 1}});
             cover(g, 2, 1, FT_Ice);
         },
         false},
        // Link ice and count-down pieces are fixed in the map but the finger takes them.
        {"the only chain runs under link ice",
         [&](GameScene_Jelly* g) {
             sevens(g, {{1, 1}, {2, 1}, {3, 1}});
             cover(g, 2, 1, FT_LinkIce);
             g->FruitMap[2][1] = 101;
         },
         true},
        {"the only chain runs through a count-down piece",
         [&](GameScene_Jelly* g) {
             sevens(g, {{1, 1}, {2, 1}, {3, 1}});
             g->ModeMap[2][1]->SetMaxCount(5);
             g->FruitMap[2][1] = 101;
         },
         true},
        {"a from-mode piece leads any two of a kind",
         [&](GameScene_Jelly* g) {
             putPiece(g, 1, 1, FT_FromMode);
             g->FruitMap[1][1] = 22;
             sevens(g, {{2, 1}, {3, 1}});
         },
         true},
        {"a from-mode piece and two of different kinds",
         [](GameScene_Jelly* g) { putPiece(g, 1, 1, FT_FromMode); }, false},
        {"mao pieces never chain",
         [](GameScene_Jelly* g) {
             for (int x = 1; x <= 3; ++x) putPiece(g, x, 1, FT_DjMao);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene_Jelly* g = board(rect(0, 0, 5, 5), "", "1[25#4|1:10]500", false);
        noChainColours(g);
        // Starting at 2 makes both outcomes visible. A found chain must reset the counter to 0,
        // and a missing one must raise it to 3, which still reshuffles. From a start of 0 a reset
        // could not be told from no change.
        g->NoLinkCount = 2;
        log_.clear();
        c.arrange(g);
        EXPECT_EQ(g->Test_HaveLink(), c.possible);
        EXPECT_EQ(g->NoLinkCount, c.possible ? 0 : 3);
        EXPECT_EQ(g->ReshuffleCount, c.possible ? 0 : 1);
        EXPECT_EQ(logHas("Have Line OK"), c.possible);
    }
}

// Follows the whole way from a dead board to the lost level. Each check that finds no chain raises
// NoLinkCount; the first three start a reshuffle, and the fourth brings the banner instead. That
// is why the test ends with a count of 4 but with three reshuffles and three sounds.
TEST_F(TurnTest, ThreeReshufflesInARowThenTheLevelEndsWithTheBanner) {
    GameScene_Jelly* g = board(rect(0, 0, 3, 3), "", "1[25#4|1:10]500", false);
    // Nine different kinds: no reshuffle can make a chain.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) putPiece(g, x, y, 1 + 3 * x + y);
    g->blFillDone = true;
    g->Score = 1234;

    // Pieces are compared by pointer, because a reshuffle moves the existing pieces and doesn't
    // recolour them. Nine pieces give four pairs and one left over, so exactly one pointer must
    // still be in its old cell.
    JellyMode* before[3][3];
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) before[x][y] = g->ModeMap[x][y];
    EXPECT_FALSE(g->Test_HaveLink());
    EXPECT_EQ(g->NoLinkCount, 1);
    EXPECT_EQ(g->DownCount, 8);  // four pairs; with nine pieces one keeps its place
    int kept = 0;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            JellyMode* p = g->ModeMap[x][y];
            kept += p == before[x][y] ? 1 : 0;
            // The maps are already swapped when Test_HaveLink returns, while the sprites are still
            // on their way. The piece's own coordinates, ModeMap and FruitMap must agree at this
            // point, before any frame has run.
            EXPECT_EQ(p->GetX(), x);
            EXPECT_EQ(p->GetY(), y);
            EXPECT_EQ(g->FruitMap[x][y], p->GetType());
        }
    EXPECT_EQ(kept, 1);

    step(37);  // 0.6 s: the pieces arrive and the board is checked again
    EXPECT_EQ(g->NoLinkCount, 2);
    step(40);
    EXPECT_EQ(g->NoLinkCount, 3);
    // Stops on the very frame the banner appears, so that the banner's timing below can be counted
    // from there. The limit of 45 frames keeps a banner that doesn't come from hanging the test.
    for (int i = 0; i < 45 && !childShowing(g, "no-more-match_jelly.png"); ++i) step();
    EXPECT_EQ(g->NoLinkCount, 4);
    EXPECT_EQ(soundCount("chongxinbuju_jelly.mp3"), 3);
    EXPECT_EQ(g->ReshuffleCount, 3);
    EXPECT_TRUE(GameScene_Jelly::blPause);
    EXPECT_EQ(faults(g), "");
    // After three rounds of swapping, each sprite must have come to rest exactly on the cell that
    // the map gives it.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(static_cast<engine::Node*>(g->ModeMap[x][y])->getPosition(), g->getPostionByVec2(x, y));

    engine::Node* banner = childShowing(g, "no-more-match_jelly.png");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getLocalZOrder(), 40);
    EXPECT_GT(banner->getPositionX(), g->VisibleSize.width);
    EXPECT_EQ(g->GameOverArg, -1);
    // The steps run at 60 frames a second: 0.8 s is 48 frames, and one more is added as a margin.
    // The next 61 frames cover the one second hold in the same way, after which the banner is gone
    // and the level is over.
    step(49);  // 0.8 s in: centred, held for a second
    EXPECT_NEAR(banner->getPositionX(), g->VisibleSize.width / 2, 0.01);
    EXPECT_NEAR(banner->getPositionY(), g->VisibleSize.height / 2, 0.01);
    EXPECT_EQ(g->GameOverArg, -1);
    step(61);
    EXPECT_EQ(childShowing(g, "no-more-match_jelly.png"), nullptr);
    EXPECT_EQ(g->GameOverArg, 0);
    // Ending the level also stores the score set at the start of the test, under the current
    // level's number.
    EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, g->CurLevel, -1), 1234);
}

TEST_F(TurnTest, TheReshufflePairsPiecesInADrawnOrder) {
    // Nine kinds in a 3 x 3 window; the pairs a reshuffle swaps come from
    // the generator, not from the order of the cells.
    auto arrangementAfterReshuffle = [&](long seed) {
        GameScene_Jelly* g = board(rect(0, 0, 3, 3), "", "1[25#4|1:10]500", false);
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y) putPiece(g, x, y, 1 + 3 * x + y);
        // The generator is seeded after the board has been built and painted, so whatever the
        // set-up draws has no influence. Each seed then stands for one fixed series of pairs.
        srand48(seed);
        EXPECT_FALSE(g->Test_HaveLink());
        std::vector<int> kinds;
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y) kinds.push_back(g->ModeMap[x][y]->GetType());
        return kinds;
    };
    // Cells in column order, swapped in pairs with nothing drawn.
    const std::vector<int> inCellOrder = {2, 1, 4, 3, 6, 5, 8, 7, 9};
    std::set<std::vector<int>> seen;
    for (long seed = 1; seed <= 8; ++seed) seen.insert(arrangementAfterReshuffle(seed));
    // Some seeds may happen to agree, so four different boards out of eight are enough. The cell
    // order may turn up by chance too, which is why it is taken out of the set and not forbidden.
    EXPECT_GE(seen.size(), 4u) << "eight seeds, hardly any different boards";
    seen.erase(inCellOrder);
    EXPECT_FALSE(seen.empty());
}

// With the level won, the check still answers that there is no chain, but it neither counts nor
// reshuffles. The 240 frames are four seconds, longer than the three reshuffles and the banner
// take together in the test above, so a late start of either would be noticed.
TEST_F(TurnTest, AfterTheWinABoardWithoutAChainIsLeftToTheBonus) {
    GameScene_Jelly* g = board(rect(0, 0, 3, 3), "", "1[25#4|1:10]500", false);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) putPiece(g, x, y, 1 + 3 * x + y);
    g->blFillDone = true;
    g->blWin = true;
    EXPECT_FALSE(g->Test_HaveLink());
    step(240);
    EXPECT_EQ(g->DownCount, 0);
    EXPECT_EQ(g->NoLinkCount, 0);
    EXPECT_EQ(soundCount("chongxinbuju_jelly.mp3"), 0);
    EXPECT_EQ(childShowing(g, "no-more-match_jelly.png"), nullptr);
    EXPECT_EQ(g->GameOverArg, -1);
}

TEST_F(TurnTest, AMonsterSpreadsOncePerTurnAndNotAfterBeingHit) {
    std::vector<CellCode> cells = rect(0, 0, 3, 3);
    // rect lists its cells column by column, so in a board three high the cell (x,y) has index 3 *
    // x + y. For (1,1) that is 4.
    cells[4].code = 19;  // (1,1)
    for (bool hit : {false, true}) {
        SCOPED_TRACE(hit ? "hit this turn" : "not hit");
        GameScene_Jelly* g = board(cells, "", "1[25#4|19:0]500");
        ASSERT_EQ(monsters(g), 1);
        JellyMuBiao* target = g->vecMuBiao[0];
        ASSERT_EQ(target->MuType, FT_GuaiWu);
        const int count = target->Count;
        // One flag covers both reasons for a monster to stay put. Set beforehand it means that a
        // monster was hit this turn; otherwise the spread sets it, and the second run of the
        // series below finds the turn's spread already used.
        g->blGuaiWuDone = hit;

        g->RunAllDownActionOver_Jelly();
        EXPECT_EQ(g->blGuaiWuAte, !hit);
        ASSERT_TRUE(settle(g));
        step(20);  // the hop, then the series again
        g->RunAllDownActionOver_Jelly();
        step(20);
        EXPECT_EQ(monsters(g), hit ? 1 : 2);
        // A new monster also raises the number still to be cleared, so the target grows by one
        // together with the board.
        EXPECT_EQ(target->Count, count + (hit ? 0 : 1));
        EXPECT_EQ(soundCount("createguaiwu_jelly.mp3"), hit ? 0 : 1);
        EXPECT_FALSE(g->blGuaiWuAte);
        EXPECT_TRUE(g->blGuaiWuDone);
        EXPECT_EQ(faults(g), "");
        // The recorded sounds outlive the board. Without this the sound of the first round would
        // be counted again in the second.
        audio_->clearEvents();
    }
}

// The choice among free neighbours is drawn, so every case puts a count on (0,1) and leaves (1,0)
// as the one cell that could be taken. The result is then certain without a seed.
TEST_F(TurnTest, MonstersOnlyTakeLinkedCellsWithoutACount) {
    // Monster at (0,0); its neighbours are (1,0) and (0,1).
    struct Case {
        const char* name;
        std::function<void(GameScene_Jelly*)> arrange;
        int takenX, takenY;  // -1: no spread
    };
    const Case cases[] = {
        {"free neighbours", [](GameScene_Jelly* g) { g->ModeMap[0][1]->SetMaxCount(3); }, 1, 0},
        {"both hold a count",
         [](GameScene_Jelly* g) {
             g->ModeMap[0][1]->SetMaxCount(3);
             g->ModeMap[1][0]->SetMaxCount(2);
         },
         -1, -1},
        {"fenced off",
         [](GameScene_Jelly* g) {
             g->ModeMap[0][1]->SetMaxCount(3);
             g->ShuLineMap[1][0] = 1;
         },
         -1, -1},
        {"empty cells are taken",
         [](GameScene_Jelly* g) {
             g->ModeMap[0][1]->SetMaxCount(3);
             emptyCell(g, 1, 0);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CellCode> cells = rect(0, 0, 2, 2);
        cells[0].code = 19;
        GameScene_Jelly* g = board(cells);
        c.arrange(g);
        // The piece has to be noted before the spread, which clears its entry in ModeMap. It is
        // nullptr in the case where the cell was emptied, and then there is no piece to check.
        JellyMode* there = c.takenX >= 0 ? g->ModeMap[c.takenX][c.takenY] : nullptr;
        g->GuaiWuChi_Jelly();
        EXPECT_EQ(g->blGuaiWuAte, c.takenX >= 0);
        EXPECT_EQ(monsters(g), c.takenX >= 0 ? 2 : 1);
        if (c.takenX >= 0) {
            EXPECT_EQ(g->FruitMap[c.takenX][c.takenY], 101);
            EXPECT_EQ(g->ModeMap[c.takenX][c.takenY], nullptr);
            if (there) {
                EXPECT_EQ(there->getParent(), nullptr);
            }
        }
    }
}

// The monsters' neighbour lists are joined without removing duplicates, giving four entries, two
// of them (1,0). The shared cell should then win half of the draws; if each cell were listed once,
// it would win a third.
TEST_F(TurnTest, ACellBesideTwoMonstersIsTakenTwiceAsOften) {
    // Monsters at (0,0) and (2,0): (1,0) is listed by both, (0,1) and (2,1) once each.
    std::vector<CellCode> cells = rect(0, 0, 3, 2);
    cells[0].code = cells[4].code = 19;
    GameScene_Jelly* g = board(cells);
    int shared = 0;
    const int trials = 400;
    for (int i = 0; i < trials; ++i) {
        g->GuaiWuChi_Jelly();
        for (auto [x, y] : {std::pair<int, int>{1, 0}, {0, 1}, {2, 1}}) {
            FruitBlock_Jelly* b = g->BlockMap[x][y];
            if (!b) continue;
            shared += x == 1 ? 1 : 0;
            // Puts a plain piece back in the taken cell, so each trial starts from the same two
            // monsters. Otherwise the new monster would add neighbours of its own and shift the
            // odds.
            b->removeFromParent();
            g->BlockMap[x][y] = nullptr;
            putPiece(g, x, y, FT_Fruit2);
        }
    }
    // Of 400 trials about 200 should take the shared cell, and the limits are 160 and 240. The
    // spread of such a count is about 10, so chance hardly ever leaves this range, while a draw of
    // one in three, about 133, falls well below it.
    EXPECT_GT(shared, trials * 2 / 5);
    EXPECT_LT(shared, trials * 3 / 5);
}

TEST_F(TurnTest, CountDownPiecesSwapWithPlainNeighboursOnly) {
    // Count-down pieces at (0,1) and (1,1), moving by themselves; neither may take the other's cell.
    std::vector<CellCode> cells = rect(0, 0, 3, 3);
    cells[0 * 3 + 1].code = 36;
    cells[1 * 3 + 1].code = 36;
    using Cells = std::vector<std::pair<int, int>>;
    // These are the neighbours of each piece without the cell of the other one. For the second
    // piece (0,1) stays out of the list even in the round where the first has been cleared,
    // because an empty cell is no partner for a swap.
    const Cells firstMay = {{0, 2}, {0, 0}}, secondMay = {{1, 2}, {2, 1}, {1, 0}};
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "the first was cleared" : "both on the board");
        GameScene_Jelly* g = board(cells, "", "1[30#4|23:0:25:1]500");
        ASSERT_EQ(g->vecModeCount.size(), 2u);
        JellyMode* first = g->vecModeCount[0];
        JellyMode* second = g->vecModeCount[1];
        ASSERT_EQ(first->GetX(), 0);
        if (cleared) emptyCell(g, 0, 1);
        g->blModeCountPending = false;  // as the end-of-turn series leaves it

        g->FruitNumberModeAutoMove_Jelly();
        // A swap moves two pieces, and each of them counts as a running action: two swaps make 4,
        // one makes 2.
        EXPECT_EQ(g->ActionCount, cleared ? 2 : 4);
        ASSERT_TRUE(settle(g));
        auto at = [](JellyMode* p) { return std::make_pair(p->GetX(), p->GetY()); };
        auto within = [](const Cells& cs, std::pair<int, int> c) {
            return std::find(cs.begin(), cs.end(), c) != cs.end();
        };
        EXPECT_TRUE(within(secondMay, at(second)));
        EXPECT_EQ(g->ModeMap[second->GetX()][second->GetY()], second);
        if (!cleared) {
            EXPECT_TRUE(within(firstMay, at(first)));
            EXPECT_EQ(g->ModeMap[first->GetX()][first->GetY()], first);
        }
        EXPECT_EQ(faults(g), "");
    }
}

// The first piece in the chain that holds a count takes the whole chain length, even if plain
// pieces come before it; a second counted piece is left alone. With false the new number is only
// shown on the label: 5 - 4 = 1, while the stored count stays 5. With true it is stored.
TEST_F(TurnTest, TheFirstCountedPieceOfTheChainCountsDownByItsLength) {
    std::vector<CellCode> cells = rect(0, 0, 4, 1);
    cells[1].code = cells[2].code = 36;
    GameScene_Jelly* g = board(cells, "", "1[30#4|23:0:5:0]500");
    JellyMode* noCount = putPiece(g, 0, 0, FT_Fruit1);
    JellyMode* five = g->ModeMap[1][0];
    JellyMode* three = g->ModeMap[2][0];
    three->SetMaxCount(3);
    for (JellyMode* p : {noCount, five, three, g->ModeMap[3][0]}) g->vecSelFruits.pushBack(p);

    EXPECT_EQ(g->ProcessFruitCount_Jelly(false), 4);
    EXPECT_EQ(five->lbCount->getString(), "1");
    EXPECT_EQ(five->GetMaxCount(), 5);
    EXPECT_EQ(three->lbCount->getString(), "3");
    EXPECT_EQ(g->ProcessFruitCount_Jelly(true), 4);
    EXPECT_EQ(five->GetMaxCount(), 1);
    EXPECT_EQ(three->GetMaxCount(), 3);
    g->vecSelFruits.clear();
    // Now the piece with 1 left leads the chain of four. 1 - 4 would be -3, so the count has to
    // stop at 0, and the rest must not pass on to the next counted piece.
    for (JellyMode* p : {five, three, noCount, g->ModeMap[3][0]}) g->vecSelFruits.pushBack(p);
    g->ProcessFruitCount_Jelly(true);
    EXPECT_EQ(five->GetMaxCount(), 0);  // never below 0
    EXPECT_EQ(three->GetMaxCount(), 3);
}

TEST_F(TurnTest, NumberTargetsCompleteWithALongEnoughChainOfTheirColour) {
    GameScene_Jelly* g = board(rect(0, 0, 7, 1), "", "1[25#4|24:2:3:5]500");
    ASSERT_EQ(g->vecNumberMuBiao.size(), 2u);
    // The last target in the list is the active one. Its colour and length are read from it and
    // not assumed, so the test holds for whichever target was set up.
    JellyMuBiao* active = g->vecNumberMuBiao.back();
    const int colour = active->MuType, need = active->MuNumber;
    const int other = colour == FT_Fruit1 ? FT_Fruit2 : FT_Fruit1;
    auto chain = [&](int kind, int length) {
        g->vecSelFruits.clear();
        for (int x = 0; x < length; ++x) g->vecSelFruits.pushBack(putPiece(g, x, 0, kind));
    };

    chain(other, need);
    g->DrawNumberPaddle(Vec2(100, 100));
    // The paddle sits 80 above the finger, which would be (100,180) here. A chain of another
    // colour must not bring it there, however long it is.
    EXPECT_NE(g->spNumberPaddle->getPosition(), Vec2(100, 180));
    g->ProcessNumber_Paddle();
    EXPECT_EQ(g->vecNumberMuBiao.size(), 2u);

    chain(colour, need - 1);
    g->DrawNumberPaddle(Vec2(100, 100));
    EXPECT_EQ(g->spNumberPaddle->getPosition(), Vec2(100, 180));
    // The label shows the pieces linked so far and the pieces needed: with a need of 5 it would
    // read 4:5. One piece short must leave both targets in place.
    EXPECT_EQ(g->lbNumberPaddle->getString(), std::to_string(need - 1) + ":" + std::to_string(need));
    g->ProcessNumber_Paddle();
    EXPECT_EQ(g->vecNumberMuBiao.size(), 2u);

    chain(colour, need);
    g->ProcessNumber_Paddle();
    EXPECT_EQ(g->vecNumberMuBiao.size(), 1u);
    EXPECT_EQ(active->getParent(), nullptr);
}

TEST_F(TurnTest, WinTestNeedsEveryTargetAndTheScore) {
    struct Case {
        const char* name;
        bool targetsMet;
        int targetScore, score;
        bool won;
    };
    const Case cases[] = {
        {"all met, no score target", true, 0, 0, true},
        {"all met, score reached", true, 500, 500, true},
        {"all met, score short", true, 500, 499, false},
        {"a target open", false, 0, 900, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene_Jelly* g = board(rect(0, 0, 3, 3), "", "1[25#4|1:10,2:10]500");
        for (JellyMuBiao* t : g->vecMuBiao) t->Count = 0;
        if (!c.targetsMet) g->vecMuBiao[1]->Count = 1;
        g->TargetScore = c.targetScore;
        g->Score = c.score;
        bridge_->clearCalls();
        // Testing twice stands for a further check after the win. The win must be reported once,
        // so the second call may not report it again.
        g->Test_Win();
        g->Test_Win();
        EXPECT_EQ(g->blWin, c.won);
        EXPECT_EQ(bridge_->countOf("SetUmengWin"), c.won ? 1 : 0);
    }
}

// A prop flight still in the list ends the series early. The flight is taken out of the list and
// the scene, but the monster step has not run: its flag is still false and the monster has not
// spread.
TEST_F(TurnTest, TheSeriesStopsAtPropFlightsBeforeTheMonsterStep) {
    std::vector<CellCode> cells = rect(0, 0, 3, 3);
    cells[4].code = 19;
    GameScene_Jelly* g = board(cells);
    engine::ParticleSystem* flight = engine::ParticleSystem::createWithConfig(engine::ParticleConfig());
    ASSERT_NE(flight, nullptr);
    flight->setTag(DJ_Shu);
    g->addChild(flight);
    g->vecDJParticles.pushBack(flight);
    g->RunAllDownActionOver_Jelly();
    EXPECT_TRUE(g->vecDJParticles.empty());
    EXPECT_EQ(flight->getParent(), nullptr);
    EXPECT_FALSE(g->blGuaiWuDone);
    EXPECT_EQ(monsters(g), 1);
}

TEST_F(TurnTest, MaoRequestsComeEveryTenTurnsOfMoveLevelsOnly) {
    struct Case {
        const char* config;
        int turns;
        bool requested;
    };
    const Case cases[] = {
        {"1[25#4|1:10]500", 10, true}, {"1[25#4|1:10]500", 9, false}, {"1[90#4|1:10]500", 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " turns " + std::to_string(c.turns));
        GameScene_Jelly* g = board(rect(0, 0, 3, 3), "", c.config);
        g->TurnCount = c.turns;
        // Marks the monster step as done, so that the series goes past it and reaches the request
        // within one call.
        g->blGuaiWuDone = true;
        g->RunAllDownActionOver_Jelly();
        EXPECT_EQ(g->blNeedMao, c.requested);
    }
}

TEST_F(TurnTest, AnEmptyBudgetEndsTheLevelBeforeTheChainCheck) {
    struct Case {
        const char* name;
        bool paused, won;
        int over;    // GameOverArg afterwards
        int stored;  // "VelmoraScore001" afterwards
    };
    // A won level keeps its score too, on its way to the won dialog.
    const Case cases[] = {{"out of moves", false, false, 0, 321},
                          {"already held", true, false, -1, -1},
                          {"won", false, true, -1, 321}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene_Jelly* g = board(rect(0, 0, 3, 3));
        log_.clear();
        // A stored -1 tells a score that was never written from one that was. The store outlives
        // the board, so each case has to reset it.
        GameStore::setLevelInt(GameKeys::kScore, 1, -1);
        g->MoveCount = 0;
        g->Score = 321;
        // blPause is static and keeps its value from one board to the next, so every case sets it,
        // after the board has been built.
        GameScene_Jelly::blPause = c.paused;
        g->blWin = c.won;
        g->blGuaiWuDone = true;
        g->RunAllDownActionOver_Jelly();
        EXPECT_EQ(g->GameOverArg, c.over);
        EXPECT_EQ(GameStore::getLevelInt(GameKeys::kScore, 1, -1), c.stored);
        if (c.over == 0) {
            EXPECT_TRUE(GameScene_Jelly::blPause);
            // Out of moves, the series must stop before it looks for a chain. Otherwise a board
            // without one could start a reshuffle on a level that is already over.
            EXPECT_FALSE(logHas("Have Line"));
        }
    }
}

// Checks the order through the two pending flags. The count-down piece moves first, while the
// conveyor is still pending; once its swap is over, the conveyor runs. Both flags are true again
// at the end, ready for the next turn.
TEST_F(TurnTest, CountDownMovesThenConveyorMovesThenTheFlagsAreReset) {
    std::vector<CellCode> cells = rect(0, 0, 4, 3);
    cells[3 * 3 + 0].code = 36;  // (3,0)
    const std::string path = makeTmx(
        {}, {}, "<objectgroup name=\"obj\">" + polyObject({{0, 2}, {1, 2}, {2, 2}}) + "</objectgroup>");
    GameScene_Jelly* g = board(cells, path, "1[30#4|23:0:9:1]500");
    g->blGuaiWuDone = true;
    JellyMode* counted = g->vecModeCount[0];

    g->TianKongHang_Jelly();  // a full board: the series runs at once
    EXPECT_FALSE(g->blModeCountPending);
    EXPECT_TRUE(g->blPathPending);
    EXPECT_EQ(g->ActionCount, 2);
    // The cell is packed as x * 10 + y, so 30 is the starting cell (3,0). Its free neighbours,
    // (2,0) and (3,1), are both off the conveyor's row 2, so the conveyor doesn't carry the piece
    // further.
    EXPECT_NE(counted->GetX() * 10 + counted->GetY(), 30);

    int frames = 0;
    while (g->ActionCount != 9 && frames++ < 60) step();
    EXPECT_FALSE(g->blPathPending);
    EXPECT_FALSE(g->blModeCountPending);
    ASSERT_TRUE(settle(g));
    EXPECT_TRUE(g->blModeCountPending);
    EXPECT_TRUE(g->blPathPending);
    EXPECT_EQ(faults(g), "");
}
