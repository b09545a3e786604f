// Building trees from node files: kinds, properties, nesting, limits and errors.
#include <gtest/gtest.h>

#include "../sprite/UiTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/label/LabelAtlas.h"
#include "engine/nodefile/NodeReader.h"
#include "engine/nodefile/ProjectNode.h"
#include "engine/scene/Layer.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Builds a document with a fixed design size of 480 by 800, which a root layer without a size of
// its own takes on. Unlike the root, the timeline is optional: pass the bare object, as the comma
// and the key are added here, or an empty string to have none.
std::string file(const std::string& root, const std::string& timeline = "") {
    return R"({"format":"velmora-node","version":1,"designSize":[480,800],"root":)" + root +
           (timeline.empty() ? "" : ",\"timeline\":" + timeline) + "}";
}

// Gives each test its own set of picture files; tests write the node files they need on top.
class NodeReaderTest : public testing::Test {
protected:
    void SetUp() override {
        // The sizes differ so that a node's content size tells which picture it shows. The digits
        // picture is 260 wide, which is ten cells of 26.
        assets_.picture("a.png", 40, 20);
        assets_.picture("b.png", 10, 10);
        assets_.picture("digits.png", 260, 30);
    }
    uitest::Assets assets_;
};

TEST_F(NodeReaderTest, BuildsEveryKindWithItsProperties) {
    // Written before the outer file is built, because creating the outer tree also reads the file
    // its ProjectNode names. Its timeline turns "dot" by 100 degrees over 10 frames, or 10 a
    // frame.
    assets_.write(
        "inner.csb",
        file(
            R"({"type":"Node","name":"innerRoot","size":[30,30],"children":[{"type":"Sprite","name":"dot","picture":"b.png"}]})",
            R"({"duration":10,"tracks":[{"target":"dot","property":"rotation","keys":[{"frame":0,"value":0},{"frame":10,"value":100}]}]})"));
    assets_.write("outer.csb", file(R"({"type":"Layer","name":"root","children":[
        {"type":"Sprite","name":"sp","picture":"a.png","position":[100,200],"scale":[2,0.5],"rotation":30,"opacity":100,"color":[10,20,30],"tag":5,"visible":false},
        {"type":"Button","name":"bt","normal":"a.png","pressed":"b.png","zoomScale":-0.2,"enabled":false,"zOrder":-1},
        {"type":"ImageView","name":"img","picture":"b.png","anchor":[0,1]},
        {"type":"CharMap","name":"cm","picture":"digits.png","cellSize":[26,30],"startChar":"0","text":"+12"},
        {"type":"LoadingBar","name":"bar","picture":"a.png","percent":30,"direction":"right"},
        {"type":"ColorLayer","name":"dim","fill":[0,0,0,128],"size":[50,60]},
        {"type":"ScrollView","name":"sv","size":[100,200],"innerSize":[100,900],"swallowTouches":false,
         "children":[{"type":"Node","name":"item"}]},
        {"type":"ProjectNode","name":"proj","file":"inner.csb","position":[5,6],"play":{"loop":true}}]})"));
    Node* root = NodeReader::createNode("outer.csb");
    ASSERT_NE(root, nullptr) << NodeReader::getLastError();
    RefPtr<Node> keep(root);  // outlives the frames stepped below
    // The cast checks the class that was built, not just that some node came back; the same goes
    // for the casts below.
    EXPECT_NE(dynamic_cast<Layer*>(root), nullptr);
    EXPECT_EQ(root->getContentSize(), Size(480, 800));  // a layer takes its parent's (the design) size

    auto* sp = dynamic_cast<Sprite*>(root->getChildByName("sp"));
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->getContentSize(), Size(40, 20));
    EXPECT_EQ(sp->getPosition(), Vec2(100, 200));
    EXPECT_EQ(sp->getScaleX(), 2);
    EXPECT_EQ(sp->getScaleY(), 0.5f);
    EXPECT_EQ(sp->getRotation(), 30);
    EXPECT_EQ(sp->getOpacity(), 100);
    EXPECT_EQ(sp->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(sp->getTag(), 5);
    EXPECT_FALSE(sp->isVisible());
    // The file gives no anchor, so the sprite keeps its centre, whereas the image view below gets
    // the [0,1] its text asks for.
    EXPECT_EQ(sp->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* bt = dynamic_cast<Button*>(root->getChildByName("bt"));
    ASSERT_NE(bt, nullptr);
    EXPECT_FLOAT_EQ(bt->getZoomScale(), -0.2f);
    EXPECT_TRUE(bt->isPressedActionEnabled());
    EXPECT_FALSE(bt->isEnabled());
    EXPECT_EQ(bt->getLocalZOrder(), -1);
    EXPECT_EQ(root->getChildren().front(), bt);  // z-order sorts it first

    auto* img = dynamic_cast<ImageView*>(root->getChildByName("img"));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(img->getContentSize(), Size(10, 10));

    auto* cm = dynamic_cast<LabelAtlas*>(root->getChildByName("cm"));
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->getString(), "+12");
    // Three characters in cells of 26 by 30: 3 * 26 = 78 wide and one cell high.
    EXPECT_EQ(cm->getContentSize(), Size(78, 30));

    auto* bar = dynamic_cast<LoadingBar*>(root->getChildByName("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 30);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);

    // This layer does have a size in the file, so it does not take over its parent's as the root
    // did.
    EXPECT_EQ(root->getChildByName("dim")->getContentSize(), Size(50, 60));

    auto* sv = dynamic_cast<ScrollView*>(root->getChildByName("sv"));
    ASSERT_NE(sv, nullptr);
    EXPECT_FALSE(sv->isSwallowTouches());
    EXPECT_EQ(sv->getInnerContainerSize(), Size(100, 900));
    EXPECT_NE(sv->getInnerContainer()->getChildByName("item"), nullptr);  // content goes into the container
    // The container's lower edge lies at 200 - 900 = -700, which puts its upper edge at 200, level
    // with the top of the view.
    EXPECT_EQ(sv->getInnerContainerPosition().y, 200 - 900);              // opens at the top

    auto* proj = dynamic_cast<ProjectNode*>(root->getChildByName("proj"));
    ASSERT_NE(proj, nullptr);
    EXPECT_EQ(proj->getPosition(), Vec2(5, 6));
    // The file sets no size on the ProjectNode; it takes that of the nested file's root.
    EXPECT_EQ(proj->getContentSize(), Size(30, 30));
    Node* innerRoot = proj->getChildByName("innerRoot");
    ASSERT_NE(innerRoot, nullptr);
    // The action sits on the nested root, a child of the ProjectNode, and is there before the tree
    // is in a scene.
    EXPECT_EQ(innerRoot->getNumberOfRunningActions(), 1u);  // "play" runs the nested timeline

    // The nested timeline turns its own sprite once the tree runs.
    Scene* scene = uitest::runScene();
    scene->addChild(root);
    uitest::director().stepFrames(5);
    // Five frames at 10 degrees each. The timeline is 10 frames long, so its loop has not come
    // round yet.
    EXPECT_NEAR(innerRoot->getChildByName("dot")->getRotation(), 50, 1e-3);
}

TEST_F(NodeReaderTest, RejectsBadTreesWithAnErrorNamingTheFile) {
    assets_.write("self.csb",
                  file(R"({"type":"Node","children":[{"type":"ProjectNode","file":"self.csb"}]})"));
    // Neither file names itself; the circle closes when loopB leads back to loopA, and the error
    // names the file met for the second time.
    assets_.write("loopA.csb", file(R"({"type":"ProjectNode","file":"loopB.csb"})"));
    assets_.write("loopB.csb", file(R"({"type":"ProjectNode","file":"loopA.csb"})"));
    // Writes deep0 to deep9, each including the next, and deep10 ends the chain. From deep0 that
    // is ten levels of nesting, over the limit of eight, with no file met twice.
    for (int i = 0; i <= 9; ++i)
        assets_.write("deep" + std::to_string(i) + ".csb",
                      file(R"({"type":"ProjectNode","file":"deep)" + std::to_string(i + 1) + R"(.csb"})"));
    assets_.write("deep10.csb", file(R"({"type":"Node"})"));
    // Starts the same chain further down: deep3 to deep10 are exactly eight files below this one.
    assets_.write("deep2ok.csb", file(R"({"type":"ProjectNode","file":"deep3.csb"})"));
    // For a fault in a nested file the message names that file, not the one asked for, as the
    // expected texts show here and for usesBroken.csb.
    assets_.write("missingNested.csb", file(R"({"type":"ProjectNode","file":"nowhere.csb"})"));
    assets_.write("broken.csb", "{ not json");
    assets_.write("usesBroken.csb", file(R"({"type":"ProjectNode","file":"broken.csb"})"));
    // 6001 nodes with the parent, so the file is within the limit alone. Included twice it brings
    // 12002, which shows that the limit applies to the whole built tree and not to each file.
    std::string big = R"({"type":"Node","children":[)";
    for (int i = 0; i < 6000; ++i) big += std::string(i ? "," : "") + R"({"type":"Node"})";
    big += "]}";
    assets_.write("big.csb", file(big));
    assets_.write(
        "twoBig.csb",
        file(
            R"({"type":"Node","children":[{"type":"ProjectNode","file":"big.csb"},{"type":"ProjectNode","file":"big.csb"}]})"));

    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"absent.csb", "absent.csb: file not found"},
        {"self.csb", "self.csb: the node file includes itself"},
        {"loopA.csb", "loopA.csb: the node file includes itself"},
        {"deep0.csb", "nested more than 8 deep"},
        {"missingNested.csb", "nowhere.csb: file not found"},
        {"usesBroken.csb", "broken.csb: not valid JSON"},
        {"twoBig.csb", "more than 10000 nodes"},
    };
    // The switch reaches beyond this test, so it has to be turned on again after the loop. The
    // checks in between are EXPECTs for that reason too: an ASSERT would return early and leave
    // the log off.
    setLogEnabled(false);
    for (const Case& c : cases) {
        EXPECT_EQ(NodeReader::createNode(c.name), nullptr) << c.name;
        // Read straight after the call it belongs to, since the last error is shared by all calls.
        EXPECT_NE(NodeReader::getLastError().find(c.expected), std::string::npos)
            << c.name << ": " << NodeReader::getLastError();
    }
    setLogEnabled(true);
    // Eight levels below the top are still fine.
    EXPECT_NE(NodeReader::createNode("deep2ok.csb"), nullptr) << NodeReader::getLastError();
    EXPECT_NE(NodeReader::createNode("big.csb"), nullptr);
}

