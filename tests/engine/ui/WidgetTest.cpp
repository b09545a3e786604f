// Buttons, scroll views and the layout pass, driven by injected touches.
#include <gtest/gtest.h>

#include "../sprite/UiTestSupport.h"
#include "engine/events/EventListener.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

// Sends synthetic touches through the event dispatcher to widgets in a running scene and checks
// the clicks, the widget states and the vertices drawn. The fixture supplies three 100x40 pictures
// and a scene, and counts clicks in clicks_ and touches that pass the widgets in below_; both run
// on through a test, so later expectations build on earlier ones. The scroll view fixture adds a
// 100x200 view over content 900 high. The last two tests send no touches: one lays out nodes read
// from a file, the other checks picture sizes and the vertices of a loading bar.
class WidgetTest : public testing::Test {
protected:
    void SetUp() override {
        assets_.picture("n.png", 100, 40);
        assets_.picture("p.png", 100, 40);
        assets_.picture("d.png", 100, 40);
        scene_ = uitest::runScene();
    }
    // A fixed-priority listener that sees what gets past the widgets.
    int addBelowListener() {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            ++below_;
            return true;
        };
        uitest::events().addEventListenerWithFixedPriority(l, 10);
        return 0;
    }
    Button* addButton() {
        Button* b = Button::create("n.png", "p.png", "d.png");
        b->setPosition(240, 400);  // box (190,380)-(290,420)
        b->setPressedActionEnabled(true);
        b->addClickEventListener([this](Ref*) { ++clicks_; });
        scene_->addChild(b);
        return b;
    }
    // Draws the node alone into a fresh queue and takes vertices 0 and 2 of the first batch as
    // opposite corners. The node needs a parent, whose world transform places the box; when
    // nothing was drawn the result is an empty Rect.
    static Rect drawnBox(Node* n) {
        RenderQueue q;
        n->visit(q, n->getParent()->getNodeToWorldTransform(), 255);
        if (q.batches().empty() || q.batches()[0].vertices.size() < 3) return Rect();
        const auto& v = q.batches()[0].vertices;
        return Rect(v[0].position,
                    Size(v[2].position.x - v[0].position.x, v[2].position.y - v[0].position.y));
    }
    uitest::Assets assets_;
    Scene* scene_ = nullptr;
    int clicks_ = 0, below_ = 0;
};

TEST_F(WidgetTest, ButtonZoomsWhileHeldAndClicksOnReleaseInside) {
    Button* b = addButton();
    EXPECT_EQ(b->getContentSize(), Size(100, 40));
    auto& ev = uitest::events();
    ev.touchBegan(1, Vec2(240, 400));
    EXPECT_EQ(b->getState(), Button::State::PRESSED);
    EXPECT_FLOAT_EQ(b->getRendererScale(), 0.9f);
    Rect pressed = drawnBox(b);
    // 0.9 of the width 100 is 90, and half of that left of the centre at 240 gives the edge 195
    // checked next.
    EXPECT_NEAR(pressed.size.width, 90, 1e-3);
    EXPECT_NEAR(pressed.origin.x, 195, 1e-3);  // shrinks around the centre
    EXPECT_FLOAT_EQ(b->getScale(), 1);         // the node's own scale is untouched
    ev.touchEnded(1, Vec2(280, 410));
    EXPECT_EQ(clicks_, 1);
    EXPECT_FLOAT_EQ(b->getRendererScale(), 1);
    EXPECT_NEAR(drawnBox(b).size.width, 100, 1e-3);

    // Sliding out releases the zoom; letting go outside does not click.
    ev.touchBegan(2, Vec2(200, 390));
    // The touch began inside the box at (200,390) and is now left of its edge at 190 and below its
    // bottom at 380.
    ev.touchMoved(2, Vec2(100, 100));
    EXPECT_FLOAT_EQ(b->getRendererScale(), 1);
    ev.touchEnded(2, Vec2(100, 100));
    EXPECT_EQ(clicks_, 1);
    // A touch that starts outside is not the button's.
    ev.touchBegan(3, Vec2(100, 100));
    ev.touchEnded(3, Vec2(240, 400));
    EXPECT_EQ(clicks_, 1);
}

