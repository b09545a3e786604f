// Pictures kept resampled and tinted for the software renderer: made on the
// second frame that asks (or at once, or never, as the caller says), dropped
// with their picture, held to a budget.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Texture.h"
#include "platform/sdl/OffscreenCanvas.h"
#include "platform/sdl/ScaledVariants.h"

using namespace velmora::desktop;

TEST(ScaledVariants, MadeOnTheSecondFrameOrAsToldDroppedWithTheirPictureAndHeldToTheBudget) {
    std::string error;
    auto canvas = OffscreenCanvas::create(8, 8, error);
    ASSERT_TRUE(canvas) << error;
    std::vector<uint8_t> white(16 * 16 * 4, 255);
    engine::RefPtr<engine::Texture> tex = engine::Texture::createWithPixels(16, 16, white, "white");
    const SDL_Color plain{255, 255, 255, 255}, faded{255, 255, 255, 100};
    int owner = 0, other = 0;
    // The whole picture twice its size at (x, 0).
    auto quad = [](SDL_Color c, double x = 0) {
        PictureQuad q;
        q.ax = x, q.e1x = 32, q.e2y = 32;
        q.ub = 16, q.vd = 16;
        q.color = c;
        return q;
    };
    const SDL_Rect area{0, 0, 32, 32};
    {
        ScaledVariants v(canvas->renderer(), 32 * 32 * 4 * 2);  // room for two 32x32 variants
        EXPECT_EQ(v.find(&owner, *tex, quad(plain), area).texture, nullptr) << "first sight";
        EXPECT_EQ(v.find(&owner, *tex, quad(plain), area).texture, nullptr) << "same frame";
        v.nextFrame();
        SDL_Texture* made = v.find(&owner, *tex, quad(plain), area).texture;
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(v.find(&owner, *tex, quad(plain), area).opaque);
        // Moved by whole pixels with its area: the same variant.
        EXPECT_EQ(v.find(&owner, *tex, quad(plain, 5), {5, 0, 32, 32}).texture, made);
        v.nextFrame();
        EXPECT_EQ(v.find(&owner, *tex, quad(plain), area).texture, made) << "kept";
        EXPECT_EQ(v.find(&owner, *tex, quad(faded), area).texture, nullptr)
            << "another colour is another variant";
        EXPECT_EQ(v.bytes(), 32u * 32 * 4);

        // A third variant overflows the budget: the least recently used go.
        v.find(&other, *tex, quad(plain), area);
        v.nextFrame();
        v.find(&owner, *tex, quad(faded), area);
        v.find(&other, *tex, quad(plain), area);
        EXPECT_LE(v.bytes(), 32u * 32 * 4 * 2);
        EXPECT_NE(v.find(&other, *tex, quad(plain), area).texture, nullptr) << "the newest stays";

        v.forget(&other);
        v.forget(&owner);
        EXPECT_EQ(v.bytes(), 0u);

        // A draw known to stay is made at once; one known to change never,
        // and is not even remembered.
        using Keep = ScaledVariants::Keep;
        EXPECT_EQ(v.find(&other, *tex, quad(faded), area, Keep::Never).texture, nullptr);
        v.nextFrame();
        EXPECT_EQ(v.find(&other, *tex, quad(faded), area).texture, nullptr) << "a first sight after Never";
        SDL_Texture* now = v.find(&owner, *tex, quad(plain), area, Keep::Now).texture;
        EXPECT_NE(now, nullptr);
        EXPECT_EQ(v.find(&owner, *tex, quad(plain), area).texture, now) << "what is made is used";
        EXPECT_EQ(v.find(&owner, *tex, quad(plain), area, Keep::Never).texture, nullptr)
            << "not even looked up";
    }
    engine::AutoreleasePool::current().drain();
}
