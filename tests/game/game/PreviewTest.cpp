// The chain preview: new-prop hints, firing cells, reach with chain reactions, placeholders, undo.
#include <algorithm>
#include <set>

#include "tests/game/game/BoardLinkSupport.h"

using namespace engine;

namespace {

using Cells = std::vector<std::pair<int, int>>;

struct Preview {
    int x, y, dj;
    bool operator==(const Preview& o) const { return x == o.x && y == o.y && dj == o.dj; }
};
std::ostream& operator<<(std::ostream& os, const Preview& p) {
    return os << "{" << p.x << "," << p.y << " dj " << p.dj << "}";
}

class PreviewTest : public BoardTest {
protected:
    // Paints the cells kind 6 and links them through the finger.
    void link(const Cells& cells) {
        for (auto [x, y] : cells)
            if (g_->ModeMap[x][y]->GetDJType() == DJ_None) paint(x, y, FT_Fruit6);
        drag(cells);
        ASSERT_EQ(chainCells(), cells);
    }
    std::vector<Preview> previews() const {
        std::vector<Preview> out;
        for (const DaoJu_Jelly* d : g_->vecNewDaoJu) out.push_back({d->DJX, d->DJY, d->DJKind});
        return out;
    }
    std::set<std::pair<int, int>> reached() const {
        std::set<std::pair<int, int>> out;
        for (const JellyMode* p : g_->vecDJFruits) out.emplace(p->GetX(), p->GetY());
        return out;
    }
    // Every cell is marked once and carries one highlight.
    void expectMarkedOnce() const {
        EXPECT_EQ(reached().size(), g_->vecDJFruits.size());
        EXPECT_EQ(g_->vecSelDJSprites.size(), g_->vecDJFruits.size());
        // Nothing of an earlier rebuild is left on the board.
        std::size_t highlights = 0, shown = 0;
        for (const Node* n : g_->nodeBoard->getChildren()) {
            highlights += n->getLocalZOrder() == 27;
            shown += n->getLocalZOrder() == 26;
        }
        EXPECT_EQ(highlights, g_->vecSelDJSprites.size());
        EXPECT_EQ(shown, g_->vecNewDaoJu.size());
    }
    bool iconVisible(int x, int y) const {
        Node* icon = g_->ModeMap[x][y]->getChildByTag(JellyMode::kDaoJuEffectTag);
        return icon && icon->isVisible();
    }
};

Cells row(int y, int from, int to) {
    Cells out;
    for (int x = from; x <= to; ++x) out.emplace_back(x, y);
    return out;
}

TEST_F(PreviewTest, LongChainsShowHintsOnThe7th11th15th19thAnd24thPieces) {
    startBoard();
    // A snake over rows 0 to 2: 24 pieces.
    Cells snake = row(0, 0, 8);
    for (int x = 8; x >= 0; --x) snake.emplace_back(x, 1);
    for (int x = 0; x <= 5; ++x) snake.emplace_back(x, 2);
    link(snake);
    ASSERT_EQ(g_->vecNewDJNodes.size(), 5u);
    const std::size_t indexes[] = {6, 10, 14, 18, 23};
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(indexes[k]);
        Node* hint = g_->vecNewDJNodes[k];
        const Vec2 at = g_->vecSelFruits[indexes[k]]->getPosition();
        EXPECT_FLOAT_EQ(hint->getPositionX(), at.x);
        EXPECT_FLOAT_EQ(hint->getPositionY(), at.y);
        EXPECT_EQ(hint->getLocalZOrder(), 24);
        EXPECT_FLOAT_EQ(hint->getScale(), 0.9f);
        const bool line = indexes[k] != 10 && indexes[k] != 18;
        if (line)
            EXPECT_TRUE(hint->getTag() == DJ_Heng || hint->getTag() == DJ_Shu) << hint->getTag();
        else
            EXPECT_TRUE(hint->getTag() == DJ_ZhouWei || hint->getTag() == DJ_TongSe) << hint->getTag();
    }
    // One step back: the hints are drawn again, without the 24th piece's.
    std::vector<RefPtr<Node>> before(g_->vecNewDJNodes.begin(), g_->vecNewDJNodes.end());
    moveTo(4, 2);
    EXPECT_EQ(g_->vecNewDJNodes.size(), 4u);
    for (const RefPtr<Node>& old : before) EXPECT_EQ(old->getParent(), nullptr);
    for (Node* hint : g_->vecNewDJNodes) EXPECT_EQ(hint->getParent(), g_->nodeBoard);
}

