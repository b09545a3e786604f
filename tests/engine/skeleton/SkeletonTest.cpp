// Skeleton files, tracks, loops, completion call-backs and drawing.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../sprite/UiTestSupport.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {
namespace {

// Writes a small atlas, skeleton and picture to a scratch folder, plays the skeleton in a running
// scene and checks poses, completion reports, drawn quads and load errors. Time moves only through
// stepFrames at 60 frames a second, so key times turn into exact frame counts. Several tracks can
// play at once, each with its own current animation and queue. Bone and slot 1 are the lid in
// these tests, index 0 being the root bone and the box slot.
const char* kAtlas = R"({"format":"velmora-atlas","version":1,"page":"box.png",
  "regions":{"box":{"rect":[0,0,40,30]},"lid":{"rect":[40,0,20,10],"rotated":true}}})";

// Joins the given text in unquoted, so it must be a complete JSON object. The lid hangs 40 above
// the root and its picture 5 above that bone, offsets the drawing test adds up.
std::string skeleton(const std::string& animations) {
    return R"({"format":"velmora-skeleton","version":1,"size":[100,100],
      "bones":[{"name":"root"},{"name":"lid","parent":"root","position":[0,40]}],
      "attachments":{"box":{"region":"box"},"lid":{"region":"lid","position":[0,5]}},
      "slots":[{"name":"box","bone":"root","attachment":"box"},{"name":"lid","bone":"lid","attachment":"lid","color":"ff8000ff"}],
      "animations":)" +
           animations + "}";
}

// "arrive" gives no duration and so lasts until its last key, 0.5 s or 30 frames. In "wait" the
// stepped key at 0.5 s holds 10 degrees until the key at 1 s. In "open" the lid's picture is taken
// away at 0.1 s while its scale and colour keys run on.
const char* kAnimations = R"({
  "arrive":{"bones":{"root":{"translate":[{"time":0,"value":[0,100]},{"time":0.5,"value":[0,0]}]}}},
  "wait":{"duration":1,"bones":{"lid":{"rotate":[{"time":0,"value":0},{"time":0.5,"value":10,"curve":"stepped"},{"time":1,"value":0}]}}},
  "open":{"duration":0.25,"bones":{"lid":{"scale":[{"time":0,"value":[1,1]},{"time":0.25,"value":[2,3]}]}},
          "slots":{"lid":{"attachment":[{"time":0.1,"name":null}],"color":[{"time":0,"value":"00000000"},{"time":0.2,"value":"ffffffff"}]}}}})";

// Gives each test fresh files and a freshly reset engine through assets_. scene_ is a plain
// pointer to the scene the director runs.
class SkeletonTest : public testing::Test {
protected:
    void SetUp() override {
        assets_.picture("box.png", 64, 32);
        assets_.write("lihe.atlas", kAtlas);
        assets_.write("lihe.json", skeleton(kAnimations));
        // Must follow the construction of assets_, whose engine reset would come too late
        // afterwards. It also steps one frame, before a test has added anything.
        scene_ = uitest::runScene();
    }
    // Puts the skeleton into the running scene, so that stepped frames advance it. A failed load
    // is recorded and returns null, which callers don't check.
    SkeletonAnimation* make(float scale = 1) {
        SkeletonAnimation* s = SkeletonAnimation::createWithFile("lihe.json", "lihe.atlas", scale);
        EXPECT_NE(s, nullptr);
        if (s) scene_->addChild(s);
        return s;
    }
    uitest::Assets assets_;
    Scene* scene_ = nullptr;
};

