// Prop effects: reach and timing of each prop, the hit rule, the colour clear and mao collection.
#include "engine/base/AutoreleasePool.h"
#include "game/ChainColour.h"
#include "game/PropReach.h"
#include "pieces/JellyEffects.h"
#include "tests/game/game/BoardPropsSupport.h"

using engine::Vec2;
using Cells = std::vector<std::pair<int, int>>;

class PropsTest : public BoardPropsTest {};

namespace {
constexpr props::Window kFull{0, 8, 0, 8};

float secondsOf(const props::ReachCell& c) {
    return c.clearIndex * props::kClearStepSeconds;
}
}  // namespace

TEST(PropReach, LineSweepsSpreadFromTheFiringCell) {
    std::vector<props::ReachCell> row = props::reachOf(DJ_Heng, 4, 2, kFull);
    ASSERT_EQ(row.size(), 9u);
    const float expected[9] = {0.288f, 0.216f, 0.144f, 0.072f, 0, 0.072f, 0.144f, 0.216f, 0.288f};
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(row[c].x, c);
        EXPECT_EQ(row[c].y, 2);
        EXPECT_NEAR(secondsOf(row[c]), expected[c], 1e-5) << "column " << c;
    }

    std::vector<props::ReachCell> column = props::reachOf(DJ_Shu, 3, 1, {2, 6, 0, 5});
    ASSERT_EQ(column.size(), 6u);
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(column[r].x, 3);
        EXPECT_EQ(column[r].y, r);
        EXPECT_NEAR(secondsOf(column[r]), std::abs(1 - r) * 0.072f, 1e-5);
    }
}

TEST(PropReach, AreaColourAndOtherKinds) {
    // The neighbour order, clipped at the window's corner.
    std::vector<props::ReachCell> corner = props::reachOf(DJ_ZhouWei, 0, 0, kFull);
    ASSERT_EQ(corner.size(), 3u);
    EXPECT_EQ(std::make_pair(corner[0].x, corner[0].y), std::make_pair(0, 1));
    EXPECT_EQ(std::make_pair(corner[1].x, corner[1].y), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(corner[2].x, corner[2].y), std::make_pair(1, 0));
    EXPECT_EQ(props::reachOf(DJ_ZhouWei, 4, 4, kFull).size(), 8u);
    for (const props::ReachCell& c : props::reachOf(DJ_ZhouWei, 4, 4, kFull)) EXPECT_EQ(c.clearIndex, 0);

    std::vector<props::ReachCell> all = props::reachOf(DJ_TongSe, 0, 0, {1, 2, 3, 4});
    ASSERT_EQ(all.size(), 4u);
    const Cells order = {{1, 3}, {1, 4}, {2, 3}, {2, 4}};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(std::make_pair(all[i].x, all[i].y), order[i]);

    EXPECT_TRUE(props::reachOf(DJ_ZhouWeiBian, 4, 4, kFull).empty());
    EXPECT_TRUE(props::reachOf(DJ_LianJie, 4, 4, kFull).empty());
}

TEST_F(PropsTest, RowSweepHitsItsRowOnceWithEffectAndSound) {
    GameScene_Jelly* g = board9x9();
    put(g, 4, 4, FT_Fruit3, DJ_Heng);
    chain(g, {{4, 2}, {4, 3}, {4, 4}});
    preview(g, DJ_Heng, 4, 4, FT_Fruit3);
    fireAll(g);

    // The firing piece is in the chain: it clears on its own schedule.
    EXPECT_EQ(hitCells(g), (Cells{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}}));
    EXPECT_EQ(played("music_heng_jelly.ogg"), 1);
    // The blast, turned across the row, stands on the firing piece at z-order 30.
    engine::Node* blast = boardSpriteAt(g, 30, g->ModeMap[4][4]->getPosition());
    ASSERT_NE(blast, nullptr);
    EXPECT_FLOAT_EQ(blast->getRotation(), 90);
}

