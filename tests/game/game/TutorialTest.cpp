// Tutorial steps and chain dimming through the touch handlers: restricted cells, hand, help pictures, masks.
#include <algorithm>

#include "dialogs/GifLayer.h"
#include "dialogs/HintScene.h"
#include "engine/actions/ActionManager.h"
#include "engine/nodefile/Timeline.h"
#include "engine/ui/Button.h"
#include "game/BoardCells.h"
#include "game/TutorialStep.h"
#include "tests/game/game/BoardLinkSupport.h"

using namespace engine;

namespace {

using Cells = std::vector<std::pair<int, int>>;

// The steps have different lengths, three and four, so the number of raised pieces alone tells
// which step's mask is up.
const Cells kStep0 = {{1, 1}, {2, 1}, {3, 1}};
const Cells kStep1 = {{4, 4}, {5, 4}, {6, 4}, {6, 5}};

// A map object of the tutorial group: the step's cells and its picture.
std::string helpObject(const Cells& cells, const std::string& picture) {
    std::vector<Vec2> points;
    for (auto [x, y] : cells) points.emplace_back(x, y);
    std::string object = polyObject(points);
    // The properties have to be children of the object, so they are inserted right behind the
    // first '>', the end of its opening tag. Whatever polyObject put after that tag follows
    // unchanged.
    const std::size_t close = object.find('>') + 1;
    return object.substr(0, close) + "<properties><property name=\"HelpFileName\" value=\"" + picture +
           "\"/></properties>" + object.substr(close);
}

// Drives the tutorial as a player would: startTutorial leaves the first help picture open,
// pressNext closes it and uncovers the step, and play links cells and waits until the board is at
// rest. The helpers work on g_, so startTutorial or start has to come first.
class TutorialTest : public BoardTest {
protected:
    // A 9 x 9 level whose map has two tutorial steps; the intro has closed
    // and the first help picture is open. Pieces as in startBoard, with the
    // first step's cells painted kind 6.
    void startTutorial(const std::string& picture0 = "level001_help1_jelly.png",
                       const std::string& picture1 = "level001_help2_jelly.png") {
        useTutorialLevel(picture0, picture1);
        g_ = start(1);
        for (int i = 0; i < 600 && GameScene_Jelly::blPause; ++i) step();
        // No two neighbours get the same kind: a step right changes x + 2 * y by 1, a step up by
        // 2, the diagonals by 3 or 1, and none of these is a multiple of 5. For example (1,1) gets
        // 4, (2,1) gets 5 and (1,2) gets 1. Kind 6 doesn't occur, so the step's cells painted next
        // form the one chain.
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) paint(x, y, static_cast<FruitType_Jelly>(1 + (x + 2 * y) % 5));
        paintCells(kStep0);
    }
    void useTutorialLevel(const std::string& picture0 = "level001_help1_jelly.png",
                          const std::string& picture1 = "level001_help2_jelly.png") {
        const std::string groups = "<objectgroup name=\"objhelp\">" + helpObject(kStep0, picture0) +
                                   helpObject(kStep1, picture1) + "</objectgroup>";
        useLevel("1[25#5|1:10]500", rect(0, 0, 9, 9), makeTmx({}, {}, groups));
    }
    void paintCells(const Cells& cells, FruitType_Jelly kind = FT_Fruit6) {
        for (auto [x, y] : cells) paint(x, y, kind);
    }

