// Legal chains: every one found is taken by the real touch handlers, and fences and colours keep others out.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/tools/sim/BotBoardSupport.h"
#include "tools/sim/SimChains.h"
#include "tools/sim/SimMoves.h"
#include "tools/sim/SimPlay.h"

using namespace velmora::sim;

namespace {

DragCells heldChain(const GameScene_Jelly& g) {
    DragCells cells;
    for (const JellyMode* p : g.vecSelFruits) cells.emplace_back(p->GetX(), p->GetY());
    return cells;
}

class SimChains : public BotBoard, public ::testing::WithParamInterface<int> {};

// Each chain is drawn through the touch dispatch, compared with the chain
// the handlers hold, undone step by step and lifted as a short chain (which
// costs nothing); the first one is then released for real and must count.
TEST_P(SimChains, EveryChainFoundIsTheChainTheHandlersBuild) {
    ASSERT_TRUE(begin(GetParam()));
    const std::vector<DragCells> chains = legalChains(*g_);
    ASSERT_FALSE(chains.empty());
    const int moves = g_->MoveCount, turns = g_->TurnCount;
    for (const DragCells& chain : chains) {
        Finger finger(session_, false);
        finger.down(chain[0].first, chain[0].second);
        for (std::size_t i = 1; i < chain.size(); ++i) finger.move(chain[i].first, chain[i].second);
        ASSERT_EQ(heldChain(*g_), chain);
        ASSERT_TRUE(g_->ChainCounts(static_cast<int>(chain.size())));
        for (int k = static_cast<int>(chain.size()) - 2; k >= 0; --k)
            finger.move(chain[k].first, chain[k].second);
        ASSERT_EQ(g_->vecSelFruits.size(), 1u);
        finger.up();
        ASSERT_TRUE(g_->vecSelFruits.empty());
    }
    EXPECT_EQ(g_->MoveCount, moves);
    EXPECT_EQ(legalChains(*g_), chains) << "the search left the board changed";

    drawChain(session_, chains.front());
    EXPECT_TRUE(g_->TurnCount == turns + 1 || g_->ActionCount > 0);
}

// The search skips the neighbours whose kind rules them out without asking
// the join rules: it finds the very chains that asking every neighbour
// finds, on the level's board and with colour, link, rim and line props
// spread over it (they change what may follow what).
TEST_P(SimChains, SkippingByKindFindsWhatAskingEveryNeighbourFinds) {
    ASSERT_TRUE(begin(GetParam()));
    ChainLimits askAll;
    askAll.followTable = false;
    EXPECT_EQ(legalChains(*g_), legalChains(*g_, askAll));

    const FruitDJ_Jelly props[] = {DJ_TongSe, DJ_LianJie, DJ_ZhouWeiBian, DJ_Heng};
    int given = 0;
    for (int x = g_->MinCol; x <= g_->MaxCol; ++x)
        for (int y = g_->MinRow; y <= g_->MaxRow; ++y) {
            JellyMode* piece = g_->ModeMap[x][y];
            if (piece && piece->GetDJType() == DJ_None && (x * 7 + y * 3) % 5 == 0)
                piece->SetDaoJu_Jelly(props[given++ % 4], true, nullptr);
        }
    ASSERT_TRUE(settle(session_));
    const std::vector<DragCells> chains = legalChains(*g_);
    ASSERT_FALSE(chains.empty());
    EXPECT_EQ(chains, legalChains(*g_, askAll));
}

// Plain colours, ice, fences of every kind, mud, rim and colour props after
// play, a tutorial step, monsters, link ice, from-mode pieces, a tall board.
INSTANTIATE_TEST_SUITE_P(Levels, SimChains,
                         ::testing::Values(1, 5, 8, 11, 24, 28, 97, 146, 200, 215, 304, 342));

TEST_F(BotBoard, AFenceOrAColourBetweenTwoPiecesLeavesNoChain) {
    struct Case {
        const char* what;
        int fence;   // 0 none, 1 on the edge between the first two pieces
        int colour;  // the middle piece's colour
        std::size_t chains;
    };
    const Case cases[] = {
        {"open run of three", 0, 6, 2},
        {"fence between the first two", 1, 6, 0},
        {"middle piece of another colour", 0, 5, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(begin(5));
        paintNoChains();
        const int x = g_->MinCol, y = g_->MinRow;
        paintRun(x, y, 3, FT_Fruit6);
        paint(x + 1, y, static_cast<FruitType_Jelly>(c.colour));
        if (c.fence) g_->ShuLineMap[x + 1][y] = 1;
        const std::vector<DragCells> chains = legalChains(*g_);
        EXPECT_EQ(chains.size(), c.chains) << c.what;
        if (c.chains == 2) {
            EXPECT_EQ(chains[0], (DragCells{{x, y}, {x + 1, y}, {x + 2, y}}));
            EXPECT_EQ(chains[1], (DragCells{{x + 2, y}, {x + 1, y}, {x, y}}));
        }
    }
}

TEST_F(BotBoard, ChainsStopAtTheLengthCapAndTheCountCap) {
    ASSERT_TRUE(begin(5));
    paintNoChains();
    paintRun(g_->MinCol, g_->MinRow, 6, FT_Fruit6);
    ChainLimits limits;
    limits.maxLength = 4;
    std::vector<DragCells> chains = legalChains(*g_, limits);
    ASSERT_FALSE(chains.empty());
    for (const DragCells& c : chains) EXPECT_LE(c.size(), 4u);
    limits.maxChains = 3;
    EXPECT_EQ(legalChains(*g_, limits).size(), 3u);
}

TEST_F(BotBoard, NoChainIsOfferedWhileTheHandlersWouldRefuseTheTouch) {
    ASSERT_TRUE(begin(5));
    ASSERT_FALSE(legalChains(*g_).empty());
    GameScene_Jelly::blPause = true;
    EXPECT_TRUE(legalChains(*g_).empty());
    GameScene_Jelly::blPause = false;
    g_->ActionCount = 1;
    EXPECT_TRUE(legalChains(*g_).empty());
    g_->ActionCount = 0;
}

// A list kept from an earlier search holds exactly the new chains: longer
// and shorter old entries are overwritten, extra ones dropped.
TEST_F(BotBoard, AKeptListHoldsWhatAFreshSearchFinds) {
    ASSERT_TRUE(begin(5));
    paintNoChains();
    paintRun(g_->MinCol, g_->MinRow, 6, FT_Fruit6);
    std::vector<DragCells> kept(3, DragCells{{8, 26}});
    legalChains(*g_, ChainLimits(), kept);
    const std::vector<DragCells> many = legalChains(*g_);
    ASSERT_GT(many.size(), 3u);
    EXPECT_EQ(kept, many);

    paintNoChains();
    paintRun(g_->MinCol, g_->MinRow, 3, FT_Fruit6);
    legalChains(*g_, ChainLimits(), kept);
    const std::vector<DragCells> few = legalChains(*g_);
    ASSERT_FALSE(few.empty());
    ASSERT_LT(few.size(), many.size());
    EXPECT_EQ(kept, few);

    GameScene_Jelly::blPause = true;
    legalChains(*g_, ChainLimits(), kept);
    GameScene_Jelly::blPause = false;
    EXPECT_TRUE(kept.empty());
}

}  // namespace

// The soak's move when its random walks miss: nothing on a board without a
// chain, else a listed chain drawn through the handlers and taken as a move.
TEST_F(BotBoard, AListedMoveIsAChainTheGameTakes) {
    ASSERT_TRUE(begin(5));
    paintNoChains();
    const int turns = g_->TurnCount;
    std::mt19937 rng(3);
    EXPECT_FALSE(playListedMove(session_, rng).played);
    EXPECT_EQ(g_->TurnCount, turns);

    const DragCells run = paintRun(g_->MinCol, g_->MinRow, 3, FT_Fruit6);
    const DragCells backwards(run.rbegin(), run.rend());
    const MoveResult move = playListedMove(session_, rng);
    ASSERT_TRUE(move.played);
    EXPECT_TRUE(move.chain == run || move.chain == backwards);
    EXPECT_TRUE(g_->TurnCount == turns + 1 || g_->ActionCount > 0);
}
