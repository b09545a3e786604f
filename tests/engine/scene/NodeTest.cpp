// Node hierarchy, transforms, looks, life cycle and drawing order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/View.h"

using namespace engine;

namespace {

class NodeTest : public testing::Test {
protected:
    // Starts from a fresh director, so no scene, schedule or listener carries over from another
    // test. The view comes next because scenes and layers take their size from it, 480 by 800.
    void SetUp() override {
        Director::reset();
        Director::getInstance().setView(View::create("test", Size(480, 800)));
    }
    void TearDown() override { Director::reset(); }
};

// Draws one marker quad whose colour red channel is its id, to read back
// the drawing order from the render queue.
class Marker : public Node {
public:
    // Autoreleased like the engine's own nodes, so a marker belongs to the pool until a parent
    // holds it.
    static Marker* create(uint8_t id) {
        auto* m = new Marker();
        m->id_ = id;
        m->setContentSize(Size(1, 1));
        m->autorelease();
        return m;
    }
    // Takes the corners of the unit square through the world transform, in order around the
    // square. All four carry the same colour, so any vertex of the quad gives back the id.
    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t opacity) override {
        Color4B c(id_, 0, 0, opacity);
        Vertex q[4] = {{world.apply(Vec2(0, 0)), {}, c},
                       {world.apply(Vec2(1, 0)), {}, c},
                       {world.apply(Vec2(1, 1)), {}, c},
                       {world.apply(Vec2(0, 1)), {}, c}};
        queue.addQuad(nullptr, q);
    }
    uint8_t id_ = 0;
};

// The queue stores a quad as two triangles, six vertices, so a step of 6 reads one id per quad.
// Batches are walked in queue order, which keeps the drawing order across them.
std::vector<int> drawnIds(const RenderQueue& q) {
    std::vector<int> ids;
    for (auto& b : q.batches())
        for (std::size_t i = 0; i < b.vertices.size(); i += 6) ids.push_back(b.vertices[i].color.r);
    return ids;
}

// Reads the names in the parent's own child order, so one comparison checks both who is there and
// where.
std::vector<std::string> childNames(const Node* n) {
    std::vector<std::string> names;
    for (Node* c : n->getChildren()) names.push_back(c->getName());
    return names;
}

// The tolerance absorbs the rounding that sines and cosines bring into rotated transforms.
void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace

TEST_F(NodeTest, ChildrenStayOrderedByZThenArrivalAndReorderCountsAsNewArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    // Set before d has a parent, so it has to survive the add at the end, which puts d first
    // although it arrives last.
    d->setLocalZOrder(-1);  // addChild without a z keeps the child's own
    parent->addChild(a, 1, "a");
    parent->addChild(b, 0, "b");
    parent->addChild(c, 1, "c");
    d->setName("d");
    parent->addChild(d);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "b", "a", "c"}));

    // From d, b, a, c the call takes a behind c: both have z 1, and the later arrival stands last.
    parent->reorderChild(a, 1);  // same z, but now the newest
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "b", "c", "a"}));
    // Changing the z of a child already in place re-sorts its parent: b goes from 0 to 5 and so to
    // the end.
    b->setLocalZOrder(5);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "c", "a", "b"}));
    c->setLocalZOrder(1);  // unchanged z: no move
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "c", "a", "b"}));
}

TEST_F(NodeTest, LookUpAndRemoveByTagAndName) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    // The type of the third argument decides what is stored: an integer is a tag, a string a name.
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, "bee");
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);
    parent->removeChildByTag(7);
    parent->removeChildByName("bee");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The removed nodes can still be read, because the autorelease pool has not been drained since
    // they were created.
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTest, RemovingAnyChildLeavesTheOthersInOrder) {
    Node* parent = Node::create();
    // Indices into this list stay fixed while the parent's list shrinks, so kids[3] is d
    // throughout.
    std::vector<Node*> kids;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) {
        kids.push_back(Node::create());
        kids.back()->setName(name);
        parent->addChild(kids.back());
    }
    // The middle, both ends, next to an end, then the last two.
    parent->removeChild(kids[3]);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"a", "b", "c", "e", "f", "g"}));
    parent->removeChild(kids[0]);
    parent->removeChild(kids[6]);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "c", "e", "f"}));
    // kids[2] is c, now second of the four left, right after the first.
    parent->removeChild(kids[2]);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "f"}));
    // Takes f from the end and then b from the front, which leaves e alone.
    parent->removeChild(kids[5]);
    parent->removeChild(kids[1]);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"e"}));
    parent->removeChild(kids[4]);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // A removed child must also lose its link back to the parent, or it could not be added
    // elsewhere.
    for (Node* kid : kids) EXPECT_EQ(kid->getParent(), nullptr);
}