    std::vector<HintScene*> hints() const {
        std::vector<HintScene*> out;
        for (Node* child : g_->getChildren())
            if (auto* h = dynamic_cast<HintScene*>(child)) out.push_back(h);
        return out;
    }
    // Taps the topmost help picture's next button through the touch dispatch.
    void pressNext() {
        std::vector<HintScene*> open = hints();
        ASSERT_FALSE(open.empty());
        Button* next = open.back()->getNextButton();
        // A node's position is given in its parent's space, so the parent has to convert it to the
        // world point that the touch needs.
        Vec2 at = next->getParent()->convertToWorldSpace(next->getPosition());
        touches()->touchBegan(1, at);
        touches()->touchEnded(1, at);
        // Runs one frame after the tap. The hand's loop has already started by then, and tests
        // that time it must count this frame.
        step();
    }
    // Waits until no action or fall is left, for at most 30 seconds, then two more seconds for
    // what follows the turn, such as the next help picture. The cells must already hold one kind,
    // or the chain will not form.
    void play(const Cells& cells) {
        drag(cells);
        up();
        for (int i = 0; i < 60 * 30 && (g_->ActionCount > 0 || g_->DownCount > 0); ++i) step();
        step(120);
    }

    // Raised pieces are known by their z order of 25, above the masks at 19. All 27 rows are
    // searched, as in pieces(), so the two counts can be set against each other.
    int raised() const {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 27; ++y)
                if (g_->ModeMap[x][y] && g_->ModeMap[x][y]->getLocalZOrder() == 25) ++n;
        return n;
    }
    int pieces() const {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 27; ++y) n += g_->ModeMap[x][y] != nullptr;
        return n;
    }
    bool isRaised(int x, int y) const { return g_->ModeMap[x][y]->getLocalZOrder() == 25; }
    // A mask sprite stands over the piece of (x, y).
    bool isMasked(int x, int y) const {
        const Vec2 centre = g_->ModeMap[x][y]->getPosition();
        for (const Sprite* m : g_->vecZheYan)
            if (m->getPosition().distance(centre) < 0.01f) return true;
        return false;
    }
    // Where the hand's sprite stands for a cell: in the middle of its width, and 40 below its
    // lower edge.
    Vec2 handPoint(std::pair<int, int> c) const {
        return Vec2(g_->OriginX + c.first * g_->CellWidth + g_->CellWidth / 2,
                    g_->OriginY + c.second * g_->CellHeight - 40);
    }
};

TEST_F(TutorialTest, PlayStartsWithTheFirstHelpPictureThenItsNextButtonUncoversTheStep) {
    startTutorial();
    std::vector<HintScene*> open = hints();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->getLocalZOrder(), 100);
    EXPECT_EQ(pictureOf(open[0]->getPicture()), "level001_help1_jelly.png");
    EXPECT_TRUE(g_->blHelpShown);
    EXPECT_FALSE(g_->spHand->isVisible());
    EXPECT_TRUE(g_->vecZheYan.empty());

    // The picture covers the board: a touch on a step cell selects nothing.
    down(1, 1);
    up();
    EXPECT_TRUE(g_->vecSelFruits.empty());

    pressNext();
    EXPECT_TRUE(hints().empty());
    EXPECT_FALSE(g_->blHelpShown);
    EXPECT_TRUE(g_->spHand->isVisible());
    EXPECT_EQ(raised(), 3);
    // Every piece outside the step has a mask of its own, so the masks number all pieces less the
    // three raised ones.
    EXPECT_EQ(static_cast<int>(g_->vecZheYan.size()), pieces() - 3);
    for (auto [x, y] : kStep0) EXPECT_TRUE(isRaised(x, y) && !isMasked(x, y));
    EXPECT_TRUE(isMasked(0, 0) && isMasked(8, 8) && isMasked(4, 1));
    for (const Sprite* m : g_->vecZheYan) {
        EXPECT_EQ(pictureOf(m), "zylayer_jelly.png");
        EXPECT_EQ(m->getLocalZOrder(), 19);
        EXPECT_FLOAT_EQ(m->getScaleX(), 0.63f);
    }
}