TEST_F(WidgetTest, TouchEventsReportBeganMovedEndedAndCanceled) {
    Button* b = addButton();
    std::vector<Widget::TouchEventType> seen;
    // The release decides the last event: the first touch ends at (241,401) inside the box and
    // gives ENDED, the second at (0,0) gives CANCELED, even with no move in between.
    b->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { seen.push_back(t); });
    auto& ev = uitest::events();
    ev.touchBegan(1, Vec2(240, 400));
    ev.touchMoved(1, Vec2(241, 401));
    ev.touchEnded(1, Vec2(241, 401));
    ev.touchBegan(2, Vec2(240, 400));
    ev.touchEnded(2, Vec2(0, 0));
    using T = Widget::TouchEventType;
    EXPECT_EQ(seen, (std::vector<T>{T::BEGAN, T::MOVED, T::ENDED, T::BEGAN, T::CANCELED}));
}

TEST_F(WidgetTest, DisabledButtonShowsItsPictureAndLetsTouchesThrough) {
    addBelowListener();
    Button* b = addButton();
    b->setEnabled(false);
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(b->getState(), Button::State::DISABLED);
    RenderQueue q;
    b->visit(q, AffineTransform::identity(), 255);
    ASSERT_EQ(q.batches().size(), 1u);
    EXPECT_EQ(q.batches()[0].texture, TextureCache::instance().addImage("d.png"));
    uitest::tap(Vec2(240, 400));
    EXPECT_EQ(clicks_, 0);
    // A disabled button does not take the touch, so it travels on to the listener below.
    EXPECT_EQ(below_, 1);

    b->setEnabled(true);
    uitest::tap(Vec2(240, 400));
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(below_, 1);  // swallowed by default
    b->setSwallowTouches(false);
    uitest::tap(Vec2(240, 400));
    EXPECT_EQ(clicks_, 2);
    EXPECT_EQ(below_, 2);
    // Bright off only changes the look.
    b->setBright(false);
    // The state reads DISABLED here although the button is still enabled, so the state alone does
    // not tell whether a tap will click.
    EXPECT_EQ(b->getState(), Button::State::DISABLED);
    uitest::tap(Vec2(240, 400));
    EXPECT_EQ(clicks_, 3);
}

TEST_F(WidgetTest, ButtonInsideHiddenParentOrRemovedGetsNoTouches) {
    RefPtr<Node> holder(Node::create());
    scene_->addChild(holder.get());
    Button* b = Button::create("n.png");
    b->setPosition(240, 400);
    b->addClickEventListener([this](Ref*) { ++clicks_; });
    holder->addChild(b);
    // The button itself stays visible; hiding an ancestor is enough to keep touches from it.
    holder->setVisible(false);
    uitest::tap(Vec2(240, 400));
    EXPECT_EQ(clicks_, 0);
    holder->setVisible(true);
    uitest::tap(Vec2(240, 400));
    EXPECT_EQ(clicks_, 1);
    // A click call-back that removes its own button is safe.
    b->addClickEventListener([this, b](Ref*) {
        ++clicks_;
        b->removeFromParentAndCleanup(true);
    });
    uitest::tap(Vec2(240, 400));
    uitest::tap(Vec2(240, 400));
    // The new listener replaced the old one: one click from before plus one from the first tap
    // make 2. The second tap finds no button.
    EXPECT_EQ(clicks_, 2);
}

class ScrollViewTest : public WidgetTest {
protected:
    void SetUp() override {
        // The base set-up must come first, since it creates the scene that the view is added to.
        WidgetTest::SetUp();
        sv_ = ScrollView::create();
        sv_->setContentSize(Size(100, 200));
        sv_->setPosition(50, 100);  // view (50,100)-(150,300)
        sv_->setInnerContainerSize(Size(100, 900));
        scene_->addChild(sv_);
    }
    // Moves in two steps, halfway and then to the end, at x 100, the middle of the view. The
    // container should travel by toY - fromY unless an end stops it.
    void drag(float fromY, float toY, int id = 7) {
        auto& ev = uitest::events();
        ev.touchBegan(id, Vec2(100, fromY));
        ev.touchMoved(id, Vec2(100, (fromY + toY) / 2));
        ev.touchMoved(id, Vec2(100, toY));
        ev.touchEnded(id, Vec2(100, toY));
    }
    float y() const { return sv_->getInnerContainerPosition().y; }
    ScrollView* sv_ = nullptr;
};

