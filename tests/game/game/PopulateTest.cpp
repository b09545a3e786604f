// Board population: cell codes, target amounts, floor, count-down pieces, paths, hidden pictures, fences.
#include <algorithm>

#include "engine/ui/Text.h"
#include "tests/game/game/SceneFixture.h"

using engine::Vec2;

// Checks how a scene's set-up turns level data into board state. Each test describes a level with
// useLevel, lets start(1) build the scene, then reads the results back. ModeMap holds the pieces,
// BlockMap what covers a cell, DiBlockMap what lies under it, and FruitMap one number per cell,
// while TargetCount and vecMuBiao hold the targets. The level text must be in place before
// start(1), because the grids are filled there. One test also calls populateCell directly, to
// check how many random numbers it draws.
class PopulateTest : public SceneTest {};

namespace {
// Negative, so it cannot be mistaken for a table value that is compared literally, such as the -1
// of an empty cell or 0 for no piece.
constexpr int kColour = -99;  // "the piece's colour" in the tables below
}

TEST_F(PopulateTest, CellCodesFillGridsAndSprites) {
    // One row per layout code: the FruitMap value, the piece type (0 for no piece), then the
    // covering block and the block underneath with their layers. A fruit of 101 beside a piece, as
    // for code 5, means the piece exists in ModeMap although the number grid does not show its
    // colour.
    struct Case {
        int code, fruit, piece;
        FruitType_Jelly block;
        int blockLayers;
        FruitType_Jelly under;
        int underLayers;
    } cases[] = {
        {1, 101, 0, FT_None, 0, FT_None, 0},
        {2, kColour, kColour, FT_None, 0, FT_None, 0},
        {3, kColour, kColour, FT_None, 0, FT_Land, 1},
        {4, kColour, kColour, FT_None, 0, FT_Land, 2},
        {5, 101, kColour, FT_Ice, 1, FT_None, 0},
        {6, 101, kColour, FT_Ice, 2, FT_None, 0},
        {7, 101, kColour, FT_Ice, 1, FT_Land, 1},
        {8, 101, kColour, FT_Ice, 1, FT_Land, 2},
        {9, 101, kColour, FT_Ice, 2, FT_Land, 1},
        {10, 101, kColour, FT_Ice, 2, FT_Land, 2},
        {11, 101, kColour, FT_LinkIce, 1, FT_None, 0},
        {12, 101, kColour, FT_LinkIce, 2, FT_None, 0},
        {13, 101, kColour, FT_LinkIce, 1, FT_Land, 1},
        {14, 101, kColour, FT_LinkIce, 1, FT_Land, 2},
        {15, 101, kColour, FT_LinkIce, 2, FT_Land, 1},
        {16, 101, kColour, FT_LinkIce, 2, FT_Land, 2},
        {17, 101, 0, FT_NiKuai, 1, FT_None, 0},
        {18, 101, 0, FT_NiKuai, 2, FT_None, 0},
        {19, 101, 0, FT_GuaiWu, 1, FT_None, 0},
        {20, 21, FT_DjMao, FT_None, 0, FT_None, 0},
        {21, 22, FT_FromMode, FT_None, 0, FT_None, 0},
        {22, 101, FT_FromToMode, FT_None, 0, FT_None, 0},
        {36, 101, kColour, FT_None, 0, FT_None, 0},
        {41, -1, 0, FT_None, 0, FT_None, 0},
        {42, kColour, kColour, FT_None, 0, FT_None, 0},
        {43, kColour, kColour, FT_None, 0, FT_None, 0},
        {44, kColour, kColour, FT_None, 0, FT_None, 0},
        {45, 101, 0, FT_NiKuai, 1, FT_Land, 1},
        {46, 101, 0, FT_NiKuai, 1, FT_Land, 2},
        {47, 101, 0, FT_NiKuai, 2, FT_Land, 1},
        {48, 101, 0, FT_NiKuai, 2, FT_Land, 2},
        {50, 150, 0, FT_None, 0, FT_None, 0},
    };
    std::vector<CellCode> cells;
    int i = 0;
    for (const Case& c : cases) {
        // Case i goes to column i % 9 and row i / 9, so the tenth case (i = 9) stands at (0, 1).
        // The checking loop repeats this formula and must stay in step with it.
        cells.push_back({i % 9, i / 9, c.code});
        ++i;
    }
    // The amounts given as 0 are replaced by what is found on the board; the totals at the end of
    // the test rely on that. A kind not listed here would keep a count of -1.
    useLevel("1[25#4|14:0,15:0,17:0,18:0,19:0,23:0:5:0]500", cells);
    GameScene_Jelly* g = start(1);

    i = 0;
    for (const Case& c : cases) {
        const int x = i % 9, y = i / 9;
        ++i;
        SCOPED_TRACE("code " + std::to_string(c.code));
        JellyMode* piece = g->ModeMap[x][y];
        if (c.piece == 0) {
            EXPECT_EQ(piece, nullptr);
        } else {
            // ASSERT rather than EXPECT, because the lines below dereference the pointer and a
            // failure has to end the test first.
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->GetX(), x);
            EXPECT_EQ(piece->GetY(), y);
            EXPECT_EQ(piece->getLocalZOrder(), 15);
            if (c.piece == kColour) {
                // Codes 42 to 44 name a fixed colour: 43 gives LevelColors[1]. For the other codes
                // the expected value is the piece's own type, so the real constraint is the
                // membership check that follows.
                int expected = c.code >= 42 && c.code <= 44 ? g->LevelColors[c.code - 42] : piece->GetType();
                // This is the only count-down piece on the board, so it gets the first colour in
                // the list.
                if (c.code == 36) expected = g->LevelColors[0];
                EXPECT_EQ(piece->GetType(), expected);
                EXPECT_NE(std::find(g->LevelColors.begin(), g->LevelColors.end(), piece->GetType()),
                          g->LevelColors.end());
            } else {
                EXPECT_EQ(piece->GetType(), c.piece);
            }
            // Pieces stand on the bottom of their cell, except the from-mode pair.
            Vec2 centre(g->OriginX + x * 60, g->OriginY + y * 60);
            // A cell is 60 wide and high, so 30 below its centre is its bottom edge. An anchor of
            // 0 makes the piece stand there, while the pair of codes 21 and 22 is anchored and
            // placed at the centre.
            bool centred = c.code == 21 || c.code == 22;
            EXPECT_FLOAT_EQ(piece->getPositionY(), centred ? centre.y : centre.y - 30);
            EXPECT_FLOAT_EQ(piece->getAnchorPoint().y, centred ? 0.5f : 0.0f);
        }
        if (c.fruit == kColour) {
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(g->FruitMap[x][y], piece->GetType());
        } else {
            EXPECT_EQ(g->FruitMap[x][y], c.fruit);
        }
        FruitBlock_Jelly* block = g->BlockMap[x][y];
        if (c.block == FT_None) {
            EXPECT_EQ(block, nullptr);
        } else {
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->GetType(), c.block);
            EXPECT_EQ(block->GetIndex(), c.blockLayers);
            // Ice has to be drawn over the piece it covers, which is at 15. Mud and monsters share
            // their cell with no piece, so they can use 15 themselves.
            EXPECT_EQ(block->getLocalZOrder(), c.block == FT_Ice || c.block == FT_LinkIce ? 16 : 15);
        }
        FruitBlock_Jelly* under = g->DiBlockMap[x][y];
        if (c.under == FT_None) {
            EXPECT_EQ(under, nullptr);
        } else {
            ASSERT_NE(under, nullptr);
            EXPECT_EQ(under->GetType(), c.under);
            EXPECT_EQ(under->GetIndex(), c.underLayers);
            EXPECT_EQ(under->getLocalZOrder(), 14);
        }
    }
    // Totals count blocks, not layers: codes 5 to 10 give 6 ice although three of them have two
    // layers. Land adds up over every cover: 2 under bare pieces, 4 under ice, 4 under link ice
    // and 4 under mud make 14.
    EXPECT_EQ(g->TargetCount[FT_Ice], 6);
    EXPECT_EQ(g->TargetCount[FT_LinkIce], 6);
    EXPECT_EQ(g->TargetCount[FT_Land], 14);
    EXPECT_EQ(g->TargetCount[FT_NiKuai], 6);
    EXPECT_EQ(g->TargetCount[FT_GuaiWu], 1);
    EXPECT_EQ(g->TargetCount[FT_ModeCount], 1);
    EXPECT_EQ(g->MaoCount, 2);
    EXPECT_EQ(g->ModeCountIndex, 1);
}

