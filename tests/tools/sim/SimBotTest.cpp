// Plays to the end: --autoplay, one play's record, and --play's files, the same whatever the number of jobs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/io/FileUtils.h"
#include "game/GameScene_Jelly.h"
#include "tests/tools/sim/QuietSimTest.h"
#include "tests/tools/sim/SimRun.h"
#include "tools/sim/SimBot.h"
#include "tools/sim/SimDialogs.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimSession.h"

using namespace velmora::sim;

namespace {

// Plays levels to their end in two ways: inside this process through playLevelOnce and SimSession,
// and as a separate command line through runSim, judged by exit code, JSON dump and written files.
// The in-process tests sit on the quiet fixture, which silences the log and lets go of the shared
// store between cases. The --play test gives each run its own folder, compares the files as whole
// strings and deletes the folders at its end. A file that cannot be opened reads as an empty
// string, so the header checks after a comparison also prove that the files were there.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path freshFolder(const std::string& name) {
    // The name separates the folders of one test, and the process id separates test runs that
    // share the temp directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("velmora-bot-" + name + std::to_string(getpid()));
    // Only leftovers are removed; the folder is not created here, so the program is handed a path
    // that does not exist yet.
    std::filesystem::remove_all(dir);
    return dir;
}

using SimBotPlay = QuietSimTest<>;

TEST_F(SimBotPlay, APlayEndsWonOrFailedWithItsFigures) {
    SimOptions options;
    options.bot.policy = Policy::Target;
    // Level and play number alone give the seed, playSeed(1, 0) here, so the same play can be
    // repeated from its record.
    const PlayRecord won = playLevelOnce(options, 1, 0);
    EXPECT_EQ(won.end, PlayEnd::Won);
    EXPECT_EQ(won.level, 1);
    EXPECT_EQ(won.seed, playSeed(1, 0));
    EXPECT_GE(won.stars, 1);
    EXPECT_GT(won.turns, 0);
    // The figure has to be the moves left at the moment of winning, because the bonus that follows
    // a win spends the budget down to 0.
    EXPECT_GT(won.left, 0);
    EXPECT_GT(won.score, 0);

    // The first chain every time runs level 5 out of moves.
    options.bot.policy = Policy::First;
    const PlayRecord failed = playLevelOnce(options, 5, 0);
    EXPECT_EQ(failed.end, PlayEnd::Failed);
    EXPECT_EQ(failed.left, 0);
    // rfind with start position 0 can match only at the front, so this tests a prefix: level 5,
    // play 0, its seed, the policy, and 0 for not won.
    EXPECT_EQ(playsCsvRow(failed).rfind("5,0," + std::to_string(playSeed(5, 0)) + ",first,0,", 0), 0u);
}

TEST_F(SimBotPlay, PlaysOnTheSameAssetsKeepTheFileLookUpsOtherSetUpsLookAnew) {
    engine::FileUtils& files = engine::FileUtils::instance();
    // ASSERT_TRUE returns from the function it stands in, so the lambda must return void. The
    // session dies with each call, and only the FileUtils singleton carries state on to the next
    // one.
    auto startLevel = [](const SimOptions& options, int level) {
        SimSession session;
        std::string error;
        ASSERT_TRUE(session.start(options, level, error)) << error;
    };
    SimOptions options;
    options.keepFileLookups = true;
    startLevel(options, 1);
    // The generation serves as a witness: it stays equal while the look-ups are kept and differs
    // once they are set up anew.
    const unsigned long generation = files.lookupGeneration();
    const std::vector<std::string> paths = files.getSearchPaths();
    EXPECT_FALSE(paths.empty());

    // The application launched again adds none of its paths twice.
    startLevel(options, 2);
    EXPECT_EQ(files.lookupGeneration(), generation);
    EXPECT_EQ(files.getSearchPaths(), paths);

    // Another root, other listings or no keeping: set up anew.
    struct Case {
        const char* what;
        void (*change)(SimOptions&);
    };
    // The appended "/." still leads to the same folder, so the level loads as before, but the root
    // differs as a string and that is enough to count as another root.
    const Case cases[] = {
        {"other root", [](SimOptions& o) { o.assetRoot = defaultAssetRoot() + "/."; }},
        {"listings off", [](SimOptions& o) { o.folderListings = false; }},
        {"not kept", [](SimOptions& o) { o.keepFileLookups = false; }},
    };
    for (const Case& c : cases) {
        SimOptions changed = options;
        c.change(changed);
        const unsigned long before = files.lookupGeneration();
        startLevel(changed, 1);
        EXPECT_NE(files.lookupGeneration(), before) << c.what;
        // A new set-up must rebuild the same list of paths, neither adding to the old one nor
        // losing an entry.
        EXPECT_EQ(files.getSearchPaths(), paths) << c.what;
        EXPECT_EQ(files.folderListings(), changed.folderListings) << c.what;
    }
    // The cases after the first start from the default root again, so the changed root must not
    // linger.
    EXPECT_EQ(files.getAssetRoot(), defaultAssetRoot());
}

