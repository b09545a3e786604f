// Touch delivery: priority, claiming, swallowing and changes made by handlers.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

using namespace engine;

namespace {

// Feeds touches to the dispatcher and checks who hears them, in which order, and what happens when
// handlers change the scene or the listeners on the way. Listeners made by listen() append their
// name and the phase to one shared log, and tap() sends a whole touch, so one string comparison
// covers order, claiming and silence together. SetUp must run before any listener is added, since
// it replaces the director's state and clears the log.
class TouchTest : public testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Director::getInstance().setView(View::create("test"));
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        dispatcher = Director::getInstance().getEventDispatcher();
        log.clear();
    }
    void TearDown() override { Director::reset(); }

    // A listener that logs "<name>:<phase> " and takes touches when told to.
    EventListenerTouchOneByOne* listen(const std::string& name, bool take, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and take are captured by value because the handler is called long after listen()
        // has returned; a reference to them would dangle.
        l->onTouchBegan = [this, name, take](Touch*, Event*) {
            log += name + ":began ";
            return take;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log += name + ":moved "; };
        l->onTouchEnded = [this, name](Touch*, Event*) { log += name + ":ended "; };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log += name + ":cancelled "; };
        return l;
    }
    // All three phases carry the same id, which ties the move and the end to the listeners that
    // returned true for the beginning.
    void tap(int id = 0) {
        dispatcher->touchBegan(id, Vec2(10, 10));
        dispatcher->touchMoved(id, Vec2(20, 20));
        dispatcher->touchEnded(id, Vec2(30, 30));
    }

    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    std::string log;
};

}  // namespace

TEST_F(TouchTest, TopLayerFirstAndOnlyTakersHearTheRestOfTheTouch) {
    struct Case {
        bool topTakes, topSwallows, bottomTakes;
        std::string expected;
    };
    // In the second case top takes the touch without swallowing it, so bottom is asked too and
    // both hear each later phase. In the third top would swallow but does not take, and swallowing
    // counts only for a taker, so bottom gets the touch alone.
    const Case cases[] = {
        {true, true, true, "top:began top:moved top:ended "},
        {true, false, true, "top:began bottom:began top:moved bottom:moved top:ended bottom:ended "},
        {false, true, true, "top:began bottom:began bottom:moved bottom:ended "},
        {true, false, false, "top:began bottom:began top:moved top:ended "},
    };
    for (const Case& c : cases) {
        // The fixture's own SetUp ran only once for the whole test; calling it again gives each
        // case a new scene, no old listeners and an empty log.
        SetUp();
        // Added bottom-first in code but drawn under: order follows drawing.
        Layer* top = Layer::create();
        Layer* bottom = Layer::create();
        scene->addChild(top, 2);
        scene->addChild(bottom, 1);
        dispatcher->addEventListenerWithSceneGraphPriority(listen("top", c.topTakes, c.topSwallows), top);
        // Bottom may swallow in every case, because no listener comes after it that could miss the
        // touch.
        dispatcher->addEventListenerWithSceneGraphPriority(listen("bottom", c.bottomTakes, true), bottom);
        tap();
        EXPECT_EQ(log, c.expected) << c.topTakes << c.topSwallows << c.bottomTakes;
    }
}

