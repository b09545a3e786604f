// The scrambled leading block and the scrambled-picture loader.
#include <gtest/gtest.h>

#include "IoTestUtil.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Scramble.h"
#include "engine/io/Texture.h"

namespace {

using engine::kScrambleBlockLength;

// Checks scramble and unscramble byte by byte on plain data, then decodeScrambledTexture on files
// the tests scramble themselves. The values made here differ from one byte to the next, so a
// change in the wrong place shows. The texture tests write into "background" but ask for bare
// names, which works because the fixture registers that folder as a search path. Unusable input
// gives a placeholder texture, not null.
std::vector<uint8_t> counting(std::size_t n) {
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 13 + 5);
    return v;
}

TEST(ScrambleTest, InvertsEverySecondByteOfTheLeadingBlockOnly) {
    // Covers empty, single-byte and odd lengths, both sides of the block end, and data that runs
    // well past it.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{7}, kScrambleBlockLength - 1,
                          kScrambleBlockLength, kScrambleBlockLength * 3 + 1}) {
        SCOPED_TRACE(n);
        const auto plain = counting(n);
        auto data = plain;
        engine::scramble(data);
        for (std::size_t i = 0; i < n; ++i) {
            const bool inverted = i < kScrambleBlockLength && i % 2 == 0;
            // Byte 0 is 5 and becomes 250; byte 1 is 18 and stays. The cast is needed because ~
            // works on int and would give -6.
            EXPECT_EQ(inverted ? static_cast<uint8_t>(~plain[i]) : plain[i], data[i]) << "byte " << i;
        }
        engine::unscramble(data);
        EXPECT_EQ(plain, data);
    }
}

class ScrambledTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::reset();
        engine::FileUtils::instance().setAssetRoot(dir.str());
        engine::FileUtils::instance().addSearchPath("background");
    }
    void TearDown() override {
        // Releases the textures the test left in the pool, so the next one starts without them.
        engine::AutoreleasePool::current().drain();
        engine::FileUtils::reset();
    }
    iotest::TempDir dir;
};

TEST_F(ScrambledTextureTest, DecodesScrambledPngAndJpeg) {
    auto png = iotest::pngBytes(40, 30, 3);
    engine::scramble(png);
    dir.write("background/menu.png", png);
    auto jpg = iotest::jpegBytes(24, 16, 0, 255, 0);
    engine::scramble(jpg);
    dir.write("background/menuBk.jpg", jpg);

    engine::Texture* t = engine::decodeScrambledTexture("menu.png");
    ASSERT_NE(nullptr, t);
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_EQ(40, t->pixelWidth());
    // The PNG is compared pixel by pixel; the lossy JPEG below only by its size.
    EXPECT_EQ(iotest::patternPixels(40, 30, 3), t->pixels());
    // The pool holds the texture, so the caller must not delete it.
    EXPECT_TRUE(engine::AutoreleasePool::current().contains(t));

    engine::Texture* j = engine::decodeScrambledTexture("menuBk.jpg");
    EXPECT_FALSE(j->isPlaceholder());
    EXPECT_EQ(24, j->pixelWidth());
    EXPECT_EQ(16, j->pixelHeight());
    // Each call decodes again: nothing is shared.
    EXPECT_NE(t, engine::decodeScrambledTexture("menu.png"));
}

TEST_F(ScrambledTextureTest, MissingUnscrambledOrCorruptFilesGivePlaceholders) {
    // Unscrambling inverts bytes of a good file and so ruins its signature: the first byte 0x89
    // turns into 0x76.
    dir.write("background/plain.png", iotest::pngBytes(8, 8, 0));  // never scrambled
    dir.write("background/junk.png", std::string("not a picture at all"));
    for (const char* name : {"missing.png", "plain.png", "junk.png", "../escape.png"}) {
        SCOPED_TRACE(name);
        engine::Texture* t = engine::decodeScrambledTexture(name);
        ASSERT_NE(nullptr, t);
        EXPECT_TRUE(t->isPlaceholder());
        // plain.png is 8x8, so a size of 2x2 can only be the placeholder's.
        EXPECT_EQ(2, t->pixelWidth());
        EXPECT_EQ(2, t->pixelHeight());
    }
}

}  // namespace
