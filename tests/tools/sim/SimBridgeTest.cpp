// velmora-sim's Java side: the answers file, --bridge, and answers on the sim's clock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/Clock.h"
#include "services/BridgeTimer.h"
#include "services/Tarn_AdSDK.h"
#include "tools/sim/SimBridge.h"
#include "tools/sim/SimOptions.h"

using namespace velmora::sim;

namespace {

// The answer of a query through a backend.
int ask(BridgeBackend& backend, const char* method, std::vector<BridgeArg> args = {}) {
    // The signature follows from the arguments: none gives "()I", otherwise "(I)I". A call may
    // therefore pass one int at most, as hasNative does with its placement kind.
    return backend.callStatic(strPackNameSDK, method, args.empty() ? "()I" : "(I)I", args);
}

TEST(SimBridgeAnswers, AGoodFileSetsEachQueryAndTheVideoReport) {
    BridgeAnswersFile file;
    std::string error;
    // The text mixes in a comment, a blank line, indentation, repeated spaces and a carriage
    // return, none of which may change an answer. It also gives videoOK twice, and the later line
    // has to win.
    ASSERT_TRUE(
        parseBridgeAnswers("# a video is ready\n"
                           "hasVideo 1\n"
                           "\n"
                           "  hasGif   0  \r\n"
                           "hasNative 1\n"
                           "hasNative 3 0\n"
                           "hasIcon 1\n"
                           "hasMore 7\n"
                           "videoOK never\n"
                           "videoOK after 2.5\n",
                           file, error))
        << error;
    // videoGiven says that a videoOK line was present, while videoSeconds is filled only for the
    // "after" form. The dereference below relies on that form having come last.
    ASSERT_TRUE(file.videoGiven);
    EXPECT_DOUBLE_EQ(*file.videoSeconds, 2.5);

    // The timer reads a manual clock, so a scheduled report stays pending until a test advances
    // the clock and calls runDue().
    auto timer = std::make_shared<SteppedBridgeTimer>(std::make_shared<engine::ManualClock>());
    auto backend = makeSimAnswerer("none", &file, timer);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(ask(*backend, "hasVideo"), 1);
    EXPECT_EQ(ask(*backend, "hasGif"), 0);
    EXPECT_EQ(ask(*backend, "hasIcon"), 1);
    EXPECT_EQ(ask(*backend, "hasMore"), 7);
    // Kind 2 has no line of its own and falls back to the general "hasNative 1", while kind 3 gets
    // the 0 written for it.
    EXPECT_EQ(ask(*backend, "hasNative", {BridgeArg::ofInt(2)}), 1);
    EXPECT_EQ(ask(*backend, "hasNative", {BridgeArg::ofInt(3)}), 0);
    backend->callStatic(strPackNameSDK, "play_Video", "()V", {});
    // The call reports nothing by itself; it leaves one report waiting on the timer.
    EXPECT_EQ(timer->pending(), 1u);

    BridgeAnswersFile never;
    // The reverse order shows that the last line wins either way. "never" still counts as given,
    // which keeps it apart from a file that says nothing about the video.
    ASSERT_TRUE(parseBridgeAnswers("videoOK after 1\nvideoOK never", never, error)) << error;
    EXPECT_TRUE(never.videoGiven);
    EXPECT_FALSE(never.videoSeconds.has_value());
}

TEST(SimBridgeAnswers, ABadLineIsNamedByNumberAndText) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"hasVideo 1\nhasFoo 1\n", "2: bad line 'hasFoo 1': unknown query 'hasFoo'"},
        {"hasVideo\n", "1: bad line 'hasVideo': hasVideo wants one value"},
        {"hasVideo 1 2\n", "1: bad line 'hasVideo 1 2': hasVideo wants one value"},
        {"hasGif yes\n", "1: bad line 'hasGif yes': the answer must be a whole number, not 'yes'"},
        {"hasMore 1.5\n", "the answer must be a whole number, not '1.5'"},
        {"hasIcon 99999999999\n", "the answer must be a whole number"},
        {"hasNative 5 1\n", "1: bad line 'hasNative 5 1': hasNative's placement kind is 1 to 4, not '5'"},
        {"hasNative x 1\n", "placement kind is 1 to 4, not 'x'"},
        {"hasNative\n", "hasNative wants a value, or a placement kind and a value"},
        {"hasNative 1 2 3\n", "hasNative wants a value, or a placement kind and a value"},
        {"# fine\n\nvideoOK soon\n", "3: bad line 'videoOK soon': videoOK wants 'after SECONDS'"},
        {"videoOK after\n", "videoOK wants 'after SECONDS'"},
        {"videoOK after -1\n", "videoOK wants 'after SECONDS'"},
        {"videoOK after 3601\n", "videoOK wants 'after SECONDS'"},
        {"videoOK after 2s\n", "videoOK wants 'after SECONDS'"},
        {"videoOK never ever\n", "videoOK wants 'after SECONDS'"},
    };
    for (const Case& c : cases) {
        BridgeAnswersFile file;
        std::string error;
        EXPECT_FALSE(parseBridgeAnswers(c.text, file, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
        // The message quotes the bad line without its line break, so it stays a single line even
        // when the text has several.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(SimBridgeAnswers, TheFileIsReadFromItsPathAndErrorsNameIt) {
    namespace fs = std::filesystem;
    const fs::path path =
        fs::temp_directory_path() / ("velmora-answers-" + std::to_string(::getpid()) + ".txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << "hasVideo 1\nhasVideo one\n";
    SimOptions options;
    options.bridgeAnswersPath = path.string();
    std::string error;
    EXPECT_FALSE(loadSimBridgeAnswers(options, error));
    EXPECT_EQ(error,
              path.string() + ":2: bad line 'hasVideo one': the answer must be a whole number, not 'one'");
    // A file with one bad line sets nothing, not even the good answer from the line before it.
    EXPECT_FALSE(options.bridgeAnswers.has_value());

    std::ofstream(path) << "hasVideo 1\n";
    ASSERT_TRUE(loadSimBridgeAnswers(options, error)) << error;
    ASSERT_TRUE(options.bridgeAnswers.has_value());
    EXPECT_EQ(options.bridgeAnswers->answers.size(), 1u);

    fs::remove(path);
    EXPECT_FALSE(loadSimBridgeAnswers(options, error));
    EXPECT_EQ(error, path.string() + ": cannot be read");
    // No file asked for: nothing to read.
    options.bridgeAnswersPath.clear();
    EXPECT_TRUE(loadSimBridgeAnswers(options, error));
    // The earlier successful load had filled this in, so the answers must not survive into loads
    // that bring none.
    EXPECT_FALSE(options.bridgeAnswers.has_value());
}

// Only a regular file of an answers file's size is read: a device that
// never ends, a FIFO that waits for a writer or a folder is refused at once.
TEST(SimBridgeAnswers, AnythingButASmallRegularFileIsRefusedAtOnce) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("velmora-answers-" + std::to_string(::getpid()));
    // A leftover from an earlier run would make mkfifo fail, because it refuses a path that
    // already exists.
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // One mebibyte of '#' begins like a comment, so the expected complaint is about the size and
    // not about a bad line.
    std::ofstream(dir / "large") << std::string(1024 * 1024, '#');
    const struct {
        // The path is held as a string of its own because most rows build it from temporaries that
        // are gone after the initialisation.
        std::string path;
        const char* reason;
    } cases[] = {
        {"/dev/zero", "not a regular file"},
        {(dir / "fifo").string(), "not a regular file"},
        {(dir / "folder").string(), "not a regular file"},
        {(dir / "large").string(), "larger than any answers file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SimOptions options;
        options.bridgeAnswersPath = c.path;
        std::string error;
        EXPECT_FALSE(loadSimBridgeAnswers(options, error));
        // The error has to start with the path, which rfind at position 0 checks; the reason may
        // stand anywhere after it.
        EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_FALSE(options.bridgeAnswers.has_value());
    }
    fs::remove_all(dir);
}

TEST(SimBridgeAnswers, TheFileGoesOverTheSimulatedSidesAnswers) {
    auto clock = std::make_shared<engine::ManualClock>();
    auto timer = std::make_shared<SteppedBridgeTimer>(clock);
    // With neither a simulated side nor a file there is nobody to answer, and the result is a null
    // pointer that a caller has to expect.
    EXPECT_EQ(makeSimAnswerer("none", nullptr, timer), nullptr);

    auto simulated = makeSimAnswerer("simulated", nullptr, timer);
    ASSERT_NE(simulated, nullptr);
    for (const char* query : {"hasVideo", "hasGif", "hasIcon", "hasMore"})
        EXPECT_EQ(ask(*simulated, query), 1);
    simulated->callStatic(strPackNameSDK, "play_Video", "()V", {});
    // The simulated video reports after one second: at 0.99 nothing is due, and the further 0.01
    // reaches 1.00 and runs exactly one report.
    clock->advance(0.99);
    EXPECT_EQ(timer->runDue(), 0);
    clock->advance(0.01);
    EXPECT_EQ(timer->runDue(), 1);

    BridgeAnswersFile file;
    std::string error;
    ASSERT_TRUE(parseBridgeAnswers("hasGif 0\nvideoOK never\n", file, error));
    // This backend shares the timer with the one above, whose report has already run. The pending
    // count of 0 below therefore shows that "never" schedules nothing.
    auto changed = makeSimAnswerer("simulated", &file, timer);
    EXPECT_EQ(ask(*changed, "hasGif"), 0);
    EXPECT_EQ(ask(*changed, "hasVideo"), 1);
    changed->callStatic(strPackNameSDK, "play_Video", "()V", {});
    EXPECT_EQ(timer->pending(), 0u);

    // Without --bridge simulated only the file's lines answer.
    auto fileOnly = makeSimAnswerer("none", &file, timer);
    // The file has no hasVideo line and no simulated side stands behind it, so the answer falls to
    // 0.
    EXPECT_EQ(ask(*fileOnly, "hasVideo"), 0);
}

TEST(SimBridgeOptions, BridgeChoicesAndInOrderAdvances) {
    auto r = parseSimOptions({"--level", "10", "--bridge", "simulated", "--bridge-answers", "a.txt", "--drag",
                              "4,4", "--advance", "75", "--press", "btRestart", "--advance", "5", "--dump"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.bridge, "simulated");
    EXPECT_EQ(r.options.bridgeAnswersPath, "a.txt");
    // Drag, advance, press and advance become steps in the order written; --level, --dump and the
    // bridge options do not count among them.
    ASSERT_EQ(r.options.steps.size(), 4u);
    EXPECT_EQ(r.options.steps[0].kind, SimStep::Kind::Drag);
    EXPECT_EQ(r.options.steps[1].kind, SimStep::Kind::Advance);
    EXPECT_DOUBLE_EQ(r.options.steps[1].seconds, 75);
    EXPECT_EQ(r.options.steps[2].kind, SimStep::Kind::Press);
    EXPECT_EQ(r.options.steps[3].kind, SimStep::Kind::Advance);
    EXPECT_DOUBLE_EQ(r.options.steps[3].seconds, 5);
    // The total is kept beside the single steps: 75 + 5 = 80 seconds.
    EXPECT_DOUBLE_EQ(r.options.advanceSeconds, 80);
    EXPECT_EQ(parseSimOptions({"--level", "10", "--dump"}).options.bridge, "none");
    // The rows are an unknown choice, --bridge with another option where its value belongs, and
    // --bridge-answers at the very end with no value. The first row spells out its type because
    // the bare braces after it give the compiler nothing to deduce one from.
    for (std::vector<std::string> bad :
         {std::vector<std::string>{"--level", "10", "--bridge", "jni", "--dump"},
          {"--level", "10", "--bridge", "--dump"},
          {"--level", "10", "--dump", "--bridge-answers"}}) {
        auto b = parseSimOptions(bad);
        EXPECT_FALSE(b.ok) << bad[2];
        EXPECT_EQ(b.error.find('\n'), std::string::npos);
    }
    EXPECT_NE(simUsage().find("--bridge-answers FILE"), std::string::npos);
}

}  // namespace