TEST_F(SkeletonTest, GiftBoxFlowReportsCompletionsWithTrackIndex) {
    SkeletonAnimation* box = make();
    std::vector<std::pair<int, int>> done;
    // The second number counts completions of the current animation: 1 for a one-shot, then 1, 2
    // and so on for a loop.
    box->setCompleteListener([&](int track, int loops) {
        done.emplace_back(track, loops);
        if (track == 1) {  // arrived: wait, looping, on track 2
            // Runs while the state is still reporting track 1, so it must cope with its tracks
            // being dropped and replaced under it.
            box->clearTracks();
            box->setAnimation(2, "wait", true);
        }
    });
    ASSERT_TRUE(box->setAnimation(1, "arrive", false));
    // "arrive" needs 30 frames; one frame short, nothing may be reported yet.
    uitest::director().stepFrames(29);
    EXPECT_TRUE(done.empty());
    uitest::director().stepFrames(1);
    EXPECT_EQ(done, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(box->getCurrentAnimation(1), "");
    EXPECT_EQ(box->getCurrentAnimation(2), "wait");
    uitest::director().stepFrames(120);  // two loops of the wait
    EXPECT_EQ(done, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 2}}));

    // Tapped: open once on track 3.
    box->clearTracks();
    box->setAnimation(3, "open", false);
    uitest::director().stepFrames(60);
    EXPECT_EQ(done.back(), std::make_pair(3, 1));
    // Clearing the looping wait reported nothing, and 60 frames of a 15-frame one-shot reported
    // once: two waits, one arrival, one opening.
    EXPECT_EQ(done.size(), 4u);
    EXPECT_EQ(box->getCurrentAnimation(3), "open");  // a one-shot holds its last pose
    EXPECT_EQ(box->getPose().bones[1].scale, Vec2(2, 3));
    // An unknown animation name is refused with false instead of stopping the test.
    EXPECT_FALSE(box->setAnimation(0, "nope", false));
}

TEST_F(SkeletonTest, PosesInterpolateAndScaleWithTheFile) {
    SkeletonAnimation* box = make(2);
    // The load scale multiplies lengths, here 100 to 200, but not the angles checked below.
    EXPECT_EQ(box->getContentSize(), Size(200, 200));
    EXPECT_EQ(box->getPose().bones[1].position, Vec2(0, 80));  // setup pose, scaled
    box->setAnimation(0, "arrive", false);
    uitest::director().stepFrames(15);
    EXPECT_NEAR(box->getPose().bones[0].position.y, 100, 1e-3);  // halfway from 200 to 0
    // Replaces "arrive" on the same track, and its time starts again at zero.
    box->setAnimation(0, "wait", true);
    uitest::director().stepFrames(15);
    // 0.25 s is halfway to the key at 0.5 s, so halfway from 0 to 10.
    EXPECT_NEAR(box->getPose().bones[1].rotation, 5, 1e-3);
    // Now at 0.75 s, where a linear curve would give 5 again.
    uitest::director().stepFrames(30);
    EXPECT_NEAR(box->getPose().bones[1].rotation, 10, 1e-3);  // stepped: holds until the next key
    box->clearTracks();
    EXPECT_EQ(box->getPose().bones[1].rotation, 0);  // no track: setup pose
}

// Timelines given with no keys change nothing: the animation plays on
// the set-up pose (posing once read past the end of an empty key list).
TEST_F(SkeletonTest, TimelinesWithoutKeysLeaveTheSetUpPose) {
    // With no keys to measure, the length has to come from "duration".
    assets_.write("empty.json", skeleton(R"({"still":{"duration":0.5,
      "bones":{"lid":{"rotate":[],"translate":[]}},"slots":{"lid":{"attachment":[],"color":[]}}}})"));
    SkeletonAnimation* box = SkeletonAnimation::createWithFile("empty.json", "lihe.atlas");
    ASSERT_NE(box, nullptr);
    scene_->addChild(box);
    // Empty timelines are left out at load, so posing has no key list to look into.
    EXPECT_TRUE(box->getData().animations.at("still").timelines.empty());
    box->setAnimation(0, "still", true);
    uitest::director().stepFrames(20);
    EXPECT_EQ(box->getPose().bones[1].position, Vec2(0, 40));
    EXPECT_EQ(box->getPose().bones[1].rotation, 0);
    // The slot's own ff8000ff, untouched by the empty colour timeline.
    EXPECT_EQ(box->getPose().slots[1].color, Color4B(255, 128, 0, 255));
}