TEST_F(NodeTest, RefusesChildWithParentAndCycles) {
    Node* p1 = Node::create();
    Node* p2 = Node::create();
    Node* child = Node::create();
    p1->addChild(child);
    // A node with a parent is refused, not moved: it stays with p1 and p2 remains empty.
    p2->addChild(child);
    EXPECT_EQ(child->getParent(), p1);
    EXPECT_EQ(p2->getChildrenCount(), 0u);
    // Accepting this would close a loop, p1 above child above p1, and a walk through the tree
    // would not end.
    child->addChild(p1);  // p1 is child's ancestor
    EXPECT_EQ(p1->getParent(), nullptr);
    p1->addChild(p1);
    // The one child is still the node added first, so adding p1 to itself changed nothing.
    EXPECT_EQ(p1->getChildrenCount(), 1u);
}

TEST_F(NodeTest, PositiveRotationTurnsClockwiseAboutTheAnchor) {
    Node* n = Node::create();
    n->setContentSize(Size(10, 10));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    // Anchor sits on the position.
    expectNear(n->convertToWorldSpace(Vec2(5, 5)), Vec2(100, 100));
    // The point (10, 5) lies 5 to the right of the anchor at (5, 5). A clockwise quarter turn puts
    // it 5 below, at (100, 95).
    n->setRotation(90);
    // The right edge's midpoint turns down (y up).
    expectNear(n->convertToWorldSpace(Vec2(10, 5)), Vec2(100, 95));
    // The AR variants measure from the anchor, so (0, 0) lands on the node's position whatever the
    // rotation.
    expectNear(n->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(100, 100));
}

TEST_F(NodeTest, WorldAndNodeConversionsRoundTripThroughScaledRotatedParents) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    parent->setAnchorPoint(Vec2(0.25f, 0.75f));
    parent->setPosition(40, 60);
    // The same factor on both axes, so the child's own rotation brings no skew and the lengths
    // further down stay plain products of the scales.
    parent->setScale(2.0f);
    parent->setRotation(30);
    Node* child = Node::create();
    child->setContentSize(Size(20, 40));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(15, -5);
    child->setScale(0.5f, 3.0f);
    child->setRotation(-45);
    parent->addChild(child);

    // The child's anchor lands on its position in parent space, which lands
    // where the parent says.
    expectNear(child->convertToWorldSpaceAR(Vec2()), parent->convertToWorldSpace(Vec2(15, -5)));
    // Two corners of the child's box and two points outside it: the conversions are plain
    // transforms and do not clip to the content size.
    for (Vec2 p : {Vec2(0, 0), Vec2(20, 40), Vec2(-7.5f, 13), Vec2(100, -50)}) {
        Vec2 world = child->convertToWorldSpace(p);
        expectNear(child->convertToNodeSpace(world), p);
        expectNear(child->convertToNodeSpaceAR(child->convertToWorldSpaceAR(p)), p);
    }
    // Scale composes: a unit step along the child's x is 2 * 0.5 = 1 long in
    // the world, along its y 2 * 3 = 6 long.
    EXPECT_NEAR((child->convertToWorldSpace(Vec2(1, 0)) - child->convertToWorldSpace(Vec2())).length(), 1.0f,
                1e-4f);
    EXPECT_NEAR((child->convertToWorldSpace(Vec2(0, 1)) - child->convertToWorldSpace(Vec2())).length(), 6.0f,
                1e-4f);
}

TEST_F(NodeTest, BoundingBoxIsInParentSpace) {
    Node* n = Node::create();
    n->setContentSize(Size(20, 10));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 50);
    n->setScale(2.0f, 1.0f);
    Rect box = n->getBoundingBox();
    // The width is 20 * 2 = 40 and the anchor is in the middle, so the left edge is at 100 - 20 =
    // 80 and the bottom at 50 - 5 = 45.
    EXPECT_FLOAT_EQ(box.minX(), 80);
    EXPECT_FLOAT_EQ(box.minY(), 45);
    EXPECT_FLOAT_EQ(box.size.width, 40);
    EXPECT_FLOAT_EQ(box.size.height, 10);
    n->setRotation(90);  // 40 x 10 turned on end
    box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 10, 1e-3f);
    EXPECT_NEAR(box.size.height, 40, 1e-3f);
    // The turn is about the centred anchor, so the middle of the box stays on the position.
    EXPECT_NEAR(box.midX(), 100, 1e-3f);
}

