// Levels set up in-process through the simulator, and the JSON it makes of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/base/Log.h"
#include "engine/store/Store.h"
#include "game/GameScene_Jelly.h"
#include "level/LevelRows.h"
#include "services/RecordingBridgeBackend.h"
#include "services/Tarn_AdSDK.h"
#include "tests/tools/sim/QuietSimTest.h"
#include "tools/sim/SimDump.h"
#include "tools/sim/SimSession.h"

using velmora::sim::dumpState;
using velmora::sim::Json;
using velmora::sim::SimOptions;
using velmora::sim::SimSession;

namespace {

class SimDump : public QuietSimTest<> {
protected:
    // Sets level up with options and dumps it (after the intro unless
    // advance is off).
    Json dumpLevel(int level, SimOptions options = {}) {
        SimSession session;
        std::string error;
        EXPECT_TRUE(session.start(options, level, error)) << error;
        if (!session.game()) return Json();
        if (options.advance) session.advanceUntilPlay();
        return dumpState(*session.game(), options.seed);
    }
};

const char* const kFields[] = {
    "level",         "seed",      "colorCount", "levelColors",  "moveMode",      "moveCount", "moveTotal",
    "targetScore",   "starScore", "score",      "starCount",    "targetCount",   "window",    "originX",
    "originY",       "cellWidth", "cellHeight", "boardScale",   "boardPosition", "cells",     "targets",
    "numberTargets", "paths",     "portals",    "hideImgCells", "helpCells",     "helpFiles", "hud",
    "flags",         "board",     "store",      "clearIndex",   "turnCount",
};

// Checks the shape every dump has, and that each piece sits in the cell it is listed at.
void expectWellFormed(const Json& s, int level) {
    SCOPED_TRACE("level " + std::to_string(level));
    for (const char* f : kFields) ASSERT_TRUE(s.contains(f)) << f;
    EXPECT_EQ(s["level"], level);
    ASSERT_EQ(s["targetCount"].size(), 30u);
    ASSERT_EQ(s["cells"].size(), 243u);
    float ox = s["originX"], oy = s["originY"], cw = s["cellWidth"], ch = s["cellHeight"];
    int pieces = 0;
    for (std::size_t i = 0; i < 243; ++i) {
        const Json& c = s["cells"][i];
        ASSERT_EQ(c["x"], static_cast<int>(i / 27));
        ASSERT_EQ(c["y"], static_cast<int>(i % 27));
        if (c["piece"].is_null()) continue;
        ++pieces;
        EXPECT_NE(c["fruitMap"], -10) << c.dump();
        int x = c["x"], y = c["y"];
        EXPECT_NEAR(c["piece"]["pos"][0].get<float>(), ox + x * cw, 0.01f) << c.dump();
        // Bottom centre for most pieces, the centre for the from-mode ones.
        float py = c["piece"]["pos"][1].get<float>(), centre = oy + y * ch;
        EXPECT_TRUE(py >= centre - ch / 2 - 0.01f && py <= centre + 0.01f) << c.dump();
    }
    EXPECT_GT(pieces, 0);
    for (const char* k : {"minCol", "maxCol", "minRow", "maxRow", "topRow"})
        EXPECT_TRUE(s["window"].contains(k));
    for (const char* k : {"lbMove", "lbScore", "lbTarge", "lbTargeVisible", "lbLevel", "spMoveVisible",
                          "spTimeVisible", "barStar"})
        EXPECT_TRUE(s["hud"].contains(k)) << k;
    for (const char* k : {"blPause", "blWin", "blShowGif", "actionCount", "downCount"})
        EXPECT_TRUE(s["flags"].contains(k)) << k;
    ASSERT_FALSE(s["board"].empty());
    for (const char* k : {"picture", "name", "tag", "x", "y", "rotation", "scaleX", "scaleY", "z", "visible"})
        EXPECT_TRUE(s["board"][0].contains(k)) << k;
    EXPECT_EQ(s["store"]["VelmoraCurrentLevel"], level);
    // Round trip: what is printed parses back to the same thing.
    EXPECT_EQ(Json::parse(s.dump()), s);
}

}  // namespace

