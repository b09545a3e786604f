// Props earned and fired by a clear: previews used up on their cell, hints turned into flights, receivers.
#include <cstdlib>

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "tests/game/game/BoardClearSupport.h"

using engine::Vec2;

namespace {
const char* const kLevel = "1[5#4|0:1000]1000";
}

class NewPropsTest : public BoardClearTest {};

TEST_F(NewPropsTest, ClearUsesUpThePreviewsAndHintsOnItsCell) {
    GameScene_Jelly* g = startBoard(kLevel, rect(0, 0, 3, 1, 42));
    engine::RefPtr<JellyMode> piece = g->ModeMap[0][0];  // looked at after it has gone
    // Positions are copied now, because the clear takes the first piece off the board.
    const Vec2 here = piece->getPosition(), there = g->ModeMap[2][0]->getPosition();
    // A preview has to be both a child of the board and an entry in vecNewDaoJu, as the clear is
    // judged by what remains in that list.
    auto preview = [&](FruitDJ_Jelly dj, Vec2 at) {
        DaoJu_Jelly* d = DaoJu_Jelly::create(dj, piece->GetType());
        d->setPosition(at);
        g->nodeBoard->addChild(d, 26);
        g->vecNewDaoJu.pushBack(d);
        return d;
    };
    // A hint is a bare node whose tag holds the kind of prop. The tag is what the flight carries
    // on below.
    auto hint = [&](FruitDJ_Jelly dj, Vec2 at) {
        engine::Node* h = engine::Node::create();
        h->setPosition(at);
        h->setTag(dj);
        g->nodeBoard->addChild(h, 24);
        g->vecNewDJNodes.pushBack(h);
        return h;
    };
    preview(DJ_Heng, here);
    DaoJu_Jelly* elsewhere = preview(DJ_Shu, there);
    preview(DJ_ZhouWei, here);
    // Held by a RefPtr because it is still passed to onBoard after the clear has dropped it.
    engine::RefPtr<engine::Node> used = hint(DJ_ZhouWei, here);
    engine::Node* kept = hint(DJ_Heng, there);

    g->RunClearFruitsAction(piece.get(), 0);
    step();
    ASSERT_EQ(g->vecNewDaoJu.size(), 1u);
    EXPECT_EQ(g->vecNewDaoJu[0], elsewhere);
    ASSERT_EQ(g->vecNewDJNodes.size(), 1u);
    EXPECT_EQ(g->vecNewDJNodes[0], kept);
    EXPECT_FALSE(onBoard(used.get()));

    // Two previews and one hint lay on the cell, yet only one flight starts: hints turn into
    // flights, previews just vanish.
    ASSERT_EQ(g->vecDJParticles.size(), 1u);
    engine::ParticleSystem* flying = g->vecDJParticles[0];
    EXPECT_EQ(flying->getTag(), DJ_ZhouWei);
    // The flight belongs to the scene, although the hint it came from was a child of nodeBoard.
    EXPECT_EQ(flying->getParent(), g);
    EXPECT_EQ(flying->getLocalZOrder(), 18);
    EXPECT_FLOAT_EQ(flying->getScaleX(), 0.8f);
    EXPECT_EQ(flying->getPosition(), here);
    EXPECT_EQ(piece->GetDJType(), DJ_None);  // the prop does not appear on the chain cell
}

TEST_F(NewPropsTest, ReceiverIsAPlainFreePiece) {
    struct Case {
        const char* name;
        void (*spoil)(GameScene_Jelly*, JellyMode*);
    } cases[] = {
        {"carries a prop", [](GameScene_Jelly*, JellyMode* p) { p->SetDaoJuDan(DJ_Shu); }},
        {"carries a count", [](GameScene_Jelly*, JellyMode* p) { p->SetMaxCount(2); }},
        {"in the chain", [](GameScene_Jelly* g, JellyMode* p) { g->vecSelFruits.pushBack(p); }},
        {"reached by a prop", [](GameScene_Jelly* g, JellyMode* p) { g->vecDJFruits.pushBack(p); }},
        {"fixed in its cell",
         [](GameScene_Jelly* g, JellyMode* p) { g->FruitMap[p->GetX()][p->GetY()] = 101; }},
    };
    // Four pieces; three are ruled out, one each way, and (1, 1) is left.
    GameScene_Jelly* g = startBoard(kLevel, rect(0, 0, 2, 2, 42));
    JellyMode* free = g->ModeMap[1][1];
    cases[0].spoil(g, g->ModeMap[0][0]);
    cases[2].spoil(g, g->ModeMap[0][1]);
    cases[3].spoil(g, g->ModeMap[1][0]);
    // The pick is random, so one correct answer proves little. Were a second piece eligible with
    // equal odds, twenty hits in a row would come up about once in a million.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(g->GetDaoJuVec(), free);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a single cell, spoiling its piece leaves no candidate, so the search must run to
        // its limit.
        GameScene_Jelly* h = startBoard(kLevel, rect(0, 0, 1, 1, 42));
        c.spoil(h, h->ModeMap[0][0]);
        // Gives up after 800 cells, two draws each.
        srand48(7);
        EXPECT_EQ(h->GetDaoJuVec(), nullptr);
        // Counts the draws without a hook: the value after the search must equal the one after
        // 1600 draws from the same seed. An added or dropped draw per cell breaks the match.
        const long next = lrand48();
        srand48(7);
        for (int i = 0; i < 1600; ++i) lrand48();
        EXPECT_EQ(next, lrand48());
    }
}

