// Node-file parsing: good files become description trees, bad ones clear errors.
#include <gtest/gtest.h>

#include "engine/nodefile/NodeFileData.h"
#include "engine/nodefile/TimelineEval.h"

namespace engine {
namespace {

// Joins the pieces as plain text and checks nothing, so a malformed root reaches the parser
// unchanged, which the rejection cases rely on. `extra` lands right after the root value and must
// bring its own leading comma, as in `,"timeline":{...}`; left empty, the document has a root and
// nothing more.
std::string wrap(const std::string& root, const std::string& extra = "") {
    return R"({"format":"velmora-node","version":1,"root":)" + root + extra + "}";
}

// The nodes set some fields and leave others out, so one parse shows both how given values are
// read and what an absent one turns into.
TEST(NodeFileData, ReadsTreeWithKindsDefaultsAndLayout) {
    std::string text = wrap(R"({"type":"Layer","name":"root","children":[
        {"type":"Sprite","name":"sp","picture":"a.png","position":[10,20],"scale":[2,3],"rotation":45,
         "opacity":128,"color":[1,2,3],"zOrder":4,"tag":7,"visible":false},
        {"type":"Button","name":"bt","normal":"n.png","zoomScale":-0.2,"enabled":false,
         "layout":{"percentPosition":[0.5,1],"top":20}},
        {"type":"CharMap","name":"cm","picture":"d.png","cellSize":[26,30],"startChar":"0","text":"+12"},
        {"type":"LoadingBar","name":"lb","picture":"bar.png","percent":40,"direction":"right"},
        {"type":"ScrollView","name":"sv","innerSize":[480,1600],"swallowTouches":false}]})");
    std::string err;
    auto data = parseNodeFile(text, "a.csb", &err);
    ASSERT_TRUE(data) << err;
    const NodeDesc& root = data->root;
    EXPECT_EQ(root.kind, NodeKind::Layer);
    // ASSERT rather than EXPECT, because children 0 to 4 are indexed below and a shorter list
    // would be read past its end.
    ASSERT_EQ(root.children.size(), 5u);
    const NodeDesc& sp = root.children[0];
    EXPECT_EQ(sp.kind, NodeKind::Sprite);
    EXPECT_EQ(sp.picture, "a.png");
    EXPECT_EQ(sp.position, Vec2(10, 20));
    EXPECT_EQ(sp.scale, Vec2(2, 3));
    EXPECT_EQ(sp.rotation, 45);
    EXPECT_EQ(sp.opacity, 128);
    EXPECT_EQ(sp.color, Color3B(1, 2, 3));
    EXPECT_EQ(sp.zOrder, 4);
    EXPECT_EQ(sp.tag, 7);
    EXPECT_FALSE(sp.visible);
    // The sprite's text gives no anchor, and the description keeps that as unset instead of
    // filling in a point.
    EXPECT_FALSE(sp.anchor);
    const NodeDesc& bt = root.children[1];
    // -0.2 has no exact binary form, so the comparison allows the few last-digit steps that
    // rounding to float may cost.
    EXPECT_FLOAT_EQ(bt.zoomScale, -0.2f);
    EXPECT_FALSE(bt.enabled);
    // Nothing in the button's text sets this flag; it comes out true for a button that gives a
    // zoomScale of -0.2.
    EXPECT_TRUE(bt.pressedZoom);
    ASSERT_TRUE(bt.layout);
    // A layout rule holds just the edges the file names: percentPosition and top are set here,
    // while left stays unset, which is not the same as an edge of 0.
    EXPECT_EQ(*bt.layout->percentPosition, Vec2(0.5f, 1));
    EXPECT_EQ(*bt.layout->top, 20);
    EXPECT_FALSE(bt.layout->left);
    EXPECT_EQ(root.children[2].cellSize, Size(26, 30));
    // The file writes the first character as a string, "0"; the description holds it as a single
    // char.
    EXPECT_EQ(root.children[2].startChar, '0');
    EXPECT_TRUE(root.children[3].fillFromRight);
    EXPECT_EQ(root.children[3].percent, 40);
    EXPECT_EQ(root.children[4].innerSize, Size(480, 1600));
    EXPECT_FALSE(root.children[4].swallowTouches);
    // The root counts too: 1 + 5 children = 6.
    EXPECT_EQ(data->nodeCount, 6u);
    EXPECT_FALSE(data->timeline);
}

