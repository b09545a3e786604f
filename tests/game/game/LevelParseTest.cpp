// Reading level rows: splitting, budgets, colours, targets, retry bonus, level numbers.
#include <climits>
#include <cstring>
#include <set>

#include "engine/ui/Text.h"
#include "level/LevelRows.h"
#include "level/LevelTables.h"
#include "tests/game/game/SceneFixture.h"

using engine::RefPtr;
using Pieces = std::vector<std::string>;

TEST(LevelSplitTest, TwoArgumentSplitKeepsEmptyPieces) {
    // No scene is started, as split needs only its arguments. adoptRef takes over the reference
    // that new returns, so the object is released when the test ends.
    RefPtr<GameScene_Jelly> g = engine::adoptRef(new GameScene_Jelly());
    struct Case {
        std::string text, delimiter;
        // A delimiter at the end or two in a row give empty pieces. "xabyabab" cut at "ab" yields
        // "x", "y", the nothing between the last two delimiters and the nothing after the last.
        Pieces expected;
    } cases[] = {
        {"23:0:25:0", ":", {"23", "0", "25", "0"}},
        {"a::b", ":", {"a", "", "b"}},
        {"a:", ":", {"a", ""}},
        {"", ":", {""}},
        {"no delimiter", ":", {"no delimiter"}},
        {"1#2^3#4", "^", {"1#2", "3#4"}},
        {"xabyabab", "ab", {"x", "y", "", ""}},
        {"xa", "aa", {"xa"}},  // the text's end is no delimiter
    };
    for (const Case& c : cases) EXPECT_EQ(g->split(c.text, c.delimiter), c.expected) << c.text;
}

TEST(LevelSplitTest, ThreeArgumentSplitTakesTheFirstEnclosedList) {
    RefPtr<GameScene_Jelly> g = engine::adoptRef(new GameScene_Jelly());
    // The list lies between the first delimiter and the second and is cut at commas. When the
    // second is missing or stands before the first there are no pieces at all, while two
    // delimiters with nothing between them give one empty piece.
    EXPECT_EQ(g->split("1[25#4|0:1000]1000", "[", "#"), Pieces({"25"}));
    EXPECT_EQ(g->split("7[25#4|1:25,2:25,3:25]1900", "|", "]"), Pieces({"1:25", "2:25", "3:25"}));
    EXPECT_EQ(g->split("1[25|0:1000]1000", "[", "#"), Pieces());
    EXPECT_EQ(g->split("1[#4|x]", "[", "#"), Pieces({""}));
    EXPECT_EQ(g->split("]x[", "[", "]"), Pieces());
}

