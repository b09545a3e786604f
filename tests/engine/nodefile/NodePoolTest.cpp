// Reusing built effect trees: a reused tree looks fresh; trees still held, reshaped or of another director
// are not reused.
#include <gtest/gtest.h>

#include <sstream>

#include "../sprite/UiTestSupport.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodefile/NodePool.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/nodefile/Timeline.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/sprite/Sprite.h"

namespace engine {
namespace {

// Everything about a tree its users can see, children in their order.
std::string describe(Node* n) {
    // The tests compare whole trees through this text, so a property missing here would go
    // unchecked. Texture and user data appear as addresses, which can be compared within one run
    // only.
    std::ostringstream o;
    o << n->getName() << " tag " << n->getTag() << " pos " << n->getPosition().x << "," << n->getPosition().y
      << " anchor " << n->getAnchorPoint().x << "," << n->getAnchorPoint().y << " size "
      << n->getContentSize().width << "x" << n->getContentSize().height << " scale " << n->getScaleX() << ","
      << n->getScaleY() << " rot " << n->getRotation() << " vis " << n->isVisible() << " op "
      << int(n->getOpacity()) << " col " << int(n->getColor().r) << "," << int(n->getColor().g) << ","
      << int(n->getColor().b) << " z " << n->getLocalZOrder() << " ignoreAnchor "
      << n->isIgnoreAnchorPointForPosition() << " cascade " << n->isCascadeOpacityEnabled()
      << n->isCascadeColorEnabled() << " user " << n->getUserData() << " running " << n->isRunning()
      << " actions " << n->getNumberOfRunningActions() << " scheduled " << n->isScheduled("k");
    // Picture, rectangle and flips exist on sprites alone; a plain node is described without them.
    if (auto* s = dynamic_cast<Sprite*>(n)) {
        const Rect& r = s->getTextureRect();
        o << " sprite " << s->getTexture() << " rect " << r.origin.x << "," << r.origin.y << ","
          << r.size.width << "," << r.size.height << " rotated " << s->isTextureRectRotated() << " flip "
          << s->isFlippedX() << s->isFlippedY();
    }
    o << " {";
    // Goes down in the order of the child list and not by name, so a tree whose children have
    // changed places reads differently from a fresh one even if every node is unchanged.
    for (Node* c : n->getChildren()) o << describe(c) << "; ";
    o << "}";
    return o.str();
}

// SetUp writes one effect file and records how a tree built directly by the reader looks, without
// going through the pool. The tests take trees from the pool, play them so that the timeline
// changes nearly everything, let go of them in various ways and ask again. The text of what comes
// back is compared with the recorded one, and the pool's count tells whether a tree was kept or
// dropped.
class NodePoolTest : public testing::Test {
protected:
    void SetUp() override {
        assets_.picture("a.png", 8, 8);
        assets_.picture("b.png", 16, 4);
        // Children out of z-order in the file; a timeline that moves,
        // scales, turns, fades, hides and swaps the picture.
        assets_.write("fx.csb", R"({"format":"velmora-node","version":1,
          "root":{"type":"Node","name":"fxRoot","children":[
            {"type":"Sprite","name":"star","picture":"a.png","position":[3,4],"scale":[0.5,0.5],"opacity":0,
             "color":[10,20,30],"zOrder":2,"tag":7},
            {"type":"Sprite","name":"ring","picture":"b.png","zOrder":1,"anchor":[0,1]},
            {"type":"Node","name":"group","children":[{"type":"Sprite","name":"dot","picture":"a.png","visible":false}]}]},
          "timeline":{"duration":4,"tracks":[
            {"target":"star","property":"position","keys":[{"frame":0,"value":[0,0]},{"frame":4,"value":[40,-8]}]},
            {"target":"star","property":"opacity","keys":[{"frame":0,"value":255},{"frame":4,"value":55}]},
            {"target":"star","property":"rotation","keys":[{"frame":0,"value":0},{"frame":4,"value":90}]},
            {"target":"dot","property":"visible","keys":[{"frame":0,"value":false},{"frame":2,"value":true}]},
            {"target":"ring","property":"picture","keys":[{"frame":0,"value":"b.png"},{"frame":3,"value":"a.png"}]},
            {"target":"","property":"scale","keys":[{"frame":0,"value":[1,1]},{"frame":4,"value":[3,2]}]}]}})");
        scene_ = uitest::runScene();
        Node* fresh = NodeReader::createNode("fx.csb");
        ASSERT_NE(fresh, nullptr) << NodeReader::getLastError();
        // Recorded without the tree ever entering a scene, so a reused tree must also come back
        // not running and with no actions or schedules.
        fresh_ = describe(fresh);
    }

