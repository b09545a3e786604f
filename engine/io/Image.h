// Decodes PNG and JPEG files into straight RGBA8 pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    enum class Format { Unknown, Png, Jpeg };

    Image() = default;
    // Hands its pixel memory on to the next picture decoded.
    ~Image();
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    Image(Image&&) = default;
    Image& operator=(Image&&) = default;

    // Pictures larger than this on either side are refused before any
    // pixel memory is taken, so a hostile header cannot ask for gigabytes.
    static constexpr int kMaxDimension = 8192;
    static constexpr std::size_t kMaxPixels = static_cast<std::size_t>(kMaxDimension) * kMaxDimension;

    // Lowers (or restores) the most pixels a picture decoded by this image may
    // have, for callers that know their pictures are small; larger ones are
    // refused from their header, before any pixel is decoded.
    void setMaxPixels(std::size_t pixels) { maxPixels_ = std::min(pixels, kMaxPixels); }
    std::size_t maxPixels() const { return maxPixels_; }
    // Whether a picture of this size may be decoded: 1 to kMaxDimension on
    // each side and at most maxPixels in all.
    static bool sizeAllowed(std::size_t width, std::size_t height, std::size_t maxPixels) {
        const auto maxSide = static_cast<std::size_t>(kMaxDimension);
        return width >= 1 && height >= 1 && width <= maxSide && height <= maxSide &&
               width * height <= maxPixels;
    }

    // Guesses the format from the leading signature bytes.
    static Format detectFormat(const uint8_t* data, std::size_t size);

    // Decodes an encoded picture held in memory; false with error() set on failure.
    bool loadData(const uint8_t* data, std::size_t size);
    bool loadData(const std::vector<uint8_t>& data) { return loadData(data.data(), data.size()); }
    // Reads and decodes a file by its real path.
    bool loadFile(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    // Straight (not premultiplied) RGBA8, rows top first, width*height*4 bytes.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Moves the pixels out (the image is empty afterwards).
    std::vector<uint8_t> takePixels();
    // Why the last load failed; empty after a success.
    const std::string& error() const { return error_; }

private:
    bool fail(std::string message);
    // Why a picture claiming this size is refused; empty when it may be decoded.
    std::string sizeProblem(std::size_t width, std::size_t height) const;
    bool decodePng(const uint8_t* data, std::size_t size);
    bool decodeJpeg(const uint8_t* data, std::size_t size);

    int width_ = 0, height_ = 0;
    Format format_ = Format::Unknown;
    std::size_t maxPixels_ = kMaxPixels;
    std::vector<uint8_t> pixels_;
    std::string error_;
};

}  // namespace engine