TEST_F(PopulateTest, LayoutRowCellsReadTheirFirstThreeFields) {
    // Each cell is read field by field as numbers are: leading blanks and a
    // sign are taken, anything after the digits is ignored, a missing field
    // drops the cell, fields after the third are ignored.
    useLevel("1[25#4|1:10]500", {});
    // Fields are x#y#code and "^" ends a cell. The text replaces the tiles after useLevel and
    // before start(1), which reads them.
    levels_.tiles =
        "0#0#1^^1#0^2#0#1#7^ 3#+0#1^4x#0#1y^#1#1^5#-1#1^9#0#1^6#0#-1^^8#0#1^"
        "0#2#1\n^1#2##1^";
    GameScene_Jelly* g = start(1);
    // The value of a grid cell that no layout entry has written, so it shows that an entry was
    // dropped.
    const int empty = -10;
    struct Cell {
        int x, y, fruit;
    } cells[] = {
        {0, 0, 101},    // plain
        {1, 0, empty},  // only two fields
        {2, 0, 101},    // a fourth field
        {3, 0, 101},    // blank and sign
        {4, 0, 101},    // letters after the digits
        {0, 1, 101},    // an empty first field reads as 0
        {5, 0, empty},  // off the board, as is column 9
        {6, 0, 99},     // code -1: 99, no piece
        {8, 0, 101},    // after an empty cell
        {0, 2, 101},    // the code stops at the line break
        {1, 2, 100},    // an empty code field reads as 0, before the trailing "^"
    };
    // Cells without a piece keep their code plus 100 in these cases: 1 gives 101, 0 gives 100 and
    // -1 gives 99.
    for (const Cell& c : cells) EXPECT_EQ(g->FruitMap[c.x][c.y], c.fruit) << c.x << "," << c.y;
}