TEST_F(SimDump, ALevelDumpsItsWholeStateAndRepeatsForASeed) {
    SimOptions o;
    o.seed = 42;
    Json a = dumpLevel(35, o);
    expectWellFormed(a, 35);
    EXPECT_EQ(a["seed"], 42);
    EXPECT_EQ(a["colorCount"], 4);
    EXPECT_EQ(a["levelColors"].size(), 4u);
    EXPECT_EQ(a["moveMode"], true);
    EXPECT_EQ(a["hud"]["lbLevel"], "1-35");
    EXPECT_EQ(dumpLevel(35, o).dump(), a.dump());

    // Colours are drawn from the seed: a handful of seeds cannot all agree.
    std::set<std::string> colours;
    for (int64_t seed : {1, 2, 3, 4, 5, 6}) {
        o.seed = seed;
        colours.insert(dumpLevel(35, o)["levelColors"].dump());
    }
    EXPECT_GT(colours.size(), 1u);
}

TEST_F(SimDump, AdvancingRunsTheTargetIntroToItsEnd) {
    SimOptions o;
    o.advance = false;
    Json held = dumpLevel(7, o);
    EXPECT_EQ(held["flags"]["blPause"], true);

    SimSession session;
    std::string error;
    ASSERT_TRUE(session.start(SimOptions{}, 7, error)) << error;
    int frames = session.advanceUntilPlay();
    // The intro lasts about 1.82 s.
    EXPECT_GT(frames, 100);
    EXPECT_LT(frames, 130);
    EXPECT_FALSE(GameScene_Jelly::blPause);
}

TEST_F(SimDump, TurnFieldsFollowTheBoardAsFramesRun) {
    SimSession session;
    std::string error;
    ASSERT_TRUE(session.start(SimOptions{}, 7, error)) << error;
    session.advanceUntilPlay();
    GameScene_Jelly& g = *session.game();
    Json before = dumpState(g, 1);
    EXPECT_TRUE(before["gameOver"].is_null());
    EXPECT_EQ(before["reshuffles"], 0);
    EXPECT_EQ(before["blFillDone"], true);  // play starts on a full board: no pass is scanning
    EXPECT_EQ(before["blModeCountPending"], true);
    EXPECT_EQ(before["blPathPending"], true);

    // A hole in the top row, as a clear would leave it: the pass refills it and the turn resolves.
    const int x = g.MinCol, y = g.MaxRow;
    g.ModeMap[x][y]->removeFromParent();
    g.ModeMap[x][y] = nullptr;
    g.FruitMap[x][y] = -1;
    g.TianKongHang_Jelly();
    session.step(60);
    Json after = dumpState(g, 1);
    EXPECT_EQ(after["blFillDone"], true);
    EXPECT_EQ(after["blGuaiWuDone"], true);
    EXPECT_EQ(after["noLinkCount"], 0);
    EXPECT_EQ(after["flags"]["downCount"], 0);
    EXPECT_NE(after["cells"][x * GameScene_Jelly::kRows + y]["piece"], nullptr);

    g.on_ShowGameOver(0);
    g.on_ShowGameOver(1);
    EXPECT_EQ(dumpState(g, 1)["gameOver"], 0);
}

TEST_F(SimDump, TheStoreFileIsReadAndWritten) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("velmora-sim-" + std::to_string(getpid()) + ".db"))
            .string();
    std::filesystem::remove(path);
    {
        auto store = engine::Store::open(path);
        store->setInteger("VelmoraRate", 1);
        store->setInteger("VelmoraCurrentBigLevel", 2);
    }
    SimOptions o;
    o.storePath = path;
    Json s = dumpLevel(69, o);
    EXPECT_EQ(s["store"]["VelmoraRate"], 1);
    EXPECT_EQ(s["hud"]["lbLevel"], "2-5");
    engine::Store::setShared(nullptr);
    EXPECT_EQ(engine::Store::open(path)->getInteger("VelmoraCurrentLevel", -1), 69);
    std::filesystem::remove(path);
}

