// The design-resolution fit rule and frame/design conversions.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/View.h"

using namespace engine;

// Checks the sizes and conversions that map a device frame to the design area. The expected design
// size is the frame divided by the smaller of width/480 and height/800, so one side meets its
// floor and the other grows: 800x1280 gives min(1.67, 1.6) = 1.6 and so 500x800. The view test
// then centres such an area in a frame and converts points there and back.
TEST(FitDesignSize, MatchesTheFrameAspectAndNeverShrinksBelow480x800) {
    struct Case {
        Size frame, design;
    };
    const Case cases[] = {
        {{480, 800}, {480, 800}},  {{720, 1280}, {480, 853.3333f}}, {{1080, 2340}, {480, 1040}},
        {{800, 1280}, {500, 800}}, {{1536, 2048}, {600, 800}},      {{960, 1600}, {480, 800}},
        {{240, 400}, {480, 800}},  // small frames scale up to the design floor
    };
    for (const Case& c : cases) {
        Size d = fitDesignSize(c.frame);
        EXPECT_NEAR(d.width, c.design.width, 0.01f) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(d.height, c.design.height, 0.01f) << c.frame.width << "x" << c.frame.height;
    }
}

TEST(View, ShowAllCentresTheDesignAreaAndConvertsBothWays) {
    RefPtr<View> view = View::create("Velmora", Size(1000, 800));
    // The RefPtr's own reference must keep the view alive once the pool lets go.
    AutoreleasePool::current().drain();
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::SHOW_ALL);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.0f);  // min(1000/480, 800/800)
    Rect vp = view->getViewportRect();
    // The unused width is split evenly: (1000 - 480) / 2.
    EXPECT_FLOAT_EQ(vp.origin.x, 260);
    EXPECT_FLOAT_EQ(vp.size.width, 480);
    EXPECT_EQ(view->getVisibleSize(), Size(480, 800));
    // Top-left pixel of the viewport is the design area's top-left corner.
    Vec2 d = view->convertToDesign(Vec2(260, 0));
    EXPECT_FLOAT_EQ(d.x, 0);
    // Frame y runs down and design y runs up, so row 0 is height 800.
    EXPECT_FLOAT_EQ(d.y, 800);

    view->setFrameSize(Size(720, 1280));
    view->setDesignResolutionSize(480, 853.3333f, ResolutionPolicy::SHOW_ALL);
    EXPECT_NEAR(view->getScaleX(), 1.5f, 1e-4f);
    for (Vec2 p : {Vec2(0, 0), Vec2(360, 640), Vec2(719, 1279)}) {
        Vec2 back = view->convertToFrame(view->convertToDesign(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
    Vec2 bottomLeft = view->convertToDesign(Vec2(0, 1280));
    EXPECT_NEAR(bottomLeft.x, 0, 1e-3f);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-3f);
}
