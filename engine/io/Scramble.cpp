// Undoing the packer's byte inversion and decoding the result.
#include "engine/io/Scramble.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/Texture.h"

namespace engine {

// Reads a picture file whose leading block has every second byte inverted, restores those bytes in
// place and turns the result into a texture. The restoring has to come before the decoding, since
// the decoder expects the plain file bytes.
void scramble(std::vector<uint8_t>& data) {
    const std::size_t n = std::min(data.size(), kScrambleBlockLength);
    // Touches even offsets only: of five bytes, 0, 2 and 4 are inverted, so 0x89 becomes 0x76.
    for (std::size_t i = 0; i < n; i += 2) data[i] = static_cast<uint8_t>(~data[i]);
}

void unscramble(std::vector<uint8_t>& data) {
    scramble(data);
}

Texture* decodeScrambledTexture(const std::string& name) {
    const std::string path = FileUtils::instance().fullPathForFilename(name);
    auto data = path.empty() ? std::nullopt : FileUtils::readFile(path);
    if (!data) {
        VLOG("decodeScrambledTexture: cannot find \"%s\"", name.c_str());
        return Texture::createPlaceholder(name);
    }
    unscramble(*data);
    Image image;
    if (!image.loadData(*data)) {
        VLOG("decodeScrambledTexture: \"%s\": %s", path.c_str(), image.error().c_str());
        return Texture::createPlaceholder(path);
    }
    // Read beforehand because arguments are evaluated in an unspecified order, and takePixels
    // could otherwise run first.
    const int w = image.width(), h = image.height();
    return Texture::createWithPixels(w, h, image.takePixels(), path);
}

}  // namespace engine