// The blocks are still built on the board; only the counting depends on the target list. The
// single counter is the one for the listed fruit target.
TEST_F(PopulateTest, BlocksOfLevelsWithoutTheirTargetAreNotCounted) {
    useLevel("1[25#4|1:10]500", {{0, 0, 5}, {1, 0, 3}, {2, 0, 17}, {3, 0, 19}});
    GameScene_Jelly* g = start(1);
    for (int code : {14, 17, 18, 19}) EXPECT_EQ(g->TargetCount[code], -1) << code;
    EXPECT_NE(g->BlockMap[0][0], nullptr);
    EXPECT_EQ(g->vecMuBiao.size(), 1u);
}

TEST_F(PopulateTest, FloorIsACheckerboardOfPresentCells) {
    std::vector<CellCode> cells = rect(0, 0, 2, 2);
    cells.push_back({2, 0, 1});   // wall: no floor
    cells.push_back({3, 0, 41});  // empty playable cell
    cells.push_back({4, 0, 45});  // land under mud, no piece
    useLevel("1[25#4|1:10]500", cells);
    GameScene_Jelly* g = start(1);
    // Floor tiles are at z-order 12 and centred on their cell, so a tile is looked up by position.
    // "none" stands for a cell without one.
    auto floorAt = [&](int x, int y) {
        engine::Node* n = boardSpriteAt(g, 12, Vec2(g->OriginX + x * 60, g->OriginY + y * 60));
        return n ? pictureOf(n) : std::string("none");
    };
    // An even x + y gives the first picture and an odd one the second: (4, 0) is even, (3, 0) is
    // odd. The wall at (2, 0) does not shift the pattern.
    EXPECT_EQ(floorAt(0, 0), "di1_jam.png");
    EXPECT_EQ(floorAt(1, 0), "di2_jam.png");
    EXPECT_EQ(floorAt(0, 1), "di2_jam.png");
    EXPECT_EQ(floorAt(1, 1), "di1_jam.png");
    EXPECT_EQ(floorAt(2, 0), "none");
    EXPECT_EQ(floorAt(3, 0), "di2_jam.png");
    EXPECT_EQ(floorAt(4, 0), "di1_jam.png");
    // Four tiles for the 2 by 2 block, plus the empty playable cell and the mud cell.
    EXPECT_EQ(boardSprites(g, 12).size(), 6u);
    EXPECT_FLOAT_EQ(boardSprites(g, 12)[0]->getScale(), 0.94f);
    EXPECT_EQ(g->FruitMap[2][0], 101);
    EXPECT_EQ(g->FruitMap[3][0], -1);
    EXPECT_EQ(g->ModeMap[4][0], nullptr);
    EXPECT_EQ(g->DiBlockMap[4][0]->GetType(), FT_Land);
}

