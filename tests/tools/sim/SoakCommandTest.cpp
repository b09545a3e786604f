// velmora-sim --soak and --replay as a user runs them: exit codes, the summary, the replay file and its dump.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/game/MapFaultAssets.h"
#include "tests/tools/sim/SimRun.h"

namespace {

namespace fs = std::filesystem;

// Starts the simulator program as a separate run for each check and judges it by exit code,
// printed text and the files it leaves. Each test works in a scratch folder named after the
// process id, made by SetUp and deleted by TearDown, so test processes running side by side do not
// share files. A soak writes its replay there through path(); the test then reads it back with
// read() or hands it to a second run with --replay.
class SoakCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velmora-soak-" + std::to_string(getpid()));
        // A run that was killed leaves its folder behind, and process ids come round again, so old
        // files are cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string read(const std::string& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir_;
};

TEST_F(SoakCommandTest, ACleanSoakSaysWhatItPlayedAndExitsZero) {
    const SimOutcome r = runSim("--soak 300 --levels 5,35 --seed 3 --out " + path("r.txt"), false);
    EXPECT_EQ(r.code, 0) << r.out;
    // rfind with position 0 can match only at the start, so the summary has to be the first thing
    // printed.
    EXPECT_EQ(r.out.rfind("soak: 300 turns, 2 levels, ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" plays started, no faults\n"), std::string::npos) << r.out;
    // The file asked for holds the last play.
    const std::string replay = read(path("r.txt"));
    // The newlines on both sides make this a whole line: "level 350" would not match.
    EXPECT_NE(replay.find("\nlevel 35\n"), std::string::npos) << replay;
}

TEST_F(SoakCommandTest, AReplayReachesTheSameStateAsTheSoakItRecorded) {
    // A tutorial level (help pictures, step chains, the won sequence) and two levels played in blocks.
    for (const char* args : {"--soak 40 --levels 1 --seed 2", "--soak 250 --levels 97,5 --seed 8"}) {
        const std::string file = path("same.txt");
        const SimOutcome soak = runSim(std::string(args) + " --out " + file + " --dump", false);
        // An assertion, not an expectation: without a finished soak there is no recording to
        // replay.
        ASSERT_EQ(soak.code, 0) << args;
        const SimOutcome replay = runSim("--replay " + file, false);
        ASSERT_EQ(replay.code, 0) << args;
        // With exceptions turned off, text that is not JSON gives a discarded value, which the
        // assertions below report with its first 300 characters.
        const auto original = nlohmann::json::parse(soak.out, nullptr, false);
        const auto again = nlohmann::json::parse(replay.out, nullptr, false);
        ASSERT_FALSE(original.is_discarded()) << soak.out.substr(0, 300);
        ASSERT_FALSE(again.is_discarded()) << replay.out.substr(0, 300);
        // Two dumps without events could be equal and prove nothing, so some must be there.
        EXPECT_GT(original["events"].size(), 0u) << args;
        EXPECT_EQ(original, again) << args;
    }
}

TEST_F(SoakCommandTest, AFaultStopsTheSoakWithItsReplayAndExitCodeOne) {
    // Level 35's map is missing: its play cannot even be set up.
    const std::string assets = makeAssetsWithMapFaults(dir_ / "assets").string();
    const std::string file = path("fault.txt");
    const SimOutcome r =
        runSim("--soak 100 --levels 5,35 --seed 3 --assets " + assets + " --out " + file, true);
    EXPECT_EQ(r.code, 1) << r.out;
    // Level 5 gets through 50 of the 100 turns before level 35 is due and fails.
    EXPECT_NE(r.out.find("velmora-sim: soak stopped after 50 turns, on level 35 seed "), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Lev035.tmx"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("replay written to " + file), std::string::npos) << r.out;
    // The fault message says "soak stopped", without the colon, so this search finds the summary
    // only.
    EXPECT_EQ(r.out.find("soak: "), std::string::npos) << "no summary of a clean run: " << r.out;
    const std::string replay = read(file);
    EXPECT_NE(replay.find("\nlevel 35\n"), std::string::npos) << replay;
    EXPECT_NE(replay.find("\n# stopped: "), std::string::npos) << replay;
}

TEST_F(SoakCommandTest, WithoutOutTheDefaultReplayIsLeftOnlyByAFault) {
    const std::string assets = makeAssetsWithMapFaults(dir_ / "assets").string();
    // Run in the scratch folder, where the default file goes.
    auto inDir = [&](const std::string& args) {
        // The default replay name is relative, so the shell changes folder first; the single
        // quotes keep paths with spaces whole.
        const std::string cmd =
            "cd '" + dir_.string() + "' && '" VELMORA_SIM_EXE "' " + args + " >/dev/null 2>&1";
        return std::system(cmd.c_str());
    };
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code. The clean run
    // goes first, as the faulty one leaves the file whose absence is checked here.
    EXPECT_EQ(WEXITSTATUS(inDir("--soak 20 --levels 5")), 0);
    EXPECT_FALSE(fs::exists(dir_ / "velmora-soak.replay"));
    EXPECT_EQ(WEXITSTATUS(inDir("--soak 20 --levels 35 --assets " + assets)), 1);
    EXPECT_TRUE(fs::exists(dir_ / "velmora-soak.replay"));
}

TEST_F(SoakCommandTest, AReplayThatCannotBeReadExitsOneWithTheReason) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // simulator reads it.
    std::ofstream(path("bad.txt")) << "level 5\nseed 1\nplay\nfly 1,2\n";
    struct Case {
        std::string file, reason;
    };
    for (const Case& c : {Case{path("missing.txt"), "cannot read the replay"},
                          Case{path("bad.txt"), "replay line 4: unknown step 'fly'"}}) {
        const SimOutcome r = runSim("--replay " + c.file, true);
        EXPECT_EQ(r.code, 1) << c.file;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << r.out;
        // A dump is JSON, so no brace means no state was printed beside the error.
        EXPECT_EQ(r.out.find('{'), std::string::npos) << r.out;
    }
}

}  // namespace
