// Chains played through the simulator: drags, holding, settling and the chain fields of the dump.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/store/Store.h"
#include "game/GameScene_Jelly.h"
#include "tools/sim/SimDrag.h"
#include "tools/sim/SimDump.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimSession.h"

using namespace velmora::sim;

namespace {

// Draws chains on a running level 5 and compares the board's state and its JSON dump with what the
// drag should cause. The fixture starts a session, advances it until play and keeps the level's
// pointer; the tests then paint pieces of one row alike, so that the chain is known beforehand,
// and send it held or lifted. Held drags are for looking at the live chain, lifted ones are
// followed by settling. The last test needs no session and only parses cells and options.
class SimDrag : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([](const std::string&) {});
        std::string error;
        ASSERT_TRUE(session_.start(SimOptions{}, 5, error)) << error;
        session_.advanceUntilPlay();
        // Held input would make the handlers refuse the touches, so the tests go no further unless
        // play is open.
        ASSERT_FALSE(GameScene_Jelly::blPause);
        g_ = session_.game();
    }
    // The session is a member and outlives this call, so the shared store and the log sink are
    // reset before it is destroyed.
    void TearDown() override {
        engine::Store::setShared(nullptr);
        engine::setLogSink(nullptr);
    }
    // Row y of the window, from its first column, painted one kind.
    DragCells paintRow(int y, int count) {
        DragCells cells;
        // A slot without a piece is reported and left out, so the list can be shorter than count.
        // Only Type is changed; a prop on a piece is not touched.
        for (int x = g_->MinCol; x < g_->MinCol + count; ++x) {
            JellyMode* p = g_->ModeMap[x][y];
            EXPECT_NE(p, nullptr) << x;
            if (!p) continue;
            p->Type = FT_Fruit6;
            cells.emplace_back(x, y);
        }
        return cells;
    }
    Json dump() const { return dumpState(*g_, 1); }

    SimSession session_;
    GameScene_Jelly* g_ = nullptr;
};

TEST_F(SimDrag, AHeldDragShowsTheLiveChainWithItsHints) {
    const DragCells cells = paintRow(g_->MinRow, 7);
    ASSERT_EQ(cells.size(), 7u);
    // The true keeps the finger down, so the chain is still on the board when the dump is taken.
    sendDrag(session_, cells, true);
    Json s = dump();
    Json chain = Json::array();
    for (auto [x, y] : cells) chain.push_back(Json::array({x, y}));
    EXPECT_EQ(s["chain"], chain);
    EXPECT_EQ(s["previews"], Json::array());
    // The seventh piece earns a line prop.
    ASSERT_EQ(s["hints"].size(), 1u);
    EXPECT_EQ(s["hints"][0]["x"], cells[6].first);
    EXPECT_EQ(s["hints"][0]["y"], cells[6].second);
    EXPECT_TRUE(s["hints"][0]["dj"] == 1 || s["hints"][0]["dj"] == 2) << s["hints"];
}

TEST_F(SimDrag, ALineCrossingAPropShowsBothPreviews) {
    const DragCells cells = paintRow(g_->MinRow, 2);
    g_->ModeMap[cells[0].first][cells[0].second]->SetDaoJu_Jelly(DJ_Heng, true, nullptr);
    g_->ModeMap[g_->MaxCol][g_->MinRow]->SetDaoJu_Jelly(DJ_ZhouWei, true, nullptr);
    sendDrag(session_, cells, true);
    // The first prop lies in the first cell, but its preview is expected at the second, where the
    // chain ends. Its line runs along the row and meets the other prop in the last column, which
    // adds the second preview.
    EXPECT_EQ(dump()["previews"],
              (Json::array({Json{{"x", cells[1].first}, {"y", cells[1].second}, {"dj", 1}},
                            Json{{"x", g_->MaxCol}, {"y", g_->MinRow}, {"dj", 3}}})));
}

TEST_F(SimDrag, SettlingWaitsForTheCountersAndForActionsThatEnd) {
    EXPECT_TRUE(boardSettled(*g_));
    g_->ActionCount = 1;
    // The count was set by hand and nothing lowers it, so settle has to give up after its limit of
    // half a second and return false.
    EXPECT_FALSE(settle(session_, 0.5));
    g_->ActionCount = 0;
    // Looping effects never end and do not count; a move does until it is over.
    engine::Node* piece = g_->ModeMap[g_->MinCol][g_->MinRow];
    piece->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 360)));
    EXPECT_TRUE(boardSettled(*g_));
    // The move covers no distance but still lasts half a second, so it holds up settling without
    // shifting the piece.
    piece->runAction(engine::MoveBy::create(0.5f, engine::Vec2(0, 0)));
    EXPECT_FALSE(boardSettled(*g_));
    EXPECT_TRUE(settle(session_));
    // The one action left is the endless rotation, which settling neither waits for nor stops.
    EXPECT_EQ(piece->getNumberOfRunningActions(), 1u);
}

TEST_F(SimDrag, ALiftedDragHandsTheChainOnAndTheBoardSettles) {
    const DragCells cells = paintRow(g_->MinRow, 3);
    sendDrag(session_, cells, false);
    EXPECT_TRUE(settle(session_));
    EXPECT_EQ(g_->ActionCount, 0);
    EXPECT_EQ(g_->DownCount, 0);
}

TEST(SimDragCells, ParsesCellListsAndRejectsOthers) {
    DragCells cells;
    std::string error;
    // Several spaces between cells are allowed. 8,26 is the last cell accepted, as 9,0 and 0,27
    // just beyond it are refused.
    ASSERT_TRUE(parseDragCells("1,2 3,4  8,26", cells, error)) << error;
    EXPECT_EQ(cells, (DragCells{{1, 2}, {3, 4}, {8, 26}}));
    for (const char* bad : {"", "  ", "1", "1,", ",2", "9,0", "0,27", "-1,0", "1,2,3", "a,b", "1;2"}) {
        EXPECT_FALSE(parseDragCells(bad, cells, error)) << bad;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }

    auto r = parseSimOptions({"--level", "5", "--drag", "1,0 2,0", "--drag", "3,3", "--hold", "--dump"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.steps, (std::vector<SimStep>{{SimStep::Kind::Drag, {{1, 0}, {2, 0}}, {}},
                                                     {SimStep::Kind::Drag, {{3, 3}}, {}}}));
    // Holding is a setting of the whole run, not part of a drag step, and is refused below when
    // there is no drag.
    EXPECT_TRUE(r.options.hold);
    for (std::vector<std::string> bad : {std::vector<std::string>{"--level", "5", "--hold", "--dump"},
                                         {"--level", "5", "--drag", "9,9", "--dump"},
                                         {"--level", "5", "--dump", "--drag"}})
        EXPECT_FALSE(parseSimOptions(bad).ok) << bad[2];
}

}  // namespace
