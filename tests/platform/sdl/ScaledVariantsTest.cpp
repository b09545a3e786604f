// Pictures kept scaled and tinted for the software renderer: made on the
// second frame that asks, dropped with their picture, held to a budget.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Texture.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "platform/sdl/ScaledVariants.h"

using namespace velmora::desktop;

TEST(ScaledVariants, MadeOnTheSecondFrameDroppedWithTheirPictureAndHeldToTheBudget) {
    std::string error;
    auto canvas = OffscreenCanvas::create(8, 8, error);
    ASSERT_TRUE(canvas) << error;
    std::vector<uint8_t> white(16 * 16 * 4, 255);
    engine::RefPtr<engine::Texture> tex = engine::Texture::createWithPixels(16, 16, white, "white");
    const SDL_Rect all{0, 0, 16, 16};
    const SDL_Color plain{255, 255, 255, 255}, faded{255, 255, 255, 100};
    int owner = 0, other = 0;
    {
        ScaledVariants v(canvas->renderer(), 32 * 32 * 4 * 2);  // room for two 32x32 variants
        EXPECT_EQ(v.find(&owner, *tex, all, 32, 32, plain), nullptr) << "first sight";
        EXPECT_EQ(v.find(&owner, *tex, all, 32, 32, plain), nullptr) << "same frame";
        v.nextFrame();
        SDL_Texture* made = v.find(&owner, *tex, all, 32, 32, plain);
        ASSERT_NE(made, nullptr);
        v.nextFrame();
        EXPECT_EQ(v.find(&owner, *tex, all, 32, 32, plain), made) << "kept";
        EXPECT_EQ(v.find(&owner, *tex, all, 32, 32, faded), nullptr) << "another colour is another variant";
        EXPECT_EQ(v.bytes(), 32u * 32 * 4);

        // A third variant overflows the budget: the least recently used go.
        v.find(&other, *tex, all, 32, 32, plain);
        v.nextFrame();
        v.find(&owner, *tex, all, 32, 32, faded);
        v.find(&other, *tex, all, 32, 32, plain);
        EXPECT_LE(v.bytes(), 32u * 32 * 4 * 2);
        EXPECT_NE(v.find(&other, *tex, all, 32, 32, plain), nullptr) << "the newest stays";

        v.forget(&other);
        v.forget(&owner);
        EXPECT_EQ(v.bytes(), 0u);
    }
    engine::AutoreleasePool::current().drain();
}