TEST_F(TouchTest, PriorityFollowsDrawOrderAndFixedPrioritiesWrapTheSceneGraph) {
    Layer* layer = Layer::create();
    Node* under = Node::create();  // negative z: drawn before its parent
    Node* over = Node::create();
    layer->addChild(under, -1);
    layer->addChild(over, 1);
    scene->addChild(layer);
    // Listeners are registered in an order unlike the expected one, so the result can come only
    // from priorities and drawing. Negative fixed priorities run before the scene graph and
    // positive ones after it, lower numbers first: -5, -1, nodes, 1.
    dispatcher->addEventListenerWithFixedPriority(listen("fixed+1", false, false), 1);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("under", false, false), under);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("layer", false, false), layer);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("over", false, false), over);
    dispatcher->addEventListenerWithFixedPriority(listen("fixed-1", false, false), -1);
    dispatcher->addEventListenerWithFixedPriority(listen("fixed-5", false, false), -5);
    dispatcher->touchBegan(0, Vec2());
    EXPECT_EQ(log, "fixed-5:began fixed-1:began over:began layer:began under:began fixed+1:began ");
    // Raising a node's z changes its turn.
    log.clear();
    // From -1 to 5 moves this node past its parent and past over at 1, so it is drawn last and
    // hears touches first. The change must reach the dispatcher without registering the listener
    // again.
    under->setLocalZOrder(5);
    // A new id is used because touch 0 was never ended.
    dispatcher->touchBegan(1, Vec2());
    EXPECT_EQ(log, "fixed-5:began fixed-1:began under:began over:began layer:began fixed+1:began ");
}

TEST_F(TouchTest, OnlyRunningNodesHearTouchesWhetherVisibleOrNot) {
    Layer* hidden = Layer::create();
    hidden->setVisible(false);
    scene->addChild(hidden);
    // The RefPtr keeps this layer alive, as no parent holds it.
    RefPtr<Layer> loose = Layer::create();  // never added to the scene
    dispatcher->addEventListenerWithSceneGraphPriority(listen("hidden", false, false), hidden);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("loose", false, false), loose.get());
    tap();
    // Only the beginning is logged, since the listener declines the touch. The loose layer is
    // silent because it is not running, while being invisible makes no difference.
    EXPECT_EQ(log, "hidden:began ");
}

TEST_F(TouchTest, ListenerThatRemovesItselfOrItsNodeDuringDispatchGetsNothingMore) {
    Layer* dialog = Layer::create();
    Layer* board = Layer::create();
    scene->addChild(board, 0);
    scene->addChild(dialog, 100);
    // With the pool's references gone, removeFromParent inside a handler can drop the last one,
    // which is the hard case for a dispatch still in progress.
    AutoreleasePool::current().drain();  // the scene owns both now
    // The dialog closes itself on the first touch, removing its listener and
    // then itself; it still swallows that touch.
    auto* dlg = listen("dialog", true, true);
    // Replaces the handler set by listen(). It returns true after its listener is already removed,
    // and that answer must still count: the board hears nothing of the first tap, not even the
    // move or the end.
    dlg->onTouchBegan = [&, dlg](Touch*, Event*) {
        log += "dialog:began ";
        dispatcher->removeEventListener(dlg);
        dialog->removeFromParent();
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(dlg, dialog);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("board", true, true), board);
    tap();
    EXPECT_EQ(log, "dialog:began ");
    log.clear();
    // The second tap shows that the swallowed touch left nothing behind and the board is now first
    // in line.
    tap();
    EXPECT_EQ(log, "board:began board:moved board:ended ");
}

TEST_F(TouchTest, NodeRemovedMidTouchGetsNoEndAndLeavesNoStaleClaim) {
    Layer* piece = Layer::create();
    scene->addChild(piece);
    AutoreleasePool::current().drain();
    auto* l = listen("piece", true, true);
    // The listener goes away in the middle of a touch it has claimed, so nobody is left to hear
    // the end.
    l->onTouchMoved = [&](Touch*, Event*) {
        log += "piece:moved ";
        piece->removeFromParent();  // the node and its listener go
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, piece);
    dispatcher->addEventListenerWithFixedPriority(listen("fixed", true, false), 1);
    tap();
    // The fixed listener is silent here because piece swallowed the beginning; losing piece later
    // does not hand the touch on.
    EXPECT_EQ(log, "piece:began piece:moved ");
    log.clear();
    // A claim left over under id 0 would keep the fixed listener from getting this touch whole.
    tap();  // same id again
    EXPECT_EQ(log, "fixed:began fixed:moved fixed:ended ");
}