TEST_F(ScrollViewTest, DragsWithinItsEndsAndJumps) {
    // The container's y runs from 200 - 900 = -700, where the top of the content shows, to 0,
    // where its bottom shows.
    EXPECT_EQ(y(), -700);  // opens at the top
    struct {
        float from, to, expected;
    } drags[] = {
        {250, 150, -700},  // pulling down at the top stays clamped
        {150, 250, -600}, {120, 290, -430}, {110, 290, -250},
        {110, 290, -70},  {110, 290, 0},  // clamped at the bottom end
        {290, 240, -50},
    };
    // Each drag starts from where the one before left the content: 150 to 250 adds 100 to -700 and
    // gives -600, then 120 to 290 adds 170 and gives -430. From -70 another 180 would reach 110,
    // so it stops at 0.
    for (const auto& d : drags) {
        drag(d.from, d.to);
        EXPECT_FLOAT_EQ(y(), d.expected) << d.from << "->" << d.to;
    }
    sv_->jumpToTop();
    EXPECT_EQ(y(), -700);
    sv_->jumpToPercentVertical(50);
    // Halfway between -700 and 0.
    EXPECT_EQ(y(), -350);
    sv_->jumpToBottom();
    EXPECT_EQ(y(), 0);
    // A drag that starts outside the view does nothing.
    drag(350, 500);
    EXPECT_EQ(y(), 0);
}

TEST_F(ScrollViewTest, SwallowFlagDecidesWhetherListenersBelowSeeTheTouch) {
    addBelowListener();
    drag(150, 200);
    EXPECT_EQ(below_, 0);
    sv_->setSwallowTouches(false);
    drag(150, 200);
    EXPECT_EQ(below_, 1);
    // Each drag adds 50, so -700 becomes -650 and then -600.
    EXPECT_FLOAT_EQ(y(), -600);  // both drags scrolled
}

TEST_F(ScrollViewTest, ClipsDrawingAndHidesTouchesOfContentScrolledAway) {
    Button* inside = Button::create("n.png");
    inside->setAnchorPoint(Vec2(0, 0));
    inside->setPosition(0, 850);  // at the top: visible at first (y -700 + 850 = 150)
    inside->addClickEventListener([this](Ref*) { ++clicks_; });
    sv_->addChild(inside);
    // A child added to the scroll view lands in its inner container, which is why it moves with
    // the content.
    EXPECT_EQ(inside->getParent(), sv_->getInnerContainer());
    uitest::tap(Vec2(60, 100 + 160));
    EXPECT_EQ(clicks_, 1);
    sv_->jumpToBottom();  // the button is now far above the view
    // At the bottom position the button's lower edge is at 100 + 850 = 950, so this tap at 960
    // does hit its box. It must not click because the point lies outside the view, which ends at
    // 300.
    uitest::tap(Vec2(60, 100 + 850 + 10));
    EXPECT_EQ(clicks_, 1);

    RenderQueue q;
    // Brings the button back into the view before drawing, so that there is a batch to check.
    sv_->jumpToTop();
    scene_->visit(q, AffineTransform::identity(), 255);
    ASSERT_FALSE(q.batches().empty());
    for (const RenderBatch& b : q.batches()) {
        EXPECT_TRUE(b.clipped);
        EXPECT_EQ(b.clip, Rect(50, 100, 100, 200));
    }
}

TEST_F(ScrollViewTest, BounceLetsTheContentOvershootAndSpringBack) {
    sv_->setBounceEnabled(true);
    auto& ev = uitest::events();
    ev.touchBegan(1, Vec2(100, 250));
    ev.touchMoved(1, Vec2(100, 150));  // pulls down past the top end
    EXPECT_LT(y(), -700);
    // The finger went down 100, which unchecked would give -800; a quarter of the view height 200
    // allows 50, so -750 is the limit.
    EXPECT_GE(y(), -700 - 50);  // at most a quarter of the view
    ev.touchEnded(1, Vec2(100, 150));
    uitest::director().stepFrames(30);
    EXPECT_FLOAT_EQ(y(), -700);
}