TEST_F(PopulateTest, CountDownPiecesTakeColoursInOrder) {
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "moving" : "still");
        // The third field, 25, becomes each piece's starting count and the last one says whether
        // the pieces move.
        useLevel(std::string("1[30#4|23:0:25:") + (moving ? "1" : "0") + "]500",
                 {{0, 0, 2}, {1, 0, 36}, {2, 0, 36}, {3, 0, 2}});
        GameScene_Jelly* g = start(1);
        ASSERT_EQ(g->vecModeCount.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            JellyMode* piece = g->vecModeCount[k];
            // The count-down cells are columns 1 and 2, hence k + 1. The order of vecModeCount
            // also decides the colours, the first piece taking LevelColors[0].
            EXPECT_EQ(piece, g->ModeMap[k + 1][0]);
            EXPECT_EQ(piece->GetType(), g->LevelColors[k]);
            EXPECT_EQ(piece->GetMaxCount(), 25);
            EXPECT_TRUE(piece->IsModeCount());
            // A moving piece shows its colour in the number grid, a still one leaves the 101 that
            // walls and covered pieces have.
            EXPECT_EQ(g->FruitMap[k + 1][0], moving ? g->LevelColors[k] : 101);
        }
        EXPECT_EQ(g->TargetCount[23], 2);
        EXPECT_EQ(g->ModeCountIndex, 2);
    }
}

TEST_F(PopulateTest, PathsAreOneColourEach) {
    // Three paths along rows 0, 2 and 4. The last object has a position but no polygon, and adds
    // no path.
    std::string groups = "<objectgroup name=\"obj\">" + polyObject({{0, 0}, {1, 0}, {2, 0}}) +
                         polyObject({{0, 2}, {1, 2}, {2, 2}}) + polyObject({{0, 4}, {1, 4}, {2, 4}}) +
                         "<object x=\"5\" y=\"5\"/></objectgroup>";
    std::vector<CellCode> cells = rect(0, 0, 3, 5);
    // rect lists cells column by column, so with five rows (x, y) is at index x * 5 + y, here 9.
    cells[1 * 5 + 4].code = 36;  // (1, 4): a count-down piece on the third path
    useLevel("1[25#4|1:10,23:0:9:0]500", cells, makeTmx({}, {}, groups));
    GameScene_Jelly* g = start(1);
    ASSERT_EQ(g->vecPaths.size(), 3u);
    for (int x = 0; x < 3; ++x) {
        // Path colours start at the second entry of the list: the paths take LevelColors[1], [2]
        // and then [0].
        EXPECT_EQ(g->FruitMap[x][0], g->LevelColors[1]);
        EXPECT_EQ(g->ModeMap[x][0]->GetType(), g->LevelColors[1]);
        EXPECT_EQ(g->FruitMap[x][2], g->LevelColors[2]);
        // Column 1 is the count-down piece. As the first of its kind it would take LevelColors[0]
        // anyway, so path and count-down rules agree here.
        EXPECT_EQ(g->ModeMap[x][4]->GetType(), g->LevelColors[0]);
    }
    EXPECT_EQ(g->FruitMap[1][4], 101);
    EXPECT_TRUE(g->ModeMap[1][4]->IsModeCount());
}

