// velmora-sim's command line: what it accepts and the one-line errors.
#include <gtest/gtest.h>

#include "tests/tools/sim/SimRun.h"
#include "tools/sim/SimOptions.h"

using velmora::sim::parseSimOptions;

TEST(SimOptions, AcceptsALevelWithItsSettings) {
    auto r =
        parseSimOptions(words("--level 35 --seed 42 --store /tmp/x.db --size 1080x2340 --no-advance --dump"));
    // Stops here on a failed parse, since the checks below would then read options that mean
    // nothing.
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.level, 35);
    EXPECT_EQ(r.options.seed, 42);
    EXPECT_EQ(r.options.storePath, "/tmp/x.db");
    EXPECT_EQ(r.options.frameWidth, 1080);
    EXPECT_EQ(r.options.frameHeight, 2340);
    EXPECT_FALSE(r.options.advance);
    EXPECT_TRUE(r.options.dump);

    // Putting --dump first shows that the level need not lead. 483 is the last level accepted, as
    // 484 is refused below, and the other checks pin the defaults of options left out.
    auto d = parseSimOptions(words("--dump --level 483"));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.options.seed, 1);
    EXPECT_TRUE(d.options.advance);
    EXPECT_EQ(d.options.frameWidth, 480);
    EXPECT_TRUE(d.options.storePath.empty());
    EXPECT_DOUBLE_EQ(d.options.advanceSeconds, 0);
    // --advance with a number fills advanceSeconds, a separate field from the advance switch that
    // --no-advance turns off.
    auto a = parseSimOptions(words("--level 7 --advance 2.5 --dump"));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_DOUBLE_EQ(a.options.advanceSeconds, 2.5);
    // --all and --help each stand alone, with neither a level nor --dump.
    EXPECT_TRUE(parseSimOptions(words("--all")).ok);
    EXPECT_TRUE(parseSimOptions(words("--help")).ok);
}

TEST(SimOptions, RejectsBadArgumentsWithOneLine) {
    // The refused levels 0, 353, 450 and 484 sit just outside the accepted ranges. Words such as
    // "480x" and "2s" begin with a valid number, so they check that trailing characters are
    // refused too.
    const char* bad[] = {
        "--level 35",  // nothing to do
        "--dump",      // no level
        "--level 0 --dump",
        "--level 353 --dump",
        "--level 450 --dump",
        "--level 484 --dump",
        "--level x --dump",
        "--level --dump",
        "--level 35 --seed -1 --dump",
        "--level 35 --seed 1.5 --dump",
        "--level 35 --size 480 --dump",
        "--level 35 --size 0x800 --dump",
        "--level 35 --size 480x --dump",
        "--level 35 --store --dump",  // "--dump" becomes the file, so nothing is left to do
        "--level 35 --dump --frobnicate",
        "--all --level 3",
        "--all --store /tmp/x.db",
        "--level 35 --advance --dump",
        "--level 35 --advance -1 --dump",
        "--level 35 --advance 2s --dump",
        "--level 35 --advance 3601 --dump",
        "--level 35 --no-settle --dump",                        // no drag to lift
        "--level 35 --drag \"2,0\" --hold --no-settle --dump",  // down and lifted at once
        "--level 35 --screenshot",
    };
    for (const char* line : bad) {
        auto r = parseSimOptions(words(line));
        EXPECT_FALSE(r.ok) << line;
        EXPECT_FALSE(r.error.empty()) << line;
        // The message must fit on one line, so it may not even end with a line break.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << line;
    }
}

TEST(SimOptions, DialogAndLifecycleStepsKeepTheirOrderWithTheDrags) {
    using velmora::sim::SimStep;
    auto r = parseSimOptions(words(
        "--level 5 --drag 1,0 --key back --press btResume --background --foreground --press btMenu --dump"));
    ASSERT_TRUE(r.ok) << r.error;
    // A step holds its kind, the cells of a drag and the name of a button, with the unused parts
    // empty. "--drag 1,0" becomes one cell {1, 0}, and the vectors compare in order, so a swapped
    // or merged step fails.
    std::vector<SimStep> expected = {
        {SimStep::Kind::Drag, {{1, 0}}, {}},    {SimStep::Kind::KeyBack, {}, {}},
        {SimStep::Kind::Press, {}, "btResume"}, {SimStep::Kind::Background, {}, {}},
        {SimStep::Kind::Foreground, {}, {}},    {SimStep::Kind::Press, {}, "btMenu"},
    };
    EXPECT_EQ(r.options.steps, expected);
    // These cover an unknown key, a missing key name, a press at the end with no button name, and
    // --hold after a press instead of a drag.
    for (const char* bad : {"--level 5 --key home --dump", "--level 5 --key --dump",
                            "--level 5 --dump --press", "--level 5 --press btResume --hold --dump"}) {
        auto b = parseSimOptions(words(bad));
        EXPECT_FALSE(b.ok) << bad;
        EXPECT_EQ(b.error.find('\n'), std::string::npos) << bad;
    }
}