TEST_F(SimBotPlay, AResultIsTheDialogThatOpensOrABoardThatIsStuck) {
    SimSession session;
    std::string error;
    ASSERT_TRUE(session.start(SimOptions{}, 5, error)) << error;
    session.advanceUntilPlay();
    // The board is the same in both calls; the flag passed by the caller alone turns None into
    // Stuck.
    EXPECT_EQ(detectResult(session, false), PlayEnd::None);
    EXPECT_EQ(detectResult(session, true), PlayEnd::Stuck);
    GameScene_Jelly* g = session.game();
    g->MoveCount = 0;
    g->OnBudgetSpent();
    EXPECT_EQ(detectResult(session, false), PlayEnd::Failed);
    // Nothing but this count changes after the Failed result, so it decides between the two
    // reasons for a lost play.
    g->NoLinkCount = 4;
    EXPECT_EQ(detectResult(session, false), PlayEnd::NoMatch);
}

TEST(SimBotProgram, AutoplayDumpsTheLevelWithItsResultDialogOpen) {
    const SimOutcome r = runSim("--level 5 --seed 3 --autoplay", false);
    ASSERT_EQ(r.code, 0);
    // With exceptions turned off, bad JSON comes back as a discarded value, and the test can show
    // the start of the output instead of ending on a throw.
    const nlohmann::json state = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << r.out.substr(0, 200);
    EXPECT_EQ(state["autoplay"]["result"], "failed");
    EXPECT_GT(state["autoplay"]["turns"].get<int>(), 0);
    ASSERT_FALSE(state["dialogs"].empty());
    EXPECT_EQ(state["dialogs"].back()["class"], "GameOver_Jelly");
    EXPECT_EQ(state["moveCount"], 0);
}

TEST(SimBotProgram, AutoplayTakesAPolicyAndTheStepsAfterItPlayOnItsResult) {
    // The first legal chain loses level 1 with this seed; the target policy wins it, and the
    // press written after --autoplay finds the won dialog it ended on.
    const SimOutcome first = runSim("--level 1 --seed 1 --autoplay", false);
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(nlohmann::json::parse(first.out)["autoplay"]["result"], "failed");
    // The steps run in the order written: the play ends on its won dialog, btNext leaves it, and
    // the four seconds give level 2 time to come up before the state is dumped.
    const SimOutcome won =
        runSim("--level 1 --seed 1 --autoplay --policy target --press btNext --advance 4", false);
    ASSERT_EQ(won.code, 0) << won.out.substr(0, 200);
    const nlohmann::json state = nlohmann::json::parse(won.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << won.out.substr(0, 200);
    EXPECT_EQ(state["autoplay"]["result"], "won");
    EXPECT_EQ(state["scene"], "GAMESCENE");
    EXPECT_EQ(state["level"], 2);
    EXPECT_EQ(state["store"]["VelmoraCurrentLevel"], 2);
    // Steps written before it play first: no dialog is open to press yet.
    EXPECT_EQ(runSim("--level 1 --seed 1 --press btNext --autoplay --policy target", false).code, 1);
}

TEST(SimBotProgram, PlayWritesTheSameRowsWithOneJobOrTwo) {
    const auto one = freshFolder("one"), two = freshFolder("two");
    const std::string levels = "--play 1-3,8,10 --plays 3 --policy random";
    ASSERT_EQ(runSim(levels + " --jobs 1 --out '" + one.string() + "'", false).code, 0);
    ASSERT_EQ(runSim(levels + " --jobs 2 --out '" + two.string() + "'", false).code, 0);
    const std::string plays = readFile(one / "plays.csv");
    EXPECT_EQ(plays, readFile(two / "plays.csv"));
    EXPECT_EQ(readFile(one / "levels.csv"), readFile(two / "levels.csv"));

    std::istringstream rows(plays);
    std::string line;
    std::getline(rows, line);
    EXPECT_EQ(line, "level,play,seed,policy,won,stars,left,score,turns,reshuffles,props,reason");
    int n = 0;
    while (std::getline(rows, line)) {
        ++n;
        // The commas on both sides make the policy match as a whole column.
        EXPECT_NE(line.find(",random,"), std::string::npos) << line;
        // The reason is the last column, so it is the text after the last comma. A play that ended
        // stuck would fail here, as only three endings are accepted.
        const std::string reason = line.substr(line.rfind(',') + 1);
        EXPECT_TRUE(reason == "won" || reason == "failed" || reason == "no-match") << line;
    }
    // 1-3,8,10 names five levels, and three plays of each make 5 * 3 = 15 rows below the header.
    EXPECT_EQ(n, 15);

    std::istringstream summary(readFile(one / "levels.csv"));
    std::getline(summary, line);
    EXPECT_EQ(line, "level,chapter,plays,wins,win_rate,mean_stars,mean_left,d");
    std::getline(summary, line);
    // Level 1 is designed at d = 0.02.
    EXPECT_EQ(line.rfind("1,1,3,", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.rfind(',') + 1), "0.02");
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(readFile(one / "report.png").substr(1, 3), "PNG");
    std::filesystem::remove_all(one);
    std::filesystem::remove_all(two);
}

TEST(SimBotProgram, BadPlayOptionsExitWithTwo) {
    // Among these are a range from level 0, a range that runs backwards, no jobs, a count that is
    // not a number, and options that do not go with --play. Exit code 2 marks a refused command
    // line, unlike the 1 of a step that fails while running.
    for (const char* args : {"--play 0-0", "--play 5-2", "--play 1-3 --policy first", "--play 1 --jobs 0",
                             "--play 1 --plays x", "--play 1 --level 3", "--play 1 --frame 5"}) {
        EXPECT_EQ(runSim(args, false).code, 2) << args;
    }
}

}  // namespace