TEST_F(NodeTest, ScenesAndLayersPlaceTheirCornerAndScaleAboutTheirCentre) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(480, 800));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // With the anchor ignored for placing, the position says where the lower left corner goes.
    layer->setPosition(10, 20);
    expectNear(layer->convertToWorldSpace(Vec2()), Vec2(10, 20));
    // The middle (240, 400) of the layer sits at (10 + 240, 20 + 400) before and after scaling; if
    // the corner were the pivot, it would move to (130, 220).
    layer->setScale(0.5f);
    // Scaled about its middle, which stays put.
    expectNear(layer->convertToWorldSpace(Vec2(240, 400)), Vec2(250, 420));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(480, 800));
}

TEST_F(NodeTest, OpacityCascadesButAColourLayerFadesOnlyItsOwnFill) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    // Set after the children were attached, so the change has to reach down through mid to leaf.
    // The leaf then shows 128 * 128 / 255, which is 64 as a whole number.
    root->setOpacity(128);
    mid->setOpacity(255);
    leaf->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);

    LayerColor* dim = LayerColor::create();  // transparent, like a dialog
    Node* content = Node::create();
    // If the layer's opacity of 0 were passed down, the content of a dialog would vanish together
    // with its fill.
    dim->addChild(content);
    EXPECT_EQ(dim->getOpacity(), 0);
    EXPECT_EQ(content->getDisplayedOpacity(), 255);

    // Unlike opacity, colour is not passed down by default, so mid stays white until the switch is
    // turned on. Turning it on takes effect at once, with no second setColor.
    root->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(mid->getDisplayedColor(), Color3B::white());
    root->setCascadeColorEnabled(true);
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST_F(NodeTest, VisitDrawsNegativeZFirstThenSelfThenRestAndSkipsHiddenSubtrees) {
    Marker* root = Marker::create(1);
    Marker* back = Marker::create(2);
    Marker* front = Marker::create(3);
    Marker* front2 = Marker::create(4);
    Marker* hidden = Marker::create(5);
    Marker* underHidden = Marker::create(6);
    root->addChild(front, 1);
    root->addChild(back, -1);
    root->addChild(front2, 1);
    // With z 0 this child would be drawn after the root and before the two fronts. Were it
    // visible, the order would be 2, 1, 5, 6, 3, 4.
    root->addChild(hidden, 0);
    // This one is visible in itself and is left out only because its parent is hidden.
    hidden->addChild(underHidden);
    hidden->setVisible(false);
    RenderQueue q;
    root->visit(q, AffineTransform::identity(), 255);
    EXPECT_EQ(drawnIds(q), (std::vector<int>{2, 1, 3, 4}));
}