// Each case is meant to break one thing, so the expected part of the message shows which check
// stopped it. The table runs from the document as a whole, through the nodes, down to timeline
// tracks and their keys.
TEST(NodeFileData, RejectsMalformedFilesNamingFileAndProblem) {
    struct Case {
        const char* label;
        std::string text;
        const char* expected;  // part of the error
    };
    // A valid tree with a node named "s", so the timeline cases below can fail on nothing but
    // their track. "zz" is not in it, which makes it the unknown target.
    const std::string okRoot = R"({"type":"Node","children":[{"type":"Sprite","name":"s"}]})";
    const Case cases[] = {
        {"not json", "{\"format\":", "not valid JSON"},
        {"not an object", "[1,2]", "not a JSON object"},
        {"wrong format", R"({"format":"other","version":1,"root":{"type":"Node"}})", "format"},
        {"wrong version", R"({"format":"velmora-node","version":2,"root":{"type":"Node"}})", "version"},
        {"no root", R"({"format":"velmora-node","version":1})", "\"root\" is missing"},
        {"no type", wrap(R"({"name":"x"})"), "has no \"type\""},
        {"unknown type", wrap(R"({"type":"Widgetz"})"), "unknown type \"Widgetz\""},
        {"position of wrong type", wrap(R"({"type":"Node","position":"up"})"),
         "\"position\" must be an array"},
        {"opacity out of range", wrap(R"({"type":"Node","opacity":300})"), "0..255"},
        {"name not a string", wrap(R"({"type":"Node","name":5})"), "\"name\" must be a string"},
        {"children not array", wrap(R"({"type":"Node","children":{}})"), "\"children\" must be an array"},
        {"charmap without cells", wrap(R"({"type":"CharMap","picture":"a.png"})"), "cellSize"},
        {"bad direction", wrap(R"({"type":"LoadingBar","direction":"up"})"), "direction"},
        {"project without file", wrap(R"({"type":"ProjectNode"})"), "has no \"file\""},
        {"track unknown node",
         wrap(
             okRoot,
             R"(,"timeline":{"duration":5,"tracks":[{"target":"zz","property":"scale","keys":[{"frame":0,"value":[1,1]}]}]})"),
         "unknown node \"zz\""},
        {"track unknown property",
         wrap(
             okRoot,
             R"(,"timeline":{"duration":5,"tracks":[{"target":"s","property":"skew","keys":[{"frame":0,"value":1}]}]})"),
         "unknown property \"skew\""},
        {"key value wrong type",
         wrap(
             okRoot,
             R"(,"timeline":{"duration":5,"tracks":[{"target":"s","property":"visible","keys":[{"frame":0,"value":1}]}]})"),
         "must be true or false"},
        {"negative frame",
         wrap(
             okRoot,
             R"(,"timeline":{"duration":5,"tracks":[{"target":"s","property":"rotation","keys":[{"frame":-1,"value":1}]}]})"),
         "must not be negative"},
        {"no keys",
         wrap(okRoot,
              R"(,"timeline":{"duration":5,"tracks":[{"target":"s","property":"rotation","keys":[]}]})"),
         "non-empty"},
        {"unknown ease",
         wrap(
             okRoot,
             R"(,"timeline":{"duration":5,"tracks":[{"target":"s","property":"rotation","keys":[{"frame":0,"value":1,"ease":"bouncy"}]}]})"),
         "unknown ease"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so that a message left by an earlier one cannot satisfy the
        // checks.
        std::string err;
        EXPECT_FALSE(parseNodeFile(c.text, "bad.csb", &err)) << c.label;
        // Searching backwards from position 0 can match at index 0 and nowhere else, so this is a
        // "starts with" test: it gives 0 when the file name leads the message and npos otherwise.
        EXPECT_EQ(err.rfind("bad.csb: ", 0), 0u) << c.label << ": " << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.label << ": " << err;
    }
}

TEST(NodeFileData, RejectsTooManyNodesAndTooDeepTrees) {
    // The limit's worth of children plus the node around them is one node over: with a limit of
    // 10000 that makes 10001.
    std::string many = R"({"type":"Node","children":[)";
    for (std::size_t i = 0; i < kMaxNodeFileNodes; ++i)
        many += std::string(i ? "," : "") + R"({"type":"Node"})";
    many += "]}";
    std::string err;
    EXPECT_FALSE(parseNodeFile(wrap(many), "many.csb", &err));
    EXPECT_NE(err.find("more than 10000 nodes"), std::string::npos) << err;

    // 5000 nested nodes around an innermost one are 5001 nodes, well below the node limit, so
    // depth is what has to stop this file. The closing loop must run as often as the opening one,
    // or the text would fail as invalid JSON instead.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += R"({"type":"Node","children":[)";
    deep += R"({"type":"Node"})";
    for (int i = 0; i < 5000; ++i) deep += "]}";
    EXPECT_FALSE(parseNodeFile(wrap(deep), "deep.csb", &err));
    EXPECT_NE(err.find("nested more than"), std::string::npos) << err;
}

TEST(TimelineEval, InterpolatesNumbersAndSwitchesFlagsAtKeys) {
    // The scale keys stand in the order 12, 0, 18 on purpose: sampling needs them by rising frame,
    // and the parser has to put them so. The three tracks cover the three sorts of value: numbers,
    // flags and picture names.
    std::string text = wrap(R"({"type":"Node","children":[{"type":"Sprite","name":"s"}]})",
                            R"(,"timeline":{"duration":40,"tracks":[
          {"target":"s","property":"scale","keys":[{"frame":12,"value":[1.1,1.1],"ease":"out"},{"frame":0,"value":[0.2,0.4]},{"frame":18,"value":[1,1]}]},
          {"target":"s","property":"visible","keys":[{"frame":5,"value":false},{"frame":10,"value":true}]},
          {"target":"","property":"picture","keys":[{"frame":0,"value":"a.png"},{"frame":20,"value":"b.png"}]}]})");
    std::string err;
    auto data = parseNodeFile(text, "t.csb", &err);
    ASSERT_TRUE(data) << err;
    const auto& tracks = data->timeline->tracks;
    const TimelineTrack& scale = tracks[0];
    ASSERT_EQ(scale.keys.front().frame, 0);  // keys come sorted
    // Frame 6 is halfway from 0 to 12, so 0.2 + 0.9 * 0.5 = 0.65. Frame 15 is halfway from 12 to
    // 18, but "out" turns 0.5 into 1 - 0.25 = 0.75, giving 1.1 - 0.1 * 0.75 = 1.025. Frame 40 is
    // past the last key and holds its value, 1.0.
    struct {
        int frame;
        float x;
    } scaleCases[] = {
        {0, 0.2f},  {6, 0.2f + 0.9f * 0.5f},
        {12, 1.1f}, {15, 1.1f + (1.0f - 1.1f) * (1 - 0.25f)},  // "out" eases the segment from frame 12
        {18, 1.0f}, {40, 1.0f}};
    for (const auto& c : scaleCases) EXPECT_NEAR(sampleTrack(scale, c.frame).value[0], c.x, 1e-5) << c.frame;
    // The second component runs from 0.4 to 1.1 over the same keys: 0.4 + 0.35 = 0.75 at frame 6.
    // It differs from x, so mixing up the two would show.
    EXPECT_NEAR(sampleTrack(scale, 6).value[1], 0.4f + 0.7f * 0.5f, 1e-5);

    const TimelineTrack& vis = tracks[1];
    EXPECT_FALSE(sampleTrack(vis, 0).flag);  // before the first key: the first value
    EXPECT_FALSE(sampleTrack(vis, 9).flag);
    // A flag is not blended: it keeps the value of the key at or before the frame, so frame 9
    // still has the one from frame 5 and frame 10 already has its own.
    EXPECT_TRUE(sampleTrack(vis, 10).flag);
    // Picture names hold in the same way, "a.png" up to frame 19 and "b.png" from frame 20 on.
    EXPECT_EQ(*sampleTrack(tracks[2], 19).picture, "a.png");
    EXPECT_EQ(*sampleTrack(tracks[2], 20).picture, "b.png");
}

