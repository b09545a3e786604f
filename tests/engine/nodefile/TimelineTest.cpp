// Playing node-file timelines under the director: call-backs, loops, one-shots, key frames.
#include <gtest/gtest.h>

#include <vector>

#include "../sprite/UiTestSupport.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/nodefile/Timeline.h"
#include "engine/sprite/Sprite.h"

namespace engine {
namespace {

// SetUp writes an effect of four frames in which every track of the star and the root has values
// that are easy to work out by hand. The tests build the tree and its timeline separately, join
// them by running the timeline on the root, and then move the director on by a set number of
// frames. They compare the nodes and the recorded call-backs with what those frames should give.
// Some tests write files of their own to examine how tracks find their nodes.
class TimelineTest : public testing::Test {
protected:
    void SetUp() override {
        // The two pictures differ in size, so the star's content size tells which one it shows.
        assets_.picture("a.png", 8, 8);
        assets_.picture("b.png", 16, 4);
        // Frames 0..4; "star" moves linearly 0 -> 40, hides at 2, swaps picture at 3.
        assets_.write("fx.csb", R"({"format":"velmora-node","version":1,
          "root":{"type":"Node","name":"fxRoot","children":[{"type":"Sprite","name":"star","picture":"a.png"}]},
          "timeline":{"duration":4,"tracks":[
            {"target":"star","property":"position","keys":[{"frame":0,"value":[0,0]},{"frame":4,"value":[40,-8]}]},
            {"target":"star","property":"opacity","keys":[{"frame":0,"value":255},{"frame":4,"value":55}]},
            {"target":"star","property":"visible","keys":[{"frame":0,"value":true},{"frame":2,"value":false}]},
            {"target":"star","property":"picture","keys":[{"frame":0,"value":"a.png"},{"frame":3,"value":"b.png"}]},
            {"target":"","property":"scale","keys":[{"frame":0,"value":[1,1]},{"frame":4,"value":[3,2]}]}]}})");
        scene_ = uitest::runScene();
    }
    // What RunCsbAction does: build, add, play from frame 0, call-backs.
    Node* play(bool loop, std::vector<int>* frames, int* lastFrames) {
        Node* node = NodeReader::createNode("fx.csb");
        EXPECT_NE(node, nullptr) << NodeReader::getLastError();
        scene_->addChild(node);
        Timeline* tl = NodeReader::createTimeline("fx.csb");
        node->runAction(tl);
        // The timeline must be running on the node before it is sent to a frame, as it finds its
        // nodes when it starts.
        tl->gotoFrameAndPlay(0, loop);
        // Starting at frame 0 is not reported: the lists in the tests begin with the frame shown
        // by the first step.
        if (frames) tl->setFrameEventCallFunc([frames](int f) { frames->push_back(f); });
        if (lastFrames) tl->setLastFrameCallFunc([lastFrames] { ++*lastFrames; });
        // A plain pointer that owns nothing. The running action keeps the timeline alive, so it
        // may be used only as long as the node still runs it.
        timeline_ = tl;
        return node;
    }
    uitest::Assets assets_;
    Scene* scene_ = nullptr;
    Timeline* timeline_ = nullptr;
};

TEST_F(TimelineTest, LoopCallsFrameCallbackPerShownFrameAndLastFrameEachLoop) {
    std::vector<int> frames;
    int last = 0;
    play(true, &frames, &last);
    uitest::director().stepFrames(4);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(last, 1);
    uitest::director().stepFrames(6);
    // Going back to frame 0 takes a step of its own, so one loop is five steps long. Ten steps in
    // all show frame 4 at the fourth and the ninth, which gives the two last-frame calls.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 0, 1, 2, 3, 4, 0}));
    EXPECT_EQ(last, 2);
    EXPECT_TRUE(timeline_->isPlaying());
}

TEST_F(TimelineTest, OneShotStopsAtItsLastFrameAndKeepsItShown) {
    std::vector<int> frames;
    int last = 0;
    Node* node = play(false, &frames, &last);
    Node* star = node->getChildByName("star");
    uitest::director().stepFrames(10);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(last, 1);
    // The action ends by itself after the fourth step; the six further steps neither report a
    // frame nor move the star.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(star->getPosition(), Vec2(40, -8));
}

TEST_F(TimelineTest, AppliesKeyFramesToNamedNodesAndTheRoot) {
    Node* node = play(false, nullptr, nullptr);
    auto* star = dynamic_cast<Sprite*>(node->getChildByName("star"));
    ASSERT_NE(star, nullptr);
    // Frame 0 is shown as soon as the timeline runs.
    EXPECT_EQ(star->getPosition(), Vec2(0, 0));
    // One row for each step. Position, opacity and scale run evenly between their keys: at frame 1
    // the star is at (40/4, -8/4), its opacity is 255 - 200/4 = 205 and the root's scale is 1 +
    // 2/4 = 1.5. Visibility and picture cannot be blended and hold their value until the next key,
    // so they change at frames 2 and 3 exactly.
    struct {
        int steps;
        Vec2 pos;
        uint8_t opacity;
        bool visible;
        Size picture;
        float rootScaleX;
    } expected[] = {
        {1, Vec2(10, -2), 205, true, Size(8, 8), 1.5f},
        {1, Vec2(20, -4), 155, false, Size(8, 8), 2.0f},
        {1, Vec2(30, -6), 105, false, Size(16, 4), 2.5f},
        {1, Vec2(40, -8), 55, false, Size(16, 4), 3.0f},
    };
    int frame = 0;
    for (const auto& e : expected) {
        uitest::director().stepFrames(e.steps);
        frame += e.steps;
        // The interpolated floats get a small tolerance, while opacity, visibility and size must
        // match exactly.
        EXPECT_NEAR(star->getPositionX(), e.pos.x, 1e-4) << frame;
        EXPECT_NEAR(star->getPositionY(), e.pos.y, 1e-4) << frame;
        EXPECT_EQ(star->getOpacity(), e.opacity) << frame;
        EXPECT_EQ(star->isVisible(), e.visible) << frame;
        EXPECT_EQ(star->getContentSize(), e.picture) << frame;
        EXPECT_NEAR(node->getScaleX(), e.rootScaleX, 1e-4) << frame;
    }
}

// A long frame passes several timeline frames at once: the nodes end as
// frame by frame, with and without a frame call-back, and a one-shot's
// last-frame call-back sees its last frame shown.
TEST_F(TimelineTest, ALongFrameLeavesTheNodesAsFrameByFrameDoes) {
    struct Case {
        bool loop;
        bool frameCallback;
        float seconds;  // one frame of that length
    };
    // At 60 frames a second, 3/60 stops short of the end and one second runs far past it. In a
    // loop, 7/60 passes 1, 2, 3, 4, 0, 1 and ends on frame 2, so the jump crosses the start of the
    // loop.
    const Case cases[] = {{false, false, 3.0f / 60},
                          {false, true, 3.0f / 60},
                          {false, false, 1.0f},
                          {true, false, 7.0f / 60},
                          {true, true, 7.0f / 60}};
    for (const Case& c : cases) {
        // Holds copies of the values, because each tree is removed before the two are compared.
        struct Look {
            Vec2 pos;
            uint8_t opacity;
            bool visible;
            Size picture;
            float rootScaleX;
        };
        auto look = [](Node* root) {
            Node* star = root->getChildByName("star");
            return Look{star->getPosition(), star->getOpacity(), star->isVisible(), star->getContentSize(),
                        root->getScaleX()};
        };
        std::vector<int> frames;
        Node* slow = play(c.loop, c.frameCallback ? &frames : nullptr, nullptr);
        // Adding a half rounds to the nearest whole number. Without it, a product a little below 3
        // would be cut down to 2 frames.
        const int n = static_cast<int>(c.seconds * 60 + 0.5f);
        uitest::director().stepFrames(n);
        const Look a = look(slow);
        // Taken out with clean-up so that its timeline stops and does not play along with the
        // second one.
        slow->removeFromParentAndCleanup(true);
        Node* fast = play(c.loop, nullptr, nullptr);
        Vec2 atLast;
        if (!c.loop)
            timeline_->setLastFrameCallFunc(
                [fast, &atLast] { atLast = fast->getChildByName("star")->getPosition(); });
        // The same stretch of time in a single step, so the timeline has to catch up on all its
        // frames at once.
        uitest::director().stepFrames(1, c.seconds);
        const Look b = look(fast);
        fast->removeFromParentAndCleanup(true);
        const std::string what = std::string(c.loop ? "loop " : "once ") + std::to_string(n);
        EXPECT_EQ(a.pos, b.pos) << what;
        EXPECT_EQ(a.opacity, b.opacity) << what;
        EXPECT_EQ(a.visible, b.visible) << what;
        EXPECT_EQ(a.picture, b.picture) << what;
        EXPECT_EQ(a.rootScaleX, b.rootScaleX) << what;
        // With 3 frames a one-shot does not reach its end, so the call-back has not run and atLast
        // holds nothing to compare. Only the case of one second gets here.
        if (!c.loop && n >= 4) {
            EXPECT_EQ(atLast, Vec2(40, -8)) << what;
        }
    }
}

TEST_F(TimelineTest, CompletionThatRemovesTheNodeEndsTheEffect) {
    std::vector<int> frames;
    Node* node = play(false, &frames, nullptr);
    // The call-back takes the node out of the scene, which gives up the parent's reference. This
    // one keeps the node valid for the checks that follow.
    RefPtr<Node> watch(node);
    timeline_->setLastFrameCallFunc([node] { node->removeFromParentAndCleanup(true); });
    // Three steps show frame 3, so the node is still in the scene. The fourth shows the last frame
    // and runs the call-back, which removes the node while its own timeline is being stepped.
    uitest::director().stepFrames(3);
    EXPECT_EQ(node->getParent(), scene_);
    uitest::director().stepFrames(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    uitest::director().stepFrames(3);
    // The three steps after the removal add nothing, which shows that the timeline no longer runs.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(watch->referenceCount(), 1u);  // nothing else holds it
}

TEST_F(TimelineTest, StartsFromAGivenFrameAndLoopsBackToIt) {
    std::vector<int> frames;
    play(true, &frames, nullptr);
    // Moves the play already started at 0. The frame given is also the one a loop goes back to, so
    // the loop is just frames 3 and 4, and the first step shows 4.
    timeline_->gotoFrameAndPlay(3, true);
    uitest::director().stepFrames(4);
    EXPECT_EQ(frames, (std::vector<int>{4, 3, 4, 3}));
}

TEST_F(TimelineTest, LastFrameCallbackMayRestartThePlay) {
    int last = 0;
    play(false, nullptr, &last);
    Timeline* tl = timeline_;
    // Takes the place of the counting call-back set by play(), so each end is counted once. Only
    // the first end starts the play again; without that condition every end would, and the count
    // would go on rising.
    tl->setLastFrameCallFunc([&last, tl] {
        if (++last == 1) tl->gotoFrameAndPlay(0, false);
    });
    // Two runs of four frames fit well into 20 steps, with enough left over for a third end to
    // show if there were one.
    uitest::director().stepFrames(20);
    EXPECT_EQ(last, 2);
}

// A looping timeline's last-frame call-back may keep itself, hand over to
// another one or clear itself; what it leaves is what runs at the next loop.
TEST_F(TimelineTest, LastFrameCallbackMayReplaceOrClearItself) {
    std::vector<std::string> calls;
    play(true, nullptr, nullptr);
    Timeline* tl = timeline_;
    tl->setLastFrameCallFunc([&calls, tl] {
        calls.push_back("first");
        // At the first end the list holds one entry and the call-back stays as it is. At the
        // second it holds two, and the call-back puts another in its own place while it is still
        // running, so that must be its last act.
        if (calls.size() < 2) return;
        tl->setLastFrameCallFunc([&calls, tl] {
            calls.push_back("second");
            tl->clearLastFrameCallFunc();
        });
    });
    // Thirty steps are six loops of five. The third end runs the second call-back, which clears
    // itself, and the remaining three ends add nothing.
    uitest::director().stepFrames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"}));
}

// A name used twice goes to its first node in file order (depth first), a
// nested file's own nodes are not the outer file's, and a track whose name
// the tree lacks moves nothing; the look-up finds the same nodes.
TEST_F(TimelineTest, TracksBindToTheFirstNodeOfTheirNameInTheFile) {
    assets_.write("inner.csb", R"({"format":"velmora-node","version":1,
      "root":{"type":"Node","children":[{"type":"Node","name":"deep"}]}})");
    assets_.write("bind.csb", R"({"format":"velmora-node","version":1,
      "root":{"type":"Node","name":"top","children":[
        {"type":"Node","name":"branch","children":[{"type":"Node","name":"twice"}]},
        {"type":"Node","name":"twice"},
        {"type":"ProjectNode","name":"nested","file":"inner.csb"},
        {"type":"Node","name":"deep"}]},
      "timeline":{"duration":2,"tracks":[
        {"target":"twice","property":"rotation","keys":[{"frame":0,"value":10}]},
        {"target":"deep","property":"rotation","keys":[{"frame":0,"value":20}]},
        {"target":"top","property":"rotation","keys":[{"frame":0,"value":30}]},
        {"target":"twice","property":"opacity","keys":[{"frame":0,"value":40}]},
        {"target":"nested","property":"rotation","keys":[{"frame":0,"value":50}]}]}})");
    Node* root = NodeReader::createNode("bind.csb");
    ASSERT_NE(root, nullptr) << NodeReader::getLastError();
    scene_->addChild(root);
    Node* firstTwice = root->getChildByName("branch")->getChildByName("twice");
    // Taken by its place in the file, because its name is also that of the node inside the branch.
    // The assertions below confirm that the places are the ones meant.
    Node* secondTwice = root->getChildren().at(1);
    Node* nested = root->getChildByName("nested");
    // The nested node has the inner file's root as its child, and "deep" lies below that root.
    Node* innerDeep = nested->getChildren().at(0)->getChildByName("deep");
    Node* outerDeep = root->getChildren().at(3);
    ASSERT_EQ(secondTwice->getName(), "twice");
    ASSERT_EQ(outerDeep->getName(), "deep");
    ASSERT_NE(innerDeep, nullptr);

