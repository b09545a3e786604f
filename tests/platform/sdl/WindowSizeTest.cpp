// How big the window opens for a frame on a given screen.
#include <gtest/gtest.h>

#include "platform/sdl/WindowSize.h"

using velmora::desktop::windowSizeFor;

TEST(WindowSize, ShrinksToTheScreenKeepingTheAspectNeverGrows) {
    struct Case {
        int frameW, frameH;
        SDL_Rect usable;
        int w, h;
    };
    const Case cases[] = {
        {480, 800, {0, 0, 1920, 1040}, 480, 800},     // fits: as designed
        {480, 800, {0, 0, 1366, 728}, 414, 691},      // a low laptop screen: 95% of its height
        {1080, 2340, {0, 0, 1920, 1040}, 456, 988},   // a tall phone frame
        {2560, 1600, {0, 0, 1920, 1040}, 1580, 988},  // wider than the screen too
        {480, 800, {0, 0, 0, 0}, 480, 800},           // display bounds unknown
    };
    for (const auto& c : cases) {
        auto s = windowSizeFor(c.frameW, c.frameH, c.usable);
        EXPECT_EQ(s.width, c.w) << c.frameW << "x" << c.frameH << " on " << c.usable.w << "x" << c.usable.h;
        EXPECT_EQ(s.height, c.h) << c.frameW << "x" << c.frameH << " on " << c.usable.w << "x" << c.usable.h;
    }
}
