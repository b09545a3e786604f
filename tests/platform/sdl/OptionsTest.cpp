// Command-line parsing and default folders of the desktop game.
#include <gtest/gtest.h>

#include <map>

#include "platform/sdl/Options.h"

using namespace velmora::desktop;

namespace {

// Builds a fake environment, so no test depends on the variables of the machine it runs on. The
// lambda keeps its own copy of the map because the pointers it hands out point into those strings;
// capturing the parameter by reference would leave them dangling once this returns. An absent name
// gives null while a name set to nothing gives "", and the tests below rely on that difference.
EnvLookup envOf(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// The ordinary environment for cases that are not about variables. It needs an absolute HOME:
// without one, and without --data-dir, parsing fails for lack of a data folder, whatever option is
// under test.
const EnvLookup kHome = envOf({{"HOME", "/home/ann"}});

}  // namespace

TEST(Options, AcceptedCommandLines) {
    // Mixes both spellings on purpose: most values follow as a separate argument, while --assets
    // carries its value after an equals sign.
    auto r = parseOptions({"--screenshot", "out.png", "--after", "1.5", "--size", "720x1280", "--level", "37",
                           "--data-dir", "/tmp/d", "--assets=/a", "--bridge", "none"},
                          kHome);
    ASSERT_TRUE(r.ok) << r.error;
    const Settings& s = r.settings;
    EXPECT_EQ(s.screenshotPath, "out.png");
    EXPECT_DOUBLE_EQ(s.afterSeconds, 1.5);
    EXPECT_EQ(s.frameWidth, 720);
    EXPECT_EQ(s.frameHeight, 1280);
    EXPECT_EQ(s.level, 37);
    EXPECT_EQ(s.dataDir, "/tmp/d");
    EXPECT_EQ(s.assetRoot, "/a");
    EXPECT_EQ(s.bridge, "none");
    EXPECT_TRUE(s.offscreen());
    // The same option in its two spellings has to give the same setting.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--bridge", "simulated"},
                                                 std::vector<std::string>{"--bridge=simulated"}}) {
        auto sim = parseOptions(args, kHome);
        ASSERT_TRUE(sim.ok) << sim.error;
        EXPECT_EQ(sim.settings.bridge, "simulated");
    }
    EXPECT_EQ(parseOptions({}, kHome).settings.bridge, "none");
    EXPECT_NE(usageText().find("simulated"), std::string::npos);

    // With no arguments the defaults hold. Level 0 can only mean that none was asked for, since
    // --level itself takes 1 to 350, and the data folder is derived from HOME.
    auto plain = parseOptions({}, kHome);
    ASSERT_TRUE(plain.ok);
    EXPECT_FALSE(plain.settings.offscreen());
    EXPECT_FALSE(plain.settings.emulatesFrame());
    EXPECT_EQ(plain.settings.level, 0);
    EXPECT_EQ(plain.settings.dataDir, "/home/ann/.local/share/velmora");

    auto help = parseOptions({"--help"}, kHome);
    ASSERT_TRUE(help.ok);
    EXPECT_TRUE(help.settings.help);
}

// The option beats the variable, and an empty variable counts as unset. In the last case the
// variable holds the invalid "fast", yet parsing succeeds because --renderer has already decided.
TEST(Options, RendererFromTheCommandLineOverTheEnvironment) {
    struct Case {
        std::vector<std::string> args;
        const char* env;  // VELMORA_RENDERER, null for unset
        RendererMode want;
    };
    const Case cases[] = {
        {{}, nullptr, RendererMode::Auto},
        {{"--renderer", "software"}, nullptr, RendererMode::Software},
        {{"--renderer=opengl"}, nullptr, RendererMode::OpenGL},
        {{}, "software", RendererMode::Software},
        {{}, "", RendererMode::Auto},
        {{"--renderer", "auto"}, "opengl", RendererMode::Auto},
        {{"--renderer", "software"}, "fast", RendererMode::Software},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> vars{{"HOME", "/home/ann"}};
        // A null leaves the name out of the map altogether, so the lookup answers null; the ""
        // case is stored and comes back as an empty string.
        if (c.env) vars["VELMORA_RENDERER"] = c.env;
        auto r = parseOptions(c.args, envOf(vars));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.settings.renderer, c.want) << (c.env ? c.env : "-");
    }
    // The same "fast" with no option to override it is an error, and the message has to name the
    // variable because nothing on the command line points to it.
    auto bad = parseOptions({}, envOf({{"VELMORA_RENDERER", "fast"}}));
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("VELMORA_RENDERER"), std::string::npos) << bad.error;

    auto stats = parseOptions({"--stats"}, kHome);
    ASSERT_TRUE(stats.ok);
    EXPECT_TRUE(stats.settings.stats);
    EXPECT_FALSE(parseOptions({}, kHome).settings.stats);
    EXPECT_NE(usageText().find("--renderer"), std::string::npos);
    EXPECT_NE(usageText().find("--stats"), std::string::npos);
}