TEST_F(PopulateTest, HiddenPicturesCoverEveryCellAndBecomeATarget) {
    std::string groups = "<objectgroup name=\"objhide\">" +
                         polyObject({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, "name=\"hidepic1\"") +
                         polyObject({{3, 0}, {4, 0}, {3, 1}, {4, 1}}, "name=\"hidepic2\"") + "</objectgroup>";
    std::vector<CellCode> cells = rect(0, 0, 5, 2);
    // With two rows per column, (x, y) is at index x * 2 + y, so index 9 is (4, 1).
    cells[0].code = 3;   // (0, 0): land under a fruit
    cells[9].code = 17;  // (4, 1): mud
    useLevel("1[25#4|18:0]500", cells, makeTmx({}, {}, groups));
    GameScene_Jelly* g = start(1);
    ASSERT_EQ(g->vecHideImgs.size(), 2u);
    // The level text lists only the mud target; this one comes from the map's objects and counts
    // pictures, not cells.
    EXPECT_EQ(g->TargetCount[FT_HideImg], 2);
    EXPECT_EQ(pictureOf(g->vecHideImgs[0]), "hidepic1_jelly.png");
    // Between the floor at 12 and the covers at 14, so a cover hides the picture until it is
    // removed.
    EXPECT_EQ(g->vecHideImgs[1]->getLocalZOrder(), 13);
    // The picture is placed by its lower left corner: cell (3, 0) has its centre at 3 * 60 from
    // the origin, and its corner 30 less each way.
    EXPECT_FLOAT_EQ(g->vecHideImgs[1]->getPositionX(), g->OriginX + 3 * 60 - 30);
    EXPECT_FLOAT_EQ(g->vecHideImgs[1]->getPositionY(), g->OriginY - 30);
    EXPECT_EQ(g->vecHideImgCells[1].size(), 4u);
    // All ten cells get a cover, also those outside both pictures, and it takes the grid entry of
    // the land at (0, 0).
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 2; ++y) {
            ASSERT_NE(g->DiBlockMap[x][y], nullptr);
            EXPECT_EQ(g->DiBlockMap[x][y]->GetType(), FT_HideImg) << x << "," << y;
        }
    // The land stays drawn without a grid entry.
    EXPECT_EQ(boardSprites(g, 14).size(), 11u);
    ASSERT_EQ(g->vecMuBiao.size(), 2u);
    EXPECT_EQ(g->vecMuBiao[1]->MuType, FT_HideImg);
    EXPECT_EQ(g->vecMuBiao[1]->Count, 2);

    // The same cells without the object group: no covers, and the target stays at -1.
    useLevel("1[25#4|18:0]500", cells);
    GameScene_Jelly* plain = start(1);
    EXPECT_EQ(plain->TargetCount[FT_HideImg], -1);
    EXPECT_EQ(plain->DiBlockMap[1][0], nullptr);
}

