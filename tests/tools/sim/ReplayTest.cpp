// Replay files: the text format, a writer that survives a crash, a fault found through the real handlers, and
// the options.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "game/GameScene_Jelly.h"
#include "pieces/JellyMode.h"
#include "tests/tools/sim/QuietSimTest.h"
#include "tests/tools/sim/SimRun.h"
#include "tools/sim/ReplayWriter.h"
#include "tools/sim/SimDialogs.h"
#include "tools/sim/SimMoves.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimReplay.h"
#include "tools/sim/SimSession.h"
#include "tools/sim/SimSoak.h"

using namespace velmora::sim;

namespace {

namespace fs = std::filesystem;

// Checks the replay text from both ends: lines are parsed and written back directly, and files
// left by a writer are read from disk and parsed again. One writer dies in a forked child, so the
// parent judges only what reached the disk. The fixture tests drive a real session through soak
// turns and a random move, and each needs the level started and advanced until play before its
// first move. The last test reads the command-line options that choose such runs.
std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id keeps test processes that run side by side apart, and the name keeps the tests of
// one process apart. Nothing is created here, so each test removes the file it wrote.
fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() / ("velmora-replay-" + std::to_string(getpid()) + "-" + name);
}

TEST(ReplayFormat, EveryStepReadsBackAsWritten) {
    Replay replay;
    std::string error;
    // The comment, the blank line and the carriage return before the last newline must leave no
    // trace in the steps.
    const std::string text =
        "# a comment\nlevel 35\nseed 42\nframe 1080x2340\n\nplay\nhelp\ndrag 1,2 2,2 "
        "3,3\nsettle\nending\nwon\n"
        "press btNext\r\n";
    ASSERT_TRUE(parseReplay(text, replay, error)) << error;
    EXPECT_EQ(replay.level, 35);
    EXPECT_EQ(replay.seed, 42);
    EXPECT_EQ(replay.frameWidth, 1080);
    EXPECT_EQ(replay.frameHeight, 2340);
    std::string lines;
    // Writing each step back through replayLine catches a kind that parses but prints differently.
    // The level, seed and frame lines are fields of the replay, not steps, so they do not come
    // back here.
    for (const ReplayStep& step : replay.steps) lines += replayLine(step) + "\n";
    EXPECT_EQ(lines, "play\nhelp\ndrag 1,2 2,2 3,3\nsettle\nending\nwon\npress btNext\n");
}

TEST(ReplayFormat, EachBadLineIsRefusedWithItsNumber) {
    struct Case {
        std::string text, reason;
    };
    // The first reason has no line number, because what is missing belongs to the whole file. The
    // drag cases carry the wording of the --drag option: 9,0 is refused there because the last
    // column is 8.
    const std::vector<Case> cases = {
        {"", "no level or no seed"},
        {"level 5\nplay\n", "line 2: a step before the level and seed lines"},
        {"level 5\nseed 1\nplay\nlevel 6\n", "line 4: level belongs before the first step"},
        {"level 400\nseed 1\n", "line 1: wants a level"},
        {"level 5\nseed -1\n", "line 2: wants a whole number"},
        {"level 5\nseed 1\nframe 10\n", "line 3: wants WIDTHxHEIGHT"},
        {"level 5\nseed 1\ndrag 1,2 9,0\n", "line 3: --drag wants cells"},
        {"level 5\nseed 1\ndrag\n", "line 3: --drag needs at least one cell"},
        {"level 5\nseed 1\nsettle now\n", "line 3: settle takes nothing more"},
        {"level 5\nseed 1\npress\n", "line 3: press wants one button name"},
        {"level 5\nseed 1\nswap 1,2\n", "line 3: unknown step 'swap'"},
    };
    for (const Case& c : cases) {
        Replay replay;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, replay, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

TEST(ReplayWriterTest, ACrashMidDragLeavesAFileThatStillReads) {
    const fs::path file = scratch("crash.txt");
    // The signal ends the process it is raised in, so the writer runs in a child and the parent
    // stays alive to read the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ReplayWriter writer;
        std::string error;
        // _exit leaves at once, without the exit handlers and stdio buffers the child copied from
        // the test program. Code 3 tells the parent that the file could not even be opened.
        if (!writer.open(file.string(), error)) _exit(3);
        writer.startPlay(35, 7, 480, 800);
        writer.step(ReplayStep{ReplayStep::Kind::Play, {}, {}});
        // The finger is never lifted, so the chain is still open when the signal arrives. Both
        // cells must be in the file all the same, as one complete drag line.
        writer.fingerDown(1, 2);
        writer.fingerMoved(2, 2);
        // The sanitizer's report of the signal is expected; keep it out of the test's output.
        std::freopen("/dev/null", "w", stderr);
        raise(SIGSEGV);
        // Reached only if raise returns, which means the signal did not end the process. The
        // parent refuses a 0 for that reason.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by the signal passes, and so does an exit with another code, since a sanitizer may
    // turn the signal into an exit of its own. Only the child's own codes 0 and 3 are refused.
    EXPECT_FALSE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3)) << status;
    const std::string text = readFile(file);
    // The newline in front makes sure the drag starts its own line. The note of the death begins
    // with #, so the parser passes over it and the file still counts two steps, the play and the
    // drag.
    EXPECT_NE(text.find("\ndrag 1,2 2,2\n# died of signal " + std::to_string(SIGSEGV) + "\n"),
              std::string::npos)
        << text;
    Replay replay;
    std::string error;
    ASSERT_TRUE(parseReplay(text, replay, error)) << error;
    EXPECT_EQ(replay.level, 35);
    ASSERT_EQ(replay.steps.size(), 2u);
    EXPECT_EQ(replay.steps[1].cells, (DragCells{{1, 2}, {2, 2}}));
    fs::remove(file);
}