TEST_F(SkeletonTest, QueuedAnimationStartsWhenTheCurrentOneEnds) {
    SkeletonAnimation* box = make();
    box->setAnimation(0, "arrive", false);
    // Given no delay, the entry waits for the end of what plays on its track.
    box->addAnimation(0, "open", false);
    uitest::director().stepFrames(30);
    EXPECT_EQ(box->getCurrentAnimation(0), "open");
    uitest::director().stepFrames(9);
    // The queued animation counts from its own start: 9 frames, not 39.
    EXPECT_NEAR(box->getState().trackTime(0), 9.0f / 60, 1e-4);
    box->addAnimation(5, "wait", true, 0);  // an empty track starts at once
    EXPECT_EQ(box->getCurrentAnimation(5), "wait");
}

// The state is finishing while a one-shot is playing or queued on some track. Loops don't count,
// as they would never let it end.
TEST_F(SkeletonTest, FinishingLastsUntilOneShotsCompleteAndIgnoresLoops) {
    SkeletonAnimation* box = make();
    EXPECT_FALSE(box->getState().isFinishing());
    box->setAnimation(1, "arrive", false);
    box->setAnimation(2, "wait", true);
    uitest::director().stepFrames(29);
    EXPECT_TRUE(box->getState().isFinishing());
    uitest::director().stepFrames(1);
    EXPECT_FALSE(box->getState().isFinishing());  // arrived; the wait loops on
    box->addAnimation(2, "open", false);
    EXPECT_TRUE(box->getState().isFinishing());  // queued behind the loop
    // The wait lasts 60 frames and "open" 15, so this covers a whole loop and then the one-shot,
    // wherever in its loop the wait stood.
    uitest::director().stepFrames(60 + 15);
    EXPECT_EQ(box->getCurrentAnimation(2), "open");
    // "open" is still the current animation, but holding a last pose is not finishing.
    EXPECT_FALSE(box->getState().isFinishing());
    box->setAnimation(3, "open", false);
    EXPECT_TRUE(box->getState().isFinishing());
    // Dropping an unfinished one-shot ends the wait for it too.
    box->clearTracks();
    EXPECT_FALSE(box->getState().isFinishing());
}

TEST_F(SkeletonTest, DrawsOneQuadPerShownSlotWithItsColour) {
    SkeletonAnimation* box = make();
    box->setPosition(200, 300);
    RenderQueue q;
    scene_->visit(q, AffineTransform::identity(), 255);
    // Both slots draw from the same atlas page, so their quads merge.
    ASSERT_EQ(q.batches().size(), 1u);
    const auto& v = q.batches()[0].vertices;
    ASSERT_EQ(v.size(), 12u);
    // Vertex 0 is the bottom-left corner; the box is 40 x 30, hence half sizes 20 and 15.
    EXPECT_NEAR(v[0].position.x, 200 - 20, 1e-3);  // box centred on the root
    EXPECT_NEAR(v[0].position.y, 300 - 15, 1e-3);
    EXPECT_NEAR(v[6].position.y, 300 + 40 + 5 - 5, 1e-3);  // lid: bone + attachment offset - half height
    EXPECT_EQ(v[6].color, Color4B(255, 128, 0, 255));
    EXPECT_NEAR(v[6].uv.x, 40.0f / 64, 1e-5);  // the lid is stored turned

    box->setAnimation(0, "open", false);
    uitest::director().stepFrames(9);  // 0.15 s: the lid's attachment is gone
    // A second queue, because the first still holds the quads of the set-up pose.
    RenderQueue q2;
    scene_->visit(q2, AffineTransform::identity(), 255);
    EXPECT_EQ(q2.batches()[0].vertices.size(), 6u);
}