TEST_F(PropsTest, LineAndAreaPropsClearWhatTheyReachAtTheirSpread) {
    struct Case {
        FruitDJ_Jelly dj;
        Cells chainCells;
        std::size_t reached;
    } cases[] = {
        {DJ_Heng, {{4, 2}, {4, 3}, {4, 4}}, 8},
        {DJ_Shu, {{2, 4}, {3, 4}, {4, 4}}, 8},
        {DJ_ZhouWei, {{2, 4}, {3, 4}, {4, 4}}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dj " + std::to_string(c.dj));
        GameScene_Jelly* g = board9x9();
        chain(g, c.chainCells);
        preview(g, c.dj, 4, 4);
        fireAll(g);
        std::vector<JellyMode*> swept(g->vecDJHitFruits.begin(), g->vecDJHitFruits.end());
        ASSERT_EQ(swept.size(), c.reached);
        std::vector<double> clearedAt(swept.size(), -1);
        for (int frame = 1; frame <= 30; ++frame) {
            step();
            for (std::size_t i = 0; i < swept.size(); ++i)
                if (clearedAt[i] < 0 && (!swept[i]->isVisible() || !swept[i]->getParent()))
                    clearedAt[i] = frame / 60.0;
        }
        for (std::size_t i = 0; i < swept.size(); ++i) {
            const int x = swept[i]->GetX(), y = swept[i]->GetY();
            SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
            // Lines spread from the firing cell; the blast takes its ring at once.
            const double due = c.dj == DJ_ZhouWei ? 0 : (std::abs(4 - x) + std::abs(4 - y)) * 0.072;
            ASSERT_GE(clearedAt[i], 0) << "reached but never cleared";
            EXPECT_GE(clearedAt[i], due - 1e-6);
            EXPECT_LE(clearedAt[i], due + 1.0 / 60 + 1e-6);
        }
    }
}

TEST_F(PropsTest, CrossAtOneCellClearsRowAndColumnEachPieceOnce) {
    GameScene_Jelly* g = board9x9();
    chain(g, {{2, 3}, {3, 3}, {4, 3}});
    preview(g, DJ_Heng, 4, 3);
    preview(g, DJ_Shu, 4, 3);
    // A second sweep through a cell already hit passes it by.
    preview(g, DJ_Shu, 6, 3);
    fireAll(g);

    Cells hits = hitCells(g);
    EXPECT_EQ(hits.size(), 6u + 8 + 8);
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(std::adjacent_find(hits.begin(), hits.end()), hits.end()) << "a piece hit twice";
    for (int c = 0; c < 9; ++c)
        if (c < 2 || c > 4) {
            EXPECT_TRUE(std::binary_search(hits.begin(), hits.end(), std::make_pair(c, 3)));
        }
    for (int r = 0; r < 9; ++r)
        if (r != 3) {
            EXPECT_TRUE(std::binary_search(hits.begin(), hits.end(), std::make_pair(4, r)));
            EXPECT_TRUE(std::binary_search(hits.begin(), hits.end(), std::make_pair(6, r)));
        }
    // Each fired preview was the first of the list when it fired.
    EXPECT_EQ(played("music_heng_jelly.ogg"), 3);
}

TEST_F(PropsTest, OnlyTheFirstPreviewOfTheListSounds) {
    GameScene_Jelly* g = board9x9();
    chain(g, {{0, 0}, {1, 0}, {2, 0}});
    DaoJu_Jelly* first = preview(g, DJ_ZhouWei, 2, 0);
    DaoJu_Jelly* second = preview(g, DJ_ZhouWei, 6, 6);
    g->FireDaoJu_Jelly(second, g->ModeMap[6][6]);
    EXPECT_EQ(played("bomb_jelly.mp3"), 0);
    g->FireDaoJu_Jelly(first, g->ModeMap[2][0]);
    EXPECT_EQ(played("bomb_jelly.mp3"), 1);
    // The blast reaches the eight neighbours at once; chain pieces are left out.
    EXPECT_EQ(
        hitCells(g),
        (Cells{
            {5, 6}, {5, 7}, {6, 7}, {7, 7}, {7, 6}, {7, 5}, {6, 5}, {5, 5}, {1, 1}, {2, 1}, {3, 1}, {3, 0}}));
}

TEST_F(PropsTest, HitRuleSkipsPiecesPropsMayNotTake) {
    GameScene_Jelly* g = board9x9({{0, 1, 20}, {0, 2, 21}, {0, 3, 22}, {0, 4, 36}, {0, 5, 41}, {0, 6, 5}},
                                  "1[25#4|1:10,23:0:3:0]500");
    paint(g, FT_Fruit2);
    put(g, 1, 1, FT_Fruit2, DJ_TongSe);
    put(g, 1, 2, FT_Fruit2, DJ_LianJie);
    put(g, 1, 3, FT_Fruit5);
    put(g, 1, 4, FT_Fruit2, DJ_Heng);
    chain(g, {{2, 2}, {2, 3}, {2, 4}});
    ASSERT_TRUE(g->ModeMap[0][4]->IsModeCount());

    struct Case {
        int x, y;
        FruitDJ_Jelly dj;
        FruitType_Jelly colour;
        bool hit;
    } cases[] = {
        {0, 1, DJ_Heng, FT_None, false},      // mao
        {0, 2, DJ_Shu, FT_None, false},       // from-mode
        {0, 3, DJ_ZhouWei, FT_None, false},   // from-to
        {0, 4, DJ_Heng, FT_None, false},      // carries a count
        {0, 5, DJ_Heng, FT_None, false},      // empty cell without a block
        {2, 3, DJ_Shu, FT_None, false},       // in the chain
        {9, 3, DJ_Shu, FT_None, false},       // outside the grid
        {0, 6, DJ_Heng, FT_None, true},       // under ice: its clear hits the ice
        {1, 1, DJ_Heng, FT_None, true},       // a colour prop is swept by a line
        {1, 1, DJ_TongSe, FT_Fruit2, false},  // ... but not by a colour clear
        {1, 2, DJ_TongSe, FT_Fruit2, false},  // nor a link prop
        {1, 3, DJ_TongSe, FT_Fruit2, false},  // another colour
        {1, 3, DJ_TongSe, FT_Fruit5, true},
        {1, 4, DJ_TongSe, FT_Fruit2, true},  // a line prop of the colour is taken (and fires later)
        {3, 3, DJ_ZhouWei, FT_None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " dj " + std::to_string(c.dj));
        JellyMode* q = g->GetFruitFromVec(Vec2(c.x, c.y), c.dj, c.colour);
        if (c.hit) {
            ASSERT_NE(q, nullptr);
            EXPECT_EQ(q, g->ModeMap[c.x][c.y]);
        } else {
            EXPECT_EQ(q, nullptr);
        }
    }
}

TEST_F(PropsTest, BlockCellsWithoutPieceGetHiddenPlaceholders) {
    // Mud at (2, 5), a monster at (6, 5).
    GameScene_Jelly* g = board9x9({{2, 5, 17}, {6, 5, 19}}, "1[25#4|18:0,19:0]500");
    for (FruitDJ_Jelly dj : {DJ_Heng, DJ_Shu, DJ_ZhouWei}) {
        JellyMode* holder = g->GetFruitFromVec(Vec2(2, 5), dj, FT_None);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->GetType(), FT_Holder);
        EXPECT_EQ(holder->GetX(), 2);
        EXPECT_EQ(holder->GetY(), 5);
        EXPECT_FALSE(holder->isVisible());
        EXPECT_EQ(holder->getParent(), g->nodeBoard);
        EXPECT_EQ(holder->getPosition() - Vec2(0, 30), g->BlockMap[2][5]->getPosition());
        EXPECT_EQ(g->ModeMap[2][5], nullptr);
        holder->removeFromParent();
    }
    EXPECT_EQ(g->GetFruitFromVec(Vec2(2, 5), DJ_TongSe, FT_Fruit1), nullptr);

    // A row sweep through both block cells hands their placeholders to the
    // clear, and they leave the board once their clears have run.
    chain(g, {{4, 3}, {4, 4}, {4, 5}});
    preview(g, DJ_Heng, 4, 5);
    fireAll(g);
    std::vector<JellyMode*> holders;
    for (JellyMode* piece : g->vecDJHitFruits)
        if (piece->GetType() == FT_Holder) holders.push_back(piece);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0]->GetX(), 2);
    EXPECT_EQ(holders[1]->GetX(), 6);
    step(60);  // past the farther clear (2 cells x 0.072 s) and one more step
    for (JellyMode* holder : holders) EXPECT_EQ(holder->getParent(), nullptr);
}