TEST_F(NewPropsTest, EarnedPropFliesAtFiveHundredUnitsASecondAfterItsTurn) {
    GameScene_Jelly* g = startBoard(kLevel, rect(0, 0, 3, 1, 42));
    // Pieces that carry a prop are passed over, so these two leave the third as the only possible
    // receiver.
    g->ModeMap[0][0]->SetDaoJuDan(DJ_Heng);
    g->ModeMap[1][0]->SetDaoJuDan(DJ_Heng);
    JellyMode* receiver = g->ModeMap[2][0];
    const Vec2 to = receiver->getPosition(), from = to + Vec2(150, 200);  // 250 units: 0.5 s

    // The third argument is the place in the queue: 1 waits about 0.25 s before the 0.5 s flight,
    // which puts the landing near 0.75 s. The last one is the number the move label shows once the
    // flight starts.
    g->RunFlyAddDJ(from, DJ_ZhouWei, 1, 7);
    EXPECT_EQ(receiver->GetDJType(), DJ_ZhouWei);  // claimed at once
    EXPECT_EQ(g->ActionCount, 1);
    engine::RefPtr<engine::Node> particle;
    // The call returns no handle, so the particle is found by its type and its order of 18.
    for (engine::Node* n : g->getChildren())
        if (dynamic_cast<engine::ParticleSystem*>(n) && n->getLocalZOrder() == 18) particle = n;
    ASSERT_NE(particle.get(), nullptr);
    EXPECT_FALSE(particle->isVisible());

    step(14);  // 0.233 s: still waiting its turn
    EXPECT_FALSE(particle->isVisible());
    EXPECT_NE(g->lbMove->getString(), "7");
    step(2);  // 0.267 s
    EXPECT_TRUE(particle->isVisible());
    EXPECT_EQ(g->lbMove->getString(), "7");
    step(14);  // 0.5 s: half way
    // At 0.5 s the flight has lasted 0.25 of its 0.5 s. One frame covers 5 units in x and about
    // 6.7 in y, so the tolerance allows roughly one frame of slip.
    EXPECT_NEAR(particle->getPositionX(), from.x + (to.x - from.x) * 0.5f, 6);
    EXPECT_NEAR(particle->getPositionY(), from.y + (to.y - from.y) * 0.5f, 6);
    step(14);  // 0.733 s
    EXPECT_TRUE(onBoard(particle.get()));
    EXPECT_EQ(timesPlayed("createdj_jelly.mp3"), 0);
    step(2);  // 0.767 s: landed
    EXPECT_FALSE(onBoard(particle.get()));
    EXPECT_EQ(timesPlayed("createdj_jelly.mp3"), 1);  // the piece's own creation sound
    EXPECT_EQ(g->ActionCount, 1);                     // until the prop is in place
    settle(g);
    EXPECT_EQ(g->ActionCount, 0);
    EXPECT_EQ(receiver->GetDJType(), DJ_ZhouWei);
}

TEST_F(NewPropsTest, AfterTheWinTheFlightItselfSounds) {
    GameScene_Jelly* g = startBoard(kLevel, rect(0, 0, 1, 1, 42));
    g->blWin = true;
    // Place 0 means no wait, so a single frame is enough for the start sound, well before the 100
    // units are flown in 0.2 s.
    g->RunFlyAddDJ(g->ModeMap[0][0]->getPosition() + Vec2(100, 0), DJ_Heng, 0, 3);
    step();
    EXPECT_EQ(timesPlayed("createdj_jelly.mp3"), 1);
    settle(g);
    EXPECT_EQ(timesPlayed("createdj_jelly.mp3"), 1);  // no second sound from the piece
    EXPECT_EQ(g->ActionCount, 0);
    EXPECT_EQ(g->lbMove->getString(), "3");
}

TEST_F(NewPropsTest, NoReceiverLosesTheProp) {
    GameScene_Jelly* g = startBoard(kLevel, rect(0, 0, 1, 1, 42));
    g->ModeMap[0][0]->SetDaoJuDan(DJ_Shu);
    const std::size_t children = g->getChildrenCount();
    g->RunFlyAddDJ(Vec2(0, 0), DJ_Heng, 0, 3);
    // With nobody to receive the prop no action may be counted, since no landing would follow to
    // take the count down again.
    EXPECT_EQ(g->ActionCount, 0);
    // An unchanged number of children shows that no particle was left behind.
    EXPECT_EQ(g->getChildrenCount(), children);
    EXPECT_EQ(g->ModeMap[0][0]->GetDJType(), DJ_Shu);
}