TEST_F(NodeTest, ColourLayerDrawsItsRectangleWithDisplayedOpacity) {
    Scene* scene = Scene::create();
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 200), 100, 50);
    layer->setPosition(5, 6);
    scene->addChild(layer);
    Director::getInstance().runWithScene(scene);
    RenderQueue q;
    // The same queue is handed in again further down and its first batch read anew, so each
    // drawScene must start the queue afresh instead of adding to it.
    Director::getInstance().drawScene(q);
    ASSERT_EQ(q.batches().size(), 1u);
    const auto& v = q.batches()[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].color, Color4B(10, 20, 30, 200));
    EXPECT_EQ(v[0].position, Vec2(5, 6));
    // Vertex 2 is the corner opposite vertex 0: 5 + 100 and 6 + 50.
    EXPECT_EQ(v[2].position, Vec2(105, 56));
    scene->setOpacity(128);
    Director::getInstance().drawScene(q);
    // Whole-number division: 25600 / 255 gives 100.
    EXPECT_EQ(q.batches()[0].vertices[0].color.a, 200 * 128 / 255);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningTree) {
    Scene* scene = Scene::create();
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    scene->addChild(a);
    // Having a scene above is not enough; nodes run only once that scene does.
    EXPECT_FALSE(b->isRunning());
    Director::getInstance().runWithScene(scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_TRUE(b->isRunning());
    // Joining a tree that already runs makes a node run at once, with no further frame.
    Node* late = Node::create();
    b->addChild(late);
    EXPECT_TRUE(late->isRunning());
    // Exit reaches the whole subtree, down to late, two levels below a. Without clean-up the nodes
    // merely stop running.
    a->removeFromParentAndCleanup(false);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(late->isRunning());
}

TEST_F(NodeTest, RemovalWithCleanupDropsActionsSchedulesAndListenersOfTheSubtree) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    auto* dispatcher = Director::getInstance().getEventDispatcher();

    // The call-backs hold references to these counters, so an Armed must stay where it is for as
    // long as its node can still be called.
    struct Armed {
        Node* parent;
        Node* child;
        int ticks = 0;
        int touches = 0;
    };
    auto arm = [&](Armed& s) {
        s.parent = Node::create();
        s.child = Node::create();
        s.parent->addChild(s.child);
        scene->addChild(s.parent);
        s.child->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
        // An interval of 0 means a call on each frame, so the ticks can be compared with the
        // frames stepped.
        s.child->schedule([&s](float) { ++s.ticks; }, 0, "tick");
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&s](Touch*, Event*) {
            ++s.touches;
            return false;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(l, s.child);
    };
    Armed cleaned, kept;
    arm(cleaned);
    arm(kept);
    // Once removed, the parents have no owner in the tree. These references keep them, and through
    // them their children, for the return to the scene.
    RefPtr<Node> keepAlive1(cleaned.parent), keepAlive2(kept.parent);

    cleaned.parent->removeFromParentAndCleanup(true);
    kept.parent->removeFromParentAndCleanup(false);
    // Only the parent was removed, yet the clean-up has to reach the child, which holds the
    // action, the schedule and the listener.
    EXPECT_EQ(cleaned.child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(cleaned.child->isScheduled("tick"));
    EXPECT_EQ(kept.child->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(kept.child->isScheduled("tick"));

    // Out of the scene neither runs nor hears touches.
    Director::getInstance().stepFrames(6);
    dispatcher->touchBegan(0, Vec2(1, 1));
    // Ends the touch with id 0, so that the same id can begin a new touch below.
    dispatcher->touchEnded(0, Vec2(1, 1));
    EXPECT_EQ(kept.ticks, 0);
    EXPECT_EQ(kept.touches, 0);
    EXPECT_FLOAT_EQ(kept.child->getPositionX(), 0);

    // Back in, the kept one carries on; the cleaned one stays quiet.
    scene->addChild(cleaned.parent);
    scene->addChild(kept.parent);
    // Half a second of the one-second move gives 50 of 100. The 6 frames spent outside do not
    // count; with them the node would stand at 60.
    Director::getInstance().stepFrames(30);
    dispatcher->touchBegan(0, Vec2(1, 1));
    EXPECT_EQ(kept.ticks, 30);
    EXPECT_EQ(kept.touches, 1);
    EXPECT_NEAR(kept.child->getPositionX(), 50, 1e-3f);
    // Being back in the scene revives nothing for the cleaned node, as its registrations were
    // dropped and not just paused.
    EXPECT_EQ(cleaned.ticks, 0);
    EXPECT_EQ(cleaned.touches, 0);
    EXPECT_FLOAT_EQ(cleaned.child->getPositionX(), 0);
}

TEST_F(NodeTest, DestroyedNodeLeavesNoDanglingRegistration) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    int ticks = 0;
    {
        Node* n = Node::create();
        n->schedule([&](float) { ++ticks; }, 0, "tick");
        // This action never finishes by itself, so only the death of its node can take it out of
        // the action manager.
        n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [](Touch*, Event*) { return true; };
        Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    }
    AutoreleasePool::current().drain();  // the node dies, never added anywhere
    // The scheduler, the action manager and the dispatcher were all handed the node. The frames
    // and the touch go through them again, where an entry left behind would point to freed memory.
    Director::getInstance().stepFrames(3);
    Director::getInstance().getEventDispatcher()->touchBegan(0, Vec2());
    EXPECT_EQ(ticks, 0);
}

TEST_F(NodeTest, ScheduleThatReplacesItsOwnNodeIsSafe) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    Node* old = Node::create();
    scene->addChild(old);
    // Without this the pool would still hold old, and the removal inside the call-back would not
    // free it.
    AutoreleasePool::current().drain();  // the scene is the only owner
    int oldTicks = 0, newTicks = 0;
    old->schedule(
        [&](float) {
            ++oldTicks;
            Node* fresh = Node::create();
            fresh->schedule([&](float) { ++newTicks; }, 0, "tick");
            scene->addChild(fresh);
            // Kept as the last statement: the call-back may be destroyed along with its node, so
            // nothing it captured is read after this.
            old->removeFromParent();  // frees the node whose call-back this is
        },
        0, "tick");
    Director::getInstance().stepFrames(3);
    EXPECT_EQ(oldTicks, 1);
    // Frame 1 runs the old call-back, frames 2 and 3 the new one.
    EXPECT_EQ(newTicks, 2);  // from the frame after it was scheduled
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

namespace {

// A node whose per-frame update counts its calls and adds up their time.
struct Counter : Node {
    static Counter* create() {
        auto* c = new Counter();
        c->autorelease();
        return c;
    }
    // Overrides the per-frame hook that scheduleUpdate asks for, so a call arriving here shows
    // that the scheduler went through the virtual method.
    void update(float dt) override {
        ++calls;
        total += dt;
    }
    // Also raised by the call-backs of the test below, so that one number serves for every way of
    // scheduling.
    int calls = 0;
    float total = 0;
};

}  // namespace

TEST_F(NodeTest, ScheduledUpdateCallsTheOverrideOnlyWhileRunning) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    // Held here because the node has no parent during the first frames.
    RefPtr<Counter> t = Counter::create();
    t->scheduleUpdate();
    Director::getInstance().stepFrames(5, 0.1f);
    EXPECT_FLOAT_EQ(t->total, 0);
    scene->addChild(t.get());
    Director::getInstance().stepFrames(5, 0.1f);
    // Only the 5 frames in the scene count, 5 * 0.1 = 0.5; the time spent waiting outside is not
    // made up.
    EXPECT_NEAR(t->total, 0.5f, 1e-5f);
    // The node is still in the running scene, so from here only the missing schedule keeps the
    // total still.
    t->unscheduleUpdate();
    Director::getInstance().stepFrames(5, 0.1f);
    EXPECT_NEAR(t->total, 0.5f, 1e-5f);
}