TEST_F(PropsTest, PieceHitByTwoPropsIsScheduledOnce) {
    GameScene_Jelly* g = board9x9();
    chain(g, {{0, 0}, {1, 0}, {2, 0}});
    put(g, 2, 6, FT_Fruit1);
    preview(g, DJ_Heng, 5, 6);
    preview(g, DJ_Shu, 2, 2);
    preview(g, DJ_ZhouWei, 3, 5);
    fireAll(g);
    int seen = 0;
    for (JellyMode* piece : g->vecDJHitFruits) seen += piece == g->ModeMap[2][6] ? 1 : 0;
    EXPECT_EQ(seen, 1);
}

TEST(ChainColour, EarliestPieceWithoutColourOrLinkProp) {
    struct Case {
        std::vector<std::pair<FruitType_Jelly, FruitDJ_Jelly>> chain;
        FruitType_Jelly colour;
    } cases[] = {
        {{{FT_Fruit1, DJ_None}, {FT_Fruit1, DJ_None}}, FT_Fruit1},
        {{{FT_Fruit3, DJ_TongSe}, {FT_Fruit2, DJ_Heng}, {FT_Fruit2, DJ_None}}, FT_Fruit2},
        {{{FT_Fruit3, DJ_LianJie}, {FT_Fruit5, DJ_TongSe}, {FT_Fruit4, DJ_None}}, FT_Fruit4},
        {{{FT_Fruit3, DJ_TongSe}, {FT_Fruit5, DJ_LianJie}, {FT_Fruit6, DJ_TongSe}}, FT_Fruit6},
        {{}, FT_None},
    };
    for (const Case& c : cases) {
        engine::RefVector<JellyMode> chain;
        for (auto [kind, dj] : c.chain) {
            JellyMode* piece = JellyMode::create(kind);
            piece->SetDaoJuDan(dj);
            chain.pushBack(piece);
        }
        EXPECT_EQ(board::chainColour(chain), c.colour);
    }
    // No frame runs here to let the pieces go.
    engine::AutoreleasePool::current().drain();
}