    // Takes a tree, plays its timeline to the end in the scene as an effect does.
    Node* playToEnd() {
        Node* node = pool().acquire("fx.csb");
        EXPECT_NE(node, nullptr);
        scene_->addChild(node, 30);
        Timeline* tl = NodeReader::createTimeline("fx.csb");
        node->runAction(tl);
        tl->gotoFrameAndPlay(0, false);
        // Ten steps are more than the four frames of the timeline, so it has ended. The star is
        // left at (40, -8) with opacity 55 and rotation 90, the root at scale 3 by 2, the dot
        // visible and the ring showing a.png, all unlike the fresh tree.
        uitest::director().stepFrames(10);
        return node;
    }
    static NodePool& pool() { return NodePool::instance(); }
    // Drops the autoreleased references as the end of a frame does. The tests call it after
    // letting go of a tree and before asking the pool again, so that such a reference does not
    // make the tree look held.
    static void endFrame() { AutoreleasePool::current().drain(); }

    uitest::Assets assets_;
    Scene* scene_ = nullptr;
    std::string fresh_;
};

TEST_F(NodePoolTest, ReusedTreeIsIndistinguishableFromAFreshOne) {
    Node* first = playToEnd();
    // Everything a user may change, on the root and below.
    first->setPosition(Vec2(100, 200));
    first->setTag(99);
    first->setRotation(45);
    first->setIgnoreAnchorPointForPosition(true);
    first->setCascadeColorEnabled(true);
    Node* star = first->getChildByName("star");
    auto* ring = static_cast<Sprite*>(first->getChildByName("ring"));
    star->setColor(Color3B(1, 2, 3));
    star->setCascadeOpacityEnabled(false);
    star->setUserData(this);
    star->setAnchorPoint(Vec2(1, 1));
    star->setContentSize(Size(1, 1));
    ring->setFlippedX(true);
    ring->setTextureRect(Rect(1, 1, 2, 2));
    // An endless turn of 10 degrees a second. If it outlived the reuse, the ring's rotation would
    // no longer be 0 after the steps at the end.
    ring->runAction(RepeatForever::create(RotateBy::create(1, 10)));
    ring->scheduleOnce([](float) {}, 5, "k");
    // Makes sure the changes show up in the text at all; otherwise the equality after reuse would
    // prove nothing.
    ASSERT_NE(describe(first), fresh_);
    // Left without clean-up: its action and schedule are still there.
    first->removeFromParentAndCleanup(false);
    endFrame();

    Node* again = pool().acquire("fx.csb");
    // The plain pointer can still be compared here because the pool keeps the tree alive after it
    // has left the scene.
    EXPECT_EQ(again, first);
    EXPECT_EQ(describe(again), fresh_);
    // Nothing of its last life runs once it is back in the scene.
    scene_->addChild(again);
    uitest::director().stepFrames(2);
    EXPECT_EQ(again->getChildByName("ring")->getRotation(), 0);
    // The count includes trees that are in use: this one is in the scene at this point.
    EXPECT_EQ(pool().keptCount("fx.csb"), 1u);
}

TEST_F(NodePoolTest, TreesNotFreeOrNotAsBuiltAreNotHandedOutAgain) {
    // A tree not yet free stays kept (alive, so its address tells); a
    // reshaped one is dropped and must not come back as it is.
    enum Outcome { Reused, Kept, Dropped };
    struct Case {
        const char* what;
        // A plain function pointer, which works because the lambdas below capture nothing.
        // Whatever a case wants to keep alive goes into the vector passed to it.
        void (*change)(Node* tree, std::vector<RefPtr<Node>>& held);
        Outcome outcome;
    };
    const Case cases[] = {
        {"removed with clean-up", [](Node* t, auto&) { t->removeFromParent(); }, Reused},
        {"still in the scene", [](Node*, auto&) {}, Kept},
        {"held elsewhere",
         [](Node* t, auto& held) {
             // The extra reference outlasts the removal from the scene, so the tree still has a
             // user who would see it change under him.
             held.emplace_back(t);
             t->removeFromParent();
         },
         Kept},
        {"a child held elsewhere",
         [](Node* t, auto& held) {
             // Here the root itself is free and only a node below it is held, so looking at the
             // root's references alone would not be enough.
             held.emplace_back(t->getChildByName("group"));
             t->removeFromParent();
         },
         Kept},
        {"a child removed",
         [](Node* t, auto&) {
             t->removeChildByName("ring");
             t->removeFromParent();
         },
         Dropped},
        {"a child added",
         [](Node* t, auto&) {
             // The new node hangs two levels down, so comparing the root's own children would miss
             // it.
             t->getChildByName("group")->addChild(Node::create());
             t->removeFromParent();
         },
         Dropped},
        {"children re-ordered",
         [](Node* t, auto&) {
             t->getChildByName("star")->setLocalZOrder(0);
             t->removeFromParent();
         },
         Dropped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty pool, so the counts below are those of this case alone.
        pool().clear();
        // Lives for one round only, so the references a case takes end with it.
        std::vector<RefPtr<Node>> held;
        Node* first = playToEnd();
        c.change(first, held);
        endFrame();
        Node* again = pool().acquire("fx.csb");
        // A dropped tree has been freed, and the new one may be built at the same address, so
        // comparing pointers would say nothing in that case.
        if (c.outcome != Dropped) {
            EXPECT_EQ(again == first, c.outcome == Reused);
        }
        EXPECT_EQ(describe(again), fresh_);
        // A kept tree stays beside the one newly built, which makes 2. A reused tree is the only
        // one, and a dropped one has been replaced, so both give 1.
        EXPECT_EQ(pool().keptCount("fx.csb"), c.outcome == Kept ? 2u : 1u);
        // In the second case the first tree is still in the scene, so everything is taken out
        // before the next round.
        scene_->removeAllChildren();
        endFrame();
    }
}

TEST_F(NodePoolTest, ATreeKeptOverADirectorResetPlaysUnderTheNewDirector) {
    Node* first = playToEnd();
    first->removeFromParent();
    endFrame();
    Director::reset();
    // The scene pointer has to be taken anew, since the earlier scene was run by the director that
    // was just reset.
    scene_ = uitest::runScene();

    Node* again = pool().acquire("fx.csb");
    EXPECT_EQ(again, first);
    EXPECT_EQ(describe(again), fresh_);
    // A child is checked as well as the root, because each node answers for its own managers and
    // setting only the root's would leave the star with the old ones.
    for (Node* n : {again, again->getChildByName("star")}) {
        EXPECT_EQ(n->getActionManager(), uitest::director().getActionManager());
        EXPECT_EQ(n->getScheduler(), uitest::director().getScheduler());
        EXPECT_EQ(n->getEventDispatcher(), uitest::director().getEventDispatcher());
    }
    // Its timeline runs on the new director's clock.
    scene_->addChild(again);
    Timeline* tl = NodeReader::createTimeline("fx.csb");
    again->runAction(tl);
    tl->gotoFrameAndPlay(0, false);
    uitest::director().stepFrames(2);
    EXPECT_EQ(tl->getCurrentFrame(), 2);
    // Two of four frames played is halfway from (0, 0) to (40, -8).
    EXPECT_EQ(again->getChildByName("star")->getPosition(), Vec2(20, -4));
}

TEST_F(NodePoolTest, AfterTheSearchPathsChangeAFileFoundElsewhereIsBuiltFromThere) {
    Node* first = playToEnd();
    first->removeFromParent();
    endFrame();
    assets_.write("alt/fx.csb", R"({"format":"velmora-node","version":1,
      "root":{"type":"Node","name":"altRoot","children":[{"type":"Sprite","name":"only","picture":"b.png"}]}})");
    // The name stays the same but now leads to another file. A free tree of the first file is
    // still waiting in the pool and must not be the answer.
    FileUtils::instance().setSearchPaths({"alt"});
    Node* again = pool().acquire("fx.csb");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getName(), "altRoot");
    // Compared with a tree built now, since the recorded text belongs to the other file.
    EXPECT_EQ(describe(again), describe(NodeReader::createNode("fx.csb")));
}

TEST_F(NodePoolTest, KeepsOnlyWhatItCanResetAndABoundedNumber) {
    assets_.write("button.csb", R"({"format":"velmora-node","version":1,
      "root":{"type":"Node","children":[{"type":"Button","name":"bt","normal":"a.png"}]}})");
    EXPECT_NE(pool().acquire("button.csb"), nullptr);
    // The tree is handed out all the same but not kept, so each request for such a file is built
    // anew.
    EXPECT_EQ(pool().keptCount("button.csb"), 0u);

    EXPECT_EQ(pool().acquire("missing.csb"), nullptr);
    EXPECT_NE(NodeReader::getLastError().find("missing.csb"), std::string::npos);

    std::vector<RefPtr<Node>> held;
    // Every tree is held, so none can be reused and each request needs another one. The five
    // beyond the limit are still delivered complete; the pool just does not keep them.
    for (std::size_t i = 0; i < NodePool::kMaxTreesPerFile + 5; ++i)
        held.emplace_back(pool().acquire("fx.csb"));
    EXPECT_EQ(pool().keptCount("fx.csb"), NodePool::kMaxTreesPerFile);
    for (auto& t : held) EXPECT_EQ(describe(t.get()), fresh_);
}

}  // namespace
}  // namespace engine