// Each case drags over cells of one kind, so a refusal can come only from the step. A drag that
// begins outside isn't lost: the chain starts at the first step cell it reaches.
TEST_F(TutorialTest, OnlyTheStepsCellsCanBeSelected) {
    startTutorial();
    pressNext();
    // Same-kind neighbours outside the step, so only the step rule refuses them.
    paintCells({{0, 1}, {4, 1}, {2, 2}});
    struct Case {
        const char* what;
        Cells drag;
        Cells chain;
    };
    for (const Case& c : {Case{"down outside", {{0, 1}}, {}},
                          Case{"down outside, then onto the step starts there", {{0, 1}, {1, 1}}, {{1, 1}}},
                          Case{"down inside", {{1, 1}}, {{1, 1}}},
                          Case{"onto a neighbour outside", {{3, 1}, {4, 1}}, {{3, 1}}},
                          Case{"step then outside", {{1, 1}, {2, 1}, {2, 2}}, {{1, 1}, {2, 1}}},
                          Case{"the whole step", kStep0, kStep0}}) {
        SCOPED_TRACE(c.what);
        drag(c.drag);
        EXPECT_EQ(chainCells(), c.chain);
        // Undo by hand so that releasing spends nothing.
        for (JellyMode* p : g_->vecSelFruits) p->RunNoSelMode_Jelly();
        g_->vecSelFruits.clear();
        up();
    }
    // A chain from a board with no tutorial is not restricted.
    g_->vecHelpCells.clear();
    drag({{0, 1}, {1, 1}});
    EXPECT_EQ(chainCells(), (Cells{{0, 1}, {1, 1}}));
}

// The loop can be read from the probes: 0.4 s for each of the two legs, then a fade of 0.3 s, so
// it starts over every 1.1 s. At 1.15 s the hand is 0.05 s into the new loop, an eighth of the
// first leg; at 2.3 s it is 0.1 s into the third, a quarter.
TEST_F(TutorialTest, HandTracesTheStepFadesAndStartsOverAtTheFirstCell) {
    startTutorial();
    pressNext();
    Sprite* hand = g_->spHand;
    const Vec2 p0 = handPoint(kStep0[0]), p1 = handPoint(kStep0[1]), p2 = handPoint(kStep0[2]);
    // Frames from the press: the loop started inside it.
    struct Probe {
        double at;
        Vec2 position;
        int opacity;  // -1: between 1 and 254
    };
    // pressNext has already run one frame of the loop. The probes must be in order of time, since
    // the clock only goes forward.
    int frames = 1;
    for (const Probe& probe : {Probe{0.2, (p0 + p1) * 0.5f, 255}, Probe{0.4, p1, 255}, Probe{0.8, p2, 255},
                               Probe{0.95, p2, -1}, Probe{1.15, p0 + (p1 - p0) * 0.125f, 255},
                               Probe{1.5, p1, 255}, Probe{2.3, p0 + (p1 - p0) * 0.25f, 255}}) {
        SCOPED_TRACE(probe.at);
        // Adding a half rounds to the nearest frame. Without it a product like 0.95 * 60 could
        // come out just under 57 and lose a frame.
        while (frames < static_cast<int>(probe.at * 60 + 0.5)) {
            step();
            ++frames;
        }
        EXPECT_NEAR(hand->getPositionX(), probe.position.x, 0.6f);
        EXPECT_NEAR(hand->getPositionY(), probe.position.y, 0.6f);
        if (probe.opacity < 0) {
            EXPECT_GT(hand->getOpacity(), 0);
            EXPECT_LT(hand->getOpacity(), 255);
        } else {
            EXPECT_EQ(hand->getOpacity(), probe.opacity);
        }
    }
}