// For heng the odd tiles 25, 29 and 33 are pairs that also write the cell below: tile 25 at (1, 1)
// closes (1, 0) too. For shu the pairs are 27, 31 and 35, which also write the next column. Tile
// 23 is no fence.
TEST_F(PopulateTest, FenceLayersWriteEdgesAndPairs) {
    // Tile row t is board row 26 - t.
    std::vector<FenceAt> heng = {{0, 26, 24}, {1, 25, 25}, {2, 26, 28}, {3, 25, 29},
                                 {4, 26, 32}, {5, 25, 33}, {6, 26, 23}};
    // The pair at column 8 has its second half off the board, so only (8, 2) is written. Tile 34
    // at column 6 is single, which is why (7, 2) stays at -10.
    std::vector<FenceAt> shu = {{0, 24, 26}, {1, 24, 27}, {3, 24, 30}, {4, 23, 31}, {8, 24, 35}, {6, 24, 34}};
    useLevel("1[25#4|1:10]500", rect(0, 0, 9, 4), makeTmx(heng, shu));
    GameScene_Jelly* g = start(1);
    struct Edge {
        int x, y, value;
    };
    for (Edge e : std::vector<Edge>{{0, 0, 1},
                                    {1, 1, 1},
                                    {1, 0, 1},
                                    {2, 0, 2},
                                    {3, 1, 2},
                                    {3, 0, 2},
                                    {4, 0, 99},
                                    {5, 1, 99},
                                    {5, 0, 99},
                                    {6, 0, -10},
                                    {0, 1, -10}})
        EXPECT_EQ(g->HengLineMap[e.x][e.y], e.value) << "heng " << e.x << "," << e.y;
    for (Edge e : std::vector<Edge>{{0, 2, 1},
                                    {1, 2, 1},
                                    {2, 2, 1},
                                    {3, 2, 2},
                                    {4, 3, 2},
                                    {5, 3, 2},
                                    {8, 2, 99},
                                    {6, 2, 99},
                                    {7, 2, -10},
                                    {0, 0, -10}})
        EXPECT_EQ(g->ShuLineMap[e.x][e.y], e.value) << "shu " << e.x << "," << e.y;

    // A heng fence lies on its cell's top edge, 30 above the centre, and a shu fence on the left
    // edge, 30 to the left.
    FruitLine_Jelly* top = g->HengLineSprites[2][0];
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetIndex(), 2);
    EXPECT_EQ(top->LineDir, 0);
    EXPECT_FLOAT_EQ(top->getPositionX(), g->OriginX + 2 * 60);
    EXPECT_FLOAT_EQ(top->getPositionY(), g->OriginY + 30);
    FruitLine_Jelly* left = g->ShuLineSprites[4][3];
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->LineDir, 1);
    EXPECT_FLOAT_EQ(left->getPositionX(), g->OriginX + 4 * 60 - 30);
    EXPECT_FLOAT_EQ(left->getPositionY(), g->OriginY + 3 * 60);
    EXPECT_EQ(left->getLocalZOrder(), 16);
    EXPECT_EQ(g->HengLineSprites[6][0], nullptr);
}

TEST_F(PopulateTest, TargetCountersFollowCodeOrder) {
    // The targets are listed in descending order on purpose: the counters must come out as 1, 2,
    // 18. The mud amount of 0 becomes 2, one for each mud cell whatever its layers.
    useLevel("1[25#4|18:0,2:5,1:9]500", {{0, 0, 17}, {1, 0, 18}, {2, 0, 2}});
    GameScene_Jelly* g = start(1);
    ASSERT_EQ(g->vecMuBiao.size(), 3u);
    const float x0 = g->lbTarge->getPositionX(), y0 = g->lbTarge->getPositionY();
    // The row is centred on lbTarge with 62 between neighbours, so three counters stand at -62, 0
    // and 62.
    struct Expect {
        int type, count;
        float dx;
    } expected[] = {{g->LevelColors[0], 9, -62}, {g->LevelColors[1], 5, 0}, {FT_NiKuai, 2, 62}};
    for (int k = 0; k < 3; ++k) {
        JellyMuBiao* counter = g->vecMuBiao[k];
        EXPECT_EQ(counter->MuType, expected[k].type) << k;
        EXPECT_EQ(counter->Count, expected[k].count) << k;
        EXPECT_FLOAT_EQ(counter->getPositionX(), x0 + expected[k].dx) << k;
        EXPECT_FLOAT_EQ(counter->getPositionY(), y0 - 2);
        EXPECT_EQ(counter->getParent(), g->nodeDing);
        EXPECT_GE(counter->getLocalZOrder(), g->lbTarge->getLocalZOrder());  // above the target panel
    }
}

