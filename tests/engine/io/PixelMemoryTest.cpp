// Pixel buffers of dropped pictures are reused by the next pictures that fit them, within a bound.
#include <gtest/gtest.h>

#include "IoTestUtil.h"
#include "engine/io/Image.h"
#include "engine/io/PixelMemory.h"
#include "engine/io/PngWriter.h"

namespace {

using engine::PixelMemory;

class PixelMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { PixelMemory::clear(); }
    void TearDown() override { PixelMemory::clear(); }
    static std::vector<uint8_t> buffer(std::size_t bytes) {
        std::vector<uint8_t> v;
        v.reserve(bytes);
        return v;
    }
};

TEST_F(PixelMemoryTest, ABufferIsReusedOnlyByARequestItFitsWithLittleToSpare) {
    std::vector<uint8_t> big = buffer(1000u << 10);
    const uint8_t* memory = big.data();
    PixelMemory::give(std::move(big));
    EXPECT_EQ(std::size_t{1000} << 10, PixelMemory::keptBytes());

    EXPECT_NE(memory, PixelMemory::take(790u << 10).data());  // a quarter more than it needs: a new buffer
    EXPECT_NE(memory, PixelMemory::take((1000u << 10) + 1).data());  // too small for it
    std::vector<uint8_t> reused = PixelMemory::take(810u << 10);
    EXPECT_EQ(memory, reused.data());
    EXPECT_TRUE(reused.empty());
    EXPECT_GE(reused.capacity(), std::size_t{810} << 10);
    EXPECT_EQ(0u, PixelMemory::keptBytes());
}

TEST_F(PixelMemoryTest, SmallBuffersAndBuffersOverTheBoundAreFreed) {
    PixelMemory::give(buffer(PixelMemory::kSmallestKept - 1));
    EXPECT_EQ(0u, PixelMemory::keptBytes());
    const std::size_t part = PixelMemory::kKeptBytes / 4;
    for (int i = 0; i < 6; ++i) PixelMemory::give(buffer(part));
    EXPECT_LE(PixelMemory::keptBytes(), PixelMemory::kKeptBytes);
    EXPECT_GE(PixelMemory::keptBytes(), 3 * part);
}

TEST_F(PixelMemoryTest, PicturesDecodedIntoReusedMemoryHaveTheirOwnPixels) {
    // 200x200 RGBA is over the smallest kept size; each decoder fills a reused buffer whole.
    const auto first = iotest::patternPixels(200, 200, 1), second = iotest::patternPixels(200, 200, 2);
    {
        engine::Image image;
        ASSERT_TRUE(image.loadData(*engine::encodePng(200, 200, first)));
    }
    ASSERT_GT(PixelMemory::keptBytes(), 0u);
    {
        engine::Image png;
        ASSERT_TRUE(png.loadData(*engine::encodePng(200, 200, second)));
        EXPECT_EQ(0u, PixelMemory::keptBytes());  // it took the kept buffer
        EXPECT_EQ(second, png.pixels());
    }
    ASSERT_GT(PixelMemory::keptBytes(), 0u);
    engine::Image jpeg;
    ASSERT_TRUE(jpeg.loadData(iotest::jpegBytes(200, 200, 10, 20, 30)));
    EXPECT_EQ(0u, PixelMemory::keptBytes());
    ASSERT_EQ(200u * 200 * 4, jpeg.pixels().size());
    EXPECT_NEAR(10, jpeg.pixels()[0], 3);
    EXPECT_NEAR(30, jpeg.pixels()[jpeg.pixels().size() - 2], 3);
    EXPECT_EQ(255, jpeg.pixels().back());
}

}  // namespace