// Every level that has a row sets up and dumps; split in chapters so each
// case stays short.
class EveryLevel : public SimDump, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(EveryLevel, SetsUpAndDumps) {
    auto [first, last] = GetParam();
    for (int level = first; level <= last; ++level) {
        if (levelRowIndex(level) < 0) continue;
        expectWellFormed(dumpLevel(level), level);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Chapters, EveryLevel,
                         ::testing::Values(std::make_pair(1, 64), std::make_pair(65, 128),
                                           std::make_pair(129, 192), std::make_pair(193, 256),
                                           std::make_pair(257, 320), std::make_pair(321, 352),
                                           std::make_pair(451, 483)));

TEST_F(SimDump, TheFrameSizeSetsTheDesignArea) {
    SimOptions o;
    Json normal = dumpLevel(35, o);
    o.frameWidth = 1080;
    o.frameHeight = 2340;
    Json tall = dumpLevel(35, o);
    // The board node sits at (H - 0.98 H) / 2 of a 800 and a 1040 high design.
    EXPECT_NEAR(normal["boardPosition"][1].get<float>(), 8.0f, 0.01f);
    EXPECT_NEAR(tall["boardPosition"][1].get<float>(), 10.4f, 0.01f);
    EXPECT_NEAR(tall["boardPosition"][0].get<float>(), 4.8f, 0.01f);
}

// Sounds and bridge calls in the order they happened, and the clear's counters.
namespace {
int countOf(const Json& events, const Json& event) {
    int n = 0;
    for (const Json& e : events) n += e == event ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(SimDump, ClearOfAChainShowsInEventsAndCounters) {
    SimSession session;
    std::string error;
    ASSERT_TRUE(session.start(SimOptions{}, 1, error)) << error;
    session.advanceUntilPlay();
    GameScene_Jelly* g = session.game();
    ASSERT_NE(g, nullptr);
    ASSERT_FALSE(GameScene_Jelly::blPause);

    // Three neighbours of the bottom row made one colour, released as a chain.
    const int y = g->MinRow;
    for (int x = g->MinCol; x < g->MinCol + 3; ++x) {
        JellyMode* p = g->ModeMap[x][y];
        ASSERT_NE(p, nullptr);
        p->Type = FT_Fruit1;
        g->FruitMap[x][y] = FT_Fruit1;
        g->vecSelFruits.pushBack(p);
    }
    const std::size_t before = session.events().events().size();
    g->Remove_SelFruits();
    session.step(120);

    Json state = dumpState(*g, 1);
    EXPECT_EQ(state["clearIndex"], 3);
    EXPECT_EQ(state["turnCount"], 1);
    const Json& events = session.events().events();
    ASSERT_GT(events.size(), before);
    EXPECT_EQ(events[before], (Json{{"sound", "fruitclear_jelly.mp3"}}));
    EXPECT_EQ(countOf(events, Json{{"sound", "fruitclear_jelly.mp3"}}), 3);
    // The set-up reported the level's start before any of it.
    EXPECT_EQ(countOf(events, Json{{"bridge", "RunGameStart"}, {"args", Json::array({1})}}), 1);
}

TEST_F(SimDump, ARunThatRecordsNoEventsLogsNoneOfThem) {
    SimOptions quiet;
    quiet.recordEvents = false;
    SimSession session;
    std::string error;
    ASSERT_TRUE(session.start(quiet, 1, error)) << error;
    session.advanceUntilPlay();
    ASSERT_NE(session.game(), nullptr);
    // The level's start went to the bridge all the same, and was not kept.
    auto* bridge = dynamic_cast<RecordingBridgeBackend*>(&Tarn_AdSDK::backend());
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->countOf("RunGameStart"), 1);
    EXPECT_TRUE(session.events().events().empty());
}
