// velmora-sim --launch: the application's own start, the loading screen, then the menu and on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// The dump of a run with args (stderr dropped); discarded when it failed.
nlohmann::json dumpOf(const std::string& args, int* code = nullptr) {
    // The path sits in single quotes so the shell keeps it as one word, while args stays bare so
    // the shell splits it into options.
    std::string cmd = "'" VELMORA_SIM_EXE "' " + args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return nlohmann::json::value_t::discarded;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // pclose waits for the program to end. A run killed by a signal gives -1, which matches none
    // of the exit codes the tests expect.
    int status = pclose(p);
    if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // With exceptions off, empty or broken output becomes a discarded value, so callers can check
    // the exit code first.
    return nlohmann::json::parse(out, nullptr, false);
}

// An event matches only as a whole: an extra key or a different argument makes it unequal, but its
// place in the list does not matter. The state must hold "events", because a const lookup cannot
// add a missing key.
bool hasEvent(const nlohmann::json& state, const nlohmann::json& event) {
    const nlohmann::json& events = state["events"];
    return std::find(events.begin(), events.end(), event) != events.end();
}

}  // namespace

TEST(SimLaunch, StartsOnTheLoadingScreenAndReachesTheMenu) {
    struct Case {
        const char* steps;
        const char* scene;
        bool menuMusic;
    } cases[] = {
        {"", "LOADSCENE", false},
        {"--advance 1", "LOADSCENE", false},
        {"--advance 1.5", "Menu_Scene", true},
        // Options apply in order: a press waits for the screen it is given on.
        {"--advance 1 --advance 1 --press btRate", "Menu_Scene", true},
        {"--advance 2 --press btPlay --advance 0.1", "LevelBigScrollScene", true},
    };
    // Each case starts a new process, so no screen or event carries over from the one before.
    for (const Case& c : cases) {
        int code = -1;
        nlohmann::json state = dumpOf(std::string("--launch ") + c.steps + " --dump", &code);
        ASSERT_EQ(code, 0) << c.steps;
        ASSERT_FALSE(state.is_discarded()) << c.steps;
        EXPECT_EQ(state["scene"], c.scene) << c.steps;
        EXPECT_FALSE(state.contains("cells")) << c.steps;
        EXPECT_EQ(hasEvent(state, {{"music", "menumusic.mp3"}, {"loop", true}}), c.menuMusic) << c.steps;
        // No level has been built.
        EXPECT_EQ(state["store"].contains("VelmoraCurrentLevel"), false) << c.steps;
    }
    nlohmann::json rated = dumpOf("--launch --advance 2 --press btRate --dump");
    EXPECT_TRUE(hasEvent(rated, {{"bridge", "on_Rate"}, {"args", nlohmann::json::array()}}))
        << rated["events"];
    EXPECT_EQ(rated["store"]["VelmoraRate"], 1);
}

TEST(SimLaunch, RefusesALevelBesideIt) {
    for (const char* args : {"--launch --level 3 --dump", "--launch --all"}) {
        int code = -1;
        dumpOf(args, &code);
        EXPECT_EQ(code, 2) << args;
    }
    // An unknown button passes the command line and fails only during the run, hence 1 here and 2
    // for the refused option mixes above.
    int code = -1;
    dumpOf("--launch --press btNothing --dump", &code);
    EXPECT_EQ(code, 1);
}