// Every way a node is handed to the scheduler or the action manager makes
// leaving the scene freeze it, coming back thaw it and clean-up drop it (a
// node skips asking the services it was never handed to).
TEST_F(NodeTest, EveryWayOfSchedulingOrActingIsFrozenOutsideAndDroppedByCleanup) {
    struct Case {
        const char* how;
        // A plain function pointer is enough, as the outer lambdas capture nothing. The inner ones
        // hold the bare node pointer, which the RefPtr in the loop keeps valid.
        void (*hand)(Counter* node);
    };
    const Case cases[] = {
        {"schedule", [](Counter* n) { n->schedule([n](float) { ++n->calls; }, 0, "k"); }},
        {"schedule with a delay",
         [](Counter* n) { n->schedule([n](float) { ++n->calls; }, 0, Scheduler::kRepeatForever, 0, "k"); }},
        {"schedule once", [](Counter* n) { n->scheduleOnce([n](float) { ++n->calls; }, 0.05f, "k"); }},
        {"per-frame update", [](Counter* n) { n->scheduleUpdate(); }},
        {"run an action",
         [](Counter* n) {
             // The delay of 0.01 s is shorter than a frame, so the ten frames of a phase leave
             // ample time for the call.
             n->runAction(RepeatForever::create(
                 Sequence::create(DelayTime::create(0.01f), CallFunc::create([n] { ++n->calls; }))));
         }},
        {"the action manager directly",
         [](Counter* n) {
             // Goes past the node's own runAction, so the node must learn in another way that the
             // action manager holds something for it.
             n->getActionManager()->addAction(
                 RepeatForever::create(
                     Sequence::create(DelayTime::create(0.01f), CallFunc::create([n] { ++n->calls; }))),
                 n, false);
         }},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test and not once per case, so the director and its view are built
        // anew here to keep the cases apart.
        Director::reset();
        Director::getInstance().setView(View::create("test", Size(480, 800)));
        Scene* scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        RefPtr<Node> parent(Node::create());
        scene->addChild(parent.get());
        RefPtr<Counter> node(Counter::create());
        parent->addChild(node.get());
        c.hand(node.get());

        // Takes out the parent and not the node itself, so the freeze has to travel down the tree.
        parent->removeFromParentAndCleanup(false);
        // Ten frames are about 0.17 s, longer than the 0.05 s of the one-off schedule, so that too
        // would have fired if it were not frozen.
        Director::getInstance().stepFrames(10);
        EXPECT_EQ(node->calls, 0) << c.how << ": ran outside the scene";
        scene->addChild(parent.get());
        Director::getInstance().stepFrames(10);
        EXPECT_GT(node->calls, 0) << c.how << ": did not run back in the scene";

        const int before = node->calls;
        parent->removeFromParentAndCleanup(true);
        // Put back after the clean-up, so that a call can no longer be held off merely by the node
        // being outside the scene.
        scene->addChild(parent.get());
        Director::getInstance().stepFrames(10);
        EXPECT_EQ(node->calls, before) << c.how << ": ran after clean-up";
    }
}
