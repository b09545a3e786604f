// The picture scrambling shared by the asset packer and the loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture;

// Length of the leading block in which every second byte (the first, the
// third, ...) is stored bitwise inverted. A shorter file is treated whole.
constexpr std::size_t kScrambleBlockLength = 512;

// Inverts the scrambled bytes in place; scrambling is its own inverse, so
// both names do the same and exist for readability at the call site.
void scramble(std::vector<uint8_t>& data);
void unscramble(std::vector<uint8_t>& data);

// Reads a scrambled picture through the search paths, unscrambles and
// decodes it into a new autoreleased texture that is not cached. A missing
// or undecodable file is logged and gives an autoreleased placeholder.
// Main thread only.
Texture* decodeScrambledTexture(const std::string& name);

}  // namespace engine
