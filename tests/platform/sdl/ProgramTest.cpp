// The velmora program itself: off-screen screenshots and its error lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/io/Image.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program as a child process and judges it by exit code, printed text and the
// picture it writes. The fixture makes a temporary folder for each test and keeps the matching
// folder options in common; run() adds them to a shell command and returns an Outcome. One test
// decodes screenshots and samples pixels, the other provokes failures and checks their messages.
struct Outcome {
    int code = -1;
    std::string output;  // stdout and stderr
};

// The command goes through a shell: env is a prefix such as "env -u HOME", and callers put quotes
// around paths in args. The program's stderr is joined to its stdout because popen reads just one
// stream.
Outcome run(const std::string& env, const std::string& args) {
    std::string cmd = env + " '" VELMORA_EXE "' " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.output += buf;
    // Output is read to its end first; closing early could stop a child that is still writing.
    int status = pclose(p);
    // A child ended by a signal has no exit code, so it gets -1, which no test expects.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("velmora-program-" + std::to_string(::getpid()));
        // The assets folder exists but stays empty, so the screenshots must come out without any
        // asset files.
        fs::create_directories(dir / "assets");
        common = " --assets '" + (dir / "assets").string() + "' --data-dir '" + (dir / "data").string() + "'";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string common;
};

}  // namespace

TEST_F(Program, ScreenshotIsAPngOfTheFrameSize) {
    struct Case {
        const char* size;  // --size value, or empty for the default frame
        int width, height;
    };
    const Case cases[] = {{"", 480, 800}, {"360x640", 360, 640}, {"800x1280", 800, 1280}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        fs::path out = dir / "shot.png";
        // Without this, a picture left by the previous case could hide a run that wrote nothing.
        fs::remove(out);
        std::string size = c.size[0] ? std::string(" --size ") + c.size : "";
        // No display at all: the off-screen mode must not need one.
        Outcome r = run("env -u DISPLAY -u WAYLAND_DISPLAY",
                        "--screenshot '" + out.string() + "' --after 1" + size + common);
        ASSERT_EQ(r.code, 0) << r.output;
        engine::Image image;
        ASSERT_TRUE(image.loadFile(out.string())) << image.error();
        EXPECT_EQ(image.format(), engine::Image::Format::Png);
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
        // The demo's pastel background fills the top-left corner.
        const uint8_t* p = image.pixels().data();
        // The casts make a failure print numbers, as gtest shows uint8_t values as characters.
        EXPECT_EQ(int(p[0]), 255);
        EXPECT_EQ(int(p[1]), 228);
        EXPECT_EQ(int(p[2]), 236);
        // The fruit sits in the middle of the board, in the frame's centre.
        const uint8_t* mid = &image.pixels()[(std::size_t(c.height / 2) * c.width + c.width / 2) * 4];
        // Pixels take four bytes, row by row: for 480x800 the centre starts at (400 * 480 + 240) *
        // 4 = 768960. Loose bounds ask for strong red and little blue, not an exact shade.
        EXPECT_GT(int(mid[0]), 150);
        EXPECT_LT(int(mid[2]), 120);
    }
}

TEST_F(Program, FailuresSayWhatWentWrongInOneLine) {
    struct Case {
        const char* name;
        std::string env, args;
        int code;
        std::string mentions;
    };
    const std::string missing = (dir / "no-such-assets").string();
    const Case cases[] = {
        {"bad option", "", "--frobnicate", 2, "unknown option '--frobnicate'"},
        {"bad size", "", "--size 12", 2, "WIDTHxHEIGHT"},
        {"unknown bridge", "", "--bridge jni", 2, "none or simulated"},
        {"missing assets", "", "--screenshot x.png --assets '" + missing + "'", 1, missing},
        {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", common, 1, "no display found"},
        {"no X server", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", common, 1, "--screenshot"},
        // SDL falls back to an invisible driver; its reason for the named display is given.
        // (That fall-back leaves one of libdbus's allocations behind, which is not ours.)
        {"display gone",
         "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9731 "
         "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0",
         common, 1, "no display found (DISPLAY=:9731: "},
        {"unwritable picture", "", "--screenshot '" + (dir / "nope" / "x.png").string() + "'" + common, 1,
         (dir / "nope" / "x.png").string()},
        {"no home", "env -u HOME -u XDG_DATA_HOME", "--screenshot x.png", 2, "pass --data-dir DIR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome r = run(c.env, c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
        // Our own message is one line (libraries may add theirs).
        EXPECT_EQ(r.output.find("velmora: "), r.output.rfind("velmora: ")) << r.output;
        EXPECT_EQ(r.output.find('\n', r.output.find("velmora: ")), r.output.size() - 1) << r.output;
    }
    Outcome help = run("", "--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--screenshot FILE.png"), std::string::npos);
}