TEST_F(PreviewTest, LinePropsMoveToTheChainsEndTwoPerCell) {
    startBoard();
    paint(0, 0, FT_Fruit6, DJ_Heng);
    paint(1, 0, FT_Fruit6, DJ_Heng);
    paint(2, 0, FT_Fruit6, DJ_Heng);
    link(row(0, 0, 5));
    EXPECT_EQ(previews(), (std::vector<Preview>{{5, 0, DJ_Heng}, {5, 0, DJ_Shu}, {4, 0, DJ_Heng}}));
    // Each preview stands at its firing cell, the prop icons of the chain are hidden.
    const Vec2 end = g_->ModeMap[5][0]->getPosition();
    EXPECT_FLOAT_EQ(g_->vecNewDaoJu[0]->getPositionX(), end.x);
    EXPECT_FLOAT_EQ(g_->vecNewDaoJu[0]->getPositionY(), end.y);
    EXPECT_EQ(g_->vecNewDaoJu[0]->getLocalZOrder(), 26);
    for (int x = 0; x < 3; ++x) EXPECT_FALSE(iconVisible(x, 0)) << x;
    // Row 0 and column 5 are swept, row 0 once more from (4, 0).
    std::set<std::pair<int, int>> expected;
    for (int x = 6; x <= 8; ++x) expected.emplace(x, 0);
    for (int y = 1; y <= 8; ++y) expected.emplace(5, y);
    EXPECT_EQ(reached(), expected);
    expectMarkedOnce();
}

TEST_F(PreviewTest, AreaPropsFireAtTheLastCellsOnePerCell) {
    startBoard();
    paint(1, 4, FT_Fruit6, DJ_ZhouWei);
    paint(2, 4, FT_Fruit6, DJ_ZhouWei);
    link(row(4, 1, 5));
    EXPECT_EQ(previews(), (std::vector<Preview>{{5, 4, DJ_ZhouWei}, {4, 4, DJ_ZhouWei}}));
    // The eight cells round (5, 4) and round (4, 4), chain pieces left out.
    std::set<std::pair<int, int>> expected;
    for (int x = 3; x <= 6; ++x)
        for (int y : {3, 5}) expected.emplace(x, y);
    expected.emplace(6, 4);
    EXPECT_EQ(reached(), expected);
    expectMarkedOnce();
}

TEST_F(PreviewTest, AfterTheWinPropsFireInPlaceAndNeverSweepALineTwice) {
    startBoard();
    g_->blWin = true;
    paint(1, 3, FT_Fruit6, DJ_Heng);
    paint(2, 3, FT_Fruit6, DJ_Heng);
    paint(3, 3, FT_Fruit6, DJ_ZhouWei);
    link(row(3, 1, 4));
    EXPECT_EQ(previews(), (std::vector<Preview>{{1, 3, DJ_Heng}, {2, 3, DJ_Shu}, {3, 3, DJ_ZhouWei}}));
    g_->blWin = false;
}

TEST_F(PreviewTest, ALineCrossingALinePropOfTheSameWayTurnsIt) {
    startBoard();
    paint(1, 0, FT_Fruit6, DJ_Heng);
    paint(7, 0, FT_Fruit2, DJ_Heng);  // on the swept row, not in the chain
    paint(5, 6, FT_Fruit2, DJ_Shu);   // in the swept column of the turned prop
    link(row(0, 1, 3));
    EXPECT_EQ(previews(), (std::vector<Preview>{{3, 0, DJ_Heng}, {7, 0, DJ_Shu}}));
    // The turned prop sweeps column 7, not column 5.
    EXPECT_TRUE(reached().count({7, 8}));
    EXPECT_FALSE(reached().count({5, 6}));
    EXPECT_FALSE(iconVisible(7, 0));
    expectMarkedOnce();
}

