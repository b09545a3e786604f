// Holding back standard error: what a library prints while probing is passed on or dropped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/SdlMixerAudioBackend.h"
#include "platform/sdl/StderrHold.h"

using namespace velmora::desktop;

TEST(StderrHold, HeldLinesArePassedOnOrDropped) {
    StderrHold reached;  // what reaches standard error in this test
    {
        StderrHold hold;
        std::fputs("probe noise\n", stderr);
        // C libraries write below stdio too.
        ASSERT_EQ(::write(STDERR_FILENO, "raw\n", 4), 4);
        EXPECT_EQ(hold.release(false), "probe noise\nraw\n");
        EXPECT_EQ(hold.release(true), "");
        std::fputs("after\n", stderr);
    }
    {
        StderrHold hold;
        std::fputs("kept\n", stderr);
    }  // passed on when it goes
    EXPECT_EQ(reached.release(false), "after\nkept\n");
}

TEST(StderrHold, NoAudioDeviceIsOneLineOfOursAndNoLibraryChatter) {
    // ALSA prints its own lines for a device it cannot open.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "velmora_no_such_device", 1);
    StderrHold reached;
    std::string error;
    auto backend = SdlMixerAudioBackend::open(error);
    std::string printed = reached.release(true);
    unsetenv("AUDIODEV");
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_FALSE(backend) << "a device that does not exist was opened";
    EXPECT_NE(error.find("no audio"), std::string::npos) << error;
    EXPECT_EQ(printed, "");
}