TEST_F(WidgetTest, LayoutPassPlacesNodesForATallerScreen) {
    assets_.write(
        "hud.csb",
        R"({"format":"velmora-node","version":1,"designSize":[480,800],"root":{"type":"Node","size":[480,800],"children":[
        {"type":"Node","name":"top","size":[100,40],"anchor":[0.5,0.5],"position":[240,760],"layout":{"top":20}},
        {"type":"Node","name":"centre","position":[1,1],"layout":{"percentPosition":[0.5,0.5]}},
        {"type":"Node","name":"band","size":[10,50],"layout":{"percentSize":[1,0],"bottom":10},
         "children":[{"type":"Node","name":"right","size":[20,20],"anchor":[1,0],"layout":{"right":5,"bottom":0}}]},
        {"type":"Node","name":"stretch","size":[10,10],"layout":{"left":30,"right":50,"top":100,"bottom":40}},
        {"type":"Node","name":"scaled","size":[100,40],"scale":[2,2],"layout":{"left":0,"top":0}},
        {"type":"Node","name":"free","position":[33,44]}]}})");
    Node* root = NodeReader::createNode("hud.csb");
    ASSERT_NE(root, nullptr) << NodeReader::getLastError();
    // The file was designed for a height of 800; at 1040 the expected positions below follow from
    // the margins and percentages, not from the positions stored in the file.
    Layout::applyLayout(root, Size(480, 1040));
    EXPECT_EQ(root->getContentSize(), Size(480, 1040));
    // The top margin is measured to the node's edge, but its anchor is its centre: 1040 less the
    // margin 20 less half the height 40 gives 1000.
    EXPECT_EQ(root->getChildByName("top")->getPosition(), Vec2(240, 1040 - 20 - 20));
    EXPECT_EQ(root->getChildByName("centre")->getPosition(), Vec2(240, 520));
    Node* band = root->getChildByName("band");
    // A percentage of 1 takes the full parent width 480, while 0 leaves the height at the file's
    // 50.
    EXPECT_EQ(band->getContentSize(), Size(480, 50));
    EXPECT_EQ(band->getPosition(), Vec2(0, 10));
    EXPECT_EQ(band->getChildByName("right")->getPosition(), Vec2(475, 0));  // against the band's new width
    Node* stretch = root->getChildByName("stretch");
    // Margins on opposite sides set the size: 480 - 30 - 50 = 400 wide and 1040 - 100 - 40 = 900
    // high.
    EXPECT_EQ(stretch->getContentSize(), Size(480 - 80, 1040 - 140));
    EXPECT_EQ(stretch->getPosition(), Vec2(30, 40));
    EXPECT_EQ(root->getChildByName("scaled")->getPosition(), Vec2(0, 1040 - 80));  // the drawn box is 200x80
    EXPECT_EQ(root->getChildByName("free")->getPosition(), Vec2(33, 44));
    // The game's own user data replaces the layout rather than being misread.
    int mine = 0;
    root->getChildByName("top")->setUserData(&mine);
    EXPECT_EQ(Layout::layoutOf(root->getChildByName("top")), nullptr);
}

TEST_F(WidgetTest, PictureWidgetAndLoadingBar) {
    ImageView* img = ImageView::create("n.png");
    EXPECT_EQ(img->getContentSize(), Size(100, 40));
    img->setContentSize(Size(50, 50));
    img->loadTexture("p.png");  // an explicit size stays
    EXPECT_EQ(img->getContentSize(), Size(50, 50));

    LoadingBar* bar = LoadingBar::create("n.png", 25);
    // With the anchor in the corner the bar starts at x 0, so vertex positions read directly as
    // its own units.
    bar->setAnchorPoint(Vec2(0, 0));
    RenderQueue q;
    bar->visit(q, AffineTransform::identity(), 255);
    ASSERT_EQ(q.batches().size(), 1u);
    const auto& v = q.batches()[0].vertices;
    EXPECT_NEAR(v[0].position.x, 0, 1e-4);
    EXPECT_NEAR(v[1].position.x, 25, 1e-4);
    // The picture is cut, not squeezed: a quarter of the width shows a quarter of the texture.
    EXPECT_NEAR(v[1].uv.x, 0.25f, 1e-5);
    bar->setDirection(LoadingBar::Direction::RIGHT);
    bar->setPercent(140);
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(10);
    // A fresh queue makes batch 0 the one drawn now. Filling from the right, 10 percent of 100
    // covers 90 to 100, and the texture starts at 0.9 to match.
    RenderQueue q2;
    bar->visit(q2, AffineTransform::identity(), 255);
    EXPECT_NEAR(q2.batches()[0].vertices[0].position.x, 90, 1e-4);
    EXPECT_NEAR(q2.batches()[0].vertices[0].uv.x, 0.9f, 1e-5);
}

}  // namespace
}  // namespace engine