TEST_F(PreviewTest, ALineCrossingAnAreaPropSetsItOff) {
    startBoard();
    paint(1, 2, FT_Fruit6, DJ_Shu);
    paint(3, 6, FT_Fruit3, DJ_ZhouWei);
    link({{1, 2}, {2, 2}, {3, 2}});
    EXPECT_EQ(previews(), (std::vector<Preview>{{3, 2, DJ_Shu}, {3, 6, DJ_ZhouWei}}));
    // Column 3 and the eight cells round (3, 6).
    for (auto cell : Cells{{2, 5}, {2, 6}, {2, 7}, {4, 5}, {4, 6}, {4, 7}, {3, 0}, {3, 8}})
        EXPECT_TRUE(reached().count(cell)) << cell.first << "," << cell.second;
    expectMarkedOnce();
}

TEST_F(PreviewTest, AColourPropClearsTheChainsColourAndSetsOffWhatItReaches) {
    startBoard();
    // Chain colour 6: the first piece that is neither a colour nor a link prop.
    paint(0, 0, FT_Fruit6);
    paint(1, 0, FT_Fruit1, DJ_TongSe);
    paint(2, 0, FT_Fruit6);
    for (auto cell : Cells{{5, 5}, {7, 2}, {3, 8}}) paint(cell.first, cell.second, FT_Fruit6);
    paint(6, 6, FT_Fruit6, DJ_Heng);
    paint(8, 8, FT_Fruit6, DJ_LianJie);  // link props are not taken by colour
    drag({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_EQ(g_->vecSelFruits.size(), 3u);
    const std::vector<Preview> got = previews();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (Preview{1, 0, DJ_TongSe}));
    EXPECT_FALSE(g_->vecNewDaoJu[0]->isVisible());
    EXPECT_EQ(got[1], (Preview{6, 6, DJ_Heng}));
    // Every piece of colour 6 off the chain, plus the rest of row 6.
    std::set<std::pair<int, int>> expected = {{5, 5}, {7, 2}, {3, 8}, {6, 6}};
    for (int x = 0; x <= 8; ++x)
        if (x != 6) expected.emplace(x, 6);
    EXPECT_EQ(reached(), expected);
    expectMarkedOnce();
}

TEST_F(PreviewTest, ALineCrossingAColourPropAddsItsColourReach) {
    startBoard();
    paint(2, 1, FT_Fruit6, DJ_Heng);
    paint(6, 3, FT_Fruit2, DJ_TongSe);
    paint(0, 7, FT_Fruit6);
    link({{2, 1}, {3, 2}, {4, 3}});
    ASSERT_EQ(previews(), (std::vector<Preview>{{4, 3, DJ_Heng}, {6, 3, DJ_TongSe}}));
    EXPECT_FALSE(g_->vecNewDaoJu[1]->isVisible());
    EXPECT_TRUE(reached().count({0, 7}));  // the chain's colour, anywhere
    expectMarkedOnce();
}

TEST_F(PreviewTest, ReachSkipsSpecialPiecesChainPiecesAndCellsOutsideTheWindow) {
    startBoard();
    paint(0, 4, FT_Fruit6, DJ_Heng);
    paint(4, 4, FT_DjMao);
    paint(5, 4, FT_FromMode);
    paint(6, 4, FT_FromToMode);
    g_->MaxCol = 7;
    link(row(4, 0, 2));
    EXPECT_EQ(reached(), (std::set<std::pair<int, int>>{{3, 4}, {7, 4}}));
    g_->MaxCol = 8;
}

TEST_F(PreviewTest, ObstacleCellsWithoutAPieceGetOnePlaceholderRemovedOnCancel) {
    startBoard();
    paint(0, 3, FT_Fruit6, DJ_Heng);
    paint(1, 3, FT_Fruit6, DJ_ZhouWei);
    FruitBlock_Jelly* mud = block(4, 3, FT_NiKuai);
    // Both the line along row 3 and the area round (3, 3) reach the mud.
    link(row(3, 0, 3));
    ASSERT_EQ(previews(), (std::vector<Preview>{{3, 3, DJ_Heng}, {3, 3, DJ_ZhouWei}}));
    std::vector<JellyMode*> holders;
    for (JellyMode* p : g_->vecDJFruits)
        if (p->GetType() == FT_Holder) holders.push_back(p);
    ASSERT_EQ(holders.size(), 1u);
    JellyMode* holder = holders[0];
    EXPECT_EQ(holder->GetX(), 4);
    EXPECT_EQ(holder->GetY(), 3);
    EXPECT_FALSE(holder->isVisible());
    EXPECT_EQ(holder->getParent(), g_->nodeBoard);
    EXPECT_FLOAT_EQ(static_cast<Node*>(holder)->getPositionX(), mud->getPositionX());
    EXPECT_FLOAT_EQ(static_cast<Node*>(holder)->getPositionY(), mud->getPositionY());
    expectMarkedOnce();
    // Its highlight stands on the cell's centre.
    bool highlighted = false;
    for (Node* h : g_->vecSelDJSprites)
        highlighted |= h->getPositionX() == mud->getPositionX() && h->getPositionY() == mud->getPositionY();
    EXPECT_TRUE(highlighted);

    // A cancelled chain is emptied and redrawn: segments, hints, previews and
    // placeholders go, the prop icons come back.
    RefPtr<JellyMode> keep(holder);
    for (JellyMode* p : g_->vecSelFruits) p->RunNoSelMode_Jelly();
    g_->vecSelFruits.clear();
    g_->DrawSelFruits();
    EXPECT_EQ(keep->getParent(), nullptr);
    EXPECT_TRUE(g_->vecDJFruits.empty());
    EXPECT_TRUE(g_->vecNewDaoJu.empty());
    EXPECT_TRUE(g_->vecLinkLines.empty());
    EXPECT_TRUE(g_->vecNewDJNodes.empty());
    EXPECT_TRUE(iconVisible(0, 3));
    EXPECT_TRUE(iconVisible(1, 3));
}

TEST_F(PreviewTest, IconsComeBackOnPiecesNoLongerReached) {
    startBoard();
    paint(0, 0, FT_Fruit6, DJ_Heng);
    paint(5, 1, FT_Fruit2, DJ_ZhouWei);
    // The line fires at the chain's end: on row 1 it sets off (5, 1).
    link({{0, 0}, {1, 1}});
    ASSERT_EQ(previews(), (std::vector<Preview>{{1, 1, DJ_Heng}, {5, 1, DJ_ZhouWei}}));
    EXPECT_FALSE(iconVisible(5, 1));
    moveTo(0, 0);
    ASSERT_EQ(previews(), (std::vector<Preview>{{0, 0, DJ_Heng}}));
    EXPECT_TRUE(iconVisible(5, 1));
    EXPECT_FALSE(iconVisible(0, 0));
}

TEST_F(PreviewTest, ConvertDJLeavesOtherKindsAndTurnsOnlyMatchingLines) {
    startBoard();
    EXPECT_EQ(g_->ConvertDJ(DJ_ZhouWei, 3, 3, true), DJ_ZhouWei);
    EXPECT_EQ(g_->ConvertDJ(DJ_TongSe, 3, 3, false), DJ_TongSe);
    auto add = [&](FruitDJ_Jelly dj, int x, int y) {
        DaoJu_Jelly* d = DaoJu_Jelly::create(dj, FT_Fruit1);
        d->DJX = x;
        d->DJY = y;
        g_->vecNewDaoJu.pushBack(d);
    };
    add(DJ_Heng, 2, 5);
    add(DJ_ZhouWei, 4, 4);
    // Not a preview: any line preview on the row (Heng) or column (Shu).
    EXPECT_EQ(g_->ConvertDJ(DJ_Heng, 7, 5, false), DJ_Shu);
    EXPECT_EQ(g_->ConvertDJ(DJ_Heng, 7, 4, false), DJ_Heng);
    EXPECT_EQ(g_->ConvertDJ(DJ_Shu, 2, 0, false), DJ_Shu);
    // A preview: only the latest line preview, same cell and direction.
    EXPECT_EQ(g_->ConvertDJ(DJ_Heng, 2, 5, true), DJ_Shu);
    EXPECT_EQ(g_->ConvertDJ(DJ_Heng, 7, 5, true), DJ_Heng);
    EXPECT_EQ(g_->ConvertDJ(DJ_Shu, 2, 5, true), DJ_Shu);
    add(DJ_Shu, 2, 5);
    EXPECT_EQ(g_->ConvertDJ(DJ_Heng, 2, 5, true), DJ_Heng);
    g_->vecNewDaoJu.clear();
}

}  // namespace
