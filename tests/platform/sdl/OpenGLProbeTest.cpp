// The auto renderer's OpenGL probe: its child asks only when let go, its
// answer is kept in the data folder under a key of what decides it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "platform/sdl/RendererChoice.h"

using namespace velmora::desktop;
namespace fs = std::filesystem;

namespace {

class OpenGLProbeTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velmora-probe-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(library()) << "libraries";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string library() const { return (dir_ / "ld.so.cache").string(); }
    std::string key(std::map<std::string, std::string> vars) const {
        return probeCacheKey(
            [&vars](const char* name) -> const char* {
                auto it = vars.find(name);
                return it == vars.end() ? nullptr : it->second.c_str();
            },
            library());
    }
    fs::path dir_;
};

TEST_F(OpenGLProbeTest, TheKeyFollowsTheDisplayTheDriverSettingsAndTheInstalledLibraries) {
    const std::string base = key({{"DISPLAY", ":0"}});
    EXPECT_EQ(base, key({{"DISPLAY", ":0"}, {"HOME", "/elsewhere"}})) << "unrelated settings";
    EXPECT_NE(base, key({{"DISPLAY", ":1"}}));
    EXPECT_NE(base, key({{"DISPLAY", ":0"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}}));
    EXPECT_NE(base, key({{"DISPLAY", ":0"}, {"__GLX_VENDOR_LIBRARY_NAME", "nvidia"}}));
    // A driver installed: the loader's cache is written anew.
    fs::last_write_time(library(), fs::last_write_time(library()) + std::chrono::seconds(5));
    EXPECT_NE(base, key({{"DISPLAY", ":0"}}));
}

TEST_F(OpenGLProbeTest, AnAnswerIsReadBackOnlyForItsKey) {
    const std::string folder = (dir_ / "data").string();  // made on storing
    std::string answer = "unchanged";
    EXPECT_FALSE(readProbeAnswer(folder, "k1", answer));
    ASSERT_TRUE(storeProbeAnswer(folder, "k1", "Mesa Intel(R) UHD Graphics"));
    EXPECT_TRUE(readProbeAnswer(folder, "k1", answer));
    EXPECT_EQ(answer, "Mesa Intel(R) UHD Graphics");
    EXPECT_FALSE(readProbeAnswer(folder, "k2", answer));
    // A second answer replaces the first; line breaks cannot forge a key.
    ASSERT_TRUE(storeProbeAnswer(folder, "k2", "llvmpipe\nk1"));
    EXPECT_FALSE(readProbeAnswer(folder, "k1", answer));
    EXPECT_TRUE(readProbeAnswer(folder, "k2", answer));
    EXPECT_EQ(answer, "llvmpipe k1");
    // A torn file reads as no answer.
    std::ofstream(fs::path(folder) / "renderer-probe.txt", std::ios::trunc) << "k2";
    EXPECT_FALSE(readProbeAnswer(folder, "k2", answer));
}

TEST_F(OpenGLProbeTest, AFolderThatCannotBeMadeKeepsNoAnswerAndNothingBreaks) {
    // Under a plain file no folder can be made, whoever runs this.
    const std::string folder = (dir_ / "ld.so.cache" / "data").string();
    EXPECT_FALSE(storeProbeAnswer(folder, "k", "llvmpipe"));
    std::string answer;
    EXPECT_FALSE(readProbeAnswer(folder, "k", answer));
}

TEST_F(OpenGLProbeTest, TheChildAsksOnlyOnceLetGoAndAlwaysComesBack) {
    OpenGLProbe probe;
    ASSERT_TRUE(probe.start());
    EXPECT_TRUE(probe.started());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(probe.poll()) << "still waiting for the go-ahead";
    probe.release(2000);
    // An answer, or none (no display here), within the time given.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!probe.poll() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(probe.done());
    EXPECT_TRUE(probe.poll());
}

TEST_F(OpenGLProbeTest, AProbeNeverLetGoEndsWithItsOwner) {
    auto start = std::chrono::steady_clock::now();
    {
        OpenGLProbe probe;
        ASSERT_TRUE(probe.start());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