TEST(ReplayWriterTest, ANewPlayStartsTheFileAfresh) {
    const fs::path file = scratch("plays.txt");
    {
        // The writer lives only in this inner block, so it is destroyed before the file is read
        // back.
        ReplayWriter writer;
        std::string error;
        ASSERT_TRUE(writer.open(file.string(), error)) << error;
        writer.startPlay(5, 1, 480, 800);
        // This drag is still open when the second play starts. It belongs to level 5, so neither
        // it nor that level's header may be left in the file.
        writer.fingerDown(0, 0);
        writer.startPlay(6, 2, 480, 800);
        writer.fingerDown(3, 4);
        writer.fingerUp();
        // Each line of a note needs its own #, or the second one would be read as an unknown step.
        writer.note("stopped: two\nlines");
    }
    EXPECT_EQ(readFile(file), "# velmora-sim replay: velmora-sim --replay " + file.string() +
                                  "\nlevel 6\nseed 2\nframe 480x800\ndrag 3,4\n# stopped: two\n# lines\n");
    ReplayWriter writer;
    std::string error;
    EXPECT_FALSE(writer.open((scratch("no-such-dir") / "r.txt").string(), error));
    EXPECT_NE(error.find("cannot write the replay"), std::string::npos) << error;
    fs::remove(file);
}

using SoakFaultTest = QuietSimTest<>;

// Level 10 set up with seed 6 and its play released.
GameScene_Jelly* startInPlay(SimSession& session) {
    SimOptions options;
    options.seed = 6;
    std::string error;
    if (!session.start(options, 10, error)) {
        // ASSERT macros return nothing and so do not fit a function with a result. The failure is
        // recorded here and null is returned, which each caller must check before using the level.
        ADD_FAILURE() << error;
        return nullptr;
    }
    session.advanceUntilPlay();
    return session.game();
}

// A piece put on the board outside every grid slot (as a leak would leave
// one): the next turn plays on, and its check names the stray piece.
TEST_F(SoakFaultTest, AStrayPieceOnTheBoardIsCaughtAfterTheNextTurn) {
    const fs::path file = scratch("stray.txt");
    ReplayWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(file.string(), error)) << error;
    SimSession session;
    SimOptions options;
    options.seed = 4;
    ASSERT_TRUE(session.start(options, 5, error)) << error;
    // The writer gets the same level and seed as the session, so the header describes the play
    // that is really running.
    writer.startPlay(5, 4, 480, 800);
    session.advanceUntilPlay();
    std::mt19937 rng(4);
    // A first turn without a fault shows that the board kept its rules before the stray piece
    // came, so the second turn's fault can be laid to that piece.
    ASSERT_EQ(playSoakTurn(session, rng, &writer).end, SoakTurn::End::Played);

    JellyMode* stray = JellyMode::create(FT_Fruit1);
    ASSERT_NE(stray, nullptr);
    stray->setPosition(-500, -500);
    session.game()->nodeBoard->addChild(stray);
    const SoakTurn turn = playSoakTurn(session, rng, &writer);
    EXPECT_EQ(turn.end, SoakTurn::End::Fault);
    EXPECT_NE(turn.fault.find("the settled board breaks its rules after the chain "), std::string::npos)
        << turn.fault;
    EXPECT_NE(turn.fault.find("a piece of kind 1 on the board sits in 0 grid slots"), std::string::npos)
        << turn.fault;
    EXPECT_FALSE(turn.chain.empty());
    // Both turns are in the file, each chain followed by its wait.
    Replay replay;
    ASSERT_TRUE(parseReplay(readFile(file), replay, error)) << error;
    int drags = 0, settles = 0;
    for (const ReplayStep& step : replay.steps) {
        // The comparison adds 1 or 0, so this counts the steps of one kind.
        drags += step.kind == ReplayStep::Kind::Drag;
        settles += step.kind == ReplayStep::Kind::Settle;
    }
    // A lower bound leaves room for a turn that writes more than one drag, while the waits must
    // come to exactly one for each of the two turns.
    EXPECT_GE(drags, 2);
    EXPECT_EQ(settles, 2);
    // The faulty turn ends with its wait too, so a replay of the file reaches the settled board on
    // which the check failed.
    EXPECT_EQ(replay.steps.back().kind, ReplayStep::Kind::Settle);
    fs::remove(file);
}

