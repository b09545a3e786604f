// Pieces a released chain closes in: which cells count as enclosed and what marks them.
#include <utility>
#include <vector>

#include "tests/game/game/BoardLinkSupport.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

class EnclosureTest : public BoardTest {};

TEST_F(EnclosureTest, ACellWithTheChainOnAllFourSidesIsMarkedAndStays) {
    struct Case {
        const char* name;
        Cells chain;
        Cells marked;
    } cases[] = {
        {"ring around (4,4)", {{3, 4}, {4, 3}, {5, 4}, {4, 5}, {3, 5}}, {{4, 4}}},
        // The last piece of the chain does not count toward the enclosure.
        {"ring closed by its last piece", {{4, 3}, {5, 4}, {4, 5}, {3, 4}}, {}},
        {"open on one side", {{3, 4}, {4, 3}, {5, 4}, {5, 5}}, {}},
        {"far sides count", {{1, 4}, {4, 1}, {7, 4}, {4, 7}, {0, 0}}, {{4, 4}}},
        // Columns 0 and 8 and rows 0 and 8 are the window's edge.
        {"edge cell", {{7, 3}, {8, 3}, {7, 4}, {7, 5}, {8, 5}, {8, 6}}, {}},
        {"bottom edge cell", {{3, 0}, {3, 1}, {4, 1}, {5, 1}, {5, 0}, {6, 0}}, {}},
    };
    // A cell is enclosed when the chain has a piece on both sides of it in its row and both below
    // and above it in its column; distance does not matter. In the first case the last piece (3,5)
    // is left out, and the other four lie left of, below, right of and above (4,4), so it is
    // marked. "Far sides count" gets the same result from (1,4), (4,1), (7,4) and (4,7).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startBoard();
        setChain(c.chain);
        g_->vecDJFruits.clear();
        g_->GetFruitInQuan();
        Cells marked;
        for (const JellyMode* p : g_->vecDJFruits) marked.emplace_back(p->GetX(), p->GetY());
        // The lists are compared whole, so a cell marked twice or one cell too many fails as well.
        EXPECT_EQ(marked, c.marked);
        for (auto [x, y] : c.marked) {
            ASSERT_NE(g_->ModeMap[x][y], nullptr);
            EXPECT_EQ(g_->ModeMap[x][y]->getParent(), g_->nodeBoard) << "marked, not removed";
        }
    }
}

TEST_F(EnclosureTest, SpecialPiecesAreLeftAndABlockCellGetsAStandInUntilTheRefill) {
    const Cells ring{{3, 4}, {4, 3}, {5, 4}, {4, 5}, {3, 5}};
    startBoard();
    paint(4, 4, FT_DjMao);
    setChain(ring);
    g_->GetFruitInQuan();
    EXPECT_TRUE(g_->vecDJFruits.empty());

    // A new board removes the painted piece, so whatever is marked next comes from the block cell
    // alone.
    startBoard();
    block(4, 4, FT_NiKuai);
    setChain(ring);
    g_->GetFruitInQuan();
    g_->GetFruitInQuan();
    ASSERT_EQ(g_->vecDJFruits.size(), 1u) << "one stand-in per cell";
    engine::RefPtr<JellyMode> holder(g_->vecDJFruits[0]);
    EXPECT_EQ(holder->GetType(), FT_Holder);
    EXPECT_EQ(std::make_pair(holder->GetX(), holder->GetY()), std::make_pair(4, 4));
    EXPECT_FALSE(holder->isVisible());
    EXPECT_EQ(holder->getParent(), g_->nodeBoard);
    EXPECT_EQ(holder->engine::Node::getPosition(), g_->BlockMap[4][4]->getPosition());

    g_->TianKongHang_Jelly();
    EXPECT_TRUE(g_->vecDJFruits.empty());
    EXPECT_EQ(holder->getParent(), nullptr);
}

}  // namespace