TEST_F(PopulateTest, NumberTargetEntriesDrawFromTheirRange) {
    // The fields are the number of entries, the minimum and an upper bound that is itself
    // excluded, so 2:6 yields 2 to 5.
    useLevel("1[25#4|24:5:2:6]500", rect(0, 0, 3, 3));
    GameScene_Jelly* g = start(1);
    ASSERT_EQ(g->vecNumberMuBiao.size(), 5u);
    for (JellyMuBiao* entry : g->vecNumberMuBiao) {
        EXPECT_GE(entry->MuNumber, 2);
        EXPECT_LT(entry->MuNumber, 6);
        EXPECT_NE(std::find(g->LevelColors.begin(), g->LevelColors.end(), entry->MuType),
                  g->LevelColors.end());
        EXPECT_FLOAT_EQ(entry->getPositionX(), g->vecMuBiao[0]->getPositionX());
    }

    // An empty range must not divide by zero: every entry asks for the minimum.
    useLevel("1[25#4|24:3:4:4]500", rect(0, 0, 3, 3));
    GameScene_Jelly* empty = start(1);
    ASSERT_EQ(empty->vecNumberMuBiao.size(), 3u);
    for (JellyMuBiao* entry : empty->vecNumberMuBiao) EXPECT_EQ(entry->MuNumber, 4);

    // Thousands of entries would freeze the set-up: the amount is capped, with a log line.
    useLevel("1[25#4|24:5061:3:6]500", rect(0, 0, 3, 3));
    GameScene_Jelly* huge = start(1);
    EXPECT_EQ(huge->TargetCount[24], GameScene_Jelly::kMaxNumberEntries);
    EXPECT_EQ(huge->vecNumberMuBiao.size(), static_cast<std::size_t>(GameScene_Jelly::kMaxNumberEntries));
    EXPECT_TRUE(logHas("5061 number entries, keeping 20"));
}

TEST_F(PopulateTest, FruitCellsBelowPathCodesTakeOneDrawEach) {
    // Cells of a fixed colour still take their random draw.
    struct Case {
        int code, draws, colourIndex;  // colourIndex -1: any of the level's colours
    } cases[] = {
        {102, 1, -1}, {103, 1, -1}, {142, 1, 0},  {143, 1, 1},
        {144, 1, 2},  {1000, 0, 0}, {1002, 0, 2}, {141, 0, -1},
    };
    useLevel("1[25#4|1:10]500", rect(0, 0, 3, 3));
    GameScene_Jelly* g = start(1);
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        // The grid holds the layout code plus 100 before a cell is populated, so 142 is code 42;
        // values from 1000 are path colours, 1002 being LevelColors[2]. Cell (8, 26) is outside
        // the 3 by 3 layout, so it can be reused for each case.
        g->FruitMap[8][26] = c.code;
        // Seeding twice with the same value makes the sequences comparable. After populateCell the
        // next number must equal the one reached by skipping exactly c.draws numbers: for one
        // draw, the second of the sequence. An extra or dropped draw would shift every later
        // random choice.
        srand48(4242);
        g->populateCell(8, 26);
        const long next = lrand48();
        srand48(4242);
        for (int i = 0; i < c.draws; ++i) lrand48();
        EXPECT_EQ(next, lrand48());
        // A colourIndex of -1 also skips the piece lookup, which 141 needs because an empty cell
        // has no piece.
        if (c.colourIndex >= 0) {
            ASSERT_NE(g->ModeMap[8][26], nullptr);
            EXPECT_EQ(g->ModeMap[8][26]->GetType(), g->LevelColors[c.colourIndex]);
        }
    }
}
