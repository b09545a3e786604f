// Encoders for the two sound formats the game's names ask for.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// MPEG-1 Layer III, mono, constant bit rate, no tags (so output is reproducible).
std::vector<uint8_t> encodeMp3(const std::vector<float>& samples, int kbps);
// Ogg Vorbis, mono, quality-based; the stream serial number is fixed.
std::vector<uint8_t> encodeOgg(const std::vector<float>& samples, float quality);

}  // namespace assetgen