// A track with keys close together, far apart and on one frame twice.
TimelineTrack manyKeys() {
    TimelineTrack t;
    t.property = TrackProperty::Rotation;
    // Must be in rising order, since these keys go straight into the track and no parser sorts
    // them. The gaps from 15 to 40 and from 41 to 90 give long segments, and the pair at 3 gives
    // one of zero length.
    const int frames[] = {2, 3, 3, 4, 9, 10, 11, 12, 13, 14, 15, 40, 41, 90};
    float v = 0;
    for (int f : frames) {
        TimelineKey k;
        k.frame = f;
        // v grows before it is stored, so the keys hold 7.5, 15, 22.5 and so on. No two are alike:
        // the keys on frame 3 have 15 and 22.5, and taking the wrong one changes the result.
        k.value[0] = v += 7.5f;
        k.value[1] = -v;
        // Over the frames above, f % 4 takes each value from 0 to 3, so segments with different
        // easing lie side by side. The two keys on frame 3 get the same one.
        k.ease = static_cast<Ease>(f % 4);
        t.keys.push_back(k);
    }
    return t;
}

// Sampling from where the last sample left off gives what a fresh search
// does, forward frame by frame, in jumps, and back after a loop.
TEST(TimelineEval, SamplingOnFromTheLastKeyMatchesAFreshSearch) {
    const TimelineTrack track = manyKeys();
    // Starts before the first key at 2, moves on by single frames and by jumps, and falls back
    // from 95 to 0 as a loop does. It also asks for 12 twice running and goes past the last key at
    // 90 several times.
    const int order[] = {0,  1,  2, 3, 4,  5, 6,  9,  10, 11, 12, 13, 14, 15, 16, 39, 40, 41,  42, 89,
                         90, 95, 0, 3, 60, 2, 14, 13, 90, 91, 1,  41, 12, 12, 40, 3,  4,  100, 0};
    // Set once and then carried through the whole loop; resetting it for each frame would turn
    // every sample into a fresh search and leave nothing to compare.
    std::size_t cursor = 0;
    for (int frame : order) {
        const TrackSample fresh = sampleTrack(track, frame);
        const TrackSample kept = sampleTrack(track, frame, &cursor);
        // Exact equality, not nearness: both ways have to settle on the same keys and do the same
        // arithmetic.
        EXPECT_EQ(kept.value[0], fresh.value[0]) << frame;
        EXPECT_EQ(kept.value[1], fresh.value[1]) << frame;
        EXPECT_EQ(kept.picture, fresh.picture) << frame;
    }
    // A cursor from another track (or a stale one) is only a guess.
    cursor = 1000;
    // The track has 14 keys, so 1000 points far beyond them. Frame 10 carries the sixth key, whose
    // value is 6 * 7.5 = 45.
    EXPECT_EQ(sampleTrack(track, 10, &cursor).value[0], sampleTrack(track, 10).value[0]);
}