// Once the budget has run out the failed dialog covers the board: a random
// move must not go on tapping cells, or the taps land on its buttons.
TEST_F(SoakFaultTest, ARandomMoveLeavesTheBoardAloneOnceInputIsHeld) {
    SimSession session;
    GameScene_Jelly* g = startInPlay(session);
    ASSERT_NE(g, nullptr);
    g->OnBudgetSpent();
    // These steps give the dialog time to open. The two asserts that follow stop the test if input
    // is not held or no dialog is there, since the move would then prove nothing.
    session.step(60);
    ASSERT_TRUE(GameScene_Jelly::blPause);
    const std::vector<DialogFrame_Jelly*> before = openDialogs();
    ASSERT_FALSE(before.empty());
    const std::size_t events = session.events().events().size();

    std::mt19937 rng(6);
    EXPECT_FALSE(playRandomMove(session, rng, 12).played);
    EXPECT_EQ(session.game(), g) << "the level was not set up again";
    EXPECT_EQ(g->GameOverArg, 0);
    EXPECT_EQ(openDialogs(), before);
    EXPECT_EQ(session.events().events().size(), events) << "no button sound, no bridge call";
}

// A turn that finds input held before the failed dialog has opened (the
// reshuffles gave up as play opened) waits for the ending instead of
// calling the board stuck.
TEST_F(SoakFaultTest, ATurnWaitsForAnEndingOnItsWay) {
    SimSession session;
    GameScene_Jelly* g = startInPlay(session);
    ASSERT_NE(g, nullptr);
    g->ShowNoMoreMatch();  // its banner crosses the board before the failed dialog
    ASSERT_TRUE(GameScene_Jelly::blPause);
    ASSERT_FALSE(levelEnded(*g));

    std::mt19937 rng(6);
    // Without a writer the turn is played but not recorded.
    const SoakTurn turn = playSoakTurn(session, rng, nullptr);
    EXPECT_EQ(turn.end, SoakTurn::End::Over) << turn.fault;
    // The level is asked of the session again, so the checks do not rest on the pointer taken
    // before the turn.
    ASSERT_NE(session.game(), nullptr);
    EXPECT_TRUE(levelEnded(*session.game()));
    EXPECT_FALSE(openDialogs().empty());
}

TEST(SoakOptionsTest, SoakAndReplayOptionsAreReadAndTheirMisusesRefused) {
    SimParse ok = parseSimOptions(words("--soak 500 --levels 1-3,35 --seed 9 --out r.txt --dump"));
    ASSERT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.options.soak.turns, 500);
    // The range 1-3 is opened into its levels, and 35 follows in the order written.
    EXPECT_EQ(ok.options.soak.levels, (std::vector<int>{1, 2, 3, 35}));
    EXPECT_EQ(ok.options.soak.out, "r.txt");
    EXPECT_EQ(ok.options.seed, 9);
    // --advance is accepted beside --replay, while the last case below refuses it beside --soak.
    SimParse replay = parseSimOptions(words("--replay r.txt --advance 2 --screenshot s.png"));
    ASSERT_TRUE(replay.ok) << replay.error;
    EXPECT_EQ(replay.options.soak.replayPath, "r.txt");

    struct Case {
        std::string args, reason;
    };
    // The refusals cover bad values, options that only make sense with --soak, and pairs in which
    // two sources of moves, levels or stored state would compete.
    const std::vector<Case> cases = {
        {"--soak 0", "--soak wants a number of turns"},
        {"--soak ten", "--soak wants a number of turns"},
        {"--soak", "--soak needs a value"},
        {"--soak 10 --levels 10-1", "--levels the range '10-1' runs backwards"},
        {"--levels 5", "--levels goes with --soak"},
        {"--level 5 --out r.txt --dump", "--out names the replay of a --soak"},
        {"--soak 10 --replay r.txt", "choose one"},
        {"--soak 10 --level 5", "leave out --level"},
        {"--soak 10 --all", "does not go with --all"},
        {"--soak 10 --drag 1,1", "plays its own moves"},
        {"--replay r.txt --press btNext", "plays its own moves"},
        {"--replay r.txt --store s.db", "fresh store"},
        {"--soak 10 --advance 1", "--advance does not go with --soak"},
    };
    for (const Case& c : cases) {
        SimParse r = parseSimOptions(words(c.args));
        EXPECT_FALSE(r.ok) << c.args;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.args << ": " << r.error;
    }
}

}  // namespace
