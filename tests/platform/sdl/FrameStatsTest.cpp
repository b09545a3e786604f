// The --stats line: a report a second over the frames drawn in it.
#include <gtest/gtest.h>

#include "platform/sdl/FrameStats.h"

using namespace velmora::desktop;

TEST(FrameStats, ReportsOnceASecondOverTheFramesDrawn) {
    FrameStats stats;
    FrameWork drawn;
    drawn.drew = true;
    drawn.update = 0.002;
    drawn.render = 0.004;
    drawn.present = 0.001;
    FrameWork skipped;
    skipped.update = 0.001;
    // 60 frames at 1/60 s, one of them late by 30 ms, and 60 passes that drew nothing.
    double t = 0;
    for (int i = 0; i < 60; ++i) {
        t += 1.0 / 60 + (i == 30 ? 0.030 : 0);
        // Half the frames redraw a tenth of the picture, the rest all of it.
        stats.add(t, drawn, 12, false, i % 2 ? 0.1 : 1.0);
        stats.add(t + 0.001, skipped, 12, false, 0.0);
        if (t < 1.0) {
            EXPECT_EQ(stats.reportIfDue(t, 50), "");
        }
    }
    std::string line = stats.reportIfDue(t + 0.002, 50);
    ASSERT_FALSE(line.empty());
    // 60 frames over the 1.015 s since the first pass; work per pass and per frame drawn.
    EXPECT_NE(line.find("fps 59.1 "), std::string::npos) << line;
    EXPECT_NE(line.find("interval-median 16.67 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("interval-p99 46.67 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("update 1.500 ms render 4.000 ms present 1.000 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("draw-calls 12 redrawn 55.0 % rss 50.0 MiB"), std::string::npos) << line;
    // The next span starts empty.
    EXPECT_EQ(stats.reportIfDue(t + 0.5, 50), "");
    std::string still = stats.reportIfDue(t + 1.1, 50);
    EXPECT_NE(still.find("fps 0.0 "), std::string::npos) << still;
}

TEST(FrameStats, AWaitForInputIsNoFrameInterval) {
    FrameStats stats;
    FrameWork drawn;
    drawn.drew = true;
    // Frames 1/60 s apart, then the loop sleeps 0.4 s for input and draws again.
    stats.add(0.0, drawn, 1);
    stats.add(1.0 / 60, drawn, 1);
    stats.add(2.0 / 60, drawn, 1);
    stats.add(2.0 / 60 + 0.4, drawn, 1, true);
    stats.add(3.0 / 60 + 0.4, drawn, 1);
    std::string line = stats.reportIfDue(1.0, 50);
    EXPECT_NE(line.find("fps 5.0 "), std::string::npos) << line;
    EXPECT_NE(line.find("interval-p99 16.67 ms"), std::string::npos) << line;
}

TEST(FrameStats, ResidentMemoryIsRead) {
    EXPECT_GT(residentMiB(), 1.0);
}
