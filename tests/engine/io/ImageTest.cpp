// PNG and JPEG decoding, and refusal of broken or hostile pictures.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "IoTestUtil.h"
#include "engine/io/Image.h"

namespace {

using engine::Image;

// Builds pictures in memory and feeds them to Image through loadData or loadFile. The PNG builders
// stack up: pngHeaderOnly and blackOneBitPng both go through pngWithData, which frames its chunks
// with putChunk and this big-endian writer. That allows headers whose claimed size does not match
// the data behind them. The JPEG cases mostly start from a good encoding and then patch or cut it.
// A refused picture must give a matching error text, and the main table also demands zero width
// and no pixels, so a half-decoded picture cannot pass.
void putBE32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

// Frames one PNG chunk: length, type, body, checksum. The length counts the body alone, so an
// empty body such as that of IEND is written with length 0. Exactly four characters of type are
// copied, without the terminator.
void putChunk(std::vector<uint8_t>& v, const char* type, const std::vector<uint8_t>& body) {
    // Type and body are joined first because the checksum covers both, but not the length.
    std::vector<uint8_t> chunk(type, type + 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    putBE32(v, static_cast<uint32_t>(body.size()));
    v.insert(v.end(), chunk.begin(), chunk.end());
    putBE32(v, static_cast<uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
}

// A PNG of the given size and pixel format (bit depth, colour type) with one data chunk.
std::vector<uint8_t> pngWithData(uint32_t w, uint32_t h, uint8_t depth, uint8_t colour,
                                 const std::vector<uint8_t>& idat) {
    std::vector<uint8_t> v = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    putBE32(ihdr, w);
    putBE32(ihdr, h);
    // The three zeros are the compression, filter and interlace methods, which mean deflate, the
    // standard row filters and no interlacing.
    for (uint8_t b : {depth, colour, uint8_t{0}, uint8_t{0}, uint8_t{0}}) ihdr.push_back(b);
    putChunk(v, "IHDR", ihdr);
    // The data goes in as given and is not checked against the size in the header, so a caller can
    // claim far more pixels than it supplies.
    putChunk(v, "IDAT", idat);
    putChunk(v, "IEND", {});
    return v;
}

// A well-formed PNG header claiming the given size, with a token data chunk.
std::vector<uint8_t> pngHeaderOnly(uint32_t w, uint32_t h) {
    // Depth 8 with colour type 6 is RGBA. The data stays 8 bytes long whatever size is claimed,
    // and that count appears in the error the 4000x4000 case expects.
    return pngWithData(w, h, 8, 6, {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
}

// A black 1-bit grey PNG compressed as far as zlib goes: about as many pixels
// per byte of image data as a PNG can hold.
std::vector<uint8_t> blackOneBitPng(uint32_t w, uint32_t h) {
    // Each row is one filter byte plus its bits rounded up to whole bytes. For 2048x2048 that is 1
    // + 256 = 257 bytes a row and 526,336 in all. Zero means both "no filter" and black.
    const std::vector<uint8_t> rows(static_cast<std::size_t>(h) * (1 + (w + 7) / 8), 0);
    // Holds the worst-case size at first. compress2 then replaces it with the size really used,
    // and the buffer is trimmed to that before it becomes the chunk body.
    uLongf packed = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> idat(packed);
    compress2(idat.data(), &packed, rows.data(), static_cast<uLong>(rows.size()), 9);
    idat.resize(packed);
    return pngWithData(w, h, 1, 0, idat);
}

// A JPEG whose frame header claims 16384x16384.
std::vector<uint8_t> jpegHugeHeader() {
    auto v = iotest::jpegBytes(8, 8, 10, 20, 30);
    // The bound keeps the highest index written, i + 8, inside the data.
    for (std::size_t i = 0; i + 9 < v.size(); ++i) {
        // 0xFF 0xC0 opens a baseline frame header. Two length bytes and one precision byte follow,
        // so the height sits at i + 5 and the width at i + 7, both big-endian: 0x40 0x00 is 16384.
        if (v[i] == 0xFF && v[i + 1] == 0xC0) {
            v[i + 5] = v[i + 7] = 0x40;
            v[i + 6] = v[i + 8] = 0x00;
            break;
        }
    }
    return v;
}

TEST(ImageTest, PngDecodesToTheSamePixels) {
    // PNG is lossless, so the pixels are compared exactly. Alpha varies in the pattern too, which
    // means a decoder that premultiplied or dropped it would fail.
    const auto px = iotest::patternPixels(5, 3, 1);
    Image img;
    ASSERT_TRUE(img.loadData(*engine::encodePng(5, 3, px))) << img.error();
    EXPECT_EQ(Image::Format::Png, img.format());
    EXPECT_EQ(5, img.width());
    EXPECT_EQ(3, img.height());
    EXPECT_EQ(px, img.pixels());
    EXPECT_EQ("", img.error());
}

// The counterpart of the "larger than its data can fill" case: a check on pixels per data byte
// must still let through a genuine picture of 4,194,304 pixels at one bit each.
TEST(ImageTest, APngCompressedToTheLimitStillDecodes) {
    Image img;
    ASSERT_TRUE(img.loadData(blackOneBitPng(2048, 2048))) << img.error();
    ASSERT_EQ(2048u * 2048 * 4, img.pixels().size());
    const std::vector<uint8_t> black = {0, 0, 0, 255};
    EXPECT_TRUE(std::equal(black.begin(), black.end(), img.pixels().begin()));
    // Looks at the last pixel. Together with the first one it shows that rows were written through
    // to the end of the buffer.
    EXPECT_TRUE(std::equal(black.begin(), black.end(), img.pixels().end() - 4));
}

// 17x9 is no multiple of the 8x8 JPEG block, so the decoder has to cut the edge blocks.
TEST(ImageTest, JpegDecodesToOpaqueRgba) {
    iotest::TempDir dir;
    const std::string path = dir.write("flat.jpg", iotest::jpegBytes(17, 9, 200, 100, 50));
    Image img;
    ASSERT_TRUE(img.loadFile(path)) << img.error();
    EXPECT_EQ(Image::Format::Jpeg, img.format());
    ASSERT_EQ(17, img.width());
    ASSERT_EQ(9, img.height());
    // Stops the test here on a wrong size, as the loop below reads four bytes at a time.
    ASSERT_EQ(17u * 9 * 4, img.pixels().size());
    for (std::size_t i = 0; i < img.pixels().size(); i += 4) {
        // JPEG is lossy, so colours may be off by 3. Alpha is not stored in the file and must be
        // exactly 255.
        EXPECT_NEAR(200, img.pixels()[i], 3);
        EXPECT_NEAR(100, img.pixels()[i + 1], 3);
        EXPECT_NEAR(50, img.pixels()[i + 2], 3);
        EXPECT_EQ(255, img.pixels()[i + 3]);
    }
}

// 186 bytes claiming 6152x2304 pixels with broken scan parameters: libjpeg
// warns and would decode all 56 MB of them from garbage.
std::vector<uint8_t> brokenScanJpeg() {
    return {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00,
            0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02, 0x11, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04,
            0x03, 0x02, 0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04, 0x03, 0x41, 0x02, 0x02, 0x02,
            0x05, 0x27, 0x04, 0x03, 0x04, 0x05, 0x06, 0x06, 0x06, 0x05, 0x06, 0x16, 0x06, 0x07, 0x08, 0x0b,
            0x0b, 0x0a, 0x0c, 0x09, 0x0a, 0x0a, 0x08, 0x0b, 0x0c, 0x0b, 0x2a, 0x0c, 0x09, 0x0a, 0x0a, 0x0a,
            0xff, 0xdb, 0x00, 0x43, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x05, 0x03, 0x03, 0x05, 0x07,
            0x06, 0x07, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
            0x0a, 0x0a, 0x0a, 0x0a, 0x3f, 0xfe, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x3a, 0x0a, 0x0a, 0x0a,
            0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x3a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
            0xf6, 0xfd, 0x0a, 0x0a, 0x0a, 0xff, 0xc9, 0x00, 0x11, 0x08, 0x09, 0x00, 0x18, 0x08, 0x03, 0x01,
            0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xf5, 0xf6, 0xff, 0xda, 0x00, 0x0c, 0x03, 0x01,
            0x00, 0x02, 0x11, 0x03, 0x11, 0x01, 0x01, 0x01, 0xff, 0xd9};
}

TEST(ImageTest, BrokenAndHostilePicturesGiveAnError) {
    auto png = iotest::pngBytes(16, 16, 2);
    auto truncatedPng = std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2);
    auto corruptPng = png;
    corruptPng[40] ^= 0xFF;  // inside the image data: checksum no longer matches
    auto jpeg = iotest::jpegBytes(16, 16, 1, 2, 3);
    // Only the start marker and the marker of the first segment remain, without that segment's
    // length or body.
    auto headerOnlyJpeg = std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 4);
    // Cut inside the image data: libjpeg would fill the missing rows with grey.
    auto big = iotest::jpegBytes(128, 128, 9, 99, 199);
    // The loop has no break, so this ends as the position of the last start-of-scan marker.
    // Compressed data cannot imitate one, because an encoder follows a 0xFF there with a zero
    // byte.
    std::size_t scan = 0;
    for (std::size_t i = 0; i + 1 < big.size(); ++i)
        if (big[i] == 0xFF && big[i + 1] == 0xDA) scan = i;
    // Cuts halfway between the scan marker and the end, so the headers stay whole. With the marker
    // at 600 of 1000 bytes, 800 would be kept.
    auto truncatedJpeg = std::vector<uint8_t>(big.begin(), big.begin() + (scan + big.size()) / 2);
    auto endedJpeg = truncatedJpeg;  // the same, closed by an end marker
    // With an end marker libjpeg reports a data segment that ended early, not a file that did.
    // Both are mere warnings to libjpeg, and both must become errors here.
    endedJpeg.insert(endedJpeg.end(), {0xFF, 0xD9});
    // errorPart is a piece of the expected message, so rewording an error in Image can break a
    // case. The too-wide picture has only 100,000 pixels, far fewer than the 2048x2048 one that
    // decodes above, so its width is what gets refused.
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        const char* errorPart;
    } cases[] = {
        {"empty", {}, "empty"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "unknown picture format"},
        {"truncated png", truncatedPng, "PNG:"},
        {"corrupt png", corruptPng, "PNG:"},
        {"png too wide", pngHeaderOnly(100000, 1), "outside"},
        {"png too large", pngHeaderOnly(9000, 9000), "outside"},
        {"png zero size", pngHeaderOnly(0, 4), "PNG:"},
        {"png larger than its data can fill", pngHeaderOnly(4000, 4000), "cannot come from 8 bytes"},
        {"jpeg too large", jpegHugeHeader(), "outside"},
        {"jpeg cut after marker", headerOnlyJpeg, "JPEG:"},
        {"jpeg cut in its data", truncatedJpeg, "Premature end"},
        {"jpeg data ended by a marker", endedJpeg, "premature end of data segment"},
        {"jpeg with broken scan parameters", brokenScanJpeg(), "Invalid SOS parameters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Image for each case, so the empty result cannot be left over from an earlier one.
        Image img;
        EXPECT_FALSE(img.loadData(c.data));
        EXPECT_NE(std::string::npos, img.error().find(c.errorPart)) << img.error();
        EXPECT_EQ(0, img.width());
        EXPECT_TRUE(img.pixels().empty());
    }
    Image img;
    EXPECT_FALSE(img.loadFile("/nonexistent/picture.png"));
    EXPECT_NE(std::string::npos, img.error().find("cannot read"));
}

// The limit is inclusive: 40x30 is 1200 pixels, which passes at 1200 and fails at 1199.
TEST(ImageTest, APixelLimitRefusesLargerPicturesOfEitherFormat) {
    const std::vector<uint8_t> pictures[] = {iotest::pngBytes(40, 30, 1), iotest::jpegBytes(40, 30, 1, 2, 3)};
    for (const auto& data : pictures) {
        Image img;
        img.setMaxPixels(40 * 30);
        EXPECT_TRUE(img.loadData(data)) << img.error();
        // The same Image is loaded again, so this also shows that a refusal drops the pixels of
        // the earlier success.
        img.setMaxPixels(40 * 30 - 1);
        EXPECT_FALSE(img.loadData(data));
        EXPECT_NE(std::string::npos, img.error().find("size 40x30 is more than the 1199 pixels allowed"))
            << img.error();
        EXPECT_TRUE(img.pixels().empty());
    }
    Image img;
    // A caller can lower the limit but not lift it over kMaxPixels; larger values are clamped.
    img.setMaxPixels(SIZE_MAX);
    EXPECT_EQ(Image::kMaxPixels, img.maxPixels());
}

TEST(ImageTest, ASuccessAfterAFailureClearsTheError) {
    Image img;
    EXPECT_FALSE(img.loadData(std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(img.loadData(iotest::pngBytes(2, 2, 0)));
    EXPECT_EQ("", img.error());
    // Taking the pixels hands over the buffer, 2 x 2 x 4 = 16 bytes, and leaves the image without
    // any.
    auto px = img.takePixels();
    EXPECT_EQ(16u, px.size());
    EXPECT_TRUE(img.pixels().empty());
}

}  // namespace
