// The velmora-sim program: exit codes, one-line errors, JSON on stdout.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/game/MapFaultAssets.h"
#include "tests/tools/sim/SimRun.h"

namespace {

using Outcome = SimOutcome;

Outcome run(const std::string& args, bool withStderr) {
    return runSim(args, withStderr);
}

}  // namespace

// Each argument list is wrong in its own way: none at all, a level out of range, a level with
// nothing to do, and an unknown option. Level 3 itself exists, so "--level 3" is refused for
// asking for no action.
TEST(SimProgram, BadArgumentsExitWithTwoAndOneLine) {
    for (const char* args : {"", "--level 999 --dump", "--level 3", "--bogus"}) {
        Outcome r = run(args, true);
        EXPECT_EQ(r.code, 2) << args;
        // rfind from position 0 can match only at the start, so 0 means the output begins with the
        // program's name.
        EXPECT_EQ(r.out.rfind("velmora-sim: ", 0), 0u) << r.out;
        // The first newline being the last character means exactly one line. On empty output both
        // sides would wrap to npos and agree, so it is the prefix check above that catches that
        // case.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    }
}

// What the program writes on stderr alone; env is put before it (VAR=value ...).
std::string stderrOf(const std::string& env, const std::string& args) {
    // env first drops a VELMORA_DEBUG inherited from the caller's shell, then applies the one
    // under test. The order of the redirections matters: stderr is pointed at the pipe before
    // stdout goes to /dev/null; the other way round both would be discarded.
    std::string cmd = "env -u VELMORA_DEBUG " + env + " '" VELMORA_SIM_EXE "' " + args + " 2>&1 >/dev/null";
    std::string err;
    FILE* p = popen(cmd.c_str(), "r");
    // The text is not empty, so a command that never started cannot pass for a quiet run.
    if (!p) return "popen failed";
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) err.append(buf, n);
    pclose(p);
    return err;
}

// The game's debug lines stay off unless asked for, by the option or the environment.
TEST(SimProgram, ANormalRunIsQuietOnStderrUntilDebugLinesAreAskedFor) {
    EXPECT_EQ(stderrOf("", "--level 5 --dump"), "");
    EXPECT_EQ(stderrOf("", "--launch --advance 2 --dump"), "");
    // A variable set to 0 and one set to nothing both count as off; being present is not enough.
    for (const char* env : {"VELMORA_DEBUG=0", "VELMORA_DEBUG="})
        EXPECT_EQ(stderrOf(env, "--level 5 --dump"), "") << env;
    // These two runs show that the debug lines do reach stderr when on, which gives the empty
    // results above their meaning.
    EXPECT_NE(stderrOf("", "--level 5 --debug --dump").find("Have Line OK"), std::string::npos);
    EXPECT_NE(stderrOf("VELMORA_DEBUG=1", "--level 5 --dump").find("Have Line OK"), std::string::npos);
}

TEST(SimProgram, DumpPrintsOneJsonObjectOnStdout) {
    Outcome r = run("--level 35 --seed 42 --dump", false);
    ASSERT_EQ(r.code, 0);
    // With exceptions off, text that is not JSON gives a discarded value, which the next check
    // reports with the start of the output. Parsing the whole of stdout also proves that nothing
    // else was printed there.
    nlohmann::json state = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << r.out.substr(0, 200);
    EXPECT_EQ(state["level"], 35);
    EXPECT_EQ(state["seed"], 42);
    EXPECT_EQ(state["cells"].size(), 243u);
    EXPECT_EQ(state["clearIndex"], 0);
    EXPECT_EQ(state["turnCount"], 0);
    ASSERT_TRUE(state["events"].is_array());
    // The braces build an object whose args is the array [35]. The search compares whole events,
    // so one with another level or an extra key would not match.
    nlohmann::json start = {{"bridge", "RunGameStart"}, {"args", {35}}};
    EXPECT_NE(std::find(state["events"].begin(), state["events"].end(), start), state["events"].end())
        << state["events"].dump();
}

TEST(SimProgram, ALevelWhoseMapIsMissingOrBrokenExitsWithOneAndTheReason) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's
    // directories; clearing it first removes what an earlier process with the same id left behind.
    fs::path dir = fs::temp_directory_path() / ("velmora-sim-maps-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string assets = " --assets '" + makeAssetsWithMapFaults(dir).string() + "'";
    for (const char* level : {"35", "36"}) {
        Outcome r = run(std::string("--level ") + level + " --dump" + assets, true);
        EXPECT_EQ(r.code, 1) << level;
        // The level is appended to "Lev0", so 35 must be reported as Lev035.tmx.
        EXPECT_NE(r.out.find(std::string("velmora-sim: level ") + level + " cannot be set up: Lev0" + level +
                             ".tmx"),
                  std::string::npos)
            << r.out;
        // stdout and stderr are read together here, so a single brace would mean that a state was
        // dumped despite the error.
        EXPECT_EQ(r.out.find('{'), std::string::npos) << "no state: " << r.out;
    }
    // A level from the same altered assets still runs, so the failures above come from the two
    // maps and not from the directory as a whole.
    EXPECT_EQ(run("--level 37 --dump" + assets, false).code, 0);
    fs::remove_all(dir);
}

