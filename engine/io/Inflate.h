// zlib and gzip decompression with a hard bound on the output size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Compression { Zlib, Gzip };

// Inflates data that must expand to exactly expectedSize bytes. Stops as
// soon as the output would grow beyond it, so a decompression bomb costs no
// more than expectedSize bytes. False with error set otherwise.
bool inflateExact(const uint8_t* data, std::size_t size, Compression kind, std::size_t expectedSize,
                  std::vector<uint8_t>& out, std::string& error);

}  // namespace engine
