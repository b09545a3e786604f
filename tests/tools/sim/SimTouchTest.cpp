// velmora-sim taps, swipes and the node list: options in order, and a level button found in the dump then
// tapped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/store/Store.h"
#include "tests/tools/sim/SimRun.h"
#include "tools/sim/SimOptions.h"

using namespace velmora::sim;

namespace {

TEST(SimTouchOptions, TapsAndSwipesTakeDesignPointsInOrderWithTheOtherSteps) {
    auto r = parseSimOptions(
        words("--level 5 --tap 75,580 --key back --swipe 400,60 100.5,60 --tap -3,0.25 --dump"));
    ASSERT_TRUE(r.ok) << r.error;
    // A tap carries one point, a swipe two and a key press none. Comparing the whole vector checks
    // the order as well, and 100.5 and 0.25 have exact float values, so equality holds.
    std::vector<SimStep> expected = {
        {SimStep::Kind::Tap, {}, {}, {{75, 580}}},
        {SimStep::Kind::KeyBack, {}, {}},
        {SimStep::Kind::Swipe, {}, {}, {{400, 60}, {100.5f, 60}}},
        {SimStep::Kind::Tap, {}, {}, {{-3, 0.25f}}},
    };
    EXPECT_EQ(r.options.steps, expected);
    // The two points of a swipe may come as one quoted word.
    auto quoted = parseSimOptions({"--level", "5", "--swipe", "400,60 100,60", "--dump"});
    ASSERT_TRUE(quoted.ok) << quoted.error;
    EXPECT_EQ(quoted.options.steps.at(0).points, (std::vector<engine::Vec2>{{400, 60}, {100, 60}}));

    // The cases cover a missing point, a single coordinate, text that is no number, and 1e9 and
    // nan, which ordinary float parsing accepts. A swipe's second point is missing before another
    // option, missing at the end of the line, or incomplete.
    for (const char* bad :
         {"--level 5 --tap --dump", "--level 5 --tap 3 --dump", "--level 5 --tap 3,x --dump",
          "--level 5 --tap 1e9,0 --dump", "--level 5 --tap nan,0 --dump", "--level 5 --swipe 1,2 --dump",
          "--level 5 --swipe 1,2", "--level 5 --swipe 1,2 3 --dump"}) {
        auto b = parseSimOptions(words(bad));
        EXPECT_FALSE(b.ok) << bad;
        EXPECT_EQ(b.error.find('\n'), std::string::npos) << bad;
    }
}

// Each test starts without a store file and keeps one path for all its runs, so a later process
// finds what an earlier one saved.
class SimTouchProgram : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = std::filesystem::temp_directory_path() /
                 ("velmora-sim-touch-" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(store_);
    }
    void TearDown() override {
        // SQLite's write-ahead mode keeps side files with these endings next to the database.
        // Removing a file that does not exist is no error here.
        for (const char* extra : {"", "-wal", "-shm"}) std::filesystem::remove(store_.string() + extra);
    }
    // Every call starts a new process at level 1, so the steps must lead the whole way to the
    // wanted screen. A fatal assertion cannot be used in a function that returns a value; after a
    // failure the caller still receives the result, possibly discarded.
    nlohmann::json dump(const std::string& steps) {
        SimOutcome r = runSim("--level 1 --store '" + store_.string() + "' " + steps + " --dump", false);
        EXPECT_EQ(r.code, 0) << steps;
        nlohmann::json state = nlohmann::json::parse(r.out, nullptr, false);
        EXPECT_FALSE(state.is_discarded()) << r.out.substr(0, 200);
        return state;
    }
    // Returns the first match in list order, or null. The pointer leads into the given state, so
    // that object must outlive it; pass a named variable, not a temporary.
    static const nlohmann::json* nodeTagged(const nlohmann::json& state, const std::string& name, int tag) {
        for (const auto& n : state["nodes"])
            if (n["name"] == name && n["tag"] == tag) return &n;
        return nullptr;
    }
    std::filesystem::path store_;
};

// The pause dialog's menu button leads to the level selection of the level's chapter.
const char* const kToLevels = "--key back --press btMenu";