TEST(LevelRowsTest, LevelNumbersPickRowsAndMaps) {
    struct Case {
        // Up to 352 the row is the level number minus one. From 451 to 483 a table picks the row,
        // as 451 gives row 130 and map 131. Numbers outside both ranges give -1 for row and map.
        int level, row, map;
    } cases[] = {{1, 0, 1},       {352, 351, 352}, {353, -1, -1}, {450, -1, -1}, {451, 130, 131},
                 {452, 127, 128}, {483, 70, 71},   {484, -1, -1}, {0, -1, -1},   {-1, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(levelRowIndex(c.level), c.row) << c.level;
        EXPECT_EQ(levelMapNumber(c.level), c.map) << c.level;
    }
}

class LoadLevelTest : public SceneTest {};

TEST_F(LoadLevelTest, BudgetBelowSixtyCountsMovesFromSixtySeconds) {
    useLevel("1[59#4|0:100]500", rect(2, 0, 5, 5));
    GameScene_Jelly* moves = start(1);
    EXPECT_TRUE(moves->blMoveMode);
    EXPECT_EQ(moves->MoveCount, 59);
    EXPECT_TRUE(moves->spMove->isVisible());
    EXPECT_FALSE(moves->spTime->isVisible());
    // The default of -1 tells a stored 0 (moves) from a value that was never written.
    EXPECT_EQ(GameStore::getInt(GameKeys::kMoveTime, -1), 0);
    EXPECT_EQ(moves->lbMove->getString(), "59");

    useLevel("1[60#4|0:100]500", rect(2, 0, 5, 5));
    GameScene_Jelly* seconds = start(1);
    EXPECT_FALSE(seconds->blMoveMode);
    EXPECT_EQ(seconds->MoveCount, 60);
    EXPECT_FALSE(seconds->spMove->isVisible());
    EXPECT_TRUE(seconds->spTime->isVisible());
    EXPECT_FLOAT_EQ(seconds->lbMove->getScale(), 0.8f);
    EXPECT_EQ(GameStore::getInt(GameKeys::kMoveTime, -1), 1);
}

TEST_F(LoadLevelTest, ShippedLevelTenIsSeventySecondsWithThreeColours) {
    GameScene_Jelly* g = start(10);
    EXPECT_FALSE(g->blMoveMode);
    EXPECT_EQ(g->MoveTotal, 70);
    EXPECT_EQ(g->ColorCount, 3);
    EXPECT_EQ(g->StarScore, 4250);
    EXPECT_EQ(g->TargetCount[1], 20);
    EXPECT_EQ(g->TargetCount[2], 20);
    // The amount of land comes from the cells of the map, so only its presence is checked and not
    // a fixed number.
    EXPECT_GT(g->TargetCount[17], 0);  // land counted by the population
}

TEST_F(LoadLevelTest, RetryBonusAfterFiveFailures) {
    struct Case {
        const char* row;
        // From five failures on, a budget in moves grows by the failures minus 2: 5 give 25 + 3
        // and 10 give 25 + 8. A budget in seconds grows by twice that, 70 + 6 for 5. At the limit
        // of 1,000 this makes 25 + 998 and 70 + 1996, so even INT_MAX cannot overflow the sum.
        int failures, expected;
    } cases[] = {
        {"1[25#4|0:100]500", 4, 25},
        {"1[25#4|0:100]500", 5, 28},
        {"1[25#4|0:100]500", 10, 33},
        {"1[70#4|0:100]500", 5, 76},
        {"1[70#4|0:100]500", 0, 70},
        // Counts no play leaves (a damaged or edited store) go to the nearest
        // possible one: none, or 1,000.
        {"1[25#4|0:100]500", 1000, 1023},
        {"1[25#4|0:100]500", 99999, 1023},
        {"1[25#4|0:100]500", INT_MAX, 1023},
        {"1[70#4|0:100]500", INT_MAX, 2066},
        {"1[25#4|0:100]500", -1, 25},
        {"1[25#4|0:100]500", INT_MIN, 25},
    };
    for (const Case& c : cases) {
        // The count is read while the level is loaded, so it has to be stored before start.
        GameStore::setLevelInt(GameKeys::kScoreOverCount, 1, c.failures);
        useLevel(c.row, rect(2, 0, 5, 5));
        GameScene_Jelly* g = start(1);
        EXPECT_EQ(g->MoveCount, c.expected) << c.row << " " << c.failures;
        EXPECT_EQ(g->MoveTotal, c.expected);
        EXPECT_EQ(g->lbMove->getString(), std::to_string(c.expected));
    }
}

TEST_F(LoadLevelTest, TargetsFillTheirCodes) {
    // Entries may have more than two numbers. In 23:0:25:1 they are the count 0, the start value
    // 25 and the automatic flag; in 24:4:3:9 they are the count 4 and the range 3 to 9.
    useLevel("3[25#5|1:10,2:7,1:30,23:0:25:1,24:4:3:9,0:1500]2700", rect(2, 0, 5, 5));
    GameScene_Jelly* g = start(3);
    EXPECT_EQ(g->TargetCount[1], 30);  // the later entry wins
    EXPECT_EQ(g->TargetCount[2], 7);
    EXPECT_EQ(g->TargetCount[23], 0);
    EXPECT_EQ(g->ModeCountStart, 25);
    EXPECT_TRUE(g->blModeCountAuto);
    EXPECT_EQ(g->TargetCount[24], 4);
    EXPECT_EQ(g->MacNumberMin, 3);
    EXPECT_EQ(g->MacNumberMax, 9);
    // Code 0 is the score. It goes to TargetScore and its place in TargetCount stays at -1, the
    // same value as for codes that are not in the row.
    EXPECT_EQ(g->TargetCount[0], -1);
    EXPECT_EQ(g->TargetScore, 1500);
    EXPECT_TRUE(g->lbTarge->isVisible());
    EXPECT_EQ(g->lbTarge->getString(), "1500");
    EXPECT_EQ(g->StarScore, 2700);
    for (int code : {3, 14, 17, 18, 19, 21, 25}) EXPECT_EQ(g->TargetCount[code], -1) << code;
}

TEST_F(LoadLevelTest, ShippedCountDownRowListsItsCodeTwice) {
    GameScene_Jelly* g = start(45);
    EXPECT_EQ(g->ModeCountStart, 25);
    EXPECT_FALSE(g->blModeCountAuto);
    // The target has to match the count-down pieces really on the board, and the next check keeps
    // 0 equal to 0 from passing.
    EXPECT_EQ(g->TargetCount[23], static_cast<int>(g->vecModeCount.size()));
    EXPECT_GT(g->vecModeCount.size(), 0u);
}

TEST_F(LoadLevelTest, ColoursAreDistinctAndRedrawnEachPlay) {
    useLevel("1[25#4|1:10]500", rect(2, 0, 5, 5));
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 6; ++i) {
        // The wall time decides the draw, so each play gets a different one.
        clock_->setWallMilliseconds(kWallStart + 7919 * i);
        GameScene_Jelly* g = start(1);
        ASSERT_EQ(g->LevelColors.size(), 4u);
        std::set<int> distinct(g->LevelColors.begin(), g->LevelColors.end());
        EXPECT_EQ(distinct.size(), 4u);
        for (int c : g->LevelColors) EXPECT_TRUE(c >= 1 && c <= 6);
        orders.insert(g->LevelColors);
    }
    // Two plays may well draw the same order, so it is enough that the six are not all alike.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(LoadLevelTest, SameWallTimeGivesTheSameBoard) {
    useLevel("1[25#4|1:10]500", rect(2, 0, 5, 5));
    auto colours = [&] {
        GameScene_Jelly* g = start(1);
        // The colours and then the 25 cells, columns 2 to 6 with rows 0 to 4, go into one list, so
        // a single comparison covers both.
        std::vector<int> board(g->LevelColors);
        for (int x = 2; x < 7; ++x)
            for (int y = 0; y < 5; ++y) board.push_back(g->FruitMap[x][y]);
        return board;
    };
    clock_->setWallMilliseconds(kWallStart);
    std::vector<int> first = colours();
    // Set again, because the clock may have moved on during the first play.
    clock_->setWallMilliseconds(kWallStart);
    EXPECT_EQ(colours(), first);
}