class ColourPropTest : public PropsTest {
protected:
    // Steps until the colour effect's timeline has passed its start frame.
    void toColourStart() { step(props::kColourStartFrame + 2); }
};

TEST_F(ColourPropTest, ClearsTheChainColourColumnByColumn) {
    GameScene_Jelly* g = board9x9();
    paint(g, FT_Fruit2);
    const Cells reds = {{0, 5}, {1, 1}, {1, 7}, {4, 0}, {8, 8}};
    for (auto [x, y] : reds) put(g, x, y, FT_Fruit1);
    put(g, 5, 5, FT_Fruit1, DJ_TongSe);  // another colour prop of the colour stays
    put(g, 2, 2, FT_Fruit1);
    put(g, 3, 2, FT_Fruit1);
    put(g, 4, 2, FT_Fruit4, DJ_TongSe);
    chain(g, {{2, 2}, {3, 2}, {4, 2}});
    preview(g, DJ_TongSe, 4, 2, FT_Fruit4);
    fireAll(g);

    EXPECT_EQ(played("flylizi_jelly.mp3"), 1);
    EXPECT_EQ(g->ActionCount, 1);
    ASSERT_NE(boardSpriteAt(g, 30, g->ModeMap[4][2]->getPosition()), nullptr);
    // The clear waits for the effect's start frame.
    int frames = 0;
    while (g->vecDJHitFruits.empty() && frames < 60) {
        step();
        ++frames;
    }
    EXPECT_GT(frames, props::kColourStartFrame);
    EXPECT_LE(frames, props::kColourStartFrame + 2);
    EXPECT_EQ(hitCells(g), reds);
    EXPECT_EQ(g->ActionCount, 5);

    // Piece k sparkles in the game layer k x 0.02 s after the start.
    std::vector<double> firstSeen(reds.size(), -1);
    std::vector<JellyMode*> pieces(g->vecDJHitFruits.begin(), g->vecDJHitFruits.end());
    double t = 0;
    for (int frame = 0; frame < 12; ++frame) {
        for (std::size_t k = 0; k < pieces.size(); ++k)
            if (firstSeen[k] < 0 && layerNodesAt(g, 10, pieces[k]->getPosition()) == 1) firstSeen[k] = t;
        step();
        t += 1.0 / 60;
    }
    const double frame = 1.0 / 60;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        SCOPED_TRACE("piece " + std::to_string(k));
        ASSERT_GE(firstSeen[k], 0);
        // Seen on the first frame at or after its delay.
        EXPECT_GE(firstSeen[k], k * props::kColourStaggerSeconds - 1e-6);
        EXPECT_LE(firstSeen[k], k * props::kColourStaggerSeconds + frame + 1e-6);
    }
}

TEST_F(ColourPropTest, ChainOfPropsClearsTheLastPiecesColour) {
    GameScene_Jelly* g = board9x9();
    paint(g, FT_Fruit2);
    put(g, 7, 7, FT_Fruit3);
    put(g, 0, 0, FT_Fruit1, DJ_TongSe);
    put(g, 1, 0, FT_Fruit3, DJ_LianJie);
    chain(g, {{0, 0}, {1, 0}});
    preview(g, DJ_TongSe, 0, 0, FT_Fruit1);
    fireAll(g);
    toColourStart();
    EXPECT_EQ(hitCells(g), (Cells{{7, 7}}));
}