TEST_F(SimTouchProgram, ALevelButtonFromTheNodeListOpensItsLevelWhenTapped) {
    {
        // The inner block ends this handle's life before dump() starts another process on the same
        // file.
        auto store = engine::Store::open(store_.string());
        // With this key present level 2 is listed as a KAI button with xing0.png; level 3, which
        // gets no key here, is listed as GUAN with suo.png.
        store->setInteger("VelmoraXing002Current", 0);
    }
    nlohmann::json levels = dump(std::string(kToLevels) + " --advance 1");
    ASSERT_EQ(levels["scene"], "LevelScene");
    const nlohmann::json* two = nodeTagged(levels, "KAI", 2);
    ASSERT_NE(two, nullptr) << levels["nodes"].dump().substr(0, 400);
    EXPECT_EQ((*two)["picture"], "xing0.png");
    EXPECT_EQ((*two)["visible"], true);
    const nlohmann::json* three = nodeTagged(levels, "GUAN", 3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ((*three)["picture"], "suo.png");
    // Tree order: the first page, then its first button one level deeper.
    ASSERT_NE(nodeTagged(levels, "", 10000), nullptr);
    const auto& nodes = levels["nodes"];
    // Writing the bound as i + 1 keeps nodes[i + 1] in range and avoids the wrap-around that
    // size() - 1 would have on an empty list.
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        if (nodes[i]["tag"] != 10000) continue;
        EXPECT_EQ(nodes[i + 1]["tag"], 1);
        EXPECT_EQ(nodes[i + 1]["depth"], nodes[i]["depth"].get<int>() + 1);
    }
    // A box is x, y, width, height in the same design points that --tap takes, so its centre is x
    // + width / 2, y + height / 2; [0, 0, 480, 800] would give 240, 400.
    const nlohmann::json& box = (*two)["box"];
    const double x = box[0].get<double>() + box[2].get<double>() / 2;
    const double y = box[1].get<double>() + box[3].get<double>() / 2;

    nlohmann::json played =
        dump(std::string(kToLevels) + " --tap " + std::to_string(x) + "," + std::to_string(y) + " --advance 4");
    EXPECT_EQ(played["scene"], "GAMESCENE");
    EXPECT_EQ(played["level"], 2);
    EXPECT_EQ(played["store"]["VelmoraCurrentLevel"], 2);

    // Only x comes from level 3's button. The y is level 2's, so the tap relies on both standing
    // in one row.
    const double lockX = (*three)["box"][0].get<double>() + (*three)["box"][2].get<double>() / 2;
    nlohmann::json locked =
        dump(std::string(kToLevels) + " --tap " + std::to_string(lockX) + "," + std::to_string(y));
    EXPECT_EQ(locked["scene"], "LevelScene");
}

TEST_F(SimTouchProgram, ASwipeTurnsThePageAndTheBackKeyReachesTheChapterList) {
    nlohmann::json turned = dump(std::string(kToLevels) + " --swipe 400,60 100,60 --advance 0.5");
    ASSERT_EQ(turned["scene"], "LevelScene");
    const nlohmann::json* first = nodeTagged(turned, "", 10000);
    const nlohmann::json* second = nodeTagged(turned, "", 10001);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A 300-point swipe to the left moves the pages by a full width of 480, not by the length of
    // the swipe.
    EXPECT_EQ((*first)["box"], nlohmann::json::parse("[-480, 0, 480, 800]"));
    EXPECT_EQ((*second)["box"], nlohmann::json::parse("[0, 0, 480, 800]"));

    // A short swipe moves back where it started.
    nlohmann::json snapped = dump(std::string(kToLevels) + " --swipe 400,60 350,60 --advance 0.5");
    EXPECT_EQ((*nodeTagged(snapped, "", 10000))["box"], nlohmann::json::parse("[0, 0, 480, 800]"));

    // The back key acts twice: first it opens the pause dialog over the level, then it leaves the
    // level selection.
    nlohmann::json chapters = dump(std::string(kToLevels) + " --key back");
    EXPECT_EQ(chapters["scene"], "LevelBigScrollScene");
    const nlohmann::json* chapterOne = nodeTagged(chapters, "btClick", 1);
    ASSERT_NE(chapterOne, nullptr);
    EXPECT_GT((*chapterOne)["depth"].get<int>(), 1) << "inside the scroll view";
}

}  // namespace