TEST_F(LoadLevelTest, LevelsAboveTheTablesUseTheRemap) {
    GameScene_Jelly* g = start(451);
    EXPECT_EQ(g->CurLevel, 451);
    // The expected values are read from the table row itself: the star score follows the last
    // closing bracket, the budget the first opening one. atoi stops at the first character that is
    // not a digit.
    EXPECT_EQ(g->StarScore, std::atoi(std::strrchr(LevelData[130], ']') + 1));
    EXPECT_EQ(g->MoveTotal, std::atoi(std::strchr(LevelData[130], '[') + 1));
}

TEST_F(LoadLevelTest, StoredLevelWithoutRowsPlaysLevelOne) {
    // Starts the scene from whatever level number is in the store, since that number is what this
    // test varies.
    auto run = [] {
        engine::Scene* scene = GameScene_Jelly::createScene();
        engine::Director::getInstance().runWithScene(scene);
        return dynamic_cast<GameScene_Jelly*>(scene->getChildren()[0]);
    };
    // This has to run first, as the loop below writes the key and it would no longer be absent.
    GameScene_Jelly* absent = run();  // nothing stored yet
    EXPECT_EQ(absent->CurLevel, 1);
    EXPECT_EQ(absent->StarScore, 1000);
    // The numbers lie just outside the valid ranges, at 0, 353, 450 and 484, and far outside them.
    // The star score of 1000 shows that the first row was really loaded and not just the level
    // number changed.
    for (int stored : {0, -1, 353, 450, 484, 100000}) {
        GameStore::setInt(GameKeys::kCurrentLevel, stored);
        GameScene_Jelly* g = run();
        EXPECT_EQ(g->CurLevel, 1) << stored;
        EXPECT_EQ(g->StarScore, 1000) << stored;
    }
}