// Reading the same name again after a purge (as a fuzzer or an editor does)
// must not keep every older version alive: a purged file lives only as long
// as a node that uses its layout rules.
TEST_F(NodeReaderTest, APurgedFileLivesOnlyWhileNodesUseItsLayout) {
    assets_.write("panel.csb", file(R"({"type":"Node","children":[
        {"type":"Node","name":"top","layout":{"percentPosition":[0.5,1],"top":20}}]})"));
    // The shared pointer that load returns is gone at the end of this statement. That the weak one
    // is still valid on the next line shows that the cache holds the file.
    std::weak_ptr<const NodeFileData> parsed = NodeReader::load("panel.csb", nullptr);
    ASSERT_FALSE(parsed.expired());
    RefPtr<Node> root(NodeReader::createNode("panel.csb"));
    ASSERT_NE(root, nullptr) << NodeReader::getLastError();
    NodeReader::purgeCache();
    // Lets go of what the pool still holds from building the tree. Otherwise the pool could keep
    // the nodes, and through them the file, alive after `root` is cleared below.
    AutoreleasePool::current().drain();

    ASSERT_FALSE(parsed.expired());  // the built node still applies its rule
    Layout::applyLayout(root.get(), Size(200, 100));
    // x is 0.5 * 200 = 100. For y the top rule decides: 20 below the upper edge is 100 - 20 = 80,
    // not the 100 that a percentage of 1 would give.
    EXPECT_EQ(root->getChildByName("top")->getPosition(), Vec2(100, 80));
    // Drops the last reference to the tree. Its layout rule was the last thing that kept the
    // parsed file, so the file goes with it.
    root = nullptr;
    EXPECT_TRUE(parsed.expired());
}