TEST_F(TouchTest, ListenersAddedOrRemovedByAHandlerTakeEffectFromTheNextEvent) {
    Layer* layer = Layer::create();
    scene->addChild(layer);
    auto* victim = listen("victim", true, false);
    auto* late = listen("late", true, false);
    auto* first = listen("first", true, false);
    first->onTouchBegan = [&](Touch*, Event*) {
        log += "first:began ";
        // The check keeps the second tap from registering late twice. Its priority of -10 puts it
        // ahead of first, so it has missed its turn in the tap that adds it and hears nothing of
        // that touch.
        if (!late->isRegistered()) dispatcher->addEventListenerWithFixedPriority(late, -10);
        // Victim at priority 1 would be asked after first at -1, but it is removed before its turn
        // comes and so never logs, even in this event.
        dispatcher->removeEventListener(victim);
        return true;
    };
    dispatcher->addEventListenerWithFixedPriority(first, -1);
    dispatcher->addEventListenerWithFixedPriority(victim, 1);
    tap();
    EXPECT_EQ(log, "first:began first:moved first:ended ");
    log.clear();
    tap();
    EXPECT_EQ(log, "late:began first:began late:moved first:moved late:ended first:ended ");
}

TEST_F(TouchTest, TouchCarriesStartPreviousAndCurrentLocations) {
    Vec2 start, previous, now;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    dispatcher->addEventListenerWithFixedPriority(l, 1);
    dispatcher->touchBegan(3, Vec2(1, 2));
    dispatcher->touchMoved(3, Vec2(5, 6));
    // The second move shifts previous from (1, 2) to (5, 6), while start stays where the finger
    // came down.
    dispatcher->touchMoved(3, Vec2(9, 4));
    EXPECT_EQ(start, Vec2(1, 2));
    EXPECT_EQ(previous, Vec2(5, 6));
    EXPECT_EQ(now, Vec2(9, 4));
    // An assertion that ends the test, because the next line dereferences the pointer.
    ASSERT_NE(dispatcher->getActiveTouch(3), nullptr);
    // Delta is current minus previous: (9 - 5, 4 - 6) = (4, -2).
    EXPECT_EQ(dispatcher->getActiveTouch(3)->getDelta(), Vec2(4, -2));
    dispatcher->touchCancelled(3, Vec2(9, 4));
    EXPECT_EQ(dispatcher->getActiveTouch(3), nullptr);
    // Events for a finger that is not down are ignored.
    dispatcher->touchMoved(3, Vec2());
    // Finger 7 never came down at all, unlike finger 3, which was cancelled; both calls only have
    // to return quietly.
    dispatcher->touchEnded(7, Vec2());
}

TEST_F(TouchTest, NestedNodesTakeTheirTurnByTheWholeDrawOrder) {
    // Drawn: a1, A, a2's child, a2, b1, B: a subtree behind its parent stays behind it.
    Layer* a = Layer::create();
    Layer* b = Layer::create();
    Node* a1 = Node::create();
    Node* a2 = Node::create();
    Node* a2child = Node::create();
    Node* b1 = Node::create();
    // The z of a and b settles the order of their whole subtrees. a2 has z 3 and b1 has -1, yet b1
    // is drawn later, because those values are compared only among children of the same parent.
    scene->addChild(b, 2);
    scene->addChild(a, 1);
    a->addChild(a2, 3);
    a->addChild(a1, -2);
    a2->addChild(a2child, -1);
    b->addChild(b1, -1);
    // The list is in drawing order, so the expected log is exactly its reverse.
    for (auto [name, node] : {std::pair<const char*, Node*>{"a1", a1},
                              {"A", a},
                              {"a2child", a2child},
                              {"a2", a2},
                              {"b1", b1},
                              {"B", b}})
        dispatcher->addEventListenerWithSceneGraphPriority(listen(name, false, false), node);
    dispatcher->touchBegan(0, Vec2());
    EXPECT_EQ(log, "B:began b1:began a2:began a2child:began A:began a1:began ");
}
