// Headless, from a fresh store: a timed level failed three times with a video ready offers the video.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/tools/sim/SimRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Level 10 has 70 seconds; one touch starts its clock and 75 s run it out.
const std::string kFail = " --drag 4,4 --advance 75";
// The failed dialog's replay button, then the next play's set-up and intro.
const std::string kReplay = " --press btRestart --advance 5";
const std::string kThreePlays = "--level 10 --seed 3" + kFail + kReplay + kFail + kReplay + kFail;

class SimVideoOffer : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velmora-sim-video-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "answers.txt") << "# a video is ready and reports 2.5 s after it starts\n"
                                               "hasVideo 1\n"
                                               "videoOK after 2.5\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The three plays (and more steps) on a fresh store, with the answers file
    // when asked; the dump.
    json play(const std::string& more, bool videoReady) {
        const fs::path store = dir_ / "store.db";
        fs::remove(store);
        std::string args = kThreePlays + more + " --store '" + store.string() + "' --dump";
        if (videoReady) args += " --bridge-answers '" + (dir_ / "answers.txt").string() + "'";
        SimOutcome r = runSim(args, false);
        EXPECT_EQ(r.code, 0) << args;
        return json::parse(r.out, nullptr, false);
    }
    static bool shows(const json& dialog, const char* child) {
        const json& c = dialog["children"];
        return std::find(c.begin(), c.end(), child) != c.end();
    }

    fs::path dir_;
};

TEST_F(SimVideoOffer, TheThirdFailureOffersTheVideoOnlyWhenOneIsReady) {
    json offered = play("", true);
    ASSERT_FALSE(offered.is_discarded());
    EXPECT_EQ(offered["scene"], "GAMESCENE");
    ASSERT_EQ(offered["dialogs"].size(), 1u) << offered["dialogs"].dump();
    const json& video = offered["dialogs"][0];
    EXPECT_EQ(video["class"], "PlayVideo_Layer");
    EXPECT_EQ(video["z"], 100);
    // A timed level is offered seconds.
    EXPECT_TRUE(shows(video, "sptimeicon"));
    EXPECT_FALSE(shows(video, "spmovesicon"));
    EXPECT_TRUE(shows(video, "btPlayVideo"));
    EXPECT_TRUE(offered["gameOver"].is_null());
    // Two failed dialogs counted; the third play's score stored before the
    // offer; no score beat the best of 0, so no best score was written.
    const json want = {{"VelmoraBackgroundMusic", 1},  {"VelmoraCurrentBigLevel", 1},
                       {"VelmoraCurrentLevel", 10},    {"VelmoraMoveTime", 1},
                       {"VelmoraOverCountVideo", 2},   {"VelmoraScore010", offered["score"]},
                       {"VelmoraScoreOverCount010", 2}};
    EXPECT_EQ(offered["store"], want) << offered["store"].dump();

    // No video ready: the third failure is a failed dialog like the others.
    json failed = play("", false);
    ASSERT_EQ(failed["dialogs"].size(), 1u);
    EXPECT_EQ(failed["dialogs"][0]["class"], "GameOver_Jelly");
    EXPECT_EQ(failed["gameOver"], 0);
    EXPECT_EQ(failed["store"]["VelmoraOverCountVideo"], 3);
    EXPECT_EQ(failed["store"]["VelmoraScoreOverCount010"], 3);
}

TEST_F(SimVideoOffer, TheVideoReportsInSimTimeAndBuysTwentySeconds) {
    // The report comes 2.5 s after the play button: not yet at 2.4 s.
    json waiting = play(" --press btPlayVideo --advance 2.4", true);
    ASSERT_EQ(waiting["dialogs"].size(), 1u);
    EXPECT_EQ(waiting["dialogs"][0]["class"], "PlayVideo_Layer");
    EXPECT_EQ(waiting["moveCount"], 0);

    json watched = play(" --press btPlayVideo --advance 2.6", true);
    EXPECT_EQ(watched["dialogs"], json::array());
    EXPECT_EQ(watched["moveCount"], 20);
    EXPECT_EQ(watched["hud"]["lbMove"], "20");
    EXPECT_EQ(watched["gameOver"], 1);
    EXPECT_EQ(watched["flags"]["blPause"], false);
    int asked = 0;
    for (const json& e : watched["events"]) asked += e.value("bridge", "") == "play_Video";
    EXPECT_EQ(asked, 1);
    // Watching is no failure.
    EXPECT_EQ(watched["store"]["VelmoraOverCountVideo"], 2);
    EXPECT_EQ(watched["store"]["VelmoraScoreOverCount010"], 2);

    // Closed while the video plays: the report that comes after changes nothing.
    json closed = play(" --press btPlayVideo --press btClose --advance 3", true);
    ASSERT_EQ(closed["dialogs"].size(), 1u);
    EXPECT_EQ(closed["dialogs"][0]["class"], "GameOver_Jelly");
    EXPECT_EQ(closed["moveCount"], 0);
    EXPECT_EQ(closed["gameOver"], 0);
    EXPECT_EQ(closed["flags"]["blPause"], true);

    // Left alone the offer declines itself after its slide-in and 10 s.
    json declined = play(" --advance 10.7", true);
    ASSERT_EQ(declined["dialogs"].size(), 1u);
    EXPECT_EQ(declined["dialogs"][0]["class"], "GameOver_Jelly");
    EXPECT_EQ(declined["store"]["VelmoraOverCountVideo"], 3);
    EXPECT_EQ(declined["store"]["VelmoraScoreOverCount010"], 3);
}

TEST_F(SimVideoOffer, ABadAnswersFileStopsTheRunWithItsLine) {
    std::ofstream(dir_ / "bad.txt") << "hasVideo 1\nhasVideo maybe\n";
    SimOutcome r = runSim("--level 10 --dump --bridge-answers '" + (dir_ / "bad.txt").string() + "'", true);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "velmora-sim: " + (dir_ / "bad.txt").string() +
                         ":2: bad line 'hasVideo maybe': the answer must be a whole number, not 'maybe'\n");
}

}  // namespace
