// The desktop program runs the game: --level opens that level and the save lives in --data-dir.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/io/Image.h"
#include "engine/store/Store.h"
#include "tests/game/MapFaultAssets.h"

namespace fs = std::filesystem;

namespace {

// Runs the program; its standard error goes to *errors when given.
int run(const std::string& args, std::string* errors = nullptr) {
    std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u VELMORA_DEBUG '" VELMORA_EXE "' " + args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        if (errors) errors->append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(DesktopGame, LevelOptionOpensTheLevelAndTheSaveKeepsIt) {
    // The process id keeps parallel runs apart, and clearing the directory first removes what a
    // run that stopped at a failed ASSERT left behind.
    fs::path dir = fs::temp_directory_path() / ("velmora-desktop-game-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string common = " --assets '" VELMORA_ASSET_ROOT "' --data-dir '" + (dir / "data").string() + "'";
    fs::path shot = dir / "level35.png";

    ASSERT_EQ(run("--screenshot '" + shot.string() + "' --after 1 --level 35" + common), 0);
    engine::Image image;
    ASSERT_TRUE(image.loadFile(shot.string())) << image.error();
    EXPECT_EQ(image.width(), 480);
    EXPECT_EQ(image.height(), 800);
    // The level is drawn: background, HUD and fruit, not one flat colour.
    std::set<uint32_t> colours;
    const auto& px = image.pixels();
    // Takes every 97th pixel at four bytes each, about 3959 samples of the 384000. As 97 does not
    // divide the width of 480, the samples wander over the columns instead of staying in a few.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4 * 97)
        colours.insert(px[i] | px[i + 1] << 8 | px[i + 2] << 16);
    EXPECT_GT(colours.size(), 50u);

    fs::path save = dir / "data" / "velmora.db";
    ASSERT_TRUE(fs::exists(save));
    // The default of -1 tells a key that was never written from a stored level.
    EXPECT_EQ(engine::Store::open(save.string())->getInteger("VelmoraCurrentLevel", -1), 35);

    // Without --level the game starts at its loading screen, and the save stays.
    ASSERT_EQ(run("--screenshot '" + shot.string() + "' --after 0.1" + common), 0);
    auto store = engine::Store::open(save.string());
    EXPECT_EQ(store->getInteger("VelmoraCurrentLevel", -1), 35);
    EXPECT_EQ(store->getInteger("VelmoraBackgroundMusic", -1), 1);
    fs::remove_all(dir);
}

// From the loading screen to the main menu, and into a level: nothing on stderr but on --debug.
TEST(DesktopGame, ANormalStartWritesNothingOnStderr) {
    fs::path dir = fs::temp_directory_path() / ("velmora-desktop-quiet-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string common = " --assets '" VELMORA_ASSET_ROOT "' --data-dir '" + (dir / "data").string() +
                         "' --screenshot '" + (dir / "shot.png").string() + "'";
    for (const char* args : {" --after 2", " --after 1 --level 5"}) {
        std::string errors;
        ASSERT_EQ(run(std::string(args) + common, &errors), 0) << errors;
        EXPECT_EQ(errors, "") << args;
    }
    std::string errors;
    ASSERT_EQ(run(" --after 2 --debug" + common, &errors), 0) << errors;
    EXPECT_NE(errors.find("x:1.000000  y:1.000000"), std::string::npos) << errors;
    fs::remove_all(dir);
}

TEST(DesktopGame, ALevelWhoseMapIsMissingOrBrokenStopsWithTheReason) {
    fs::path dir = fs::temp_directory_path() / ("velmora-desktop-maps-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::path assets = makeAssetsWithMapFaults(dir);
    std::string common = " --assets '" + assets.string() + "' --data-dir '" + (dir / "data").string() +
                         "' --screenshot '" + (dir / "shot.png").string() + "' --after 0.1";
    struct Case {
        int level;
        // For the broken map only the file name and colon are compared, so the parser's own
        // wording may change freely.
        const char* reason;
    } cases[] = {{35, "Lev035.tmx not found"}, {36, "Lev036.tmx: "}};
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_EQ(run("--level " + std::to_string(c.level) + common, &errors), 1) << c.level;
        // The program's own last line names the level and why.
        std::string last = errors.substr(errors.rfind("velmora: "));
        // With a start position of 0, rfind can match only at the very beginning, so a result of 0
        // means the line has this prefix.
        EXPECT_EQ(last.rfind("velmora: level " + std::to_string(c.level) + " cannot be set up: ", 0), 0u)
            << errors;
        EXPECT_NE(last.find(c.reason), std::string::npos) << errors;
        // Has to be checked before the level 37 run, which is given the same screenshot path.
        EXPECT_FALSE(fs::exists(dir / "shot.png"));
    }
    // The next level's map is there: it plays.
    EXPECT_EQ(run("--level 37" + common), 0);
    fs::remove_all(dir);
}

// A node file a screen cannot do without ends the program with one line
// naming it, instead of a crash or a loading screen that never ends.
TEST(DesktopGame, ABrokenMenuOrHudNodeFileStopsWithTheFileNamed) {
    fs::path dir = fs::temp_directory_path() / ("velmora-desktop-nodes-" + std::to_string(getpid()));
    fs::remove_all(dir);
    struct Case {
        const char* what;
        const char* file;
        const char* level;  // the --level option, or none
        const char* line;
    } cases[] = {
        {"menu", "csb_ui/ui_menu/Layer.csb", "",
         "velmora: the main menu cannot be built: Layer.csb cannot be built"},
        {"hud", "csb_ui/ui_ding/gameDing.csb", " --level 35",
         "velmora: level 35 cannot be set up: its HUD gameDing.csb cannot be built"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path assets = makeAlteredAssets(dir / c.what, {{c.file, std::string("{ not a node file")}});
        std::string errors;
        // Long enough for the start-up loading screen to hand over to the menu.
        EXPECT_EQ(run(std::string("--screenshot '") + (dir / "shot.png").string() + "' --after 6" + c.level +
                          " --assets '" + assets.string() + "' --data-dir '" + (dir / "data").string() + "'",
                      &errors),
                  1);
        const std::size_t last = errors.rfind("velmora: ");
        ASSERT_NE(last, std::string::npos) << errors;
        EXPECT_EQ(errors.compare(last, std::string(c.line).size(), c.line), 0) << errors;
        EXPECT_FALSE(fs::exists(dir / "shot.png"));
    }
    fs::remove_all(dir);
}

TEST(DesktopGame, TheSimulatedJavaSideIsTheOneAsked) {
    fs::path dir = fs::temp_directory_path() / ("velmora-desktop-bridge-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string common = " --assets '" VELMORA_ASSET_ROOT "' --data-dir '" + (dir / "data").string() +
                         "' --screenshot '" + (dir / "shot.png").string() + "' --after 0.5 --level 35";
    std::string simulated, none;
    ASSERT_EQ(run("--bridge simulated" + common, &simulated), 0) << simulated;
    // The simulated side logs each of these calls to standard error, which run collects; the 35 is
    // the level given on the command line.
    EXPECT_NE(simulated.find("simulated Java side: on_FullScreen()V"), std::string::npos) << simulated;
    EXPECT_NE(simulated.find("simulated Java side: RunGameStart(I)V 35"), std::string::npos) << simulated;
    ASSERT_EQ(run("--bridge none" + common, &none), 0) << none;
    EXPECT_EQ(none.find("simulated Java side"), std::string::npos) << none;
    fs::remove_all(dir);
}