TEST(TimelineEval, NumberTracksKeepEachFrameWorkedOutWithinTheBudget) {
    // Writes one track for node "s"; `values` has to be a complete JSON array of keys.
    auto keys = [](const char* prop, const char* values) {
        return std::string(R"({"target":"s","property":")") + prop + R"(","keys":)" + values + "}";
    };
    std::string tracks =
        keys("position", R"([{"frame":0,"value":[0,0],"ease":"in"},{"frame":7,"value":[7,-3]}])") + "," +
        keys("opacity",
             R"([{"frame":3,"value":10},{"frame":5,"value":200,"ease":"out"},{"frame":9,"value":0}])") +
        "," + keys("visible", R"([{"frame":0,"value":true},{"frame":4,"value":false}])");
    // Only the duration varies between calls, so the short and the long file below differ in
    // nothing else.
    auto file = [&](int duration) {
        return wrap(
            R"({"type":"Node","children":[{"type":"Sprite","name":"s"}]})",
            R"(,"timeline":{"duration":)" + std::to_string(duration) + R"(,"tracks":[)" + tracks + "]}");
    };
    std::string err;
    auto data = parseNodeFile(file(8), "t.csb", &err);
    ASSERT_TRUE(data) << err;
    const auto& parsed = data->timeline->tracks;
    for (std::size_t i = 0; i < 2; ++i) {
        // Two floats per frame for frames 0 to 8, both ends included: 2 * 9 = 18. Opacity has one
        // number but uses the same stride, so frame f starts at index 2 * f in either track.
        ASSERT_EQ(parsed[i].frameValues.size(), 2u * 9) << i;
        for (int f = 0; f <= 8; ++f) {
            // The stored numbers have to equal what sampling gives, also outside the keys: opacity
            // holds 10 on frames 0 to 2, and position holds its last key on frame 8.
            const TrackSample s = sampleTrack(parsed[i], f);
            EXPECT_EQ(parsed[i].frameValues[2 * f], s.value[0]) << i << " frame " << f;
            EXPECT_EQ(parsed[i].frameValues[2 * f + 1], s.value[1]) << i << " frame " << f;
        }
    }
    EXPECT_TRUE(parsed[2].frameValues.empty());  // flags switch, nothing to work out
    // The three tracks move one node: its name is listed once.
    EXPECT_EQ(data->timeline->targets, std::vector<std::string>{"s"});
    // An index into `targets`, so all three tracks lead to its one entry.
    for (const TimelineTrack& track : parsed) EXPECT_EQ(track.targetIndex, 0u);

    // A long timeline would cost more than a file may keep: sampled as it plays.
    auto longer = parseNodeFile(file(1000000), "long.csb", &err);
    ASSERT_TRUE(longer) << err;
    EXPECT_TRUE(longer->timeline->tracks[0].frameValues.empty());
}

}  // namespace
}  // namespace engine