    EXPECT_EQ(findNodeInFile(root, "twice"), firstTwice);
    // Depth first, the inner "deep" would come before the outer one. It is passed over because it
    // belongs to the nested file.
    EXPECT_EQ(findNodeInFile(root, "deep"), outerDeep);
    EXPECT_EQ(findNodeInFile(root, "top"), root);
    EXPECT_EQ(findNodeInFile(nested, "deep"), innerDeep);  // from the nested node down, its own
    EXPECT_EQ(findNodeInFile(root, "none"), nullptr);

    root->runAction(NodeReader::createTimeline("bind.csb"));
    // No step of the director is needed: running the timeline applies its first keys at once.
    EXPECT_EQ(firstTwice->getRotation(), 10);
    EXPECT_EQ(firstTwice->getOpacity(), 40);
    // A rotation of 0 and an opacity of 255 are what a node has by default, so no track has
    // reached the second "twice".
    EXPECT_EQ(secondTwice->getRotation(), 0);
    EXPECT_EQ(secondTwice->getOpacity(), 255);
    EXPECT_EQ(outerDeep->getRotation(), 20);
    EXPECT_EQ(innerDeep->getRotation(), 0);
    EXPECT_EQ(root->getRotation(), 30);
    EXPECT_EQ(nested->getRotation(), 50);
}

