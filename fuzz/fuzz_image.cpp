// Fuzzes PNG and JPEG decoding from memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/io/Image.h"

// A tiny arithmetic-coded JPEG or deflated PNG can claim tens of millions of
// pixels and decode them all from a few hundred bytes; rows of a large picture
// run the same code as those of a small one, so only their time is saved.
constexpr std::size_t kFuzzMaxPixels = 1 << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    image.setMaxPixels(kFuzzMaxPixels);
    if (!image.loadData(data, size)) {
        // A refusal says why and leaves no picture behind.
        if (image.error().empty() || image.width() != 0 || image.height() != 0 || !image.pixels().empty())
            std::abort();
        return 0;
    }
    const int w = image.width(), h = image.height();
    if (w < 1 || h < 1 || w > engine::Image::kMaxDimension || h > engine::Image::kMaxDimension) std::abort();
    if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > kFuzzMaxPixels) std::abort();
    if (image.pixels().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) std::abort();
    if (!image.error().empty() || image.format() == engine::Image::Format::Unknown) std::abort();
    return 0;
}