TEST_F(ColourPropTest, FindingNothingReleasesItsHold) {
    GameScene_Jelly* g = board9x9();
    paint(g, FT_Fruit2);
    put(g, 0, 0, FT_Fruit1);
    put(g, 1, 0, FT_Fruit1);
    put(g, 2, 0, FT_Fruit1, DJ_TongSe);
    chain(g, {{0, 0}, {1, 0}, {2, 0}});
    preview(g, DJ_TongSe, 2, 0);
    fireAll(g);
    EXPECT_EQ(g->ActionCount, 1);
    toColourStart();
    EXPECT_TRUE(g->vecDJHitFruits.empty());
    EXPECT_EQ(g->ActionCount, 0);
    step(60);
    EXPECT_EQ(g->ActionCount, 0);
}

class MaoTest : public PropsTest {};

TEST_F(MaoTest, StacksOnRowZeroAreCollectedOneAfterTheOther) {
    // Mao pieces on (3, 0) and (3, 1); one on (5, 1) above an empty (5, 0);
    // one on (6, 0) under a plain piece and another mao above that.
    GameScene_Jelly* g =
        board9x9({{3, 0, 20}, {3, 1, 20}, {5, 0, 41}, {5, 1, 20}, {6, 0, 20}, {6, 2, 20}}, "1[25#4|21:5]500");
    JellyMode* notCollected[] = {g->ModeMap[5][1], g->ModeMap[6][2]};
    g->Test_MaoClear();

    EXPECT_EQ(g->DownCount, 3);
    for (auto [x, y] : Cells{{3, 0}, {3, 1}, {6, 0}}) {
        EXPECT_EQ(g->ModeMap[x][y], nullptr);
        EXPECT_EQ(g->FruitMap[x][y], -1);
    }
    EXPECT_EQ(g->ModeMap[5][1], notCollected[0]);
    EXPECT_EQ(g->ModeMap[6][2], notCollected[1]);
    int flyers = 0;
    for (engine::Node* child : g->getChildren())
        flyers += child->getLocalZOrder() == 26 && pictureOf(child) == "djmao_jelly.png" ? 1 : 0;
    EXPECT_EQ(flyers, 3);

    // Row 0 of both columns lands after 0.5 s, row 1 0.12 s later.
    auto landed = [&] { return played("keydesory_jelly.mp3"); };
    step(29);
    EXPECT_EQ(landed(), 0);
    step(2);
    EXPECT_EQ(landed(), 2);
    EXPECT_FALSE(g->blNeedMao);
    step(5);
    EXPECT_EQ(landed(), 2);
    step(3);
    EXPECT_EQ(landed(), 3);
    // The last flight asks for the next mao piece and starts the refill; the
    // pass's first new piece uses up the turn marker. The level's five mao
    // pieces all stood on the board, so the request stays open.
    EXPECT_GT(g->DownCount, 0);
    EXPECT_TRUE(g->blNeedMao);
    EXPECT_EQ(g->TurnCount, 0);
    flyers = 0;
    for (engine::Node* child : g->getChildren()) flyers += pictureOf(child) == "djmao_jelly.png" ? 1 : 0;
    EXPECT_EQ(flyers, 0);
}

TEST_F(MaoTest, FlightEndsOnTheMaoTarget) {
    GameScene_Jelly* g = board9x9({{3, 0, 20}}, "1[25#4|1:10,21:1]500");
    JellyMuBiao* target = g->vecMuBiao[1];
    ASSERT_EQ(target->MuType, FT_DjMao);
    g->Test_MaoClear();
    engine::Node* flyer = nullptr;
    for (engine::Node* child : g->getChildren())
        if (pictureOf(child) == "djmao_jelly.png") flyer = child;
    ASSERT_NE(flyer, nullptr);
    EXPECT_EQ(flyer->getPosition(), g->nodeBoard->convertToWorldSpace(g->getPostionByVec2(3, 0)));
    const Vec2 from = flyer->getPosition();
    const Vec2 goal = g->nodeDing->convertToWorldSpace(target->getPosition());
    step(29);  // 29 of the flight's 30 frames
    EXPECT_LT(flyer->getPosition().distance(goal), from.distance(goal) * 0.05f);
}
