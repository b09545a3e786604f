// Start, middle and end states of every action kind.
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/FrameTarget.h"
#include "engine/actions/PercentageTarget.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;

namespace {
using ActionKindsTest = ActionTest;

// Runs actions on nodes of a live scene and compares the state they leave at known frames with
// values worked out by hand. Most plain tweens are rows of this struct: prepare sets the start
// state, make builds the action, and the two checks run after 30 and 60 frames of 1/60 s. Since
// make is a function, the action is built only after the scene has been reset for its row. Easing
// curves are also sampled directly, and the small Bar and Picture nodes stand in for widgets
// driven through the percentage and frame interfaces.
struct Tween {
    std::string name;
    std::function<void(Node*)> prepare;
    std::function<FiniteTimeAction*()> make;
    std::function<void(Node*)> atHalf, atEnd;
};

// Compares with a small tolerance, because the position results from many float steps of 1/60 s.
void pos(Node* n, float x, float y) {
    EXPECT_NEAR(n->getPositionX(), x, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), y, 1e-3f);
}
}  // namespace

TEST_F(ActionKindsTest, TweensGoFromTheStartStateToTheirEnd) {
    // Rows rely on a new node's defaults where prepare does nothing: FadeTo goes from 255 to 55
    // and so passes 155 halfway. RotateTo from 10 to 350 turns by -20 instead of +340, which gives
    // 0 at half time and -10 at the end, not 350.
    const std::vector<Tween> tweens = {
        {"MoveTo", [](Node* n) { n->setPosition(0, 0); }, [] { return MoveTo::create(1, Vec2(100, 50)); },
         [](Node* n) { pos(n, 50, 25); }, [](Node* n) { pos(n, 100, 50); }},
        {"MoveBy", [](Node* n) { n->setPosition(5, 5); }, [] { return MoveBy::create(1, Vec2(10, -10)); },
         [](Node* n) { pos(n, 10, 0); }, [](Node* n) { pos(n, 15, -5); }},
        {"ScaleTo", [](Node*) {}, [] { return ScaleTo::create(1, 2, 3); },
         [](Node* n) {
             // The axes move independently from 1: x to 2 is at 1.5 halfway, y to 3 is at 2.
             EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f);
             EXPECT_FLOAT_EQ(n->getScaleY(), 2);
         },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleY(), 3); }},
        {"ScaleBy then its reverse", [](Node* n) { n->setScale(1.5f); },
         [] {
             // Starting at 1.5, the first half second doubles the scale to 3 and the reverse
             // halves it again, so the half-time check falls exactly on the switch.
             auto* by = ScaleBy::create(0.5f, 2);
             return Sequence::create(by, by->reverse());
         },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 3); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 1.5f); }},
        {"RotateTo takes the short way", [](Node* n) { n->setRotation(10); },
         [] { return RotateTo::create(1, 350); }, [](Node* n) { EXPECT_NEAR(n->getRotation(), 0, 1e-3f); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), -10, 1e-3f); }},
        {"RotateBy", [](Node* n) { n->setRotation(0); }, [] { return RotateBy::create(1, 720); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), 360, 1e-3f); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), 720, 1e-3f); }},
        {"FadeTo", [](Node*) {}, [] { return FadeTo::create(1, 55); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 155); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 55); }},
        {"FadeOut then FadeIn", [](Node*) {},
         [] { return Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f)); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"BezierTo", [](Node* n) { n->setPosition(0, 0); },
         [] {
             // The points are the first control, the second control and the end. At t = 0.5 they
             // weigh 3/8, 3/8 and 1/8, so x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 = 75.
             return BezierTo::create(1, BezierConfig{Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)});
         },
         [](Node* n) { pos(n, 50, 75); }, [](Node* n) { pos(n, 100, 0); }},
        {"Hide, Place and Show", [](Node*) {},
         [] {
             // Half time is 0.5 s, still inside the 0.75 s delay, so the node is hidden and not
             // yet placed. Both later instants have run by the 1 s check.
             return Sequence::create(Hide::create(), DelayTime::create(0.75f), Place::create(Vec2(7, 8)),
                                     Show::create());
         },
         [](Node* n) {
             EXPECT_FALSE(n->isVisible());
             pos(n, 0, 0);
         },
         [](Node* n) {
             EXPECT_TRUE(n->isVisible());
             pos(n, 7, 8);
         }},
    };
    for (const Tween& t : tweens) {
        SCOPED_TRACE(t.name);
        // The fixture has already run this once. Calling it again gives each row a new director,
        // scene and node, so nothing carries over from the row before.
        SetUp();
        // Comes before the action is started, since relative tweens such as MoveBy build on the
        // state they find.
        t.prepare(node);
        node->runAction(t.make());
        frames(30);
        t.atHalf(node);
        frames(30);
        t.atEnd(node);
        // A finished action must also leave the node, not just stop changing it.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionKindsTest, EasedTweensFollowTheirCurves) {
    struct Point {
        float t, inOut135, elasticOut;
    };
    // Reference values of the in-out (rate 1.35) and elastic-out (period 0.3)
    // curves: elastic-out overshoots to 1.25 early and settles by the end.
    const Point points[] = {
        {0, 0, 0},
        {0.1f, 0.056933f, 1.25f},
        {0.25f, 0.196146f, 0.911612f},
        {0.5f, 0.5f, 1.015625f},
        {0.75f, 0.803854f, 1.005524f},
        {1, 1, 1},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.t);
        // Below one half the curve is half of (2t) to the power of the rate: at t = 0.1 that is
        // 0.5 * 0.2^1.35 = 0.0569. The inner move is never run, it only gives the wrapper
        // something to wrap.
        EXPECT_NEAR(EaseInOut::create(MoveBy::create(1, Vec2()), 1.35f)->ease(p.t), p.inOut135, 1e-4f);
        // At t = 0.1 the wave is 2^-1 * sin(30 degrees) = 0.25 above the target, hence 1.25.
        EXPECT_NEAR(EaseElasticOut::create(MoveBy::create(1, Vec2()))->ease(p.t), p.elasticOut, 1e-4f);
    }
    // Through the node: the wrapper feeds the eased fraction to its tween.
    node->runAction(EaseElasticOut::create(MoveBy::create(1.0f, Vec2(100, 0))));
    // Runs alongside the move. The two change different properties, so one run can check both.
    node->runAction(EaseInOut::create(ScaleTo::create(1.0f, 3.0f), 1.35f));
    frames(6);
    // After 0.1 s the eased fraction is 1.25, so the node is at 125, past its goal of 100. The
    // curve is steep here, which is why the tolerance is wider.
    EXPECT_NEAR(node->getPositionX(), 125, 0.05f);
    frames(9);
    // 15 frames make 0.25 s, and the scale covers 0.196146 of the way from 1 to 3.
    EXPECT_NEAR(node->getScale(), 1 + 2 * 0.196146f, 1e-3f);
    frames(45);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4f);
    EXPECT_NEAR(node->getScale(), 3, 1e-4f);
}