TEST_F(TutorialTest, AGiftOpeningShowsTheFirstHelpPictureWhenTheGiftCloses) {
    bridge_->setAnswer("hasGif", 1);
    useTutorialLevel();
    g_ = start(5);
    ASSERT_TRUE(g_->blShowGif);
    step(240);
    EXPECT_TRUE(hints().empty());
    GifLayer* gift = nullptr;
    for (Node* child : g_->getChildren())
        if (auto* found = dynamic_cast<GifLayer*>(child)) gift = found;
    ASSERT_NE(gift, nullptr);
    // The gift is closed through its callback, and no frame is run afterwards: the help picture
    // must be open as soon as the call returns.
    gift->menuPlayCallback(findNodeInFile(gift->getDialogNode(), "btClose"));

    std::vector<HintScene*> open = hints();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(pictureOf(open[0]->getPicture()), "level001_help1_jelly.png");
    EXPECT_TRUE(g_->blHelpShown);
    EXPECT_FALSE(g_->spHand->isVisible());
}

TEST_F(TutorialTest, EachStepShowsItsPictureAndTheMaskGoesAfterTheLast) {
    startTutorial();
    pressNext();
    play(kStep0);
    ASSERT_EQ(board::currentHelpStep(*g_), 1);
    // The next step's picture, with its mask already up and the hand hidden.
    std::vector<HintScene*> open = hints();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(pictureOf(open[0]->getPicture()), "level001_help2_jelly.png");
    EXPECT_TRUE(g_->blHelpShown);
    EXPECT_FALSE(g_->spHand->isVisible());
    EXPECT_EQ(raised(), 4);
    for (auto [x, y] : kStep1) EXPECT_TRUE(isRaised(x, y));
    // A finished step keeps its place in the list but loses its cells, so the next step still has
    // index 1.
    EXPECT_TRUE(g_->vecHelpCells[0].empty());

    pressNext();
    EXPECT_TRUE(g_->spHand->isVisible());
    // One action means that a single loop is running. The loop of the first step must not go on
    // beside the new one, or both would pull at the hand.
    EXPECT_EQ(g_->spHand->getActionManager()->getActionsInTarget(g_->spHand).size(), 1u);

    // The second step's cells still have the mixed colours of the board, so they are painted alike
    // before they can be linked.
    paintCells(kStep1);
    play(kStep1);
    EXPECT_EQ(board::currentHelpStep(*g_), -1);
    EXPECT_EQ(g_->MoveTotal - g_->MoveCount, 2);
    EXPECT_TRUE(hints().empty());
    EXPECT_TRUE(g_->vecZheYan.empty());
    EXPECT_EQ(raised(), 0);
    // After the last step the hand is parked off the board and its loop is stopped, so nothing
    // moves it back.
    EXPECT_EQ(g_->spHand->getPosition(), Vec2(-200, -200));
    EXPECT_TRUE(g_->spHand->getActionManager()->getActionsInTarget(g_->spHand).empty());
}

TEST_F(TutorialTest, AChainOfAnotherLengthKeepsTheStepsMaskAndHand) {
    startTutorial();
    pressNext();
    // Both cells belong to the step, so the chain can be linked and played, but two pieces are not
    // the step's three. The step stays current with its mask and hand, and no new picture opens.
    play({{1, 1}, {2, 1}});
    EXPECT_EQ(board::currentHelpStep(*g_), 0);
    EXPECT_EQ(raised(), 3);
    EXPECT_NE(g_->spHand->getPosition(), Vec2(-200, -200));
    EXPECT_TRUE(hints().empty());
}

// A "%d" in the file name stands for the fruit of the step's chain, whatever colours were drawn.
TEST_F(TutorialTest, APictureNamedForAnyFruitShowsTheFruitOfItsStep) {
    startTutorial("level001_help1_%d_jelly.png", "level001_help2_%d_jelly.png");
    pressNext();
    // The colour has to be in place before the first step is played, because the second picture is
    // chosen as that turn ends. The first picture opened before the board was painted, so its
    // fruit isn't checked.
    paintCells(kStep1, FT_Fruit3);
    play(kStep0);
    std::vector<HintScene*> open = hints();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(pictureOf(open[0]->getPicture()), "level001_help2_3_jelly.png");
    EXPECT_EQ(board::helpPictureFor("plain_jelly.png", 3), "plain_jelly.png");
}

