// Running, stopping and tagging actions, and changes made from call-backs.
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;

namespace {
using ActionManagerTest = ActionTest;

// Reports its own destruction through a flag that the test owns, so the flag must outlive the
// node. create leaves one reference with the autorelease pool; until the pool drains, removing the
// probe from its parent does not destroy it.
struct DeathProbe : Node {
    static DeathProbe* create(bool* died) {
        auto* p = new DeathProbe();
        p->died_ = died;
        p->autorelease();
        return p;
    }
    ~DeathProbe() override { *died_ = true; }
    bool* died_ = nullptr;
};
}  // namespace

// Six frames of 1/60 s make up the move's 0.1 s, so it is finished after frames(6) while the
// endless spin goes on.
TEST_F(ActionManagerTest, FinishedActionsLeaveAndTagsFindRunningOnes) {
    // The RefPtr keeps the move alive once the manager lets go of it, so isDone can still be asked
    // below.
    RefPtr<Action> move = node->runAction(MoveBy::create(0.1f, Vec2(1, 0)));  // kept to look at later
    move->setTag(3);
    Action* spin = node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    spin->setTag(4);
    EXPECT_EQ(node->getActionByTag(3), move.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionManager()->getActionsInTarget(node), (std::vector<Action*>{move.get(), spin}));
    // True for the move and false for the spin, so the answer turns from true to false when the
    // move ends.
    auto notForever = [](Action* a) { return dynamic_cast<RepeatForever*>(a) == nullptr; };
    EXPECT_TRUE(node->getActionManager()->anyActionInTarget(node, notForever));
    frames(6);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    EXPECT_EQ(node->getActionManager()->getActionsInTarget(node), (std::vector<Action*>{spin}));
    // The finished move's emptied slot is not asked about.
    EXPECT_FALSE(node->getActionManager()->anyActionInTarget(node, notForever));
    EXPECT_TRUE(
        node->getActionManager()->anyActionInTarget(node, [](Action* a) { return a->getTag() == 4; }));
    EXPECT_TRUE(move->isDone());
    node->stopActionByTag(4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The angle is noted after the stop, and six more frames must leave it unchanged.
    float r = node->getRotation();
    frames(6);
    EXPECT_FLOAT_EQ(node->getRotation(), r);
}

// The stop comes from inside the first step of the sequence being run. Neither the second
// call-back nor the move may follow, hence the log "a" and a position of 0.
TEST_F(ActionManagerTest, CallBackThatStopsItsOwnTargetEndsTheSequenceThere) {
    std::string log;
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         log += "a";
                                         node->stopAllActions();
                                     }),
                                     CallFunc::create([&] { log += "b"; }),
                                     MoveBy::create(0.1f, Vec2(5, 0))));
    frames(10);
    EXPECT_EQ(log, "a");
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
}

TEST_F(ActionManagerTest, CallBackThatRemovesItsOwnTargetIsSafe) {
    bool died = false;
    DeathProbe* probe = DeathProbe::create(&died);
    scene->addChild(probe);
    AutoreleasePool::current().drain();  // the scene is now the only owner
    std::string log;
    probe->runAction(Sequence::create(CallFunc::create([&] {
                                          log += "a";
                                          probe->removeFromParent();
                                      }),
                                      CallFunc::create([&] { log += "b"; })));
    // One frame is enough for the call-back to run and for the probe to be destroyed.
    frames(1);
    EXPECT_EQ(log, "a");
    EXPECT_TRUE(died);
    // Further frames check that the manager no longer touches the destroyed target.
    frames(2);
}

// The node's action is started before the victim's and removes the victim in the first frame. The
// count of 0 therefore says that the victim's actions do not get even one turn.
TEST_F(ActionManagerTest, CallBackThatRemovesAnotherRunningNodeStopsItsActions) {
    bool died = false;
    DeathProbe* victim = DeathProbe::create(&died);
    scene->addChild(victim);
    // Drops the pool's reference, so that removal from the scene destroys the victim.
    AutoreleasePool::current().drain();
    int victimCalls = 0;
    node->runAction(CallFunc::create([&] { victim->removeFromParent(); }));
    victim->runAction(RepeatForever::create(CallFunc::create([&] { ++victimCalls; })));
    frames(3);
    EXPECT_TRUE(died);
    EXPECT_EQ(victimCalls, 0);
}

// The call-back runs in the first frame and its move takes no step there. The move lasts two
// frames, so the position goes 0, 10, 20.
TEST_F(ActionManagerTest, ActionsRunFromACallBackStartWithTheNextFrame) {
    node->runAction(CallFunc::create([&] { node->runAction(MoveBy::create(2 / 60.0f, Vec2(20, 0))); }));
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    frames(1);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3f);
    frames(1);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3f);
}

TEST_F(ActionManagerTest, NodesOutsideTheRunningSceneHoldTheirActionsUntilTheyEnter) {
    RefPtr<Node> loose = Node::create();  // not in a tree: kept by hand
    loose->runAction(MoveBy::create(0.5f, Vec2(50, 0)));
    // 30 frames are 0.5 s, the move's whole length, yet nothing moves while the node is outside
    // the scene.
    frames(30);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose.get());
    // 15 frames are 0.25 s, half of the move, so x is 25. The time spent outside the scene was not
    // counted.
    frames(15);
    EXPECT_NEAR(loose->getPositionX(), 25, 1e-3f);
}

// anyAction answers for every target that has actions, and never looks at
// a target whose actions were all dropped (it may be gone).
TEST_F(ActionManagerTest, AnyActionSeesLiveTargetsOnlyPausedOnesIncluded) {
    ActionManager* manager = node->getActionManager();
    std::vector<const Node*> seen;
    // Returns false each time so that anyAction does not stop early and seen lists every target it
    // visits.
    auto note = [&seen](const Node* target, Action*) {
        seen.push_back(target);
        return false;
    };
    bool died = false;
    RefPtr<Node> held(Node::create());
    node->runAction(MoveBy::create(1, Vec2(1, 0)));
    held->runAction(RotateBy::create(1, 10));  // not in the scene: paused
    {
        DeathProbe* doomed = DeathProbe::create(&died);
        node->addChild(doomed);
        doomed->runAction(RotateBy::create(1, 10));
        // Removal drops the doomed node's actions, but the pool still holds the node. The drain
        // below destroys it before the manager is asked, so a visit would use a dead address.
        doomed->removeFromParent();
    }
    AutoreleasePool::current().drain();
    ASSERT_TRUE(died);
    EXPECT_FALSE(manager->anyAction(note));
    // The running node and the paused one are each seen once, in the order their actions were
    // started, and the doomed node is absent.
    EXPECT_EQ(seen, (std::vector<const Node*>{node, held.get()}));
    EXPECT_TRUE(manager->anyAction([&](const Node* target, Action*) { return target == held.get(); }));
}
