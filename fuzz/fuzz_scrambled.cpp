// Fuzzes the scrambled-picture loader: the file is read by name, unscrambled and decoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "engine/io/Image.h"
#include "engine/io/Scramble.h"
#include "engine/io/Texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeScratchFile("fuzz.png", fuzz::asText(data, size));
    engine::Texture* texture = engine::decodeScrambledTexture("fuzz.png");
    if (!texture) std::abort();  // a bad file gives a placeholder, never nothing

    // The texture is exactly what decoding the unscrambled bytes gives.
    std::vector<uint8_t> plain(data, data + size);
    engine::unscramble(plain);
    engine::Image image;
    if (image.loadData(plain)) {
        if (texture->isPlaceholder() || texture->pixelWidth() != image.width() ||
            texture->pixelHeight() != image.height() || texture->pixels() != image.pixels())
            std::abort();
    } else if (!texture->isPlaceholder()) {
        std::abort();
    }
    fuzz::endInput();
    return 0;
}