// The whole renderer string decides, not one loose word. "LLVM" also appears in the Radeon name,
// which is a real GPU, and ANGLE fronts both SwiftShader and a GeForce, so neither word may count
// alone. An empty name is not taken for software.
TEST(Options, SoftwareRasterisersAreToldFromRealGpus) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Gallium 0.4 on softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa swrast", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"", false},
    };
    for (const auto& [name, soft] : cases) EXPECT_EQ(isSoftwareRasteriser(name), soft) << name;
}

TEST(Options, RejectedCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // The values sit just past the limits: 8193 is one too wide, 351 one level too high and 0 one
    // too low. "720x1280junk" and "7a" begin with a valid number, so a parser that stops at the
    // first odd character would accept them. "nan" compares false with everything, so a bare check
    // for less than zero would let it through.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"stray"}, "unknown option 'stray'"},
        {{"--size"}, "--size needs a value"},
        {{"--size", "720"}, "WIDTHxHEIGHT"},
        {{"--size", "0x800"}, "WIDTHxHEIGHT"},
        {{"--size", "720x-5"}, "WIDTHxHEIGHT"},
        {{"--size", "720x1280junk"}, "WIDTHxHEIGHT"},
        {{"--size", "8193x800"}, "WIDTHxHEIGHT"},
        {{"--level", "0"}, "1 to 350"},
        {{"--level", "351"}, "1 to 350"},
        {{"--level", "7a"}, "1 to 350"},
        {{"--screenshot", "a.png", "--after", "-1"}, "--after wants seconds"},
        {{"--screenshot", "a.png", "--after", "nan"}, "--after wants seconds"},
        {{"--after", "2"}, "only makes sense with --screenshot"},
        {{"--bridge", "jni"}, "none or simulated"},
        {{"--screenshot="}, "needs a file name"},
        {{"--help=yes"}, "takes no value"},
        {{"--stats=1"}, "takes no value"},
        {{"--renderer", "vulkan"}, "auto, software or opengl"},
    };
    for (const auto& c : cases) {
        // Only rebuilds the command line, so a failure shows which case it came from.
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        auto r = parseOptions(c.args, kHome);
        EXPECT_FALSE(r.ok) << joined;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << joined << "-> " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
    }
}

// Each case checks the folder function and the parser together: an absolute XDG_DATA_HOME wins,
// then an absolute HOME, and otherwise the folder is empty and parsing has to fail.
TEST(Options, DataFolderFollowsXdg) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* folder;  // empty: none, --data-dir is needed
    } cases[] = {
        {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/ann"}}, "/x/data/velmora"},
        {{{"XDG_DATA_HOME", "/x/data"}}, "/x/data/velmora"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {{{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/velmora"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/velmora"},
        // Nothing absolute: no folder relative to wherever the game started.
        {{}, ""},
        {{{"HOME", ""}}, ""},
        {{{"HOME", "ann"}, {"XDG_DATA_HOME", "rel"}}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultDataDir(envOf(c.env)), c.folder);
        auto parsed = parseOptions({}, envOf(c.env));
        // An empty expected folder doubles as the expectation that parsing is refused.
        EXPECT_EQ(parsed.ok, c.folder[0] != '\0') << c.folder;
        // The checks below apply only to environments that yield no folder.
        if (parsed.ok) continue;
        // Refused in one line that says what to do.
        EXPECT_NE(parsed.error.find("HOME"), std::string::npos) << parsed.error;
        EXPECT_NE(parsed.error.find("--data-dir DIR"), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
        // --data-dir needs no environment, and --help still answers.
        auto given = parseOptions({"--data-dir", "/tmp/d"}, envOf(c.env));
        ASSERT_TRUE(given.ok) << given.error;
        EXPECT_EQ(given.settings.dataDir, "/tmp/d");
        EXPECT_TRUE(parseOptions({"--help"}, envOf(c.env)).ok);
    }
}

TEST(Options, AssetFolderChoice) {
    // Stands in for the disk: just these two folders exist, so the result does not depend on what
    // is installed.
    auto exists = [](const std::string& p) { return p == "/build/assets" || p == "/opt/velmora/assets"; };
    // Both candidates exist here, so the order of the list decides; in the next line the first is
    // missing and the second is taken.
    EXPECT_EQ(chooseAssetRoot("", {"/build/assets", "/opt/velmora/assets"}, exists).path, "/build/assets");
    EXPECT_EQ(chooseAssetRoot("", {"/gone", "/opt/velmora/assets"}, exists).path, "/opt/velmora/assets");

    // When nothing exists the last candidate is still returned as the path, so a caller has to
    // look at found and not at whether path is empty.
    auto none = chooseAssetRoot("", {"/gone", "/also/gone"}, exists);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.path, "/also/gone");

    // The candidate /build/assets does exist here, which proves that a folder named by the user
    // shuts out the list even when it is missing.
    auto explicitMissing = chooseAssetRoot("/mine", {"/build/assets"}, exists);
    EXPECT_FALSE(explicitMissing.found);
    EXPECT_EQ(explicitMissing.path, "/mine");  // never falls back behind the user's back
}