TEST_F(TimelineTest, OfTwoTracksOfOneNodeAndPropertyTheLaterInTheFileWins) {
    assets_.write("twice.csb", R"({"format":"velmora-node","version":1,
      "root":{"type":"Node","name":"top","children":[{"type":"Node","name":"a"},{"type":"Node","name":"b"}]},
      "timeline":{"duration":2,"tracks":[
        {"target":"a","property":"position","keys":[{"frame":0,"value":[1,2]}]},
        {"target":"b","property":"opacity","keys":[{"frame":0,"value":10}]},
        {"target":"","property":"rotation","keys":[{"frame":0,"value":5}]},
        {"target":"a","property":"opacity","keys":[{"frame":0,"value":20}]},
        {"target":"b","property":"position","keys":[{"frame":0,"value":[7,7]}]},
        {"target":"a","property":"position","keys":[{"frame":0,"value":[3,4]}]},
        {"target":"b","property":"opacity","keys":[{"frame":0,"value":30}]}]}})");
    // Made before there is any tree, so it cannot depend on one; the nodes are looked up only when
    // it is run.
    Timeline* probe = NodeReader::createTimeline("twice.csb");
    ASSERT_NE(probe, nullptr) << NodeReader::getLastError();
    Node* root = NodeReader::createNode("twice.csb");
    ASSERT_NE(root, nullptr);
    scene_->addChild(root);
    root->runAction(probe);
    Node* a = root->getChildByName("a");
    Node* b = root->getChildByName("b");
    // The two position tracks of "a" are the first and the sixth in the file, with tracks of other
    // nodes and properties between them. The later one has to win without their being neighbours;
    // the opacity of "b" shows the same with 10 and 30.
    EXPECT_EQ(a->getPosition(), Vec2(3, 4));
    EXPECT_EQ(a->getOpacity(), 20);
    EXPECT_EQ(b->getPosition(), Vec2(7, 7));
    EXPECT_EQ(b->getOpacity(), 30);
    EXPECT_EQ(root->getRotation(), 5);

    // The names are looked up in the tree as it is when the timeline starts.
    Node* other = NodeReader::createNode("twice.csb");
    scene_->addChild(other);
    // Done after building but before running. The first node gives up the name "a" before the
    // second takes it, so at no time do two nodes share it.
    other->getChildByName("a")->setName("renamed");
    other->getChildByName("b")->setName("a");
    other->runAction(NodeReader::createTimeline("twice.csb"));
    // Nothing is aimed at "renamed", so it stays at the origin. The node built as "b" now gets the
    // tracks of "a": position (3, 4) and opacity 20. The tracks for "b" find no node.
    EXPECT_EQ(other->getChildByName("renamed")->getPosition(), Vec2(0, 0));
    EXPECT_EQ(other->getChildByName("a")->getPosition(), Vec2(3, 4));
    EXPECT_EQ(other->getChildByName("a")->getOpacity(), 20);
}

}  // namespace
}  // namespace engine
