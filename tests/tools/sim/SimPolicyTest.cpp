// The bot's policies on small painted boards: the first, a random, the best scoring and the best for the
// targets.
#include <gtest/gtest.h>

#include <set>

#include "tests/tools/sim/BotBoardSupport.h"
#include "tools/sim/SimChains.h"
#include "tools/sim/SimPolicy.h"

using namespace velmora::sim;

namespace {

class SimPolicy : public BotBoard {
protected:
    // Level 7 counts pieces of three colours; runs of a target colour and of
    // a colour no target asks for, two rows apart.
    void SetUp() override {
        BotBoard::SetUp();
        ASSERT_TRUE(begin(7));
        ASSERT_FALSE(g_->vecMuBiao.empty());
        ASSERT_GE(g_->MaxCol - g_->MinCol + 1, 5);
        ASSERT_GE(g_->MaxRow - g_->MinRow + 1, 5);
        target_ = g_->vecMuBiao[0]->MuType;
        std::set<int> asked;
        for (const JellyMuBiao* t : g_->vecMuBiao) asked.insert(t->MuType);
        for (int k = FT_Fruit1; k <= FT_Fruit6; ++k)
            if (!asked.count(k)) other_ = static_cast<FruitType_Jelly>(k);
        ASSERT_NE(other_, FT_None);
        paintNoChains();
    }
    // The chain among chains that is exactly cells, or -1.
    static int indexOf(const std::vector<DragCells>& chains, const DragCells& cells) {
        for (std::size_t i = 0; i < chains.size(); ++i)
            if (chains[i] == cells) return static_cast<int>(i);
        return -1;
    }

    FruitType_Jelly target_ = FT_None;
    FruitType_Jelly other_ = FT_None;
    std::mt19937 rng_{7};
};

TEST_F(SimPolicy, GreedyTakesTheLongestRunAndTargetTheRunOfATargetColour) {
    const DragCells few = paintRun(g_->MinCol, g_->MinRow, 3, target_);
    const DragCells many = paintRun(g_->MinCol, g_->MaxRow, 5, other_);
    const std::vector<DragCells> chains = legalChains(*g_);
    EXPECT_EQ(predictedScore(*g_, few), 5 + 10 + 15);
    EXPECT_EQ(predictedScore(*g_, many), 5 + 10 + 15 + 20 + 25);
    EXPECT_EQ(targetValue(*g_, few), 3);
    EXPECT_EQ(targetValue(*g_, many), 0);
    EXPECT_EQ(chooseChain(Policy::First, *g_, chains, rng_), 0u);
    EXPECT_EQ(chains[chooseChain(Policy::Greedy, *g_, chains, rng_)].size(), 5u);
    const DragCells& picked = chains[chooseChain(Policy::Target, *g_, chains, rng_)];
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_EQ(g_->ModeMap[picked[0].first][picked[0].second]->GetType(), target_);
}

TEST_F(SimPolicy, TargetValueStopsAtWhatIsLeftAndTiesGoToTheScore) {
    const DragCells three = paintRun(g_->MinCol, g_->MinRow, 3, target_);
    const DragCells four = paintRun(g_->MinCol, g_->MaxRow, 4, target_);
    g_->vecMuBiao[0]->Count = 3;
    const std::vector<DragCells> chains = legalChains(*g_);
    ASSERT_GE(indexOf(chains, three), 0);
    ASSERT_GE(indexOf(chains, four), 0);
    EXPECT_EQ(targetValue(*g_, three), 3);
    EXPECT_EQ(targetValue(*g_, four), 3);
    EXPECT_EQ(chains[chooseChain(Policy::Target, *g_, chains, rng_)].size(), 4u);
    // A met target asks for nothing more.
    g_->vecMuBiao[0]->Count = 0;
    EXPECT_EQ(targetValue(*g_, four), 0);
}

TEST_F(SimPolicy, RandomReachesEveryChainAndRepeatsForTheSameSeed) {
    paintRun(g_->MinCol, g_->MinRow, 3, target_);
    paintRun(g_->MinCol, g_->MaxRow, 4, other_);
    const std::vector<DragCells> chains = legalChains(*g_);
    std::set<std::size_t> seen;
    for (int i = 0; i < 400; ++i) seen.insert(chooseChain(Policy::Random, *g_, chains, rng_));
    EXPECT_EQ(seen.size(), chains.size());
    std::mt19937 a(3), b(3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(chooseChain(Policy::Random, *g_, chains, a), chooseChain(Policy::Random, *g_, chains, b));
}

TEST(SimPolicyNames, NamesReadBackAndUnknownOnesAreRefused) {
    for (Policy p : {Policy::First, Policy::Random, Policy::Greedy, Policy::Target}) {
        Policy back = Policy::First;
        EXPECT_TRUE(parsePolicy(policyName(p), back));
        EXPECT_EQ(back, p);
    }
    Policy p = Policy::Greedy;
    EXPECT_FALSE(parsePolicy("best", p));
    EXPECT_EQ(p, Policy::Greedy);
}

}  // namespace

// The target policy weighs a turn's chains with the obstacles each cell
// reaches worked out once; its pick is the best by each chain's own value.
class SimPolicyOnLevels : public BotBoard, public ::testing::WithParamInterface<int> {};

TEST_P(SimPolicyOnLevels, TargetPicksTheBestChainByItsOwnValue) {
    ASSERT_TRUE(begin(GetParam()));
    bool obstacles = false;
    for (const JellyMuBiao* t : g_->vecMuBiao)
        for (FruitType_Jelly kind : {FT_Ice, FT_LinkIce, FT_Land, FT_NiKuai, FT_GuaiWu, FT_HideImg})
            obstacles = obstacles || t->MuType == kind;
    EXPECT_TRUE(obstacles) << "level " << GetParam() << " counts no obstacle";
    std::mt19937 rng(1);
    int valued = 0;  // chains that do something for the targets
    for (int turn = 0; turn < 3; ++turn) {
        const std::vector<DragCells> chains = legalChains(*g_);
        ASSERT_FALSE(chains.empty());
        std::size_t best = 0;
        std::pair<int, int> bestKey{-1, -1};
        for (std::size_t i = 0; i < chains.size(); ++i) {
            const int score = predictedScore(*g_, chains[i]);
            const std::pair<int, int> key{targetValue(*g_, chains[i]), score};
            if (key.first > 0) ++valued;
            if (key > bestKey) {
                bestKey = key;
                best = i;
            }
        }
        ASSERT_EQ(chooseChain(Policy::Target, *g_, chains, rng), best) << "turn " << turn;
        drawChain(session_, chains[best]);
        ASSERT_TRUE(settle(session_));
        closeHelpPictures(session_);
    }
    EXPECT_GT(valued, 0);
}

// Ice, land, mud, monsters, hidden pictures, ice and mud.
INSTANTIATE_TEST_SUITE_P(Obstacles, SimPolicyOnLevels, ::testing::Values(9, 13, 17, 73, 97, 105));