class ChainMaskTest : public TutorialTest {};

TEST_F(ChainMaskTest, PiecesThatCannotJoinAreCoveredAndLiftingTheFingerUncoversThem) {
    startBoard();
    paint(1, 1, FT_Fruit6);
    paint(2, 1, FT_Fruit6);
    paint(7, 7, FT_Fruit6);  // same kind, far away: lit
    paint(5, 5, FT_Fruit1, DJ_LianJie);
    paint(6, 6, FT_Fruit2, DJ_TongSe);
    paint(4, 4, FT_Fruit6);
    block(4, 4, FT_Ice);  // under a block: neither
    drag({{1, 1}, {2, 1}});
    ASSERT_EQ(chainCells(), (Cells{{1, 1}, {2, 1}}));
    for (auto [x, y] : Cells{{1, 1}, {2, 1}, {7, 7}, {5, 5}, {6, 6}}) {
        SCOPED_TRACE(x * 10 + y);
        EXPECT_TRUE(isRaised(x, y));
        EXPECT_FALSE(isMasked(x, y));
    }
    EXPECT_FALSE(isRaised(4, 4));
    EXPECT_FALSE(isMasked(4, 4));
    EXPECT_TRUE(isMasked(0, 0) && isMasked(3, 1) && isMasked(2, 2));
    // Six pieces go without a mask: the two linked ones, the distant one of the same kind, the two
    // props, and the one under the ice. The last isn't raised either, so just five are.
    EXPECT_EQ(static_cast<int>(g_->vecZheYan.size()), pieces() - 6);
    // Starting a new mask replaces the old one.
    g_->AddZheYan();
    EXPECT_EQ(static_cast<int>(g_->vecZheYan.size()), pieces() - 6);

    up();
    EXPECT_TRUE(g_->vecZheYan.empty());
    EXPECT_EQ(raised(), 0);
    // The list being empty is not enough; the mask sprites must also have left the board.
    EXPECT_TRUE(boardSprites(g_, 19, "zylayer_jelly.png").empty());
    EXPECT_EQ(g_->ModeMap[1][1]->getLocalZOrder(), 15);
}

// With this prop at the end the next piece may be of another kind, so its eight neighbours are lit
// whatever their kind. The chain is set by hand, and so the mask is built and removed by direct
// calls in place of touches.
TEST_F(ChainMaskTest, ALinkAnyPropAtTheEndLightsItsEightNeighbours) {
    startBoard();
    paint(2, 2, FT_Fruit6);
    paint(3, 3, FT_Fruit3, DJ_LianJie);
    paint(1, 1, FT_Fruit6);  // the kind of the piece before the prop, beyond the neighbours
    block(4, 4, FT_Ice);
    setChain({{2, 2}, {3, 3}});
    g_->AddZheYan(3, 3);
    for (int i = 0; i < 8; ++i) {
        const int x = 3 + board::kNeighbourDx[i], y = 3 + board::kNeighbourDy[i];
        SCOPED_TRACE(x * 10 + y);
        // The neighbour under the ice can't be linked, so it gets neither the raise nor a mask.
        if (x == 4 && y == 4) {
            EXPECT_FALSE(isRaised(x, y) || isMasked(x, y));
            continue;
        }
        EXPECT_TRUE(isRaised(x, y));
        EXPECT_FALSE(isMasked(x, y));
    }
    // Two cells from the prop, this piece is lit for its kind alone: the kind linked before the
    // prop still counts.
    EXPECT_TRUE(isRaised(1, 1));
    EXPECT_TRUE(isMasked(0, 0) && isMasked(5, 5) && isMasked(3, 6));
    g_->RemoveZheYan();
    EXPECT_TRUE(g_->vecZheYan.empty());
    EXPECT_EQ(raised(), 0);
}

}  // namespace