// A name read once is answered by its name until the paths change; then it
// is the file the paths lead to now.
TEST_F(NodeReaderTest, ANameFollowsTheSearchPaths) {
    // The same name in two folders, with different root names to tell which one was read.
    assets_.write("one/fx.csb", file(R"({"type":"Node","name":"one"})"));
    assets_.write("two/fx.csb", file(R"({"type":"Node","name":"two"})"));
    FileUtils::instance().setSearchPaths({"one"});
    auto first = NodeReader::load("fx.csb", nullptr);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->root.name, "one");
    // Compares pointers: a second load hands out the very same parsed object, not an equal copy.
    EXPECT_EQ(NodeReader::load("fx.csb", nullptr), first);
    // "one" is still on the list, but the first path that has the file wins.
    FileUtils::instance().setSearchPaths({"two", "one"});
    auto second = NodeReader::load("fx.csb", nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->root.name, "two");
    RefPtr<Node> built(NodeReader::createNode("fx.csb"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getName(), "two");
    FileUtils::instance().setSearchPaths({"one"});
    // With the old paths back, the name leads to the same object as before, so a change of paths
    // alone does not throw away what was parsed.
    EXPECT_EQ(NodeReader::load("fx.csb", nullptr), first);
    std::string error;
    // A failed load returns null and writes its reason to the string it was given; the calls above
    // pass null because they do not want one.
    EXPECT_FALSE(NodeReader::load("none.csb", &error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