// A string "atlas" in a top-level object wins. Otherwise the name comes from the file: ".json" is
// swapped for ".atlas", and after another ending ".atlas" is added. A wrong type, an array or
// unreadable text falls back in the same way instead of failing.
TEST(SkeletonFileTest, NamesTheAtlasItsTextGivesOrTheOneBesideIt) {
    const struct {
        const char* text;
        const char* fileName;
        const char* atlas;
    } cases[] = {
        {R"({"atlas":"other/box.atlas","bones":[]})", "lihe.json", "other/box.atlas"},
        {R"({"bones":[]})", "fx/lihe.json", "fx/lihe.atlas"},
        {R"({"atlas":7})", "lihe.json", "lihe.atlas"},
        {R"(["atlas","x.atlas"])", "lihe.json", "lihe.atlas"},
        {"{", "lihe.skel", "lihe.skel.atlas"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.atlas, SkeletonFile(c.text, c.fileName).atlasName()) << c.text;
}

TEST_F(SkeletonTest, RejectsBrokenFilesWithClearErrors) {
    std::string err;
    auto atlas = parseAtlas(kAtlas, "lihe.atlas", &err);
    ASSERT_TRUE(atlas) << err;
    // Each text has one fault, and expected is a piece of the message, not all of it. Parents must
    // stand before their children in the bone list, so "b" naming the later "c" is refused even
    // though "c" exists.
    struct Case {
        const char* label;
        std::string text;
        const char* expected;
    } cases[] = {
        {"not json", "{", "not valid JSON"},
        {"format", R"({"format":"x","version":1})", "format"},
        {"no bones", R"({"format":"velmora-skeleton","version":1,"bones":[]})", "bones"},
        {"later parent",
         R"({"format":"velmora-skeleton","version":1,"bones":[{"name":"a"},{"name":"b","parent":"c"},{"name":"c","parent":"a"}]})",
         "not an earlier bone"},
        {"duplicate bone",
         R"({"format":"velmora-skeleton","version":1,"bones":[{"name":"a"},{"name":"a","parent":"a"}]})",
         "duplicate bone"},
        {"unknown region",
         R"({"format":"velmora-skeleton","version":1,"bones":[{"name":"a"}],"attachments":{"x":{"region":"zz"}}})",
         "unknown region \"zz\""},
        {"slot bone",
         R"({"format":"velmora-skeleton","version":1,"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"q"}]})",
         "unknown bone \"q\""},
        {"bad colour",
         R"({"format":"velmora-skeleton","version":1,"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","color":"red"}]})",
         "rrggbbaa"},
        {"keys out of order",
         skeleton(R"({"a":{"bones":{"lid":{"rotate":[{"time":1,"value":0},{"time":0.5,"value":1}]}}}})"),
         "out of time order"},
        {"negative time", skeleton(R"({"a":{"bones":{"lid":{"rotate":[{"time":-1,"value":0}]}}}})"),
         "negative time"},
        {"unknown timeline", skeleton(R"({"a":{"bones":{"lid":{"shear":[]}}}})"),
         "unknown timeline \"shear\""},
        {"unknown attachment key",
         skeleton(R"({"a":{"slots":{"lid":{"attachment":[{"time":0,"name":"ghost"}]}}}})"),
         "unknown attachment \"ghost\""},
    };
    for (const Case& c : cases) {
        // err carries over between rows, so each failure must replace the text of the one before.
        EXPECT_FALSE(parseSkeleton(c.text, "bad.json", 1, *atlas, &err)) << c.label;
        // rfind from position 0 tests for a prefix: messages start with the file they are about.
        EXPECT_EQ(err.rfind("bad.json: ", 0), 0u) << c.label << ": " << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.label << ": " << err;
    }
    // These failures are expected, so their log lines are kept out of the output. The switch is
    // global and must be turned back on.
    setLogEnabled(false);
    EXPECT_EQ(SkeletonAnimation::createWithFile("none.json", "lihe.atlas"), nullptr);
    assets_.write("broken.json", "{");
    EXPECT_EQ(SkeletonAnimation::createWithFile("broken.json"), nullptr);
    setLogEnabled(true);
    // The atlas beside the skeleton file is found by name.
    EXPECT_NE(SkeletonAnimation::createWithFile("lihe.json"), nullptr);
}

}  // namespace
}  // namespace engine