TEST(SimProgram, ALevelWhoseHudIsBrokenExitsWithOneAndTheReason) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("velmora-sim-hud-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path assets = makeAlteredAssets(dir, {{"csb_ui/ui_ding/gameDing.csb", std::string()}});
    Outcome r = run("--level 35 --dump --assets '" + assets.string() + "'", true);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("velmora-sim: level 35 cannot be set up: its HUD gameDing.csb cannot be built"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find('{'), std::string::npos) << "no state: " << r.out;
    fs::remove_all(dir);
}

TEST(SimProgram, AHeldDragIsDumpedAsTheLiveChain) {
    // The drag is never released, so its one cell is still the live chain when the state is
    // dumped.
    Outcome r = run("--level 5 --seed 42 --drag \"2,0\" --hold --dump", false);
    ASSERT_EQ(r.code, 0);
    nlohmann::json state = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["chain"], nlohmann::json::parse("[[2, 0]]"));
    EXPECT_EQ(state["previews"], nlohmann::json::array());
    EXPECT_EQ(state["hints"], nlohmann::json::array());
    EXPECT_EQ(state["stuck"], false);
}

TEST(SimProgram, AnUnsettledTurnIsDumpedAndDrawnPartWayThrough) {
    namespace fs = std::filesystem;
    const fs::path picture =
        fs::temp_directory_path() / ("velmora-sim-shot-" + std::to_string(getpid()) + ".png");
    // A picture left from before would let the checks below pass without this run having drawn
    // one.
    fs::remove(picture);
    // Level 5 with seed 1 holds three pieces of one colour on (1, 2), (2, 2)
    // and (2, 3) (as its --dump shows).
    Outcome r = run("--level 5 --seed 1 --drag \"1,2 2,2 2,3\" --no-settle --advance 0.1 --screenshot '" +
                        picture.string() + "' --dump",
                    false);
    ASSERT_EQ(r.code, 0);
    nlohmann::json state = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    // Work in progress may be held by either counter, so the sum is tested: one of them above zero
    // is enough.
    EXPECT_GT(state["flags"]["actionCount"].get<int>() + state["flags"]["downCount"].get<int>(), 0)
        << "0.1 s after release the chain is still clearing";
    // The turn is already counted while its pieces are still clearing.
    EXPECT_EQ(state["turnCount"], 1);
    // A PNG of the view's frame.
    std::FILE* f = std::fopen(picture.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // 24 bytes reach just past the picture's size: an 8-byte signature, 8 bytes of chunk length
    // and type, then width at 16 and height at 20, four bytes each.
    unsigned char head[24] = {};
    ASSERT_EQ(std::fread(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG");
    // PNG stores its numbers with the highest byte first. The width 480 is the bytes 0, 0, 1, 224,
    // that is 1 * 256 + 224.
    const auto be32 = [&](int at) {
        return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    EXPECT_EQ(be32(16), 480);
    EXPECT_EQ(be32(20), 800);
    fs::remove(picture);
}

TEST(SimProgram, ADragOverTheFirstTutorialStepPlaysItAndShowsTheSecond) {
    Outcome r = run("--level 1 --seed 1 --drag \"3,2 4,2 5,2\" --dump", false);
    ASSERT_EQ(r.code, 0);
    nlohmann::json state = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << r.out.substr(0, 200);
    // The played step's cells are spent.
    EXPECT_EQ(state["helpCells"][0], nlohmann::json::array());
    // moveCount runs down from moveTotal, so a difference of 1 means the drag was taken as one
    // move.
    EXPECT_EQ(state["moveTotal"].get<int>() - state["moveCount"].get<int>(), 1);
    // Steps count from 0, so 1 is the second step.
    EXPECT_EQ(state["helpStep"], 1);
    EXPECT_EQ(state["helpShown"], true);
    // The second step runs along the second belt, painted in the level's third colour.
    EXPECT_EQ(state["helpDialog"],
              "level001_help2_" + std::to_string(state["levelColors"][2].get<int>()) + "_jelly.png");
    EXPECT_EQ(state["stuck"], false);
}

TEST(SimProgram, PausesThroughTheBackKeyAndTheForegroundAndPressesDialogButtons) {
    struct Case {
        const char* steps;
        const char* scene;
        bool paused;
        std::vector<std::string> dialogs;  // classes, topmost last
    } cases[] = {
        {"--key back", "GAMESCENE", true, {"PauseLayer_Jelly"}},
        {"--key back --press btResume", "GAMESCENE", false, {}},
        {"--background --foreground", "GAMESCENE", true, {"PauseLayer_Jelly"}},
        {"--background --foreground --press btMenu", "LevelScene", false, {}},
    };
    // Each case is a run of its own from the same level and seed, so no pause or dialog carries
    // over from the case before.
    for (const Case& c : cases) {
        Outcome r = run(std::string("--level 5 --seed 3 ") + c.steps + " --dump", false);
        ASSERT_EQ(r.code, 0) << c.steps;
        nlohmann::json state = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(state.is_discarded()) << c.steps;
        EXPECT_EQ(state["scene"], c.scene) << c.steps;
        // The sizes must agree before the loop indexes the dumped dialogs by the expected ones.
        ASSERT_EQ(state["dialogs"].size(), c.dialogs.size()) << state["dialogs"].dump();
        for (std::size_t i = 0; i < c.dialogs.size(); ++i) {
            const nlohmann::json& d = state["dialogs"][i];
            EXPECT_EQ(d["class"], c.dialogs[i]) << c.steps;
            EXPECT_EQ(d["z"], 100) << c.steps;
            for (const char* shown : {"btResume", "btRestart", "btMenu", "btMusicOn", "btSoundOn"})
                EXPECT_NE(std::find(d["children"].begin(), d["children"].end(), shown), d["children"].end())
                    << shown;
            // Only the On button of the music pair may be listed; finding both would mean the dump
            // also names the one not in use.
            EXPECT_EQ(std::find(d["children"].begin(), d["children"].end(), "btMusicOff"),
                      d["children"].end());
        }
        // A level left for the level selection has no board in the dump.
        if (std::string(c.scene) == "GAMESCENE") {
            EXPECT_EQ(state["flags"]["blPause"], c.paused) << c.steps;
        } else {
            // contains only looks; indexing a missing key on this non-const object would add it as
            // null.
            EXPECT_FALSE(state.contains("flags")) << c.steps;
        }
    }
    // Pressing with no dialog open is an error of the run.
    Outcome none = run("--level 5 --press btResume --dump", true);
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.out.find("velmora-sim: --press btResume: no dialog is open"), std::string::npos)
        << none.out;
}

TEST(SimProgram, ATimedLevelsClockRunsOutAfterTheFirstTouchUnlessPaused) {
    // Level 10 has 70 seconds; a touch on one piece starts the clock.
    Outcome played = run("--level 10 --seed 3 --drag 4,4 --advance 75 --dump", false);
    ASSERT_EQ(played.code, 0);
    nlohmann::json state = nlohmann::json::parse(played.out, nullptr, false);
    // With moveMode false, moveCount holds the seconds left instead of moves.
    ASSERT_FALSE(state["moveMode"].get<bool>());
    EXPECT_EQ(state["moveCount"], 0);
    EXPECT_EQ(state["gameOver"], 0);
    EXPECT_EQ(state["hud"]["lbMove"], "0");
    int ticks = 0;
    // Events without a sound, such as bridge calls, give the default "" and add 0; each match adds
    // 1.
    for (const auto& e : state["events"]) ticks += e.value("sound", "") == "timejishi_jelly.mp3";
    EXPECT_EQ(ticks, 9);

    // The back key comes after the touch and before the wait, so the clock has been started but
    // must still show all 70 seconds after 75 have passed.
    Outcome paused = run("--level 10 --seed 3 --drag 4,4 --key back --advance 75 --dump", false);
    ASSERT_EQ(paused.code, 0);
    state = nlohmann::json::parse(paused.out, nullptr, false);
    EXPECT_EQ(state["moveCount"], 70);
    // null means no result has been set; it differs from the 0 that the run-out clock leaves
    // above.
    EXPECT_TRUE(state["gameOver"].is_null());
}

TEST(SimProgram, RunningTheClockOutOpensTheFailedDialog) {
    Outcome r = run("--level 10 --seed 3 --drag 4,4 --advance 75 --dump", false);
    ASSERT_EQ(r.code, 0);
    nlohmann::json state = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << r.out.substr(0, 200);
    EXPECT_EQ(state["moveCount"], 0);
    EXPECT_EQ(state["gameOver"], 0);
    EXPECT_EQ(state["scene"], "GAMESCENE");
    // The failed dialog holds the game paused too, so blPause alone does not tell that the pause
    // dialog is open.
    EXPECT_EQ(state["flags"]["blPause"], true);
    ASSERT_EQ(state["dialogs"].size(), 1u) << state["dialogs"].dump();
    const nlohmann::json& d = state["dialogs"][0];
    EXPECT_EQ(d["class"], "GameOver_Jelly");
    EXPECT_EQ(d["z"], 100);
    for (const char* shown : {"lbLevel", "btRestart", "btClose"})
        EXPECT_NE(std::find(d["children"].begin(), d["children"].end(), shown), d["children"].end()) << shown;
}