namespace {
// A node that also offers the percentage interface, with nothing else a real bar would have.
class Bar : public Node, public PercentageTarget {
public:
    // The new node belongs to the autorelease pool, so the caller has to add it to a tree or hold
    // it.
    static Bar* create() {
        auto* b = new Bar();
        b->autorelease();
        return b;
    }
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }
    // Not zero, so the test can tell whether ProgressTo starts from the current value: halfway to
    // 100 is 60 from here, but would be 50 from 0.
    float percent = 20;
};

// Carries no data, as the tests tell frames apart by address alone.
class Frame : public Ref {};

class Picture : public Node, public FrameTarget {
public:
    static Picture* create(Ref* first) {
        auto* p = new Picture();
        // Set directly and not through showDisplayFrame, so the history starts empty and lists
        // only what the action shows.
        p->shown = first;
        p->autorelease();
        return p;
    }
    Ref* currentDisplayFrame() const override { return shown.get(); }
    void showDisplayFrame(Ref* f) override {
        shown = f;
        history.push_back(f);
    }
    RefPtr<Ref> shown;
    // Plain pointers, used for comparison only. The test keeps the frames alive.
    std::vector<Ref*> history;
};
}  // namespace

TEST_F(ActionKindsTest, ProgressActionsDriveAnyPercentageTarget) {
    Bar* bar = Bar::create();
    scene->addChild(bar);
    // Outside the range of real percentages, so a call-back that never ran cannot pass for one
    // that did.
    float atSwitch = -1;
    bar->runAction(Sequence::create(ProgressTo::create(1, 100),
                                    CallFunc::create([&] { atSwitch = bar->percent; }),
                                    ProgressFromTo::create(1, 10, 30)));
    frames(30);
    EXPECT_NEAR(bar->percent, 60, 1e-3f);
    // Now 1.5 s in: the first action ended at 100, and the second is halfway from its own start of
    // 10 to 30, which gives 20.
    frames(60);
    EXPECT_NEAR(atSwitch, 100, 1e-3f);
    EXPECT_NEAR(bar->percent, 20, 1e-3f);
    frames(30);
    EXPECT_NEAR(bar->percent, 30, 1e-3f);
    // A node without a percentage just lets the time pass.
    node->runAction(ProgressTo::create(0.5f, 50));
    frames(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionKindsTest, AnimateShowsEachFrameInTurnAndCanRestoreTheFirstPicture) {
    RefPtr<Frame> original = adoptRef(new Frame);
    // Holds the frames for the whole test, because the list given to the animation has plain
    // pointers.
    std::vector<RefPtr<Frame>> owned;
    std::vector<Ref*> frames3;
    for (int i = 0; i < 3; ++i) {
        owned.push_back(adoptRef(new Frame));
        frames3.push_back(owned.back().get());
    }
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore);
        Picture* pic = Picture::create(original.get());
        scene->addChild(pic);
        // Three frames of 0.1 s played twice give the 0.6 s expected below.
        Animation* anim = Animation::create(frames3, 0.1f, 2);
        anim->setRestoreOriginalFrame(restore);
        EXPECT_FLOAT_EQ(anim->getDuration(), 0.6f);
        pic->runAction(Animate::create(anim));
        // The first picture shows on the very first step, before its 0.1 s are over.
        frames(1);
        EXPECT_EQ(pic->shown.get(), frames3[0]);
        frames(6);  // 7/60 s: second frame
        EXPECT_EQ(pic->shown.get(), frames3[1]);
        // 37 frames are about 0.617 s, just past the end at 0.6 s.
        frames(30);
        // Each picture appears once per round, so the action may not set the same frame again on
        // every step.
        std::vector<Ref*> expected = {frames3[0], frames3[1], frames3[2], frames3[0], frames3[1], frames3[2]};
        // Restoring is one more change after the last picture, not a replacement for it.
        if (restore) expected.push_back(original.get());
        EXPECT_EQ(pic->history, expected);
        EXPECT_EQ(pic->shown.get(), restore ? original.get() : frames3[2]);
    }
}
